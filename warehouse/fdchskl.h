#pragma once
#include "common/windows.h"

class QComboBox;
namespace gz {
class NumberBox;
}

// "Składnik chemii": one ingredient of a stock, its name chosen from the fixed list or
// typed, and its content in percent by weight.
class Tdchskl : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdchskl(QWidget* parent = nullptr);

    static const QStringList& ingredientNames();
    // The fixed nutrients are offered for a fertilizer's ingredients only: an active
    // substance of a protection product is typed.
    void offerNutrients(bool on);

    QComboBox* ComboBox1;
    gz::NumberBox* Zawart;

protected:
    void readUnbound() override;
    void writeUnbound() override;

private:
    bool m_nutrients = true;
};

extern Tdchskl* dchskl;
