// Writes while another program uses the same file: refused changes, locks held, bytes
// that are not UTF-8, a new row that cannot be read back. The other program is a second
// sqlite3 connection.
#include "planner/fplan.h"
#include "data/fdb.h"
#include "data/unitofwork.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using gz::Dataset;
using gz::DbError;
using namespace gz::test;

namespace {

// Another program on the same file, which does not wait for locks.
class Other
{
public:
    explicit Other(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 0);
    }
    ~Other() { sqlite3_close(m_db); }
    // SQLite's result of running the statements; its message on failure.
    QString exec(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        const QString msg = rc == SQLITE_OK ? QString() : QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return msg;
    }

private:
    sqlite3* m_db = nullptr;
};

QString hexOf(const QString& db, const QString& query)
{
    return sqlValue(db, query).toString();
}

} // namespace

class TestWrites : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    void reopen(Dataset* ds)
    {
        ds->Close();
        ds->Open();
    }
    QStringList names(Dataset* ds, const QString& col)
    {
        QStringList l;
        for (int i = 0; i < ds->RecordCount(); ++i)
            l << ds->valueAt(i, ds->fieldIndex(col)).toString();
        return l;
    }

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    // A change refused because its row was changed or deleted elsewhere is dropped and the
    // row shows the file's version; the other pending changes are written.
    void refusedRowIsDroppedOthersWritten()
    {
        sqlExec(env->agro(), u"insert into dzialki (id, nr, nazwagminy) values (1, '123/4', 'Biała'), "
                             "(2, '55/1', 'Biała'), (3, '7/7', 'Biała'), (4, '9/9', 'Biała')"_s);
        Dataset* ds = fdb->qdzial;
        reopen(ds);
        Other other(env->agro());
        QCOMPARE(other.exec("update dzialki set nazwagminy = 'Łomazy' where id = 1; delete from dzialki where id = 3"), QString());

        ds->moveTo(0); // changed elsewhere
        ds->Edit();
        ds->setValue(u"nr"_s, u"123/5"_s);
        ds->Post();
        ds->moveTo(2); // deleted elsewhere
        ds->Edit();
        ds->setValue(u"nr"_s, u"7/8"_s);
        ds->Post();
        ds->moveTo(1); // unrelated
        ds->Edit();
        ds->setValue(u"nazwagminy"_s, u"Janów"_s);
        ds->Append(); // and a new one
        ds->setValue(u"nr"_s, u"300/1"_s);
        QCOMPARE(ds->pendingCount(), 3);
        try {
            ds->ApplyUpdates();
            QFAIL("the refusals must be reported");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), u"Wiersz „123/4” został zmieniony poza programem; zachowano wersję z pliku.\n"
                               "Wiersz „7/7” został usunięty poza programem; zmiana nie została zapisana."_s);
            QCOMPARE(e.dataset(), u"qdzial"_s);
        }
        QCOMPARE(ds->pendingCount(), 0);
        QCOMPARE(sql(env->agro(), u"select id, nr, nazwagminy from dzialki order by nr"_s),
                 (QList<QVariantList> {{1, u"123/4"_s, u"Łomazy"_s},
                                       {QVariant(), u"300/1"_s, QVariant()},
                                       {2, u"55/1"_s, u"Janów"_s},
                                       {4, u"9/9"_s, u"Biała"_s}}));
        // The dataset holds what the file holds, the outside version of the refused row included.
        QCOMPARE(names(ds, u"nr"_s), (QStringList {u"123/4"_s, u"55/1"_s, u"9/9"_s, u"300/1"_s}));
        QCOMPARE(ds->valueAt(0, ds->fieldIndex(u"nazwagminy"_s)).toString(), u"Łomazy"_s);

        // Nothing is left to block later saves, and the re-read row can be changed again.
        ds->moveTo(0);
        ds->Edit();
        ds->setValue(u"nr"_s, u"123/6"_s);
        ds->ApplyUpdates();
        QCOMPARE(sqlValue(env->agro(), u"select nr || nazwagminy from dzialki where id = 1"_s).toString(), u"123/6Łomazy"_s);

        // A deletion of a row changed elsewhere is refused the same way.
        QCOMPARE(other.exec("update dzialki set nazwagminy = 'Wisznice' where id = 4"), QString());
        ds->moveTo(2);
        ds->Delete();
        QVERIFY_THROWS_EXCEPTION(DbError, ds->ApplyUpdates());
        QCOMPARE(ds->pendingCount(), 0);
        QCOMPARE(names(ds, u"nr"_s), (QStringList {u"123/6"_s, u"55/1"_s, u"9/9"_s, u"300/1"_s}));
        QCOMPARE(ds->valueAt(2, ds->fieldIndex(u"nazwagminy"_s)).toString(), u"Wisznice"_s);
    }

    // A locked file refuses nothing for good: every change stays pending and goes later.
    void lockedFileKeepsEverythingPending()
    {
        sqlExec(env->agro(), u"insert into kontener (Nazwa) values ('Silos')"_s);
        Dataset* ds = fdb->qkont;
        reopen(ds);
        ds->Edit();
        ds->setValue(u"Symbol"_s, u"S1"_s);
        ds->Append();
        ds->setValue(u"Nazwa"_s, u"Beczka"_s);
        Other other(env->agro());
        QCOMPARE(other.exec("BEGIN IMMEDIATE"), QString());
        try {
            ds->ApplyUpdates();
            QFAIL("a locked file must be reported");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), u"database is locked"_s); // SQLite's own text
            QCOMPARE(e.dataset(), u"qkont"_s);
            QVERIFY(!e.statement().isEmpty());
        }
        // As it was before ApplyUpdates: the change pending, the new row still being added.
        QCOMPARE(ds->pendingCount(), 1);
        QCOMPARE(ds->state(), Dataset::dsInsert);
        QCOMPARE(ds->value(u"Nazwa"_s).toString(), u"Beczka"_s);
        QCOMPARE(other.exec("COMMIT"), QString());
        ds->ApplyUpdates();
        QCOMPARE(sql(env->agro(), u"select Nazwa, Symbol from kontener order by Nazwa"_s),
                 (QList<QVariantList> {{u"Beczka"_s, QVariant()}, {u"Silos"_s, u"S1"_s}}));
    }

    // Writes of several datasets in one unit stand or fall together: the last one refused,
    // the files hold none of them and every dataset shows what they hold, still open; run
    // again once the refusal is gone, the unit stores everything exactly once.
    void unitStandsOrFallsTogether_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("the table refuses the row") << false;
        QTest::newRow("the other file is locked") << true;
    }
    void unitStandsOrFallsTogether()
    {
        QFETCH(bool, locked);
        sqlExec(env->agro(), u"insert into kontener (Nazwa) values ('Silos')"_s);
        sqlExec(env->agro(), u"insert into zestmasz (id, Nazwa) values (1, 'Orka')"_s);
        Dataset* cached = fdb->qkont;
        Dataset* immediate = fdb->qzestaw;
        Dataset* last = locked ? fdb->qzest : fdb->qzestaw2; // on lumivara / on agro.db
        const QString lastTable = locked ? u"zestaw"_s : u"zestmasz2"_s;
        const QString lastFile = locked ? env->lumivara() : env->agro();
        reopen(cached);
        reopen(immediate);
        const int lastRows = last->RecordCount();
        auto run = [&] {
            gz::UnitOfWork unit;
            cached->Edit();
            cached->setValue(u"Symbol"_s, u"S1"_s);
            cached->ApplyUpdates();
            immediate->Delete();
            last->Append();
            last->setValue(locked ? u"idd"_s : u"Maszyna"_s, 1);
            last->Post();
            unit.commit();
        };
        if (!locked)
            sqlExec(env->agro(), u"create trigger nie before insert on zestmasz2 begin select raise(abort, 'odmowa'); end"_s);
        {
            std::unique_ptr<WriteLock> lock;
            if (locked)
                lock = std::make_unique<WriteLock>(env->lumivara());
            QVERIFY_THROWS_EXCEPTION(DbError, run());
        }
        QCOMPARE(sql(env->agro(), u"select Nazwa, Symbol from kontener"_s), (QList<QVariantList> {{u"Silos"_s, QVariant()}}));
        QCOMPARE(sql(env->agro(), u"select id, Nazwa from zestmasz"_s), (QList<QVariantList> {{1, u"Orka"_s}}));
        QCOMPARE(sqlValue(lastFile, u"select count(*) from "_s + lastTable).toInt(), lastRows);
        for (Dataset* ds : {cached, immediate, last}) {
            QVERIFY2(ds->Active(), qPrintable(ds->name()));
            QCOMPARE(ds->state(), Dataset::dsBrowse);
            QCOMPARE(ds->pendingCount(), 0);
        }
        QVERIFY(cached->value(u"Symbol"_s).isNull());
        QCOMPARE(names(immediate, u"Nazwa"_s), QStringList {u"Orka"_s});
        QCOMPARE(last->RecordCount(), lastRows);

        if (!locked)
            sqlExec(env->agro(), u"drop trigger nie"_s);
        run();
        QCOMPARE(sql(env->agro(), u"select Nazwa, Symbol from kontener"_s), (QList<QVariantList> {{u"Silos"_s, u"S1"_s}}));
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from zestmasz"_s).toInt(), 0);
        QCOMPARE(sqlValue(lastFile, u"select count(*) from "_s + lastTable).toInt(), lastRows + 1);
        QCOMPARE(last->RecordCount(), lastRows + 1);
    }

    // A dataset's followers read the file again only once a unit's writes are stored: a
    // rolled-back unit leaves them showing what the file holds.
    void followersReadOnlyWhatIsStored()
    {
        fdb->qkontrdok->setFiltered(false);
        const int before = fdb->qkontrdok->RecordCount();
        {
            gz::UnitOfWork unit;
            fdb->qkontr->Append();
            fdb->qkontr->setValue(u"Nazwa"_s, u"Agro-Pol"_s);
            fdb->qkontr->ApplyUpdates();
            QCOMPARE(fdb->qkontrdok->RecordCount(), before); // not yet stored
        }
        QCOMPARE(fdb->qkontrdok->RecordCount(), before);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontrahent"_s).toInt(), before);
        gz::inUnit([] {
            fdb->qkontr->Append();
            fdb->qkontr->setValue(u"Nazwa"_s, u"Agro-Pol"_s);
            fdb->qkontr->ApplyUpdates();
        });
        QCOMPARE(fdb->qkontrdok->RecordCount(), before + 1);
    }

    // A rowid SQLite gave again to a row another program added, after it deleted ours,
    // does not make that row ours: a change of ours is refused as of a deleted row, a
    // deletion finds nothing to delete, and the other program's row stays as it stored it.
    void reusedRowidIsAnotherRow_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("change") << false;
        QTest::newRow("deletion") << true;
    }
    void reusedRowidIsAnotherRow()
    {
        QFETCH(bool, deleting);
        sqlExec(env->agro(), u"insert into dzialki (id, nr, nazwagminy) values (1, '1/1', 'Biała'), (2, '2/2', 'Biała')"_s);
        Dataset* ds = fdb->qdzial;
        reopen(ds);
        Other other(env->agro());
        QCOMPARE(other.exec("delete from dzialki where id = 2; insert into dzialki (id, nr, nazwagminy) values (7, '2/2', 'Biała')"),
                 QString());
        QCOMPARE(sqlValue(env->agro(), u"select rowid from dzialki where id = 7"_s).toInt(), 2); // the freed rowid again
        ds->moveTo(1);
        if (deleting) {
            ds->Delete();
            ds->ApplyUpdates();
        } else {
            ds->Edit();
            ds->setValue(u"nazwagminy"_s, u"Janów"_s);
            try {
                ds->ApplyUpdates();
                QFAIL("the refusal must be reported");
            } catch (const DbError& e) {
                QCOMPARE(e.text(), u"Wiersz „2/2” został usunięty poza programem; zmiana nie została zapisana."_s);
            }
        }
        QCOMPARE(sql(env->agro(), u"select id, nr, nazwagminy from dzialki order by id"_s),
                 (QList<QVariantList> {{1, u"1/1"_s, u"Biała"_s}, {7, u"2/2"_s, u"Biała"_s}}));
        QCOMPARE(names(ds, u"id"_s), QStringList {u"1"_s});
        reopen(ds);
        QCOMPARE(names(ds, u"id"_s), (QStringList {u"1"_s, u"7"_s}));
    }

    // After each operation no read is left open: another program can write at once.
    void noLockIsKeptAfterAnOperation_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* op : {"open", "immediate insert", "immediate update", "immediate delete", "cached insert",
                               "cached update", "cached delete", "filter"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void noLockIsKeptAfterAnOperation()
    {
        QFETCH(QString, operation);
        sqlExec(env->agro(), u"insert into kontener (Nazwa) values ('Silos')"_s);
        sqlExec(env->agro(), u"insert into zestmasz (Nazwa) values ('Siew')"_s);
        Dataset* cached = fdb->qkont;
        Dataset* immediate = fdb->qzestaw;
        reopen(cached);
        reopen(immediate);
        const bool isCached = operation.startsWith(u"cached"_s);
        Dataset* ds = isCached ? cached : immediate;
        if (operation.endsWith(u"insert"_s)) {
            ds->Append();
            ds->setValue(u"Nazwa"_s, u"Nowy"_s);
            ds->Post();
        } else if (operation.endsWith(u"update"_s)) {
            ds->Edit();
            ds->setValue(u"Nazwa"_s, u"Zmieniony"_s);
            ds->Post();
        } else if (operation.endsWith(u"delete"_s)) {
            ds->Delete();
        } else if (operation == u"filter"_s) {
            ds->restrictTo(u"Nazwa"_s, u"Siew"_s);
        }
        if (isCached)
            ds->ApplyUpdates();
        Other other(env->agro());
        QCOMPARE(other.exec("insert into kontener (Nazwa) values ('Obcy')"), QString());
    }

    // Bytes another program stored that are no UTF-8 stay as they are when another column
    // is edited, and the where-all check still finds the row.
    void untouchedBytesStayAsStored_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("bytesColumn");
        QTest::addColumn<QString>("editedColumn");
        QTest::newRow("cached") << u"qkont"_s << u"kontener"_s << u"Nazwa"_s << u"Symbol"_s;
        QTest::newRow("immediate") << u"qzestaw2"_s << u"zestmasz2"_s << u"Maszyna"_s << u"id"_s;
    }
    void untouchedBytesStayAsStored()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, table);
        QFETCH(QString, bytesColumn);
        QFETCH(QString, editedColumn);
        sqlExec(env->agro(), u"insert into %1 (\"%2\") values (cast(x'5A41FF42' as text))"_s.arg(table, bytesColumn));
        Dataset* ds = fdb->dataset(dataset);
        reopen(ds);
        ds->Edit();
        ds->setValue(editedColumn, 7);
        ds->Post();
        if (ds->writeMode() == Dataset::Cached)
            ds->ApplyUpdates();
        QCOMPARE(hexOf(env->agro(), u"select hex(\"%2\") || '/' || typeof(\"%2\") || '/' || \"%3\" from %1"_s.arg(
                                        table, bytesColumn, editedColumn)),
                 u"5A41FF42/text/7"_s);
        // Deleting it finds it too.
        ds->Delete();
        if (ds->writeMode() == Dataset::Cached)
            ds->ApplyUpdates();
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from "_s + table).toInt(), 0);
    }

    // A new task whose read-back fails leaves nothing in the file, however often "Ok" is
    // pressed; once the fault is gone, one press stores one task.
    void failedTaskSaveLeavesNothing()
    {
        // The stand-in fault: the new row moves away under its key before it is read back.
        sqlExec(env->agro(), u"create trigger przenies after insert on plan2 begin "
                             "update plan2 set keyfield = new.keyfield + 1000 where keyfield = new.keyfield; end"_s);
        Tplan window;
        QStringList messages;
        bool stillOpen = false;
        onModal([&](QWidget* w) {
            type(w, u"Memo1"_s, u"Szczepienie prosiąt"_s);
            messages = messagesWhile([&] {
                click(w, u"Ok"_s);
                click(w, u"Ok"_s);
            });
            stillOpen = w->isVisible();
            sqlExec(env->agro(), u"drop trigger przenies"_s);
            click(w, u"Ok"_s);
        });
        QCOMPARE(window.showFor(QDate(2014, 4, 10)), int(QDialog::Accepted));
        QVERIFY(stillOpen);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(fdb->tplan->state(), Dataset::dsBrowse);
        QCOMPARE(sql(env->agro(), u"select notes from plan2"_s), (QList<QVariantList> {{u"Szczepienie prosiąt"_s}}));
        QCOMPARE(fdb->tplan->RecordCount(), 1);
    }

    // The same through a dataset alone: insert and read-back stand or fall together.
    void failedReadBackUndoesTheInsert()
    {
        sqlExec(env->agro(), u"create trigger przenies after insert on zestmasz begin "
                             "update zestmasz set id = new.id + 1000 where id = new.id; end"_s);
        Dataset* ds = fdb->qzestaw;
        ds->Append();
        ds->setValue(u"Nazwa"_s, u"Orka"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, ds->Post());
        QCOMPARE(ds->state(), Dataset::dsInsert); // kept for another try
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from zestmasz"_s).toInt(), 0);
        // Within ApplyUpdates as well (a cached table with a trigger of its own).
        sqlExec(env->agro(), u"create trigger przenies2 after insert on kontener begin "
                             "update kontener set rowid = new.rowid + 1000 where rowid = new.rowid; end"_s);
        ds->Cancel();
        fdb->qkont->Append();
        fdb->qkont->setValue(u"Nazwa"_s, u"Skrzynia"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, fdb->qkont->ApplyUpdates());
        QCOMPARE(fdb->qkont->pendingCount(), 1);
        QCOMPARE(sqlValue(env->agro(), u"select count(*) from kontener"_s).toInt(), 0);
    }
};

QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
