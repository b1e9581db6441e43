#pragma once
#include "common/windows.h"

class QRadioButton;

namespace gz {
class DbCombo;
class DbDate;
class DbEdit;
class NumberBox;
}

// "Maszyny": the editor of one machine, on the machine list's current row. The option
// buttons of fuel use and inspection only reveal the box beside them.
class Tlmasz : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tlmasz(QWidget* parent = nullptr);

    // The fixed choices of the "Typ" and "Rodzaj paliwa" boxes.
    static const QStringList& machineTypes();
    static const QStringList& fuels();

    void AdvGlowButton2Click() override; // "Anuluj": drops every pending change of the machines
    void RadioButton1Click();            // "mh"
    void RadioButton2Click();            // "ha"
    void RadioButton3Click();            // "mth"
    void RadioButton4Click();            // "Data nast. przeglądu"

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    gz::NumberBox* zuzpa;
    gz::NumberBox* zuzpalha;
    gz::NumberBox* Przeglad;
    gz::DbDate* Dataprzegladu;
    gz::NumberBox* Rok;
    gz::DbCombo* ComboBox1; // "Typ"
    gz::DbCombo* ComboBox2; // "Rodzaj paliwa"

protected:
    void readUnbound() override; // no option is chosen when the editor opens
    // A box hidden behind its option is shown as the option would show it.
    void reveal(QWidget* field) override;
};

extern Tlmasz* lmasz;
