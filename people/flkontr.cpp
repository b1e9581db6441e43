/*
 * Shows the contractors of fdb->qkontr and makes the current one the buyer when the list or its
 * header is clicked. The constructor hands captions, columns and the editor to the base list
 * through Setup. The edit and delete handlers each do a step of their own first and then pass on
 * to the ListWindow version: editing loads the role into dkontr, deleting first asks gz::docs
 * which documents name the contractor.
 */
#include "people/flkontr.h"
#include "common/guard.h"
#include "data/buyer.h"
#include "data/doclookup.h"
#include "data/fdb.h"
#include "people/fdkontr.h"
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

Tlkontr* lkontr = nullptr;

Tlkontr::Tlkontr(QWidget* parent) : gz::ListWindow(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    Setup s;
    s.caption = u"Kontrahenci"_s;
    s.dataset = fdb->qkontr;
    s.addText = u"Dodaj kontraheta"_s;
    s.editText = u"Edytuj kontrahenta"_s;
    s.deleteText = u"Usuń  kontrahenta"_s;
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 300},
                 {u"NIP"_s, u"NIP"_s, 120},
                 {u"Nr konta"_s, u"Nr konta"_s, 260},
                 {u"Telefon"_s, u"Telefon"_s, 120},
                 {u"Ulica"_s, u"Ulica"_s, 250}};
    // The lambda reads the global when it is called, so the editor may be created after this list.
    s.editor = [] { return dkontr; };
    setup(s);

    auto clickCell = [this] { gz::guarded(this, [this] { DBAdvGrid1ClickCell(); }); };
    connect(grid(), &QAbstractItemView::clicked, this, clickCell);
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, clickCell);
    resize(1100, 560);
}

int Tlkontr::showModal()
{
    // Fill the screen also where no window manager maximises windows.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void Tlkontr::DBAdvGrid1ClickCell()
{
    gz::Dataset* q = dataset();
    if (q->RecordCount() == 0)
        return;
    const QVariant id = q->value(u"id"_s);
    if (id.isNull())
        return; // not stored yet, so no document can name it
    gz::docs::selectBuyer(id.toLongLong());
}

// The role buttons are not bound to the dataset, so they are set before the base handler runs;
// otherwise the editor could show the role of the contractor edited before.
void Tlkontr::AdvGlowButton4Click()
{
    if (dataset()->RecordCount() > 0 && dkontr)
        dkontr->showRole(dataset()->value(u"typ"_s));
    gz::ListWindow::AdvGlowButton4Click();
}

void Tlkontr::AdvGlowButton5Click()
{
    gz::Dataset* q = dataset();
    if (q->RecordCount() == 0)
        return;
    // A document names its buyer by id: deleting the contractor would strip the buyer
    // from every document that names him, and a later "Ok" would store that for good.
    const QVariant id = q->value(u"id"_s);
    // A row with no id yet cannot be named by a document, so it goes straight to the base
    // deletion.
    if (!id.isNull()) {
        const auto docs = gz::docs::documentsOfBuyer(id.toLongLong());
        if (!docs.empty()) {
            const int n = int(docs.size());
            // Polish needs the singular only for one: 1 gives "na 1 dokumencie", 3 gives "na 3
            // dokumentach".
            const QString on = n == 1 ? u"na 1 dokumencie"_s : u"na %1 dokumentach"_s.arg(n);
            // Passing both texts to a single arg call fills the places in one pass, so a percent
            // sign followed by a digit inside the list is not taken for a place.
            gz::message(this, u"Kontrahent jest nabywcą %1 (%2); nie usunięto."_s.arg(on, gz::docs::listOf(docs)),
                        gz::MessageIcon::Warning);
            return;
        }
    }
    gz::ListWindow::AdvGlowButton5Click();
}
