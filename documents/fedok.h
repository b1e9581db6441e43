#pragma once
#include "common/windows.h"
#include <optional>

class QComboBox;
namespace gz {
class DateBox;
class DbCheck;
class DbEdit;
}
class QLabel;

// The document editor: number, dates, buyer, positions, payment, place and remarks of
// the current document. "Ok" saves it (advancing its kind's counter for a new one) and
// prints it at once.
class Tedok : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tedok(QWidget* parent = nullptr);

    // A new document of the kind `kind`, numbered by counter column `counter`: stored at
    // once with its kind, then opened with its number and place proposed and no buyer.
    void newDocument(const QString& kind, const QString& counter);
    // The current document of the list, its positions already restricted to it.
    int editDocument();

    // "Ok": an empty or repeated number asked about first; dates, payment, buyer and the
    // parties as issued into the row; the row saved and, for a new document, its counter
    // advanced, both or neither; then the document printed.
    void AdvGlowButton1Click() override;
    void AdvGlowButton3Click(); // "Dodaj produkt"
    void AdvGlowButton4Click(); // "Edytuj produkt"
    void AdvGlowButton5Click(); // "Usuń  produkt"
    void AdvGlowButton6Click(); // "Dodaj klienta"

    gz::ListPanel* positions() const { return m_positions; }
    QLabel* klient() const { return m_klient; }
    QComboBox* zaplata() const { return m_zaplata; }
    gz::DateBox* picker(int i) const { return m_dates[i]; }
    gz::DbEdit* podstawa() const { return m_podstawa; }
    gz::DbCheck* podzielona() const { return m_podzielona; }

protected:
    // An existing document shows its own dates and payment method.
    void readUnbound() override;

private:
    void showBuyer();
    // Whether the farmer may store the number typed: an empty one, or one another document
    // of the kind has, only when he says so.
    bool numberAccepted();
    // The parties into the row: see AdvGlowButton1Click.
    void storePartiesOnOk();
    gz::DbEdit* m_nr;
    gz::DbEdit* m_podstawa;
    gz::DbCheck* m_podzielona;
    // The buyer a stored document was issued to, shown until another is chosen.
    std::optional<QString> m_storedBuyer;
    bool m_buyerChosen = false; // a buyer picked in this opening of the editor
    gz::ListPanel* m_positions;
    QLabel* m_klient;
    QComboBox* m_zaplata;
    gz::DateBox* m_dates[3];
};

extern Tedok* edok;
