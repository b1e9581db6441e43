#pragma once
#include "common/windows.h"
#include <QVariant>

class QRadioButton;

// Editor of one contractor, with its role as supplier, buyer or both.
class Tdkontr : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tdkontr(QWidget* parent = nullptr);


    // The role as it is stored in `typ`, from the choice on the window.
    QString role() const;
    // Chooses the role a stored `typ` names (the first choice for an unknown one).
    void showRole(const QVariant& typ);

protected:
    void writeUnbound() override;

private:
    QRadioButton* m_supplier;
    QRadioButton* m_buyer;
    QRadioButton* m_both;
    QString m_shownRole; // what showRole chose, to tell whether the farmer changed it
};

extern Tdkontr* dkontr;
