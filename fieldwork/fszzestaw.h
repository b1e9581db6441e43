#pragma once
#include "common/windows.h"

// "Szczegóły zestawu maszyn": the machines of the set now current, added from the
// machine list one at a time.
class Tszzestaw : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tszzestaw(QWidget* parent = nullptr);

    void AdvGlowButton3Click() override; // "Dodaj maszynę"
};

extern Tszzestaw* szzestaw;
