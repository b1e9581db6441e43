#pragma once
#include "common/datasetmodel.h"
#include "data/dataset.h"
#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <functional>
#include <vector>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

namespace gz {

class EditorWindow;

// Modal, centred, without title-bar buttons: closed only by its own buttons (Escape
// counts as the window's cancel). Created once, hidden, and reused.
class ModalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ModalWindow(QWidget* parent = nullptr);
    // Shows the window modally, centred on the screen; a window shown otherwise
    // (maximised, for one) says so by overriding.
    virtual int showModal();
};

// A button of a window bar: text, objectName, and the handler run through the guard.
QPushButton* makeButton(QWidget* owner, const QString& text, const QString& objectName,
                        std::function<void()> handler);

// The list window of the list-and-editor pattern: a top bar with add/edit/delete
// (and optionally print), an optional search bar, the grid, and "Ok"/"Anuluj".
// A concrete window declares its captions, columns, editor, defaults and differences.
class ListWindow : public ModalWindow
{
    Q_OBJECT
public:
    struct Setup {
        QString caption;
        Dataset* dataset = nullptr;
        std::vector<GridColumn> columns;
        QString addText, editText, deleteText; // exact captions, e.g. "Dodaj pracownika"
        QString printText;                     // empty: no print button
        bool cancelVisible = false;            // "Anuluj" is hidden in many lists
        // search bar: caption shown → table column; empty: no search bar
        std::vector<std::pair<QString, QString>> search;
        QString searchTable;
        // The editor the add and edit buttons show, looked up when needed: windows are
        // created in a fixed order in which an editor may come after its list.
        std::function<EditorWindow*()> editor;
        bool addAppends = false; // the add button begins the row at the end
    };

    explicit ListWindow(QWidget* parent = nullptr);
    void setup(const Setup& s);

    // The add, edit, delete, print buttons and the bottom bar.
    QPushButton* addButton() const { return m_add; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* searchButton() const { return m_searchButton; }
    QLineEdit* searchText() const { return m_searchText; }
    QComboBox* searchColumn() const { return m_searchColumn; }
    DbGrid* grid() const { return m_grid; }
    Dataset* dataset() const { return m_ds; }
    QHBoxLayout* topBar() const { return m_top; }
    QHBoxLayout* bottomBar() const { return m_bottom; }

    void setEditor(EditorWindow* e) { m_editor = e; }
    // The editor the add and edit buttons show.
    virtual EditorWindow* editor() const { return m_setup.editor ? m_setup.editor() : m_editor; }

    // The steps of the pattern; windows override to add their differences.
    virtual void addRow();       // Insert (or Append), defaults, show the editor
    virtual void editRow();      // show the editor on the current row
    virtual void deleteRow();    // nothing on an empty list; Delete; cached: ApplyUpdates
    virtual void printList() {}
    virtual void runSearch();    // statement with a bound LIKE parameter
    virtual void setDefaults() {} // the owning window's default values of a new row
    virtual bool callsEditBeforeEditor() const { return false; }

    void reject() override; // Escape closes like "Anuluj"

protected:
    void showEditor();

private:
    QVBoxLayout* m_layout;
    QHBoxLayout* m_top;
    QHBoxLayout* m_bottom;
    QWidget* m_searchBar = nullptr;
    QLineEdit* m_searchText = nullptr;
    QComboBox* m_searchColumn = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton *m_add, *m_edit, *m_delete, *m_print, *m_ok, *m_cancel;
    DbGrid* m_grid;
    Dataset* m_ds = nullptr;
    EditorWindow* m_editor = nullptr;
    Setup m_setup;
};

// The editor window of the pattern: tabs (or one page) of labelled bound fields, and
// "Ok"/"Anuluj" at the bottom.
class EditorWindow : public ModalWindow
{
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    void setDataset(Dataset* ds) { m_ds = ds; }
    Dataset* dataset() const { return m_ds; }

    // A page of labelled fields; the first call with no tabs makes a plain page.
    QFormLayout* page(const QString& tabCaption = QString());
    // Adds a labelled field to the page: the label is the field's buddy.
    template <typename W>
    W* field(QFormLayout* page, const QString& label, const QString& objectName, const QString& column, W* w)
    {
        w->setObjectName(objectName);
        if (!column.isEmpty() && m_ds)
            w->bind(m_ds, column);
        addRow(page, label, w);
        return w;
    }
    void addRow(QFormLayout* page, const QString& label, QWidget* w);
    // A bound field the window places itself (in a grid or a frame): parented, named and
    // bound to the editor's dataset.
    template <typename W>
    W* bound(QWidget* parent, const QString& objectName, const QString& column, W* w)
    {
        w->setParent(parent);
        w->setObjectName(objectName);
        if (m_ds)
            w->bind(m_ds, column);
        return w;
    }
    // A label that announces its field (its buddy) to screen readers.
    static QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy);

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTabWidget* tabs() const { return m_tabs; }

    // "Ok": unbound values into the row; cached: ApplyUpdates, immediate: Post; close.
    virtual void okClicked();
    // "Anuluj": Cancel; close.
    virtual void cancelClicked();
    // Writes the values of controls not bound to a column into the row.
    virtual void writeUnbound() {}
    void reject() override;

protected:
    QVBoxLayout* body() const { return m_body; }

private:
    Dataset* m_ds = nullptr;
    QVBoxLayout* m_body;
    QTabWidget* m_tabs = nullptr;
    QFormLayout* m_plain = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace gz
