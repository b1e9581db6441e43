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
