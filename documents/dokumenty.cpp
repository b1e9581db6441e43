#include "documents/dokumenty.h"
#include "common/guard.h"
#include "data/buyer.h"
#include "data/fdb.h"
#include "data/money.h"
#include "data/unitofwork.h"
#include "data/numbers.h"
#include "data/sqlite.h"
#include "documents/pricetostr.h"
#include "reports/fdokprint.h"
#include "reports/fpodglad.h"
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <cmath>
#include <map>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace gz::docs {

const std::array<Kind, 5>& kinds()
{
    static const std::array<Kind, 5> all {{
        {u"Faktura Vat"_s, u"1"_s, u"Faktury Vat"_s, u"Faktura "_s, false},
        // The RR invoice is marked as the VAT act requires; its kind text stays.
        {u"Faktura RR"_s, u"2"_s, u"Faktury RR"_s, u"Faktura VAT RR "_s, true},
        {u"Faktura ProForma"_s, u"3"_s, u"Faktury ProForma"_s, u"Faktura ProForma "_s, false},
        {u"Rachunek"_s, u"4"_s, u"Rachunki"_s, u"Rachunek "_s, false},
        {u"Zamówienie"_s, u"5"_s, u"Zamówienia"_s, u"Zamówienie "_s, false},
    }};
    return all;
}

const Kind* kindOf(const QString& text)
{
    for (const Kind& k : kinds())
        if (k.text == text)
            return &k;
    return nullptr;
}

namespace {

// The counter as a whole number, if the numbering row has one there.
std::optional<qlonglong> counterValue(const QString& column)
{
    Dataset* nr = fdb->qnrdok;
    if (nr->RecordCount() == 0)
        return std::nullopt;
    const QVariant v = nr->value(column);
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok)
                                                                : v.toLongLong(&ok);
    if (!ok || (v.metaType().id() == QMetaType::Double && v.toDouble() != double(n)))
        return std::nullopt;
    return n;
}

} // namespace

QString proposedNumber(const QString& counterColumn)
{
    const auto n = counterValue(counterColumn);
    if (!n)
        return {};
    // The ending set in the numbering window; none set (or erased there): the usual one.
    Dataset* nr = fdb->qnrdok;
    QString ending;
    if (nr->hasField(u"Końcówka"_s)) {
        const QVariant v = nr->value(u"Końcówka"_s);
        if (!v.isNull())
            ending = v.toString().trimmed();
    }
    return QString::number(*n) + (ending.isEmpty() ? u"/2014"_s : ending);
}

void advanceCounter(const QString& counterColumn)
{
    const auto n = counterValue(counterColumn);
    if (!n)
        return;
    // A counter set outside the program at the largest whole number would wrap round.
    if (*n == std::numeric_limits<qlonglong>::max())
        throw DbError(u"Numer dokumentu %1 jest największy możliwy; ustaw mniejszy w oknie numeracji."_s.arg(*n));
    Dataset* nr = fdb->qnrdok;
    nr->Edit();
    nr->setValue(counterColumn, *n + 1);
    nr->Post();
}

bool locate(Dataset* ds, const QString& column, const QVariant& value)
{
    const int col = ds->fieldIndex(column);
    if (col < 0 || value.isNull())
        return false;
    const qlonglong want = value.toLongLong();
    for (int i = 0, n = ds->RecordCount(); i < n; ++i) {
        const QVariant v = ds->valueAt(i, col);
        if (!v.isNull() && v.toLongLong() == want) {
            ds->moveTo(i);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- VAT summary

Summary summarize(const std::vector<money::Line>& lines)
{
    Summary s;
    // Each line's net in grosze, the tax on each rate's net sum, half a grosz and more
    // rounding up; the amount due is the sum of the rate rows.
    s.totals = money::compute(lines);
    for (const money::RateTotals& r : s.totals.rates)
        s.rows.push_back({r.rate.text(), money::toZloty(r.net), money::toZloty(r.vat), money::toZloty(r.gross)});
    s.kwota = money::toZloty(s.totals.gross);
    return s;
}

std::vector<money::Line> positionsOf(const Dataset* zest)
{
    return money::linesOf(zest);
}

void writeSummary(const Summary& s)
{
    // The words first: an amount that has none stops the print before anything is written.
    const QString words = PriceToStr(s.kwota);
    Dataset* vaty = fdb->tvaty;
    // Refused, the table and the dataset keep the summary printed last.
    UnitOfWork unit;
    while (vaty->RecordCount() > 0) {
        vaty->First();
        vaty->Delete();
    }
    for (const SummaryRow& r : s.rows) {
        vaty->Append();
        vaty->setValue(u"vat"_s, r.vat);
        vaty->setValue(u"wartn"_s, r.wartn);
        vaty->setValue(u"kwvat"_s, r.kwvat);
        vaty->setValue(u"wartb"_s, r.wartb);
        vaty->setValue(u"kwota"_s, s.kwota);
        vaty->setValue(u"kwsl"_s, words);
        vaty->Post();
    }
    unit.commit();
}

namespace {
const QString kNoPositions = u"Dodaj pozycję produktów i/lub usług zanim wydrukujesz."_s;
// An invoice with exempt positions must name the provision the exemption rests on; it is
// not printed without it, so that an invoice lacking it never reaches the buyer.
const QString kNoExemptionBasis = u"Faktura ma pozycje zwolnione z VAT (stawka „zw”), a pole „Podstawa zwolnienia” "
                                  "jest puste. Wpisz w nim przepis, na podstawie którego stosujesz zwolnienie (np. "
                                  "art. 113 ust. 1 ustawy o VAT), i wydrukuj fakturę ponownie."_s;
}

void printDocument(QWidget* owner)
{
    Dataset* dok = fdb->qdok;
    if (dok->RecordCount() == 0) {
        gz::message(owner, kNoPositions, gz::MessageIcon::Information);
        return;
    }
    // The document prints with the buyer it was stored with.
    if (dok->hasField(u"idkontr"_s))
        selectStoredBuyer(dok->value(u"idkontr"_s));
    // 1. Its positions.
    Dataset* zest = fdb->qzest;
    zest->restrictTo(u"idd"_s, dok->value(u"id"_s));
    if (zest->RecordCount() == 0) {
        gz::message(owner, kNoPositions, gz::MessageIcon::Information);
        return;
    }
    const gz::report::InvoiceMarks marks = gz::report::invoiceMarksOfCurrentDocument();
    if (marks.exempt && marks.exemptionBasis.isEmpty()) {
        gz::message(owner, kNoExemptionBasis, gz::MessageIcon::Warning);
        return;
    }
    // 2.–8. The summary by rate with the total, rounded and in words.
    writeSummary(summarize(positionsOf(zest)));
    // 9. The printout of its kind; another kind prints nothing.
    const Kind* kind = kindOf(dok->value(u"Typ dokumentu"_s).toString());
    if (!kind)
        return;
    const QVariant nr = dok->value(u"Nr dokumentu"_s);
    const QString title = kind->titlePrefix + (nr.isNull() ? QString() : nr.toString());
    auto report = gz::report::documentReport(gz::report::documentFromDataModule(title, kind->rr));
    QWidget* over = QApplication::activeModalWidget();
    gz::report::Tpodglad preview(over ? over : owner);
    preview.setReport(report);
    preview.exec();
}

} // namespace gz::docs
