#include "warehouse/fdmatsiew.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "data/fdb.h"
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

Tdmatsiew* dmatsiew = nullptr;

Tdmatsiew::Tdmatsiew(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Materiały siewne"_s);
    setDataset(fdb->qmatsiew);

    QFormLayout* p = page(u"Dane materiału"_s);
    field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    field(p, u"Roślina"_s, u"DBEdit2"_s, u"Roślina"_s, new gz::DbEdit);
    field(p, u"Jednostka"_s, u"DBEdit3"_s, u"Jednostka"_s, new gz::DbEdit);
    field(p, u"Sugerowana cena"_s, u"DBAdvMoneyEdit1"_s, u"Sugerowana cena"_s, new gz::NumberBox(gz::num::price()));
    field(p, u"Sugerowana cena za materiał własny"_s, u"DBAdvMoneyEdit2"_s, u"Sugerowana cena2"_s, new gz::NumberBox(gz::num::price()));
    resize(420, 230);
}
