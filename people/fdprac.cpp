/*
 * Lays out the employee's form and binds each stored input to its column of fdb->qprac. All the
 * work is in the constructor: the pay radio buttons are the only inputs without a binding, and
 * their choice is not stored, so no code for writing values back is needed here. One FieldGrid
 * arranges the window and a second, nested one arranges the dates beside the pay box.
 */
#include "people/fdprac.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "data/fdb.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tdprac* dprac = nullptr;


Tdprac::Tdprac(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Dane pracownika"_s);
    setDataset(fdb->qprac);

    QFormLayout* p = page(u"Pracownik"_s);
    auto* box = new QWidget(p->parentWidget());
    p->addRow(box);
    gz::FieldGrid g(box);
    auto edit = [&](const QString& name, const QString& column) {
        return bound(box, name, column, new gz::DbEdit);
    };
    g.pair(u"Nazwisko"_s, edit(u"DBEdit1"_s, u"nazwisko"_s), u"Imię"_s, edit(u"DBEdit2"_s, u"imie"_s));
    g.wide(u"Ulica, nr domu/ miejscowość "_s, edit(u"DBEdit3"_s, u"ulica"_s));
    g.wide(u"Kod pocztowy i poczta "_s, edit(u"DBEdit4"_s, u"poczta"_s));

    auto* pay = new QGroupBox(u"Wynagrodzenie"_s, box);
    pay->setObjectName(u"GroupBox1"_s);
    auto* pv = new QVBoxLayout(pay);
    m_monthly = new QRadioButton(u"Wynagrodzenie etat"_s, pay);
    m_monthly->setObjectName(u"RadioButton1"_s);
    // Both radio buttons have the pay box as parent, so choosing one clears the other. The amount
    // boxes stay bound and editable whichever is chosen.
    m_monthly->setChecked(true);
    auto* wynm = bound(pay, u"DBAdvMoneyEdit1"_s, u"wynm"_s, new gz::NumberBox(gz::num::amount()));
    // The amount box has no label of its own; the radio button above it serves as one, so its text
    // is passed on to screen readers.
    wynm->setAccessibleName(m_monthly->text());
    m_hourly = new QRadioButton(u"Wynagrodzenie za godzinę"_s, pay);
    m_hourly->setObjectName(u"RadioButton2"_s);
    auto* wyng = bound(pay, u"DBAdvMoneyEdit2"_s, u"wyng"_s, new gz::NumberBox(gz::num::amount()));
    wyng->setAccessibleName(m_hourly->text());
    pv->addWidget(m_monthly);
    pv->addWidget(wynm);
    pv->addWidget(m_hourly);
    pv->addWidget(wyng);
    pv->addStretch();

    auto* dates = new QWidget(box);
    gz::FieldGrid dg(dates);
    auto date = [&](const QString& name, const QString& column) {
        return bound(dates, name, column, new gz::DbDate);
    };
    dg.pair(u"Dostępny od"_s, date(u"DBDateTimePicker1"_s, u"dod"_s),
            u"Dostępny do"_s, date(u"DBDateTimePicker2"_s, u"ddo"_s));
    auto* training = new QLabel(u"Okres ważności szkolenia do używania środków  ochrony roślin"_s, dates);
    training->setObjectName(u"Label1"_s);
    training->setWordWrap(true);
    dg.span(training);
    dg.pair(u"od"_s, date(u"DBDateTimePicker3"_s, u"szkod"_s), u"do"_s, date(u"DBDateTimePicker4"_s, u"szkdo"_s));
    // Rows count from 0, so rowCount() is the index just past the last one: with rows 0 to 4 the
    // stretch goes to row 5. That empty row takes the spare height and keeps the dates together at
    // the top.
    dg.layout()->setRowStretch(dg.layout()->rowCount(), 1);
    g.cell(pay, dates);
    resize(520, 360);
}
