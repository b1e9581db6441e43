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

Money4 toMoney4(double zl)
{
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return Money4(std::nearbyint(zl * 10000.0));
}

int64_t roundToGrosze(Money4 total)
{
    // 100 units of 1/10000 zł make a grosz.
    int64_t q = total / 100;
    int64_t r = total % 100;
    if (r < 0) { // floor division
        r += 100;
        q -= 1;
    }
    if (r > 50 || (r == 50 && (q & 1)))
        ++q;
    return q;
}

namespace {

// A stored rate as a number, when it is one.
std::optional<double> rateOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString rateText(double r)
{
    if (r == std::trunc(r) && std::abs(r) < 1e15)
        return QString::number(qlonglong(r));
    return QString::number(r, 'g', 15);
}

} // namespace

Summary summarize(const std::vector<Position>& positions)
{
    Summary s;
    // The five numbered rates in their printed order; any other rate after them.
    static const double numbered[] = {23, 8, 5, 3, 0};
    std::vector<SummaryRow> fixed(std::size(numbered));
    for (size_t i = 0; i < fixed.size(); ++i)
        fixed[i].vat = rateText(numbered[i]);
    std::map<double, SummaryRow> others;
    std::map<int, SummaryRow> marks; // in the order zw, np, oo
    // Held below the largest document total, the sum in 1/10000 zł never overflows and
    // the total stays exact to the grosz; a document past it is refused, not misprinted.
    constexpr double limit = num::kMaxDocumentTotal;
    auto tooLarge = [] {
        return DbError(u"Suma dokumentu przekracza %1 zł; podziel go na mniejsze dokumenty."_s.arg(num::shortest(limit)));
    };
    for (const Position& p : positions) {
        if (!(std::abs(p.brutto) <= limit))
            throw tooLarge();
        s.total += toMoney4(p.brutto);
        if (std::abs(double(s.total)) > limit * 10000.0)
            throw tooLarge();
        // A mark where no rate applies ("zw", "np", "oo") has a row of its own.
        const auto mark = gz::money::rateOf(p.vat);
        SummaryRow* row = nullptr;
        if (mark && !mark->taxed()) {
            row = &marks[mark->kind];
            row->vat = mark->text();
        }
        // A position without a rate carries no VAT: it is summed with the 0 % rate.
        const double r = rateOf(p.vat).value_or(0.0);
        for (size_t i = 0; i < fixed.size() && !row; ++i)
            if (numbered[i] == r)
                row = &fixed[i];
        if (!row) {
            row = &others[r];
            row->vat = rateText(r);
        }
        row->wartn += p.netto;
        row->kwvat += p.vatAmount;
        row->wartb += p.vatAmount + p.netto;
    }
    for (const SummaryRow& r : fixed)
        if (r.wartb != 0)
            s.rows.push_back(r);
    for (const auto& [rate, r] : others)
        if (r.wartb != 0)
            s.rows.push_back(r);
    for (const auto& [kind, r] : marks)
        if (r.wartb != 0)
            s.rows.push_back(r);
    s.kwota = double(roundToGrosze(s.total)) / 100.0;
    return s;
}

std::vector<Position> positionsOf(const Dataset* zest)
{
    std::vector<Position> out;
    const int n = zest->RecordCount();
    out.reserve(size_t(n));
    const int cVat = zest->fieldIndex(u"Vat"_s);
    const int cNet = zest->fieldIndex(u"Wartość netto"_s);
    const int cKw = zest->fieldIndex(u"Wartość VAT"_s);
    const int cBr = zest->fieldIndex(u"Wartość brutto"_s);
    if (cVat < 0 || cNet < 0 || cKw < 0 || cBr < 0)
        throw DbError(u"Tabela pozycji dokumentu nie ma kolumn wartości"_s);
    for (int i = 0; i < n; ++i)
        out.push_back({zest->valueAt(i, cVat), zest->valueAt(i, cNet).toDouble(), zest->valueAt(i, cKw).toDouble(),
                       zest->valueAt(i, cBr).toDouble()});
    return out;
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
