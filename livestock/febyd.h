#pragma once
#include "common/windows.h"

class QComboBox;
class QLineEdit;
struct Species;
class SubRecordEditor;

// One animal of any register: its own columns on four tabs and its offspring, feeding,
// weighings and money on four more. Each sub-record is written at once by its own
// window, whatever the animal's "Ok" or "Anuluj" does later.
class Tebyd : public gz::EditorWindow
{
    Q_OBJECT
public:
    explicit Tebyd(QWidget* parent = nullptr);

    // What the register does before showing the editor on its current row: the caption,
    // the first tab, the species' breeds in "Rasa", and the four sub-record lists
    // restricted to the animal's id. s may be null (a caption of no species: no breeds).
    void prepare(const QString& caption, const Species* s, const QVariant& animalId);

    // Sex, identification number and breed are not bound: shown as the editor opens,
    // written into the row by "Ok".
    void readUnbound() override;
    void writeUnbound() override;

    // "Potomstwo": "Dodaj ", "Edytuj ", "Usuń  "
    void AdvGlowButton3Click();
    void AdvGlowButton4Click();
    void AdvGlowButton5Click();
    // "Dane żywieniowe"
    void AdvGlowButton6Click();
    void AdvGlowButton7Click();
    void AdvGlowButton8Click();
    // "Wydajność wagowa"
    void AdvGlowButton9Click();
    void AdvGlowButton10Click();
    void AdvGlowButton11Click();
    // "Finanse"
    void AdvGlowButton12Click();
    void AdvGlowButton13Click();
    void AdvGlowButton14Click();

    QComboBox* plec() const { return m_plec; }
    QLineEdit* nriden() const { return m_nriden; }
    QComboBox* rasa() const { return m_rasa; }
    // The lists of the tabs "Potomstwo", "Dane żywieniowe", "Wydajność wagowa", "Finanse".
    gz::ListPanel* subList(int i) const { return m_lists[i]; }

private:
    gz::ListPanel* makeSubList(const QString& tab, gz::Dataset* ds, std::vector<gz::GridColumn> columns, int firstButton);
    void addSub(gz::Dataset* ds, SubRecordEditor* w);
    void editSub(gz::Dataset* ds, SubRecordEditor* w);
    void deleteSub(gz::Dataset* ds);

    QComboBox* m_plec;
    QLineEdit* m_nriden;
    QComboBox* m_rasa;
    gz::ListPanel* m_lists[4] {};
};

extern Tebyd* ebyd;
