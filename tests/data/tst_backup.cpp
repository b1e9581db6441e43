// Copies of the two files in "kopie": which copies the rotation keeps, a copy that fails
// its check, a folder that cannot be written, and restoring a file from a copy.
#include "data/backup.h"
#include "data/dberror.h"
#include "tests/support/testenv.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

QDateTime at(const QString& when)
{
    return QDateTime::fromString(when, u"yyyy-MM-dd HH:mm"_s);
}

QStringList names(const QList<gz::BackupCopy>& copies)
{
    QStringList out;
    for (const auto& c : copies)
        out << c.name;
    return out;
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
    QDateTime now;

private slots:
    void init()
    {
        gz::setBackupClock([this] { return now; });
    }
    void cleanup() { gz::setBackupClock({}); }

    // Copies made at the given times; the ones kept afterwards, newest first.
    void rotationKeepsDaysAndMonths_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("kept");
        QStringList fortnight, fortnightKept;
        for (int d = 1; d <= 14; ++d)
            fortnight << u"2026-12-%1 08:12"_s.arg(d, 2, 10, QLatin1Char('0'));
        for (int d = 14; d >= 5; --d)
            fortnightKept << u"2026-12-%1_0812"_s.arg(d, 2, 10, QLatin1Char('0'));
        QTest::newRow("one a day: the last ten days") << fortnight << fortnightKept;
        QTest::newRow("several a day: the day's last")
            << QStringList {u"2026-12-15 08:12"_s, u"2026-12-15 08:12"_s, u"2026-12-15 17:40"_s}
            << QStringList {u"2026-12-15_1740"_s};
        // Month ends stay for two years; days fill the last ten places.
        QStringList monthly, monthlyKept;
        for (int m = 0; m < 30; ++m)
            monthly << QDate(2024, 7, 28).addMonths(m).toString(u"yyyy-MM-dd 09:00"_s);
        for (int m = 29; m >= 6; --m)
            monthlyKept << QDate(2024, 7, 28).addMonths(m).toString(u"yyyy-MM-dd_0900"_s);
        QTest::newRow("monthly: two years") << monthly << monthlyKept;
        QTest::newRow("month ends beside the days")
            << QStringList {u"2026-10-03 08:00"_s, u"2026-10-30 08:00"_s, u"2026-11-02 08:00"_s, u"2026-11-20 08:00"_s,
                            u"2026-12-01 08:00"_s, u"2026-12-02 08:00"_s, u"2026-12-03 08:00"_s, u"2026-12-04 08:00"_s,
                            u"2026-12-05 08:00"_s, u"2026-12-06 08:00"_s, u"2026-12-07 08:00"_s, u"2026-12-08 08:00"_s,
                            u"2026-12-09 08:00"_s, u"2026-12-10 08:00"_s}
            << QStringList {u"2026-12-10_0800"_s, u"2026-12-09_0800"_s, u"2026-12-08_0800"_s, u"2026-12-07_0800"_s,
                            u"2026-12-06_0800"_s, u"2026-12-05_0800"_s, u"2026-12-04_0800"_s, u"2026-12-03_0800"_s,
                            u"2026-12-02_0800"_s, u"2026-12-01_0800"_s, u"2026-11-20_0800"_s, u"2026-10-30_0800"_s};
    }
    void rotationKeepsDaysAndMonths()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, kept);
        TestFolder folder;
        gz::Backups b(folder.path());
        for (const QString& m : made) {
            now = at(m);
            b.make();
        }
        QCOMPARE(names(b.list()), kept);
        QCOMPARE(QDir(b.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed), kept);
    }

    // A copy holds both files as they were, and passes SQLite's own check.
    void copyHoldsTheFiles()
    {
        TestFolder folder;
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Silos 1')"_s);
        now = at(u"2026-12-15 08:12"_s);
        const gz::BackupCopy c = gz::Backups(folder.path()).make();
        QCOMPARE(c.folder, folder.file(u"kopie/2026-12-15_0812"_s));
        for (const QString f : {u"agro.db"_s, u"lumivara"_s})
            QCOMPARE(sqlValue(c.folder + u'/' + f, u"pragma quick_check"_s).toString(), u"ok"_s);
        QCOMPARE(sqlValue(c.folder + u"/agro.db"_s, u"select Nazwa from kontener"_s).toString(), u"Silos 1"_s);
        QCOMPARE(QDir(c.folder).entryList(QDir::Files), QStringList({u"agro.db"_s, u"lumivara"_s}));
    }

    // A copy that fails its check is removed, the copies before it stay, the farmer is told.
    void damagedCopyIsRemoved()
    {
        TestFolder folder;
        gz::Backups b(folder.path());
        now = at(u"2026-12-14 08:00"_s);
        b.make();
        damageTable(folder.agro());
        QVERIFY(sqlValue(folder.agro(), u"pragma quick_check"_s).toString() != u"ok"_s);
        now = at(u"2026-12-15 08:00"_s);
        QString told;
        try {
            b.make();
        } catch (const gz::DbError& e) {
            told = e.text();
        }
        QVERIFY2(told.startsWith(u"Nie udało się wykonać kopii zapasowej pliku agro.db: "_s), qPrintable(told));
        QCOMPARE(names(b.list()), QStringList {u"2026-12-14_0800"_s});
        QVERIFY(!QFile::exists(b.root() + u"/2026-12-15_0800"_s));
        // The newest good copy is the one to offer.
        QCOMPARE(b.newestGood(u"agro.db"_s)->name, u"2026-12-14_0800"_s);
    }

    // Where "kopie" cannot be made a folder, making a copy says so and writes nothing.
    void unwritableFolder()
    {
        TestFolder folder;
        QFile blocker(folder.file(u"kopie"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        now = at(u"2026-12-15 08:00"_s);
        QString told;
        try {
            gz::Backups(folder.path()).make();
        } catch (const gz::DbError& e) {
            told = e.text();
        }
        QVERIFY2(told.startsWith(u"Nie można wykonać kopii zapasowej"_s), qPrintable(told));
        QVERIFY(QFileInfo(folder.file(u"kopie"_s)).isFile());
    }

    // Restoring writes the copy's rows back; the present state is copied first.
    void restoreKeepsThePresentAsACopy()
    {
        TestFolder folder;
        gz::Backups b(folder.path());
        now = at(u"2026-12-01 08:00"_s);
        const gz::BackupCopy old = b.make();
        sqlExec(folder.agro(), u"insert into kontener (Nazwa) values ('Po kopii')"_s);
        sqlExec(folder.lumivara(), u"insert into dokumenty (\"Typ dokumentu\") values ('Faktura VAT')"_s);
        now = at(u"2026-12-15 10:30"_s);
        b.restore(old);
        QCOMPARE(sqlValue(folder.agro(), u"select count(*) from kontener"_s).toInt(), 0);
        QCOMPARE(sqlValue(folder.lumivara(), u"select count(*) from dokumenty"_s).toInt(), 0);
        QCOMPARE(names(b.list()), QStringList({u"2026-12-15_1030"_s, u"2026-12-01_0800"_s}));
        QCOMPARE(sqlValue(b.root() + u"/2026-12-15_1030/agro.db"_s, u"select Nazwa from kontener"_s).toString(),
                 u"Po kopii"_s);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
