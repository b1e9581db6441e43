#pragma once
#include "common/windows.h"

// "Nawozy i zapasy": the stocks of fertilizers, protection products and other supplies,
// searchable and printable. Also the picker of the field works' fertilizers and sprays,
// restricted by the caller to one type.
class Tlchem : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlchem(QWidget* parent = nullptr);

    // The buttons of this list carry designer names of their own.
    void AdvGlowButton1Click() override; // "Szukaj"
    void AdvGlowButton2Click() override; // "Drukuj"
    void AdvGlowButton3Click() override; // "Dodaj ": a new stock, a "Nawóz", its id from the counter
    void AdvGlowButton4Click() override; // "Edytuj": the type box follows the stored type
    void AdvGlowButton6Click() override; // "Ok"
};

extern Tlchem* lchem;
