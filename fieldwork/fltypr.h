#pragma once
#include "common/windows.h"

// The dictionary of field-work types.
class Tltypr : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tltypr(QWidget* parent = nullptr);


};

extern Tltypr* ltypr;
