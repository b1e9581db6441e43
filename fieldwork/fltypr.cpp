#include "fieldwork/fltypr.h"
#include "data/fdb.h"
#include "fieldwork/ftypr.h"

using namespace Qt::Literals::StringLiterals;

Tltypr* ltypr = nullptr;

Tltypr::Tltypr(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Lista typów prac polowych"_s;
    s.dataset = fdb->qtypr;
    s.addText = u"Dodaj pracę"_s;
    s.editText = u"Edytuj pracę"_s;
    s.deleteText = u"Usuń  pracę"_s;
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 260}, {u"Zbior"_s, u"Zbior"_s, 56},   {u"siew"_s, u"siew"_s, 56},
                 {u"likup"_s, u"likup"_s, 56},  {u"kosz"_s, u"kosz"_s, 56},     {u"orka"_s, u"orka"_s, 56},
                 {u"stogi"_s, u"stogi"_s, 56},  {u"wlok"_s, u"wlok"_s, 56},     {u"miesza"_s, u"miesza"_s, 56},
                 {u"walow"_s, u"walow"_s, 56},  {u"maszyny"_s, u"maszyny"_s, 64}, {u"osoby"_s, u"osoby"_s, 56},
                 {u"chemia"_s, u"chemia"_s, 56}};
    s.editor = [] { return typr; };
    s.addAppends = true;
    s.editCallsEdit = true;
    setup(s);
    resize(1020, 540);
}

