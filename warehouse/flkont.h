#pragma once
#include "common/windows.h"

// The dictionary of the farm's storage containers.
class Tlkont : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlkont(QWidget* parent = nullptr);


};

extern Tlkont* lkont;
