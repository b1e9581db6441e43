/*
 * Builds the form for one weighing: kilograms, a day and a note of several lines.
 */
#include "livestock/fwaga.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "common/datebox.h"
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

Twaga* waga = nullptr;

Twaga::Twaga(QWidget* parent) : SubRecordEditor(u"Wydajność wagowa"_s, fdb->qwaga, parent)
{
    setObjectName(u"waga"_s);
    QFormLayout* p = page();
    addRow(p, u"Waga"_s, numberField(u"waga"_s, kilograms()));
    // Adding the date box here puts it between weight and note in the tab order.
    addRow(p, u"Data"_s, datePicker());
    auto* uwagi = field(p, u"Uwagi"_s, u"uwagi"_s, u"uwagi"_s, new gz::DbMemo);
    uwagi->setMinimumSize(320, 100);
}
