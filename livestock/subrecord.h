#pragma once
#include "common/windows.h"
#include <QDate>
#include <vector>

class QLineEdit;
namespace gz {
class DateBox;
}

// The small editor of one sub-record of an animal (a litter, a feeding, a weighing, an
// amount). Its date box is set by the opener and copied into `data` by "Ok"; its
// number fields are checked by "Ok" before anything is stored.
class SubRecordEditor : public gz::EditorWindow
{
    Q_OBJECT
public:
    enum class Number { Whole, Decimal, Money };

    explicit SubRecordEditor(const QString& caption, gz::Dataset* ds, QWidget* parent = nullptr);

    // Sets the date box (an invalid date: empty) and shows the window modally on the dataset's current row.
    int showFor(const QDate& day);

    // "Ok": a number the field does not hold is said in a message and nothing is stored;
    // otherwise the numbers and the date go into the row, which is written at once.
    void AdvGlowButton1Click() override;
    void readUnbound() override;
    void writeUnbound() override;

    gz::DateBox* datePicker() const { return m_date; }

protected:
    // A text field for a number column, with the message shown when it holds none.
    QLineEdit* numberField(const QString& column, Number kind, const QString& message);

private:
    struct NumberField {
        QLineEdit* edit;
        QString column;
        Number kind;
        QString message;
    };
    std::vector<NumberField> m_numbers;
    gz::DateBox* m_date;
};

// Reads a number as the farmer types it ("12,5", "12.5", "1 250,50"); no value for an
// empty text; false when the text is no number of that kind. Money keeps whole grosze.
bool parseNumber(const QString& text, SubRecordEditor::Number kind, QVariant& out);
