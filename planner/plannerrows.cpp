/*
 * Mirrors a dataset's rows as a list of keys and day ranges and writes the planner's changes back.
 * Entry number n stands for dataset row n, so rows without a key or dates keep a place in the list
 * as invalid entries. Changes flow one way: a write goes to the dataset, whose signals then update
 * the entries and lead to changed(). When a write does not go through, changed() is emitted all
 * the same, so that the view drops what it was showing.
 */
#include "planner/plannerrows.h"
#include "planner/plannerlayout.h"
#include "data/values.h"
#include "common/guard.h"
#include "data/dataset.h"
#include <QDateTime>
#include <algorithm>

namespace gz {

namespace {

QTime timeOf(const QVariant& v)
{
    // Anything but a valid date with time, such as a plain date or null, counts as midnight.
    if (v.metaType().id() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime().time();
    return QTime(0, 0);
}

} // namespace

PlannerRows::PlannerRows(QObject* parent) : QObject(parent) {}

void PlannerRows::setDataset(Dataset* ds, const QString& keyField, const QString& startField,
                             const QString& stopField, const QString& notesField)
{
    // Signals of the old dataset would otherwise go on altering entries that belong to the new
    // one.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_fields[0] = keyField;
    m_fields[1] = startField;
    m_fields[2] = stopField;
    m_fields[3] = notesField;
    if (ds) {
        connect(ds, &Dataset::reset, this, &PlannerRows::reload);
        connect(ds, &Dataset::rowInserted, this, &PlannerRows::onRowInserted);
        connect(ds, &Dataset::rowRemoved, this, &PlannerRows::onRowRemoved);
        connect(ds, &Dataset::rowChanged, this, &PlannerRows::onRowChanged);
    }
    // Also runs for a null dataset, where it empties the list.
    reload();
}

PlannerRows::Entry PlannerRows::readEntry(int pos) const
{
    Entry e;
    if (!m_ds || m_keyCol < 0 || m_startCol < 0)
        return e;
    // A row still being entered has no key yet; it is shown once stored.
    if (m_ds->state() == Dataset::dsInsert && pos == m_ds->recNo())
        return e;
    const QVariant k = m_ds->valueAt(pos, m_keyCol);
    if (k.isNull() || !k.isValid())
        return e;
    e.key = k.toLongLong();
    const QDate a = m_ds->dateAt(pos, m_startCol);
    const QDate b = m_stopCol >= 0 ? m_ds->dateAt(pos, m_stopCol) : QDate();
    if (!a.isValid() && !b.isValid()) {
        // An empty range marks the row as undated. The default 0 and 0 would pass valid() and
        // count as a real day.
        e.first = 1;
        e.last = 0;
        return e;
    }
    // A task without an end, or ending before it begins, is shown on its first day.
    e.first = a.isValid() ? a.toJulianDay() : b.toJulianDay();
    // A stop two days before the start gives last equal to first; a row with only a stop date lies
    // on that single day.
    e.last = b.isValid() ? std::max(b.toJulianDay(), e.first) : e.first;
    return e;
}

void PlannerRows::reload()
{
    // Column positions are looked up whenever the rows are read again: the dataset knows
    // its columns only while open.
    m_keyCol = m_startCol = m_stopCol = m_notesCol = -1;
    if (m_ds) {
        m_keyCol = m_ds->fieldIndex(m_fields[0]);
        m_startCol = m_ds->fieldIndex(m_fields[1]);
        m_stopCol = m_ds->fieldIndex(m_fields[2]);
        m_notesCol = m_ds->fieldIndex(m_fields[3]);
    }
    m_entries.clear();
    // The key and start columns are required; without stop or notes the planner still works.
    if (m_ds && m_ds->Active() && m_keyCol >= 0 && m_startCol >= 0) {
        const int n = m_ds->RecordCount();
        m_entries.reserve(size_t(n));
        for (int pos = 0; pos < n; ++pos)
            m_entries.push_back(readEntry(pos));
    }
    emit changed();
}

void PlannerRows::onRowInserted(int pos)
{
    // A position equal to the size is a row added at the end. Beyond that the list is out of step
    // with the dataset and is read afresh.
    if (pos < 0 || pos > int(m_entries.size()))
        return reload();
    m_entries.insert(m_entries.begin() + pos, readEntry(pos));
    emit changed();
}

void PlannerRows::onRowRemoved(int pos)
{
    if (pos < 0 || pos >= int(m_entries.size()))
        return reload();
    // Taken before the entry goes. Receivers of removed() already find no row for this key.
    const qint64 key = m_entries[size_t(pos)].key;
    m_entries.erase(m_entries.begin() + pos);
    emit removed(key);
    emit changed();
}

void PlannerRows::onRowChanged(int pos)
{
    if (pos < 0 || pos >= int(m_entries.size()))
        return reload();
    m_entries[size_t(pos)] = readEntry(pos);
    emit changed();
}

int PlannerRows::rowOf(qint64 key) const
{
    // Entries without a key hold -1, so a search for -1 would otherwise hit one of them.
    if (key < 0)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return int(i);
    return -1;
}

QString PlannerRows::notes(int pos) const
{
    if (!hasNotes() || pos < 0 || pos >= int(m_entries.size()))
        return {};
    // The text is not kept in the entries but fetched from the dataset at each call.
    return m_ds->valueAt(pos, m_notesCol).toString();
}

void PlannerRows::editRow(QWidget* owner, qint64 key, const std::function<void(Dataset*)>& change)
{
    Dataset* ds = m_ds;
    if (!ds)
        return;
    bool written = false; // a written row announces itself, and the month follows it
    guarded(owner, [&] {
        const int pos = rowOf(key);
        if (pos < 0)
            return;
        // The row is cancelled before the error travels on to guarded(), so it is no longer being
        // edited when the message appears.
        try {
            ds->moveTo(pos);
            ds->Edit();
            change(ds);
            ds->Post();
            written = true;
        } catch (...) {
            // The item goes back to what the row holds rather than leave the row half-edited.
            if (ds->isEditing())
                ds->Cancel();
            throw;
        }
    });
    if (!written)
        emit changed(); // the item goes back to what the row holds
}

void PlannerRows::writeDates(QWidget* owner, qint64 key, qint64 first, qint64 last)
{
    editRow(owner, key, [&](Dataset* ds) {
        // Both times are read before either column is written. A task starting on the 3rd at 08:30
        // and moved to the 5th starts on the 5th at 08:30.
        const QTime t0 = timeOf(ds->value(m_startCol));
        const QTime t1 = m_stopCol >= 0 ? timeOf(ds->value(m_stopCol)) : QTime(0, 0);
        ds->setValue(m_startCol, QDateTime(QDate::fromJulianDay(first), t0));
        if (m_stopCol >= 0)
            ds->setValue(m_stopCol, QDateTime(QDate::fromJulianDay(last), t1));
    });
}

void PlannerRows::writeNotes(QWidget* owner, qint64 key, const QString& text)
{
    if (m_notesCol < 0)
        return;
    editRow(owner, key, [&](Dataset* ds) { ds->setValue(m_notesCol, text); });
}

bool PlannerRows::deleteRow(QWidget* owner, qint64 key)
{
    Dataset* ds = m_ds;
    if (!ds || rowOf(key) < 0)
        return false;
    bool deleted = false;
    const bool ok = guarded(owner, [&] {
        // Looked up again inside the guard, since a stale position would delete another task.
        const int p = rowOf(key);
        if (p < 0)
            return;
        ds->moveTo(p);
        ds->Delete();
        deleted = true;
    });
    // A successful delete needs no signal here: the dataset's rowRemoved already leads to
    // changed().
    if (!deleted)
        emit changed();
    // Relies on rowRemoved having taken the entry out by now; an error or a row still listed gives
    // false.
    return ok && rowOf(key) < 0;
}

} // namespace gz
