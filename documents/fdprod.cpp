#include "documents/fdprod.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "documents/dokumenty.h"
#include <QFormLayout>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Tdprod* dprod = nullptr;

Tdprod::Tdprod(QWidget* parent) : gz::EditorWindow(parent)
{
    setObjectName(u"dprod"_s);
    setWindowTitle(u"Dodaj produkt"_s);
    setDataset(fdb->qzest);
    QFormLayout* p = page(u"Dane produktu"_s);
    field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    field(p, u"Jednostka"_s, u"DBEdit2"_s, u"Jednostka"_s, new gz::DbEdit);
    field(p, u"PKWIU"_s, u"DBEdit3"_s, u"PKWIU"_s, new gz::DbEdit);
    gz::num::Spec price = gz::num::price();
    price.mayBeEmpty = false;
    m_cena = field(p, u"Cena netto"_s, u"DBEdit4"_s, u"Cena netto"_s, new gz::NumberBox(price));
    m_stawka = new QComboBox;
    m_stawka->setObjectName(u"ComboBox1"_s);
    m_stawka->setEditable(true);
    m_stawka->setInsertPolicy(QComboBox::NoInsert);
    m_stawka->addItems({u"23"_s, u"8"_s, u"5"_s, u"3"_s, u"0"_s});
    m_stawka->setCurrentIndex(0);
    addRow(p, u"Stavka Vat"_s, m_stawka);
    auto* ilosc = new gz::NumberBox(gz::num::quantity());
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
    // 1. The rate, a whole number of percent: nothing is written when it is not one.
    const gz::num::Reading rate = gz::num::parse(m_stawka->currentText(), gz::num::whole(0, 100, false), u"Stawka VAT"_s);
    if (!rate.ok) {
        gz::message(this, rate.message, gz::MessageIcon::Information, u"inputBox"_s);
        m_stawka->setFocus();
        return;
    }
    const qlonglong r = rate.value.toLongLong();
    // Price and quantity as the row holds them: typed by the farmer (read by the boxes
    // before this ran) or as stored, never rewritten.
    gz::Dataset* ds = dataset();
    auto stored = [&](gz::NumberBox* box, const QString& column) -> std::optional<double> {
        const QVariant v = ds->value(column);
        const int id = v.metaType().id();
        if (!v.isNull() && (id == QMetaType::Double || id == QMetaType::LongLong))
            return v.toDouble();
        gz::message(this, gz::num::parse(QString(), box->spec(), box->fieldName()).message,
                    gz::MessageIcon::Information, u"inputBox"_s);
        box->setFocus();
        return std::nullopt;
    };
    const auto cena = stored(m_cena, u"Cena netto"_s);
    if (!cena)
        return;
    const auto ilosc = stored(m_ilosc, u"Ilość"_s);
    if (!ilosc)
        return;
    // 2. Unrounded, in this order: price times rate over a hundred, times quantity.
    const double kwotaVat = *cena * double(r) / 100 * *ilosc;
    const double netto = *cena * *ilosc;
    if (!(std::abs(netto + kwotaVat) <= gz::num::kMaxAmount)) {
        gz::message(this, u"Wartość pozycji: najwyżej %1 zł brutto. Zmniejsz cenę albo ilość."_s
                              .arg(gz::num::shortest(gz::num::kMaxAmount)),
                    gz::MessageIcon::Information, u"inputBox"_s);
        m_ilosc->setFocus();
        return;
    }
    // 3. The position belongs to the current document.
    if (!ds->isEditing())
        ds->Edit();
    ds->setValue(u"idd"_s, fdb->qdok->value(u"id"_s));
    ds->setValue(u"Wartość VAT"_s, kwotaVat);
    ds->setValue(u"Wartość netto"_s, netto);
    ds->setValue(u"Vat"_s, r);
    ds->setValue(u"Wartość brutto"_s, netto + kwotaVat);
    // 4. Saved; a refusal is shown and the window stays open.
    ds->Post();
    done(QDialog::Accepted);
}
