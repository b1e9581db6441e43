#pragma once
#include "common/windows.h"

class QComboBox;
namespace gz {
class NumberBox;
}

// "Dodaj produkt": one position of the current document, its net value, VAT amount and
// gross value computed on "Ok" from the price, the quantity and the rate.
class Tdprod : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdprod(QWidget* parent = nullptr);

    // "Ok": the rate a whole number from 0 to 100 or "zw"/"np"/"oo" (on an RR invoice
    // only 7), price and quantity numbers, the net value within the bound of amounts, or
    // a message and the window stays open; then the line's net, VAT and gross in whole
    // grosze, the position saved.
    void AdvGlowButton1Click() override;

    QComboBox* stawka() const { return m_stawka; }

protected:
    // A position being edited shows its own rate; a new one keeps the rate last chosen.
    void readUnbound() override;

private:
    gz::NumberBox* m_cena;
    QComboBox* m_stawka;
    gz::NumberBox* m_ilosc;
    bool m_rr = false;          // the box offers the RR invoice's rate
    QString m_lastRate = QStringLiteral("23"); // the rate last chosen on other documents
};

extern Tdprod* dprod;
