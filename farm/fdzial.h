#pragma once
#include "common/windows.h"

// "Działka ewidencyjna": the editor of one plot, on the list's current row.
class Tdzial : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdzial(QWidget* parent = nullptr);
};

extern Tdzial* dzial;
