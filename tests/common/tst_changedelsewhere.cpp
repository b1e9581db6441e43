// Every editor over a dataset, while another program changes its row: "Ok" is refused
// once, naming the row; the editor shows the file's version and stays usable (the farmer
// types again and "Ok" stores it); the lists over the dataset show the file's values.
// The editors are taken from the window table, so a new one is checked without a line here.
#include "app/windowtable.h"
#include "common/datasetmodel.h"
#include "common/dbcontrols.h"
#include "common/windows.h"
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

QStringList allWindows()
{
    QStringList names;
    for (const gz::WindowEntry& e : gz::programWindows())
        names << e.name;
    return names;
}

// The first text box of the editor that is bound to the editor's own dataset.
gz::DbEdit* firstBoundEdit(gz::EditorWindow* e)
{
    for (QWidget* w : e->readingOrder())
        if (auto* edit = qobject_cast<gz::DbEdit*>(w); edit && edit->link()->dataset() == e->dataset()
                                                      && !edit->link()->field().isEmpty() && edit->isEnabled())
            return edit;
    return nullptr;
}

// The texts every grid over ds shows, one list per grid.
QList<QStringList> gridsOver(const gz::test::AppFixture& f, gz::Dataset* ds)
{
    QList<QStringList> out;
    for (const QString& name : allWindows())
        if (QWidget* w = f.window(name))
            for (gz::DbGrid* g : w->findChildren<gz::DbGrid*>())
                if (g->dataset() == ds) {
                    QStringList texts;
                    for (int c = 1; c < bound(g)->model()->columnCount(); ++c)
                        texts << column(g, c);
                    out << texts;
                }
    return out;
}

} // namespace

class TestChangedElsewhere : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void editorGoesOnFromTheFilesVersion_data()
    {
        QTest::addColumn<QString>("window");
        // The document and its position check their own rules first (a position before
        // printing, a price), which a row of one text cannot pass: not taken here.
        const QStringList ownRules {u"edok"_s, u"dprod"_s};
        AppFixture f(allWindows());
        for (const QString& name : allWindows())
            if (auto* e = qobject_cast<gz::EditorWindow*>(f.window(name));
                e && e->dataset() && firstBoundEdit(e) && !ownRules.contains(name))
                QTest::newRow(qPrintable(name)) << name;
    }
    void editorGoesOnFromTheFilesVersion()
    {
        QFETCH(QString, window);
        AppFixture f(allWindows());
        auto* editor = qobject_cast<gz::EditorWindow*>(f.window(window));
        gz::Dataset* ds = editor->dataset();
        gz::DbEdit* edit = firstBoundEdit(editor);
        const QString table = ds->tableName(), field = edit->link()->field();
        const QString db = sqlValue(f.agro(), u"select count(*) from sqlite_master where name = ? collate nocase"_s,
                                    {table})
                                   .toInt()
                               ? f.agro()
                               : f.lumivara();
        // One row, read by the program, then changed by another.
        sqlExec(db, u"insert into \"%1\" (\"%2\") values ('Próbny')"_s.arg(table, field));
        const qlonglong rowid = sqlValue(db, u"select max(rowid) from \"%1\""_s.arg(table)).toLongLong();
        ds->Close();
        ds->Open();
        const int col = ds->fieldIndex(field);
        for (int r = 0; r < ds->RecordCount(); ++r)
            if (ds->valueAt(r, col).toString() == u"Próbny"_s)
                ds->moveTo(r);
        QCOMPARE(ds->value(field).toString(), u"Próbny"_s);
        QList<bool> listed; // which grids over the dataset show the column
        for (const QStringList& g : gridsOver(f, ds))
            listed << g.contains(u"Próbny"_s);
        sqlExec(db, u"update \"%1\" set \"%2\" = 'Zmieniony' where rowid = ?"_s.arg(table, field), {rowid});

        bool openAfterRefusal = false, closedAfterSecondOk = false;
        QString shownAfterRefusal;
        QList<QStringList> gridsAfterRefusal;
        const QStringList messages = messagesWhile([&] {
            onModal([&](QWidget* e) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, u"Moj"_s);
                click(e, u"Ok"_s); // refused: told once, below
                openAfterRefusal = e->isVisible();
                shownAfterRefusal = edit->text();
                gridsAfterRefusal = gridsOver(f, ds);
                // The farmer types again and stores it.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, u"Nowy"_s);
                if (window == u"nzestaw"_s) // the set's name stored, its machines come next
                    onModal([](QWidget* machines) { click(machines, u"Ok"_s); });
                click(e, u"Ok"_s);
                closedAfterSecondOk = !e->isVisible();
                if (!closedAfterSecondOk)
                    click(e, u"Anuluj"_s);
            });
            editor->showModal();
        });
        QVERIFY2(messages == QStringList {u"Wiersz „Próbny” został zmieniony poza programem; zachowano wersję z pliku."_s},
                 qPrintable(messages.join(u" | "_s)));
        QVERIFY(openAfterRefusal);
        QCOMPARE(shownAfterRefusal, u"Zmieniony"_s);
        QCOMPARE(gridsAfterRefusal.size(), listed.size());
        for (qsizetype i = 0; i < listed.size(); ++i)
            if (listed[i])
                QVERIFY2(gridsAfterRefusal[i].contains(u"Zmieniony"_s) && !gridsAfterRefusal[i].contains(u"Próbny"_s),
                         qPrintable(gridsAfterRefusal[i].join(u", "_s)));
        QVERIFY(closedAfterSecondOk);
        QCOMPARE(sqlValue(db, u"select \"%1\" from \"%2\" where rowid = ?"_s.arg(field, table), {rowid}).toString(),
                 u"Nowy"_s);
    }
};

QTEST_MAIN(TestChangedElsewhere)
#include "tst_changedelsewhere.moc"
