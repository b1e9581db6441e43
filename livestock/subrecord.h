#pragma once
#include "common/windows.h"
#include "common/numberbox.h"
#include <QDate>
#include <vector>

namespace gz {
class DateBox;
}

// The small editor of one sub-record of an animal (a litter, a feeding, a weighing, an
// amount). Its date box is set by the opener and copied into `data` by "Ok"; its
// number fields are bound to their columns and read as the editor's "Ok" reads them.
class SubRecordEditor : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit SubRecordEditor(const QString& caption, gz::Dataset* ds, QWidget* parent = nullptr);

    // Sets the date box (an invalid date: empty) and shows the window modally on the dataset's current row.
    int showFor(const QDate& day);

    // The date goes into the row on "Ok", which writes it at once.
    void writeUnbound() override;

    gz::DateBox* datePicker() const { return m_date; }

protected:
    // A number box bound to a column of the editor's dataset.
    gz::NumberBox* numberField(const QString& column, const gz::num::Spec& spec);

    // Kilograms of feed or of weight: from 0, four decimals.
    static gz::num::Spec kilograms() { return {gz::num::Kind::Decimal, 4, 0, 1e9, true, QStringLiteral("kg")}; }

private:
    gz::DateBox* m_date;
};
