#pragma once
#include "livestock/subrecord.h"

// "Wydajność wagowa": a weighing of the animal (qwaga).
class Twaga : public SubRecordEditor
{
    Q_OBJECT
public:
    explicit Twaga(QWidget* parent = nullptr);
};

extern Twaga* waga;
