#include "livestock/frbyd.h"
#include "planner/fplan.h"
#include "data/fdb.h"
#include "data/unitofwork.h"
#include "livestock/febyd.h"
#include "livestock/species.h"
#include "reports/fwydr.h"
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

Trbyd* rbyd = nullptr;

Trbyd::Trbyd(QWidget* parent) : gz::ListWindow(parent)
{
    setObjectName(u"rbyd"_s);
    // Before setup, so that the tab order takes it in: it stands after "Drukuj".
    m_task = gz::makeButton(this, u"Dodaj zadanie"_s, u"AdvGlowButton7"_s, [this] { AdvGlowButton7Click(); });
    topBar()->insertWidget(4, m_task);
    Setup s;
    s.caption = u"Rejestr bydła"_s;
    s.dataset = fdb->qswinie;
    s.columns = {
        {u"nazwa"_s, u"Nazwa"_s, 180},
        {u"dataur"_s, u"Data urodzenia"_s, 110},
        {u"nriden"_s, u"Numer ident."_s, 130},
        {u"plec"_s, u"Płeć"_s, 70},
        {u"rasa"_s, u"Rasa"_s, 200},
        {u"miejsce"_s, u"Miejsce chowu"_s, 150},
    };
    s.addText = u"Dodaj"_s;
    s.editText = u"Edytuj "_s;
    s.deleteText = u"Usuń "_s;
    s.printText = u"Drukuj"_s;
    s.editor = [] { return ebyd; };
    setup(s);
    resize(900, 500);
}

int Trbyd::showRegister(const Species& s)
{
    setWindowTitle(s.registerCaption);
    gz::Dataset* ds = fdb->qswinie;
    ds->Close();
    ds->setStatement(u"select * from "_s + s.table);
    ds->Open();
    return showModal();
}

void Trbyd::AdvGlowButton3Click()
{
    const Species* s = speciesOfRegister(windowTitle());
    gz::Dataset* ds = fdb->qswinie;
    // A half-made animal would be stored by the next move: it is dropped on any failure.
    gz::NewRow row(ds, gz::NewRow::BeforeCurrent);
    fdb->nextId(ds);
    // The columns hold dates only: the day is what the herd book records.
    const QDate today = QDate::currentDate();
    for (const QString& c : {u"datadod"_s, u"dataprzyb"_s, u"dataur"_s, u"mdata"_s, u"odata"_s})
        ds->setValue(c, today);
    ebyd->prepare(windowTitle(), s, ds->value(u"id"_s));
    row.keep();
    ebyd->showModal();
}

void Trbyd::AdvGlowButton4Click()
{
    gz::Dataset* ds = fdb->qswinie;
    // On an empty register there is no animal to edit (Edit would begin a new one).
    if (ds->RecordCount() == 0)
        return;
    ds->Edit();
    try {
        ebyd->prepare(windowTitle(), speciesOfRegister(windowTitle()), ds->value(u"id"_s));
    } catch (...) {
        ds->Cancel();
        throw;
    }
    ebyd->showModal();
}

void Trbyd::AdvGlowButton6Click()
{
    // The printout lists every animal of the open register.
    if (const Species* s = speciesOfRegister(windowTitle()))
        (wydr->*s->print)();
}

void Trbyd::AdvGlowButton7Click()
{
    // The task is the farmer's note in the planner; it is not tied to the animal.
    plan->showFor(QDate::currentDate());
}
