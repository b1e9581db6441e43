// Contractors: the buyer selection set by clicks in the list, the role, and the buyer
// selection knowing contractors written during the run.
#include "data/fdb.h"
#include "people/fdkontr.h"
#include "people/flkontr.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// One row of kontrahent as the fixture inserts it. typ is the stored text of the role, which
// differs from the radio button's caption for the combined role: "Dostawca i odbiorca" is stored,
// "Dodstawa i odbiorca" is shown.
struct Contractor {
    QString name, street, code, nip, typ;
};

// Tests rely on the order: list row n is expected to be kSeed[n], so a click on row 2 must give
// Nasiona Bis. Each role occurs once, and the names are unique because idOf and expectBuyer look
// contractors up by name.
const QList<Contractor> kSeed {
    {u"Agro-Skup Sp. z o.o."_s, u"Polna 1"_s, u"21-500 Biała Podlaska"_s, u"5370001122"_s, u"Odbiorca"_s},
    {u"Młyn Zbożowy Kowalczyk"_s, u"Młyńska 7"_s, u"08-110 Siedlce"_s, u"8210003344"_s, u"Dostawca i odbiorca"_s},
    {u"Nasiona Bis"_s, u"Ogrodowa 12"_s, u"20-001 Lublin"_s, u"7120005566"_s, u"Dostawca"_s},
};

// Holds the test folder together with the global data module and windows that work on it. The base
// class is built first and destroyed last, so the folder outlasts fdb and both windows.
class Fixture : public TestFolder
{
public:
    explicit Fixture(const QList<Contractor>& rows = kSeed)
    {
        // The rows go in before openAll, so the datasets opened below already find them. No id is
        // given here; the database assigns it, and tests ask idOf for it.
        for (const Contractor& c : rows)
            sqlExec(agro(), u"insert into kontrahent (Nazwa, Ulica, Kod, NIP, typ) values (?, ?, ?, ?, ?)"_s,
                    {c.name, c.street, c.code, c.nip, c.typ});
        // An earlier data module, if there is one, is replaced. Deleting a null pointer does
        // nothing, which is why the destructor resets the pointer.
        delete fdb;
        fdb = new Tfdb;
        fdb->openAll(path());
        lkontr = new Tlkontr;
        dkontr = new Tdkontr;
        // As a new document leaves it: no buyer.
        fdb->qkontrdok->setFilter(u"id=0"_s);
        // The filter text and this switch are separate state. clickOnEmptyListDoesNothing checks
        // that both are still as set here.
        fdb->qkontrdok->setFiltered(true);
    }
    ~Fixture()
    {
        // The windows go before fdb, the reverse of how they were made, so neither outlives the
        // data module.
        delete lkontr;
        lkontr = nullptr;
        delete dkontr;
        dkontr = nullptr;
        delete fdb;
        fdb = nullptr;
    }
    qlonglong idOf(const QString& name) const
    {
        return sqlValue(agro(), u"select id from kontrahent where Nazwa = ?"_s, {name}).toLongLong();
    }
    // The buyer selection must be exactly this stored contractor, as the database holds it.
    void expectBuyer(const QString& name) const
    {
        gz::Dataset* b = fdb->qkontrdok;
        // A failed QCOMPARE leaves only this helper, not the test that called it, though the test
        // still counts as failed. Checking the count first keeps the field reads below from
        // running on an empty selection.
        QCOMPARE(b->RecordCount(), 1);
        // Read afresh from the database, not from kSeed, so the check also holds for contractors
        // added or edited during the test and catches a selection that still shows old values.
        const auto rows = sql(agro(), u"select id, Nazwa, Ulica, Kod, NIP from kontrahent where Nazwa = ?"_s, {name});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(b->value(u"id"_s).toLongLong(), rows[0][0].toLongLong());
        QCOMPARE(b->value(u"Nazwa"_s).toString(), rows[0][1].toString());
        QCOMPARE(b->value(u"Ulica"_s).toString(), rows[0][2].toString());
        QCOMPARE(b->value(u"Kod"_s).toString(), rows[0][3].toString());
        QCOMPARE(b->value(u"NIP"_s).toString(), rows[0][4].toString());
    }
};

// The row is a position in the list, not an id, and the list must be open. visualRect gives
// viewport coordinates, so the click goes to the viewport and not to the grid itself.
void clickRow(int row)
{
    auto* g = lkontr->grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 2)).center());
}

// Ten pixels inside section 1, because a press on a section's edge can be taken as the start of a
// resize. sectionViewportPosition already allows for scrolling.
void clickHeader()
{
    QHeaderView* h = lkontr->grid()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 10, h->height() / 2));
}

// Finds a button by its exact caption, including the spelling "Dodstawa". The result is null if no
// caption matches; pick checks for that, while tests that call isChecked directly need the caption
// to exist.
QRadioButton* radio(QWidget* editor, const QString& caption)
{
    for (QRadioButton* r : editor->findChildren<QRadioButton*>())
        if (r->text() == caption)
            return r;
    return nullptr;
}

// Clicks a choice on its round mark, where a hand would.
void pick(QRadioButton* r)
{
    QVERIFY(r);
    // Half the height serves as x too, since the mark sits at the left end: a button 20 pixels
    // high is clicked at (10, 10), however wide its caption makes it.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->height() / 2, r->height() / 2));
}

} // namespace

class TestKontr : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so every Fixture builds its windows under the
    // pinned locale.
    void initTestCase() { pinPolishLocale(); }

    void listWindow()
    {
        Fixture f;
        // The handler is set up before showModal, which opens the window it acts on. It ends by
        // clicking a button that closes the list, so that showModal can return; the other tests
        // follow the same pattern.
        onModal([&](QWidget* list) {
            QVERIFY(list->windowState() & Qt::WindowMaximized);
            QVERIFY(list->windowFlags() & Qt::WindowCloseButtonHint);
            QVERIFY(list->windowFlags() & Qt::WindowMaximizeButtonHint);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // The editor is never opened here: its flags, captions and default role are already in
        // place once it has been constructed.
        QVERIFY(!(dkontr->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(radio(dkontr, u"Dostawca"_s)->isChecked());
        QCOMPARE(radio(dkontr, u"Dodstawa i odbiorca"_s)->objectName(), u"RadioButton3"_s);
    }

    // Each step: a row number to click, or -1 for the header.
    void buyerFollowsClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("buyer"); // empty: no buyer
        QTest::newRow("no click leaves it") << QList<int> {} << QString();
        QTest::newRow("one click") << QList<int> {1} << kSeed[1].name;
        // Only the last click counts: row 2 is selected first, then row 0 replaces it.
        QTest::newRow("second click wins") << QList<int> {2, 0} << kSeed[0].name;
        QTest::newRow("same row twice") << QList<int> {2, 2} << kSeed[2].name;
        // Nothing was clicked before, so the current row is still the first one and kSeed[0] is
        // expected.
        QTest::newRow("header takes current row") << QList<int> {-1} << kSeed[0].name;
        // Row 2 stays current when the header is clicked, so the buyer must not fall back to the
        // first row.
        QTest::newRow("header after a row") << QList<int> {2, -1} << kSeed[2].name;
    }

    void buyerFollowsClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, buyer);
        Fixture f;
        onModal([&](QWidget* list) {
            for (int c : clicks)
                c < 0 ? clickHeader() : clickRow(c);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // expectBuyer demands exactly one record, so the case without a buyer needs its own check.
        // QCOMPARE expands to a single statement, which lets it stand here without braces.
        if (buyer.isEmpty())
            QCOMPARE(fdb->qkontrdok->RecordCount(), 0);
        else
            f.expectBuyer(buyer);
    }

    void clickOnEmptyListDoesNothing()
    {
        // The empty list is passed explicitly, since a Fixture without an argument is filled with
        // kSeed.
        Fixture f(QList<Contractor> {});
        QStringList messages;
        onModal([&](QWidget* list) {
            // Collects whatever messages appear during the three clicks. Deleting with no
            // contractor in the list must pass silently, too. The list's "Ok" stays outside, as it
            // ends the window.
            messages = messagesWhile([&] {
                clickHeader();
                QTest::mouseClick(lkontr->grid()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
                click(list, u"Usuń  kontrahenta"_s);
            });
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        QCOMPARE(messages, QStringList());
        // An empty list gives no buyer under any filter, so a record count would prove nothing.
        // Comparing the filter itself shows that the clicks did not set a new one.
        QCOMPARE(fdb->qkontrdok->filter(), u"id=0"_s);
        QVERIFY(fdb->qkontrdok->filtered());
    }

    void roleStoredAsText_data()
    {
        // Caption and stored text are separate columns because they differ in the "both" row.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("typ");
        QTest::newRow("Dostawca") << u"Dostawca"_s << u"Dostawca"_s;
        QTest::newRow("Odbiorca") << u"Odbiorca"_s << u"Odbiorca"_s;
        QTest::newRow("both") << u"Dodstawa i odbiorca"_s << u"Dostawca i odbiorca"_s;
    }

    void roleStoredAsText()
    {
        QFETCH(QString, choice);
        QFETCH(QString, typ);
        Fixture f(QList<Contractor> {});
        onModal([&](QWidget* list) {
            // The editor's handler has to be in place before "Dodaj kontraheta" is clicked,
            // because that click opens the editor. The list is confirmed only after the editor has
            // closed.
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nazwa"_s, u"Gospodarstwo Rolne Wiśniewscy"_s);
                typeInto(editor, u"NIP"_s, u"9121234567"_s);
                pick(radio(editor, choice));
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj kontraheta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // There is no where clause on purpose: the table must hold this one row and nothing else.
        QCOMPARE(sql(f.agro(), u"select Nazwa, NIP, typ from kontrahent"_s),
                 (QList<QVariantList> {{u"Gospodarstwo Rolne Wiśniewscy"_s, u"9121234567"_s, typ}}));
        // The next new contractor starts with the role chosen last.
        QVERIFY(radio(dkontr, choice)->isChecked());
    }

    // "Ok" on an untouched new contractor stores it with the role shown; "Anuluj" stores nothing.
    void emptyNewContractor_data()
    {
        QTest::addColumn<QString>("choice"); // empty: the role is left as shown
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<QVariantList>>("stored");
        // Empty QVariants stand for a name and NIP left blank; "Dostawca" is the role a fresh
        // editor shows.
        QTest::newRow("Ok, role as shown") << QString() << u"Ok"_s
                                           << QList<QVariantList> {{QVariant(), QVariant(), u"Dostawca"_s}};
        QTest::newRow("Ok, role chosen") << u"Odbiorca"_s << u"Ok"_s
                                         << QList<QVariantList> {{QVariant(), QVariant(), u"Odbiorca"_s}};
        QTest::newRow("Anuluj") << u"Odbiorca"_s << u"Anuluj"_s << QList<QVariantList> {};
    }

    void emptyNewContractor()
    {
        QFETCH(QString, choice);
        QFETCH(QString, button);
        QFETCH(QList<QVariantList>, stored);
        Fixture f(QList<Contractor> {});
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                if (!choice.isEmpty())
                    pick(radio(editor, choice));
                click(editor, button);
            });
            click(list, u"Dodaj kontraheta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // nullif turns an empty string into NULL, so the test accepts blank fields stored either
        // way.
        const auto rows = sql(f.agro(), u"select nullif(Nazwa, ''), nullif(NIP, ''), typ from kontrahent"_s);
        QCOMPARE(rows, stored);
        // The list must agree with the table: one row after "Ok", none after "Anuluj", so a
        // cancelled contractor leaves no blank row behind.
        QCOMPARE(lkontr->dataset()->RecordCount(), stored.size());
    }

    void newContractorBecomesBuyer()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nazwa"_s, u"Spółdzielnia Mleczarska"_s);
                typeInto(editor, u"Ulica, nr domu"_s, u"Mleczna 3"_s);
                typeInto(editor, u"Kod, poczta"_s, u"21-400 Łuków"_s);
                typeInto(editor, u"NIP"_s, u"8250007788"_s);
                auto* tabs = editor->findChild<QTabWidget*>();
                // The second page is brought to the front before typing into the memo, since a
                // widget on a hidden page cannot take the focus.
                tabs->setCurrentIndex(1);
                type(editor, u"DBMemo1"_s, u"odbiór w czwartki"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj kontraheta"_s);
            // Added where the list stood (the first row), and at once known by its key.
            QCOMPARE(lkontr->grid()->model()->index(0, 1).data().toString(), u"Spółdzielnia Mleczarska"_s);
            // The buyer is selected by id, so this click works only if the new row already carries
            // its database key without the list being reopened.
            clickRow(0);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        f.expectBuyer(u"Spółdzielnia Mleczarska"_s);
        // Uwagi is not among the columns expectBuyer compares, so it is checked here.
        QCOMPARE(sqlValue(f.agro(), u"select Uwagi from kontrahent where Nazwa = ?"_s, {u"Spółdzielnia Mleczarska"_s})
                     .toString(),
                 u"odbiór w czwartki"_s);
        QCOMPARE(fdb->qkontrdok->value(u"id"_s).toLongLong(), f.idOf(u"Spółdzielnia Mleczarska"_s));
    }

    void buyerSeesChangesAndDeletion()
    {
        Fixture f;
        // The second contractor is the buyer of the document being written.
        const QString filter = u"id="_s + QString::number(f.idOf(kSeed[1].name));
        // Only the text is replaced; filtering was already switched on by the Fixture. With an id
        // of 2 the filter reads "id=2".
        fdb->qkontrdok->setFilter(filter);
        onModal([&](QWidget* list) {
            clickRow(1);
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Ulica, nr domu"_s, u"Młyńska 9"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj kontrahenta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        f.expectBuyer(kSeed[1].name);
        // expectBuyer only shows that the selection and the database agree, which they would also
        // do if the edit had been lost. This line pins the new street.
        QCOMPARE(fdb->qkontrdok->value(u"Ulica"_s).toString(), u"Młyńska 9"_s);

        // The same windows are opened a second time, so the deletion works on the contractor
        // edited above.
        onModal([&](QWidget* list) {
            clickRow(1);
            click(list, u"Usuń  kontrahenta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // It was the clicked one, and now it is gone: the selection keeps its filter and is empty.
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from kontrahent"_s).toInt(), 2);
        QCOMPARE(fdb->qkontrdok->RecordCount(), 0);
        // Clicking row 1 sets a filter for the same contractor, so this also requires the list to
        // write it in the same form, "id=" and the number without spaces.
        QCOMPARE(fdb->qkontrdok->filter(), filter);
    }

    void buyerOfDocumentsNotDeleted_data()
    {
        QTest::addColumn<int>("documents"); // documents naming the first contractor as buyer
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << u"Kontrahent jest nabywcą na 1 dokumencie (Faktura Vat 1/2014); nie usunięto."_s;
        // The message counts all seven documents but names only the first five, followed by an
        // ellipsis. The noun changes with the number as well: "dokumencie" for one, "dokumentach"
        // for seven.
        QTest::newRow("seven")
            << 7
            << u"Kontrahent jest nabywcą na 7 dokumentach (Faktura Vat 1/2014, Faktura Vat 2/2014, Faktura Vat "
               "3/2014, Faktura Vat 4/2014, Faktura Vat 5/2014, …); nie usunięto."_s;
    }

    // A contractor who is the buyer of a document stays, and so does the document's buyer;
    // another contractor's documents do not hold him.
    void buyerOfDocumentsNotDeleted()
    {
        QFETCH(int, documents);
        QFETCH(QString, shown);
        Fixture f;
        const qlonglong id = f.idOf(kSeed[0].name), other = f.idOf(kSeed[1].name);
        // Documents are written through lumivara() and contractors through agro(), so the check
        // before a deletion has to look beyond the contractors' own database.
        const QString insert = u"insert into dokumenty (\"Typ dokumentu\", \"Nr dokumentu\", idkontr) "
                               "values (?, ?, ?)"_s;
        // Present in every case, even "none": there the first contractor must be deleted although
        // a document names somebody else.
        sqlExec(f.lumivara(), insert, {u"Rachunek"_s, u"9/2014"_s, other});
        for (int i = 1; i <= documents; ++i)
            sqlExec(f.lumivara(), insert, {u"Faktura Vat"_s, u"%1/2014"_s.arg(i), id});
        QStringList messages;
        onModal([&](QWidget* list) {
            clickRow(0);
            messages = messagesWhile([&] { click(list, u"Usuń  kontrahenta"_s); });
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        QCOMPARE(messages, shown.isEmpty() ? QStringList() : QStringList {shown});
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from kontrahent where id = ?"_s, {id}).toInt(), documents ? 1 : 0);
        // Three contractors were seeded, so two remain when the deletion goes through and three
        // when it is refused.
        QCOMPARE(lkontr->dataset()->RecordCount(), documents ? 3 : 2);
        QCOMPARE(sqlValue(f.lumivara(), u"select count(*) from dokumenty where idkontr = ?"_s, {id}).toInt(), documents);
        QCOMPARE(sqlValue(f.lumivara(), u"select count(*) from dokumenty where idkontr = ?"_s, {other}).toInt(), 1);
    }

    void editShowsStoredRole_data()
    {
        // Rows 0, 1 and 2 follow the order of roles in kSeed; "shown" is the caption, not the
        // stored text.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Odbiorca") << 0 << u"Odbiorca"_s;
        QTest::newRow("both") << 1 << u"Dodstawa i odbiorca"_s;
        QTest::newRow("Dostawca") << 2 << u"Dostawca"_s;
    }

    void editShowsStoredRole()
    {
        QFETCH(int, row);
        QFETCH(QString, shown);
        Fixture f;
        // Takes all columns, ordered by id, so the comparison at the end notices a change in any
        // field and does not depend on the order in which rows come back.
        const auto before = sql(f.agro(), u"select * from kontrahent order by id"_s);
        onModal([&](QWidget* list) {
            clickRow(row);
            onModal([&](QWidget* editor) {
                QVERIFY(radio(editor, shown)->isChecked());
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj kontrahenta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        // Confirming without a change writes nothing.
        QCOMPARE(sql(f.agro(), u"select * from kontrahent order by id"_s), before);
    }

    void editChangesRole()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            clickRow(0);
            onModal([&](QWidget* editor) {
                pick(radio(editor, u"Dostawca"_s));
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj kontrahenta"_s);
            click(list, u"Ok"_s);
        });
        lkontr->showModal();
        QCOMPARE(sqlValue(f.agro(), u"select typ from kontrahent where Nazwa = ?"_s, {kSeed[0].name}).toString(),
                 u"Dostawca"_s);
        // The changed contractor and Nasiona Bis make two. A third would mean the edit had reached
        // another row as well; "Dostawca i odbiorca" does not equal 'Dostawca' and is not counted.
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from kontrahent where typ = 'Dostawca'"_s).toInt(), 2);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestKontr)
#include "tst_kontr.moc"
