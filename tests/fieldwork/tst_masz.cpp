// Machines and machine sets: the machine editor's boxes and options, its input checks, and
// a set built in two steps through the real windows, read back from agro.db itself.
#include "app/fgl.h"
#include "app/program.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "fieldwork/fllmasz.h"
#include "common/numberbox.h"
#include "fieldwork/flmasz.h"
#include "fieldwork/fnzestaw.h"
#include "fieldwork/fszzestaw.h"
#include "fieldwork/fzestaw.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// Three machines (one of a kind the box does not list) and two sets: "Orka" with two
// machines and "Pusty" with none; id 9 is a deleted set whose machine row stayed behind.
class Fixture : public AppFixture
{
public:
    // The callback fills agro.db by plain SQL. The tests lean on this data by position: grid rows,
    // dataset rows and the lists read back are all counted from it, so a change in the order or
    // number of rows breaks expectations far from here.
    Fixture()
        : AppFixture({u"lmasz"_s, u"llmasz"_s, u"zestaw"_s, u"szzestaw"_s, u"nzestaw"_s}, [](const TestFolder& f) {
              // Insert order gives the row numbers used below: 0 is Ursus, 1 is Pług, 2 is Pilmet.
              // Only Ursus has a fuel and a zuzpa (4.5); the nulls of the other two let a test
              // check how an empty fuel is shown.
              sqlExec(f.agro(), u"insert into maszyny (Nazwa, Typ, Rok, \"Rodzaj paliwa\", zuzpa) values "
                                "('Ursus C-360', 'Ciągnik', 1978, 'Olej napędowy ON', 4.5), "
                                "('Pług Kverneland', 'Pług', 2010, null, null), "
                                "('Pilmet 2000', 'Opryskiwacz polowy', 2015, null, null)"_s);
              sqlExec(f.agro(), u"insert into zestmasz (id, Nazwa) values (1, 'Orka'), (2, 'Pusty')"_s);
              // Two of the three rows belong to "Orka". The row with id 9 has no partner in
              // zestmasz, so it must not turn up in a grid, yet it counts in each total of
              // setRows().
              sqlExec(f.agro(), u"insert into zestmasz2 (id, Maszyna) values (1, 'Ursus C-360'), "
                                "(1, 'Pług Kverneland'), (9, 'Stara brona')"_s);
          })
    {
    }
    // Reads the file through SQL and not through fdb->qmasz, so a change still waiting in the
    // dataset is not seen as written. Callers use column positions: 0 Nazwa, 1 Typ, 2 Rok, 3 fuel,
    // 4 zuzpa, 5 zuzpalha, 6 Przeglad. A column put in the middle would shift the mid() calls and
    // the indexes.
    QList<QVariantList> machines() const
    {
        return sql(agro(), u"select Nazwa, Typ, Rok, \"Rodzaj paliwa\", zuzpa, zuzpalha, Przeglad from maszyny "
                           "order by rowid"_s);
    }
    // Takes the rows of all sets, deleted ones too, in the order they were added.
    QList<QVariantList> setRows() const
    {
        return sql(agro(), u"select id, Maszyna from zestmasz2 order by rowid"_s);
    }
};

} // namespace

// Each test builds its own Fixture and drives the global windows through nested onModal()
// handlers. A handler is set before the click or showModal() that opens its window, because that
// call returns only once the window is closed. QCOMPARE and QVERIFY inside a handler leave just
// the handler when they fail, and the test function goes on after it.
class TestMasz : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts depend on this locale: 4.5 has to appear as "4,5". Qt Test calls this
    // slot once, before the first test.
    void initTestCase() { pinPolishLocale(); }
    // Qt Test calls this after each test function and after each row of a data table, also when
    // the test failed. The local Fixture has already been destroyed by then.
    void cleanup() { gz::destroyProgram(); }

    // Reads the texts without showing a window. The button captions matter beyond this test, since
    // click() finds buttons by them elsewhere; "Usuń  maszynę" and "Usuń  zestaw" have two spaces.
    void windowTexts()
    {
        Fixture f;
        QCOMPARE(llmasz->windowTitle(), u"Maszyny"_s);
        QCOMPARE(shownButtons(llmasz->topBar()),
                 (QStringList {u"Dodaj maszynę"_s, u"Edytuj maszynę"_s, u"Usuń  maszynę"_s}));
        QCOMPARE(headers(llmasz->grid()),
                 (QStringList {u"Nazwa"_s, u"Typ"_s, u"Rok produkcji"_s, u"uwagi"_s, u"Przeglad"_s, u"zuzpalha"_s,
                               u"zuzpa"_s, u"Dataprzegladu"_s, u"Rodzaj paliwa"_s, u"Dostępna od"_s,
                               u"Dostępna do"_s}));
        QCOMPARE(llmasz->AdvGlowButton6->text(), u"Dodaj maszynę do zestawu"_s);
        QCOMPARE(llmasz->AdvGlowButton6->objectName(), u"AdvGlowButton6"_s);
        // isHidden() tells whether the button itself was hidden. isVisible() would prove nothing
        // here, as it is false for every child of a window not yet shown.
        QVERIFY(llmasz->AdvGlowButton6->isHidden());

        QCOMPARE(lmasz->windowTitle(), u"Maszyny"_s);
        QCOMPARE(lmasz->tabs()->tabText(0), u"Dane podstawowe"_s);
        QCOMPARE(lmasz->tabs()->tabText(1), u"Uwagi"_s);
        QCOMPARE(lmasz->ComboBox1->count(), 10);
        QCOMPARE(lmasz->ComboBox1->itemText(6), u"Sadzarka z zaprawiarką"_s);
        QCOMPARE(lmasz->ComboBox2->count(), 3);
        QCOMPARE(lmasz->ComboBox2->itemText(2), u"Olej napędowy ON"_s);
        QCOMPARE(lmasz->RadioButton4->text(), u"Data nast. przeglądu"_s);
        // The label goes into the failure message, so a missing field is named.
        for (const QString& label : {u"Nazwa"_s, u"Typ"_s, u"Rok produkcji"_s, u"Rodzaj paliwa"_s})
            QVERIFY2(fieldByLabel(lmasz, label), qPrintable(label));

        QCOMPARE(zestaw->windowTitle(), u"Zestawy maszyn"_s);
        QCOMPARE(shownButtons(zestaw->topBar()),
                 (QStringList {u"Dodaj zestaw"_s, u"Edytuj zestaw"_s, u"Usuń  zestaw"_s}));
        // The two grids are told apart by caption: the sets are in grid(), the machines of a set
        // in DBAdvGrid2.
        QCOMPARE(fieldByLabel(zestaw, u"Zestawy maszyn"_s), zestaw->grid());
        QCOMPARE(fieldByLabel(zestaw, u"Maszyny w zestawie"_s), zestaw->DBAdvGrid2);
        QVERIFY(zestaw->cancelButton()->isHidden());
        QCOMPARE(nzestaw->windowTitle(), u"Podaj nazwę zastawu"_s);
        QVERIFY(fieldByLabel(nzestaw, u"Nazwa zestawu"_s));
        QCOMPARE(szzestaw->windowTitle(), u"Szczegóły zestawu maszyn"_s);
        QCOMPARE(shownButtons(szzestaw->topBar()), (QStringList {u"Dodaj maszynę"_s, u"Usuń  maszynę"_s}));
        QCOMPARE(headers(szzestaw->grid()), QStringList {u"Maszyna"_s});
        QVERIFY(szzestaw->cancelButton()->isHidden());
    }

    // A new machine starts at 2014; the kind and fuel chosen in the boxes are stored.
    void newMachine()
    {
        // The path is list, editor, list: showModal() runs the outer handler, its "Dodaj maszynę"
        // click opens the editor and runs the inner one, and "Ok" in the editor brings control
        // back to the list, which a second "Ok" closes.
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QCOMPARE(lmasz->Rok->value(), QVariant(qlonglong(2014))); // before anything is typed
                typeInto(editor, u"Nazwa"_s, u"Siewnik Poznaniak"_s);
                type(editor, u"ComboBox1"_s, u"Siewnik"_s);
                // The fuel is changed with a key and not with setCurrentIndex(), because QComboBox
                // emits activated() only for a choice made by the user.
                QComboBox* fuel = lmasz->ComboBox2;
                fuel->setFocus();
                QTest::keyClick(fuel, Qt::Key_Down); // from the first entry to the second
                QCOMPARE(fuel->currentText(), u"Benzyna Pb98"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj maszynę"_s);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        const auto rows = f.machines();
        QCOMPARE(rows.size(), 4);
        // The fixture's machines take indexes 0 to 2, so the new one is at 3. The comparison stops
        // after the fuel, the last of the values set here.
        QCOMPARE(rows[3].mid(0, 4), (QVariantList {u"Siewnik Poznaniak"_s, u"Siewnik"_s, 2014, u"Benzyna Pb98"_s}));
        QCOMPARE(fdb->qmasz->pendingCount(), 0);
    }

    // The boxes show what is stored, also a kind the list does not offer; a new choice is stored.
    void editShowsAndStoresKindAndFuel()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            // The row clicked becomes the machine that "Edytuj maszynę" opens, so each edit is
            // preceded by its own click on the grid.
            clickRow(llmasz->grid(), 2);
            onModal([&](QWidget* editor) {
                QCOMPARE(lmasz->ComboBox1->currentText(), u"Opryskiwacz polowy"_s);
                // A null fuel has to leave the box empty and not on its first entry, which an "Ok"
                // could then store for a machine that never had one.
                QCOMPARE(lmasz->ComboBox2->currentText(), QString());
                type(editor, u"ComboBox1"_s, u"Opryskiwacz"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj maszynę"_s);
            clickRow(llmasz->grid(), 0);
            onModal([&](QWidget* editor) {
                QCOMPARE(lmasz->ComboBox1->currentText(), u"Ciągnik"_s);
                QCOMPARE(lmasz->ComboBox2->currentText(), u"Olej napędowy ON"_s);
                // This visit only looks. Row 0 is compared again at the end, to show that opening
                // and cancelling the editor changed neither kind nor fuel.
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj maszynę"_s);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        const auto rows = f.machines();
        QCOMPARE(rows[2].mid(0, 3), (QVariantList {u"Pilmet 2000"_s, u"Opryskiwacz"_s, 2015}));
        QCOMPARE(rows[0].mid(0, 4), (QVariantList {u"Ursus C-360"_s, u"Ciągnik"_s, 1978, u"Olej napędowy ON"_s}));
    }

    // The page must be reset whichever button closed the editor and whichever button opens it
    // again. The third row goes through "Dodaj maszynę", which starts a new record instead of
    // showing a stored one.
    void opensOnFirstPage_data()
    {
        QTest::addColumn<QString>("leaveWith");
        QTest::addColumn<QString>("reopenWith");
        QTest::newRow("Anuluj, edit") << u"Anuluj"_s << u"Edytuj maszynę"_s;
        QTest::newRow("Ok, edit") << u"Ok"_s << u"Edytuj maszynę"_s;
        QTest::newRow("Anuluj, add") << u"Anuluj"_s << u"Dodaj maszynę"_s;
    }

    // The editor left on its last page opens again on its first.
    void opensOnFirstPage()
    {
        QFETCH(QString, leaveWith);
        QFETCH(QString, reopenWith);
        Fixture f;
        // The start value is no valid page, so the test fails if the second editor never opens.
        int reopenedOn = -1;
        onModal([&](QWidget* list) {
            clickRow(llmasz->grid(), 0);
            onModal([&](QWidget* editor) {
                QTabBar* bar = lmasz->tabs()->tabBar();
                // The last tab is found by count and clicked on the bar like a user would. The
                // check after it makes sure the page really changed; without it the final
                // comparison with 0 could pass for nothing.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bar->count() - 1).center());
                QCOMPARE(lmasz->tabs()->currentIndex(), bar->count() - 1);
                click(editor, leaveWith);
            });
            click(list, u"Edytuj maszynę"_s);
            // Set only after the first editor has closed, so this handler meets the second
            // opening.
            onModal([&](QWidget* editor) {
                reopenedOn = lmasz->tabs()->currentIndex();
                click(editor, u"Anuluj"_s);
            });
            click(list, reopenWith);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        QCOMPARE(reopenedOn, 0);
        // In the third row the added machine was cancelled, so the count must still be the
        // fixture's three.
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from maszyny"_s).toInt(), 3);
    }

    // Each option shows its own box and hides its neighbour's; nothing is chosen when the
    // editor opens again, and the boxes stay as they were last shown.
    void optionsRevealTheirBoxes()
    {
        Fixture f;
        // The flags stand in this order: zuzpa (mh), zuzpalha (ha), Przeglad (mth), Dataprzegladu
        // (date). It asks isHidden(), so the answer is about each box itself and not about whether
        // its window is shown.
        auto shown = [] {
            return QList<bool> {!lmasz->zuzpa->isHidden(), !lmasz->zuzpalha->isHidden(), !lmasz->Przeglad->isHidden(),
                                !lmasz->Dataprzegladu->isHidden()};
        };
        onModal([&](QWidget* editor) {
            QCOMPARE(shown(), (QList<bool> {false, false, false, false}));
            // The options work in two pairs, mh with ha and mth with the date, and a click changes
            // only its own pair. After "ha" the flags are {false, true, false, false}; "mth" turns
            // on the third and leaves the second alone. The last step takes {false, true, false,
            // true} to {true, false, false, true}. The steps build on each other, so their order
            // matters.
            const QList<std::pair<QString, QList<bool>>> steps {
                {u"mh"_s, {true, false, false, false}},
                {u"ha"_s, {false, true, false, false}},
                {u"mth"_s, {false, true, true, false}},
                {u"Data nast. przeglądu"_s, {false, true, false, true}},
                {u"mh"_s, {true, false, false, true}},
            };
            for (const auto& [option, boxes] : steps) {
                click(editor, option);
                QCOMPARE(shown(), boxes);
            }
            click(editor, u"Anuluj"_s);
        });
        lmasz->showModal();
        onModal([&](QWidget* editor) {
            for (QRadioButton* r : {lmasz->RadioButton1, lmasz->RadioButton2, lmasz->RadioButton3,
                                    lmasz->RadioButton4})
                QVERIFY(!r->isChecked());
            // These are the flags of the last step above, kept while the options themselves were
            // cleared.
            QCOMPARE(shown(), (QList<bool> {true, false, false, true}));
            // No row was clicked, so the first machine is in view and its stored 4.5 is shown with
            // a comma.
            QCOMPARE(lmasz->zuzpa->text(), u"4,5"_s);
            click(editor, u"Anuluj"_s);
        });
        lmasz->showModal();
    }

    // A consumption or inspection box is hidden until its option is chosen, so its row names that
    // option; the year box needs none. Messages are compared whole, so a change of wording, limit
    // or spacing has to be made here as well.
    void badInputWritesNothing_data()
    {
        QTest::addColumn<QString>("option"); // the option that reveals the box, if any
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Both limits are allowed values: 2101 is the first year refused at the top, and
        // decimalsWithComma() stores 1900 at the bottom.
        const QString year = u"Rok produkcji: podaj liczbę całkowitą od 1900 do 2100."_s;
        QTest::newRow("year too early") << QString() << u"DBAdvSpinEdit1"_s << u"1850"_s << year;
        QTest::newRow("year too late") << QString() << u"DBAdvSpinEdit1"_s << u"2101"_s << year;
        // 0x00A0 is the no-break space that groups thousands, so the limit reads as 10 000. An
        // ordinary space in its place would not compare equal.
        QTest::newRow("letters per hour") << u"mh"_s << u"DBEdit2"_s << u"dużo"_s
                                          << u"Średnie zużycie paliwa na motogodzinę (mh): „dużo” nie jest liczbą. Podaj liczbę od 0 do 10"_s
                + QChar(0x00A0) + u"000 l."_s;
        // The text starts with a good number, but the unit after it makes the whole entry invalid;
        // it must not be cut down to 12,5.
        QTest::newRow("letters per hectare") << u"ha"_s << u"DBEdit3"_s << u"12,5 l"_s
                                             << u"Średnie zużycie paliwa na hektar (ha): „12,5 l” nie jest liczbą. Podaj liczbę od 0 do 10"_s
                + QChar(0x00A0) + u"000 l."_s;
        QTest::newRow("letters in inspection") << u"mth"_s << u"DBEdit4"_s << u"co rok"_s
                                               << u"Przegląd (mth): „co rok” nie jest liczbą. Podaj liczbę od 0 do 1"_s
                + QChar(0x00A0) + u"000"_s + QChar(0x00A0) + u"000."_s;
        // Below zero: refused as well.
        QTest::newRow("hidden box below zero") << u"mh"_s << u"DBEdit2"_s << u"-2"_s
                                               << u"Średnie zużycie paliwa na motogodzinę (mh): podaj liczbę od 0 do 10"_s
                + QChar(0x00A0) + u"000 l, najwyżej 2 cyfry po przecinku."_s;
    }

    // Each row runs the whole path from the list to the editor and back. The rows are compared
    // with a copy taken at the start, first while the editor is still open and again after the
    // list has closed.
    void badInputWritesNothing()
    {
        QFETCH(QString, option);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        const auto before = f.machines();
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                // The name is a valid change made next to the bad one. If "Ok" wrote the good
                // fields before it checked the rest, "Zmieniony" would show up in the file.
                typeInto(editor, u"Nazwa"_s, u"Zmieniony"_s);
                if (!option.isEmpty())
                    click(editor, option);
                type(editor, box, text);
                // A list of exactly one text: a second message, or none, fails as well.
                QCOMPARE(messagesWhile([&] { click(editor, u"Ok"_s); }), QStringList {message});
                QVERIFY(editor->isVisible()); // the farmer mends it here
                QCOMPARE(f.machines(), before);
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj maszynę"_s);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        QCOMPARE(f.machines(), before);
        // Besides the file, the dataset has to be back as it was: no change waiting, and the old
        // name in the row in view.
        QCOMPARE(fdb->qmasz->pendingCount(), 0);
        QCOMPARE(fdb->qmasz->value(u"Nazwa"_s).toString(), u"Ursus C-360"_s);
    }

    // Numbers typed the Polish way are stored as numbers.
    void decimalsWithComma()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                // The option comes first, because it reveals the box typed into next. The same
                // holds for "mth" and DBEdit4 below.
                click(editor, u"ha"_s);
                type(editor, u"DBEdit3"_s, u"12,75"_s);
                click(editor, u"mth"_s);
                type(editor, u"DBEdit4"_s, u"250"_s);
                type(editor, u"DBAdvSpinEdit1"_s, u"1900"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj maszynę"_s);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        // The whole row is compared: "12,75" becomes 12.75 and "250" becomes 250.0, while zuzpa,
        // which was not touched, keeps 4.5.
        QCOMPARE(f.machines()[0], (QVariantList {u"Ursus C-360"_s, u"Ciągnik"_s, 1900, u"Olej napędowy ON"_s, 4.5,
                                                 12.75, 250.0}));
        // SQLite keeps a type with each value, so a number saved as text would give "text" here.
        // Rowid 1 is Ursus, the first machine inserted.
        QCOMPARE(sqlValue(f.agro(), u"select typeof(zuzpalha) from maszyny where rowid = 1"_s).toString(),
                 u"real"_s);
    }

    // No handler is set for a question before the click, as the delete is expected to go through
    // without one. The "Ok" that closes the list plays no part in it.
    void deleteMachineAtOnce()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            clickRow(llmasz->grid(), 1);
            click(list, u"Usuń  maszynę"_s);
            QCOMPARE(f.machines().size(), 2); // before the list closes
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        // With Pług gone, Pilmet moves from index 2 to 1.
        QCOMPARE(f.machines()[1][0].toString(), u"Pilmet 2000"_s);
        // Sets keep the copied name.
        QCOMPARE(f.setRows()[1][1].toString(), u"Pług Kverneland"_s);
    }

    // A set is made in two steps: its name, then its machines, each written at once. The
    // same machine may be added twice; each "Dodaj maszynę" adds at most one.
    void setInTwoSteps()
    {
        // Four windows are stacked here: the list of sets, the name, the details and the machine
        // list. "Ok" in the name window writes the set and opens the details, so the inner
        // handlers run before that click returns.
        Fixture f;
        int newId = 0;
        onModal([&](QWidget* sets) {
            onModal([&](QWidget* name) {
                QCOMPARE(name->windowTitle(), u"Podaj nazwę zastawu"_s);
                typeInto(name, u"Nazwa zestawu"_s, u"Siew wiosenny"_s);
                onModal([&](QWidget* details) {
                    QCOMPARE(details->windowTitle(), u"Szczegóły zestawu maszyn"_s);
                    QVERIFY(!name->isVisible());
                    // The id is read from the file while the details are still open, which shows
                    // that the set was written before any machine was picked. Ids 1 and 2 are
                    // taken by the fixture.
                    newId = sqlValue(f.agro(), u"select id from zestmasz where Nazwa = 'Siew wiosenny'"_s).toInt();
                    QVERIFY(newId > 2);
                    // A new set must start empty, so its id may not be one that left-over rows of
                    // zestmasz2 still carry, such as 9.
                    QCOMPARE(column(szzestaw->grid()), QStringList());
                    // The handler is set again in each round, since every click on "Dodaj maszynę"
                    // opens the machine list anew. Both rounds pick row 1, so the same name is
                    // stored twice.
                    for (int round = 0; round < 2; ++round) {
                        onModal([&](QWidget* machines) {
                            QVERIFY(!llmasz->AdvGlowButton6->isHidden());
                            clickRow(llmasz->grid(), 1);
                            click(machines, u"Dodaj maszynę do zestawu"_s);
                            QVERIFY(!machines->isVisible()); // closed by the button
                        });
                        click(details, u"Dodaj maszynę"_s);
                    }
                    onModal([&](QWidget* machines) { click(machines, u"Ok"_s); }); // adds nothing
                    click(details, u"Dodaj maszynę"_s);
                    QCOMPARE(column(szzestaw->grid()), (QStringList {u"Pług Kverneland"_s, u"Pług Kverneland"_s}));
                    click(details, u"Ok"_s);
                });
                click(name, u"Ok"_s);
            });
            click(sets, u"Dodaj zestaw"_s);
            // No row is clicked after the return, so the lower grid shows that the new set is the
            // one in view.
            QCOMPARE(column(zestaw->grid()), (QStringList {u"Orka"_s, u"Pusty"_s, u"Siew wiosenny"_s}));
            QCOMPARE(column(zestaw->DBAdvGrid2), (QStringList {u"Pług Kverneland"_s, u"Pług Kverneland"_s}));
            click(sets, u"Ok"_s);
        });
        zestaw->showModal();
        // No order is asked for, which does no harm because the two expected rows are equal.
        QCOMPARE(sql(f.agro(), u"select id, Maszyna from zestmasz2 where id = ?"_s, {newId}),
                 (QList<QVariantList> {{newId, u"Pług Kverneland"_s}, {newId, u"Pług Kverneland"_s}}));
        QCOMPARE(f.setRows().size(), 5);

        // Opened from the menu right afterwards, the machine list has no set button.
        onModal([&](QWidget* machines) {
            // The same llmasz window serves as picker and as plain list, so the button shown for
            // the set must be hidden again for the next opening.
            QVERIFY(llmasz->AdvGlowButton6->isHidden());
            click(machines, u"Ok"_s);
        });
        llmasz->showModal();
    }

    // In the machine list shown for a set, Enter adds the machine in view to the set;
    // shown from the menu, Enter adds nothing.
    void enterInMachinePickerAddsToSet()
    {
        Fixture f;
        // The details window is opened directly, without the list of sets in front of it. The test
        // therefore has to bring both datasets to the same set itself: qzestaw by row, counted
        // from 0, and qzestaw2 by id 2.
        fdb->qzestaw->moveTo(1); // "Pusty"
        onModal([&](QWidget* details) {
            onModal([&](QWidget* machines) {
                clickRow(llmasz->grid(), 2);
                // The key goes to the window and not to the button, so it adds the machine only if
                // the window passes Enter on to the set button.
                QTest::keyClick(machines, Qt::Key_Return);
                QVERIFY(!machines->isVisible());
            });
            click(details, u"Dodaj maszynę"_s);
            click(details, u"Ok"_s);
        });
        fdb->qzestaw2->restrictTo(u"id"_s, 2);
        szzestaw->showModal();
        onModal([&](QWidget* machines) {
            // From the menu the button must also lose its role as default, as hiding it is not all
            // that changes between the two uses.
            QVERIFY(!llmasz->AdvGlowButton6->isDefault());
            click(machines, u"Ok"_s);
        });
        llmasz->showModal();
        QCOMPARE(sql(f.agro(), u"select Maszyna from zestmasz2 where id = 2"_s),
                 (QList<QVariantList> {{u"Pilmet 2000"_s}}));
    }

    // The lower grid shows the machines of the set in view, and nothing when there is
    // none: never those of another set or of a deleted one.
    void lowerGridFollowsTheSetInView()
    {
        // The list of sets is opened twice: first to move to the empty set, then to see that the
        // position was kept and to delete the sets one by one from there.
        Fixture f;
        onModal([&](QWidget* sets) {
            QCOMPARE(column(zestaw->DBAdvGrid2), (QStringList {u"Ursus C-360"_s, u"Pług Kverneland"_s}));
            clickRow(zestaw->grid(), 1);
            QCOMPARE(column(zestaw->DBAdvGrid2), QStringList());
            click(sets, u"Ok"_s);
        });
        zestaw->showModal();
        onModal([&](QWidget* sets) {
            // recNo() counts from 0 like the list made by column(), so it can be used as its
            // index.
            QCOMPARE(column(zestaw->grid()).at(fdb->qzestaw->recNo()), u"Pusty"_s);
            QCOMPARE(column(zestaw->DBAdvGrid2), QStringList()); // still the empty set
            // Deleting "Pusty" brings "Orka" into view without a click, and the lower grid has to
            // follow by itself.
            click(sets, u"Usuń  zestaw"_s);
            QCOMPARE(column(zestaw->grid()), QStringList {u"Orka"_s});
            QCOMPARE(column(zestaw->DBAdvGrid2), (QStringList {u"Ursus C-360"_s, u"Pług Kverneland"_s}));
            // Now no set is left, but the rows of "Orka" and of id 9 are still in zestmasz2. The
            // lower grid must be empty all the same, not fall back to showing unfiltered rows.
            click(sets, u"Usuń  zestaw"_s);
            QCOMPARE(column(zestaw->grid()), QStringList());
            QCOMPARE(column(zestaw->DBAdvGrid2), QStringList());
            click(sets, u"Usuń  zestaw"_s); // on an empty list: nothing
            click(sets, u"Ok"_s);
        });
        zestaw->showModal();
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from zestmasz"_s).toInt(), 0);
        QCOMPARE(f.setRows().size(), 3); // the machines of deleted sets stay
    }

    // "Edytuj zestaw" renames the set and goes on to its machines.
    void editSet()
    {
        Fixture f;
        onModal([&](QWidget* sets) {
            onModal([&](QWidget* name) {
                // The field is filled with the name of the set in view, "Orka". fieldByLabel()
                // gives a general widget, so the cast is needed to read the text.
                QCOMPARE(qobject_cast<QLineEdit*>(fieldByLabel(name, u"Nazwa zestawu"_s))->text(), u"Orka"_s);
                typeInto(name, u"Nazwa zestawu"_s, u"Orka zimowa"_s);
                onModal([&](QWidget* details) {
                    QCOMPARE(column(szzestaw->grid()), (QStringList {u"Ursus C-360"_s, u"Pług Kverneland"_s}));
                    // Ursus is taken out and Pilmet added. The new row gets a rowid above those
                    // present, so the order by rowid at the end gives Pług first and Pilmet after
                    // it.
                    clickRow(szzestaw->grid(), 0);
                    click(details, u"Usuń  maszynę"_s);
                    onModal([&](QWidget* machines) {
                        clickRow(llmasz->grid(), 2);
                        click(machines, u"Dodaj maszynę do zestawu"_s);
                    });
                    click(details, u"Dodaj maszynę"_s);
                    click(details, u"Ok"_s);
                });
                click(name, u"Ok"_s);
            });
            click(sets, u"Edytuj zestaw"_s);
            click(sets, u"Ok"_s);
        });
        zestaw->showModal();
        // The rename must keep id 1, because the machines in zestmasz2 are tied to their set by
        // that id alone.
        QCOMPARE(sql(f.agro(), u"select id, Nazwa from zestmasz order by id"_s),
                 (QList<QVariantList> {{1, u"Orka zimowa"_s}, {2, u"Pusty"_s}}));
        QCOMPARE(sql(f.agro(), u"select Maszyna from zestmasz2 where id = 1 order by rowid"_s),
                 (QList<QVariantList> {{u"Pług Kverneland"_s}, {u"Pilmet 2000"_s}}));
    }

    // A write the database refuses shows its text and leaves the windows and rows as they were.
    void lockedDatabase()
    {
        Fixture f;
        onModal([&](QWidget* sets) {
            onModal([&](QWidget* name) {
                typeInto(name, u"Nazwa zestawu"_s, u"Zablokowany"_s);
                {
                    // The lock lives only to the end of this block, around the one click that has
                    // to fail. "Anuluj" and the steps after it find the file free again.
                    WriteLock lock(f.agro());
                    const QStringList shown = messagesWhile([&] { click(name, u"Ok"_s); });
                    QCOMPARE(shown.size(), 1);
                    QCOMPARE(shown.first(), u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s);
                }
                QVERIFY(name->isVisible());
                click(name, u"Anuluj"_s);
            });
            click(sets, u"Dodaj zestaw"_s);
            QCOMPARE(column(zestaw->grid()), (QStringList {u"Orka"_s, u"Pusty"_s}));

            // Adding a machine to "Orka" while the file is locked.
            clickRow(zestaw->grid(), 0);
            // The name is left as it is; "Ok" here only leads on to the details of "Orka".
            onModal([&](QWidget* name) {
                onModal([&](QWidget* details) {
                    onModal([&](QWidget* machines) {
                        // This lock lasts to the end of the handler, so the machine list is also
                        // closed with "Ok" while the file is still locked.
                        WriteLock lock(f.agro());
                        const QStringList shown = messagesWhile([&] { click(machines, u"Dodaj maszynę do zestawu"_s); });
                        QCOMPARE(shown.size(), 1);
                        QVERIFY(machines->isVisible());
                        // The row begun for the new machine must be dropped after the refusal, or
                        // a later write could bring it back.
                        QVERIFY(!fdb->qzestaw2->isEditing());
                        click(machines, u"Ok"_s);
                    });
                    click(details, u"Dodaj maszynę"_s);
                    QCOMPARE(column(szzestaw->grid()), (QStringList {u"Ursus C-360"_s, u"Pług Kverneland"_s}));
                    click(details, u"Ok"_s);
                });
                click(name, u"Ok"_s);
            });
            click(sets, u"Edytuj zestaw"_s);
            click(sets, u"Ok"_s);
        });
        zestaw->showModal();
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from zestmasz"_s).toInt(), 2);
        QCOMPARE(f.setRows().size(), 3);
    }

    // "Usuń  maszynę" refused by another program's lock: the farmer is told in plain words,
    // the machine stays in the file and in the list, and the next "Ok" of another machine
    // leaves it there; deleted once the lock is gone, it goes, alone.
    void lockedDeleteKeepsMachine()
    {
        Fixture f;
        // Filled inside the handler and compared after the list has closed.
        QStringList shown, listed;
        onModal([&](QWidget* list) {
            clickRow(llmasz->grid(), 1);
            {
                WriteLock lock(f.agro());
                shown = messagesWhile([&] { click(list, u"Usuń  maszynę"_s); });
            }
            listed = column(llmasz->grid());
            // Saving another machine is the real trial: a refused delete still waiting in the
            // dataset would go out with this "Ok", and the count checked after it would be 2
            // instead of 3.
            clickRow(llmasz->grid(), 0);
            onModal([&](QWidget* editor) {
                type(editor, u"ComboBox1"_s, u"Traktor"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj maszynę"_s);
            QCOMPARE(f.machines().size(), 3);
            // Row 1 is still Pług, as the refused delete left the list unchanged. This time no
            // lock is held.
            clickRow(llmasz->grid(), 1);
            click(list, u"Usuń  maszynę"_s);
            click(list, u"Ok"_s);
        });
        llmasz->showModal();
        QCOMPARE(shown, QStringList {u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s});
        QCOMPARE(listed, (QStringList {u"Ursus C-360"_s, u"Pług Kverneland"_s, u"Pilmet 2000"_s}));
        const auto rows = f.machines();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].mid(0, 2), (QVariantList {u"Ursus C-360"_s, u"Traktor"_s}));
        QCOMPARE(rows[1].first().toString(), u"Pilmet 2000"_s);
        QCOMPARE(column(llmasz->grid()), (QStringList {u"Ursus C-360"_s, u"Pilmet 2000"_s}));
        QCOMPARE(fdb->qmasz->pendingCount(), 0);
    }

    // The menu entries are enabled and open their windows; the machine list opened from
    // the menu has no set button.
    void menuEntries()
    {
        // The program is started here by hand and not by a Fixture, so that messages shown during
        // the start are caught; none are expected.
        TestFolder folder;
        QCOMPARE(messagesWhile([] { gz::createProgram(); }), QStringList());
        const QList<std::pair<QString, QString>> entries {{u"Maszyny"_s, u"Maszyny"_s},
                                                           {u"Zestawymaszyn1"_s, u"Zestawy maszyn"_s}};
        for (const auto& [action, caption] : entries) {
            // The action is looked up by its name, which is not the caption: "Zestawymaszyn1"
            // opens "Zestawy maszyn". The pointer is checked before it is used.
            QAction* a = gl->action(action);
            QVERIFY(a && a->isEnabled());
            QString seen;
            // Both values start out wrong, an empty title and a visible button, so an entry that
            // opens no window fails the checks.
            bool setButton = true;
            onModal([&](QWidget* w) {
                seen = w->windowTitle();
                setButton = llmasz->AdvGlowButton6->isVisible();
                click(w, u"Ok"_s);
            });
            // trigger() returns after the handler has closed the window, so the values can be
            // compared right after it.
            a->trigger();
            QCOMPARE(seen, caption);
            QVERIFY(!setButton);
        }
    }
};

// Makes a main() with a QApplication, which the widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMasz)
#include "tst_masz.moc"
