#include "data/fdb.h"
#include "farm/fdzial.h"
#include "farm/fldzial.h"
#include "tests/farm/farmtest.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "common/numberbox.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

class TestDzial : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    QList<QVariantList> plots()
    {
        return sql(env->agro(), u"select id, nr, nrmapy, obrebew, nazwagminy, pow2 from dzialki order by rowid"_s);
    }
    qlonglong counter() { return sqlValue(env->agro(), u"select id from id"_s).toLongLong(); }
    // Three plots stored behind the program's back, read anew.
    void storePlots()
    {
        sqlExec(env->agro(), u"insert into dzialki (id, nr, nrmapy, obrebew, nazwagminy, pow2) values "
                             "(1, '101/1', 'M1', '0001', 'Gmina A', 1.5), "
                             "(2, '102/3', 'M2', '0002', 'Gmina B', 0.25), "
                             "(3, '77', 'M3', '0003', 'Gmina C', 12.125)"_s);
        fdb->qdzial->Close();
        fdb->qdzial->Open();
    }

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init()
    {
        env = std::make_unique<TestEnv>();
        ldzial = new Tldzial;
        dzial = new Tdzial;
    }
    void cleanup()
    {
        delete dzial;
        dzial = nullptr;
        delete ldzial;
        ldzial = nullptr;
        env.reset();
    }

    void listCaptionsAndColumns()
    {
        QCOMPARE(ldzial->windowTitle(), u"Lista działek"_s);
        QCOMPARE(ldzial->addButton()->text(), u"Dodaj działkę"_s);
        QCOMPARE(ldzial->editButton()->text(), u"Edytuj działkę"_s);
        QCOMPARE(ldzial->deleteButton()->text(), u"Usuń  działkę"_s);
        QCOMPARE(ldzial->addButton()->objectName(), u"AdvGlowButton3"_s);
        QCOMPARE(ldzial->editButton()->objectName(), u"AdvGlowButton4"_s);
        QCOMPARE(ldzial->deleteButton()->objectName(), u"AdvGlowButton5"_s);
        QCOMPARE(ldzial->okButton()->objectName(), u"AdvGlowButton1"_s);
        QVERIFY(!ldzial->searchButton());
        QCOMPARE(headers(ldzial->grid()),
                 (QStringList {u"Nr dzialki"_s, u"Nr mapy"_s, u"Nazwa gminy"_s, QString(), u"Powierzchnia"_s}));
        QCOMPARE(gridWidths(ldzial->grid()), (QList<int> {20, 177, 237, 255, 64, 100}));  // the area wide enough for its heading
        // The unlabelled column is the cadastral district.
        storePlots();
        QCOMPARE(ldzial->grid()->model()->index(0, 4).data().toString(), u"0001"_s);
        QCOMPARE(ldzial->grid()->model()->index(2, 5).data().toString(), u"12,125"_s);

        int width = 0, fixedColumnAt = -1, lastColumnAt = 0, viewportWidth = 0;
        bool printVisible = true, cancelVisible = true, okVisible = false;
        onModal([&](QWidget* w) {
            width = w->width();
            // The list opens at its left edge: the fixed column in sight, the last two
            // columns beyond the window's width.
            fixedColumnAt = ldzial->grid()->columnViewportPosition(0);
            lastColumnAt = ldzial->grid()->columnViewportPosition(5);
            viewportWidth = ldzial->grid()->viewport()->width();
            printVisible = ldzial->printButton()->isVisible();
            cancelVisible = ldzial->cancelButton()->isVisible();
            okVisible = ldzial->okButton()->isVisible();
            click(w, u"Ok"_s);
        });
        QCOMPARE(ldzial->showModal(), int(QDialog::Accepted));
        QCOMPARE(width, 696);
        QCOMPARE(fixedColumnAt, 0);
        QVERIFY(lastColumnAt + 64 > viewportWidth);
        QVERIFY(!printVisible);
        QVERIFY(!cancelVisible);
        QVERIFY(okVisible);
    }

    void editorCaptions()
    {
        QCOMPARE(dzial->windowTitle(), u"Działka ewidencyjna"_s);
        QCOMPARE(dzial->tabs()->count(), 1);
        QCOMPARE(dzial->tabs()->tabText(0), u"Dane działki"_s);
        const std::pair<const char16_t*, const char16_t*> fields[] = {
            {u"nr", u"Nr działki ewidencyjnej"}, {u"nrmapy", u"Nr mapy"}, {u"obrebew", u"Obręb ewidencyjny"},
            {u"nazwagminy", u"Nazwa gminy"},     {u"pow2", u"Powierzchnia"},
        };
        for (const auto& [name, caption] : fields) {
            QWidget* f = dzial->findChild<QWidget*>(QString::fromUtf16(name));
            QVERIFY(f);
            QVERIFY(labelOf(dzial, f));
            QCOMPARE(labelOf(dzial, f)->text(), QString::fromUtf16(caption));
        }
        auto* pow = dzial->findChild<gz::NumberBox*>(u"pow2"_s);
        QCOMPARE(pow->spec().decimals, 4);
        QCOMPARE(pow->spec().min, 0.0);
        QCOMPARE(pow->spec().max, 99999.0);
        QCOMPARE(pow->singleStep(), 0.1);
        QCOMPARE(dzial->okButton()->objectName(), u"AdvGlowButton1"_s);
        QCOMPARE(dzial->cancelButton()->objectName(), u"AdvGlowButton2"_s);
    }

    // "Dodaj działkę": the new plot's id is the counter's value, and the counter moves
    // on at once; "Ok" stores the plot even with empty fields.
    void addPlot_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("typed") << true;
        QTest::newRow("nothing typed") << false;
    }
    void addPlot()
    {
        QFETCH(bool, typing);
        const qlonglong first = counter();
        qlonglong counterWhileOpen = 0;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QCOMPARE(editor, static_cast<QWidget*>(dzial));
                counterWhileOpen = counter();
                if (typing) {
                    typeInto(editor, u"Nr działki ewidencyjnej"_s, u"215/7"_s);
                    typeInto(editor, u"Nr mapy"_s, u"3"_s);
                    typeInto(editor, u"Obręb ewidencyjny"_s, u"0012 Wólka"_s);
                    typeInto(editor, u"Nazwa gminy"_s, u"Łęczna"_s);
                    typeInto(editor, u"Powierzchnia"_s, u"1,2345"_s);
                }
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(counterWhileOpen, first + 1);
        QCOMPARE(counter(), first + 1);
        const QVariantList expected = typing
            ? QVariantList {first, u"215/7"_s, u"3"_s, u"0012 Wólka"_s, u"Łęczna"_s, 1.2345}
            : QVariantList {first, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
        QCOMPARE(plots(), (QList<QVariantList> {expected}));
        QCOMPARE(fdb->qdzial->pendingCount(), 0);
    }

    // The area steps by 0.1, and by 1 a page.
    void areaSteps()
    {
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                auto* pow = editor->findChild<gz::NumberBox*>(u"pow2"_s);
                pow->setFocus();
                QTest::keyClick(pow, Qt::Key_PageUp);
                QTest::keyClick(pow, Qt::Key_PageUp);
                QTest::keyClick(pow, Qt::Key_Up);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(sqlValue(env->agro(), u"select pow2 from dzialki"_s).toDouble(), 2.1);
    }

    // "Anuluj" adds no plot, but the counter stays advanced: the next plot gets the
    // following number.
    void cancelledAddKeepsCounterAdvanced()
    {
        const qlonglong first = counter();
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nr działki ewidencyjnej"_s, u"1/1"_s);
                click(editor, u"Anuluj"_s);
            });
            click(list, u"Dodaj działkę"_s);
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nr działki ewidencyjnej"_s, u"2/2"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(sql(env->agro(), u"select id, nr from dzialki"_s), (QList<QVariantList> {{first + 1, u"2/2"_s}}));
        QCOMPARE(counter(), first + 2);
        QCOMPARE(fdb->qdzial->RecordCount(), 1);
    }

    // "Edytuj działkę" on an empty list begins a new plot, without an id.
    void editOnEmptyListBeginsPlot()
    {
        const qlonglong first = counter();
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                QCOMPARE(editor->findChild<QLineEdit*>(u"nr"_s)->text(), QString());
                typeInto(editor, u"Nr działki ewidencyjnej"_s, u"9/9"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Edytuj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(plots(), (QList<QVariantList> {{QVariant(), u"9/9"_s, QVariant(), QVariant(), QVariant(), QVariant()}}));
        QCOMPARE(counter(), first);
    }

    void editChosenPlot_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Anuluj") << false;
    }
    void editChosenPlot()
    {
        QFETCH(bool, ok);
        storePlots();
        const auto before = plots();
        onModal([&](QWidget* list) {
            clickRow(ldzial->grid(), 1);
            onModal([&](QWidget* editor) {
                QCOMPARE(editor->findChild<QLineEdit*>(u"nr"_s)->text(), u"102/3"_s);
                typeInto(editor, u"Nazwa gminy"_s, u"Gmina Nowa"_s);
                typeInto(editor, u"Powierzchnia"_s, u"3,5"_s);
                click(editor, ok ? u"Ok"_s : u"Anuluj"_s);
            });
            click(list, u"Edytuj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        auto expected = before;
        if (ok) {
            expected[1][4] = u"Gmina Nowa"_s;
            expected[1][5] = 3.5;
        }
        QCOMPARE(plots(), expected);
        QCOMPARE(fdb->qdzial->value(u"nazwagminy"_s).toString(), expected[1][4].toString());
    }

    // A counter the file refuses to advance (another program holds the lock) gives no
    // number away: the next plot gets the number the counter holds.
    void lockedCounterGivesNoNumberAway()
    {
        const qlonglong first = counter();
        QStringList shown;
        onModal([&](QWidget* list) {
            {
                WriteLock lock(env->agro());
                shown = messagesWhile([&] { click(list, u"Dodaj działkę"_s); });
            }
            onModal([&](QWidget* editor) {
                typeInto(editor, u"Nr działki ewidencyjnej"_s, u"5/5"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj działkę"_s);
            click(list, u"Ok"_s);
        });
        ldzial->showModal();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(sql(env->agro(), u"select id, nr from dzialki"_s), (QList<QVariantList> {{first, u"5/5"_s}}));
        QCOMPARE(counter(), first + 1);
    }

    // A plot changed by another program meanwhile: the farmer's change of it is refused
    // and named, the outside version stays, and the next plot is stored as usual.
    void plotChangedElsewhere()
    {
        storePlots();
        sqlExec(env->agro(), u"update dzialki set nazwagminy = 'Gmina Z' where id = 2"_s);
        bool editorOpenAfterRefusal = false;
        QString shownAfterRefusal;
        const QStringList messages = messagesWhile([&] {
            onModal([&](QWidget* list) {
                clickRow(ldzial->grid(), 1);
                onModal([&](QWidget* editor) {
                    typeInto(editor, u"Nazwa gminy"_s, u"Gmina Nowa"_s);
                    click(editor, u"Ok"_s);
                    // The editor stays, showing the file's version to type over or leave.
                    editorOpenAfterRefusal = editor->isVisible();
                    shownAfterRefusal = fieldByLabel(editor, u"Nazwa gminy"_s)->property("text").toString();
                    click(editor, u"Anuluj"_s);
                });
                click(list, u"Edytuj działkę"_s);
                onModal([&](QWidget* editor) {
                    typeInto(editor, u"Nr działki ewidencyjnej"_s, u"300/1"_s);
                    click(editor, u"Ok"_s);
                });
                click(list, u"Dodaj działkę"_s);
                click(list, u"Ok"_s);
            });
            ldzial->showModal();
        });
        QCOMPARE(messages, (QStringList {u"Wiersz „102/3” został zmieniony poza programem; zachowano wersję z pliku."_s}));
        QVERIFY(editorOpenAfterRefusal);
        QCOMPARE(shownAfterRefusal, u"Gmina Z"_s);
        QCOMPARE(sql(env->agro(), u"select nr, nazwagminy from dzialki order by rowid"_s),
                 (QList<QVariantList> {{u"101/1"_s, u"Gmina A"_s}, {u"102/3"_s, u"Gmina Z"_s},
                                       {u"77"_s, u"Gmina C"_s}, {u"300/1"_s, QVariant()}}));
        QCOMPARE(fdb->qdzial->pendingCount(), 0);
    }

    // Another program deleted a plot and added one that SQLite gave the same rowid: the
    // farmer's change of the deleted plot is refused as of a deleted row, the new plot is
    // neither overwritten nor shown in its place, and the list shows no row twice.
    void plotReplacedElsewhere()
    {
        storePlots();
        sqlExec(env->agro(), u"delete from dzialki where id = 3"_s);
        sqlExec(env->agro(), u"insert into dzialki (id, nr, nazwagminy) values (9, '78', 'Gmina D')"_s);
        QCOMPARE(sqlValue(env->agro(), u"select rowid from dzialki where id = 9"_s).toInt(), 3);
        QStringList listed;
        const QStringList messages = messagesWhile([&] {
            onModal([&](QWidget* list) {
                clickRow(ldzial->grid(), 2);
                onModal([&](QWidget* editor) {
                    typeInto(editor, u"Nazwa gminy"_s, u"Gmina Nowa"_s);
                    click(editor, u"Ok"_s);
                    click(editor, u"Anuluj"_s);
                });
                click(list, u"Edytuj działkę"_s);
                listed = column(ldzial->grid());
                click(list, u"Ok"_s);
            });
            ldzial->showModal();
        });
        QCOMPARE(messages, (QStringList {u"Wiersz „77” został usunięty poza programem; zmiana nie została zapisana."_s}));
        QCOMPARE(listed, (QStringList {u"101/1"_s, u"102/3"_s}));
        QCOMPARE(sql(env->agro(), u"select id, nr, nazwagminy from dzialki order by id"_s),
                 (QList<QVariantList> {{1, u"101/1"_s, u"Gmina A"_s}, {2, u"102/3"_s, u"Gmina B"_s}, {9, u"78"_s, u"Gmina D"_s}}));
    }

    // "Usuń  działkę" deletes the chosen plot at once and writes it; on an empty list it
    // does nothing and says nothing.
    void deletePlot()
    {
        storePlots();
        QStringList messages = messagesWhile([&] {
            onModal([&](QWidget* list) {
                clickRow(ldzial->grid(), 1);
                click(list, u"Usuń  działkę"_s);
                click(list, u"Ok"_s);
            });
            ldzial->showModal();
        });
        QVERIFY(messages.isEmpty());
        QCOMPARE(sql(env->agro(), u"select id from dzialki order by id"_s),
                 (QList<QVariantList> {{qlonglong(1)}, {qlonglong(3)}}));
        // "Anuluj" of the list would not bring it back: it is already written.
        QCOMPARE(fdb->qdzial->pendingCount(), 0);
    }

    void deleteOnEmptyListDoesNothing()
    {
        QCOMPARE(fdb->qdzial->RecordCount(), 0);
        QStringList messages = messagesWhile([&] {
            onModal([&](QWidget* list) {
                click(list, u"Usuń  działkę"_s);
                click(list, u"Ok"_s);
            });
            ldzial->showModal();
        });
        QVERIFY(messages.isEmpty());
        QCOMPARE(plots().size(), 0);
        QCOMPARE(fdb->qdzial->state(), gz::Dataset::dsBrowse);
    }

    // The picker: the plot current when the list closes is the chosen one.
    void picker()
    {
        storePlots();
        onModal([&](QWidget* list) {
            clickRow(ldzial->grid(), 2);
            click(list, u"Ok"_s);
        });
        const auto chosen = ldzial->choosePlot();
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->id, QVariant(qlonglong(3)));
        QCOMPARE(chosen->nr, QVariant(u"77"_s));
        QCOMPARE(chosen->pow2, QVariant(12.125));
        // Closing without a click keeps the row chosen last.
        onModal([&](QWidget* list) { click(list, u"Ok"_s); });
        QCOMPARE(ldzial->choosePlot()->nr, QVariant(u"77"_s));
    }

    // The picker left scrolled to the right opens again on the plot number; the area's
    // heading is shown whole.
    void pickerShowsNumberAndWholeHeadings()
    {
        storePlots();
        int scrolledTo = -1, reopenedAt = -1;
        onModal([&](QWidget* list) {
            QScrollBar* bar = ldzial->grid()->horizontalScrollBar();
            bar->setValue(bar->maximum());
            scrolledTo = bar->value();
            click(list, u"Ok"_s);
        });
        ldzial->choosePlot();
        onModal([&](QWidget* list) {
            reopenedAt = ldzial->grid()->horizontalScrollBar()->value();
            click(list, u"Ok"_s);
        });
        ldzial->choosePlot();
        QVERIFY(scrolledTo > 0);
        QCOMPARE(reopenedAt, 0);
        QHeaderView* h = ldzial->grid()->horizontalHeader();
        for (int c = 1; c < h->count(); ++c) {
            const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(h->sectionSize(c) >= h->fontMetrics().horizontalAdvance(text) + 8, qPrintable(text));
        }
    }

    void pickerOnEmptyList()
    {
        onModal([&](QWidget* list) { click(list, u"Ok"_s); });
        QVERIFY(!ldzial->choosePlot().has_value());
    }

    // A plot without number or area is chosen with its nulls, for the caller to copy.
    void pickerKeepsNulls()
    {
        sqlExec(env->agro(), u"insert into dzialki (id) values (40)"_s);
        fdb->qdzial->Close();
        fdb->qdzial->Open();
        onModal([&](QWidget* list) { click(list, u"Ok"_s); });
        const auto chosen = ldzial->choosePlot();
        QVERIFY(chosen.has_value());
        QVERIFY(chosen->nr.isNull());
        QVERIFY(chosen->pow2.isNull());
    }
};

QTEST_MAIN(TestDzial)
#include "tst_dzial.moc"
