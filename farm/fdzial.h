#pragma once
#include "common/windows.h"

// "Działka ewidencyjna": the editor of one plot, on the list's current row.
class Tdzial : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdzial(QWidget* parent = nullptr);

    void AdvGlowButton1Click(); // "Ok": writes the plots, closes
    void AdvGlowButton2Click(); // "Anuluj": drops the row's changes, closes
};

extern Tdzial* dzial;
