#pragma once
#include "common/windows.h"

// The warehouse list of seed materials, searchable by name or plant; also the picker
// of the field-work details.
class Tlmatsiew : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlmatsiew(QWidget* parent = nullptr);


    void AdvGlowButton6Click() override; // "Drukuj"
};

extern Tlmatsiew* lmatsiew;
