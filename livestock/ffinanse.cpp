/*
 * Builds the form for one money entry: a name, a signed amount and a day.
 */
#include "livestock/ffinanse.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "common/datebox.h"
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

Tfinanse* finanse = nullptr;

Tfinanse::Tfinanse(QWidget* parent) : SubRecordEditor(u"Finanse"_s, fdb->qfinanse, parent)
{
    setObjectName(u"finanse"_s);
    QFormLayout* p = page();
    field(p, u"Nazwa"_s, u"nazwa"_s, u"nazwa"_s, new gz::DbEdit);
    addRow(p, u"Kwota"_s,
           numberField(u"kwota"_s, gz::num::signedAmount()));
    // The box is bound to no column; writeUnbound copies its day into the row.
    addRow(p, u"Data"_s, datePicker());
}
