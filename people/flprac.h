#pragma once
#include "common/windows.h"

// The dictionary of the farm's employees; also the picker of the field-work details,
// which take the employee on the current row when the list closes.
class Tlprac : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlprac(QWidget* parent = nullptr);


    void setDefaults() override; // availability and training dates start today
};

extern Tlprac* lprac;
