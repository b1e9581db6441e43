#pragma once
#include "common/windows.h"

// The dictionary of field-work types.
class Tltypr : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tltypr(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { done(QDialog::Accepted); } // "Ok"
    void AdvGlowButton3Click() { addRow(); }                // "Dodaj pracę"
    void AdvGlowButton4Click() { editRow(); }               // "Edytuj pracę"
    void AdvGlowButton5Click() { deleteRow(); }             // "Usuń  pracę"

    bool callsEditBeforeEditor() const override { return true; }
};

extern Tltypr* ltypr;
