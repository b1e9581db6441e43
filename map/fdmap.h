#pragma once
#include "common/windows.h"

// "dmap": an empty window kept for the map; no command of the program shows it.
class Tdmap : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tdmap(QWidget* parent = nullptr);
};

extern Tdmap* dmap;
