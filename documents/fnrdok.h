#pragma once
#include "common/windows.h"

class QLineEdit;

// "Numeracja ostatnich dokumentów": the next number of each document kind, edited in
// the one row of the numbering table. It has "Ok" only: there is nothing to cancel.
class Tnrdok : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tnrdok(QWidget* parent = nullptr);

    // Saves the row when something was typed, each counter a whole number from 0 up;
    // otherwise tells which one is wrong and stays open.
    void AdvGlowButton1Click() override;
    // The hidden "Anuluj" does nothing.
    void AdvGlowButton2Click() override {}

protected:
    // Without a numbering row there is nothing to edit: the program never adds one.
    void readUnbound() override;

private:
    struct Counter {
        QString label;
        QLineEdit* edit;
    };
    std::vector<Counter> m_counters;
};

extern Tnrdok* nrdok;
