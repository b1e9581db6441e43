#pragma once
#include "common/windows.h"

namespace gz {
class DbCheck;
class DbEdit;
}

// Editor of one field-work type: its name and the yes/no flags of what the work involves.
class Ttypr : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Ttypr(QWidget* parent = nullptr);


    // The flag columns, in the order of their check boxes on the window.
    static const QStringList& flagColumns();

protected:
    void writeUnbound() override;
};

extern Ttypr* typr;
