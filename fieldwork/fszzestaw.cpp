#include "fieldwork/fszzestaw.h"
#include "data/fdb.h"
#include "fieldwork/fllmasz.h"

using namespace Qt::Literals::StringLiterals;

Tszzestaw* szzestaw = nullptr;

Tszzestaw::Tszzestaw(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Szczegóły zestawu maszyn"_s;
    s.dataset = fdb->qzestaw2;
    s.addText = u"Dodaj maszynę"_s;
    s.deleteText = u"Usuń  maszynę"_s;
    s.columns = {{u"Maszyna"_s, u"Maszyna"_s, 300}};
    setup(s);
    resize(400, 420);
}

void Tszzestaw::AdvGlowButton3Click()
{
    // Closing the machine list with "Ok" adds nothing.
    llmasz->showForSet();
}
