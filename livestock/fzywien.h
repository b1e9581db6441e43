#pragma once
#include "livestock/subrecord.h"

// "Żywienie": a feeding of the animal (qzywien).
class Tzywien : public SubRecordEditor
{
    Q_OBJECT
public:
    explicit Tzywien(QWidget* parent = nullptr);
};

extern Tzywien* zywien;
