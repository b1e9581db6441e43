// The simple dictionaries share the list-and-editor behaviour: each case below runs on
// every one of them through its real buttons and fields, and reads the result back from
// the database file itself.
#include "data/fdb.h"
#include "fieldwork/fltypr.h"
#include "fieldwork/ftypr.h"
#include "people/fdkontr.h"
#include "people/fdprac.h"
#include "people/flkontr.h"
#include "people/flprac.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "warehouse/fdmatsiew.h"
#include "warehouse/fkont.h"
#include "warehouse/flkont.h"
#include "warehouse/flmatsiew.h"
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

struct Dict {
    QString table;      // its table in agro.db
    QString nameColumn; // the text column typed into in these cases
    QString nameLabel;  // the label of that column's field in the editor
    int rowsAddedUntyped; // rows "Ok" adds when nothing was typed (defaults set by the list)
    QStringList windows;  // the list window first, then its editor
};

const Dict& dict(const QString& name)
{
    static const QHash<QString, Dict> all {
        {u"typr"_s, {u"typr"_s, u"Nazwa"_s, u"Nazwa"_s, 0, {u"ltypr"_s, u"typr"_s}}},
        {u"matsiew"_s, {u"matersiew"_s, u"Nazwa"_s, u"Nazwa"_s, 0, {u"lmatsiew"_s, u"dmatsiew"_s}}},
        {u"kont"_s, {u"kontener"_s, u"Nazwa"_s, u"Nazwa"_s, 0, {u"lkont"_s, u"kont"_s}}},
        {u"prac"_s, {u"pracownicy"_s, u"nazwisko"_s, u"Nazwisko"_s, 1, {u"lprac"_s, u"dprac"_s}}},
        {u"kontr"_s, {u"kontrahent"_s, u"Nazwa"_s, u"Nazwa"_s, 1, {u"lkontr"_s, u"dkontr"_s}}},
    };
    return all.find(name).value();
}

// A program folder whose dictionary table holds exactly the given names when the data
// module opens it, and the dictionary's two windows created as at start-up.
class Fixture : public AppFixture
{
public:
    Fixture(const QString& dictName, const QStringList& names)
        : AppFixture(dict(dictName).windows, [&](const TestFolder& f) {
              const Dict& d = dict(dictName);
              sqlExec(f.agro(), u"delete from \"%1\""_s.arg(d.table));
              for (const QString& n : names)
                  sqlExec(f.agro(), u"insert into \"%1\" (\"%2\") values (?)"_s.arg(d.table, d.nameColumn), {n});
          }),
          d(dict(dictName)),
          list(qobject_cast<gz::ListWindow*>(window(d.windows.first())))
    {
    }
    QStringList stored() const
    {
        QStringList out;
        for (const auto& row : sql(agro(), u"select \"%1\" from \"%2\" order by rowid"_s.arg(d.nameColumn, d.table)))
            out << row.value(0).toString();
        return out;
    }
    int count() const
    {
        return sqlValue(agro(), u"select count(*) from \"%1\""_s.arg(d.table)).toInt();
    }
    const Dict& d;
    gz::ListWindow* list;
};

// Types into the editor's name field and closes the editor with the given button.
void typeName(QWidget* editor, const QString& label, const QString& text, const QString& closeWith)
{
    QWidget* f = fieldByLabel(editor, label);
    QVERIFY2(f, qPrintable(u"no field labelled "_s + label));
    type(editor, f->objectName(), text);
    click(editor, closeWith);
}

QStringList topBarTexts(gz::ListWindow* list)
{
    QStringList out;
    for (int i = 0; i < list->topBar()->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(list->topBar()->itemAt(i)->widget()); b && !b->isHidden())
            out << b->text();
    return out;
}

void addDicts()
{
    for (const char* n : {"typr", "matsiew", "kont", "prac", "kontr"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

} // namespace

class TestDictionaries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void windowTexts_data();
    void windowTexts();
    void addStoresTypedRow_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void addStoresTypedRow();
    void addUntypedAddsOnlyDefaults_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void addUntypedAddsOnlyDefaults();
    void addCancelledLeavesList_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void addCancelledLeavesList();
    void editChangesSelectedRow_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void editChangesSelectedRow();
    void editCancelledKeepsRow_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void editCancelledKeepsRow();
    void editOnEmptyListBeginsRow_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void editOnEmptyListBeginsRow();
    void deleteWritesAtOnce_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void deleteWritesAtOnce();
    void deleteOnEmptyListDoesNothing_data() { QTest::addColumn<QString>("dict"); addDicts(); }
    void deleteOnEmptyListDoesNothing();
};

void TestDictionaries::windowTexts_data()
{
    QTest::addColumn<QString>("dict");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("editorCaption");
    QTest::addColumn<QStringList>("tabs");

    QTest::newRow("typr") << u"typr"_s << u"Lista typów prac polowych"_s
                          << QStringList {u"Dodaj pracę"_s, u"Edytuj pracę"_s, u"Usuń  pracę"_s}
                          << QStringList {u"Nazwa"_s, u"Zbior"_s, u"siew"_s, u"likup"_s, u"kosz"_s, u"orka"_s,
                                          u"stogi"_s, u"wlok"_s, u"miesza"_s, u"walow"_s, u"maszyny"_s,
                                          u"osoby"_s, u"chemia"_s}
                          << false << u"Prace polowe"_s << QStringList {u"Paramety pracy"_s};
    QTest::newRow("matsiew") << u"matsiew"_s << u"Materiały siewne"_s
                             << QStringList {u"Dodaj materiał"_s, u"Edytuj materiał"_s, u"Usuń  materiał"_s,
                                             u"Drukuj"_s}
                             << QStringList {u"Nazwa"_s, u"Roślina"_s, u"Jednostka"_s, u"Sugerowana cena"_s,
                                             u"Opłata za materiał własny"_s}
                             << false << u"Materiały siewne"_s << QStringList {u"Dane materiału"_s};
    QTest::newRow("kont") << u"kont"_s << u"Kontenery"_s
                          << QStringList {u"Dodaj kontener"_s, u"Edytuj kontener"_s, u"Usuń  kontener"_s}
                          << QStringList {u"Nazwa"_s, u"Symbol"_s} << false << u"Dane kontenera"_s
                          << QStringList {u"Kontener"_s};
    QTest::newRow("prac") << u"prac"_s << u"Lista pracowników"_s
                          << QStringList {u"Dodaj pracownika"_s, u"Edytuj pracownika"_s, u"Usuń pracownika"_s}
                          << QStringList {u"Nazwisko"_s, u"Imię"_s, u"Adres"_s, u"Poczta"_s,
                                          u"Wynagrodzenie godzina"_s, u"Wynagrodzenie etat"_s, u"Dostępny od"_s,
                                          u"Dostępny do"_s, u"Szkolenie od"_s, u"Szkolenie do"_s}
                          << true << u"Dane pracownika"_s << QStringList {u"Pracownik"_s};
    QTest::newRow("kontr") << u"kontr"_s << u"Kontrahenci"_s
                           << QStringList {u"Dodaj kontraheta"_s, u"Edytuj kontrahenta"_s, u"Usuń  kontrahenta"_s}
                           << QStringList {u"Nazwa"_s, u"NIP"_s, u"Nr konta"_s, u"Telefon"_s, u"Ulica"_s}
                           << false << u"Kontrahent"_s << QStringList {u"Dane podstawowe"_s, u"Uwagi"_s};
}

void TestDictionaries::windowTexts()
{
    QFETCH(QString, dict);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, columns);
    QFETCH(bool, cancelShown);
    QFETCH(QString, editorCaption);
    QFETCH(QStringList, tabs);
    Fixture f(dict, {});
    QCOMPARE(f.list->windowTitle(), caption);
    QCOMPARE(topBarTexts(f.list), buttons);
    QCOMPARE(headers(f.list->grid()), columns);
    QCOMPARE(f.list->grid()->columnWidth(0), 20);
    QCOMPARE(f.list->okButton()->text(), u"Ok"_s);
    QCOMPARE(!f.list->cancelButton()->isHidden(), cancelShown);
    QCOMPARE(f.list->addButton()->objectName(), u"AdvGlowButton3"_s);
    QCOMPARE(f.list->deleteButton()->objectName(), u"AdvGlowButton5"_s);
    QCOMPARE(f.list->okButton()->objectName(), u"AdvGlowButton1"_s);

    gz::EditorWindow* e = f.list->editor();
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), editorCaption);
    QStringList shownTabs;
    for (int i = 0; i < e->tabs()->count(); ++i)
        shownTabs << e->tabs()->tabText(i);
    QCOMPARE(shownTabs, tabs);
    QCOMPARE(e->okButton()->text(), u"Ok"_s);
    QCOMPARE(e->cancelButton()->text(), u"Anuluj"_s);
    QCOMPARE(e->okButton()->objectName(), u"AdvGlowButton1"_s);
    QCOMPARE(e->cancelButton()->objectName(), u"AdvGlowButton2"_s);
    // Every label names a field.
    for (QLabel* l : e->findChildren<QLabel*>())
        if (!l->wordWrap())
            QVERIFY2(l->buddy(), qPrintable(u"label without its field: "_s + l->text()));
}

void TestDictionaries::addStoresTypedRow()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s});
    onModal([&](QWidget* list) {
        onModal([&](QWidget* editor) { typeName(editor, f.d.nameLabel, u"Żyto 'ozime'"_s, u"Ok"_s); });
        click(list, f.list->addButton()->text());
        QCOMPARE(f.list->dataset()->RecordCount(), 2);
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Żyto 'ozime'"_s}));
    QCOMPARE(f.list->dataset()->pendingCount(), 0);
}

void TestDictionaries::addUntypedAddsOnlyDefaults()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s});
    onModal([&](QWidget* list) {
        onModal([&](QWidget* editor) { click(editor, u"Ok"_s); });
        click(list, f.list->addButton()->text());
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.count(), 1 + f.d.rowsAddedUntyped);
    QCOMPARE(f.list->dataset()->RecordCount(), 1 + f.d.rowsAddedUntyped);
}

void TestDictionaries::addCancelledLeavesList()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s, u"Drugi"_s});
    onModal([&](QWidget* list) {
        onModal([&](QWidget* editor) { typeName(editor, f.d.nameLabel, u"Porzucony"_s, u"Anuluj"_s); });
        click(list, f.list->addButton()->text());
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.list->dataset()->RecordCount(), 2);
    QCOMPARE(f.list->dataset()->state(), gz::Dataset::dsBrowse);
    QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Drugi"_s}));
    // Nothing is left pending to be written by a later save either.
    QCOMPARE(f.list->dataset()->pendingCount(), 0);
}

void TestDictionaries::editChangesSelectedRow()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s, u"Drugi"_s, u"Trzeci"_s});
    onModal([&](QWidget* list) {
        clickRow(f.list->grid(), 1);
        onModal([&](QWidget* editor) {
            QCOMPARE(qobject_cast<QLineEdit*>(fieldByLabel(editor, f.d.nameLabel))->text(), u"Drugi"_s);
            typeName(editor, f.d.nameLabel, u"Zmieniony"_s, u"Ok"_s);
        });
        click(list, f.list->editButton()->text());
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Zmieniony"_s, u"Trzeci"_s}));
    QCOMPARE(f.list->dataset()->value(f.d.nameColumn).toString(), u"Zmieniony"_s);
}

void TestDictionaries::editCancelledKeepsRow()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s, u"Drugi"_s});
    onModal([&](QWidget* list) {
        clickRow(f.list->grid(), 1);
        onModal([&](QWidget* editor) { typeName(editor, f.d.nameLabel, u"Zmieniony"_s, u"Anuluj"_s); });
        click(list, f.list->editButton()->text());
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Drugi"_s}));
    QCOMPARE(f.list->dataset()->value(f.d.nameColumn).toString(), u"Drugi"_s);
    QCOMPARE(f.list->dataset()->pendingCount(), 0);
}

void TestDictionaries::editOnEmptyListBeginsRow()
{
    QFETCH(QString, dict);
    Fixture f(dict, {});
    onModal([&](QWidget* list) {
        onModal([&](QWidget* editor) {
            QCOMPARE(qobject_cast<QLineEdit*>(fieldByLabel(editor, f.d.nameLabel))->text(), QString());
            typeName(editor, f.d.nameLabel, u"Nowy"_s, u"Ok"_s);
        });
        click(list, f.list->editButton()->text());
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.stored(), QStringList {u"Nowy"_s});
}

void TestDictionaries::deleteWritesAtOnce()
{
    QFETCH(QString, dict);
    Fixture f(dict, {u"Pierwszy"_s, u"Drugi"_s, u"Trzeci"_s});
    onModal([&](QWidget* list) {
        clickRow(f.list->grid(), 1);
        const QStringList messages = messagesWhile([&] { click(list, f.list->deleteButton()->text()); });
        QCOMPARE(messages, QStringList()); // no question asked
        // Written before the window closes, and the list's "Anuluj"/"Ok" does not undo it.
        QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Trzeci"_s}));
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(f.stored(), (QStringList {u"Pierwszy"_s, u"Trzeci"_s}));
    QCOMPARE(f.list->dataset()->RecordCount(), 2);
}

void TestDictionaries::deleteOnEmptyListDoesNothing()
{
    QFETCH(QString, dict);
    Fixture f(dict, {});
    QStringList messages;
    onModal([&](QWidget* list) {
        messages = messagesWhile([&] { click(list, f.list->deleteButton()->text()); });
        click(list, u"Ok"_s);
    });
    f.list->showModal();
    QCOMPARE(messages, QStringList());
    QCOMPARE(f.count(), 0);
}

QTEST_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
