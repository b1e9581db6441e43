/*
 * Tests the month planner on three levels: the plain layout functions, the PlannerMonthView widget
 * bound to fdb->tplan, and the Tplan window that adds tasks. A widget test first sets up a program
 * folder, then creates the view, sends it mouse and keyboard events, and checks both the plan2 row
 * by SQL and what the view reports as drawn. The tests share the globals fdb, gl and plan, so the
 * folder or environment object is declared before the view: locals are destroyed in reverse order,
 * and the view must go while its dataset still exists. Functions ending in _data supply the rows
 * on which Qt Test runs the function of the same name.
 */
#include "app/fgl.h"
#include "planner/fplan.h"
#include "app/program.h"
#include "planner/plannermonthview.h"
#include "data/fdb.h"
#include "data/values.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QApplication>
#include "common/datebox.h"
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using gz::PlannerMonthView;
using gz::PlannerSegment;
using gz::PlannerSpan;
using namespace gz::test;

namespace {

// One row of plan2 to be stored before a test starts. The values are bound as given, so a test can
// choose the text form of a date: with a time, without one, or none at all.
struct Task {
    qint64 key;
    QVariant start, stop, notes; // a null QVariant stores NULL
};

// A program folder whose plan2 holds the given tasks before the data module opens it.
class Seeded : public TestFolder
{
public:
    // The base class is constructed first, so agro() and path() can be used here. The rows are
    // inserted by plain SQL, past any dataset, and the data module is opened only afterwards so
    // that it reads them.
    explicit Seeded(const QList<Task>& tasks)
    {
        for (const Task& t : tasks)
            sqlExec(agro(), u"insert into plan2 (keyfield, start, stop, notes) values (?, ?, ?, ?)"_s,
                    {t.key, t.start, t.stop, t.notes});
        // Deleting a null pointer does nothing, so this works whether or not an earlier data
        // module is still set.
        delete fdb;
        fdb = new Tfdb;
        fdb->openAll(path());
    }
    // Runs before the base destructor, so the data module is gone before the folder object under
    // it. Resetting the global to null matters because the next Seeded deletes whatever fdb points
    // to.
    ~Seeded()
    {
        delete fdb;
        fdb = nullptr;
    }
};

// The planner as the main window holds it: bound to tplan, big enough to work with.
std::unique_ptr<PlannerMonthView> shownPlanner()
{
    // Needs fdb to be set, since its dataset is bound below. The caller owns the view and must
    // drop it before the data module goes.
    auto v = std::make_unique<PlannerMonthView>();
    v->setObjectName(u"DBPlannerMonthView1"_s);
    v->setDataset(fdb->tplan);
    v->resize(1050, 720);
    // Tests aim the mouse with dayRect() and itemRects(), so the widget is shown at a fixed size
    // and waited for. A window that is not exposed only gives a warning, and the test goes on.
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get()))
        qWarning("planner not exposed");
    return v;
}

// Takes yyyy-MM-dd. Text that is not a date gives a null QDate without any message, so a typing
// slip in a table shows up only as a failed comparison.
QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Presses at `from`, moves in steps to `to` and lets go, as a hand on the mouse would.
void drag(QWidget* w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the steps even and makes the last one land exactly on
        // `to`: from x = 100 to x = 300 the moves go to 150, 200, 250 and 300.
        const QPoint p = from + (to - from) * i / steps;
        // A move event has no causing button, while the held one is listed in buttons(). That
        // second value is how a widget tells a drag from a pointer just passing over it.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so each step has been handled before the next is sent and
        // before the release.
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Types as a keyboard would, Polish letters included (keyClicks knows only Latin-1).
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // For ASCII letters the Qt key code equals the upper-case character code, so 'a' becomes
        // 0x41, Key_A. Everything else, such as 'ł', a digit or a blank, goes out as Key_unknown,
        // and the receiver has to take the character from the event's text.
        const auto key = ch.isLetter() && ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
    }
}

// Enters a date in a date box as a user does: the box's text selected, the digits typed.
void typeDate(QWidget* w, const QString& objectName, const QDate& date)
{
    auto* picker = w->findChild<gz::DateBox*>(objectName);
    // A failed check returns from this helper only. The failure is recorded, but the calling test
    // carries on with its next line.
    QVERIFY2(picker, qPrintable(objectName));
    picker->setFocus(Qt::TabFocusReason);
    picker->selectAll();
    // Eight digits without separators: 12 April 2014 is typed as 12042014. The comparison below
    // proves that the box understood them as the same date.
    QTest::keyClicks(picker, date.toString(u"ddMMyyyy"_s));
    QCOMPARE(picker->date(), date);
}

// `what` is placed into the SQL text itself, so it may be an expression such as date(start) as
// well as a column name. The key is bound as a parameter.
QString col(const QString& db, qint64 key, const char* what)
{
    return sqlValue(db, u"select %1 from plan2 where keyfield = ?"_s.arg(QString::fromLatin1(what)), {key}).toString();
}

} // namespace

// Qt Test finds the tests through the meta-object and runs the private slots in the order declared
// here. A new test, and its _data function if it has one, must be listed among these slots or it
// will not run.
class TestPlanner : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected titles, such as "Kwiecień 2014", and the weeks
    // beginning on Monday rest on Polish settings.
    void initTestCase() { pinPolishLocale(); }

    void layoutPieces_data();
    void layoutPieces();
    void layoutStacksWithoutOverlap();
    void monthGrids_data();
    void monthGrids();
    void geometryFindsCells();
    void grips_data();
    void grips();
    void storedDates_data();
    void storedDates();
    void taskDaysAsStored_data();
    void taskDaysAsStored();

    void opensOnApril2014();
    void captionArrowsMove();
    void todayCellIsHighlighted();

    void itemsOnTheirDays_data();
    void itemsOnTheirDays();
    void stackedItemsDoNotOverlap();
    void rowsWithoutDatesAreSkipped();

    void moveWritesRow_data();
    void moveWritesRow();
    void resizeWritesRow_data();
    void resizeWritesRow();
    void editTextWritesRow_data();
    void editTextWritesRow();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteFromContextMenu();
    void changesByOthersShowAtOnce();

    void okChecksDates_data();
    void okChecksDates();
    void textKeptBetweenShowings();
    void taskForAnotherMonthAppearsThere();
    void cancelAddsNothing();
    void enterConfirmsOutsideTheText();
    void doubleClickOnDayOpensTaskWindow();
    void taskAddedElsewhereIsShown();
    void windowLayout();
};

// ---------------------------------------------------------------- layout alone

void TestPlanner::layoutPieces_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // expected pieces as "week:col0-col1[<][>]" ('<' begun before, '>' goes on after)
    QTest::addColumn<QStringList>("pieces");
    // April 2014 in a Monday-first grid: 31 March .. 4 May, five rows.
    QTest::newRow("inside one week") << d("2014-04-08") << d("2014-04-10") << QStringList {u"1:1-3"_s};
    QTest::newRow("one day") << d("2014-04-10") << d("2014-04-10") << QStringList {u"1:3-3"_s};
    // 12 April is 12 days after the grid's start, so week 1, column 5; 15 April is 15 days after,
    // so week 2, column 1. The task is cut at the Sunday between them, and the marks show on which
    // side each piece goes on.
    QTest::newRow("over a week row") << d("2014-04-12") << d("2014-04-15") << QStringList {u"1:5-6>"_s, u"2:0-1<"_s};
    // Only 31 March to 2 April fall inside the grid, which leaves columns 0 to 2 of the first row
    // with a mark for the hidden beginning.
    QTest::newRow("from March") << d("2014-03-20") << d("2014-04-02") << QStringList {u"0:0-2<"_s};
    // The grid ends on 4 May, column 6 of the last row, so the piece stops there and is marked as
    // going on.
    QTest::newRow("into May past the grid") << d("2014-04-30") << d("2014-05-09") << QStringList {u"4:2-6>"_s};
    QTest::newRow("whole month and more") << d("2014-03-01") << d("2014-06-30")
                                          << QStringList {u"0:0-6<>"_s, u"1:0-6<>"_s, u"2:0-6<>"_s, u"3:0-6<>"_s, u"4:0-6<>"_s};
    // Ends on 30 March, one day before the first cell; the next row begins on 5 May, one day after
    // the last. Together they fix both borders of the grid.
    QTest::newRow("before the grid") << d("2014-03-01") << d("2014-03-30") << QStringList {};
    QTest::newRow("after the grid") << d("2014-05-05") << d("2014-05-05") << QStringList {};
    // A span whose last day precedes its first is not turned round or shown as one day; it yields
    // no piece.
    QTest::newRow("end before start") << d("2014-04-10") << d("2014-04-09") << QStringList {};
}

void TestPlanner::layoutPieces()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, pieces);
    // Spans carry Julian day numbers, so crossing a month or a year is plain subtraction. The 7 is
    // only a key and plays no part in the expected text.
    const auto segs = gz::layoutMonth(d("2014-03-31"), 5, {{7, first.toJulianDay(), last.toJulianDay()}});
    QStringList got;
    // The list is compared as a whole, so the order in which layoutMonth returns the pieces is
    // tested too: by week row, from the top.
    for (const PlannerSegment& s : segs)
        got << u"%1:%2-%3%4%5"_s.arg(s.week).arg(s.col0).arg(s.col1)
                   .arg(s.clippedLeft ? u"<"_s : QString(), s.clippedRight ? u">"_s : QString());
    QCOMPARE(got, pieces);
}

void TestPlanner::layoutStacksWithoutOverlap()
{
    const QDate g = d("2014-03-31");
    auto span = [](qint64 k, const char* a, const char* b) { return PlannerSpan {k, d(a).toJulianDay(), d(b).toJulianDay()}; };
    const std::vector<PlannerSpan> spans {
        span(1, "2014-04-07", "2014-04-09"), // Mon-Wed
        span(2, "2014-04-08", "2014-04-08"), // Tue, under 1
        span(3, "2014-04-09", "2014-04-11"), // Wed-Fri, clashes with 1 and not with 2
        span(4, "2014-04-10", "2014-04-10"), // Thu: lane 0 is free again after 1
        span(5, "2014-04-05", "2014-04-08"), // from the row before, keeps the top
    };
    // In the row of 7 to 13 April, task 5 arrives from the row before and takes lane 0 for
    // Mon-Tue. Task 1 then gets lane 1 and task 2, on Tuesday, lane 2. On Wednesday lane 0 is free
    // for task 3, and on Thursday lane 1 is free for task 4.
    const auto segs = gz::layoutMonth(g, 5, spans);
    // No two pieces of one row share a lane on the same day.
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const auto& a = segs[i];
            const auto& b = segs[j];
            // Both columns of a piece are inclusive, so two pieces are apart only if one ends
            // strictly before the other begins. Columns 0-2 and 2-4 would share column 2.
            if (a.week == b.week && a.lane == b.lane)
                QVERIFY2(a.col1 < b.col0 || b.col1 < a.col0, "pieces overlap");
        }
    // Looks a piece up by the position of its span in the input, counted from 0, not by its key:
    // item 4 is the span with key 5. A span with no piece in that row gives -1.
    auto laneOf = [&](int item, int week) {
        for (const auto& s : segs)
            if (s.item == item && s.week == week)
                return s.lane;
        return -1;
    };
    QCOMPARE(laneOf(4, 1), 0); // the one from the week before
    QCOMPARE(laneOf(0, 1), 1);
    QCOMPARE(laneOf(1, 1), 2);
    QCOMPARE(laneOf(2, 1), 0); // Wed: task 5 ended on Tue
    QCOMPARE(laneOf(3, 1), 1); // Thu: task 1 ended on Wed
}

void TestPlanner::monthGrids_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("firstDayOfWeek");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("weeks");
    QTest::newRow("April 2014, Monday first") << d("2014-04-17") << int(Qt::Monday) << d("2014-03-31") << 5;
    // Five days of February come before 1 March, and 5 + 31 = 36 days do not fit into five rows of
    // seven.
    QTest::newRow("March 2014 begins on a Saturday") << d("2014-03-01") << int(Qt::Monday) << d("2014-02-24") << 6;
    // The month begins on a Monday and has 28 days, so it fills four rows exactly, with no days of
    // its neighbours.
    QTest::newRow("February 2021 fills four rows") << d("2021-02-28") << int(Qt::Monday) << d("2021-02-01") << 4;
    // With Sunday first, 1 April, a Tuesday, has two days before it, so the same month starts a
    // day earlier than in the Monday grid and still takes five rows.
    QTest::newRow("Sunday first") << d("2014-04-01") << int(Qt::Sunday) << d("2014-03-30") << 5;
    QTest::newRow("December into January") << d("2014-12-31") << int(Qt::Monday) << d("2014-12-01") << 5;
}

void TestPlanner::monthGrids()
{
    QFETCH(QDate, day);
    QFETCH(int, firstDayOfWeek);
    QFETCH(QDate, start);
    QFETCH(int, weeks);
    const gz::MonthGrid m = gz::MonthGrid::of(day, Qt::DayOfWeek(firstDayOfWeek));
    // Whatever day is passed in, `month` is brought back to the first of that month.
    QCOMPARE(m.month, QDate(day.year(), day.month(), 1));
    QCOMPARE(m.start, start);
    QCOMPARE(m.weeks, weeks);
    // The grid must reach at least the last day of the month, and the day after its end must begin
    // a new week; together these mean whole weeks that cover the month.
    QVERIFY(m.end() >= m.month.addDays(m.month.daysInMonth() - 1));
    QCOMPARE(m.end().addDays(1).dayOfWeek(), firstDayOfWeek);
    QCOMPARE(m.indexOf(start), 0);
    // Cells are numbered from 0 to 7 * weeks - 1, which is 34 for five rows. The day on either
    // side of the grid gives -1, not a number out of range.
    QCOMPARE(m.indexOf(m.end()), 7 * weeks - 1);
    QCOMPARE(m.indexOf(start.addDays(-1)), -1);
    QCOMPARE(m.indexOf(m.end().addDays(1)), -1);
}

void TestPlanner::geometryFindsCells()
{
    // 700 x 530 below a 30 pixel header: cells of 100 x 100, five week rows.
    const auto g = gz::PlannerGeometry::of(QRect(0, 40, 700, 530), 5, 18);
    // The header takes 30 of the 530 pixels, so the grid starts at 40 + 30 = 70 and its 500 pixels
    // give five rows of 100; 700 / 7 gives columns of 100.
    QCOMPARE(g.grid, QRect(0, 70, 700, 500));
    QCOMPARE(g.cell(0, 0), QRect(0, 70, 100, 100));
    QCOMPARE(g.cell(4, 6), QRect(600, 470, 100, 100));
    QCOMPARE(g.cellAt(QPoint(0, 70)), 0);
    // A pixel belongs to exactly one cell: x = 99 is the last of column 0 and x = 100 the first of
    // column 1. The index is week * 7 + column, so the point (100, 170) is 1 * 7 + 1 = 8.
    QCOMPARE(g.cellAt(QPoint(99, 169)), 0);
    QCOMPARE(g.cellAt(QPoint(100, 170)), 8);
    QCOMPARE(g.cellAt(QPoint(699, 569)), 34);
    QCOMPARE(g.cellAt(QPoint(350, 69)), -1); // the day names
    QCOMPARE(g.cellAt(QPoint(700, 100)), -1);
    // Where cellAt gives -1, nearestCellAt pulls the point back to the border of the grid, so a
    // point off the top left gives the first cell and one off the bottom right the last.
    QCOMPARE(g.nearestCellAt(QPoint(-50, 10)), 0);
    QCOMPARE(g.nearestCellAt(QPoint(900, 900)), 34);
    // Under the day number (27 px) lanes of 25 px with 3 px gaps: two fit in 100 px.
    QCOMPARE(g.lanesFit, 2);
    // When all lanes fit, all are shown. With five tasks and room for two, one slot is given up,
    // so only one lane is left for tasks.
    QCOMPARE(g.visibleLanes(2), 2);
    QCOMPARE(g.visibleLanes(5), 1); // the last slot tells how many more there are
    gz::PlannerSegment s;
    s.week = 1, s.col0 = 2, s.col1 = 3, s.lane = 1;
    // The cell of week 1, column 2 starts at (200, 170). The bar keeps 4 pixels free at each end,
    // so two cells give 200 - 8 = 192, and lane 1 lies one lane and one gap, 25 + 3, below lane 0.
    QCOMPARE(g.segmentRect(s, 2), QRect(204, 170 + 27 + 28, 192, 25));
    // With a single visible lane, the piece in lane 1 has no place and gets a null rectangle,
    // which callers must expect.
    QVERIFY(g.segmentRect(s, 1).isNull());
}

void TestPlanner::grips_data()
{
    // The bar covers x from 100 to 199, so 101 and 198 each lie one pixel inside an end, and 150
    // is well away from both.
    QTest::addColumn<int>("x");           // where the bar (100..199) is pressed
    QTest::addColumn<bool>("begunBefore"); // the bar is the rest of a task from the row above
    QTest::addColumn<int>("delta");       // days dragged
    QTest::addColumn<QString>("days");    // the task's days after, "first-last" (it was 10-12)
    QTest::newRow("middle moves") << 150 << false << 3 << u"13-15"_s;
    // Days are plain numbers here, and moving shifts both ends without any limit: 10 - 12 = -2 and
    // 12 - 12 = 0, joined as "-2-0".
    QTest::newRow("middle moves back") << 150 << false << -12 << u"-2-0"_s;
    QTest::newRow("left end moves the first day") << 101 << false << -2 << u"8-12"_s;
    // The first day would become 10 + 5 = 15, but stops at the last day, 12. At the other end 12 -
    // 5 = 7 stops at 10, so a task never gets shorter than one day.
    QTest::newRow("first day not past the last") << 101 << false << 5 << u"12-12"_s;
    QTest::newRow("right end moves the last day") << 198 << false << 4 << u"10-16"_s;
    QTest::newRow("last day not before the first") << 198 << false << -5 << u"10-10"_s;
    // The left end of a continued bar is only where the week row begins, not the task's first day,
    // so grabbing it moves the whole task instead of resizing it.
    QTest::newRow("left end of a continued bar moves") << 101 << true << 1 << u"11-13"_s;
}

void TestPlanner::grips()
{
    QFETCH(int, x);
    QFETCH(bool, begunBefore);
    QFETCH(int, delta);
    QFETCH(QString, days);
    gz::PlannerSegment s;
    s.clippedLeft = begunBefore;
    // gripAt decides from the press position and the piece's clipping what is being dragged;
    // draggedDays then applies the distance to the day numbers. Neither needs a widget, so the
    // rules can be tested alone.
    const auto grip = gz::gripAt(QRect(100, 50, 100, 20), s, QPoint(x, 60));
    const auto [first, last] = gz::draggedDays(grip, 10, 12, delta);
    QCOMPARE(u"%1-%2"_s.arg(first).arg(last), days);
}

void TestPlanner::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("date");
    QTest::newRow("ISO with T") << QVariant(u"2014-04-10T07:30:00"_s) << d("2014-04-10");
    QTest::newRow("with a blank") << QVariant(u"2014-04-10 07:30:00"_s) << d("2014-04-10");
    QTest::newRow("date only") << QVariant(u"2014-04-10"_s) << d("2014-04-10");
    // A minute before midnight still belongs to the same day, so reading the date must not round
    // or shift it.
    QTest::newRow("date-time value") << QVariant(QDateTime(d("2014-04-10"), QTime(23, 59))) << d("2014-04-10");
    // NULL and unreadable text both give a null QDate, and two null dates compare equal, so the
    // comparison works for these rows as well.
    QTest::newRow("NULL") << QVariant() << QDate();
    QTest::newRow("not a date") << QVariant(u"jutro"_s) << QDate();
}

void TestPlanner::storedDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, date);
    QCOMPARE(gz::storedDate(stored), date);
}

// A task's day read straight from the stored text agrees with the long way through a
// date-time, for every form a file may hold.
void TestPlanner::taskDaysAsStored_data()
{
    // Brings in the columns together with the rows, so the columns must not be added again here.
    storedDates_data();
    QTest::newRow("milliseconds") << QVariant(u"2014-04-10T07:30:00.250"_s) << d("2014-04-10");
    // 30 February has the right form but is no date, so the whole value counts as having none.
    QTest::newRow("impossible day") << QVariant(u"2014-02-30T07:30:00"_s) << QDate();
    QTest::newRow("impossible hour") << QVariant(u"2014-04-10T25:30:00"_s) << d("2014-04-10"); // the day still reads
    // A bare number is not read as yyyyMMdd, even where its digits would make a date.
    QTest::newRow("a number") << QVariant(qlonglong(20140410)) << QDate();
}

void TestPlanner::taskDaysAsStored()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, date);
    TestEnv env;
    // A date-time value is turned into ISO text first, so the table holds text as the other rows
    // do; every other value is stored as it is.
    const QVariant text = stored.typeId() == QMetaType::QDateTime ? QVariant(stored.toDateTime().toString(Qt::ISODate)) : stored;
    sqlExec(env.agro(), u"insert into plan2 (start, stop, notes) values (?, ?, 'x')"_s, {text, text});
    gz::Dataset* ds = fdb->tplan;
    // The row was inserted by SQL, past the open dataset, so it must be closed and opened again to
    // see it.
    ds->Close();
    ds->Open();
    // The inserted row is taken to be the last one. With an empty dataset this would be -1, which
    // the check below stops before it is used as an index.
    const int row = ds->RecordCount() - 1;
    QVERIFY(row >= 0);
    QCOMPARE(ds->dateAt(row, ds->fieldIndex(u"start"_s)), date);
    QCOMPARE(ds->dateAt(row, ds->fieldIndex(u"start"_s)), gz::storedDate(ds->valueAt(row, ds->fieldIndex(u"start"_s))));
}

// ---------------------------------------------------------------- the calendar

void TestPlanner::opensOnApril2014()
{
    TestEnv env;
    auto v = shownPlanner();
    // shownPlanner sets no date, so this is where the view starts by itself. Other tests use days
    // of April 2014 without choosing a month and depend on it.
    QCOMPARE(v->shownMonth(), d("2014-04-01"));
    QCOMPARE(v->selectedDate(), d("2014-04-10"));
    QCOMPARE(v->gridStart(), d("2014-03-31")); // weeks begin on Monday in Poland
    QCOMPARE(v->weekCount(), 5);
    QCOMPARE(v->findChild<QLabel*>(u"PlannerTitle"_s)->text(), u"Kwiecień 2014"_s);
    QCOMPARE(PlannerMonthView::dateText(d("2014-04-10")), u"10/04/2014"_s);
    QStringList hints;
    // The buttons are found by object name, here and in the tests that click them, so renaming one
    // breaks those tests even if the screen looks the same.
    for (const char* n : {"prevYearButton", "prevMonthButton", "nextMonthButton", "nextYearButton"})
        hints << v->findChild<QToolButton*>(QString::fromLatin1(n))->toolTip();
    QCOMPARE(hints, (QStringList {u"Previous Year"_s, u"Previous Month"_s, u"Next Month"_s, u"Next Year"_s}));
}

void TestPlanner::captionArrowsMove()
{
    TestEnv env;
    auto v = shownPlanner();
    auto title = [&] { return v->findChild<QLabel*>(u"PlannerTitle"_s)->text(); };
    QTest::mouseClick(v->findChild<QToolButton*>(u"nextMonthButton"_s), Qt::LeftButton);
    QCOMPARE(title(), u"Maj 2014"_s);
    // Turning the month carries the selected day along: the 10th of April becomes the 10th of May.
    QCOMPARE(v->selectedDate(), d("2014-05-10"));
    QTest::mouseClick(v->findChild<QToolButton*>(u"nextYearButton"_s), Qt::LeftButton);
    QCOMPARE(v->shownMonth(), d("2015-05-01"));
    // From May 2015 one year back is May 2014, and two months back is March 2014.
    QTest::mouseClick(v->findChild<QToolButton*>(u"prevYearButton"_s), Qt::LeftButton);
    QTest::mouseClick(v->findChild<QToolButton*>(u"prevMonthButton"_s), Qt::LeftButton);
    QTest::mouseClick(v->findChild<QToolButton*>(u"prevMonthButton"_s), Qt::LeftButton);
    QCOMPARE(title(), u"Marzec 2014"_s);
    // 31 March does not exist in February: the selected day stays inside the month.
    v->setSelectedDate(d("2014-03-31"));
    QTest::mouseClick(v->findChild<QToolButton*>(u"prevMonthButton"_s), Qt::LeftButton);
    QCOMPARE(v->selectedDate(), d("2014-02-28"));
    // 1 February 2014 is a Saturday, so five January days come first; 5 + 28 = 33 days fit into
    // five rows.
    QCOMPARE(v->gridStart(), d("2014-01-27"));
    QCOMPARE(v->weekCount(), 5);
    v->setShownMonth(2014, 3); // begins on a Saturday: six rows
    QCOMPARE(v->weekCount(), 6);
    QCOMPARE(v->gridEnd(), d("2014-04-06"));
}

void TestPlanner::todayCellIsHighlighted()
{
    TestEnv env;
    auto v = shownPlanner();
    const QDate today = QDate::currentDate();
    // The selection may have a colour of its own, so it is put a week away from today. Going
    // forward before the 15th and back from it on keeps all the days used in one month: the 14th
    // plus 14 is the 28th, the 15th minus 14 is the 1st.
    v->setSelectedDate(today.day() < 15 ? today.addDays(7) : today.addDays(-7)); // not on today itself
    const QImage img = v->grab().toImage();
    // A plain day of the same month for comparison: same weekday class, a week away.
    const QDate other = today.day() < 15 ? today.addDays(14) : today.addDays(-14);
    auto background = [&](const QDate& day) {
        // The pixel is read three in from the cell's bottom right corner.
        const QRect r = v->dayRect(day);
        return img.pixelColor(r.right() - 3, r.bottom() - 3);
    };
    QVERIFY(v->dayRect(today).isValid());
    QVERIFY(background(today) != background(other));
}

// ---------------------------------------------------------------- items over days

void TestPlanner::itemsOnTheirDays_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QDate>("month");
    // The list holds two days for each expected piece, so its length is twice the number of
    // pieces, and an empty list means the task is not shown at all.
    QTest::addColumn<QList<QDate>>("pieceDays"); // first and last day of each piece

    QTest::newRow("within the month") << u"2014-04-08 08:00:00"_s << u"2014-04-10 16:00:00"_s << d("2014-04-01")
                                      << QList<QDate> {d("2014-04-08"), d("2014-04-10")};
    QTest::newRow("one day") << u"2014-04-17T00:00:00"_s << u"2014-04-17T00:00:00"_s << d("2014-04-01")
                             << QList<QDate> {d("2014-04-17"), d("2014-04-17")};
    // 19 April is a Saturday, so the task is cut after Sunday the 20th and goes on in the next row
    // on Monday the 21st.
    QTest::newRow("over a weekend into next row") << u"2014-04-19"_s << u"2014-04-22"_s << d("2014-04-01")
                                                  << QList<QDate> {d("2014-04-19"), d("2014-04-20"), d("2014-04-21"), d("2014-04-22")};
    QTest::newRow("begun in March") << u"2014-03-27 00:00:00"_s << u"2014-04-03 00:00:00"_s << d("2014-04-01")
                                    << QList<QDate> {d("2014-03-31"), d("2014-04-03")};
    // The same task as in the row above, seen from March: that grid runs from 24 February to 6
    // April, so both ends are visible and the cut falls between Sunday the 30th and Monday the
    // 31st.
    QTest::newRow("begun in March, seen in March") << u"2014-03-27 00:00:00"_s << u"2014-04-03 00:00:00"_s << d("2014-03-01")
                                                   << QList<QDate> {d("2014-03-27"), d("2014-03-30"), d("2014-03-31"), d("2014-04-03")};
    QTest::newRow("on into May") << u"2014-04-29"_s << u"2014-05-13"_s << d("2014-04-01")
                                 << QList<QDate> {d("2014-04-29"), d("2014-05-04")};
    // The January 2015 grid begins on Monday 29 December, so all four days lie in its first row
    // and make one piece.
    QTest::newRow("over the new year") << u"2014-12-30"_s << u"2015-01-02"_s << d("2015-01-01")
                                       << QList<QDate> {d("2014-12-30"), d("2015-01-02")};
    QTest::newRow("another month") << u"2014-06-02"_s << u"2014-06-03"_s << d("2014-04-01") << QList<QDate> {};
}

void TestPlanner::itemsOnTheirDays()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QDate, month);
    QFETCH(QList<QDate>, pieceDays);
    Seeded env({{41, start, stop, u"Oprysk rzepaku\nDziałka 12"_s}});
    auto v = shownPlanner();
    v->setShownMonth(month.year(), month.month());
    const QList<QRect> rects = v->itemRects(41);
    QCOMPARE(rects.size(), pieceDays.size() / 2);
    QCOMPARE(v->shownKeys().contains(41), !pieceDays.isEmpty());
    for (int i = 0; i < rects.size(); ++i) {
        const QRect first = v->dayRect(pieceDays[2 * i]);
        const QRect last = v->dayRect(pieceDays[2 * i + 1]);
        // Probing two pixels inside each end of the bar shows that it starts in the first day's
        // cell and ends in the last one's, without fixing the exact margins.
        QVERIFY2(first.contains(QPoint(rects[i].left() + 2, rects[i].center().y())), qPrintable(u"piece %1 starts off its day"_s.arg(i)));
        QVERIFY2(last.contains(QPoint(rects[i].right() - 2, rects[i].center().y())), qPrintable(u"piece %1 ends off its day"_s.arg(i)));
        // The reverse way, from a point to a day, must agree even where a bar covers the cell.
        QCOMPARE(v->dateAt(rects[i].topLeft() + QPoint(2, 2)), pieceDays[2 * i]);
    }
    // The drawn text is checked only for a task that is shown. The line break in the notes is
    // drawn as a middle dot, so a text of two lines fits on one bar.
    if (!rects.isEmpty())
        QCOMPARE(v->itemText(41), u"Oprysk rzepaku · Działka 12"_s);
}

void TestPlanner::stackedItemsDoNotOverlap()
{
    Seeded env({{1, u"2014-04-07"_s, u"2014-04-11"_s, u"Siew kukurydzy"_s},
                {2, u"2014-04-08"_s, u"2014-04-09"_s, u"Nawożenie"_s},
                {3, u"2014-04-09"_s, u"2014-04-09"_s, u"Weterynarz"_s},
                {4, u"2014-04-10"_s, u"2014-04-15"_s, u"Przegląd ciągnika"_s}});
    auto v = shownPlanner();
    QList<QRect> all;
    // Each rectangle is compared with all those before it, including earlier pieces of the same
    // task; task 4 has two, since it runs from Thursday into the next row.
    for (qint64 k : {1, 2, 3, 4}) {
        const auto rs = v->itemRects(k);
        QVERIFY(!rs.isEmpty());
        for (const QRect& r : rs) {
            for (const QRect& o : all)
                QVERIFY2(!r.intersects(o), qPrintable(u"task %1 overlaps another"_s.arg(k)));
            all << r;
        }
    }
    // The items stay inside the 9th's cell where they are stacked.
    const QRect cell = v->dayRect(d("2014-04-09"));
    // These three tasks all cover the 9th, which makes it the fullest day of the set.
    for (qint64 k : {1, 2, 3})
        QVERIFY(v->itemRects(k).first().bottom() <= cell.bottom());
}

void TestPlanner::rowsWithoutDatesAreSkipped()
{
    // The first task has neither date and cannot be placed; the second has only a start.
    Seeded env({{5, QVariant(), QVariant(), u"bez daty"_s}, {6, u"2014-04-15"_s, QVariant(), u"bez końca"_s}});
    auto v = shownPlanner();
    QVERIFY(!v->shownKeys().contains(5));
    // A task without an end is shown on its first day.
    const auto rs = v->itemRects(6);
    QCOMPARE(rs.size(), 1);
    QVERIFY(v->dayRect(d("2014-04-15")).contains(rs.first().center()));
}

// ---------------------------------------------------------------- changes written at once

void TestPlanner::moveWritesRow_data()
{
    QTest::addColumn<QDate>("grab");   // the day of the item that is grabbed
    QTest::addColumn<QDate>("drop");   // the day it is dropped on
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    // The shift is the drop day minus the grabbed day, whichever day of the bar is held: grabbing
    // the 9th and dropping on the 11th moves both ends by two days, 8-10 to 10-12.
    QTest::newRow("two days later") << d("2014-04-09") << d("2014-04-11") << u"2014-04-10 07:30:00"_s << u"2014-04-12 18:00:00"_s;
    QTest::newRow("a week earlier") << d("2014-04-08") << d("2014-04-01") << u"2014-04-01 07:30:00"_s << u"2014-04-03 18:00:00"_s;
    // Held at its last day and moved by four, the task covers 12 to 14 April, Saturday to Monday,
    // and so is drawn in two rows afterwards.
    QTest::newRow("into the next row") << d("2014-04-10") << d("2014-04-14") << u"2014-04-12 07:30:00"_s << u"2014-04-14 18:00:00"_s;
    QTest::newRow("into March days") << d("2014-04-08") << d("2014-03-31") << u"2014-03-31 07:30:00"_s << u"2014-04-02 18:00:00"_s;
}

void TestPlanner::moveWritesRow()
{
    QFETCH(QDate, grab);
    QFETCH(QDate, drop);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    // The second task is a bystander: it must keep its date when the first is written.
    Seeded env({{9, u"2014-04-08 07:30:00"_s, u"2014-04-10 18:00:00"_s, u"Bronowanie"_s},
                {10, u"2014-04-22"_s, u"2014-04-22"_s, u"Inne"_s}});
    auto v = shownPlanner();
    const QList<QRect> rects = v->itemRects(9);
    QCOMPARE(rects.size(), 1);
    // The press is in the middle of the grabbed day's cell, away from the ends of the bar even on
    // its first or last day, so it moves the task and does not resize it.
    const QPoint from(v->dayRect(grab).center().x(), rects.first().center().y());
    // The pointer travels from cell centre to cell centre, so a change of week row is part of the
    // movement.
    const QPoint to = from + (v->dayRect(drop).center() - v->dayRect(grab).center());
    drag(v.get(), from, to);
    // Only the days change; the times of day the row held stay.
    QCOMPARE(sqlValue(env.agro(), u"select datetime(start) from plan2 where keyfield = 9"_s).toString(), start);
    // datetime() brings the stored text to one form, so the check does not depend on whether the
    // view wrote a T or a blank between date and time.
    QCOMPARE(sqlValue(env.agro(), u"select datetime(stop) from plan2 where keyfield = 9"_s).toString(), stop);
    QCOMPARE(col(env.agro(), 9, "notes"), u"Bronowanie"_s);
    QCOMPARE(col(env.agro(), 10, "date(start)"), u"2014-04-22"_s);
    // And it is drawn where it went.
    const QDate first = QDate::fromString(start.left(10), Qt::ISODate);
    // itemRects gives the pieces from the first one on, so the top left corner of the first must
    // lie on the new start day, also when the bar is split.
    QVERIFY(v->dayRect(first).contains(v->itemRects(9).first().topLeft() + QPoint(2, 2)));
}

void TestPlanner::resizeWritesRow_data()
{
    QTest::addColumn<bool>("rightEdge");
    // Counted from the day of the edge that is held: 2 at the right end means 10 + 2 = 12 April,
    // -3 at the left end means 8 - 3 = 5 April.
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::newRow("longer at the end") << true << 2 << u"2014-04-08"_s << u"2014-04-12"_s;
    QTest::newRow("shorter at the end") << true << -1 << u"2014-04-08"_s << u"2014-04-09"_s;
    QTest::newRow("earlier start") << false << -3 << u"2014-04-05"_s << u"2014-04-10"_s;
    // The start would go to 13 April but stops at the end, the 10th, leaving a task of one day.
    QTest::newRow("start not past the end") << false << 5 << u"2014-04-10"_s << u"2014-04-10"_s;
    QTest::newRow("end into the next row") << true << 7 << u"2014-04-08"_s << u"2014-04-17"_s;
}

void TestPlanner::resizeWritesRow()
{
    QFETCH(bool, rightEdge);
    QFETCH(int, days);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    Seeded env({{12, u"2014-04-08 00:00:00"_s, u"2014-04-10 00:00:00"_s, u"Orka"_s}});
    auto v = shownPlanner();
    const QRect r = v->itemRects(12).first();
    // QRect::right() is the last pixel inside the bar, so both points lie one pixel in from an
    // end, where a press takes hold of that end.
    const QPoint from(rightEdge ? r.right() - 1 : r.left() + 1, r.center().y());
    const QDate edgeDay = rightEdge ? d("2014-04-10") : d("2014-04-08");
    // The shift is a whole number of cells, so a press near the border of one cell ends near the
    // same border of the target cell, still inside it.
    const QPoint to = from + (v->dayRect(edgeDay.addDays(days)).center() - v->dayRect(edgeDay).center());
    drag(v.get(), from, to);
    // Only the days are compared here; that the times of day survive is checked in moveWritesRow.
    QCOMPARE(col(env.agro(), 12, "date(start)"), start);
    QCOMPARE(col(env.agro(), 12, "date(stop)"), stop);
}

void TestPlanner::editTextWritesRow_data()
{
    QTest::addColumn<int>("finish"); // 0 Enter, 1 Esc, 2 a click elsewhere in the planner
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("Enter keeps") << 0 << u"Szczepienie\ncieląt"_s << u"Szczepienie · cieląt"_s;
    QTest::newRow("Esc drops") << 1 << u"Stary tekst"_s << u"Stary tekst"_s;
    QTest::newRow("clicking away keeps") << 2 << u"Szczepienie\ncieląt"_s << u"Szczepienie · cieląt"_s;
}

void TestPlanner::editTextWritesRow()
{
    QFETCH(int, finish);
    QFETCH(QString, notes);
    QFETCH(QString, drawn);
    Seeded env({{15, u"2014-04-14"_s, u"2014-04-16"_s, u"Stary tekst"_s}});
    auto v = shownPlanner();
    // A double click on a bar opens the editor inside the planner, whereas one on an empty day
    // asks for the task window.
    QTest::mouseDClick(v.get(), Qt::LeftButton, Qt::NoModifier, v->itemRects(15).first().center());
    QPlainTextEdit* ed = v->inPlaceEditor();
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->toPlainText(), u"Stary tekst"_s);
    typeText(ed, u"Szczepienie"_s); // replaces the selected old text
    // Shift+Enter breaks the line, because Enter alone finishes the editing.
    QTest::keyClick(ed, Qt::Key_Return, Qt::ShiftModifier); // a second line
    typeText(ed, u"cieląt"_s);
    // 29 April holds no task, so the click only takes the user out of the editor.
    if (finish == 2)
        QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, v->dayRect(d("2014-04-29")).center());
    else
        QTest::keyClick(ed, finish == 0 ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!ed->isVisible());
    // The row and the drawn text are checked separately: after Esc both must still hold the old
    // text, although the new one had been typed.
    QCOMPARE(col(env.agro(), 15, "notes"), notes);
    QCOMPARE(v->itemText(15), drawn);
}

void TestPlanner::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("yes") << u"Tak"_s << 1;
    QTest::newRow("no") << u"Nie"_s << 2;
}

void TestPlanner::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, left);
    Seeded env({{20, u"2014-04-23"_s, u"2014-04-24"_s, u"Odrobaczanie owiec"_s},
                {21, u"2014-04-23"_s, u"2014-04-23"_s, u"Zostaje"_s}});
    auto v = shownPlanner();
    // The Delete key acts on the selected task, so the click has to come first.
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, v->itemRects(20).first().center());
    QCOMPARE(v->selectedItem(), qint64(20));
    QString question;
    // The answer must be prepared before the key is sent: the question is asked and answered while
    // keyClick is still running, and the lines after it rely on that.
    onModal([&](QWidget* box) {
        question = static_cast<QMessageBox*>(box)->text();
        click(box, answer);
    });
    QTest::keyClick(v.get(), Qt::Key_Delete);
    // The question names the task and both its days, so the user can see which one of several
    // would go.
    QCOMPARE(question, u"Usunąć zadanie „Odrobaczanie owiec” (23/04/2014 – 24/04/2014)?"_s);
    QCOMPARE(sqlValue(env.agro(), u"select count(*) from plan2"_s).toInt(), left);
    // Of the two seeded rows one is left after "Tak" and two after "Nie", and the view must agree
    // with the table in both cases.
    QCOMPARE(v->shownKeys().contains(20), left == 2);
    QCOMPARE(sqlValue(env.agro(), u"select notes from plan2 where keyfield = 21"_s).toString(), u"Zostaje"_s);
}

void TestPlanner::deleteFromContextMenu()
{
    Seeded env({{30, u"2014-04-02"_s, u"2014-04-02"_s, u"Kontrola ARiMR"_s}});
    auto v = shownPlanner();
    const QPoint at = v->itemRects(30).first().center();
    // Both answers are set up before the menu is opened, because the menu and the question that
    // follows it are dealt with inside the sendEvent call below.
    onModal([](QWidget* box) { click(box, u"Tak"_s); });
    // The delay gives the menu time to open. The checks in here return only from the lambda, not
    // from the test.
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* del = menu->findChild<QAction*>(u"actDeleteTask"_s);
        QVERIFY(del);
        QCOMPARE(del->text(), u"Usuń zadanie…"_s);
        // Enter triggers the active entry, so the entry is made active first instead of being
        // clicked at some position.
        menu->setActiveAction(del);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The event carries the point twice, in the widget's own coordinates and on the screen; both
    // must name the same place.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, v->mapToGlobal(at));
    QApplication::sendEvent(v.get(), &ev);
    QCOMPARE(sqlValue(env.agro(), u"select count(*) from plan2 where keyfield = 30"_s).toInt(), 0);
    QVERIFY(v->shownKeys().isEmpty());
}

void TestPlanner::changesByOthersShowAtOnce()
{
    Seeded env({{40, u"2014-04-07"_s, u"2014-04-07"_s, u"Pierwsze"_s}});
    auto v = shownPlanner();
    gz::Dataset* ds = fdb->tplan;
    // The change is made through the dataset, with no call on the view in between, so the view has
    // to follow the dataset by itself after both Post and Delete.
    ds->First();
    ds->Edit();
    ds->setValue(u"stop"_s, QDateTime(d("2014-04-09"), QTime(0, 0)));
    ds->Post();
    // The right end of the bar must have reached the 9th, the new last day.
    QVERIFY(v->dayRect(d("2014-04-09")).contains(v->itemRects(40).first().topRight() + QPoint(-2, 2)));
    ds->Delete();
    QVERIFY(v->shownKeys().isEmpty());
}

// ---------------------------------------------------------------- the task window

void TestPlanner::okChecksDates_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("added");
    // An end before the start is refused, but equal dates are accepted, since a task may last a
    // single day.
    QTest::newRow("end a day before start") << d("2014-04-12") << d("2014-04-11") << false;
    QTest::newRow("equal dates") << d("2014-04-12") << d("2014-04-12") << true;
    QTest::newRow("end after start") << d("2014-04-12") << d("2014-04-20") << true;
    QTest::newRow("end a year before") << d("2014-04-12") << d("2013-04-12") << false;
}

void TestPlanner::okChecksDates()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, added);
    TestEnv env;
    auto v = shownPlanner();
    Tplan window;
    bool stillOpen = false;
    const QStringList messages = messagesWhile([&] {
        // showFor returns only once the window is closed, so everything done in the window is
        // prepared beforehand and runs while showFor waits.
        onModal([&](QWidget* w) {
            type(w, u"Memo1"_s, u"Ocielenie krowy Krasula"_s);
            typeDate(w, u"DateTimePicker1"_s, from);
            typeDate(w, u"DateTimePicker2"_s, to);
            click(w, u"Ok"_s);
            // A refused entry leaves the window open. It then has to be cancelled here, or showFor
            // would not return and the test would hang.
            stillOpen = w->isVisible();
            if (stillOpen)
                click(w, u"Anuluj"_s);
        });
        // The window is opened for 1 April, but both dates are typed over, so the rows checked
        // below must hold the typed days.
        window.showFor(d("2014-04-01"));
    });
    QCOMPARE(stillOpen, !added);
    QCOMPARE(messages, added ? QStringList {} : QStringList {u"Data rozpoczęcia musi być mniejsza od daty zakończenia"_s});
    const auto rows = sql(env.agro(), u"select keyfield, date(start), date(stop), notes from plan2"_s);
    QCOMPARE(rows.size(), added ? 1 : 0);
    // Without an added row there is no rows[0] to look at.
    if (!added)
        return;
    QVERIFY(rows[0][0].toLongLong() > 0); // given by the database
    QCOMPARE(rows[0][1].toString(), from.toString(Qt::ISODate));
    QCOMPARE(rows[0][2].toString(), to.toString(Qt::ISODate));
    QCOMPARE(rows[0][3].toString(), u"Ocielenie krowy Krasula"_s);
    // Shown at once, on its days.
    const qint64 key = rows[0][0].toLongLong();
    QVERIFY(v->shownKeys().contains(key));
    QVERIFY(v->dayRect(from).contains(v->itemRects(key).first().topLeft() + QPoint(2, 2)));
    QCOMPARE(v->itemText(key), u"Ocielenie krowy Krasula"_s);
}

void TestPlanner::textKeptBetweenShowings()
{
    TestEnv env;
    Tplan window;
    // The same window object is shown twice. The second time nothing is typed, so the text it
    // stores can only be what was left from the first showing.
    for (int i = 0; i < 2; ++i) {
        QString shown;
        onModal([&, i](QWidget* w) {
            shown = w->findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
            if (i == 0)
                typeText(w->findChild<QPlainTextEdit*>(u"Memo1"_s), u"Wywóz obornika"_s);
            click(w, u"Ok"_s);
        });
        window.showFor(d("2014-04-15"));
        QCOMPARE(shown, i == 0 ? QString() : u"Wywóz obornika"_s);
    }
    QCOMPARE(sqlValue(env.agro(), u"select count(*) from plan2 where notes = 'Wywóz obornika'"_s).toInt(), 2);
    // Equal texts and dates still make two separate tasks, each with its own key.
    QCOMPARE(sqlValue(env.agro(), u"select count(distinct keyfield) from plan2"_s).toInt(), 2);
}

void TestPlanner::taskForAnotherMonthAppearsThere()
{
    TestEnv env;
    auto v = shownPlanner();
    Tplan window;
    onModal([](QWidget* w) {
        type(w, u"Memo1"_s, u"Sianokosy"_s);
        typeDate(w, u"DateTimePicker1"_s, d("2014-06-16"));
        typeDate(w, u"DateTimePicker2"_s, d("2014-06-18"));
        click(w, u"Ok"_s);
    });
    window.showFor(d("2014-04-10"));
    const qint64 key = sqlValue(env.agro(), u"select keyfield from plan2 where notes = 'Sianokosy'"_s).toLongLong();
    QVERIFY(key > 0);
    QVERIFY(!v->shownKeys().contains(key));
    // One click leads to May and the second to June, which also proves that the view was still in
    // April after the task had been added. This window stands alone; with the whole program
    // running the planner turns to the new task, as taskAddedElsewhereIsShown checks.
    QTest::mouseClick(v->findChild<QToolButton*>(u"nextMonthButton"_s), Qt::LeftButton);
    QVERIFY(!v->shownKeys().contains(key));
    QTest::mouseClick(v->findChild<QToolButton*>(u"nextMonthButton"_s), Qt::LeftButton);
    QCOMPARE(v->shownMonth(), d("2014-06-01"));
    const auto rs = v->itemRects(key);
    QCOMPARE(rs.size(), 1);
    QVERIFY(v->dayRect(d("2014-06-16")).contains(rs.first().topLeft() + QPoint(2, 2)));
    QVERIFY(v->dayRect(d("2014-06-18")).contains(rs.first().topRight() + QPoint(-2, 2)));
}

void TestPlanner::cancelAddsNothing()
{
    TestEnv env;
    Tplan window;
    onModal([](QWidget* w) {
        type(w, u"Memo1"_s, u"Nie zapisuj"_s);
        click(w, u"Anuluj"_s);
    });
    // showFor returns the dialog's result code, so a caller can tell whether a task was added.
    QCOMPARE(window.showFor(d("2014-04-10")), int(QDialog::Rejected));
    QCOMPARE(sqlValue(env.agro(), u"select count(*) from plan2"_s).toInt(), 0);
}

void TestPlanner::enterConfirmsOutsideTheText()
{
    TestEnv env;
    Tplan window;
    bool openAfterEnterInText = false;
    onModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s);
        type(w, u"Memo1"_s, u"Szczepienie"_s);
        QTest::keyClick(memo, Qt::Key_Return); // a new line, not "Ok"
        QTest::keyClicks(memo, u"cielat"_s);
        // Noted while the window is up and checked after it has closed. The Accepted result alone
        // would not show which of the two Enter presses confirmed it.
        openAfterEnterInText = w->isVisible();
        auto* picker = w->findChild<gz::DateBox*>(u"DateTimePicker2"_s);
        picker->setFocus(Qt::TabFocusReason);
        // From a date box Enter reaches the default button, "Ok".
        QTest::keyClick(picker, Qt::Key_Return);
        if (w->isVisible())
            click(w, u"Anuluj"_s); // Enter did nothing: the test fails below
    });
    QCOMPARE(window.showFor(d("2014-04-15")), int(QDialog::Accepted));
    QVERIFY(openAfterEnterInText);
    QCOMPARE(sqlValue(env.agro(), u"select notes from plan2"_s).toString(), u"Szczepienie\ncielat"_s);
}

void TestPlanner::doubleClickOnDayOpensTaskWindow()
{
    // As the program wires it: the main window's planner asks, "Zadania" answers.
    TestFolder folder;
    // createProgram sets the globals gl and plan used below. Messages that come up during the
    // start are gathered, and the list is not used.
    messagesWhile([] { gz::createProgram(); });
    auto* v = qobject_cast<PlannerMonthView*>(gl->planner());
    QVERIFY(v);
    gl->resize(1050, 760);
    gl->show();
    QVERIFY(QTest::qWaitForWindowExposed(gl));
    QDate from, to;
    onModal([&](QWidget* w) {
        // The window that opens must be the program's own `plan`, not another one made for the
        // purpose.
        QCOMPARE(w, static_cast<QWidget*>(plan));
        // The dates are read before anything is entered, so they are those the window was opened
        // with: the clicked day in both boxes.
        from = w->findChild<gz::DateBox*>(u"DateTimePicker1"_s)->date();
        to = w->findChild<gz::DateBox*>(u"DateTimePicker2"_s)->date();
        type(w, u"Memo1"_s, u"Dostawa paszy"_s);
        click(w, u"Ok"_s);
    });
    QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, v->dayRect(d("2014-04-24")).center());
    QCOMPARE(from, d("2014-04-24"));
    QCOMPARE(to, d("2014-04-24"));
    const qint64 key = sqlValue(folder.agro(), u"select keyfield from plan2 where notes = 'Dostawa paszy'"_s).toLongLong();
    // value(0) gives an empty rectangle when the task has no piece, so the check fails instead of
    // reading past the end of the list.
    QVERIFY(v->dayRect(d("2014-04-24")).contains(v->itemRects(key).value(0).center()));
    // The program is taken down while the folder it works in still exists; `folder` is destroyed
    // only at the end of the function.
    gz::destroyProgram();
}

void TestPlanner::taskAddedElsewhereIsShown()
{
    // A task added from a register for another month: the planner turns to it.
    TestFolder folder;
    messagesWhile([] { gz::createProgram(); });
    auto* v = qobject_cast<PlannerMonthView*>(gl->planner());
    QVERIFY(v);
    const QDate before = v->shownMonth();
    onModal([&](QWidget* w) {
        type(w, u"Memo1"_s, u"Przegląd opryskiwacza"_s);
        for (const QString& name : {u"DateTimePicker1"_s, u"DateTimePicker2"_s}) {
            auto* box = w->findChild<gz::DateBox*>(name);
            box->setFocus();
            box->selectAll();
            // Typed with dots, unlike in typeDate, so entry with separators is covered too. Tab
            // then leaves the field as a user would.
            QTest::keyClicks(box, u"15.03.2027"_s);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        click(w, u"Ok"_s);
    });
    plan->showFor(QDate::currentDate());
    QCOMPARE(sqlValue(folder.agro(), u"select date(start) from plan2 where notes = 'Przegląd opryskiwacza'"_s),
             QVariant(u"2027-03-15"_s));
    // Makes the next check mean something: had the planner been on March 2027 from the start, it
    // would pass without any turning.
    QVERIFY(before != d("2027-03-01"));
    QCOMPARE(v->shownMonth(), d("2027-03-01"));
    gz::destroyProgram();
}

void TestPlanner::windowLayout()
{
    // No data module is needed, because the window is only looked at and no task is confirmed.
    Tplan window;
    QCOMPARE(window.windowTitle(), u"Zadania"_s);
    QCOMPARE(window.size(), QSize(421, 307));
    // The mask picks out three title bar buttons, and none of them may be set.
    QVERIFY(!(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window.Label1->text(), u"Zadanie"_s);
    QCOMPARE(window.Label2->text(), u"Data rozpoczęcia"_s);
    QCOMPARE(window.Label3->text(), u"Data zakończenia"_s);
    QCOMPARE(window.Label1->buddy(), window.Memo1);
    QCOMPARE(window.Label2->buddy(), window.DateTimePicker1);
    QCOMPARE(window.Label3->buddy(), window.DateTimePicker2);
    QCOMPARE(window.AdvGlowButton1->text(), u"Ok"_s);
    QCOMPARE(window.AdvGlowButton2->text(), u"Anuluj"_s);
    // Positions are final only after the layout has run, so the window is shown before any
    // geometry is compared.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Reading order: text, the two dates side by side, then "Ok" left of "Anuluj".
    QVERIFY(window.Memo1->geometry().bottom() < window.DateTimePicker1->geometry().top());
    QCOMPARE(window.DateTimePicker1->geometry().top(), window.DateTimePicker2->geometry().top());
    QVERIFY(window.DateTimePicker1->geometry().left() < window.DateTimePicker2->geometry().left());
    QVERIFY(window.AdvGlowButton1->geometry().right() < window.AdvGlowButton2->geometry().left());
    // "Ok" answers Enter; the two buttons stand apart.
    QVERIFY(window.AdvGlowButton1->isDefault());
    // right() is the last pixel of the button, so a difference of 1 would mean that they touch;
    // more than 4 leaves at least four pixels free.
    QVERIFY(window.AdvGlowButton2->geometry().left() - window.AdvGlowButton1->geometry().right() > 4);
    // Tab order (a date picker takes Tab for its own parts first, so walk the chain).
    const QStringList named {u"Memo1"_s, u"DateTimePicker1"_s, u"DateTimePicker2"_s, u"AdvGlowButton1"_s, u"AdvGlowButton2"_s};
    QStringList order;
    // The focus chain is a ring, so the walk ends on coming back to Memo1, which therefore never
    // enters the list itself. Unlisted widgets, such as inner parts of the fields, are passed
    // over.
    for (QWidget* f = window.Memo1->nextInFocusChain(); f && f != window.Memo1; f = f->nextInFocusChain())
        if (named.contains(f->objectName()) && !order.contains(f->objectName()))
            order << f->objectName();
    QCOMPARE(order, (QStringList {u"DateTimePicker1"_s, u"DateTimePicker2"_s, u"AdvGlowButton1"_s, u"AdvGlowButton2"_s}));
}

// Creates the application object and runs the test class. The moc file is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPlanner)
#include "tst_planner.moc"
