#include "documents/fldok.h"
#include "common/guard.h"
#include "common/shell.h"
#include "data/busy.h"
#include "data/buyer.h"
#include "data/fdb.h"
#include "data/sqlite.h"
#include "data/unitofwork.h"
#include "documents/dokumenty.h"
#include "documents/fedok.h"
#include "documents/ksefexport.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

Tldok* ldok = nullptr;

Tldok::Tldok(QWidget* parent) : gz::ListWindow(parent)
{
    setObjectName(u"ldok"_s);
    Setup s;
    s.caption = u"Lista dokumentów sprzedaży"_s;
    s.dataset = fdb->qdok;
    s.editText = u"Edytuj dokument"_s;
    s.deleteText = u"Usuń  dokument"_s;
    s.printText = u"Drukuj"_s;
    s.columns = {{u"Nr dokumentu"_s, u"Nr dokumentu"_s, 120},
                 {u"Typ dokumentu"_s, u"Typ dokumentu"_s, 130},
                 {u"Data wystawienia"_s, u"Data wystawienia"_s, 130},
                 {u"Data dostawy"_s, u"Data dostawy"_s, 130},
                 {u"Termin płatności"_s, u"Termin płatności"_s, 130},
                 {u"Forma płatności"_s, u"Forma płatności"_s, 130},
                 {u"Uwagi"_s, u"Uwagi"_s, 260}};
    s.editor = [] { return edok; };
    setup(s);

    // "Pokaż" after "Drukuj", before the bar's stretch.
    m_pokaz = new QComboBox(this);
    m_pokaz->setObjectName(u"ComboBox1"_s);
    m_pokaz->addItem(u"wszystkie"_s);
    for (const gz::docs::Kind& k : gz::docs::kinds())
        m_pokaz->addItem(k.filterEntry);
    m_pokaz->setCurrentIndex(0);
    auto* label = new QLabel(u"Pokaż"_s, this);
    label->setBuddy(m_pokaz);
    const int at = topBar()->indexOf(printButton()) + 1;
    topBar()->insertWidget(at, label);
    topBar()->insertWidget(at + 1, m_pokaz);
    setTabOrder(printButton(), m_pokaz);
    setTabOrder(m_pokaz, grid());
    // "Eksport KSeF" right after "Drukuj".
    QPushButton* ksef = gz::makeButton(this, u"Eksport KSeF"_s, u"AdvGlowButton7"_s, [this] { AdvGlowButton7Click(); });
    topBar()->insertWidget(topBar()->indexOf(printButton()) + 1, ksef);
    setTabOrder(printButton(), ksef);
    setTabOrder(ksef, m_pokaz);
    connect(m_pokaz, &QComboBox::currentIndexChanged, this, [this] { gz::guarded(this, [this] { ComboBox1Change(); }); });
    connect(grid(), &QAbstractItemView::clicked, this, [this] { gz::guarded(this, [this] { DBAdvGrid1Click(); }); });
    resize(1050, 560);
}

void Tldok::ComboBox1Change()
{
    gz::Dataset* dok = dataset();
    const int i = m_pokaz->currentIndex();
    if (i <= 0) {
        dok->setFiltered(false);
        return;
    }
    // The kind texts are fixed and none begins another, so their prefix match is a match
    // of the whole text.
    dok->restrictTo(u"Typ dokumentu"_s, gz::docs::kinds()[size_t(i - 1)].text);
}

void Tldok::DBAdvGrid1Click()
{
    gz::Dataset* dok = dataset();
    if (dok->RecordCount() == 0)
        return;
    fdb->qzest->restrictTo(u"idd"_s, dok->value(u"id"_s));
}

void Tldok::AdvGlowButton4Click()
{
    gz::Dataset* dok = dataset();
    if (dok->RecordCount() == 0) {
        gz::message(this, u"Wybierz dokument"_s, gz::MessageIcon::Information);
        return;
    }
    fdb->qzest->restrictTo(u"idd"_s, dok->value(u"id"_s));
    gz::mainWindowState().nowa = 0;
    // The document is shown with the buyer it was stored with.
    if (dok->hasField(u"idkontr"_s))
        gz::docs::selectStoredBuyer(dok->value(u"idkontr"_s));
    edok->editDocument();
}

void Tldok::AdvGlowButton5Click()
{
    gz::Dataset* dok = dataset();
    if (dok->RecordCount() == 0)
        return;
    gz::Dataset* zest = fdb->qzest;
    const QVariant id = dok->value(u"id"_s);
    gz::Busy busy; // a document of thousands of positions takes a moment
    {
        // The document and its positions go together, or neither. The positions go in one
        // statement: row by row, thousands of them froze the window for seconds.
        gz::UnitOfWork unit;
        gz::UnitOfWork::touch(zest);
        gz::UnitOfWork::writing(zest->connection());
        gz::Statement del(*zest->connection(), u"delete from zestaw where idd = ?"_s);
        del.bind(1, id);
        del.step();
        del.reset();
        dok->Delete();
        unit.commit();
    }
    // The positions as the file now holds them; the narrowing to the document stays.
    zest->reread();
}

void Tldok::AdvGlowButton6Click()
{
    gz::docs::printDocument(this);
}

void Tldok::AdvGlowButton7Click()
{
    gz::ksef::exportCurrent(this);
}
