#include "fieldwork/flmasz.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "data/fdb.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tlmasz* lmasz = nullptr;

const QStringList& Tlmasz::machineTypes()
{
    static const QStringList types {u"Ciągnik"_s,       u"Kombajn"_s,  u"Maszyna inna"_s,
                                    u"Opryskiwacz"_s,   u"Pług"_s,     u"Przyczepa"_s,
                                    u"Sadzarka z zaprawiarką"_s, u"Siewnik"_s, u"Siewnik nawozu"_s,
                                    u"Urządzenie inne"_s};
    return types;
}

const QStringList& Tlmasz::fuels()
{
    static const QStringList fuels {u"Benzyna Pb95"_s, u"Benzyna Pb98"_s, u"Olej napędowy ON"_s};
    return fuels;
}

Tlmasz::Tlmasz(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Maszyny"_s);
    setDataset(fdb->qmasz);

    QFormLayout* p = page(u"Dane podstawowe"_s);
    QWidget* pageWidget = p->parentWidget();
    field(p, u"Nazwa"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    // The boxes show the stored kind and fuel (any text, also one not in the list) and
    // store what is chosen. Their lists are filled before binding, so that filling them
    // never counts as a change of the row.
    ComboBox1 = new gz::DbCombo;
    ComboBox1->addItems(machineTypes());
    field(p, u"Typ"_s, u"ComboBox1"_s, u"Typ"_s, ComboBox1);
    Rok = new gz::NumberBox(gz::num::whole(1900, 2100));
    field(p, u"Rok produkcji"_s, u"DBAdvSpinEdit1"_s, u"Rok"_s, Rok);
    ComboBox2 = new gz::DbCombo;
    ComboBox2->addItems(fuels());
    field(p, u"Rodzaj paliwa"_s, u"ComboBox2"_s, u"Rodzaj paliwa"_s, ComboBox2);

    // An option and the box it reveals, side by side; the box is named after its option.
    auto option = [](QGroupBox* frame, QGridLayout* g, int row, const QString& caption, const QString& name,
                     QWidget* box) {
        auto* r = new QRadioButton(caption, frame);
        r->setObjectName(name);
        box->setParent(frame);
        box->setAccessibleName(caption);
        box->setVisible(false);
        g->addWidget(r, row, 0, Qt::AlignLeft); // clicked on its text, not on blank beside it
        g->addWidget(box, row, 1);
        return r;
    };

    auto* fuel = new QGroupBox(u"Średnie zużycie paliwa"_s, pageWidget);
    fuel->setObjectName(u"GroupBox1"_s);
    auto* fg = new QGridLayout(fuel);
    // Litres of fuel; the hours of an inspection.
    gz::num::Spec litres {gz::num::Kind::Decimal, 2, 0, 10000, true, u"l"_s};
    gz::num::Spec hours {gz::num::Kind::Decimal, 2, 0, 1000000, true, {}};
    zuzpa = bound(fuel, u"DBEdit2"_s, u"zuzpa"_s, new gz::NumberBox(litres));
    zuzpa->setFieldName(u"Średnie zużycie paliwa na motogodzinę (mh)"_s);
    RadioButton1 = option(fuel, fg, 0, u"mh"_s, u"RadioButton1"_s, zuzpa);
    zuzpalha = bound(fuel, u"DBEdit3"_s, u"zuzpalha"_s, new gz::NumberBox(litres));
    zuzpalha->setFieldName(u"Średnie zużycie paliwa na hektar (ha)"_s);
    RadioButton2 = option(fuel, fg, 1, u"ha"_s, u"RadioButton2"_s, zuzpalha);
    fg->setColumnStretch(1, 1);
    p->addRow(fuel);

    auto* check = new QGroupBox(u"Przegląd"_s, pageWidget);
    check->setObjectName(u"GroupBox2"_s);
    auto* cg = new QGridLayout(check);
    Przeglad = bound(check, u"DBEdit4"_s, u"Przeglad"_s, new gz::NumberBox(hours));
    Przeglad->setFieldName(u"Przegląd (mth)"_s);
    RadioButton3 = option(check, cg, 0, u"mth"_s, u"RadioButton3"_s, Przeglad);
    Dataprzegladu = bound(check, u"DBDateTimePicker1"_s, u"Dataprzegladu"_s, new gz::DbDate);
    RadioButton4 = option(check, cg, 1, u"Data nast. przeglądu"_s, u"RadioButton4"_s, Dataprzegladu);
    cg->setColumnStretch(1, 1);
    p->addRow(check);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });

    auto* memo = memoPage(u"Uwagi"_s, u"DBMemo1"_s, u"uwagi"_s);

    QWidget* name = findChild<QWidget*>(u"DBEdit1"_s);
    setReadingOrder({name, ComboBox1, Rok, ComboBox2, RadioButton1, zuzpa, RadioButton2, zuzpalha, RadioButton3,
                     Przeglad, RadioButton4, Dataprzegladu, memo});
    resize(460, sizeHint().height());
}

void Tlmasz::readUnbound()
{
    // Every machine opens on its first page, whichever page the last one was left on.
    if (tabs())
        tabs()->setCurrentIndex(0);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void Tlmasz::RadioButton1Click()
{
    zuzpa->show();
    zuzpalha->hide();
}

void Tlmasz::RadioButton2Click()
{
    zuzpalha->show();
    zuzpa->hide();
}

void Tlmasz::RadioButton3Click()
{
    Przeglad->show();
    Dataprzegladu->hide();
}

void Tlmasz::RadioButton4Click()
{
    Dataprzegladu->show();
    Przeglad->hide();
}

void Tlmasz::reveal(QWidget* field)
{
    gz::EditorWindow::reveal(field);
    if (field == zuzpa)
        RadioButton1->click();
    else if (field == zuzpalha)
        RadioButton2->click();
    else if (field == Przeglad)
        RadioButton3->click();
}

void Tlmasz::AdvGlowButton2Click()
{
    if (dataset()->Active())
        dataset()->CancelUpdates();
    done(QDialog::Rejected);
}
