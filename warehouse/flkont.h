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

    void addRow() override; // a new container goes to the end of the list
    bool callsEditBeforeEditor() const override { return true; }
    gz::EditorWindow* editor() const override;
};

extern Tlkont* lkont;
