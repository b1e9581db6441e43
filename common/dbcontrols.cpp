#include "common/dbcontrols.h"
#include "common/guard.h"
#include "data/values.h"
#include <QDate>
#include <QLocale>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace gz {

FieldLink::FieldLink(QWidget* control, std::function<void(const QVariant&)> show, QObject* parent)
    : QObject(parent), m_control(control), m_show(std::move(show))
{
}

void FieldLink::bind(Dataset* ds, const QString& field)
{
    for (auto& c : m_c)
        disconnect(c);
    m_ds = ds;
    m_field = field;
    if (ds) {
        // What this control itself set off (a new row begun, the value stored) must not
        // be shown back into it while the user is typing.
        m_c[0] = connect(ds, &Dataset::currentChanged, this, [this] {
            if (!m_writing)
                refresh();
        });
        m_c[1] = connect(ds, &Dataset::rowChanged, this, [this](int pos) {
            if (m_ds && pos == m_ds->recNo() && !m_writing)
                refresh();
        });
        m_c[2] = connect(ds, &Dataset::reset, this, [this] {
            if (!m_writing)
                refresh();
        });
        m_c[3] = connect(ds, &Dataset::stateChanged, this, [this] {
            if (!m_writing)
                refresh();
        });
    }
    refresh();
}

void FieldLink::refresh()
{
    QVariant v;
    if (m_ds && m_ds->Active() && m_ds->RecordCount() > 0 && m_ds->hasField(m_field))
        v = m_ds->value(m_field);
    m_showing = true;
    m_show(v);
    m_showing = false;
}

void FieldLink::userChanged(const QVariant& v)
{
    if (m_showing || !m_ds)
        return;
    m_writing = true;
    guarded(m_control, [&] {
        if (!m_ds->isEditing())
            m_ds->Edit(); // begins a new row on an empty dataset
        m_ds->setValue(m_field, v);
    });
    m_writing = false;
}

// A text the user erased is stored as no value (NULL), as if it had never been typed:
// searches and printouts then treat it as empty.
static QVariant stored(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    m_link = new FieldLink(this, [this](const QVariant& v) {
        setText(v.isNull() ? QString() : Dataset::formatForDisplay(v, ColType::Other));
        setCursorPosition(0);
    }, this);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { m_link->userChanged(stored(t)); });
}

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    m_link = new FieldLink(this, [this](const QVariant& v) { setPlainText(v.toString()); }, this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_link->userChanged(stored(toPlainText())); });
}

DbDate::DbDate(QWidget* parent) : DateBox(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) { setDate(storedDate(v)); }, this);
    connect(this, &DateBox::dateEdited, this, [this](const QDate& d) {
        m_link->userChanged(d.isValid() ? QVariant(d) : QVariant());
    });
}

DbCheck::DbCheck(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) { setChecked(v.toBool()); }, this);
    connect(this, &QCheckBox::toggled, this, [this](bool on) { m_link->userChanged(on); });
}

DbCombo::DbCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(NoInsert);
    m_link = new FieldLink(this, [this](const QVariant& v) { setEditText(v.toString()); }, this);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) { m_link->userChanged(stored(t)); });
}

} // namespace gz
