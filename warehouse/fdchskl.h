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

    QComboBox* ComboBox1;
    gz::NumberBox* Zawart;

protected:
    void readUnbound() override;
    void writeUnbound() override;
};

extern Tdchskl* dchskl;
