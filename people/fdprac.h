#pragma once
#include "common/windows.h"

class QRadioButton;

// Editor of one employee.
class Tdprac : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdprac(QWidget* parent = nullptr);


private:
    // Which pay the farmer is looking at; neither choice is stored nor limits the amounts.
    QRadioButton* m_monthly;
    QRadioButton* m_hourly;
};

extern Tdprac* dprac;
