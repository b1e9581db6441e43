// Every list shown to pick a row for a field work: Escape closes it without taking the row
// in view, and the work keeps what it had; "Ok" takes the row (the same table, so that the
// Escape cases cannot pass by a picker that takes nothing at all).
#include "common/windows.h"
#include "data/fdb.h"
#include "farm/fldzial.h"
#include "fieldwork/fllmasz.h"
#include "fieldwork/fppol.h"
#include "fieldwork/fszppol.h"
#include "fieldwork/fzestaw.h"
#include "people/flprac.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "warehouse/flchem.h"
#include "warehouse/flmatsiew.h"
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

const QStringList kWindows {u"lprac"_s, u"dprac"_s, u"lmatsiew"_s, u"dmatsiew"_s, u"lmasz"_s, u"llmasz"_s,
                            u"lchem"_s, u"dchem"_s, u"dchskl"_s, u"ldzial"_s, u"dzial"_s, u"zestaw"_s,
                            u"szzestaw"_s, u"nzestaw"_s, u"ppol"_s, u"szppol"_s};

// Two of everything to pick from, and one work (id 1) on plot "7" with nothing linked.
void seed(const TestFolder& f)
{
    const QString db = f.agro();
    for (const char* t : {"dzialki", "maszyny", "zestmasz", "pracownicy", "matersiew", "chemia", "prace",
                          "pzestmasz", "pmaszyny", "ppracownicy", "pmatersiew", "pnawozy", "psrodki"})
        sqlExec(db, u"delete from "_s + QString::fromLatin1(t));
    sqlExec(db, u"insert into dzialki (id, nr, pow2) values (11, '7', 0.5), (10, '12/3', 1.2345)"_s);
    sqlExec(db, u"insert into maszyny (Nazwa) values ('Ursus C-360'), ('Pług Kverneland')"_s);
    sqlExec(db, u"insert into zestmasz (id, Nazwa) values (1, 'Zestaw orkowy'), (2, 'Zestaw siewny')"_s);
    sqlExec(db, u"insert into pracownicy (nazwisko, imie) values ('Kowalski', 'Jan'), ('Nowak', 'Anna')"_s);
    sqlExec(db, u"insert into matersiew (Nazwa) values ('Pszenica Bogatka'), ('Żyto Dańkowskie')"_s);
    sqlExec(db, u"insert into chemia (id, Nazwa, Typ) values (100, 'Saletra amonowa', 'Nawóz'), "
                "(102, 'Polifoska', 'Nawóz'), (101, 'Topsin M', 'Środek ochrony roślin'), "
                "(104, 'Roundup', 'Środek ochrony roślin')"_s);
    sqlExec(db, u"insert into prace (id, Nazwa, nrdzialki, pow) values (1, 'Orka wiosenna', '7', 0.5)"_s);
}

// What the work holds: its plot and every resource linked to it.
QString workRecord(const QString& db)
{
    QStringList out;
    for (const QVariantList& r : sql(db, u"select nrdzialki, pow from prace where id = 1"_s))
        out << r[0].toString() + u' ' + r[1].toString();
    for (const char* t : {"pzestmasz", "pmaszyny", "pmatersiew", "pnawozy", "psrodki"})
        for (const QVariantList& r : sql(db, u"select Nazwa from %1 where id = 1"_s.arg(QString::fromLatin1(t))))
            out << QString::fromLatin1(t) + u' ' + r[0].toString();
    for (const QVariantList& r : sql(db, u"select nazwisko from ppracownicy where id = 1"_s))
        out << u"ppracownicy "_s + r[0].toString();
    return out.join(u"; "_s);
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void escapeTakesNothing_data()
    {
        QTest::addColumn<int>("tab");         // the page of the work's window
        QTest::addColumn<QString>("button");  // the button that shows the picker
        QTest::addColumn<bool>("escape");     // Escape, or "Ok"
        QTest::addColumn<QString>("taken");   // what the work holds afterwards
        const QString before = u"7 0.5"_s;
        const struct {
            const char* name;
            int tab;
            const char16_t* button;
            const char16_t* picked; // the second row, as the work holds it when taken
        } pickers[] = {
            {"plot", 0, u"AdvGlowButton24", u"12/3 1.2345"},
            {"machine set", 1, u"AdvGlowButton3", u"7 0.5; pzestmasz Zestaw siewny"},
            {"machine", 2, u"AdvGlowButton9", u"7 0.5; pmaszyny Pług Kverneland"},
            {"employee", 3, u"AdvGlowButton12", u"7 0.5; ppracownicy Nowak"},
            {"seed material", 4, u"AdvGlowButton15", u"7 0.5; pmatersiew Żyto Dańkowskie"},
            {"fertilizer", 5, u"AdvGlowButton18", u"7 0.5; pnawozy Polifoska"},
            {"protection product", 6, u"AdvGlowButton21", u"7 0.5; psrodki Roundup"},
        };
        for (const auto& p : pickers) {
            QTest::newRow(qPrintable(QString::fromLatin1(p.name) + u", Escape"_s))
                << p.tab << QString::fromUtf16(p.button) << true << before;
            QTest::newRow(qPrintable(QString::fromLatin1(p.name) + u", Ok"_s))
                << p.tab << QString::fromUtf16(p.button) << false << QString::fromUtf16(p.picked);
        }
    }

    // The farmer moves to the second row with the keyboard and leaves with Escape (or "Ok").
    void escapeTakesNothing()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(bool, escape);
        QFETCH(QString, taken);
        AppFixture f(kWindows, seed);
        bool pickerClosed = false;
        onModal([&](QWidget* list) {
            auto* works = qobject_cast<gz::ListWindow*>(list);
            works->grid()->setFocus();
            onModal([&](QWidget* details) {
                szppol->tabs()->setCurrentIndex(tab);
                onModal([&](QWidget* picker) {
                    auto* grid = qobject_cast<gz::ListWindow*>(picker)->grid();
                    clickRow(grid, 0);
                    QTest::keyClick(grid, Qt::Key_Down);
                    if (escape)
                        QTest::keyClick(grid, Qt::Key_Escape);
                    else
                        click(picker, u"Ok"_s);
                    pickerClosed = !picker->isVisible();
                });
                click(details, button);
                click(details, u"Ok"_s);
            });
            click(list, u"Edytuj pracę"_s);
            click(list, u"Ok"_s);
        });
        ppol->showModal();
        QVERIFY(pickerClosed);
        QCOMPARE(workRecord(f.agro()), taken);
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
