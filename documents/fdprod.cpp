#include "documents/fdprod.h"
#include "common/dbcontrols.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "documents/dokumenty.h"
#include <QFormLayout>
#include <QLocale>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Tdprod* dprod = nullptr;

namespace {

// A number as the farmer types it: in the system's form (10,01) or with a dot.
std::optional<double> number(const QString& typed)
{
    const QString t = QString(typed).remove(QLocale().groupSeparator()).remove(u' ').trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

Tdprod::Tdprod(QWidget* parent) : gz::EditorWindow(parent)
{
    setObjectName(u"dprod"_s);
    setWindowTitle(u"Dodaj produkt"_s);
    setDataset(fdb->qzest);
    QFormLayout* p = page(u"Dane produktu"_s);
    field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    field(p, u"Jednostka"_s, u"DBEdit2"_s, u"Jednostka"_s, new gz::DbEdit);
    field(p, u"PKWIU"_s, u"DBEdit3"_s, u"PKWIU"_s, new gz::DbEdit);
    m_cena = field(p, u"Cena netto"_s, u"DBEdit4"_s, u"Cena netto"_s, new gz::DbEdit);
    m_stawka = new QComboBox;
    m_stawka->setObjectName(u"ComboBox1"_s);
    m_stawka->setEditable(true);
    m_stawka->setInsertPolicy(QComboBox::NoInsert);
    m_stawka->addItems({u"23"_s, u"8"_s, u"5"_s, u"3"_s, u"0"_s});
    m_stawka->setCurrentIndex(0);
    addRow(p, u"Stavka Vat"_s, m_stawka);
    auto* ilosc = new gz::DbDoubleSpin(nullptr, 2);
    ilosc->setGroupSeparatorShown(false);
    ilosc->setRange(0, 99999);
    ilosc->setSingleStep(0.1); // page keys step ten times as far: 1.0
    m_ilosc = field(p, u"Ilość"_s, u"DBAdvSpinEdit1"_s, u"Ilość"_s, ilosc);
    resize(420, sizeHint().height());
}

void Tdprod::readUnbound()
{
    gz::Dataset* ds = dataset();
    if (ds->state() == gz::Dataset::dsInsert || ds->RecordCount() == 0)
        return;
    const QVariant vat = ds->value(u"Vat"_s);
    if (!vat.isNull())
        m_stawka->setEditText(vat.toString());
}

void Tdprod::AdvGlowButton1Click()
{
    // 1. The rate, a whole number: nothing is written when it is not one.
    bool ok = false;
    const int r = m_stawka->currentText().trimmed().toInt(&ok);
    if (!ok) {
        gz::message(this, u"Stawka VAT musi być liczbą całkowitą, na przykład 23."_s, gz::MessageIcon::Information);
        m_stawka->setFocus();
        return;
    }
    const auto cena = number(m_cena->text());
    if (!cena) {
        gz::message(this, u"Cena netto musi być liczbą, na przykład 10,01."_s, gz::MessageIcon::Information);
        m_cena->setFocus();
        return;
    }
    m_ilosc->interpretText();
    const double ilosc = m_ilosc->value();

    // 2. The position belongs to the current document.
    gz::Dataset* ds = dataset();
    if (!ds->isEditing())
        ds->Edit();
    ds->setValue(u"idd"_s, fdb->qdok->value(u"id"_s));
    ds->setValue(u"Cena netto"_s, *cena);
    ds->setValue(u"Ilość"_s, ilosc);
    // 3. Unrounded, in this order: price times rate over a hundred, times quantity.
    const double kwotaVat = *cena * r / 100 * ilosc;
    const double netto = *cena * ilosc;
    ds->setValue(u"Wartość VAT"_s, kwotaVat);
    ds->setValue(u"Wartość netto"_s, netto);
    ds->setValue(u"Vat"_s, r);
    ds->setValue(u"Wartość brutto"_s, netto + kwotaVat);
    // 4. Saved; a refusal is shown and the window stays open.
    ds->Post();
    done(QDialog::Accepted);
}
