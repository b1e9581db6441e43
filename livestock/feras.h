#pragma once
#include "common/windows.h"

namespace gz {
class DbEdit;
}

// "Rasy": the editor of one breed name, bound by the breed list to the species' query.
// Its caption names the species.
class Teras : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Teras(QWidget* parent = nullptr);

    // Binds the window and its field "Nazwa rasy" to column rasa of a breed query.
    void bindTo(gz::Dataset* breeds);

    // "Ok": stores the breed (at once) unless its name is empty; then closes.
    void AdvGlowButton1Click() override;

    gz::DbEdit* name() const { return m_name; }

private:
    gz::DbEdit* m_name;
};

extern Teras* eras;
