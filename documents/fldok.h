#pragma once
#include "common/windows.h"

class QComboBox;

// "Lista dokumentów sprzedaży": every sales document, filtered by kind; from here a
// document is opened, deleted or printed. Printing rebuilds the VAT summary and shows
// the printout of the document's kind.
class Tldok : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tldok(QWidget* parent = nullptr);

    void ComboBox1Change();    // "Pokaż": the kind filter
    void DBAdvGrid1Click();    // a row click shows that document's positions
    void AdvGlowButton4Click() override; // "Edytuj dokument"
    void AdvGlowButton5Click() override; // "Usuń  dokument", with its positions
    void AdvGlowButton6Click() override; // "Drukuj", also run by the editor's "Ok"
    void AdvGlowButton7Click();          // "Eksport KSeF": the structured invoice file

    QComboBox* pokaz() const { return m_pokaz; }

private:
    QComboBox* m_pokaz;
};

extern Tldok* ldok;
