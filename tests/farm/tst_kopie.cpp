// Copies of the files made at start and from "Ustawienia" → "Kopie zapasowe…": the day's
// copy, the list and its rotation, restoring a copy, a damaged file found at start, a
// folder that cannot be written, and a copy written to another folder.
#include "app/fgl.h"
#include "app/program.h"
#include "data/backup.h"
#include "data/fdb.h"
#include "farm/fkopie.h"
#include "warehouse/flkont.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

QDateTime at(const QString& when)
{
    return QDateTime::fromString(when, u"yyyy-MM-dd HH:mm"_s);
}

QStringList copyFolders(const TestFolder& f)
{
    return QDir(f.file(u"kopie"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool allOpen()
{
    for (auto* d : fdb->agroDatasets())
        if (!d->Active())
            return false;
    for (auto* d : fdb->documentDatasets())
        if (!d->Active())
            return false;
    return true;
}

// Opens the window from the menu and runs `steps` in it, then closes it.
void inWindow(const std::function<void(QWidget*)>& steps)
{
    onModal([steps](QWidget* w) {
        steps(w);
        click(w, u"Zamknij"_s);
    });
    gl->action(u"Kopiezapasowe"_s)->trigger();
}

QTableWidget* listOf(QWidget* w)
{
    return w->findChild<QTableWidget*>(u"Lista"_s);
}

} // namespace

class TestKopie : public QObject
{
    Q_OBJECT
    QDateTime now;

    QStringList start()
    {
        return messagesWhile([] { gz::createProgram(); });
    }

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init() { gz::setBackupClock([this] { return now; }); }
    void cleanup()
    {
        gz::destroyProgram();
        gz::setBackupClock({});
    }

    // The first start of a day copies both files; later starts that day do not.
    void startCopiesOnceADay()
    {
        TestFolder folder;
        now = at(u"2026-12-15 08:12"_s);
        QCOMPARE(start(), QStringList());
        QCOMPARE(copyFolders(folder), QStringList {u"2026-12-15_0812"_s});
        QCOMPARE(QDir(folder.file(u"kopie/2026-12-15_0812"_s)).entryList(QDir::Files),
                 QStringList({u"agro.db"_s, u"lumivara"_s}));
        gz::destroyProgram();
        now = at(u"2026-12-15 17:00"_s);
        QCOMPARE(start(), QStringList());
        QCOMPARE(copyFolders(folder), QStringList {u"2026-12-15_0812"_s});
        gz::destroyProgram();
        now = at(u"2026-12-16 07:30"_s);
        QCOMPARE(start(), QStringList());
        QCOMPARE(copyFolders(folder), QStringList({u"2026-12-16_0730"_s, u"2026-12-15_0812"_s}));
        QVERIFY(allOpen());
    }

    // "Utwórz kopię teraz" on twelve days: the list shows the last ten, newest first,
    // with the rows of the main tables; the older folders are gone.
    void copiesAppearAndRotate()
    {
        TestFolder folder;
        sqlExec(folder.agro(), u"insert into kontrahent (nazwa) values ('Agro-Skup'), ('Mleczarnia')"_s);
        now = at(u"2026-12-01 08:00"_s);
        start();
        QStringList shown, header;
        int rows = 0;
        inWindow([&](QWidget* w) {
            for (int d = 2; d <= 12; ++d) {
                now = at(u"2026-12-%1 09:30"_s.arg(d, 2, 10, QLatin1Char('0')));
                const QStringList told = messagesWhile([w] { click(w, u"Utwórz kopię teraz"_s); });
                QCOMPARE(told.size(), 1);
            }
            QTableWidget* list = listOf(w);
            rows = list->rowCount();
            for (int c = 0; c < list->columnCount(); ++c) {
                header << list->horizontalHeaderItem(c)->text();
                shown << list->item(0, c)->text();
            }
        });
        QCOMPARE(rows, 10);
        QCOMPARE(header, QStringList({u"Data"_s, u"Rozmiar"_s, u"Działki"_s, u"Prace polowe"_s, u"Kontrahenci"_s,
                                      u"Dokumenty"_s}));
        QCOMPARE(shown.first(), QLocale().toString(at(u"2026-12-12 09:30"_s), QLocale::ShortFormat));
        QCOMPARE(shown.at(4), u"2"_s);
        QCOMPARE(shown.at(5), u"0"_s);
        QStringList expected;
        for (int d = 12; d >= 3; --d)
            expected << u"2026-12-%1_0930"_s.arg(d, 2, 10, QLatin1Char('0'));
        QCOMPARE(copyFolders(folder), expected);
    }

    // "Przywróć wybraną…" asks, copies the present files, writes the chosen copy back
    // and opens the files again: the program shows the restored rows.
    void restoreThroughTheWindow()
    {
        TestFolder folder;
        now = at(u"2026-12-14 08:00"_s);
        start(); // the day's copy: no containers
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Silos po kopii')"_s);
        fdb->qkont->Close();
        fdb->qkont->Open();
        QCOMPARE(fdb->qkont->RecordCount(), 1);
        now = at(u"2026-12-15 11:45"_s);
        QStringList asked, told;
        inWindow([&](QWidget* w) {
            clickRow(listOf(w), 0);
            onModal([&](QWidget* question) {
                asked << static_cast<QMessageBox*>(question)->text();
                onModal([&](QWidget* info) {
                    told << static_cast<QMessageBox*>(info)->text();
                    static_cast<QMessageBox*>(info)->done(QMessageBox::Ok);
                });
                click(question, u"Tak"_s);
            });
            click(w, u"Przywróć wybraną…"_s);
        });
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(u"Przywrócić kopię z "_s), qPrintable(asked.first()));
        QCOMPARE(told.size(), 1);
        QCOMPARE(sqlValue(folder.agro(), u"select count(*) from kontener"_s).toInt(), 0);
        QCOMPARE(copyFolders(folder), QStringList({u"2026-12-15_1145"_s, u"2026-12-14_0800"_s}));
        QCOMPARE(sqlValue(folder.file(u"kopie/2026-12-15_1145/agro.db"_s), u"select Nazwa from kontener"_s).toString(),
                 u"Silos po kopii"_s);
        QVERIFY(allOpen());
        QCOMPARE(fdb->qkont->RecordCount(), 0);
    }

    // Answering "Nie" leaves everything as it was.
    void restoreAsksFirst()
    {
        TestFolder folder;
        now = at(u"2026-12-14 08:00"_s);
        start();
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Zostaje')"_s);
        inWindow([&](QWidget* w) {
            clickRow(listOf(w), 0);
            onModal([](QWidget* question) { click(question, u"Nie"_s); });
            click(w, u"Przywróć wybraną…"_s);
        });
        QCOMPARE(sqlValue(folder.agro(), u"select count(*) from kontener"_s).toInt(), 1);
        QCOMPARE(copyFolders(folder), QStringList {u"2026-12-14_0800"_s});
    }

    // A file damaged since the last copy is reported at start with that copy offered;
    // accepted, the copy is restored and the damaged file kept beside it; declined, the
    // file is not opened and no copy of it is made.
    void damagedFileAtStart_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("restored") << true;
        QTest::newRow("declined") << false;
    }
    void damagedFileAtStart()
    {
        QFETCH(bool, accept);
        TestFolder folder;
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Silos 1')"_s);
        now = at(u"2026-12-14 08:00"_s);
        start();
        gz::destroyProgram();
        damageTable(folder.agro());
        QVERIFY(sqlValue(folder.agro(), u"pragma quick_check"_s).toString() != u"ok"_s);
        const QByteArray damaged = bytesOf(folder.agro());
        now = at(u"2026-12-15 08:00"_s);
        QStringList asked;
        QStringList told;
        onModal([&](QWidget* question) {
            asked << static_cast<QMessageBox*>(question)->text();
            if (!accept) // the refusal follows when the files are opened
                onModal([&](QWidget* error) {
                    told << static_cast<QMessageBox*>(error)->text();
                    static_cast<QMessageBox*>(error)->done(QMessageBox::Ok);
                });
            click(question, accept ? u"Tak"_s : u"Nie"_s);
        });
        gz::createProgram();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(u"Plik agro.db jest uszkodzony"_s), qPrintable(asked.first()));
        QVERIFY2(asked.first().contains(QLocale().toString(at(u"2026-12-14 08:00"_s), QLocale::ShortFormat)),
                 qPrintable(asked.first()));
        if (accept) {
            QCOMPARE(sqlValue(folder.agro(), u"pragma quick_check"_s).toString(), u"ok"_s);
            QCOMPARE(sqlValue(folder.agro(), u"select Nazwa from kontener"_s).toString(), u"Silos 1"_s);
            QCOMPARE(bytesOf(folder.agro() + u".uszkodzony-2026-12-15_0800"_s), damaged);
            QVERIFY(allOpen());
            QCOMPARE(copyFolders(folder), QStringList({u"2026-12-15_0800"_s, u"2026-12-14_0800"_s}));
        } else {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(u"Plik agro.db jest uszkodzony"_s) && told.first().contains(u"nie został otwarty"_s),
                     qPrintable(told.first()));
            QCOMPARE(bytesOf(folder.agro()), damaged);
            QVERIFY(!fdb->conagro.isOpen());
            QVERIFY(!fdb->qkont->Active());
            QCOMPARE(copyFolders(folder), QStringList {u"2026-12-14_0800"_s});

            // Restored later from the window, the file is opened again.
            QStringList afterRestore;
            inWindow([&](QWidget* w) {
                clickRow(listOf(w), 0);
                onModal([&](QWidget* question) {
                    onModal([&](QWidget* info) {
                        afterRestore << static_cast<QMessageBox*>(info)->text();
                        static_cast<QMessageBox*>(info)->done(QMessageBox::Ok);
                    });
                    click(question, u"Tak"_s);
                });
                click(w, u"Przywróć wybraną…"_s);
            });
            QCOMPARE(afterRestore.size(), 1);
            QVERIFY(allOpen());
            QCOMPARE(sqlValue(folder.agro(), u"select Nazwa from kontener"_s).toString(), u"Silos 1"_s);
            QVERIFY(QFile::exists(folder.lumivara() + u".przed-przywroceniem-2026-12-15_0800"_s));
        }
    }

    // Where no copy can be written the farmer hears it once and works as usual.
    void unwritableFolderSaysOnce()
    {
        TestFolder folder;
        QFile blocker(folder.file(u"kopie"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        now = at(u"2026-12-15 08:00"_s);
        const QStringList told = start();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(u"Nie można wykonać kopii zapasowej"_s), qPrintable(told.first()));
        QVERIFY(allOpen());
    }

    // "Zapisz kopię na…" writes the chosen copy into the folder typed in the dialog.
    void saveToAnotherFolder()
    {
        TestFolder folder;
        QTemporaryDir pendrive;
        now = at(u"2026-12-15 08:00"_s);
        start();
        QStringList told;
        inWindow([&](QWidget* w) {
            clickRow(listOf(w), 0);
            onModal([&](QWidget* dialog) {
                onModal([&](QWidget* info) {
                    told << static_cast<QMessageBox*>(info)->text();
                    static_cast<QMessageBox*>(info)->done(QMessageBox::Ok);
                });
                // The farmer goes to the pendrive's folder and confirms it.
                auto* files = static_cast<QFileDialog*>(dialog);
                files->setDirectory(pendrive.path());
                auto* box = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(box);
                QTest::mouseClick(box->button(QDialogButtonBox::Open), Qt::LeftButton);
            });
            click(w, u"Zapisz kopię na…"_s);
        });
        QCOMPARE(told.size(), 1);
        const QString written = pendrive.path() + u"/2026-12-15_0800"_s;
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(written)), qPrintable(told.first()));
        for (const QString f : {u"agro.db"_s, u"lumivara"_s})
            QCOMPARE(sqlValue(written + u'/' + f, u"pragma quick_check"_s).toString(), u"ok"_s);
    }
    // Damage the opening itself does not stumble on, in either file, with or without a
    // good copy: the farmer hears of it before any window is shown, exactly as when the
    // check ran before the opening; the day's copy waits for sound files.
    void damageFoundBesideOpening_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("copyExists");
        QTest::addColumn<bool>("accept");
        QTest::newRow("documents restored") << u"lumivara"_s << u"dokumenty"_s << true << true;
        QTest::newRow("documents declined") << u"lumivara"_s << u"dokumenty"_s << true << false;
        QTest::newRow("farm records, no copy") << u"agro.db"_s << u"gatunki"_s << false << false;
    }
    void damageFoundBesideOpening()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(bool, copyExists);
        QFETCH(bool, accept);
        TestFolder folder;
        const QString path = folder.file(file);
        sqlExec(folder.lumivara(), uR"(insert into dokumenty (id, "Nr dokumentu") values (7, 'FV 7/2026'))"_s);
        now = at(u"2026-12-14 08:00"_s);
        start();
        gz::destroyProgram();
        if (!copyExists)
            QVERIFY(QDir(folder.file(u"kopie"_s)).removeRecursively());
        damageTable(path, table);
        const QByteArray damaged = bytesOf(path);
        now = at(u"2026-12-15 08:00"_s);
        // Each box as it comes, and whether the main window was already there.
        QStringList boxes;
        bool windowBeforeBox = false;
        auto seen = [&](QWidget* box) {
            boxes << static_cast<QMessageBox*>(box)->text();
            windowBeforeBox = windowBeforeBox || (gl && gl->isVisible());
        };
        auto refusal = [&](QWidget* error) {
            seen(error);
            static_cast<QMessageBox*>(error)->done(QMessageBox::Ok);
        };
        if (copyExists)
            onModal([&](QWidget* question) {
                seen(question);
                if (!accept)
                    onModal(refusal);
                click(question, accept ? u"Tak"_s : u"Nie"_s);
            });
        else
            onModal(refusal);
        gz::createProgram();
        QVERIFY(!windowBeforeBox);
        const QString reason = u"Plik %1 jest uszkodzony ("_s.arg(file);
        if (copyExists) {
            QVERIFY(boxes.size() >= 1);
            QVERIFY2(boxes.first().startsWith(reason) && boxes.first().contains(u"Czy przywrócić"_s),
                     qPrintable(boxes.first()));
        }
        if (accept) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(sqlValue(path, u"pragma quick_check"_s).toString(), u"ok"_s);
            QCOMPARE(bytesOf(path + u".uszkodzony-2026-12-15_0800"_s), damaged);
            QVERIFY(allOpen());
            QCOMPARE(fdb->qdok->RecordCount(), 1);
            QCOMPARE(fdb->qdok->value(u"Nr dokumentu"_s).toString(), u"FV 7/2026"_s);
            QCOMPARE(copyFolders(folder), QStringList({u"2026-12-15_0800"_s, u"2026-12-14_0800"_s}));
        } else {
            // The refusal, once, when the files are opened; the file stays as it was.
            QCOMPARE(boxes.size(), copyExists ? 2 : 1);
            QVERIFY2(boxes.last().startsWith(reason) && boxes.last().contains(u"nie został otwarty"_s)
                         && boxes.last().contains(copyExists ? u"Można go przywrócić z kopii"_s
                                                             : u"Nie ma jego dobrej kopii zapasowej"_s),
                     qPrintable(boxes.last()));
            QCOMPARE(bytesOf(path), damaged);
            QVERIFY(!(file == u"agro.db" ? fdb->conagro : fdb->Connet).isOpen());
            QCOMPARE(copyFolders(folder), copyExists ? QStringList {u"2026-12-14_0800"_s} : QStringList());
        }
    }

    // A file with a layout step due is checked before it is opened: a damaged one is
    // never brought up to date, nor copied aside for that.
    void damagedFileWithAStepDue()
    {
        TestFolder folder;
        now = at(u"2026-12-14 08:00"_s);
        start();
        gz::destroyProgram();
        sqlExec(folder.agro(), u"pragma user_version = 0"_s);
        damageTable(folder.agro());
        const QByteArray damaged = bytesOf(folder.agro());
        now = at(u"2026-12-15 08:00"_s);
        QStringList asked, told;
        onModal([&](QWidget* question) {
            asked << static_cast<QMessageBox*>(question)->text();
            onModal([&](QWidget* error) {
                told << static_cast<QMessageBox*>(error)->text();
                static_cast<QMessageBox*>(error)->done(QMessageBox::Ok);
            });
            click(question, u"Nie"_s);
        });
        gz::createProgram();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(u"Plik agro.db jest uszkodzony"_s), qPrintable(asked.first()));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(u"nie został otwarty"_s), qPrintable(told.first()));
        QCOMPARE(bytesOf(folder.agro()), damaged);
        QVERIFY(!QFile::exists(folder.agro() + u".przed-migracja-1"_s));
    }

    // Restored at start, the farm's records are what the lists show and work on.
    void listsShowTheRestoredRecords()
    {
        TestFolder folder;
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Silos 1'), ('Silos 2')"_s);
        now = at(u"2026-12-14 08:00"_s);
        start();
        gz::destroyProgram();
        sqlExec(folder.agro(), u"delete from kontener where Nazwa = 'Silos 2'"_s);
        damageTable(folder.agro());
        now = at(u"2026-12-15 08:00"_s);
        onModal([](QWidget* question) { click(question, u"Tak"_s); });
        gz::createProgram();
        QStringList shown;
        onModal([&](QWidget* list) {
            shown = column(lkont->grid());
            onModal([](QWidget* editor) {
                type(editor, u"DBEdit1"_s, u"Silos 3"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj kontener"_s);
            click(list, u"Ok"_s);
        });
        gl->action(u"Kontenery"_s)->trigger();
        QCOMPARE(shown, QStringList({u"Silos 1"_s, u"Silos 2"_s}));
        QCOMPARE(sql(folder.agro(), u"select Nazwa from kontener order by rowid"_s),
                 (QList<QVariantList> {{u"Silos 1"_s}, {u"Silos 2"_s}, {u"Silos 3"_s}}));
    }
};

QTEST_MAIN(TestKopie)
#include "tst_kopie.moc"
