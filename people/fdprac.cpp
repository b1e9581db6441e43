#include "people/fdprac.h"
#include "common/dbcontrols.h"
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
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);

    auto* nazwisko = bound(box, u"DBEdit1"_s, u"nazwisko"_s, new gz::DbEdit);
    auto* imie = bound(box, u"DBEdit2"_s, u"imie"_s, new gz::DbEdit);
    auto* ulica = bound(box, u"DBEdit3"_s, u"ulica"_s, new gz::DbEdit);
    auto* poczta = bound(box, u"DBEdit4"_s, u"poczta"_s, new gz::DbEdit);
    g->addWidget(labelFor(box, u"Nazwisko"_s, nazwisko), 0, 0);
    g->addWidget(labelFor(box, u"Imię"_s, imie), 0, 1);
    g->addWidget(nazwisko, 1, 0);
    g->addWidget(imie, 1, 1);
    g->addWidget(labelFor(box, u"Ulica, nr domu/ miejscowość "_s, ulica), 2, 0, 1, 2);
    g->addWidget(ulica, 3, 0, 1, 2);
    g->addWidget(labelFor(box, u"Kod pocztowy i poczta "_s, poczta), 4, 0, 1, 2);
    g->addWidget(poczta, 5, 0, 1, 2);

    auto* pay = new QGroupBox(u"Wynagrodzenie"_s, box);
    pay->setObjectName(u"GroupBox1"_s);
    auto* pv = new QVBoxLayout(pay);
    m_monthly = new QRadioButton(u"Wynagrodzenie etat"_s, pay);
    m_monthly->setObjectName(u"RadioButton1"_s);
    m_monthly->setChecked(true);
    auto* wynm = bound(pay, u"DBAdvMoneyEdit1"_s, u"wynm"_s, new gz::DbMoney);
    wynm->setAccessibleName(m_monthly->text());
    m_hourly = new QRadioButton(u"Wynagrodzenie za godzinę"_s, pay);
    m_hourly->setObjectName(u"RadioButton2"_s);
    auto* wyng = bound(pay, u"DBAdvMoneyEdit2"_s, u"wyng"_s, new gz::DbMoney);
    wyng->setAccessibleName(m_hourly->text());
    pv->addWidget(m_monthly);
    pv->addWidget(wynm);
    pv->addWidget(m_hourly);
    pv->addWidget(wyng);
    pv->addStretch();
    g->addWidget(pay, 6, 0);

    auto* dates = new QWidget(box);
    auto* dg = new QGridLayout(dates);
    dg->setContentsMargins(0, 0, 0, 0);
    auto* dod = bound(dates, u"DBDateTimePicker1"_s, u"dod"_s, new gz::DbDate);
    auto* ddo = bound(dates, u"DBDateTimePicker2"_s, u"ddo"_s, new gz::DbDate);
    auto* szkod = bound(dates, u"DBDateTimePicker3"_s, u"szkod"_s, new gz::DbDate);
    auto* szkdo = bound(dates, u"DBDateTimePicker4"_s, u"szkdo"_s, new gz::DbDate);
    dg->addWidget(labelFor(dates, u"Dostępny od"_s, dod), 0, 0);
    dg->addWidget(labelFor(dates, u"Dostępny do"_s, ddo), 0, 1);
    dg->addWidget(dod, 1, 0);
    dg->addWidget(ddo, 1, 1);
    auto* training = new QLabel(u"Okres ważności szkolenia do używania środków  ochrony roślin"_s, dates);
    training->setObjectName(u"Label1"_s);
    training->setWordWrap(true);
    dg->addWidget(training, 2, 0, 1, 2);
    dg->addWidget(labelFor(dates, u"od"_s, szkod), 3, 0);
    dg->addWidget(labelFor(dates, u"do"_s, szkdo), 3, 1);
    dg->addWidget(szkod, 4, 0);
    dg->addWidget(szkdo, 4, 1);
    dg->setRowStretch(5, 1);
    g->addWidget(dates, 6, 1);

    const QList<QWidget*> order {nazwisko, imie, ulica, poczta, m_monthly, wynm, m_hourly, wyng,
                                 dod, ddo, szkod, szkdo, okButton(), cancelButton()};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(520, 360);
}
