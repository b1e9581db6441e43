/*
 * Builds the form for one feeding: kind of feed, kilograms and day.
 */
#include "livestock/fzywien.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "common/datebox.h"
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

Tzywien* zywien = nullptr;

Tzywien::Tzywien(QWidget* parent) : SubRecordEditor(u"Żywienie"_s, fdb->qzywien, parent)
{
    setObjectName(u"zywien"_s);
    QFormLayout* p = page();
    field(p, u"Rodzaj paszy"_s, u"rodzaj"_s, u"rodzaj"_s, new gz::DbEdit);
    // numberField binds to dataset(), which the base constructor has already set to qzywien.
    addRow(p, u"Ilość w kg"_s, numberField(u"ilosc"_s, kilograms()));
    addRow(p, u"Data"_s, datePicker());
}
