#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

class QWidget;

namespace gz {
class Dataset;
}

// What the sales-document windows share: the five kinds, the numbering counters and the
// VAT summary of a printed document. The buyer selection is the data module's
// (data/buyer.h), as the contractors' list sets it too.
namespace gz::docs {

// One document kind. Everything that differs by kind hangs on its text, which is what
// "Typ dokumentu" holds and is compared as it stands.
struct Kind {
    QString text;        // "Faktura Vat"
    QString counter;     // its counter column of `nr`: "1"
    QString filterEntry; // its entry in the list's "Pokaż" box: "Faktury Vat"
    QString titlePrefix; // printed before the number: "Faktura "
    bool rr;             // printed on the RR template
};
const std::array<Kind, 5>& kinds();
// The kind whose text is exactly `text`; nullptr for any other text.
const Kind* kindOf(const QString& text);


// The number offered to a new document of the kind counting in `counterColumn`: the
// counter followed by the numbering row's ending ("Końcówka"; "/2014" when it has none). Empty when the
// numbering table has no row or the counter holds no whole number.
QString proposedNumber(const QString& counterColumn);
// Advances that counter by one and saves it; nothing when there is no row or the
// counter holds no whole number (there is nothing to count on).
void advanceCounter(const QString& counterColumn);

// Makes the visible row whose `column` equals `value` current; false when there is none.
bool locate(Dataset* ds, const QString& column, const QVariant& value);

// ---------------------------------------------------------------- VAT summary

// Money held to 1/10000 zł, as the document total is summed.
using Money4 = int64_t;
// A value in złoty taken to 1/10000 zł, half a unit to the even one.
Money4 toMoney4(double zl);
// A total in 1/10000 zł rounded to whole grosze, half a grosz to the even grosz.
int64_t roundToGrosze(Money4 total);

struct SummaryRow {
    QString vat; // the rate as printed: "23", "8", …, or another whole number
    double wartn = 0, kwvat = 0, wartb = 0;
};
struct Summary {
    std::vector<SummaryRow> rows; // only rates with a non-zero gross sum, in print order
    Money4 total = 0;             // gross total, summed in 1/10000 zł in id order
    double kwota = 0;             // the total rounded to grosze
};
// A position: its rate (null when none was stored) and its three stored values.
struct Position {
    QVariant vat;
    double netto = 0, vatAmount = 0, brutto = 0;
};
// Sums the positions by rate: the five numbered rates first (23, 8, 5, 3, 0), then every
// other rate in ascending order; "zw." and "np." never receive a position.
Summary summarize(const std::vector<Position>& positions);
// The visible positions of `zest` (a dataset over `zestaw`), in its order.
std::vector<Position> positionsOf(const Dataset* zest);

// Rewrites the summary table with `s` and the total in words, in one unit of work.
void writeSummary(const Summary& s);

// ---------------------------------------------------------------- printout

// Prints the current document of the list (`qdok`): its positions, its summary rewritten,
// then the preview of its kind's printout. The documents' "Drukuj" and the editor's "Ok"
// both run it. `owner` holds the messages, and the preview when no window is modal.
void printDocument(QWidget* owner);

} // namespace gz::docs
