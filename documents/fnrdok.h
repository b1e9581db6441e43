#pragma once
#include "common/windows.h"

namespace gz {
class DbEdit;
class NumberBox;
}

// "Numeracja ostatnich dokumentów": the next number of each document kind and the ending
// written after each, edited in the one row of the numbering table. It has "Ok" only: there is nothing to cancel.
class Tnrdok : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tnrdok(QWidget* parent = nullptr);

    // The hidden "Anuluj" does nothing.
    void AdvGlowButton2Click() override {}

protected:
    // Without a numbering row there is nothing to edit: the program never adds one.
    void readUnbound() override;

private:
    std::vector<gz::NumberBox*> m_counters;
    gz::DbEdit* m_ending;
};

extern Tnrdok* nrdok;
