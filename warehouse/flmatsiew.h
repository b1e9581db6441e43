#pragma once
#include "common/windows.h"

// The warehouse list of seed materials, searchable by name or plant; also the picker
// of the field-work details.
class Tlmatsiew : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlmatsiew(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { done(QDialog::Accepted); } // "Ok"
    void AdvGlowButton3Click() { addRow(); }                // "Dodaj materiał"
    void AdvGlowButton4Click() { editRow(); }               // "Edytuj materiał"
    void AdvGlowButton5Click() { deleteRow(); }             // "Usuń  materiał"
    void AdvGlowButton6Click() { printList(); }             // "Drukuj"
    void AdvGlowButton7Click() { runSearch(); }             // "Szukaj"

    void printList() override;
};

extern Tlmatsiew* lmatsiew;
