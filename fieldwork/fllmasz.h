#pragma once
#include "common/windows.h"

// "Maszyny": the machine dictionary. Also the picker of machines for a set (with the
// button "Dodaj maszynę do zestawu") and for the field works (without it).
class Tllmasz : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tllmasz(QWidget* parent = nullptr);

    // Shows the list with "Dodaj maszynę do zestawu", for the set now current; any other
    // showing is without it.
    int showForSet();

    void setDefaults() override;         // a new machine starts with the year 2014
    void AdvGlowButton6Click() override; // "Dodaj maszynę do zestawu"

    QPushButton* AdvGlowButton6;
};

extern Tllmasz* llmasz;
