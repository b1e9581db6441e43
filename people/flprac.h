#pragma once
#include "common/windows.h"

// The dictionary of the farm's employees; also the picker of the field-work details,
// which take the employee on the current row when the list closes.
class Tlprac : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlprac(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { done(QDialog::Accepted); } // "Ok"
    void AdvGlowButton2Click() { done(QDialog::Rejected); } // "Anuluj"
    void AdvGlowButton3Click() { addRow(); }                // "Dodaj pracownika"
    void AdvGlowButton4Click() { editRow(); }               // "Edytuj pracownika"
    void AdvGlowButton5Click() { deleteRow(); }             // "Usuń pracownika"

    void setDefaults() override; // availability and training dates start today
};

extern Tlprac* lprac;
