#pragma once
#include <QObject>
#include <QPointer>
#include "data/dataset.h"
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace gz {


// The planner's view of a dataset holding one task per row: each row's key and days,
// kept in step with the dataset by its signals (nothing is read again from the database),
// and the writes the planner makes to a task's row.
class PlannerRows : public QObject
{
    Q_OBJECT
public:
    // A row as the planner keeps it; indexed like the dataset's rows.
    struct Entry {
        qint64 key = -1;
        qint64 first = 0, last = 0; // Julian days; first > last when the row has no dates
        bool valid() const { return key >= 0 && first <= last; }
    };

    explicit PlannerRows(QObject* parent = nullptr);

    void setDataset(Dataset* ds, const QString& keyField, const QString& startField, const QString& stopField,
                    const QString& notesField);
    Dataset* dataset() const { return m_ds; }

    const std::vector<Entry>& entries() const { return m_entries; }
    int rowOf(qint64 key) const; // -1 when no row has the key
    bool hasNotes() const { return m_ds && m_notesCol >= 0; }
    QString notes(int pos) const;

    // Each write runs through the error guard, an error shown over `owner`; a failed
    // write leaves the row as stored.
    // Moves the task to other days; a time of day the row holds stays.
    void writeDates(QWidget* owner, qint64 key, qint64 first, qint64 last);
    void writeNotes(QWidget* owner, qint64 key, const QString& text);
    // True when the row is gone.
    bool deleteRow(QWidget* owner, qint64 key);

signals:
    // The rows changed: read again, or one added, changed or removed.
    void changed();
    // A row left the dataset (before `changed`).
    void removed(qint64 key);

private:
    Entry readEntry(int pos) const;
    void reload();
    void onRowInserted(int pos);
    void onRowRemoved(int pos);
    void onRowChanged(int pos);
    // Edits the task's row with `change` and posts it; a failure is shown and the row cancelled.
    void editRow(QWidget* owner, qint64 key, const std::function<void(Dataset*)>& change);

    QPointer<Dataset> m_ds;
    QString m_fields[4]; // key, start, stop, notes
    int m_keyCol = -1, m_startCol = -1, m_stopCol = -1, m_notesCol = -1;
    std::vector<Entry> m_entries;
};

} // namespace gz
