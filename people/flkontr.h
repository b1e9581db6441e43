#pragma once
#include "common/windows.h"

// The dictionary of contractors; also the buyer picker of the sales documents: a click
// in the list makes the clicked contractor the documents' buyer (`qkontrdok`).
class Tlkontr : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tlkontr(QWidget* parent = nullptr);

    void AdvGlowButton1Click() { done(QDialog::Accepted); } // "Ok"
    void AdvGlowButton3Click() { addRow(); }                // "Dodaj kontraheta"
    void AdvGlowButton4Click() { editRow(); }               // "Edytuj kontrahenta"
    void AdvGlowButton5Click() { deleteRow(); }             // "Usuń  kontrahenta"
    // A click on a cell or on the header: the current contractor becomes the buyer.
    void DBAdvGrid1ClickCell();

    int showModal() override; // maximised
    void editRow() override;  // the editor shows the contractor's stored role
    void deleteRow() override;

    // Reads the buyer selection again, keeping its filter, so that contractors added,
    // changed or deleted since start-up are known to the documents.
    static void reloadBuyers();
};

extern Tlkontr* lkontr;
