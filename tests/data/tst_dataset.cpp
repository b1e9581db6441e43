// The shared datasets: reading, walking, both write modes, the where-all rule,
// filters, the identifier counter and the change signals.
#include "common/guard.h"
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include <QDate>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <random>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using gz::Dataset;
using gz::DbError;
using namespace gz::test;

// Drives the datasets, the connection and its transactions over real database files, through the
// shared fdb object. A test changes rows through a Dataset or puts them straight into the file
// with sqlExec, then compares what the dataset holds in memory with what sqlValue reads from the
// file by its path. The two sides are checked apart, because a cached dataset keeps posted changes
// in memory until ApplyUpdates, while an immediate one writes at Post and Delete. Rows put into
// the file by a test are seen by an open dataset only after Close and Open, or a refused write.
// The random test adds a third side, a plain list of rows that must agree with the restricted view
// after each step.
class TestDataset : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows written by
    // one case are not there for the next. Several tests count on that, for instance by expecting
    // kontener to start empty.
    void init() { env = std::make_unique<TestEnv>(); }
    // The environment goes away here rather than in the next init(): make_unique there would build
    // the new one while the old one was still alive.
    void cleanup() { env.reset(); }

    void startupOpensEveryDatasetOnTheFirstRow()
    {
        for (Dataset* d : fdb->agroDatasets())
            QVERIFY2(d->Active(), qPrintable(d->name()));
        for (Dataset* d : fdb->documentDatasets())
            QVERIFY2(d->Active(), qPrintable(d->name()));
        // Startup does not open this dataset. It can therefore be in neither of the two lists
        // above, or its loop would have failed.
        QVERIFY(!fdb->qvaty->Active());
        QCOMPARE(fdb->qtypr->RecordCount(), sqlValue(env->agro(), u"select count(*) from typr"_s).toInt());
        // recNo() counts from 0, and elsewhere in these tests -1 stands for no current row.
        QCOMPARE(fdb->qtypr->recNo(), 0);
        // ordered datasets come sorted in memory
        fdb->qrkoz->First();
        // The null string sorts before or equal to any other text, so the first row passes without
        // a special case. Equal neighbours pass too, as the comparison allows 0.
        QString prev;
        while (!fdb->qrkoz->Eof()) {
            const QString r = fdb->qrkoz->value(u"RASA"_s).toString(); // any letter case
            QVERIFY(QString::localeAwareCompare(prev, r) <= 0);
            prev = r;
            fdb->qrkoz->Next();
        }
    }

    // The documents' rows may be read while the farm's are: what a start opens does not
    // change. A farm file that fails leaves the documents' file closed and unread; once
    // mended, every dataset of both files holds what the file holds.
    void failedFarmFileLeavesTheDocumentsClosed()
    {
        sqlExec(env->lumivara(), u"insert into zestaw (idd, Nazwa) values (1, 'Pszenica')"_s);
        fdb->closeAll();
        // Renaming the table makes opening the farm's datasets fail while the file itself stays a
        // valid database, and the same statement reversed mends it further down.
        sqlExec(env->agro(), u"alter table kontener rename to kontener_"_s);
        QVERIFY_THROWS_EXCEPTION(gz::DbError, fdb->openAll(env->path()));
        QVERIFY(!fdb->Connet.isOpen());
        for (Dataset* d : fdb->documentDatasets())
            QVERIFY2(!d->Active(), qPrintable(d->name()));

        // closeAll() runs here on what a failed openAll() leaves behind, with the documents'
        // connection not open, so it has to cope with a half-finished start.
        fdb->closeAll();
        sqlExec(env->agro(), u"alter table kontener_ rename to kontener"_s);
        fdb->openAll(env->path());
        QCOMPARE(fdb->qzest->RecordCount(), sqlValue(env->lumivara(), u"select count(*) from zestaw"_s).toInt());
        fdb->qzest->Last();
        QCOMPARE(fdb->qzest->value(u"Nazwa"_s).toString(), u"Pszenica"_s);
        QCOMPARE(fdb->qkont->RecordCount(), sqlValue(env->agro(), u"select count(*) from kontener"_s).toInt());
    }

    // A dataset ordered by a column holds its rows as compareValues orders them: nulls
    // first, numbers by value (whole and real alike), texts after numbers; equal keys keep
    // the file's order.
    void orderedByAColumn_data()
    {
        QTest::addColumn<QString>("ids");   // as stored, in the file's order
        QTest::addColumn<QString>("names"); // the names as the dataset holds them
        // The names are letters given in the order of storing, so a=3, b=null, c=1 and so on to
        // h=1. Sorted, the two nulls b and g come first, then e (-1), the equal keys c and h in
        // file order, d (2.5), a (3) and f (10). Sorting numbers as texts would put 10 before 2.5.
        QTest::newRow("numbers and nulls") << u"3, null, 1, 2.5, -1, 10, null, 1"_s << u"b g e c h d a f"_s;
        QTest::newRow("already in order") << u"1, 2, 3, 4, 5, 6, 7, 8"_s << u"a b c d e f g h"_s;
        // The quotes are part of the SQL, so 'x' and 'a' are stored as texts. Both come after even
        // the largest number: d (null), h (-1e300), c, e, a, g (1e300), then f ('a') and b ('x').
        QTest::newRow("a text among numbers") << u"3, 'x', 1, null, 2, 'a', 1e300, -1e300"_s << u"d h c e a g f b"_s;
    }
    void orderedByAColumn()
    {
        QFETCH(QString, ids);
        QFETCH(QString, names);
        sqlExec(env->agro(), u"delete from chemia"_s);
        const QStringList idList = ids.split(u", "_s);
        // The value is pasted into the statement instead of being bound, so that null, 'x' and
        // 1e300 reach SQLite as literals of their own types. The name is the letter for the
        // position, 'a' for the first row.
        for (int i = 0; i < idList.size(); ++i)
            sqlExec(env->agro(), u"insert into chemia (id, Nazwa) values (%1, '%2')"_s.arg(idList[i], QChar(u'a' + i)));
        Dataset* ds = fdb->qchem;
        // The rows went into the file past the dataset, which holds its rows in memory; only
        // reopening reads and sorts them.
        ds->Close();
        ds->Open();
        QStringList got;
        for (ds->First(); !ds->Eof(); ds->Next())
            got << ds->value(u"Nazwa"_s).toString();
        QCOMPARE(got.join(u' '), names);
    }

    // Each write mode: what a Post, a Delete and ApplyUpdates leave in the file.
    void writeModes_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("cached");
        QTest::newRow("cached kontener") << u"qkont"_s << u"kontener"_s << true;
        QTest::newRow("immediate zestmasz2") << u"qzestaw2"_s << u"zestmasz2"_s << false;
    }
    void writeModes()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, table);
        QFETCH(bool, cached);
        Dataset* ds = fdb->dataset(dataset);
        // Both tables run through the same body, so the column is picked by position. The last
        // column has to accept plain text for the checks below to work.
        const QString col = ds->fieldNames().last();
        auto count = [&] { return sqlValue(env->agro(), u"select count(*) from "_s + table).toInt(); };
        // The value is bound, so the text with apostrophes further down can be looked up
        // unchanged; only the table and column names are put in as text.
        auto has = [&](const QString& v) {
            return sqlValue(env->agro(), u"select count(*) from %1 where \"%2\" = ?"_s.arg(table, col), {v}).toInt();
        };

        ds->Append();
        QCOMPARE(ds->state(), Dataset::dsInsert);
        ds->setValue(col, u"Pług"_s);
        ds->Post();
        QCOMPARE(ds->state(), Dataset::dsBrowse);
        // Here the modes part: after Post the cached dataset has 0 matching rows in the file and 1
        // pending change, the immediate one has 1 row in the file and nothing pending.
        QCOMPARE(has(u"Pług"_s), cached ? 0 : 1);
        QCOMPARE(ds->pendingCount(), cached ? 1 : 0);
        if (cached)
            ds->ApplyUpdates();
        QCOMPARE(has(u"Pług"_s), 1);
        QCOMPARE(ds->pendingCount(), 0);

        ds->Edit();
        // The apostrophes would break a statement built by pasting values in, so this also checks
        // that the write passes them on unharmed.
        ds->setValue(col, u"Pług 'obracalny'"_s);
        ds->Post();
        if (cached)
            ds->ApplyUpdates();
        QCOMPARE(has(u"Pług 'obracalny'"_s), 1);
        // The old text must be gone as well as the new one present: an edit changes the stored row
        // and does not add a second one.
        QCOMPARE(has(u"Pług"_s), 0);

        // Cancel drops an unstored change and a begun row
        ds->Edit();
        ds->setValue(col, u"nic"_s);
        ds->Cancel();
        QCOMPARE(ds->value(col).toString(), u"Pług 'obracalny'"_s);
        const int n = ds->RecordCount();
        // A begun row counts at once, before any Post: RecordCount goes from 1 to 2 here and
        // Cancel brings it back to 1.
        ds->Insert();
        QCOMPARE(ds->RecordCount(), n + 1);
        ds->Cancel();
        QCOMPARE(ds->RecordCount(), n);

        ds->Delete();
        // A cached delete leaves the row in the file until ApplyUpdates, so the count is still 1
        // here; an immediate delete has already made it 0.
        QCOMPARE(count(), cached ? 1 : 0);
        if (cached) {
            ds->ApplyUpdates();
            QCOMPARE(count(), 0);
        }
        QCOMPARE(ds->RecordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, ds->Delete()); // empty: the data layer refuses
        QVERIFY_THROWS_EXCEPTION(DbError, ds->setValue(col, u"x"_s)); // not editing
    }

    // With no row to edit, Edit() starts a new one and the state becomes dsInsert. ApplyUpdates()
    // is then called without a Post, so it must first store the row being edited and then write
    // it.
    void editOnEmptyDatasetBeginsARow()
    {
        Dataset* ds = fdb->qkont;
        QCOMPARE(ds->RecordCount(), 0);
        ds->Edit();
        QCOMPARE(ds->state(), Dataset::dsInsert);
        ds->setValue(u"Nazwa"_s, u"Silos"_s);
        ds->ApplyUpdates();
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from kontener"_s).toString(), u"Silos"_s);
    }

    // Leaving a row decides its fate. The second Append stores "A", First() stores "B", which
    // makes two pending changes; the third Append has had no setValue, so moving away removes it
    // and the count stays at 2.
    void movingStoresAChangedRowAndDropsAnUnchangedOne()
    {
        Dataset* ds = fdb->qkont;
        for (const char* n : {"A", "B"}) {
            ds->Append();
            ds->setValue(u"Nazwa"_s, QString::fromLatin1(n));
        }
        ds->First(); // stores "B"
        QCOMPARE(ds->pendingCount(), 2);
        ds->Append(); // nothing typed
        ds->First();  // dropped
        QCOMPARE(ds->RecordCount(), 2);
        ds->ApplyUpdates();
        QCOMPARE(sqlValue(env->agro(), u"select group_concat(Nazwa, ',') from kontener"_s).toString(), u"A,B"_s);
    }

    // ApplyUpdates treats a begun row without values like a move away from it: the row is dropped
    // and nothing is written. An explicit Post is different, as the second half shows, because it
    // stores the row even when empty.
    void applyUpdatesStoresAChangedRowAndDropsANewEmptyOne()
    {
        Dataset* ds = fdb->qkont;
        ds->Insert();
        ds->ApplyUpdates();
        QCOMPARE(ds->RecordCount(), 0);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener"_s).toInt(), 0);
        // on an immediate dataset Post writes a new row even if nothing was set
        fdb->qpracepol->Insert();
        fdb->qpracepol->Post();
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from prace"_s).toInt(), 1);
        // The key is given by the file during the write, so the dataset has to fetch it back. A
        // null would turn into 0 here and fail the check.
        QVERIFY(fdb->qpracepol->value(u"id"_s).toLongLong() > 0); // key read back at once
    }

    // The row is appended without an id. After ApplyUpdates the dataset must hold the key under
    // which the file stored it, and looking that key up in the file proves it belongs to this row
    // and not merely to some other one.
    void insertedRowIsReadBackWithItsKey()
    {
        fdb->qkontr->Append();
        fdb->qkontr->setValue(u"Nazwa"_s, u"Agro-Hurt"_s);
        fdb->qkontr->ApplyUpdates();
        const qlonglong id = fdb->qkontr->value(u"id"_s).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from kontrahent where id = ?"_s, {id}).toString(), u"Agro-Hurt"_s);
    }

    void typedValues()
    {
        Dataset* ds = fdb->qmatsiew;
        ds->Append();
        ds->setValue(u"Nazwa"_s, u"Żyto"_s);
        ds->setValue(u"Sugerowana cena"_s, 12.5);
        ds->setValue(u"Dostępna od"_s, QDate(2014, 4, 10));
        ds->ApplyUpdates();
        const auto row = sql(env->agro(), u"select \"Sugerowana cena\", \"Dostępna od\" from matersiew"_s).first();
        QCOMPARE(row[0].toDouble(), 12.5);
        // In the file a date is ISO text, whatever the locale; the locale enters only in
        // displayText.
        QCOMPARE(row[1].toString(), u"2014-04-10"_s);
        // The column name is written here with a small first letter, so the lookup ignores case
        // for this name too.
        QCOMPARE(ds->value(u"dostępna od"_s).toDate(), QDate(2014, 4, 10));
        QCOMPARE(ds->value(u"Sugerowana cena"_s).metaType().id(), QMetaType::Double);
        // Needed before the displayText checks: the decimal comma in "12,5" and the short date
        // form both depend on the default locale.
        pinPolishLocale();
        QCOMPARE(ds->displayText(u"Sugerowana cena"_s), u"12,5"_s);
        QCOMPARE(ds->displayText(u"Dostępna od"_s), QLocale().toString(QDate(2014, 4, 10), QLocale::ShortFormat));
        // Nothing was stored under this name, and value() answers with a null instead of throwing.
        QVERIFY(ds->value(u"Sugerowana cena2"_s).isNull());
    }

    // Date-times stored by other programs in any of the ISO forms read the same.
    void storedDateTimeForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("read");
        const QDateTime t(QDate(2014, 4, 10), QTime(8, 30));
        QTest::newRow("T") << u"2014-04-10T08:30:00"_s << QVariant(t);
        QTest::newRow("blank") << u"2014-04-10 08:30:00"_s << QVariant(t);
        QTest::newRow("milliseconds") << u"2014-04-10T08:30:00.000"_s << QVariant(t);
        // A stored date without a time still reads as a date-time, at midnight, not as a QDate.
        QTest::newRow("date only") << u"2014-04-10"_s << QVariant(QDateTime(QDate(2014, 4, 10), QTime(0, 0)));
        QTest::newRow("not a date stays text") << u"wkrótce"_s << QVariant(u"wkrótce"_s);
        // The text has the shape of a date, but February has no 30th day. It is kept as typed,
        // neither moved to March nor turned into a null.
        QTest::newRow("impossible day stays text") << u"2014-02-30"_s << QVariant(u"2014-02-30"_s);
    }
    void storedDateTimeForms()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, read);
        sqlExec(env->agro(), u"insert into plan2 (start, notes) values (?, 'x')"_s, {stored});
        fdb->tplan->Close();
        fdb->tplan->Open();
        // Two QVariants are compared, so the type counts as well as the value: a QDate or a text
        // in place of the expected QDateTime would fail.
        QCOMPARE(fdb->tplan->value(u"start"_s), read);
    }

    // A row changed behind the program's back is not overwritten: the change is refused
    // and named, the row takes the file's version, and the next change starts from it
    // (refused for ever, the farmer could only give up what was typed).
    void staleRowIsRefusedImmediate()
    {
        Dataset* ds = fdb->qzestaw;
        sqlExec(env->agro(), u"insert into zestmasz (Nazwa) values ('Siewny')"_s);
        ds->Close();
        ds->Open();
        // Runs a write and returns the text of its refusal. A write that goes through gives an
        // empty string, so a missing refusal shows up as a failed comparison with the expected
        // message.
        auto refusal = [](const std::function<void()>& write) {
            try {
                write();
            } catch (const DbError& e) {
                return e.text();
            }
            return QString();
        };
        // The file changes after the dataset has read 'Siewny', so the row in memory is now out of
        // date without the dataset knowing.
        sqlExec(env->agro(), u"update zestmasz set Nazwa = 'Zmieniony'"_s);
        ds->Edit();
        ds->setValue(u"Nazwa"_s, u"Mój"_s);
        // The message names the row by the value last read, 'Siewny', not by the typed 'Mój' or
        // the file's 'Zmieniony'. After the refusal the dataset is back in dsBrowse and holds
        // 'Zmieniony'.
        QCOMPARE(refusal([ds] { ds->Post(); }),
                 u"Wiersz „Siewny” został zmieniony poza programem; zachowano wersję z pliku."_s);
        QCOMPARE(ds->state(), Dataset::dsBrowse);
        QCOMPARE(ds->value(u"Nazwa"_s).toString(), u"Zmieniony"_s);
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from zestmasz"_s).toString(), u"Zmieniony"_s);
        // The same edit now succeeds, because the refusal left the dataset with the file's current
        // row and the comparison with the file starts from 'Zmieniony'.
        ds->Edit();
        ds->setValue(u"Nazwa"_s, u"Mój"_s);
        ds->Post();
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from zestmasz"_s).toString(), u"Mój"_s);

        // A deletion is refused the same way, and a row deleted elsewhere leaves the list.
        sqlExec(env->agro(), u"update zestmasz set Nazwa = 'Inny'"_s);
        QCOMPARE(refusal([ds] { ds->Delete(); }),
                 u"Wiersz „Mój” został zmieniony poza programem; zachowano wersję z pliku."_s);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from zestmasz"_s).toInt(), 1);
        QCOMPARE(ds->value(u"Nazwa"_s).toString(), u"Inny"_s);
        sqlExec(env->agro(), u"delete from zestmasz"_s);
        ds->Edit();
        ds->setValue(u"Nazwa"_s, u"Mój"_s);
        // With the row gone from the file there is no version to take over, so the message is a
        // different one, the row leaves the dataset, and the typed text must not be inserted as a
        // new row.
        QCOMPARE(refusal([ds] { ds->Post(); }),
                 u"Wiersz „Inny” został usunięty poza programem; zmiana nie została zapisana."_s);
        QCOMPARE(ds->RecordCount(), 0);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from zestmasz"_s).toInt(), 0);
    }

    // A refused cached change is reported, stays pending and is sent again later.
    void refusedCachedChangeStaysPending()
    {
        fdb->qkont->Append();
        fdb->qkont->setValue(u"Nazwa"_s, u"Beczka"_s);
        fdb->qkont->Post();
        // another program holds the write lock
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(env->agro().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the
        // dataset's write fails while the file's content stays the same.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            fdb->qkont->ApplyUpdates();
            QFAIL("a locked database must be reported");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"locked"_s), qPrintable(e.text())); // SQLite's own text
        }
        QCOMPARE(fdb->qkont->pendingCount(), 1);
        // The lock must be released before the second ApplyUpdates, which sends the same pending
        // change again without the row being typed or posted anew.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        fdb->qkont->ApplyUpdates();
        QCOMPARE(fdb->qkont->pendingCount(), 0);
        QCOMPARE(sqlValue(env->agro(), u"select Nazwa from kontener"_s).toString(), u"Beczka"_s);
    }

    // Link rows may repeat: a delete removes exactly one of them.
    void deletingOneOfTwoIdenticalRows()
    {
        sqlExec(env->agro(), u"insert into zestmasz2 (id, Maszyna) values (7, 'Ursus'), (7, 'Ursus')"_s);
        fdb->qzestaw2->Close();
        fdb->qzestaw2->Open();
        QCOMPARE(fdb->qzestaw2->RecordCount(), 2);
        // Both rows are equal in every value given, so a delete that finds its row by comparing
        // values would match the two of them; the count of 1 shows that just one went.
        fdb->qzestaw2->Delete();
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from zestmasz2"_s).toInt(), 1);
        // The row left in the dataset must still lead to the row left in the file. If it pointed
        // at the deleted twin, this change would find nothing to update.
        fdb->qzestaw2->Edit();
        fdb->qzestaw2->setValue(u"Maszyna"_s, u"Zetor"_s);
        fdb->qzestaw2->Post();
        QCOMPARE(sqlValue(env->agro(), u"select group_concat(Maszyna) from zestmasz2"_s).toString(), u"Zetor"_s);
    }

    // Builds one pending change of each kind, a delete, an edit and an insert, and drops them
    // together. B must come back in its old place between A and C, A must lose its edit, and D
    // must vanish.
    void cancelUpdatesRestoresRowsAsRead()
    {
        sqlExec(env->agro(), u"insert into kontener (Nazwa) values ('A'), ('B'), ('C')"_s);
        Dataset* ds = fdb->qkont;
        ds->Close();
        ds->Open();
        // Positions count from 0, so this is the second row, B.
        ds->moveTo(1);
        ds->Delete();     // B
        ds->First();
        ds->Edit();
        ds->setValue(u"Nazwa"_s, u"A2"_s);
        ds->Append();     // stores A2
        ds->setValue(u"Nazwa"_s, u"D"_s);
        ds->Post();
        QCOMPARE(ds->pendingCount(), 3);
        ds->CancelUpdates();
        QStringList names;
        for (ds->First(); !ds->Eof(); ds->Next())
            names << ds->value(u"Nazwa"_s).toString();
        QCOMPARE(names, QStringList({u"A"_s, u"B"_s, u"C"_s}));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("visible");
        QTest::newRow("number") << u"qchem"_s << u"id = 2"_s << 1;
        QTest::newRow("text, any case (qchem)") << u"qchem"_s << u"Nazwa = 'SALETRA'"_s << 1;
        // The stored name is 'Mocznik 46'. Without a star the whole value must match, so the
        // shorter text finds nothing.
        QTest::newRow("text, no match") << u"qchem"_s << u"Nazwa = 'Mocznik'"_s << 0;
        QTest::newRow("partial with *") << u"qchem"_s << u"Nazwa = 'Sal*'"_s << 1;
        // For qdok the star is an ordinary character. Were it a wildcard, 'Faktura Vat' would
        // match and the count would be 1.
        QTest::newRow("qdok: whole values only") << u"qdok"_s << u"\"Typ dokumentu\" = 'Faktura*'"_s << 0;
        QTest::newRow("qdok: whole value") << u"qdok"_s << u"\"Typ dokumentu\" = 'Faktura Vat'"_s << 1;
        QTest::newRow("qdok: case counts") << u"qdok"_s << u"\"Typ dokumentu\" = 'faktura vat'"_s << 0;
    }
    void filters()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, filter);
        QFETCH(int, visible);
        sqlExec(env->agro(), u"insert into chemia (id, Nazwa) values (1, 'Mocznik 46'), (2, 'Saletra')"_s);
        sqlExec(env->lumivara(), u"insert into dokumenty (\"Typ dokumentu\") values ('Faktura Vat'), ('Rachunek')"_s);
        Dataset* ds = fdb->dataset(dataset);
        ds->Close();
        ds->Open();
        ds->setFilter(filter);
        ds->setFiltered(true);
        QCOMPARE(ds->RecordCount(), visible);
        // Switching the filter off brings back both rows, so filtering hides rows and does not
        // remove them from the dataset.
        ds->setFiltered(false);
        QCOMPARE(ds->RecordCount(), 2);
    }

    void newRowUnderAFilterStaysVisible()
    {
        Dataset* ds = fdb->qzest;
        ds->setFilter(u"idd = 5"_s);
        ds->setFiltered(true);
        ds->Append();
        ds->setValue(u"idd"_s, 5);
        ds->setValue(u"Nazwa"_s, u"Pszenica"_s);
        ds->Post();
        QCOMPARE(ds->RecordCount(), 1);
        QCOMPARE(sqlValue(env->lumivara(), u"select count(*) from zestaw where idd = 5"_s).toInt(), 1);
        // The filter is still switched on, so a new text takes effect at once: the row with idd 5
        // disappears without another setFiltered.
        ds->setFilter(u"idd = 6"_s);
        QCOMPARE(ds->RecordCount(), 0);
    }

    // restrictTo: the filter "column = value", its text and switch as for any filter.
    void restrictToOneOwner_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QStringList twelve {u"int"_s, u"real"_s, u"text"_s};
        QTest::newRow("whole number") << QVariant(12) << u"owner = 12"_s << twelve;
        // The real 12.0 is written as "12" in the filter text and finds the same three rows as the
        // whole number: the integer, the real and the text '12'. The row holding '12.5' matches
        // none of these cases.
        QTest::newRow("same as real") << QVariant(12.0) << u"owner = 12"_s << twelve;
        QTest::newRow("fraction") << QVariant(2.5) << u"owner = 2.5"_s << QStringList {u"half"_s};
        // An apostrophe inside the value is doubled in the filter text, as in SQL, so that the
        // text can be read back as a filter.
        QTest::newRow("text") << QVariant(u"O'Neil"_s) << u"owner = 'O''Neil'"_s << QStringList {u"quote"_s};
        QTest::newRow("text takes no star") << QVariant(u"O*"_s) << u"owner = 'O*'"_s << QStringList();
        // Null equals nothing, so even the row whose owner is NULL is not found.
        QTest::newRow("null finds none") << QVariant() << u"owner = NULL"_s << QStringList();
        QTest::newRow("no such owner") << QVariant(99) << u"owner = 99"_s << QStringList();
    }
    void restrictToOneOwner()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // The owner column has no declared type, so SQLite keeps each value as given. With a
        // numeric type the text '12' would be turned into a number and the mixed forms could not
        // be tested.
        sqlExec(env->agro(), u"create table proba (owner, name TEXT)"_s);
        sqlExec(env->agro(), u"insert into proba values (12, 'int'), (12.0, 'real'), ('12', 'text'), "
                             "(2.5, 'half'), ('O''Neil', 'quote'), (NULL, 'null'), ('12.5', 'other')"_s);
        Dataset ds(u"qproba"_s, &fdb->conagro, Dataset::Query, u"select * from proba"_s, Dataset::Cached);
        ds.Open();
        // Moves off the first row, so that recNo() being 0 below shows that restrictTo goes to the
        // first match and does not just leave the position alone.
        ds.moveTo(3);
        ds.restrictTo(u"OWNER"_s, value);
        QVERIFY(ds.filtered());
        // The filter text repeats the column name as it was passed, here in capitals, although the
        // table has it in small letters.
        QCOMPARE(ds.filter(), text.replace(u"owner"_s, u"OWNER"_s));
        QCOMPARE(ds.recNo(), found.isEmpty() ? -1 : 0);
        QStringList names;
        for (ds.First(); !ds.Eof(); ds.Next())
            names << ds.value(u"name"_s).toString();
        QCOMPARE(names, found);
        // The same text as a filter shows the same rows; off shows all.
        ds.setFiltered(false);
        QCOMPARE(ds.RecordCount(), 7);
        // In an ordinary filter a star can stand for any ending, so 'O*' could find O'Neil, which
        // restrictTo does not. Replacing it with 'O' keeps the expected result empty; the other
        // cases have no star and stay as they are.
        ds.setFilter(ds.filter().replace(u"'O*'"_s, u"'O'"_s));
        ds.setFiltered(true);
        QCOMPARE(ds.RecordCount(), found.size());
        // Reopened, the restriction still holds; an unknown column is refused and changes nothing.
        ds.restrictTo(u"owner"_s, value);
        ds.Close();
        ds.Open();
        QCOMPARE(ds.RecordCount(), found.size());
        // The refusal must come before the old restriction is touched: the count after it is the
        // same as before.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.restrictTo(u"nie ma"_s, value));
        QCOMPARE(ds.RecordCount(), found.size());
    }

    // restrictTo against a plain model of the rows, through random inserts, edits, deletes
    // and cancels while restricted, with the owners stored as numbers and as texts.
    void restrictToRandomized_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("anyCase");
        QTest::newRow("immediate") << false << false;
        QTest::newRow("cached, any case") << true << true;
    }
    void restrictToRandomized()
    {
        QFETCH(bool, cached);
        QFETCH(bool, anyCase);
        struct Row {
            QVariant owner;
            QString name;
        };
        // A fixed seed, with mt19937 giving the same numbers on every platform, makes a failing
        // run repeat exactly. pick(n) gives 0 to n-1.
        std::mt19937 rng(20140410);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // An owner in one of the forms other programs store: a number, a real, a text, a word.
        auto randomOwner = [&]() -> QVariant {
            // The same k appears in several forms: 3, 3.0 and "3" must all match the number 3,
            // while 3.5 must not. Words differ only in case, and about one owner in twelve is
            // null.
            const int k = pick(6);
            switch (pick(6)) {
            case 0: return QVariant(qlonglong(k));
            case 1: return QVariant(double(k));
            case 2: return QVariant(QString::number(k));
            case 3: return QVariant(k % 2 ? u"Pole"_s : u"POLE"_s);
            case 4: return QVariant(k + 0.5);
            default: return pick(2) ? QVariant(qlonglong(k)) : QVariant();
            }
        };
        sqlExec(env->agro(), u"create table proba (owner, name TEXT)"_s);
        fdb->conagro.exec("PRAGMA synchronous = OFF"); // many small writes; what is tested is the view
        std::vector<Row> all;
        QStringList marks;
        QVariantList binds;
        for (int i = 0; i < 300; ++i) {
            // The names r0, r1 and so on are unique, and new rows later count from n1000, so a
            // name identifies a row in the model.
            all.push_back({randomOwner(), u"r"_s + QString::number(i)});
            marks << u"(?, ?)"_s;
            binds << all.back().owner << all.back().name;
        }
        sqlExec(env->agro(), u"insert into proba values "_s + marks.join(u", "_s), binds);
        Dataset::Options opt;
        opt.filterCaseInsensitive = anyCase;
        Dataset ds(u"qproba"_s, &fdb->conagro, Dataset::Query, u"select * from proba"_s,
                   cached ? Dataset::Cached : Dataset::Immediate, opt);
        ds.Open();

        QVariant want = 0; // the value restricted to
        // States the matching rule independently of the dataset: null never matches, a wanted text
        // is compared as text, and a wanted number is compared by value, with a stored text
        // counting only if all of it reads as a number. So "3" matches 3 and "Pole" does not.
        auto matches = [&](const QVariant& owner) {
            if (owner.isNull())
                return false;
            if (want.metaType().id() == QMetaType::QString) {
                QString have = owner.toString();
                return have.compare(want.toString(), anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
            }
            bool ok = false;
            const double d = owner.metaType().id() == QMetaType::QString ? owner.toString().toDouble(&ok)
                                                                         : (ok = true, owner.toDouble());
            return ok && d == want.toDouble();
        };
        // The expected view: the names visible, in order, and the current position in them, -1
        // when none is visible.
        std::vector<QString> vis;
        int cur = -1;
        auto restrict = [&] {
            // Three times in four a number from 0 to 5, otherwise a word. Rows store "Pole" and
            // "POLE", so "pole" finds none of them when case counts and all of them when it does
            // not.
            want = pick(4) ? QVariant(pick(6)) : QVariant(pick(2) ? u"pole"_s : u"Pole"_s);
            if (pick(3) == 0) {
                ds.setFiltered(false);
                ds.setFilter(want.metaType().id() == QMetaType::QString ? u"owner = '"_s + want.toString() + u'\''
                                                                        : u"owner = "_s + want.toString());
                ds.setFiltered(true);
            } else {
                // Half the time a number is handed over as text, yet the model still compares it
                // as a number: restricting to "3" must find the rows holding 3 and 3.0 as well.
                ds.restrictTo(u"owner"_s, pick(2) ? want : QVariant(want.toString()));
            }
            // Only here is the view worked out from the owners again. Between two restrictions it
            // follows the inserts, edits and deletes one by one.
            vis.clear();
            for (const Row& r : all)
                if (matches(r.owner))
                    vis.push_back(r.name);
            cur = vis.empty() ? -1 : 0;
        };
        auto indexIn = [&](const QString& name) {
            return int(std::find_if(all.begin(), all.end(), [&](const Row& r) { return r.name == name; }) - all.begin());
        };
        int next = 1000;
        restrict();
        for (int step = 0; step < 1500; ++step) {
            const int op = pick(10);
            if (op == 0) {
                restrict();
            } else if (op <= 2) { // a new row, kept or dropped
                const bool append = pick(2);
                // Append, or Insert with nothing visible, puts the row at the end; otherwise
                // Insert puts it before the current row.
                const int pos = append || cur < 0 ? int(vis.size()) : cur;
                append ? ds.Append() : ds.Insert();
                const Row r {randomOwner(), u"n"_s + QString::number(next++)};
                ds.setValue(u"owner"_s, r.owner);
                ds.setValue(u"name"_s, r.name);
                if (pick(4) == 0) {
                    ds.Cancel();
                    // After a cancelled Insert the same row is current again. After a cancelled
                    // Append pos is one past the end, so it is cut back to the last row: with 4
                    // visible rows, from 4 to 3.
                    cur = vis.empty() ? -1 : std::min(pos, int(vis.size()) - 1);
                } else {
                    ds.Post();
                    // A place in the view is not a place among all rows, since hidden rows lie
                    // between. The new row goes directly before the visible row it was inserted
                    // at, which matters when a later restriction shows the hidden ones again.
                    all.insert(pos < int(vis.size()) ? all.begin() + indexIn(vis[size_t(pos)]) : all.end(), r);
                    // The row joins the view whatever its owner, as a new row stays visible under
                    // a filter until the next restriction.
                    vis.insert(vis.begin() + pos, r.name);
                    cur = pos;
                }
            } else if (op <= 4 && cur >= 0) { // an edit, kept or dropped; the row stays in view
                ds.Edit();
                const QVariant owner = randomOwner();
                ds.setValue(u"owner"_s, owner);
                if (pick(4) == 0) {
                    ds.Cancel();
                } else {
                    ds.Post();
                    // Only the full list gets the new owner. The view is left alone, because an
                    // edited row that no longer matches stays visible until restrict() runs again.
                    all[size_t(indexIn(vis[size_t(cur)]))].owner = owner;
                }
            } else if (op == 5 && cur >= 0) {
                ds.Delete();
                all.erase(all.begin() + indexIn(vis[size_t(cur)]));
                vis.erase(vis.begin() + cur);
                // The following row moves up into the deleted one's position; only when the last
                // row was deleted does the position go back by one.
                cur = vis.empty() ? -1 : std::min(cur, int(vis.size()) - 1);
            } else if (op == 6 && cached) {
                ds.ApplyUpdates();
            } else if (!vis.empty()) {
                cur = pick(int(vis.size()));
                ds.moveTo(cur);
            }
            QCOMPARE(ds.RecordCount(), int(vis.size()));
            QCOMPARE(ds.recNo(), cur);
            // Comparing every name after each step, not only the count, catches a row shown in the
            // wrong place at the step that misplaced it.
            for (int i = 0; i < int(vis.size()); ++i)
                QCOMPARE(ds.valueAt(i, 1).toString(), vis[size_t(i)]);
        }
        if (cached)
            ds.ApplyUpdates();
        // The restricted view must not have cost any hidden row: the file holds as many rows as
        // the full model once pending changes are written.
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from proba"_s).toInt(), int(all.size()));
    }

    // Identifiers come from one counter, consecutive, advanced even if the row is dropped.
    void identifierCounter()
    {
        // The table id holds the next number to give out, not the last one given: with 100 stored,
        // the new row gets 100 and the table then holds 101.
        const qlonglong start = sqlValue(env->agro(), u"select id from id"_s).toLongLong();
        fdb->qdzial->Insert();
        fdb->nextId(fdb->qdzial);
        QCOMPARE(fdb->qdzial->value(u"id"_s).toLongLong(), start);
        fdb->qdzial->Cancel();
        // Cancelling the row does not give the number back. The next row, in another dataset,
        // takes start + 1, so a number is never handed out twice here.
        QCOMPARE(sqlValue(env->agro(), u"select id from id"_s).toLongLong(), start + 1);
        fdb->qchem->Insert();
        fdb->nextId(fdb->qchem);
        fdb->qchem->setValue(u"Nazwa"_s, u"Polifoska"_s);
        fdb->qchem->Post();
        QCOMPARE(sqlValue(env->agro(), u"select id from chemia where Nazwa = 'Polifoska'"_s).toLongLong(), start + 1);
        QCOMPARE(sqlValue(env->agro(), u"select id from id"_s).toLongLong(), start + 2);
    }

    void searchStatementWithBoundParameter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("prefix") << u"Pszen"_s << QStringList {u"Pszenica ozima"_s};
        QTest::newRow("unaccented letters in any case") << u"pszen"_s << QStringList {u"Pszenica ozima"_s};
        QTest::newRow("a quote is a character") << u"O'"_s << QStringList {u"O'Neil"_s};
        // The pattern becomes a lone %, which matches any text, even an empty one, but not NULL;
        // the third row stays out for that reason.
        QTest::newRow("empty finds every non-empty") << QString() << QStringList {u"Pszenica ozima"_s, u"O'Neil"_s};
    }
    void searchStatementWithBoundParameter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        sqlExec(env->agro(), u"insert into matersiew (Nazwa) values ('Pszenica ozima'), ('O''Neil'), (NULL)"_s);
        Dataset* ds = fdb->qmatsiew;
        // The search text is bound, so an apostrophe in it stays a character, while the added %
        // still works as a wildcard. Setting a statement closes the dataset, so Open() has to
        // follow before rows can be read.
        ds->setStatement(u"select * from matersiew where Nazwa like :p"_s, {{u"p"_s, QVariant(text + u'%')}});
        QVERIFY(!ds->Active());
        ds->Open();
        QStringList names;
        for (ds->First(); !ds->Eof(); ds->Next())
            names << ds->value(u"Nazwa"_s).toString();
        QCOMPARE(names, found);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from matersiew"_s).toInt(), 3); // nothing changed
    }

    // The spies are attached before the first change so that none is missed. One row inserted and
    // deleted gives exactly one rowInserted and one rowRemoved; for rowChanged and currentChanged
    // only a lower bound is checked, so extra announcements are allowed.
    void signalsReachEveryViewer()
    {
        Dataset* ds = fdb->qkont;
        QSignalSpy inserted(ds, &Dataset::rowInserted);
        QSignalSpy changed(ds, &Dataset::rowChanged);
        QSignalSpy removed(ds, &Dataset::rowRemoved);
        QSignalSpy current(ds, &Dataset::currentChanged);
        ds->Append();
        ds->setValue(u"Nazwa"_s, u"Paleta"_s);
        ds->Post();
        ds->Delete();
        QCOMPARE(inserted.count(), 1);
        QVERIFY(changed.count() >= 2);
        QCOMPARE(removed.count(), 1);
        QVERIFY(current.count() >= 2);
    }

    // written() tells that a write reached the file; the buyer selection of the documents
    // reads its rows again when the contractors are written, keeping its filter.
    void writesAreAnnouncedAndFollowed()
    {
        QSignalSpy contractors(fdb->qkontr, &Dataset::written);
        Dataset* k = fdb->qkontr;
        Dataset* buyer = fdb->qkontrdok;
        k->Append();
        k->setValue(u"Nazwa"_s, u"Agro-Hurt"_s);
        k->Post();
        QCOMPARE(contractors.count(), 0); // pending, not written
        k->ApplyUpdates();
        QCOMPARE(contractors.count(), 1);
        // This works only after ApplyUpdates, when the new row has its key and the buyer's dataset
        // has read the contractors again.
        buyer->restrictTo(u"id"_s, k->value(u"id"_s));
        const QString filter = buyer->filter();
        QCOMPARE(buyer->value(u"Nazwa"_s).toString(), u"Agro-Hurt"_s);
        k->Edit();
        k->setValue(u"Nazwa"_s, u"Agro-Hurt Sp. j."_s);
        k->ApplyUpdates();
        // The test never reopens the buyer's dataset: the new name can only have come from its
        // following the write.
        QCOMPARE(buyer->value(u"Nazwa"_s).toString(), u"Agro-Hurt Sp. j."_s);
        QCOMPARE(buyer->filter(), filter);
        k->Delete();
        k->ApplyUpdates();
        QCOMPARE(contractors.count(), 3);
        QCOMPARE(buyer->RecordCount(), 0);
        QVERIFY(buyer->filtered());

        QSignalSpy sets(fdb->qzestaw, &Dataset::written);
        fdb->qzestaw->Append();
        fdb->qzestaw->Post();
        fdb->qzestaw->Delete();
        // An immediate dataset announces each write by itself, so the Post of the empty row and
        // the Delete make two.
        QCOMPARE(sets.count(), 2);
    }

    // The data layer shows no cursor of its own: only a user action, through the guard, does.
    void waitCursorOnlyWithinUserActions()
    {
        // Starts as true so that the first check also proves the handler ran; if no rowChanged
        // came, the value would still be true and the check would fail.
        bool waitShown = true;
        connect(fdb->qkont, &Dataset::rowChanged, this, [&] { waitShown = QGuiApplication::overrideCursor() != nullptr; });
        auto add = [](const QString& name) {
            fdb->qkont->Append();
            fdb->qkont->setValue(u"Nazwa"_s, name);
            fdb->qkont->Post(); // its last rowChanged comes while it works
        };
        add(u"Paleta"_s);
        QVERIFY(!waitShown);
        QVERIFY(gz::guarded(nullptr, [&] { add(u"Skrzynia"_s); }));
        QVERIFY(waitShown);
        // The cursor must be gone once guarded() returns, or it would stay on for the rest of the
        // program.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A transaction is stored only by commit(); a refused commit throws there, and leaving
    // the scope rolls back without throwing.
    void transactionCommitsOnlyWhenAsked()
    {
        gz::Connection& c = fdb->conagro;
        auto count = [&] { return sqlValue(env->agro(), u"select count(*) from kontener"_s).toInt(); };
        {
            gz::Transaction tx(c);
            // No commit() follows, so the end of this block takes the row back, as the count of 0
            // shows.
            c.exec("insert into kontener (Nazwa) values ('A')");
        }
        QCOMPARE(count(), 0);
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open(env->agro().toUtf8().constData(), &reader), SQLITE_OK);
        // The select inside an open transaction keeps a shared lock on the file until the reader's
        // COMMIT. The writer can still insert, but its own COMMIT needs the file to itself and is
        // refused.
        QCOMPARE(sqlite3_exec(reader, "BEGIN; select count(*) from kontener", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            gz::Transaction tx(c);
            c.exec("insert into kontener (Nazwa) values ('B')");
            try {
                tx.commit();
                QFAIL("a reader holds the file: the commit must be refused");
            } catch (const DbError& e) {
                // The statement is checked so that a failure of the insert or of BEGIN could not
                // pass for the refused commit.
                QCOMPARE(e.statement(), u"COMMIT"_s);
            }
        }
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        // After the refusal the end of the block must have rolled back 'B'. The next block also
        // depends on it, as SQLite does not start a transaction inside an open one.
        QCOMPARE(count(), 0);
        {
            gz::Transaction tx(c);
            c.exec("insert into kontener (Nazwa) values ('C')");
            tx.commit();
        }
        QCOMPARE(count(), 1);
    }

    // Using a closed dataset's rows is an error, both for writing and for reading, but asking how
    // many there are is not: the answer is 0.
    void closedDatasetReportsWhenUsed()
    {
        fdb->qkont->Close();
        QVERIFY_THROWS_EXCEPTION(DbError, fdb->qkont->Append());
        QVERIFY_THROWS_EXCEPTION(DbError, fdb->qkont->value(u"Nazwa"_s));
        QCOMPARE(fdb->qkont->RecordCount(), 0);
    }
};

// The application object made by this macro is what the cursor test relies on. The moc file is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
