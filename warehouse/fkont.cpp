#include "warehouse/fkont.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

Tkont* kont = nullptr;

Tkont::Tkont(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Dane kontenera"_s);
    setDataset(fdb->qkont);

    QFormLayout* p = page(u"Kontener"_s);
    field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    field(p, u"Symbol"_s, u"DBEdit2"_s, u"Symbol"_s, new gz::DbEdit);
    field(p, u"Uwagi"_s, u"DBMemo1"_s, u"Uwagi"_s, new gz::DbMemo);
    resize(420, 300);
}
