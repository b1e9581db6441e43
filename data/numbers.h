#pragma once
// Numbers as the farmer types them and as the program shows them. Every number box of
// every window reads its text here and every number the windows show is written here,
// so a key means the same in every box and a number looks the same everywhere.
#include <QString>
#include <QVariant>

namespace gz::num {

// The largest price or amount a box takes, in złoty, and the largest gross value of one
// document position. With a document's total summed in 1/10000 zł and held below
// kMaxDocumentTotal, which is under 2^46 zł, every sum stays exact to the grosz both in
// the 64-bit total and in the double it is stored as.
constexpr double kMaxAmount = 1e9;
constexpr double kMaxDocumentTotal = 1e13;

enum class Kind : unsigned char { Whole, Decimal };

// What one field takes, declared once by the window that places it.
struct Spec {
    Kind kind = Kind::Decimal;
    int decimals = 2; // decimals kept; a whole number has none
    double min = 0;   // inclusive bounds
    double max = kMaxAmount;
    bool mayBeEmpty = true; // an empty box stores no value
    QString unit;           // shown beside the number: "ha", "kg", "zł", "%"
};

// The kinds the windows use.
Spec whole(double min, double max, bool mayBeEmpty = true);
Spec area();     // hectares, from 0, four decimals (a square metre)
Spec percent();  // 0-100 %, four decimals
Spec quantity(); // above 0 up to 10^9, four decimals; never empty
Spec price();    // 0 to kMaxAmount zł, four decimals
Spec amount();   // 0 to kMaxAmount zł, grosze
Spec signedAmount(); // an income or an expense: -kMaxAmount to kMaxAmount zł, grosze

// The result of reading a typed text: the value (null for an empty box) or the Polish
// message that says why the text is not taken.
struct Reading {
    bool ok = false;
    QVariant value; // qlonglong for a whole number, double otherwise
    QString message;
};

// Reads a text as typed in Poland: a comma for the decimals, a dot taken as a decimal
// point too unless it can only group thousands ("1.250" is refused with both readings),
// blanks and non-breaking blanks between groups of three digits. `field` names the box
// in the message.
Reading parse(const QString& text, const Spec& spec, const QString& field);

// "od 0,0001 do 1 000 000 000", as the messages say a range.
QString rangeText(const Spec& spec);

// A number with a fixed count of decimals in the system's form, thousands grouped
// unless `grouping` is off.
QString fixed(double v, int decimals, bool grouping = true);
// A number with all the decimals it holds and no exponent, in the system's form.
QString shortest(double v, bool grouping = true);
// A stored value as a number box shows it for editing: all its decimals, at least
// `minDecimals` of them (412,50 zł), grouped. Anything that is no number as it is.
QString forEditing(const QVariant& v, int minDecimals = 0);
// A stored value with `decimals` decimals and its unit, for showing; a value that is no
// number as it is.
QString display(const QVariant& v, int decimals, const QString& unit = QString());

} // namespace gz::num
