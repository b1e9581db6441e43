// The list grid's fixed first column: it stays at the left edge however far a wide list is
// scrolled sideways, and it works as part of the grid (marker, clicks, rows in step).
#include "common/datasetmodel.h"
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz;
using namespace gz::test;

class TestGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<DbGrid> grid;

    // Where the user sees row `row` of the grid, in the grid's own coordinates.
    int rowY(int row) const
    {
        return grid->viewport()->mapTo(grid.get(), QPoint(0, grid->rowViewportPosition(row) + 3)).y();
    }

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init()
    {
        env = std::make_unique<TestEnv>();
        QStringList rows;
        for (int i = 1; i <= 40; ++i)
            rows << u"('Beczka %1', 'B%1')"_s.arg(i);
        sqlExec(env->agro(), u"insert into kontener (Nazwa, Symbol) values "_s + rows.join(u", "_s));
        fdb->qkont->Close();
        fdb->qkont->Open();
        // Wider than its window, as the longer lists are.
        grid = std::make_unique<DbGrid>();
        grid->setDataset(fdb->qkont, {{u"Nazwa"_s, u"Nazwa"_s, 400}, {u"Symbol"_s, u"Symbol"_s, 300}});
        grid->resize(500, 300);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup()
    {
        grid.reset();
        env.reset();
    }

    void headingClickSortsTheView_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("ascending"); // the names, shown in this order
        // Polish letters after their base letters, letter case aside; numbers and dates by
        // value, not as text; empty cells first.
        QTest::newRow("text") << 1 << QStringList {u"bez roku"_s, u"Cyklop"_s, u"ćwiartka"_s, u"Lemiesz"_s,
                                                    u"łopata"_s, u"Zetor"_s, u"Żuraw"_s};
        QTest::newRow("number") << 2 << QStringList {u"bez roku"_s, u"Żuraw"_s, u"łopata"_s, u"Cyklop"_s,
                                                      u"Zetor"_s, u"ćwiartka"_s, u"Lemiesz"_s};
        QTest::newRow("date") << 3 << QStringList {u"bez roku"_s, u"Lemiesz"_s, u"Zetor"_s, u"Cyklop"_s,
                                                    u"ćwiartka"_s, u"Żuraw"_s, u"łopata"_s};
    }

    // A click on a heading sorts the rows shown, again: descending; the dataset keeps its
    // own order, and the row picked in the sorted view is the dataset's current row.
    void headingClickSortsTheView()
    {
        QFETCH(int, section);
        QFETCH(QStringList, ascending);
        sqlExec(env->agro(), u"insert into maszyny (Nazwa, Rok, Dataprzegladu) values "
                             "('Zetor', 1990, '2024-02-01'), ('Żuraw', 9, '2024-11-30'), ('łopata', 10, '2025-01-01'),"
                             "('Lemiesz', 2014, '2023-12-31'), ('Cyklop', 100, '2024-10-01'), ('bez roku', null, null),"
                             "('ćwiartka', 2000, '2024-10-02')"_s);
        fdb->qmasz->Close();
        fdb->qmasz->Open();
        DbGrid g;
        g.setDataset(fdb->qmasz, {{u"Nazwa"_s, u"Nazwa"_s, 120}, {u"Rok"_s, u"Rok"_s, 60},
                                  {u"Dataprzegladu"_s, u"Przegląd"_s, 90}});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto shown = [&g] {
            QStringList out;
            for (int r = 0; r < g.model()->rowCount(); ++r)
                out << g.model()->index(r, 1).data().toString();
            return out;
        };
        const QStringList stored = shown();
        fdb->qmasz->moveTo(stored.indexOf(u"Zetor"_s));
        QHeaderView* h = g.horizontalHeader();
        auto clickHeading = [&] {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(section) + 10, h->height() / 2));
        };
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        for (const auto& [order, names] : {std::pair {Qt::AscendingOrder, ascending}, {Qt::DescendingOrder, descending}}) {
            clickHeading();
            QCOMPARE(shown(), names);
            QVERIFY(h->isSortIndicatorShown());
            QCOMPARE(h->sortIndicatorSection(), section);
            QCOMPARE(h->sortIndicatorOrder(), order);
            // The current row stays the same machine, selected where it now stands.
            QCOMPARE(fdb->qmasz->value(u"Nazwa"_s).toString(), u"Zetor"_s);
            QCOMPARE(g.currentIndex().row(), names.indexOf(u"Zetor"_s));
        }
        // Sorting moved no row of the dataset.
        QStringList datasetOrder;
        for (int r = 0; r < fdb->qmasz->RecordCount(); ++r)
            datasetOrder << fdb->qmasz->valueAt(r, fdb->qmasz->fieldIndex(u"Nazwa"_s)).toString();
        QCOMPARE(datasetOrder, stored);
        // A row clicked in the sorted view is the one the dataset moves to.
        const int last = int(descending.size()) - 1;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(last, 1)).center());
        QCOMPARE(fdb->qmasz->value(u"Nazwa"_s).toString(), descending.at(last));
    }

    void fixedColumnStaysWhenScrolledSideways()
    {
        QTableView* fixed = grid->fixedColumnView();
        fdb->qkont->moveTo(2);
        QScrollBar* bar = grid->horizontalScrollBar();
        for (int to : {bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(to);
            QVERIFY(grid->columnViewportPosition(1) < 0); // the data columns moved left
            // The first 20 pixels are still the fixed column, with the marker on the
            // current row, above whatever data column slid under it.
            const QPoint at(grid->frameWidth() + 10, rowY(2));
            QWidget* seen = grid->childAt(at);
            QVERIFY(seen && (seen == fixed || fixed->isAncestorOf(seen)));
            const QModelIndex cell = fixed->indexAt(fixed->viewport()->mapFrom(grid.get(), at));
            QCOMPARE(cell.row(), 2);
            QCOMPARE(cell.column(), 0);
            QCOMPARE(cell.data().toString(), u"▸"_s);
            QCOMPARE(fixed->columnWidth(0), 20);
            QCOMPARE(fixed->horizontalHeader()->height(), grid->horizontalHeader()->height());
        }
        QCOMPARE(grid->columnWidth(0), 20);
    }

    void rowsStayInStepWhenScrolledDown()
    {
        QTableView* fixed = grid->fixedColumnView();
        grid->verticalScrollBar()->setValue(15);
        QCOMPARE(fixed->verticalScrollBar()->value(), 15);
        QCOMPARE(fixed->rowViewportPosition(20), grid->rowViewportPosition(20));
        // The wheel over the fixed column scrolls the whole grid.
        const QPoint over(10, fixed->viewport()->height() / 2);
        QWheelEvent wheel(over, fixed->viewport()->mapToGlobal(over), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(fixed->viewport(), &wheel);
        QVERIFY(grid->verticalScrollBar()->value() > 15);
        QCOMPARE(fixed->rowViewportPosition(30), grid->rowViewportPosition(30));
    }

    void clickingTheFixedColumnPicksTheRow()
    {
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QTableView* fixed = grid->fixedColumnView();
        QSignalSpy activated(grid.get(), &QAbstractItemView::activated);
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(fixed->model()->index(4, 0)).center());
        QCOMPARE(fdb->qkont->recNo(), 4);
        QCOMPARE(grid->currentIndex().row(), 4);
        QVERIFY(grid->hasFocus());
        QTest::mouseDClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(fixed->model()->index(4, 0)).center());
        QCOMPARE(activated.size(), 1); // as a double click on the row's data: the list edits it
    }

    void datasetMovesKeepTheSidewaysPosition()
    {
        QScrollBar* bar = grid->horizontalScrollBar();
        bar->setValue(bar->maximum());
        const int left = bar->value();
        fdb->qkont->Last();
        QCOMPARE(grid->currentIndex().row(), 39);
        QCOMPARE(bar->value(), left);
        QCOMPARE(grid->fixedColumnView()->rowViewportPosition(39), grid->rowViewportPosition(39));
        // Opened again (a search does this): the fixed view still shows only its column.
        fdb->qkont->Close();
        fdb->qkont->Open();
        QTableView* fixed = grid->fixedColumnView();
        QVERIFY(!fixed->isColumnHidden(0));
        QVERIFY(fixed->isColumnHidden(1));
        QVERIFY(fixed->isColumnHidden(2));
        QCOMPARE(fixed->width(), 20);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
