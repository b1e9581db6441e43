#pragma once
#include "common/windows.h"

// Editor of one storage container.
class Tkont : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tkont(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { okClicked(); }     // "Ok"
    void AdvGlowButton2Click() { cancelClicked(); } // "Anuluj"
};

extern Tkont* kont;
