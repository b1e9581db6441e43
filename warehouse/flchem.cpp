#include "warehouse/flchem.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "common/fieldrows.h"
#include "data/unitofwork.h"
#include "reports/fwydr.h"
#include "warehouse/fdchem.h"
#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

Tlchem* lchem = nullptr;

Tlchem::Tlchem(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Nawozy i zapasy"_s;
    s.dataset = fdb->qchem;
    s.addText = u"Dodaj "_s;
    s.editText = u"Edytuj"_s;
    s.deleteText = u"Usuń  "_s;
    s.printText = u"Drukuj"_s;
    s.printName = u"AdvGlowButton2"_s;
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 200},  {u"Typ"_s, u"Typ"_s, 150},           {u"Ulica"_s, u"Ulica"_s, 120},
                 {u"Kod"_s, u"Kod"_s, 60},        {u"NIP"_s, u"NIP"_s, 90},             {u"Telefon"_s, u"Telefon"_s, 90},
                 {u"Email"_s, u"Email"_s, 120},   {u"Nr konta"_s, u"Nr konta"_s, 160}, {u"Uwagi"_s, u"Uwagi"_s, 200},
                 {u"id"_s, u"id"_s, 50}};
    s.search = {{u"Nazwa"_s, u"Nazwa"_s}, {u"Typ"_s, u"Typ"_s}, {u"Producent"_s, u"Producent"_s}};
    s.searchTable = u"chemia"_s;
    s.addAppends = true;
    s.editor = [] { return dchem; };
    // Here "Szukaj" is AdvGlowButton1, "Drukuj" AdvGlowButton2 and "Ok" AdvGlowButton6.
    s.onSearch = [this] { AdvGlowButton1Click(); };
    s.onPrint = [this] { AdvGlowButton2Click(); };
    setup(s);

    searchButton()->setObjectName(u"AdvGlowButton1"_s);
    QObject::disconnect(okButton(), &QPushButton::clicked, nullptr, nullptr);
    okButton()->setObjectName(u"AdvGlowButton6"_s);
    connect(okButton(), &QPushButton::clicked, this, [this] { gz::guarded(this, [this] { AdvGlowButton6Click(); }); });
    // The hidden "Anuluj" has no action.
    QObject::disconnect(cancelButton(), &QPushButton::clicked, nullptr, nullptr);
    cancelButton()->setObjectName(QString());
    resize(760, 480);
}

void Tlchem::AdvGlowButton1Click()
{
    // The found rows stay in force for every later use of the stocks, pickers included.
    panel()->runSearch();
}

void Tlchem::AdvGlowButton2Click()
{
    if (wydr)
        wydr->nazwozy();
}

void Tlchem::AdvGlowButton3Click()
{
    // Without its id the stock is not begun.
    gz::NewRow row(dataset());
    fdb->nextId(dataset());
    row.keep();
    dchem->ComboBox1->setCurrentIndex(0);
    dchem->ComboBox1CloseUp();
    dchem->showModal();
}

void Tlchem::AdvGlowButton4Click()
{
    gz::Dataset* ds = dataset();
    if (ds->RecordCount() == 0)
        return;
    ds->Edit();
    // A type that is none of the three leaves the box as its last use left it.
    const int i = dchem->ComboBox1->findText(ds->value(u"Typ"_s).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        dchem->ComboBox1->setCurrentIndex(i);
    dchem->ComboBox1CloseUp();
    dchem->showModal();
}

void Tlchem::AdvGlowButton6Click()
{
    done(QDialog::Accepted);
}
