#pragma once
#include "common/windows.h"

// Editor of one storage container.
class Tkont : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tkont(QWidget* parent = nullptr);

};

extern Tkont* kont;
