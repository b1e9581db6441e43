// Values between the program and the file: stored dates read, values set converted as
// the column takes them, and a value that a column cannot take refused with a message
// instead of being stored altered.
#include "data/fdb.h"
#include "data/values.h"
#include "tests/support/testenv.h"
#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using gz::Dataset;
using gz::DbError;
using namespace gz::test;

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinPolishLocale(); }

    void storedDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDateTime>("dateTime");
        const QDate d(2014, 4, 10);
        QTest::newRow("date") << u"2014-04-10"_s << d << QDateTime(d, QTime(0, 0));
        QTest::newRow("T") << u"2014-04-10T08:30:05"_s << d << QDateTime(d, QTime(8, 30, 5));
        QTest::newRow("blank") << u"2014-04-10 08:30:05"_s << d << QDateTime(d, QTime(8, 30, 5));
        QTest::newRow("milliseconds") << u"2014-04-10T08:30:05.250"_s << d << QDateTime(d, QTime(8, 30, 5, 250));
        QTest::newRow("minutes only") << u"2014-04-10 08:30"_s << d << QDateTime(d, QTime(8, 30));
        QTest::newRow("impossible day") << u"2014-02-30"_s << QDate() << QDateTime();
        QTest::newRow("impossible day, with time") << u"2014-02-30T08:00:00"_s << QDate() << QDateTime();
        QTest::newRow("impossible hour") << u"2014-04-10T25:00:00"_s << d << QDateTime(d, QTime(0, 0));
        QTest::newRow("cut short") << u"2014-04-1"_s << QDate() << QDateTime();
        QTest::newRow("one letter more") << u"2014-04-10T"_s << d << QDateTime(d, QTime(0, 0));
        QTest::newRow("no separators") << u"20140410"_s << QDate() << QDateTime();
        QTest::newRow("word") << u"wkrótce"_s << QDate() << QDateTime();
        QTest::newRow("empty") << QString() << QDate() << QDateTime();
    }
    void storedDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(gz::parseStoredDate(stored), date);
        QCOMPARE(gz::parseStoredDateTime(stored), dateTime);
        // Every shorter piece of the text reads without going past its end.
        for (qsizetype n = 0; n < stored.size(); ++n) {
            gz::parseStoredDate(stored.left(n));
            gz::parseStoredDateTime(stored.left(n));
        }
    }

    // What a value set in a column is stored as (SQLite's quote()), or the message that
    // refuses it.
    void valuesSet_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refused");
        auto ok = [](const char* name, const char* ds, const char* col, const QVariant& v, const QString& stored) {
            QTest::newRow(name) << QString::fromLatin1(ds) << QString::fromUtf8(col) << v << stored << QString();
        };
        auto no = [](const char* name, const char* ds, const char* col, const QVariant& v, const QString& message) {
            QTest::newRow(name) << QString::fromLatin1(ds) << QString::fromUtf8(col) << v << QString() << message;
        };
        // whole numbers (maszyny.Rok INTEGER)
        ok("whole: text", "qmasz", "Rok", u" 2014 "_s, u"2014"_s);
        ok("whole: written as a fraction", "qmasz", "Rok", u"2014,0"_s, u"2014"_s);
        ok("whole: real", "qmasz", "Rok", 7.0, u"7"_s);
        ok("whole: largest", "qmasz", "Rok", u"9223372036854775807"_s, u"9223372036854775807"_s);
        ok("whole: empty clears", "qmasz", "Rok", u""_s, u"NULL"_s);
        no("whole: exponent", "qmasz", "Rok", u"1e30"_s, u"Nieprawidłowa liczba całkowita: 1e30"_s);
        no("whole: too many digits", "qmasz", "Rok", u"99999999999999999999"_s,
           u"Nieprawidłowa liczba całkowita: 99999999999999999999"_s);
        no("whole: fraction", "qmasz", "Rok", u"1,5"_s, u"Nieprawidłowa liczba całkowita: 1,5"_s);
        no("whole: real fraction", "qmasz", "Rok", 2.5, u"Nieprawidłowa liczba całkowita: 2,5"_s);
        no("whole: real too large", "qmasz", "Rok", 1e30, u"Nieprawidłowa liczba całkowita: 1E+30"_s);
        no("whole: word", "qmasz", "Rok", u"dużo"_s, u"Nieprawidłowa liczba całkowita: dużo"_s);
        // numbers (maszyny.zuzpa REAL)
        ok("number: Polish", "qmasz", "zuzpa", u"1,5"_s, u"1.5"_s);
        ok("number: C", "qmasz", "zuzpa", u"1.5"_s, u"1.5"_s);
        ok("number: large", "qmasz", "zuzpa", u"1e30"_s, u"1.0e+30"_s);
        no("number: word", "qmasz", "zuzpa", u"abc"_s, u"Nieprawidłowa liczba: abc"_s);
        // dates (maszyny.Dataprzegladu DATE, plan2.start DATETIME)
        ok("date", "qmasz", "Dataprzegladu", QDate(2014, 2, 28), u"'2014-02-28'"_s);
        ok("date as text", "qmasz", "Dataprzegladu", u"2014-04-10"_s, u"'2014-04-10'"_s);
        ok("no date clears", "qmasz", "Dataprzegladu", QDate(), u"NULL"_s);
        no("date: year 10000", "qmasz", "Dataprzegladu", QDate(10000, 1, 1), u"Nieprawidłowa data: 10000-01-01"_s);
        no("date: before year 0", "qmasz", "Dataprzegladu", QDate(-44, 3, 15), u"Nieprawidłowa data: -44-03-15"_s);
        no("date: impossible day", "qmasz", "Dataprzegladu", u"2014-02-30"_s, u"Nieprawidłowa data: 2014-02-30"_s);
        ok("date-time", "tplan", "start", QDateTime(QDate(2014, 4, 10), QTime(8, 30)), u"'2014-04-10T08:30:00'"_s);
        no("date-time: year 12000", "tplan", "start", QDateTime(QDate(12000, 1, 1), QTime(8, 0)),
           u"Nieprawidłowa data: 12000-01-01"_s);
        // flags (chemia.Ekologia BOOLEAN)
        ok("flag", "qchem", "Ekologia", true, u"1"_s);
        ok("flag as text", "qchem", "Ekologia", u"false"_s, u"0"_s);
        no("flag: word", "qchem", "Ekologia", u"tak"_s, u"Nieprawidłowa wartość logiczna: tak"_s);
    }
    void valuesSet()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(QString, refused);
        TestEnv env;
        Dataset* ds = fdb->dataset(dataset);
        const QString table = ds->tableName();
        ds->Append();
        ds->setValue(column, value);
        if (!refused.isEmpty()) {
            try {
                ds->writeMode() == Dataset::Cached ? ds->ApplyUpdates() : ds->Post();
                QFAIL("the value must be refused");
            } catch (const DbError& e) {
                QCOMPARE(e.text(), refused);
            }
            QCOMPARE(ds->state(), Dataset::dsInsert); // kept as typed, for the farmer to mend
            QCOMPARE(sqlValue(env.agro(), u"select count(*) from "_s + table).toInt(), 0);
            ds->Cancel();
            return;
        }
        ds->writeMode() == Dataset::Cached ? ds->ApplyUpdates() : ds->Post();
        QCOMPARE(sqlValue(env.agro(), u"select quote(\"%1\") from %2"_s.arg(column, table)).toString(), stored);
    }

    // Stored values that no conversion fits are shown as stored, read without harm.
    void oddStoredValues()
    {
        TestEnv env;
        sqlExec(env.agro(), u"insert into maszyny (Nazwa, Rok, zuzpa) values ('a', 1e30, 'dużo'), ('b', 12.0, 3)"_s);
        Dataset* ds = fdb->qmasz;
        ds->Close();
        ds->Open();
        QCOMPARE(ds->value(u"Rok"_s), QVariant(1e30));
        QCOMPARE(ds->value(u"zuzpa"_s), QVariant(u"dużo"_s));
        ds->Next();
        QCOMPARE(ds->value(u"Rok"_s), QVariant(qlonglong(12)));
        QCOMPARE(ds->value(u"zuzpa"_s), QVariant(3.0));
    }
};

QTEST_MAIN(TestValues)
#include "tst_values.moc"
