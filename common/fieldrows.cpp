#include "common/fieldrows.h"
#include "common/guard.h"
#include "data/unitofwork.h"
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace gz {

void appendWritten(Dataset* ds, const std::vector<std::pair<QString, QVariant>>& values)
{
    NewRow row(ds);
    for (const auto& [column, value] : values)
        ds->setValue(column, value);
    ds->Post();
    row.keep();
}

bool holdsNumber(const Dataset* ds, const QString& column)
{
    if (!ds->Active() || ds->RecordCount() == 0 || !ds->hasField(column))
        return true;
    const QVariant v = ds->value(column);
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

void tellBadInput(QWidget* parent, const QString& text)
{
    message(parent, text, MessageIcon::Warning, u"inputBox"_s);
}

} // namespace gz
