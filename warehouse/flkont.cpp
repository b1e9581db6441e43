#include "warehouse/flkont.h"
#include "data/fdb.h"
#include "warehouse/fkont.h"

using namespace Qt::Literals::StringLiterals;

Tlkont* lkont = nullptr;

Tlkont::Tlkont(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Kontenery"_s;
    s.dataset = fdb->qkont;
    s.addText = u"Dodaj kontener"_s;
    s.editText = u"Edytuj kontener"_s;
    s.deleteText = u"Usuń  kontener"_s;
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 250}, {u"Symbol"_s, u"Symbol"_s, 120}};
    s.editor = [] { return kont; };
    s.addAppends = true;
    s.editCallsEdit = true;
    setup(s);
    resize(460, 400);
}

