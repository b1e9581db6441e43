#pragma once
#include "common/windows.h"

// The dictionary of contractors; also the buyer picker of the sales documents: a click
// in the list makes the clicked contractor the documents' buyer (`qkontrdok`).
class Tlkontr : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlkontr(QWidget* parent = nullptr);

    // A click on a cell or on the header: the current contractor becomes the buyer.
    void DBAdvGrid1ClickCell();

    int showModal() override; // maximised
    void AdvGlowButton4Click() override; // "Edytuj kontrahenta": the editor shows the stored role
    // "Usuń  kontrahenta": refused while a sales document names the contractor as its buyer.
    void AdvGlowButton5Click() override;
};

extern Tlkontr* lkontr;
