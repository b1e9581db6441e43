// The list-and-editor pattern, driven as a user drives it: buttons clicked, fields typed,
// results read from the database file with independent SQL.
#include "common/dbcontrols.h"
#include "common/guard.h"
#include "common/windows.h"
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QFormLayout>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using namespace gz;
using namespace gz::test;

namespace {

// An editor window with one text box, usable on several tables. The box keeps the object name
// "Nazwa" whichever column it is bound to, so a test can type into "Nazwa" for all of them.
class Editor : public EditorWindow
{
public:
    explicit Editor(Dataset* ds)
    {
        setDataset(ds);
        setWindowTitle(u"Dane"_s);
        auto* p = page();
        // Takes the first of the three columns that the dataset has. A dataset with no Nazwa but
        // with nazwisko gets nazwisko, which is how typing "Zięba" into the box "Nazwa" ends up in
        // ppracownicy.nazwisko. Maszyna is used without a check, as the last resort.
        const QString column = ds->hasField(u"Nazwa"_s) ? u"Nazwa"_s
                             : ds->hasField(u"nazwisko"_s) ? u"nazwisko"_s : u"Maszyna"_s;
        field(p, u"Nazwa"_s, u"Nazwa"_s, column, new DbEdit);
    }
};

// A list window that owns its editor. It takes any dataset together with the name of the table to
// search, so the same class serves both the cached and the immediate datasets.
class List : public ListWindow
{
public:
    QString defaultName;
    std::unique_ptr<Editor> editorWindow;
    List(Dataset* ds, const QString& table) : editorWindow(std::make_unique<Editor>(ds))
    {
        Setup s;
        // Hands out a plain pointer while the list keeps ownership. The same Editor instance
        // serves each add and edit, so it has to live as long as the list.
        s.editor = [this] { return editorWindow.get(); };
        s.caption = u"Lista"_s;
        s.dataset = ds;
        // "Brak" is listed on purpose although kontener has no such column:
        // gridShowsOnlyExistingColumnsWithTheirHeaders relies on it being left out of the grid.
        s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 120}, {u"Symbol"_s, u"Symbol"_s, 60}, {u"Brak"_s, u"Brak"_s, 50}};
        s.addText = u"Dodaj"_s;
        s.editText = u"Edytuj"_s;
        s.deleteText = u"Usuń"_s;
        s.cancelVisible = true;
        s.search = {{u"Nazwa"_s, u"Nazwa"_s}, {u"Symbol"_s, u"Symbol"_s}};
        s.searchTable = table;
        setup(s);
    }
    // Writes to the new row only when a test has set defaultName. With the name empty the row
    // stays untouched, which is what addThenOkWithoutTypingAddsNothingOnACachedDataset depends on.
    void setDefaults() override
    {
        if (!defaultName.isEmpty())
            dataset()->setValue(u"Nazwa"_s, defaultName);
    }
};

// A master's editor with a page listing its sub-rows: the link rows of one owner.
class Master : public EditorWindow
{
public:
    // Read when a sub-row is added, not when the window is built, so a test may set it after
    // construction but must do so before clicking the add button.
    qlonglong owner = 0;
    Editor linkEditor;
    ListPanel* links;
    explicit Master(Dataset* master, Dataset* detail) : linkEditor(detail)
    {
        setDataset(master);
        field(page(u"Dane"_s), u"Nazwa"_s, u"Nazwa"_s, u"Nazwa"_s, new DbEdit);
        links = new ListPanel(blankPage(u"Osoby"_s));
        ListPanel::Setup s;
        s.dataset = detail;
        s.columns = {{u"nazwisko"_s, u"Nazwisko"_s, 120}};
        s.addText = u"Dodaj "_s;
        s.deleteText = u"Usuń  "_s;
        // The tests find the two buttons by these object names, not by their captions, which carry
        // trailing spaces.
        s.addName = u"AdvGlowButton8"_s;
        s.deleteName = u"AdvGlowButton9"_s;
        s.editor = [this] { return &linkEditor; };
        // Puts the owner's id into each new link row. The editor shows only the name, so without
        // this the row would not belong to the owner on show.
        s.defaults = [this, detail] { detail->setValue(u"id"_s, owner); };
        links->setup(s);
    }
};

// Windows whose named handlers differ from the pattern's; the buttons must run them.
class CountingList : public ListWindow
{
public:
    QStringList ran;
    explicit CountingList(Dataset* ds)
    {
        Setup s;
        s.caption = u"Lista"_s;
        s.dataset = ds;
        s.addText = u"Dodaj"_s;
        s.printText = u"Drukuj"_s;
        setup(s);
    }
    // The three overrides only record their number and do not call the base class, so a click
    // leaves both the dataset and the file alone.
    void AdvGlowButton3Click() override { ran << u"3"_s; }
    void AdvGlowButton6Click() override { ran << u"6"_s; }
    void AdvGlowButton1Click() override { ran << u"1"_s; }
};

// The table text is appended to the query as it stands, so a caller may add a condition, as in
// "ppracownicy where id = 8".
int rows(const QString& db, const QString& table)
{
    return sqlValue(db, u"select count(*) from "_s + table).toInt();
}

} // namespace

// Each test starts from a new environment, two kontener rows and a new list, so tests may change
// the data freely and do not depend on their order.
class TestPattern : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env, so that it is also destroyed before it: the list works on a dataset that
    // init() takes from fdb once the environment exists.
    std::unique_ptr<List> list;

    // Clicks a list button that opens the editor, then runs `inEditor` on it.
    void throughEditor(const QString& button, std::function<void(QWidget*)> inEditor)
    {
        // The handler has to be registered before the click, because the click opens the editor
        // and the test goes on only once the editor has closed.
        onModal([inEditor](QWidget* e) { inEditor(e); });
        click(list.get(), button);
    }

private slots:
    void init()
    {
        pinPolishLocale();
        env = std::make_unique<TestEnv>();
        sqlExec(env->agro(), u"insert into kontener (Nazwa, Symbol) values ('Beczka', 'B'), ('Silos', 'S')"_s);
        // The rows were inserted by separate SQL, which the dataset does not see. Reopening it
        // makes it read them: Beczka becomes row 0 and Silos row 1.
        fdb->qkont->Close();
        fdb->qkont->Open();
        list = std::make_unique<List>(fdb->qkont, u"kontener"_s);
    }
    void cleanup()
    {
        list.reset();
        env.reset();
    }

    // A list not yet opened keeps nothing per row in its grid; opened, the grid shows every
    // row with the dataset's current row selected, and follows the dataset from then on.
    void gridTakesItsRowsWhenShown()
    {
        // Moves off the first row before showing, so that the check for row 1 below cannot be met
        // by a grid that simply selects its first row.
        fdb->qkont->moveTo(1);
        gz::DbGrid* grid = list->grid();
        QVERIFY(!grid->model());
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QVERIFY(grid->model());
        QCOMPARE(grid->model()->rowCount(), rows(env->agro(), u"kontener"_s));
        QCOMPARE(grid->currentIndex().row(), 1);
        fdb->qkont->moveTo(0);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void gridShowsOnlyExistingColumnsWithTheirHeaders()
    {
        auto* m = list->grid()->datasetModel();
        QCOMPARE(m->columnCount(), 3); // fixed column + Nazwa + Symbol; "Brak" dropped
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Nazwa"_s);
        QCOMPARE(bound(list->grid())->columnWidth(0), 20);
        QCOMPARE(list->grid()->columnWidth(1), 120);
        QCOMPARE(m->rowCount(), 2);
        // Both indexes count from 0 and column 0 is the fixed one, so (1, 1) is the name in the
        // second row.
        QCOMPARE(m->data(m->index(1, 1), Qt::DisplayRole).toString(), u"Silos"_s);
    }

    void gridAndDatasetShareTheCurrentRow()
    {
        bound(list->grid())->selectRow(1);
        QCOMPARE(fdb->qkont->recNo(), 1);
        fdb->qkont->First();
        QCOMPARE(list->grid()->currentIndex().row(), 0);
    }

    void addThenOkWithoutTypingAddsNothingOnACachedDataset()
    {
        throughEditor(u"Dodaj"_s, [](QWidget* e) { click(e, u"Ok"_s); });
        QCOMPARE(rows(env->agro(), u"kontener"_s), 2);
        QCOMPARE(fdb->qkont->RecordCount(), 2);
    }

    void addWithDefaultsThenOkAddsTheDefaults()
    {
        list->defaultName = u"Paleta"_s;
        throughEditor(u"Dodaj"_s, [](QWidget* e) { click(e, u"Ok"_s); });
        // The default alone is enough for the row to be stored, although nothing was typed in the
        // editor.
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener where Nazwa = 'Paleta'"_s).toInt(), 1);
    }

    void addTypeOkStoresAndAnulujLeavesTheListAsItWas()
    {
        throughEditor(u"Dodaj"_s, [](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Zbiornik"_s);
            click(e, u"Ok"_s);
        });
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener where Nazwa = 'Zbiornik'"_s).toInt(), 1);
        throughEditor(u"Dodaj"_s, [](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Nie ma"_s);
            click(e, u"Anuluj"_s);
        });
        // Three is the two starting rows plus Zbiornik. The cancelled add must leave no trace in
        // the dataset or in the file.
        QCOMPARE(fdb->qkont->RecordCount(), 3);
        QCOMPARE(rows(env->agro(), u"kontener"_s), 3);
        throughEditor(u"Edytuj"_s, [](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Zmiana"_s);
            click(e, u"Anuluj"_s);
        });
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener where Nazwa = 'Zmiana'"_s).toInt(), 0);
    }

    void editChangesTheSelectedRow()
    {
        bound(list->grid())->selectRow(1);
        throughEditor(u"Edytuj"_s, [](QWidget* e) {
            QCOMPARE(e->findChild<QLineEdit*>(u"Nazwa"_s)->text(), u"Silos"_s);
            typeInto(e, u"Nazwa"_s, u"Silos zbożowy"_s);
            click(e, u"Ok"_s);
        });
        // Looking up the Symbol by the new name shows that the existing Silos row was changed and
        // its other column kept, not that a new row was added.
        QCOMPARE(sqlValue(env->agro(), u"select Symbol from kontener where Nazwa = 'Silos zbożowy'"_s).toString(), u"S"_s);
    }

    // The keyboard alone: Enter on a row opens its editor, Enter in a field confirms.
    void keyboardEditsARow()
    {
        bound(list->grid())->selectRow(1);
        list->show(); // modal, as the program shows it
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        onModal([](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Silos 2"_s);
            QTest::keyClick(e->findChild<QLineEdit*>(u"Nazwa"_s), Qt::Key_Return);
        });
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Return);
        list->hide();
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener where Nazwa = 'Silos 2'"_s).toInt(), 1);
    }

    void deleteWritesAtOnceAndAnulujDoesNotUndoIt()
    {
        // Here the modal window is the list itself, opened by showModal() below, so the handler
        // clicks the list's own buttons.
        onModal([this](QWidget* w) {
            click(w, u"Usuń"_s);
            // Counted while the list is still open, which proves that the delete reached the file
            // before "Anuluj" was clicked. The same count after closing proves that it was not
            // undone.
            QCOMPARE(rows(env->agro(), u"kontener"_s), 1);
            click(w, u"Anuluj"_s);
        });
        list->showModal();
        QCOMPARE(rows(env->agro(), u"kontener"_s), 1);
        click(list.get(), u"Usuń"_s);
        click(list.get(), u"Usuń"_s); // empty list: nothing, no message
        QCOMPARE(rows(env->agro(), u"kontener"_s), 0);
    }

    void editOnAnEmptyListBeginsARowWhenTyped()
    {
        sqlExec(env->agro(), u"delete from kontener"_s);
        fdb->qkont->Close();
        fdb->qkont->Open();
        // There is no row to edit, so the box starts empty and the typing itself has to begin the
        // row that "Ok" then stores.
        throughEditor(u"Edytuj"_s, [](QWidget* e) {
            QVERIFY(e->findChild<QLineEdit*>(u"Nazwa"_s)->text().isEmpty());
            typeInto(e, u"Nazwa"_s, u"Pryzma"_s);
            click(e, u"Ok"_s);
        });
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from kontener"_s).toString(), u"Pryzma"_s);
    }

    // The counterpart of the cached case: on this dataset "Ok" without typing does store a row,
    // and its id is filled in without the test giving one.
    void immediateAddThenOkAddsARowOfDatabaseValues()
    {
        List sets(fdb->qzestaw, u"zestmasz"_s);
        onModal([](QWidget* e) { click(e, u"Ok"_s); });
        click(&sets, u"Dodaj"_s);
        QCOMPARE(rows(env->agro(), u"zestmasz"_s), 1);
        QVERIFY(sqlValue(env->agro(), u"select id from zestmasz"_s).toInt() > 0);
    }

    // A refused save on an immediate dataset: the message, and the editor stays open.
    void refusedSaveKeepsTheEditorOpen()
    {
        sqlExec(env->agro(), u"insert into zestmasz (Nazwa) values ('Orka')"_s);
        fdb->qzestaw->Close();
        fdb->qzestaw->Open();
        // Changes the row behind the dataset's back after it was read. The dataset still holds
        // 'Orka', so the save from the editor meets a row that is no longer the one it read.
        sqlExec(env->agro(), u"update zestmasz set Nazwa = 'Orka zimowa'"_s);
        List sets(fdb->qzestaw, u"zestmasz"_s);
        QStringList shown;
        bool stillOpen = false;
        onModal([&](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Siew"_s);
            shown = messagesWhile([&] { click(e, u"Ok"_s); });
            stillOpen = e->isVisible();
            // The refused save left the editor open, so it must be closed here for the click on
            // "Edytuj" below to return.
            click(e, u"Anuluj"_s);
        });
        click(&sets, u"Edytuj"_s);
        QCOMPARE(shown.size(), 1);
        QVERIFY(stillOpen);
        // The other change survives: 'Siew' has not overwritten it.
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from zestmasz"_s).toString(), u"Orka zimowa"_s);
    }

    // "Ok" while another program holds the file: the farmer is told in plain words, the
    // editor stays with what was typed, nothing is written; the next "Ok" stores the row once.
    void lockedSaveKeepsTheEditorAndStoresOnRetry_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("table");
        // Both kinds of dataset must behave alike here, so each row names a dataset and the table
        // in which its result is checked.
        QTest::newRow("cached") << u"qkont"_s << u"kontener"_s;
        QTest::newRow("immediate") << u"qzestaw"_s << u"zestmasz"_s;
    }
    void lockedSaveKeepsTheEditorAndStoresOnRetry()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, table);
        Dataset* ds = fdb->dataset(dataset);
        const int before = ds->RecordCount();
        List window(ds, table);
        QStringList shown;
        bool stillOpen = false;
        QString typed;
        onModal([&](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Kosz"_s);
            {
                // The lock lasts until the end of this inner block. It must be released before the
                // second "Ok", or the retry would be refused as well.
                WriteLock lock(env->agro());
                shown = messagesWhile([&] { click(e, u"Ok"_s); });
            }
            stillOpen = e->isVisible();
            typed = fieldByLabel(e, u"Nazwa"_s)->property("text").toString();
            QCOMPARE(sqlValue(env->agro(), u"select count(*) from "_s + table).toInt(), before);
            click(e, u"Ok"_s);
        });
        click(&window, u"Dodaj"_s);
        QCOMPARE(shown, QStringList {u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s});
        QVERIFY(stillOpen);
        QCOMPARE(typed, u"Kosz"_s);
        // Together these checks show that the row was stored once: one Kosz, one row more than
        // before in the file and in the dataset, and no change left waiting. A retry that added
        // the row again would give before + 2.
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from %1 where Nazwa = 'Kosz'"_s.arg(table)).toInt(), 1);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from "_s + table).toInt(), before + 1);
        QCOMPARE(ds->RecordCount(), before + 1);
        QCOMPARE(ds->pendingCount(), 0);
    }

    // The guard tells a busy or locked file in plain words and keeps SQLite's own text in
    // the box's details; any other error is shown by its own text.
    void guardNamesABusyFileInPlainWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        const QString busy = u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s;
        QTest::newRow("busy") << SQLITE_BUSY << busy << u"database is locked"_s;
        // An extended code keeps its primary code in the low byte: this one is 262, that is 6 +
        // 256, where 6 is SQLITE_LOCKED. Comparing the whole code with SQLITE_LOCKED would miss
        // it.
        QTest::newRow("locked, extended code") << SQLITE_LOCKED_SHAREDCACHE << busy << u"database table is locked"_s;
        QTest::newRow("constraint") << SQLITE_CONSTRAINT_UNIQUE << u"UNIQUE constraint failed: t.a"_s << QString();
        QTest::newRow("the data layer's own") << 0 << u"Zbiór danych x jest pusty"_s << QString();
    }
    void guardNamesABusyFileInPlainWords()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, details);
        // Empty details mean that the error's own text is expected in the box, so that text is
        // thrown. Otherwise the details hold SQLite's text: the "busy" row throws "database is
        // locked" and expects the plain sentence.
        const QString sqliteText = details.isEmpty() ? text : details;
        QString shownText, shownDetails;
        onModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            shownText = box->text();
            shownDetails = box->detailedText();
            box->done(QMessageBox::Ok);
        });
        // guarded() must catch the exception and return false. The box it shows is read and closed
        // by the handler registered above.
        QVERIFY(!guarded(nullptr, [&] { throw DbError(sqliteText, u"update t set a = 1"_s, code); }));
        QCOMPARE(shownText, text);
        QCOMPARE(shownDetails, details);
    }

    void aRowAddedInOneWindowShowsInAnother()
    {
        List other(fdb->qkont, u"kontener"_s);
        throughEditor(u"Dodaj"_s, [](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Kosz"_s);
            click(e, u"Ok"_s);
        });
        // The second window was never told of the change. It shows 2 + 1 rows because both windows
        // work on the same dataset.
        QCOMPARE(bound(other.grid())->model()->rowCount(), 3);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        // The position in the list's search choices: 0 is Nazwa, 1 is Symbol.
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("prefix") << u"Be"_s << 0 << QStringList {u"Beczka"_s};
        QTest::newRow("lower case finds upper") << u"sil"_s << 0 << QStringList {u"Silos"_s};
        QTest::newRow("quote is a character") << u"O'"_s << 0 << QStringList {u"O'Hara"_s};
        // O'Hara is inserted without a Symbol, so a search by that column leaves it out even
        // though no text was given.
        QTest::newRow("other column, NULL not found") << QString() << 1 << QStringList {u"Beczka"_s, u"Silos"_s};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QStringList, found);
        // Inserted after init() opened the dataset, so the search can find it only by reading the
        // file again. The doubled quote is SQL's way of writing one.
        sqlExec(env->agro(), u"insert into kontener (Nazwa) values ('O''Hara')"_s);
        List picker(fdb->qkont, u"kontener"_s); // a second window on the same dataset
        list->searchColumn()->setCurrentIndex(column);
        type(list.get(), u"Edit1"_s, text);
        click(list.get(), u"Szukaj"_s);
        // The result is read from the other window, which must follow the search too. The full
        // name is needed because the local variable column hides the function.
        QCOMPARE(gz::test::column(picker.grid(), 1), found);
        QCOMPARE(fdb->qkont->recNo(), 0);
    }

    void buttonsRunTheNamedHandlers()
    {
        CountingList w(fdb->qkont);
        for (const QString& b : {u"Dodaj"_s, u"Drukuj"_s, u"Ok"_s})
            click(&w, b);
        QCOMPARE(w.ran, (QStringList {u"3"_s, u"6"_s, u"1"_s}));
        QCOMPARE(rows(env->agro(), u"kontener"_s), 2); // nothing of the pattern's steps ran
        QCOMPARE(fdb->qkont->state(), Dataset::dsBrowse);
    }

    // A page of sub-rows inside an editor: restricted to its owner, added and deleted
    // through the page's own buttons, written at once (an immediate dataset).
    void embeddedListShowsAndChangesOneOwnersRows()
    {
        // Owner 7 gets two rows and owner 8 one, so a missing restriction or a delete that reaches
        // too far would show.
        for (const QVariantList& r : {QVariantList {7, u"Nowak"_s}, QVariantList {8, u"Kowal"_s}, QVariantList {7, u"Wójcik"_s}})
            sqlExec(env->agro(), u"insert into ppracownicy (id, nazwisko) values (?, ?)"_s, r);
        Dataset* links = fdb->qpprac;
        links->Close();
        links->Open();
        Master m(fdb->qkont, links);
        m.owner = 7;
        links->restrictTo(u"id"_s, 7);
        auto listed = [&] { return gz::test::column(m.links->grid(), 1); };
        QCOMPARE(listed(), (QStringList {u"Nowak"_s, u"Wójcik"_s}));

        onModal([](QWidget* e) {
            typeInto(e, u"Nazwa"_s, u"Zięba"_s);
            click(e, u"Ok"_s);
        });
        click(m.links, u"AdvGlowButton8"_s);
        QCOMPARE(listed().size(), 3);
        // Only the name was typed, so the 7 comes from the defaults set up in Master.
        QCOMPARE(sqlValue(env->agro(), u"select id from ppracownicy where nazwisko = 'Zięba'"_s).toInt(), 7);

        // The row is looked up by name, since the position of Nowak after the add is not part of
        // what is tested.
        clickRow(m.links->grid(), int(listed().indexOf(u"Nowak"_s)));
        click(m.links, u"AdvGlowButton9"_s);
        QCOMPARE(sql(env->agro(), u"select nazwisko from ppracownicy where id = 7 order by rowid"_s),
                 (QList<QVariantList> {{u"Wójcik"_s}, {u"Zięba"_s}}));
        QCOMPARE(rows(env->agro(), u"ppracownicy where id = 8"_s), 1);

        // Another owner: only its rows, the first current.
        links->restrictTo(u"id"_s, 8);
        QCOMPARE(listed(), (QStringList {u"Kowal"_s}));
    }

    void erasedTextIsStoredAsNull()
    {
        onModal([](QWidget* e) {
            typeInto(e, u"Nazwa"_s, QString());
            click(e, u"Ok"_s);
        });
        click(list.get(), u"Edytuj"_s);
        // Both counts are needed: a NULL does not match = '', so the first shows that NULL was
        // stored and the second that no empty text was.
        QCOMPARE(sql(env->agro(), u"select count(*) from kontener where Nazwa is null"_s).value(0).value(0).toInt(), 1);
        QCOMPARE(rows(env->agro(), u"kontener where Nazwa = ''"_s), 0);
    }

    void boundFieldsFollowTheCurrentRow()
    {
        // The editor is never opened here: its field has to follow the dataset even while the
        // window is hidden.
        auto* edit = list->editorWindow->findChild<DbEdit*>(u"Nazwa"_s);
        fdb->qkont->Last();
        QCOMPARE(edit->text(), u"Silos"_s);
        fdb->qkont->First();
        QCOMPARE(edit->text(), u"Beczka"_s);
        QCOMPARE(fdb->qkont->state(), Dataset::dsBrowse); // showing is not changing
    }
};

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPattern)
#include "tst_pattern.moc"

