#include "livestock/fpotom.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "common/datebox.h"
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

Tpotom* potom = nullptr;

Tpotom::Tpotom(QWidget* parent) : SubRecordEditor(u"Potomstwo"_s, fdb->qpotom, parent)
{
    setObjectName(u"potom"_s);
    QFormLayout* p = page();
    addRow(p, u"Ilość sztuk w miocie"_s,
           numberField(u"miot"_s, gz::num::whole(0, 1000)));
    // The field holds the ear-tag number; its label is the program's own.
    field(p, u"Data kolczyka"_s, u"nr"_s, u"nr"_s, new gz::DbEdit);
    addRow(p, u"Data urodzenia"_s, datePicker());
}
