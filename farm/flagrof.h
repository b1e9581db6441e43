#pragma once
#include "common/windows.h"

namespace gz {
class DbMemo;
}

// "Lista agrofagów": the agrophages with their descriptions, to look at only.
class Tlagrof : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlagrof(QWidget* parent = nullptr);

    gz::DbMemo* opis() const { return m_opis; }

private:
    gz::DbMemo* m_opis;
};

extern Tlagrof* lagrof;
