#pragma once
#include "livestock/subrecord.h"

// "Potomstwo": a litter of the animal (qpotom).
class Tpotom : public SubRecordEditor
{
    Q_OBJECT
public:
    explicit Tpotom(QWidget* parent = nullptr);
};

extern Tpotom* potom;
