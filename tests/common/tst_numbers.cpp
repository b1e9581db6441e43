// Numbers typed into the real boxes of the program's windows: read the same way in every
// box, stored exactly as typed, or refused with the editor left open and nothing stored;
// a value shown and left alone is never written back. Read back with SQL of the test's own.
#include "app/windowtable.h"
#include "common/dbcontrols.h"
#include "common/datebox.h"
#include "common/numberbox.h"
#include "tests/documents/doctest.h"
#include "documents/dokumenty.h"
#include "documents/fldok.h"
#include "documents/fnrdok.h"
#include "farm/fldzial.h"
#include "fieldwork/fppol.h"
#include "warehouse/flchem.h"
#include "warehouse/flmatsiew.h"
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QCheckBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;
using namespace gz::test::docs;

namespace {

// A document kind's counter set high, and one stock with one ingredient.
void seed(const TestFolder& t)
{
    seedBasics(t);
    sqlExec(t.agro(), u"insert into chemia (id, Nazwa, Typ) values (100, 'Saletra', 'Nawóz')"_s);
    sqlExec(t.agro(), u"insert into chskl (id, idchem, \"Składnik\", Zawart) values (200, 100, 'Azot (N)', 34)"_s);
}

// How a farmer reaches each editor, and where its row is read back from.
struct Route {
    std::function<void(const std::function<void(QWidget*)>&)> open;
    QString db; // "agro" or "lumivara"
    QString readBack;
};

Route route(const QString& name)
{
    if (name == u"plot")
        return {[](const auto& step) {
                    onModal([&](QWidget* list) {
                        onModal(step);
                        click(list, u"Dodaj działkę"_s);
                        click(list, u"Ok"_s);
                    });
                    ldzial->showModal();
                },
                u"agro"_s, u"select pow2 from dzialki"_s};
    if (name == u"seed")
        return {[](const auto& step) {
                    onModal([&](QWidget* list) {
                        onModal(step);
                        click(list, u"Dodaj materiał"_s);
                        click(list, u"Ok"_s);
                    });
                    lmatsiew->showModal();
                },
                u"agro"_s, u"select \"Sugerowana cena\" from matersiew"_s};
    if (name == u"ingredient")
        return {[](const auto& step) {
                    onModal([&](QWidget* list) {
                        onModal([&](QWidget* editor) {
                            onModal(step);
                            click(editor, u"Edytuj"_s);
                            click(editor, u"Ok"_s);
                        });
                        click(list, u"Edytuj"_s);
                        click(list, u"Ok"_s);
                    });
                    lchem->showModal();
                },
                u"agro"_s, u"select Zawart from chskl where id = 200"_s};
    if (name == u"counter")
        return {[](const auto& step) {
                    onModal(step);
                    nrdok->showModal();
                },
                u"lumivara"_s, u"select \"1\" from nr"_s};
    // A position of a new invoice: "Dodaj produkt" begins it with quantity 1 and price 0.
    return {[](const auto& step) {
                onModal([&](QWidget* editor) {
                    onModal(step);
                    click(editor, u"Dodaj produkt"_s);
                    click(editor, u"Anuluj"_s); // the positions stay, stored by their own "Ok"
                });
                gl->action(u"faktura"_s)->trigger();
            },
            u"lumivara"_s, name == u"price" ? u"select \"Cena netto\" from zestaw"_s : u"select \"Ilość\" from zestaw"_s};
}

// Types a date into a picker part by part, as the farmer does.
void typeDate(QWidget* window, const QString& name, const QDate& d)
{
    auto* box = window->findChild<gz::DateBox*>(name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, d.toString(u"dd.MM.yyyy"_s));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->date(), d);
}

} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinPolishLocale(); }

    void typedIntoWindows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("stored"); // what the table holds afterwards
        QTest::addColumn<QString>("message");     // empty: taken without a word
        const QString nb = QString(QChar(0x00A0));
        const QString quantity = u"Ilość: podaj liczbę od 0,0001 do 1"_s + nb + u"000"_s + nb + u"000"_s + nb
            + u"000, najwyżej 4 cyfry po przecinku."_s;
        auto row = [](const char* tag, const char* where, const char* label, const QString& text,
                      const QVariantList& stored, const QString& message = {}) {
            QTest::newRow(tag) << QString::fromLatin1(where) << QString::fromUtf8(label) << text << stored << message;
        };
        row("plot area with a dot", "plot", "Powierzchnia", u"1.5"_s, {1.5});
        row("plot area with a comma", "plot", "Powierzchnia", u"12,125"_s, {12.125});
        row("plot area grouped", "plot", "Powierzchnia", u"1 250"_s, {1250.0});
        row("plot area below zero", "plot", "Powierzchnia", u"-1"_s, {},
            u"Powierzchnia: podaj liczbę od 0 do 99"_s + nb + u"999 ha, najwyżej 4 cyfry po przecinku."_s);
        row("plot area: dot or thousands", "plot", "Powierzchnia", u"1.250"_s, {},
            u"Powierzchnia: „1.250” można czytać jako 1250 albo jako 1,25. Wpisz 1250 (tysiące oddzielone spacją) albo 1,25 (z przecinkiem)."_s);
        row("suggested price with a dot", "seed", "Sugerowana cena", u"389.90"_s, {389.9});
        row("suggested price 1e300", "seed", "Sugerowana cena", u"1e300"_s, {},
            u"Sugerowana cena: „1e300” nie jest liczbą. Podaj liczbę od 0 do 1"_s + nb + u"000"_s + nb + u"000"_s + nb
                + u"000 zł."_s);
        row("quantity past the old cap", "quantity", "Ilość", u"150000"_s, {150000.0});
        row("quantity with four decimals", "quantity", "Ilość", u"2,345"_s, {2.345});
        row("quantity below zero", "quantity", "Ilość", u"-3"_s, {}, quantity);
        row("quantity in letters", "quantity", "Ilość", u"abc"_s, {},
            u"Ilość: „abc” nie jest liczbą. Podaj liczbę od 0,0001 do 1"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000."_s);
        row("quantity erased", "quantity", "Ilość", QString(), {}, quantity);
        row("price 1e300", "price", "Cena netto", u"1e300"_s, {},
            u"Cena netto: „1e300” nie jest liczbą. Podaj liczbę od 0 do 1"_s + nb + u"000"_s + nb + u"000"_s + nb
                + u"000 zł."_s);
        row("price too large", "price", "Cena netto", u"1000000000,01"_s, {},
            u"Cena netto: podaj liczbę od 0 do 1"_s + nb + u"000"_s + nb + u"000"_s + nb
                + u"000 zł, najwyżej 4 cyfry po przecinku."_s);
        row("ingredient content 150 %", "ingredient", "Zawartość", u"150"_s, {34.0},
            u"Zawartość: podaj liczbę od 0 do 100, najwyżej 4 cyfry po przecinku."_s);
        row("ingredient content 12,5 %", "ingredient", "Zawartość", u"12,5"_s, {12.5});
        row("largest counter", "counter", "Faktura", u"999 999 999"_s, {qlonglong(999999999)});
        row("counter past the largest", "counter", "Faktura", u"9223372036854775807"_s, {qlonglong(12)},
            u"Faktura: podaj liczbę całkowitą od 0 do 999"_s + nb + u"999"_s + nb + u"999."_s);
    }

    void typedIntoWindows()
    {
        QFETCH(QString, where);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QVariantList, stored);
        QFETCH(QString, message);
        Program p(seed);
        const Route r = route(where);
        QStringList said;
        bool stayedOpen = false;
        r.open([&](QWidget* editor) {
            QVERIFY(qobject_cast<gz::NumberBox*>(fieldByLabel(editor, label)));
            typeInto(editor, label, text);
            said = messagesWhile([&] { click(editor, u"Ok"_s); });
            stayedOpen = editor->isVisible();
            if (stayedOpen && button(editor, u"Anuluj"_s)->isVisible()) {
                click(editor, u"Anuluj"_s);
            } else if (stayedOpen) { // the numbering window has only "Ok": the farmer types the number back
                typeInto(editor, label, u"12"_s);
                click(editor, u"Ok"_s);
            }
        });
        QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(stayedOpen, !message.isEmpty());
        QVariantList got;
        for (const QVariantList& row : sql(r.db == u"agro" ? p.agro() : p.lumivara(), r.readBack))
            got << row.value(0);
        QCOMPARE(got, stored);
    }

    // A position confirmed without a change keeps its stored quantity and price, however
    // many decimals they have or however far past what a box takes.
    void untouchedValuesAreNotWritten()
    {
        Program p([](const TestFolder& t) {
            seedBasics(t);
            seedDocument(t, u"Faktura Vat"_s, u"1/2014"_s, {{u"Żyto"_s, 12.34567, -5, 23}});
        });
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                onModal([&](QWidget* position) {
                    typeInto(position, u"Nazwa"_s, u"Owies"_s);
                    click(position, u"Ok"_s);
                });
                click(editor, u"Edytuj produkt"_s);
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj dokument"_s);
            click(list, u"Ok"_s);
        });
        ldok->showModal();
        QCOMPARE(sql(p.lumivara(), u"select Nazwa, \"Cena netto\", \"Ilość\" from zestaw"_s),
                 (QList<QVariantList> {{u"Owies"_s, 12.34567, -5.0}}));
    }

    // A long text pasted into a one-line box is taken whole.
    void longPasteTakenWhole()
    {
        Program p(seed);
        const QString longText(40000, u'x');
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QApplication::clipboard()->setText(longText);
                auto* name = qobject_cast<QLineEdit*>(fieldByLabel(editor, u"Nr działki ewidencyjnej"_s));
                name->setFocus();
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(sqlValue(p.agro(), u"select length(nr) from dzialki"_s).toInt(), longText.size());
    }

    // A field work cannot end before it starts; a one-day work is fine.
    void workDates_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a day before the start") << QDate(2024, 9, 19) << false;
        QTest::newRow("the same day") << QDate(2024, 9, 20) << true;
    }
    void workDates()
    {
        QFETCH(QDate, end);
        QFETCH(bool, stored);
        Program p(seed);
        QStringList said;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* details) {
                typeDate(details, u"DateTimePicker1"_s, QDate(2024, 9, 20));
                typeDate(details, u"DateTimePicker2"_s, end);
                said = messagesWhile([&] { click(details, u"Ok"_s); });
                if (details->isVisible())
                    click(details, u"Anuluj"_s);
            });
            click(list, u"Dodaj pracę"_s);
            click(list, u"Ok"_s);
        });
        ppol->showModal();
        QCOMPARE(said, stored ? QStringList() : QStringList {u"Data zakończenia nie może być wcześniejsza niż data rozpoczęcia."_s});
        const QVariantList dates = stored ? QVariantList {u"2024-09-20"_s, end.toString(Qt::ISODate)}
                                          : QVariantList {QVariant(), QVariant()};
        QCOMPARE(sql(p.agro(), u"select datar, dataz from prace order by id desc limit 1"_s).value(0), dates);
    }

    // A document's total is summed exactly up to its bound; past it the print is refused
    // instead of showing a wrapped-round amount.
    void documentTotalBound()
    {
        const gz::money::Line largest {gz::num::kMaxAmount, 1, {}};
        std::vector<gz::money::Line> positions(10000, largest);
        QCOMPARE(gz::docs::summarize(positions).kwota, 1e13);
        positions.push_back({0.01, 1, {}});
        QVERIFY_THROWS_EXCEPTION(gz::DbError, gz::docs::summarize(positions));
    }

    // Every control of every window bound to a number column is the number box.
    void everyNumberColumnHasTheNumberBox()
    {
        Program p(seed);
        QStringList wrong;
        int bound = 0;
        for (const gz::WindowEntry& e : gz::programWindows()) {
            QWidget* w = gl->findChild<QWidget*>(e.name);
            QVERIFY2(w, qPrintable(e.name));
            for (gz::FieldLink* link : w->findChildren<gz::FieldLink*>()) {
                gz::Dataset* ds = link->dataset();
                if (!ds || !ds->hasField(link->field()))
                    continue;
                const gz::ColType t = ds->fieldType(ds->fieldIndex(link->field()));
                if (t != gz::ColType::Integer && t != gz::ColType::Real)
                    continue;
                if (qobject_cast<QCheckBox*>(link->parent()))
                    continue; // a 0/1 mark is a check box, not a number typed
                ++bound;
                if (!qobject_cast<gz::NumberBox*>(link->parent()))
                    wrong << e.name + u'.' + link->parent()->objectName() + u" ("_s + link->field() + u')';
            }
        }
        QVERIFY(bound > 0);
        QCOMPARE(wrong, QStringList());
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
