#include "common/windows.h"
#include "common/guard.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gz {

ModalWindow::ModalWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    hide();
}

int ModalWindow::showModal()
{
    // A window that chose its size in its constructor (a list sized to its columns),
    // or was resized by the user at an earlier showing, keeps it.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - rect().center());
    }
    return exec();
}

QPushButton* makeButton(QWidget* owner, const QString& text, const QString& objectName, std::function<void()> handler)
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, owner, [owner, handler = std::move(handler)] {
        guarded(owner, handler);
    });
    return b;
}

// ---------------------------------------------------------------- list

ListWindow::ListWindow(QWidget* parent) : ModalWindow(parent)
{
    m_layout = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_layout->addLayout(m_top);
    // The designer names the windows share; a window with other names sets its own.
    m_add = makeButton(this, QString(), u"AdvGlowButton3"_s, [this] { addRow(); });
    m_edit = makeButton(this, QString(), u"AdvGlowButton4"_s, [this] { editRow(); });
    m_delete = makeButton(this, QString(), u"AdvGlowButton5"_s, [this] { deleteRow(); });
    m_print = makeButton(this, QString(), u"AdvGlowButton6"_s, [this] { printList(); });
    for (auto* b : {m_add, m_edit, m_delete, m_print})
        m_top->addWidget(b);
    m_top->addStretch();
    m_grid = new DbGrid(this);
    m_grid->setObjectName(u"DBAdvGrid1"_s);
    m_layout->addWidget(m_grid, 1);
    // Enter (or a double click) on a row edits it, as the edit button does.
    connect(m_grid, &QAbstractItemView::activated, this, [this] {
        if (m_edit->isVisible() && m_edit->isEnabled())
            m_edit->click();
    });
    m_bottom = new QHBoxLayout;
    m_bottom->addStretch();
    m_cancel = makeButton(this, u"Anuluj"_s, u"AdvGlowButton2"_s, [this] { done(QDialog::Rejected); });
    m_ok = makeButton(this, u"Ok"_s, u"AdvGlowButton1"_s, [this] { done(QDialog::Accepted); });
    m_bottom->addWidget(m_cancel);
    m_bottom->addWidget(m_ok);
    m_layout->addLayout(m_bottom);
}

void ListWindow::setup(const Setup& s)
{
    m_setup = s;
    setWindowTitle(s.caption);
    m_ds = s.dataset;
    m_add->setText(s.addText);
    m_edit->setText(s.editText);
    m_delete->setText(s.deleteText);
    m_print->setText(s.printText);
    m_add->setVisible(!s.addText.isEmpty());
    m_edit->setVisible(!s.editText.isEmpty());
    m_delete->setVisible(!s.deleteText.isEmpty());
    m_print->setVisible(!s.printText.isEmpty());
    m_cancel->setVisible(s.cancelVisible);
    if (m_ds)
        m_grid->setDataset(m_ds, s.columns);
    m_grid->setAccessibleName(s.caption);
    if (!s.search.empty() && !m_searchBar) {
        m_searchBar = new QWidget(this);
        auto* h = new QHBoxLayout(m_searchBar);
        h->setContentsMargins(0, 0, 0, 0);
        m_searchText = new QLineEdit(m_searchBar);
        m_searchText->setObjectName(u"Edit1"_s);
        m_searchText->setAccessibleName(u"Szukaj"_s);
        m_searchButton = makeButton(this, u"Szukaj"_s, u"AdvGlowButton7"_s, [this] { runSearch(); });
        auto* where = new QLabel(u"gdzie"_s, m_searchBar);
        m_searchColumn = new QComboBox(m_searchBar);
        m_searchColumn->setObjectName(u"ComboBox1"_s);
        where->setBuddy(m_searchColumn);
        for (const auto& [caption, column] : s.search)
            m_searchColumn->addItem(caption, column);
        m_searchColumn->setCurrentIndex(0);
        h->addWidget(m_searchText, 1);
        h->addWidget(m_searchButton);
        h->addWidget(where);
        h->addWidget(m_searchColumn);
        m_layout->insertWidget(1, m_searchBar);
        // Enter in the text box searches.
        connect(m_searchText, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    }
    // Tab order follows reading order: top bar, search, grid, bottom bar.
    QList<QWidget*> order {m_add, m_edit, m_delete, m_print};
    for (int i = 0; i < m_top->count(); ++i)
        if (auto* w = m_top->itemAt(i)->widget(); w && !order.contains(w))
            order << w;
    if (m_searchBar)
        order << m_searchText << m_searchButton << m_searchColumn;
    order << m_grid;
    for (int i = 0; i < m_bottom->count(); ++i)
        if (auto* w = m_bottom->itemAt(i)->widget())
            order << w;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ListWindow::showEditor()
{
    if (EditorWindow* e = editor())
        e->showModal();
}

void ListWindow::addRow()
{
    if (m_setup.addAppends)
        m_ds->Append();
    else
        m_ds->Insert();
    setDefaults();
    showEditor();
}

void ListWindow::editRow()
{
    if (callsEditBeforeEditor())
        m_ds->Edit();
    showEditor();
}

void ListWindow::deleteRow()
{
    if (m_ds->RecordCount() == 0)
        return;
    m_ds->Delete();
    if (m_ds->writeMode() == Dataset::Cached)
        m_ds->ApplyUpdates();
}

void ListWindow::runSearch()
{
    if (!m_searchColumn)
        return;
    const QString column = m_searchColumn->currentData().toString();
    QString quoted = column;
    quoted.replace(u'"', u"\"\""_s);
    QString table = m_setup.searchTable;
    table.replace(u'"', u"\"\""_s);
    // The typed text is a bound value: a quote in it is just a character.
    m_ds->setStatement(u"select * from \""_s + table + u"\" where \""_s + quoted + u"\" like :szukaj"_s,
                       {{u"szukaj"_s, m_searchText->text() + u'%'}});
    m_ds->Open();
}

void ListWindow::reject()
{
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------- editor

EditorWindow::EditorWindow(QWidget* parent) : ModalWindow(parent)
{
    auto* v = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    v->addLayout(m_body, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_ok = makeButton(this, u"Ok"_s, u"AdvGlowButton1"_s, [this] { okClicked(); });
    m_ok->setDefault(true); // Enter in a field confirms, as in any dialog
    m_cancel = makeButton(this, u"Anuluj"_s, u"AdvGlowButton2"_s, [this] { cancelClicked(); });
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    v->addLayout(bottom);
}

QFormLayout* EditorWindow::page(const QString& tabCaption)
{
    if (tabCaption.isEmpty()) {
        if (!m_plain) {
            m_plain = new QFormLayout;
            m_body->addLayout(m_plain);
        }
        return m_plain;
    }
    if (!m_tabs) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(u"PageControl1"_s);
        m_body->addWidget(m_tabs);
    }
    auto* w = new QWidget(m_tabs);
    auto* f = new QFormLayout(w);
    m_tabs->addTab(w, tabCaption);
    return f;
}

void EditorWindow::addRow(QFormLayout* page, const QString& label, QWidget* w)
{
    auto* l = new QLabel(label, w->parentWidget() ? w->parentWidget() : this);
    l->setBuddy(w);
    page->addRow(l, w);
}

QLabel* EditorWindow::labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

void EditorWindow::okClicked()
{
    writeUnbound();
    if (m_ds) {
        if (m_ds->writeMode() == Dataset::Cached)
            m_ds->ApplyUpdates();
        else if (m_ds->isEditing())
            m_ds->Post();
    }
    done(QDialog::Accepted);
}

void EditorWindow::cancelClicked()
{
    if (m_ds && m_ds->Active())
        m_ds->Cancel();
    done(QDialog::Rejected);
}

void EditorWindow::reject()
{
    guarded(this, [this] { cancelClicked(); });
}

} // namespace gz
