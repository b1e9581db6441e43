// Stocks of fertilizers and protection products: ids from the counter, the inner pages
// following the type box, the search, and the rows of ingredients and active substances
// that belong to their stock; results read back from agro.db itself.
#include "app/fgl.h"
#include "app/program.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "data/fdb.h"
#include "reports/fwydr.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "warehouse/fdchem.h"
#include "warehouse/fdchskl.h"
#include "warehouse/flchem.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// Four stocks, one of a type none of the three names, and the counter at 500. Stock 100
// has two ingredients, stock 101 one.
class Fixture : public AppFixture
{
public:
    Fixture()
        : AppFixture({u"lchem"_s, u"dchem"_s, u"dchskl"_s, u"wydr"_s}, [](const TestFolder& f) {
              sqlExec(f.agro(), u"update id set id = 500"_s);
              sqlExec(f.agro(), u"insert into chemia (id, Nazwa, Typ, Producent, Jednostka, Sugcena) values "
                                "(100, 'Saletra amonowa', 'Nawóz', 'Anwil', 'kg', 1.8), "
                                "(101, 'Topsin M 500 SC', 'Środek ochrony roślin', 'Nippon Soda', 'l', 95), "
                                "(102, 'Polifoska 6', 'Nawóz', null, 'kg', 2.1), "
                                "(103, 'Folia kiszonkowa', 'Pakowanie', 'O''Brien', 'szt', 300)"_s);
              sqlExec(f.agro(), u"insert into chskl (id, idchem, \"Składnik\", Zawart) values "
                                "(200, 100, 'Azot (N)', 34), (201, 100, 'Siarka (S)', 0.5), "
                                "(202, 101, 'tiofanat metylowy', 500)"_s);
          })
    {
    }
    QList<QVariantList> stocks() const
    {
        return sql(agro(), u"select id, Nazwa, Typ from chemia order by id"_s);
    }
    int counter() const { return sqlValue(agro(), u"select id from id"_s).toInt(); }
};

QStringList innerPages()
{
    QStringList out;
    for (int i = 0; i < dchem->PageControl2->count(); ++i)
        if (dchem->PageControl2->isTabVisible(i))
            out << dchem->PageControl2->tabText(i);
    return out;
}

// Picks an entry of a drop-down with the keyboard.
void choose(QComboBox* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    while (box->currentText() != text && box->currentIndex() < box->count() - 1)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), text);
}

void search(QWidget* list, const QString& where, const QString& text)
{
    choose(lchem->searchColumn(), where);
    type(list, lchem->searchText()->objectName(), text);
    click(list, u"Szukaj"_s);
}

const QStringList kFertilizerPages {u"Stosowanie"_s, u"Uwagi"_s, u"Składniki chemii"_s};
const QStringList kProtectionPages {u"Stosowanie"_s, u"Uwagi"_s, u"Substancje czynne"_s,
                                    u"Informacje o pestycydzie"_s};

} // namespace

class TestChem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }
    void cleanup() { gz::destroyProgram(); }

    void windowTexts()
    {
        Fixture f;
        QCOMPARE(lchem->windowTitle(), u"Nawozy i zapasy"_s);
        const QList<std::pair<QString, QString>> buttons {
            {u"Dodaj "_s, u"AdvGlowButton3"_s}, {u"Edytuj"_s, u"AdvGlowButton4"_s}, {u"Usuń  "_s, u"AdvGlowButton5"_s},
            {u"Drukuj"_s, u"AdvGlowButton2"_s}, {u"Szukaj"_s, u"AdvGlowButton1"_s}, {u"Ok"_s, u"AdvGlowButton6"_s}};
        QCOMPARE(wrongButtons(lchem, buttons), QStringList());
        QVERIFY(lchem->cancelButton()->isHidden());
        QCOMPARE(headers(lchem->grid()), (QStringList {u"Nazwa"_s, u"Typ"_s, u"Uwagi"_s, u"id"_s}));
        QComboBox* where = lchem->searchColumn();
        QCOMPARE(where->count(), 3);
        QCOMPARE(where->itemText(2), u"Producent"_s);
        QCOMPARE(where->currentText(), u"Nazwa"_s);
        QVERIFY(fieldByLabel(lchem, u"gdzie"_s) == where);

        QCOMPARE(dchem->windowTitle(), u"Szczegóły zapasu"_s);
        QCOMPARE(dchem->tabs()->count(), 1);
        QCOMPARE(dchem->tabs()->tabText(0), u"Parametry"_s);
        QStringList inner;
        for (int i = 0; i < dchem->PageControl2->count(); ++i)
            inner << dchem->PageControl2->tabText(i);
        QCOMPARE(inner, (QStringList {u"Stosowanie"_s, u"Uwagi"_s, u"Składniki chemii"_s, u"Substancje czynne"_s,
                                      u"Informacje o pestycydzie"_s}));
        QCOMPARE(fieldByLabel(dchem, u"Typ zapasu"_s), dchem->ComboBox1);
        QVERIFY(!dchem->ComboBox1->isEditable());
        QCOMPARE(dchem->ComboBox1->count(), 3);
        for (const QString& label : {u"Nazwa"_s, u"Producent"_s, u"Jednostka"_s, u"Okres karencji"_s,
                                     u"Okres prewencji"_s, u"Zezwolenia"_s})
            QVERIFY2(fieldByLabel(dchem, label), qPrintable(label));
        QCOMPARE(headers(dchem->ingredients->grid()),
                 (QStringList {u"id"_s, u"Składnik"_s, u"Zawart"_s, u"rodzajp"_s, u"rodzajp2"_s, u"okreskar"_s,
                               u"okrespre"_s, u"zezwol"_s, u"substczyn"_s}));
        QCOMPARE(dchem->ingredients->addButton()->text(), u"Dodaj"_s);
        QCOMPARE(dchem->ingredients->addButton()->objectName(), u"AdvGlowButton3"_s);
        QCOMPARE(dchem->ingredients->editButton()->text(), u"Edytuj"_s);
        QCOMPARE(dchem->ingredients->deleteButton()->text(), u"Usuń"_s);

        QCOMPARE(dchskl->windowTitle(), u"Składnik chemii"_s);
        QCOMPARE(dchskl->tabs()->tabText(0), u"Parametry"_s);
        QCOMPARE(fieldByLabel(dchskl, u"Składnik"_s), dchskl->ComboBox1);
        QVERIFY(dchskl->ComboBox1->isEditable());
        QCOMPARE(dchskl->ComboBox1->maxVisibleItems(), 17);
        QCOMPARE(dchskl->ComboBox1->count(), 13);
        QCOMPARE(dchskl->ComboBox1->itemText(7), u"Mangan |(Mn)"_s);
        QCOMPARE(fieldByLabel(dchskl, u"Zawartość"_s), dchskl->Zawart);
        QCOMPARE(fieldByLabel(dchskl, u"% wag"_s), dchskl->Zawart);
        for (gz::EditorWindow* e : {static_cast<gz::EditorWindow*>(dchem), static_cast<gz::EditorWindow*>(dchskl)})
            for (QLabel* l : e->findChildren<QLabel*>())
                QVERIFY2(l->buddy(), qPrintable(u"label without its field: "_s + l->text()));
    }

    // A new stock opens as a fertilizer; the pages follow the type box at once, before "Ok".
    void pagesFollowTheType()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QCOMPARE(dchem->ComboBox1->currentText(), u"Nawóz"_s);
                QCOMPARE(innerPages(), kFertilizerPages);
                choose(dchem->ComboBox1, u"Środek ochrony roślin"_s);
                QCOMPARE(innerPages(), kProtectionPages);
                choose(dchem->ComboBox1, u"Inne"_s);
                QCOMPARE(innerPages(), (QStringList {u"Stosowanie"_s, u"Uwagi"_s}));
                choose(dchem->ComboBox1, u"Środek ochrony roślin"_s);
                typeInto(editor, u"Nazwa"_s, u"Roundup 360"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj "_s);
            // Editing shows the pages of the stored type.
            clickRow(lchem->grid(), 0);
            onModal([&](QWidget* editor) {
                QCOMPARE(dchem->ComboBox1->currentText(), u"Nawóz"_s);
                QCOMPARE(innerPages(), kFertilizerPages);
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(f.stocks().last(), (QVariantList {500, u"Roundup 360"_s, u"Środek ochrony roślin"_s}));
    }

    // Ids come from the counter, one per stock begun: an abandoned stock leaves a gap.
    void consecutiveIdsWithAGap()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            const QStringList names {u"Mocznik"_s, u"Porzucony"_s, u"Kizeryt"_s};
            for (const QString& name : names) {
                onModal([&](QWidget* editor) {
                    typeInto(editor, u"Nazwa"_s, name);
                    const QStringList shown = messagesWhile([&] {
                        click(editor, name == u"Porzucony"_s ? u"Anuluj"_s : u"Ok"_s);
                    });
                    QCOMPARE(shown, QStringList()); // written and closed without a word
                    QVERIFY(!editor->isVisible());
                });
                click(list, u"Dodaj "_s);
            }
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        const auto rows = f.stocks();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[4], (QVariantList {500, u"Mocznik"_s, u"Nawóz"_s}));
        QCOMPARE(rows[5], (QVariantList {502, u"Kizeryt"_s, u"Nawóz"_s}));
        QCOMPARE(f.counter(), 503);
        QCOMPARE(column(lchem->grid(), 4).last(), u"502"_s); // listed in id order
    }

    // A type that is none of the three leaves the box as its last use left it, and "Ok"
    // stores that entry.
    void unknownTypeKeepsThePreviousEntry()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            clickRow(lchem->grid(), 1); // the protection product
            onModal([&](QWidget* editor) { click(editor, u"Anuluj"_s); });
            click(list, u"Edytuj"_s);
            clickRow(lchem->grid(), 3); // type "Pakowanie"
            onModal([&](QWidget* editor) {
                QCOMPARE(dchem->ComboBox1->currentText(), u"Środek ochrony roślin"_s);
                QCOMPARE(innerPages(), kProtectionPages);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(f.stocks()[3], (QVariantList {103, u"Folia kiszonkowa"_s, u"Środek ochrony roślin"_s}));
    }

    void deleteAtOnceAndNothingOnEmpty()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            clickRow(lchem->grid(), 2);
            click(list, u"Usuń  "_s);
            QCOMPARE(f.stocks().size(), 3);
            ::search(list, u"Nazwa"_s, u"nic takiego"_s);
            QCOMPARE(lchem->grid()->model()->rowCount(), 0);
            QCOMPARE(messagesWhile([&] { click(list, u"Usuń  "_s); }), QStringList());
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(f.stocks().size(), 3);
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from chemia where id = 102"_s).toInt(), 0);
    }

    void search_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name") << u"Nazwa"_s << u"pol"_s << QStringList {u"Polifoska 6"_s};
        QTest::newRow("name, only the start") << u"Nazwa"_s << u"amonowa"_s << QStringList {};
        QTest::newRow("type") << u"Typ"_s << u"Naw"_s << QStringList {u"Saletra amonowa"_s, u"Polifoska 6"_s};
        QTest::newRow("type, protection") << u"Typ"_s << u"Środek"_s << QStringList {u"Topsin M 500 SC"_s};
        QTest::newRow("producer") << u"Producent"_s << u"nip"_s << QStringList {u"Topsin M 500 SC"_s};
        QTest::newRow("producer with a quote") << u"Producent"_s << u"O'B"_s << QStringList {u"Folia kiszonkowa"_s};
        QTest::newRow("empty producer text skips no producer")
            << u"Producent"_s << QString()
            << QStringList {u"Saletra amonowa"_s, u"Topsin M 500 SC"_s, u"Folia kiszonkowa"_s};
    }

    // The search replaces the statement for good: the list, the printout and the field-work
    // pickers all see the rows found, still in id order.
    void search()
    {
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Fixture f;
        onModal([&](QWidget* list) {
            ::search(list, where, text);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        onModal([&](QWidget* list) { click(list, u"Ok"_s); });
        lchem->showModal(); // shown again: still the rows found
        QCOMPARE(column(lchem->grid(), 1), found);
        QCOMPARE(fdb->qchem->RecordCount(), found.size());
        const auto pages = wydr->layout(u"nazwozy"_s);
        QStringList printed;
        for (int p = 0; p < pages->pageCount(); ++p)
            for (const auto* item : pages->page(p).itemsOfBand(u"data"_s))
                if (item->rect.left() < 30) // the first column, "Nazwa"
                    printed << item->text;
        QCOMPARE(printed, found);
        QCOMPARE(f.stocks().size(), 4);
    }

    // The printout lists the stocks with their unit, price and producer.
    void printoutRows()
    {
        Fixture f;
        const auto pages = wydr->layout(u"nazwozy"_s);
        QCOMPARE(pages->pageCount(), 1);
        QStringList first;
        for (const auto* item : pages->page(0).itemsOfBand(u"data"_s))
            if (item->row == 0)
                first << item->text;
        QCOMPARE(first, (QStringList {u"Saletra amonowa"_s, u"Nawóz"_s, u"kg"_s, u"1,80"_s, u"Anwil"_s}));
    }

    // The ingredient page shows the open stock's rows only; a new ingredient belongs to it
    // and takes its id from the counter; "Edytuj" and "Usuń" work on the current row.
    void ingredientsOfTheOpenStock()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QCOMPARE(column(dchem->ingredients->grid(), 2), (QStringList {u"Azot (N)"_s, u"Siarka (S)"_s}));
                // A new ingredient chosen from the list.
                onModal([&](QWidget* ingredient) {
                    choose(dchskl->ComboBox1, u"Mangan |(Mn)"_s);
                    typeInto(ingredient, u"Zawartość"_s, u"12,5"_s);
                    click(ingredient, u"Ok"_s);
                });
                click(editor, u"Dodaj"_s);
                // One with its name left empty is stored all the same.
                onModal([&](QWidget* ingredient) {
                    QCOMPARE(dchskl->ComboBox1->currentText(), u"Mangan |(Mn)"_s); // as last used
                    type(ingredient, u"ComboBox1"_s, QString());
                    QTest::keyClick(dchskl->ComboBox1->lineEdit(), Qt::Key_Backspace);
                    QCOMPARE(dchskl->ComboBox1->currentText(), QString());
                    click(ingredient, u"Ok"_s);
                });
                click(editor, u"Dodaj"_s);
                // Editing the first ingredient's content keeps its name.
                clickRow(dchem->ingredients->grid(), 0);
                onModal([&](QWidget* ingredient) {
                    QCOMPARE(dchskl->ComboBox1->currentText(), u"Azot (N)"_s);
                    typeInto(ingredient, u"Zawartość"_s, u"32"_s);
                    click(ingredient, u"Ok"_s);
                });
                click(editor, u"Edytuj"_s);
                clickRow(dchem->ingredients->grid(), 1);
                click(editor, u"Usuń"_s);
                QCOMPARE(column(dchem->ingredients->grid(), 2), (QStringList {u"Azot (N)"_s, u"Mangan |(Mn)"_s, QString()}));
                // Written by the ingredient window, whatever the stock editor does now.
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            clickRow(lchem->grid(), 2);
            onModal([&](QWidget* editor) {
                QCOMPARE(column(dchem->ingredients->grid(), 2), QStringList()); // not the other stock's
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(sql(f.agro(), u"select id, idchem, \"Składnik\", Zawart from chskl order by id"_s),
                 (QList<QVariantList> {{200, 100, u"Azot (N)"_s, 32.0},
                                       {202, 101, u"tiofanat metylowy"_s, 500.0},
                                       {500, 100, u"Mangan |(Mn)"_s, 12.5},
                                       {501, 100, QVariant(), QVariant()}}));
        QCOMPARE(f.counter(), 502);
        QCOMPARE(fdb->qchskl->pendingCount(), 0);
    }

    // A new stock given an ingredient: "Ok" stores both, "Anuluj" neither, so that no
    // ingredient is left pointing at a stock that does not exist.
    void newStockWithIngredient_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<QVariantList>>("stock");
        QTest::addColumn<QList<QVariantList>>("ingredients");
        QTest::newRow("Ok") << u"Ok"_s << QList<QVariantList> {{500, u"Saletrzak"_s}}
                            << QList<QVariantList> {{501, 500, u"Azot (N)"_s}};
        QTest::newRow("Anuluj") << u"Anuluj"_s << QList<QVariantList> {} << QList<QVariantList> {};
    }

    void newStockWithIngredient()
    {
        QFETCH(QString, button);
        QFETCH(QList<QVariantList>, stock);
        QFETCH(QList<QVariantList>, ingredients);
        Fixture f;
        int shownAfter = -1;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nazwa"_s, u"Saletrzak"_s);
                onModal([&](QWidget* ingredient) {
                    choose(dchskl->ComboBox1, u"Azot (N)"_s);
                    typeInto(ingredient, u"Zawartość"_s, u"27"_s);
                    click(ingredient, u"Ok"_s);
                });
                click(editor, u"Dodaj"_s);
                click(editor, button);
            });
            QTest::mouseClick(lchem->addButton(), Qt::LeftButton);
            shownAfter = lchem->grid()->model()->rowCount();
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(sql(f.agro(), u"select id, Nazwa from chemia where id >= 500"_s), stock);
        QCOMPARE(sql(f.agro(), u"select id, idchem, \"Składnik\" from chskl where id >= 500"_s), ingredients);
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from chskl where idchem not in (select id from chemia)"_s).toInt(), 0);
        QCOMPARE(shownAfter, 4 + stock.size());
    }

    // "Usuń" of an ingredient refused by another program's lock: the ingredient stays in
    // the file and in the list, the stock's "Ok" leaves it there, and once the lock is
    // gone "Usuń" removes it alone.
    void lockedIngredientDeleteKeepsIt()
    {
        Fixture f;
        QStringList shown, listed, after;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                clickRow(dchem->ingredients->grid(), 1);
                {
                    WriteLock lock(f.agro());
                    shown = messagesWhile([&] { click(editor, u"Usuń"_s); });
                }
                listed = column(dchem->ingredients->grid(), 2);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj"_s);
            QCOMPARE(sqlValue(f.agro(), u"select count(*) from chskl where idchem = 100"_s).toInt(), 2);
            onModal([&](QWidget* editor) {
                clickRow(dchem->ingredients->grid(), 1);
                click(editor, u"Usuń"_s);
                after = column(dchem->ingredients->grid(), 2);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(shown, QStringList {u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s});
        QCOMPARE(listed, (QStringList {u"Azot (N)"_s, u"Siarka (S)"_s}));
        QCOMPARE(after, QStringList {u"Azot (N)"_s});
        QCOMPARE(sql(f.agro(), u"select id from chskl order by id"_s), (QList<QVariantList> {{200}, {202}}));
        QCOMPARE(f.stocks().size(), 4);
    }

    void badContentWritesNothing()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                onModal([&](QWidget* ingredient) {
                    typeInto(ingredient, u"Zawartość"_s, u"trochę"_s);
                    QCOMPARE(messagesWhile([&] { click(ingredient, u"Ok"_s); }),
                             QStringList {u"Zawartość: „trochę” nie jest liczbą. Podaj liczbę od 0 do 100."_s});
                    QVERIFY(ingredient->isVisible());
                    click(ingredient, u"Anuluj"_s);
                });
                click(editor, u"Edytuj"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(sqlValue(f.agro(), u"select Zawart from chskl where id = 200"_s).toDouble(), 34.0);
        QCOMPARE(fdb->qchskl->pendingCount(), 0);
    }

    // A protection product: its active substances with their content, and for each the
    // pre-harvest and prevention periods and the permits, stored with the stock's "Ok".
    void protectionProductInformation()
    {
        Fixture f;
        onModal([&](QWidget* list) {
            clickRow(lchem->grid(), 1);
            onModal([&](QWidget* editor) {
                dchem->PageControl2->setCurrentIndex(3);
                QCOMPARE(column(dchem->substances->grid(), 1), QStringList {u"tiofanat metylowy"_s});
                onModal([&](QWidget* substance) {
                    type(substance, u"ComboBox1"_s, u"tebukonazol"_s);
                    typeInto(substance, u"Zawartość"_s, u"25"_s);
                    click(substance, u"Ok"_s);
                });
                click(editor, u"AdvGlowButton6"_s); // "Dodaj" of "Substancje czynne"
                dchem->PageControl2->setCurrentIndex(4);
                QCOMPARE(column(dchem->pesticide->grid(), 1), (QStringList {u"tiofanat metylowy"_s, u"tebukonazol"_s}));
                clickRow(dchem->pesticide->grid(), 0);
                QVERIFY(dchem->okreskar->isEnabled());
                typeInto(editor, u"Okres karencji"_s, u"42"_s);
                typeInto(editor, u"Okres prewencji"_s, u"1"_s);
                typeInto(editor, u"Zezwolenia"_s, u"R-84/2014"_s);
                clickRow(dchem->pesticide->grid(), 1);
                typeInto(editor, u"Okres karencji"_s, u"35"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj"_s);
            // "Anuluj" drops period edits not yet stored.
            onModal([&](QWidget* editor) {
                dchem->PageControl2->setCurrentIndex(4);
                clickRow(dchem->pesticide->grid(), 0);
                typeInto(editor, u"Okres karencji"_s, u"7"_s);
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            // A product with no substances offers no period boxes to type into.
            clickRow(lchem->grid(), 3);
            onModal([&](QWidget* editor) {
                choose(dchem->ComboBox1, u"Środek ochrony roślin"_s);
                QVERIFY(!dchem->okreskar->isEnabled());
                QVERIFY(!dchem->zezwol->isEnabled());
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(sql(f.agro(), u"select idchem, \"Składnik\", Zawart, okreskar, okrespre, zezwol from chskl "
                               "where idchem = 101 order by id"_s),
                 (QList<QVariantList> {{101, u"tiofanat metylowy"_s, 500.0, 42, 1, u"R-84/2014"_s},
                                       {101, u"tebukonazol"_s, 25.0, 35, QVariant(), QVariant()}}));
        QCOMPARE(f.stocks()[1], (QVariantList {101, u"Topsin M 500 SC"_s, u"Środek ochrony roślin"_s}));
    }

    // The nutrients are offered for a fertilizer's ingredients, not for a protection
    // product's active substances, whichever was opened before.
    void substanceWindowOffersByKind_data()
    {
        QTest::addColumn<QList<int>>("stocks"); // rows of the list, opened in turn
        QTest::addColumn<int>("offered");       // entries offered on the last one
        QTest::newRow("fertilizer") << QList<int> {0} << 13;
        QTest::newRow("protection") << QList<int> {1} << 0;
        QTest::newRow("protection after fertilizer") << QList<int> {0, 1} << 0;
        QTest::newRow("fertilizer after protection") << QList<int> {1, 0} << 13;
    }

    void substanceWindowOffersByKind()
    {
        QFETCH(QList<int>, stocks);
        QFETCH(int, offered);
        Fixture f;
        int count = -1;
        QString text;
        onModal([&](QWidget* list) {
            for (int row : stocks) {
                clickRow(lchem->grid(), row);
                onModal([&](QWidget* editor) {
                    const bool fertilizer = dchem->ComboBox1->currentIndex() == 0;
                    onModal([&](QWidget* substance) {
                        count = dchskl->ComboBox1->count();
                        text = dchskl->ComboBox1->currentText();
                        click(substance, u"Anuluj"_s);
                    });
                    click(editor, fertilizer ? u"AdvGlowButton3"_s : u"AdvGlowButton6"_s);
                    click(editor, u"Anuluj"_s);
                });
                click(list, u"Edytuj"_s);
            }
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(count, offered);
        QCOMPARE(text, offered ? u"Azot (N)"_s : QString());
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from chskl"_s).toInt(), 3);
    }

    // The periods' unit follows the number typed: one day, otherwise days.
    void periodUnit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        for (const char* n : {"1", "01"})
            QTest::newRow(n) << QString::fromLatin1(n) << u"dzień"_s;
        for (const char* n : {"0", "2", "4", "5", "12", "14", "21", "22", ""})
            QTest::newRow(*n ? n : "empty") << QString::fromLatin1(n) << u"dni"_s;
    }

    void periodUnit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        Fixture f;
        QStringList units;
        onModal([&](QWidget* list) {
            clickRow(lchem->grid(), 1);
            onModal([&](QWidget* editor) {
                dchem->PageControl2->setCurrentIndex(4);
                clickRow(dchem->pesticide->grid(), 0);
                typeInto(editor, u"Okres karencji"_s, typed);
                typeInto(editor, u"Okres prewencji"_s, typed);
                units << dchem->okreskar->spec().unit << dchem->okrespre->spec().unit;
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj"_s);
            click(list, u"Ok"_s);
        });
        lchem->showModal();
        QCOMPARE(units, (QStringList {unit, unit}));
    }

    void menuEntry()
    {
        TestFolder folder;
        QCOMPARE(messagesWhile([] { gz::createProgram(); }), QStringList());
        QAction* a = gl->action(u"lNawozy"_s);
        QVERIFY(a && a->isEnabled());
        QString seen;
        onModal([&](QWidget* w) {
            seen = w->windowTitle();
            click(w, u"Ok"_s);
        });
        a->trigger();
        QCOMPARE(seen, u"Nawozy i zapasy"_s);
    }
};

QTEST_MAIN(TestChem)
#include "tst_chem.moc"
