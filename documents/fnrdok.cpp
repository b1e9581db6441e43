#include "documents/fnrdok.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "documents/dokumenty.h"
#include <QLayout>

using namespace Qt::Literals::StringLiterals;

Tnrdok* nrdok = nullptr;

Tnrdok::Tnrdok(QWidget* parent) : gz::EditorWindow(parent)
{
    setObjectName(u"nrdok"_s);
    setWindowTitle(u"Numeracja ostatnich dokumentów"_s);
    setDataset(fdb->qnrdok);
    QFormLayout* p = page();
    const QString labels[] = {u"Faktura"_s, u"Faktura RR"_s, u"Faktura ProForma"_s, u"Rachunek"_s, u"Zamówienie"_s};
    int i = 0;
    for (const gz::docs::Kind& k : gz::docs::kinds()) {
        const QString label = labels[i++];
        // A counter is advanced by one per document: kept far below the largest whole
        // number the file holds, so that it never wraps.
        m_counters.push_back(field(p, label, u"DBEdit"_s + QString::number(i), k.counter,
                                   new gz::NumberBox(gz::num::whole(0, 999999999, false))));
    }
    // What follows each proposed number ("/2014" when left empty).
    m_ending = field(p, u"Końcówka numeru"_s, u"DBEdit6"_s, u"Końcówka"_s, new gz::DbEdit);
    cancelButton()->hide();
    layout()->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog
}

void Tnrdok::readUnbound()
{
    const bool row = dataset()->Active() && dataset()->RecordCount() > 0;
    for (gz::NumberBox* c : m_counters)
        c->setReadOnly(!row);
    m_ending->setReadOnly(!row);
}
