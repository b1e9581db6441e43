#pragma once
#include "common/datebox.h"
#include "data/dataset.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace gz {

// Binds one control to one column of a dataset's current row. Showing a value never
// counts as the user changing it; a change by the user puts the row into edit state
// (or begins a new row on an empty dataset) and sets the column.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    FieldLink(QWidget* control, std::function<void(const QVariant&)> show, QObject* parent);
    void bind(Dataset* ds, const QString& field);
    Dataset* dataset() const { return m_ds; }
    const QString& field() const { return m_field; }
    // Called by the control when the user changed its value.
    void userChanged(const QVariant& v);
    void refresh();
    bool showing() const { return m_showing; }

private:
    QWidget* m_control;
    std::function<void(const QVariant&)> m_show;
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_showing = false;
    bool m_writing = false;
    QMetaObject::Connection m_c[4];
};

// A one-line text box. It takes a pasted text whole: a text column has no length limit.
// Numbers have their own box (common/numberbox.h).
class DbEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void bind(Dataset* ds, const QString& field) { m_link->bind(ds, field); }
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    void bind(Dataset* ds, const QString& field) { m_link->bind(ds, field); }

private:
    FieldLink* m_link;
};

// The date box bound to a column: an empty column shows an empty box, and clearing the
// box stores no date (NULL).
class DbDate : public DateBox
{
    Q_OBJECT
public:
    explicit DbDate(QWidget* parent = nullptr);
    void bind(Dataset* ds, const QString& field) { m_link->bind(ds, field); }

private:
    FieldLink* m_link;
};

class DbCheck : public QCheckBox
{
    Q_OBJECT
public:
    explicit DbCheck(const QString& text, QWidget* parent = nullptr);
    void bind(Dataset* ds, const QString& field) { m_link->bind(ds, field); }

private:
    FieldLink* m_link;
};

// An editable drop-down: the list offers values, the text is what is stored.
class DbCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit DbCombo(QWidget* parent = nullptr);
    void bind(Dataset* ds, const QString& field) { m_link->bind(ds, field); }

private:
    FieldLink* m_link;
};

} // namespace gz
