// Employees: the dates a new employee starts with, the two pay amounts, the list as picker.
#include "data/fdb.h"
#include "people/fdprac.h"
#include "people/flprac.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QDate>
#include "common/datebox.h"
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// Rebuilds the data module and both employee windows for one test. Without surnames the employee
// table gets no rows from here.
class Fixture : public TestFolder
{
public:
    explicit Fixture(const QStringList& surnames = {})
    {
        // Only the two name columns are filled, and everybody is called Jan, so tests tell
        // employees apart by surname.
        for (const QString& s : surnames)
            sqlExec(agro(), u"insert into pracownicy (nazwisko, imie) values (?, ?)"_s, {s, u"Jan"_s});
        delete fdb;
        fdb = new Tfdb;
        fdb->openAll(path());
        lprac = new Tlprac;
        dprac = new Tdprac;
    }
    ~Fixture()
    {
        // Windows first, then the data module. The reset pointers make the next Fixture's delete
        // harmless.
        delete lprac;
        lprac = nullptr;
        delete dprac;
        dprac = nullptr;
        delete fdb;
        fdb = nullptr;
    }
};

// Clicks a choice on its round mark, where a hand would.
void pick(QRadioButton* r)
{
    // A null button ends only this helper, not the calling test, but it marks the test as failed.
    QVERIFY(r);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->height() / 2, r->height() / 2));
}

} // namespace

class TestPrac : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void editorTexts()
    {
        Fixture f;
        QStringList labels;
        for (QLabel* l : dprac->findChildren<QLabel*>())
            labels << l->text();
        // The texts must match to the character, including trailing spaces and the double space
        // before "ochrony". The order of the labels does not matter, and a missing one is named in
        // the failure message.
        for (const QString& t : {u"Nazwisko"_s, u"Imię"_s, u"Ulica, nr domu/ miejscowość "_s,
                                 u"Kod pocztowy i poczta "_s, u"Dostępny od"_s, u"Dostępny do"_s,
                                 u"Okres ważności szkolenia do używania środków  ochrony roślin"_s, u"od"_s, u"do"_s})
            QVERIFY2(labels.contains(t), qPrintable(t));
        auto* monthly = dprac->findChild<QRadioButton*>(u"RadioButton1"_s);
        auto* hourly = dprac->findChild<QRadioButton*>(u"RadioButton2"_s);
        QCOMPARE(monthly->text(), u"Wynagrodzenie etat"_s);
        QCOMPARE(hourly->text(), u"Wynagrodzenie za godzinę"_s);
        QVERIFY(monthly->isChecked());
    }

    void newEmployeeDatesAreToday()
    {
        Fixture f;
        // Taken once, so the editor's dates and the stored ones are compared with the same day.
        const QDate today = QDate::currentDate();
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                for (const char* n : {"DBDateTimePicker1", "DBDateTimePicker2", "DBDateTimePicker3", "DBDateTimePicker4"})
                    QCOMPARE(editor->findChild<gz::DateBox*>(QString::fromLatin1(n))->date(), today);
                type(editor, u"DBEdit1"_s, u"Kowalski"_s);
                type(editor, u"DBEdit2"_s, u"Józef"_s);
                // One date changed by typing over it; the others stay today's.
                auto* until = editor->findChild<gz::DateBox*>(u"DBDateTimePicker2"_s);
                editor->activateWindow();
                // Keyboard focus works only in an active window, so the test waits for activation
                // before it moves the focus to the date box.
                QVERIFY(QTest::qWaitForWindowActive(editor));
                until->setFocus(Qt::TabFocusReason); // tabbed into: the whole date is selected
                // The eight digits are read as day, month and year: 31122030 becomes 31.12.2030
                // and is stored as 2030-12-31.
                QTest::keyClicks(until, u"31122030"_s); // typed without dots
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj pracownika"_s);
            click(list, u"Ok"_s);
        });
        lprac->showModal();
        const auto rows = sql(f.agro(), u"select nazwisko, imie, dod, ddo, szkod, szkdo from pracownicy"_s);
        QCOMPARE(rows.size(), 1);
        const QString iso = today.toString(Qt::ISODate);
        // Dates are stored as ISO text. Only ddo, the second picker's column, differs; dod, szkod
        // and szkdo keep today's date.
        QCOMPARE(rows[0], (QVariantList {u"Kowalski"_s, u"Józef"_s, iso, u"2030-12-31"_s, iso, iso}));
        // Shown in the list as short Polish dates.
        QCOMPARE(lprac->grid()->model()->index(0, 8).data().toString(), u"31.12.2030"_s);
    }

    void payChoiceChangesNeitherAmount()
    {
        Fixture f({u"Nowak"_s});
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                type(editor, u"DBAdvMoneyEdit1"_s, u"4800"_s);
                // The choice is switched between typing the two amounts, so the test would notice
                // if choosing the hourly rate cleared the monthly pay already entered.
                pick(editor->findChild<QRadioButton*>(u"RadioButton2"_s));
                // Typed with a decimal comma, as the pinned Polish locale expects, and read back
                // below as 28.75.
                type(editor, u"DBAdvMoneyEdit2"_s, u"28,75"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj pracownika"_s);
            click(list, u"Ok"_s);
        });
        lprac->showModal();
        const auto rows = sql(f.agro(), u"select wynm, wyng from pracownicy where nazwisko = 'Nowak'"_s);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toDouble(), 4800.0);
        QCOMPARE(rows[0][1].toDouble(), 28.75);
        // The choice is the window's own and stays as left.
        QVERIFY(dprac->findChild<QRadioButton*>(u"RadioButton2"_s)->isChecked());
    }

    void listAsPicker_data()
    {
        // Both buttons must leave the clicked employee selected: "Anuluj" does not take the
        // selection back.
        QTest::addColumn<QString>("closeWith");
        QTest::newRow("Ok") << u"Ok"_s;
        QTest::newRow("Anuluj") << u"Anuluj"_s;
    }

    void listAsPicker()
    {
        QFETCH(QString, closeWith);
        // The surnames are inserted in alphabetical order, so row 2 is Cieślak whether the list
        // follows the names or the order of entry.
        Fixture f({u"Adamski"_s, u"Bednarek"_s, u"Cieślak"_s});
        onModal([&](QWidget* list) {
            auto* g = lprac->grid();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 3)).center());
            click(list, closeWith);
        });
        lprac->showModal();
        // The picker hands over its result as the current record of fdb->qprac, which is read here
        // after the list has closed.
        QCOMPARE(fdb->qprac->value(u"nazwisko"_s).toString(), u"Cieślak"_s);
        QCOMPARE(fdb->qprac->value(u"imie"_s).toString(), u"Jan"_s);
    }
};

QTEST_MAIN(TestPrac)
#include "tst_prac.moc"
