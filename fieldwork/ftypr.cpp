#include "fieldwork/ftypr.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

Ttypr* typr = nullptr;

const QStringList& Ttypr::flagColumns()
{
    static const QStringList cols {u"osoby"_s, u"maszyny"_s, u"chemia"_s, u"siew"_s, u"Zbior"_s, u"kosz"_s,
                                   u"orka"_s, u"walow"_s, u"wlok"_s, u"likup"_s, u"stogi"_s, u"miesza"_s};
    return cols;
}

Ttypr::Ttypr(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Prace polowe"_s);
    setDataset(fdb->qtypr);

    QFormLayout* p = page(u"Paramety pracy"_s);
    QWidget* pageWidget = p->parentWidget();
    auto* name = field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);

    auto check = [this, pageWidget](const QString& caption, const QString& objectName, const QString& column) {
        auto* c = new gz::DbCheck(caption, pageWidget);
        c->setObjectName(objectName);
        c->bind(dataset(), column);
        return c;
    };

    auto* resources = new QGroupBox(u"Zasoby"_s, pageWidget);
    resources->setObjectName(u"GroupBox1"_s);
    auto* r = new QHBoxLayout(resources);
    auto* osoby = check(u"Osoby"_s, u"DBCheckBox1"_s, u"osoby"_s);
    auto* maszyny = check(u"Maszyny"_s, u"DBCheckBox2"_s, u"maszyny"_s);
    auto* chemia = check(u"Chemia"_s, u"DBCheckBox3"_s, u"chemia"_s);
    for (auto* c : {osoby, maszyny, chemia})
        r->addWidget(c);
    p->addRow(resources);

    auto* effects = new QGroupBox(u"Zasoby"_s, pageWidget);
    effects->setObjectName(u"GroupBox2"_s);
    auto* g = new QGridLayout(effects);
    auto* siew = check(u"Siew"_s, u"DBCheckBox4"_s, u"siew"_s);
    auto* zbior = check(u"Zbiór"_s, u"DBCheckBox5"_s, u"Zbior"_s);
    auto* kosz = check(u"Koszenie"_s, u"DBCheckBox6"_s, u"kosz"_s);
    auto* orka = check(u"Orka"_s, u"DBCheckBox7"_s, u"orka"_s);
    auto* walow = check(u"Wałowanie"_s, u"DBCheckBox8"_s, u"walow"_s);
    auto* wlok = check(u"Włókowanie"_s, u"DBCheckBox9"_s, u"wlok"_s);
    auto* likup = check(u"Likwiduje uprawy"_s, u"DBCheckBox10"_s, u"likup"_s);
    auto* stogi = check(u"Ustawianie w stogi"_s, u"DBCheckBox11"_s, u"stogi"_s);
    auto* miesza = check(u"Przykrywa lub miesza z glebą nawozy naturalne"_s, u"DBCheckBox12"_s, u"miesza"_s);
    g->addWidget(siew, 0, 0);
    g->addWidget(zbior, 0, 1);
    g->addWidget(kosz, 0, 2);
    g->addWidget(orka, 1, 0);
    g->addWidget(walow, 1, 1);
    g->addWidget(wlok, 1, 2);
    g->addWidget(likup, 2, 0);
    g->addWidget(stogi, 2, 1);
    g->addWidget(miesza, 2, 2);
    p->addRow(effects);

    // After the first row, the boxes are walked down each column in turn.
    setReadingOrder({name, osoby, maszyny, chemia, siew, zbior, kosz, orka, likup, walow, stogi, wlok, miesza});
}

void Ttypr::writeUnbound()
{
    // A new type is stored with its unticked flags as "no", like every type read in,
    // so the list never shows a blank beside a "Tak". Nothing is set on a new row the
    // user left untouched, which is therefore still not added.
    gz::Dataset* ds = dataset();
    if (ds->state() != gz::Dataset::dsInsert || !ds->modified())
        return;
    for (const QString& col : flagColumns())
        if (ds->hasField(col) && ds->value(col).isNull())
            ds->setValue(col, false);
}
