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
    setup(s);
    okButton()->setObjectName(u"AdvGlowButton1"_s);
    cancelButton()->setObjectName(u"AdvGlowButton2"_s);
    addButton()->setObjectName(u"AdvGlowButton3"_s);
    editButton()->setObjectName(u"AdvGlowButton4"_s);
    deleteButton()->setObjectName(u"AdvGlowButton5"_s);
    resize(460, 400);
}

gz::EditorWindow* Tlkont::editor() const
{
    return kont;
}

void Tlkont::addRow()
{
    dataset()->Append();
    showEditor();
}
