#pragma once
#include "common/windows.h"

// "Zestawy maszyn": the named machine sets above, the machines of the current set below.
// Also the picker of machine sets for the field works.
class Tzestaw : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tzestaw(QWidget* parent = nullptr);

    // The lower grid always shows the machines of the set in view.
    int showModal() override;

    void AdvGlowButton4Click() override; // "Edytuj zestaw": its name, then its machines
    void DBAdvGrid1Click();              // the lower grid follows the upper one

    gz::DbGrid* DBAdvGrid2;
};

extern Tzestaw* zestaw;
