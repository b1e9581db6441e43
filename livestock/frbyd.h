#pragma once
#include "common/windows.h"

struct Species;

// The herd book of one species at a time: cattle, goats, sheep or pigs. The main window
// points qswinie at the register's table and gives the window the register's caption;
// "Dodaj", "Edytuj " and "Drukuj" find the species by that caption. Every change is
// written at once.
class Trbyd : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Trbyd(QWidget* parent = nullptr);

    // Caption, qswinie closed, pointed at the species' table and reopened; shown modally.
    int showRegister(const Species& s);

    void AdvGlowButton3Click() override; // "Dodaj"
    void AdvGlowButton4Click() override; // "Edytuj "
    void AdvGlowButton6Click() override; // "Drukuj"
    void AdvGlowButton7Click() override; // "Dodaj zadanie"

    QPushButton* taskButton() const { return m_task; }

private:
    QPushButton* m_task;
};

extern Trbyd* rbyd;
