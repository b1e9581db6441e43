#pragma once
#include <QString>
#include <QVariant>
#include "data/money.h"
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

// A document's figures: each position, each rate used and the totals in whole grosze
// (gz::money::compute), with the rate rows as the summary table keeps them.
struct SummaryRow {
    QString vat; // the rate as printed: "23", "8", …, "zw", "np", "oo"
    double wartn = 0, kwvat = 0, wartb = 0; // złoty, whole grosze
};
struct Summary {
    money::Totals totals;
    std::vector<SummaryRow> rows; // one per rate used, in print order
    double kwota = 0;             // the amount due (the total gross) in złoty
};
Summary summarize(const std::vector<money::Line>& lines);
// The visible positions of `zest` (a dataset over `zestaw`), in its order.
std::vector<money::Line> positionsOf(const Dataset* zest);

// Rewrites the summary table with `s` and the amount due in words, in one unit of work.
void writeSummary(const Summary& s);

// ---------------------------------------------------------------- printout

// Prints the current document of the list (`qdok`): its positions, its summary rewritten,
// then the preview of its kind's printout. The documents' "Drukuj" and the editor's "Ok"
// both run it. `owner` holds the messages, and the preview when no window is modal.
void printDocument(QWidget* owner);

} // namespace gz::docs
