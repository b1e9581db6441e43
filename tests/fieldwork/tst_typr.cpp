// Field-work types: the flags of a type, on the shipped list of types.
#include "data/fdb.h"
#include "fieldwork/fltypr.h"
#include "fieldwork/ftypr.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// The shipped databases, opened as at start-up, and the two windows.
struct Fixture : AppFixture {
    Fixture() : AppFixture({u"typr"_s, u"ltypr"_s}) {}
};

// Clicks a check box on its tick mark, where a hand would.
void tick(QCheckBox* c)
{
    QVERIFY(c);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->height() / 2, c->height() / 2));
}

QCheckBox* box(QWidget* editor, const QString& caption)
{
    for (QCheckBox* c : editor->findChildren<QCheckBox*>())
        if (c->text() == caption)
            return c;
    return nullptr;
}

const QStringList kFlagCaptions {u"Osoby"_s, u"Maszyny"_s, u"Chemia"_s, u"Siew"_s, u"Zbiór"_s, u"Koszenie"_s,
                                 u"Orka"_s, u"Wałowanie"_s, u"Włókowanie"_s, u"Likwiduje uprawy"_s,
                                 u"Ustawianie w stogi"_s, u"Przykrywa lub miesza z glebą nawozy naturalne"_s};
// Column of each caption above, in the same order.
const QStringList kFlagColumns {u"osoby"_s, u"maszyny"_s, u"chemia"_s, u"siew"_s, u"Zbior"_s, u"kosz"_s,
                                u"orka"_s, u"walow"_s, u"wlok"_s, u"likup"_s, u"stogi"_s, u"miesza"_s};

QVariantList storedFlags(const QString& db, const QString& name)
{
    QStringList cols;
    for (const QString& c : kFlagColumns)
        cols << u'"' + c + u'"';
    const auto rows = sql(db, u"select "_s + cols.join(u", "_s) + u" from typr where Nazwa = ?"_s, {name});
    return rows.isEmpty() ? QVariantList {} : rows.first();
}

} // namespace

class TestTypr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void editorLayout()
    {
        Fixture f;
        const auto frames = typr->findChildren<QGroupBox*>();
        QCOMPARE(frames.size(), 2);
        QStringList first, second;
        for (QCheckBox* c : frames[0]->findChildren<QCheckBox*>())
            first << c->text();
        for (QCheckBox* c : frames[1]->findChildren<QCheckBox*>())
            second << c->text();
        QCOMPARE(frames[0]->title(), u"Zasoby"_s);
        QCOMPARE(frames[1]->title(), u"Zasoby"_s);
        QCOMPARE(first, (QStringList {u"Osoby"_s, u"Maszyny"_s, u"Chemia"_s}));
        QCOMPARE(second.size(), 9);
        for (const QString& c : kFlagCaptions)
            QVERIFY2(box(typr, c), qPrintable(c));
        // The boxes of the second frame are walked down each column after the first row.
        const QStringList order {u"Osoby"_s, u"Maszyny"_s, u"Chemia"_s, u"Siew"_s, u"Zbiór"_s, u"Koszenie"_s,
                                 u"Orka"_s, u"Likwiduje uprawy"_s, u"Wałowanie"_s, u"Ustawianie w stogi"_s,
                                 u"Włókowanie"_s, u"Przykrywa lub miesza z glebą nawozy naturalne"_s};
        QWidget* w = typr->findChild<QLineEdit*>(u"DBEdit1"_s);
        QVERIFY(w);
        for (const QString& caption : order) {
            w = w->nextInFocusChain();
            while (w && !qobject_cast<QCheckBox*>(w) && w != typr)
                w = w->nextInFocusChain();
            QVERIFY(w);
            QCOMPARE(qobject_cast<QCheckBox*>(w)->text(), caption);
        }
    }

    void shippedTypesListed()
    {
        Fixture f;
        auto* m = bound(ltypr->grid())->model();
        QCOMPARE(m->rowCount(), sqlValue(f.agro(), u"select count(*) from typr"_s).toInt());
        QCOMPARE(m->index(0, 1).data().toString(), u"Orka"_s);
        // Columns in the list's order: Nazwa, Zbior, siew, likup, kosz, orka, ...
        QCOMPARE(m->index(0, 2).data().toString(), u"Nie"_s); // Zbior
        QCOMPARE(m->index(0, 4).data().toString(), u"Tak"_s); // likup
        QCOMPARE(m->index(0, 6).data().toString(), u"Tak"_s); // orka
    }

    void newTypeStoresItsFlags()
    {
        Fixture f;
        const int before = fdb->qtypr->RecordCount();
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                for (QCheckBox* c : editor->findChildren<QCheckBox*>())
                    QVERIFY(!c->isChecked());
                typeInto(editor, u"Nazwa"_s, u"Bronowanie pożniwne"_s);
                tick(box(editor, u"Maszyny"_s));
                tick(box(editor, u"Przykrywa lub miesza z glebą nawozy naturalne"_s));
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj pracę"_s);
            click(list, u"Ok"_s);
        });
        ltypr->showModal();
        QVariantList want;
        for (const QString& c : kFlagColumns)
            want << QVariant(qlonglong(c == u"maszyny"_s || c == u"miesza"_s ? 1 : 0));
        QCOMPARE(storedFlags(f.agro(), u"Bronowanie pożniwne"_s), want);
        // A new type goes to the end of the list.
        QCOMPARE(fdb->qtypr->RecordCount(), before + 1);
        QCOMPARE(ltypr->grid()->model()->index(before, 1).data().toString(), u"Bronowanie pożniwne"_s);
    }

    void editShowsAndChangesFlags()
    {
        Fixture f;
        const QVariantList before = storedFlags(f.agro(), u"Orka"_s);
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                for (int i = 0; i < kFlagCaptions.size(); ++i)
                    QCOMPARE(box(editor, kFlagCaptions[i])->isChecked(), before[i].toLongLong() != 0);
                tick(box(editor, u"Osoby"_s));
                tick(box(editor, u"Wałowanie"_s));
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj pracę"_s); // the first type, "Orka", is current
            click(list, u"Ok"_s);
        });
        ltypr->showModal();
        QVariantList want = before;
        want[0] = qlonglong(0); // osoby
        want[7] = qlonglong(1); // walow
        QCOMPARE(storedFlags(f.agro(), u"Orka"_s), want);
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from typr where Nazwa = 'Orka'"_s).toInt(), 1);
    }

    void deletingTypeLeavesWorks()
    {
        Fixture f;
        sqlExec(f.agro(), u"insert into prace (Nazwa, typ, nrdzialki) values ('Orka jesienna', 'Orka', '112/3')"_s);
        onModal([&](QWidget* list) {
            click(list, u"Usuń  pracę"_s); // "Orka", the first type, is current
            click(list, u"Ok"_s);
        });
        ltypr->showModal();
        QCOMPARE(sqlValue(f.agro(), u"select count(*) from typr where Nazwa = 'Orka'"_s).toInt(), 0);
        QCOMPARE(sqlValue(f.agro(), u"select typ from prace where Nazwa = 'Orka jesienna'"_s).toString(), u"Orka"_s);
    }

    void editCancelledRestoresFlags()
    {
        Fixture f;
        const QVariantList before = storedFlags(f.agro(), u"Orka"_s);
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                tick(box(editor, u"Siew"_s));
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Edytuj pracę"_s);
            click(list, u"Ok"_s);
        });
        ltypr->showModal();
        QCOMPARE(storedFlags(f.agro(), u"Orka"_s), before);
        QCOMPARE(fdb->qtypr->value(u"siew"_s).toBool(), false);
    }
};

QTEST_MAIN(TestTypr)
#include "tst_typr.moc"
