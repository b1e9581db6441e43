#pragma once
#include "common/windows.h"

// "Podaj nazwę zastawu": the name of a new (or renamed) machine set; its "Ok" goes on to
// the set's machines.
class Tnzestaw : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tnzestaw(QWidget* parent = nullptr);

    void AdvGlowButton1Click() override;
};

extern Tnzestaw* nzestaw;
