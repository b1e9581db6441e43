#include "fieldwork/fllmasz.h"
#include "data/fdb.h"
#include "common/fieldrows.h"
#include "fieldwork/flmasz.h"
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tllmasz* llmasz = nullptr;

Tllmasz::Tllmasz(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Maszyny"_s;
    s.dataset = fdb->qmasz;
    s.addText = u"Dodaj maszynę"_s;
    s.editText = u"Edytuj maszynę"_s;
    s.deleteText = u"Usuń  maszynę"_s;
    // The designer name of the hidden print button belongs to "Dodaj maszynę do zestawu" here.
    s.printName = QString();
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 160},
                 {u"Typ"_s, u"Typ"_s, 110},
                 {u"Rok"_s, u"Rok produkcji"_s, 110},
                 {u"uwagi"_s, u"uwagi"_s, 140},
                 {u"Przeglad"_s, u"Przeglad"_s, 70},
                 {u"zuzpalha"_s, u"zuzpalha"_s, 70},
                 {u"zuzpa"_s, u"zuzpa"_s, 70},
                 {u"Dataprzegladu"_s, u"Dataprzegladu"_s, 115},
                 {u"Rodzaj paliwa"_s, u"Rodzaj paliwa"_s, 120},
                 {u"Dostępna od"_s, u"Dostępna od"_s, 90},
                 {u"Dostępna do"_s, u"Dostępna do"_s, 90}};
    s.editor = [] { return lmasz; };
    s.addAppends = true;
    setup(s);

    AdvGlowButton6 = gz::makeButton(this, u"Dodaj maszynę do zestawu"_s, u"AdvGlowButton6"_s,
                                    [this] { AdvGlowButton6Click(); });
    bottomBar()->insertWidget(1, AdvGlowButton6);
    AdvGlowButton6->hide();
    setTabOrder(grid(), AdvGlowButton6);
    setTabOrder(AdvGlowButton6, cancelButton());
    resize(1120, 460);
}

int Tllmasz::showForSet()
{
    // Shown for a set, the window is there to add a machine: Enter adds the one in view.
    AdvGlowButton6->show();
    AdvGlowButton6->setDefault(true);
    const int r = showModal();
    AdvGlowButton6->setDefault(false);
    AdvGlowButton6->hide();
    return r;
}

void Tllmasz::setDefaults()
{
    // A fixed year, not the current one.
    dataset()->setValue(u"Rok"_s, 2014);
}

void Tllmasz::AdvGlowButton6Click()
{
    gz::Dataset* machines = dataset();
    const QVariant name = machines->valueOrNull(u"Nazwa"_s);
    gz::appendWritten(fdb->qzestaw2, {{u"id"_s, fdb->qzestaw->value(u"id"_s)}, {u"Maszyna"_s, name}});
    // One machine per "Dodaj maszynę".
    done(QDialog::Accepted);
}
