#pragma once
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// The month planner's arithmetic, apart from any widget: which days a month's grid shows,
// where each day and task lies in a given area, and how tasks stack inside a week row.
namespace gz {

// The days a task covers, both ends included, as Julian day numbers.
struct PlannerSpan {
    qint64 key = -1;
    qint64 first = 0;
    qint64 last = 0;
};

// One piece of a task inside one week row of the month grid.
struct PlannerSegment {
    int item = 0;              // index into the spans given to layoutMonth
    int week = 0;              // week row of the grid
    int col0 = 0, col1 = 0;    // first and last day column, both included
    int lane = 0;              // stacking slot inside the week row, 0 on top
    bool clippedLeft = false;  // the task began before this piece
    bool clippedRight = false; // the task goes on after this piece
};

// Cuts the spans into week pieces over a grid of `weeks` rows of seven days that begins
// on gridStart, and stacks the pieces of each week row so that no two pieces sharing a
// day share a lane. Longer tasks take the upper lanes, so short ones fill the gaps.
std::vector<PlannerSegment> layoutMonth(QDate gridStart, int weeks, const std::vector<PlannerSpan>& spans);

// Lanes taken in each of the `weeks` rows by the pieces.
std::vector<int> lanesPerWeek(const std::vector<PlannerSegment>& segments, int weeks);

// The days a month's grid shows: whole weeks from the one holding the 1st to the one
// holding the last day, weeks beginning on firstDayOfWeek.
struct MonthGrid {
    QDate month;     // first day of the month
    QDate start;     // first day drawn
    int weeks = 0;   // rows of seven days: four to six
    QDate end() const { return start.addDays(7 * weeks - 1); }
    qint64 firstDay() const { return start.toJulianDay(); }
    qint64 lastDay() const { return firstDay() + 7 * qint64(weeks) - 1; }
    // Index of the day in the grid (7 * week + column), -1 outside it.
    int indexOf(const QDate& d) const;
    static MonthGrid of(const QDate& anyDay, Qt::DayOfWeek firstDayOfWeek);
};

// Where things lie when the grid fills `area` (day names on top) in a font whose line is
// `lineHeight` pixels high.
struct PlannerGeometry {
    QRect header;    // day names
    QRect grid;      // the day cells
    int weeks = 0;
    int colX[8] {};  // column edges
    int rowY[7] {};  // week row edges (weeks + 1 used)
    int dayLabelH = 0;
    int laneH = 0;
    int laneGap = 0;
    int lanesFit = 0; // lanes that fit under the day number in the lowest cell

    static PlannerGeometry of(const QRect& area, int weeks, int lineHeight);

    QRect cell(int week, int col) const;
    QRect cell(int index) const { return cell(index / 7, index % 7); }
    // Index (7 * week + column) of the cell under p, -1 outside the grid.
    int cellAt(const QPoint& p) const;
    // As cellAt, a point outside taken to the nearest cell.
    int nearestCellAt(const QPoint& p) const;
    // Lanes drawn in a week row that uses `used` lanes: all when they fit, otherwise one
    // fewer than fit, the last slot telling how many more there are.
    int visibleLanes(int used) const;
    // Top of a lane in a week row.
    int laneTop(int week, int lane) const { return rowY[week] + dayLabelH + lane * (laneH + laneGap); }
    // The bar of a piece; empty when its lane is not drawn (`visible` lanes are).
    QRect segmentRect(const PlannerSegment& s, int visible) const;
    // Where the in-place text editor opens over a task's bars: over the bar in the
    // selected day's row if there is one, else the first; at least 200 pixels wide and
    // three lanes high, inside the grid.
    QRect editorRect(const QList<QRect>& bars, const QRect& selectedCell) const;
};

// What a press on a task's bar takes hold of: the whole task, or its first or last day
// (near a bar's end where the task really begins or ends).
enum class PlannerGrip { Move, First, Last };
PlannerGrip gripAt(const QRect& bar, const PlannerSegment& s, const QPoint& p);
// The days of a task whose grip is dragged `delta` days; one end never passes the other.
std::pair<qint64, qint64> draggedDays(PlannerGrip grip, qint64 first, qint64 last, qint64 delta);

// A task as laid out: its key, its notes as one line and its days (as dragged so far
// while it is dragged).
struct PlannerItem {
    qint64 key = -1;
    QString text;
    qint64 first = 0, last = 0; // Julian days
};

// The tasks of one month's grid, cut into week pieces and stacked, and where they lie.
struct MonthLayout {
    MonthGrid month;
    std::vector<PlannerItem> items;      // the tasks touching the grid
    std::vector<PlannerSegment> segments; // their pieces, in stacking order
    std::vector<int> weekLanes;          // lanes used per week row

    bool touches(qint64 first, qint64 last) const { return last >= month.firstDay() && first <= month.lastDay(); }
    // Takes the tasks (each touching the grid) and lays them out.
    void lay(std::vector<PlannerItem> tasks);
    int indexOf(qint64 key) const; // into items, -1 when not shown

    // The bar of a piece; empty when its lane is not drawn.
    QRect segmentRect(const PlannerGeometry& g, const PlannerSegment& s) const;
    const PlannerSegment* segmentAt(const PlannerGeometry& g, const QPoint& p) const;
    // The bars of a task, one per week row, top to bottom.
    QList<QRect> itemRects(const PlannerGeometry& g, qint64 key) const;
    // The tasks on a day that do not fit in its cell.
    QList<qint64> hiddenOn(const PlannerGeometry& g, const QDate& d) const;
    int hiddenCount(const PlannerGeometry& g, int week, int col) const;
};

// Dates are written day/month/year in the planner.
QString plannerDateText(const QDate& d);
// A task's dates as the planner writes them: one date, or the first and the last.
QString plannerDatesText(qint64 first, qint64 last);
// The notes as one line: their non-blank lines joined with a middle dot.
QString plannerOneLine(const QString& notes);
// The first letter in capitals, as a name standing alone is written.
QString capitalised(QString s);

} // namespace gz
