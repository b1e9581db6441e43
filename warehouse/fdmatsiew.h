#pragma once
#include "common/windows.h"

// Editor of one seed material.
class Tdmatsiew : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdmatsiew(QWidget* parent = nullptr);

};

extern Tdmatsiew* dmatsiew;
