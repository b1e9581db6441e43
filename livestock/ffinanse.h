#pragma once
#include "livestock/subrecord.h"

// "Finanse": an amount of money spent on or earned by the animal (qfinanse).
class Tfinanse : public SubRecordEditor
{
    Q_OBJECT
public:
    explicit Tfinanse(QWidget* parent = nullptr);
};

extern Tfinanse* finanse;
