#pragma once
#include "common/windows.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// "Eksport faktur do KSeF": a month and a folder; every VAT and RR invoice issued in the
// month is written there as its structured file, and one message tells how it went.
// The month, year and folder stay as last chosen.
class Tksefmies : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tksefmies(QWidget* parent = nullptr);
    int showModal() override;

    void AdvGlowButton1Click(); // "Eksportuj"
    void AdvGlowButton2Click(); // "Anuluj"
    void AdvGlowButton3Click(); // "Wybierz…": the folder in a dialog

    QComboBox* miesiac() const { return m_month; }
    QSpinBox* rok() const { return m_year; }
    QLineEdit* folder() const { return m_folder; }

private:
    QComboBox* m_month;
    QSpinBox* m_year;
    QLineEdit* m_folder;
};

extern Tksefmies* ksefmies;
