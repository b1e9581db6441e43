/*
 * Sets up the employee list over fdb->qprac by filling a Setup with captions, columns and the
 * editor and passing it to the base window, and supplies the starting dates of a new employee.
 */
#include "people/flprac.h"
#include "data/fdb.h"
#include "people/fdprac.h"
#include <QDate>

using namespace Qt::Literals::StringLiterals;

Tlprac* lprac = nullptr;

Tlprac::Tlprac(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Lista pracowników"_s;
    s.dataset = fdb->qprac;
    s.addText = u"Dodaj pracownika"_s;
    s.editText = u"Edytuj pracownika"_s;
    s.deleteText = u"Usuń pracownika"_s;
    s.cancelVisible = true;
    s.columns = {{u"nazwisko"_s, u"Nazwisko"_s, 130},
                 {u"imie"_s, u"Imię"_s, 100},
                 {u"ulica"_s, u"Adres"_s, 180},
                 {u"poczta"_s, u"Poczta"_s, 150},
                 {u"wyng"_s, u"Wynagrodzenie godzina"_s, 165},
                 {u"wynm"_s, u"Wynagrodzenie etat"_s, 145},
                 {u"dod"_s, u"Dostępny od"_s, 90},
                 {u"ddo"_s, u"Dostępny do"_s, 90},
                 {u"szkod"_s, u"Szkolenie od"_s, 90},
                 {u"szkdo"_s, u"Szkolenie do"_s, 90}};
    s.editor = [] { return dprac; };
    setup(s);
    resize(1300, 480);
}

// Writes into the dataset's current row, so a new row must already be in place when it is called.
// The date is read once, so all four columns agree even if midnight passes between the writes.
void Tlprac::setDefaults()
{
    const QDate today = QDate::currentDate();
    for (const QString& col : {u"dod"_s, u"ddo"_s, u"szkod"_s, u"szkdo"_s})
        dataset()->setValue(col, today);
}
