#pragma once
#include "common/windows.h"

struct Species;

// "Rasy": the breed list of one species at a time. The main window binds it to the
// species' breed query and gives it the species' caption; the buttons find the species
// by that caption. Every change is written at once.
class Trasy : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Trasy(QWidget* parent = nullptr);

    // Caption, grid bound to the species' breeds, shown modally.
    int showSpecies(const Species& s);

    void AdvGlowButton3Click() override; // "Dodaj "
    void AdvGlowButton4Click() override; // "Edytuj "

private:
    Setup m_setup;
};

extern Trasy* rasy;
