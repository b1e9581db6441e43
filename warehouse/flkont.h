#pragma once
#include "common/windows.h"

// The dictionary of the farm's storage containers.
class Tlkont : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlkont(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { done(QDialog::Accepted); } // "Ok"
    void AdvGlowButton3Click() { addRow(); }                // "Dodaj kontener"
    void AdvGlowButton4Click() { editRow(); }               // "Edytuj kontener"
    void AdvGlowButton5Click() { deleteRow(); }             // "Usuń  kontener"

    bool callsEditBeforeEditor() const override { return true; }
};

extern Tlkont* lkont;
