/*
 * Turns spans of Julian days into week pieces with lanes, and those pieces into pixel rectangles
 * and back, without touching a widget. MonthLayout::lay copies the tasks into spans, layoutMonth
 * cuts and stacks them, and lanesPerWeek counts the lanes; lay reads month, so month has to be set
 * first. Pixels enter later, when a PlannerGeometry built for the current area is passed to the
 * lookups. Pieces name their task by index, so items, segments and weekLanes are valid only
 * together, as one lay() call left them.
 */
#include "planner/plannerlayout.h"
#include "data/values.h"
#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gz {

std::vector<PlannerSegment> layoutMonth(QDate gridStart, int weeks, const std::vector<PlannerSpan>& spans)
{
    std::vector<PlannerSegment> out;
    if (!gridStart.isValid() || weeks <= 0)
        return out;
    const qint64 g0 = gridStart.toJulianDay();
    // Last day of the grid, itself included: five weeks run from g0 to g0 + 34.
    const qint64 g1 = g0 + 7 * qint64(weeks) - 1;
    for (int i = 0; i < int(spans.size()); ++i) {
        const PlannerSpan& s = spans[size_t(i)];
        // Drops reversed spans and those wholly outside, so the clipped range below is never empty
        // and its week numbers stay within 0 to weeks - 1.
        if (s.first > s.last || s.last < g0 || s.first > g1)
            continue;
        const qint64 a = std::max(s.first, g0);
        const qint64 b = std::min(s.last, g1);
        // A task on days g0 + 5 to g0 + 8 gives w0 = 0 and w1 = 1, hence two pieces: columns 5 to
        // 6, then 0 to 1.
        const int w0 = int((a - g0) / 7), w1 = int((b - g0) / 7);
        for (int w = w0; w <= w1; ++w) {
            const qint64 ws = g0 + 7 * qint64(w), we = ws + 6;
            const qint64 from = std::max(a, ws), to = std::min(b, we);
            PlannerSegment seg;
            seg.item = i;
            seg.week = w;
            seg.col0 = int(from - ws);
            seg.col1 = int(to - ws);
            // Compared with the whole span, not the clipped one, so a cut at the grid's own edge
            // counts as well as one between weeks.
            seg.clippedLeft = s.first < from;
            seg.clippedRight = s.last > to;
            out.push_back(seg);
        }
    }
    // Stacking by first day, earlier-begun and longer tasks first: the fewest lanes, and a
    // task running on from the week before keeps to the top.
    std::sort(out.begin(), out.end(), [&spans](const PlannerSegment& x, const PlannerSegment& y) {
        // Week and then first column must lead the order, because the lane pass below walks one
        // week at a time from left to right.
        if (x.week != y.week)
            return x.week < y.week;
        if (x.col0 != y.col0)
            return x.col0 < y.col0;
        const PlannerSpan& sx = spans[size_t(x.item)];
        const PlannerSpan& sy = spans[size_t(y.item)];
        // Pieces with the same column can differ here only in column 0, where some of them began
        // in an earlier week.
        if (sx.first != sy.first)
            return sx.first < sy.first;
        if (sx.last != sy.last)
            return sx.last > sy.last;
        // std::sort is not stable; the key settles ties, so tasks with equal dates don't swap
        // lanes between layouts.
        return sx.key < sy.key;
    });
    std::vector<int> laneEnd; // last column taken in each lane of the current week
    int week = -1;
    for (PlannerSegment& seg : out) {
        if (seg.week != week) {
            week = seg.week;
            // Lanes are handed out anew in each week, so a long task may sit in a different lane
            // from one row to the next.
            laneEnd.clear();
        }
        int lane = 0;
        // Takes the first lane whose last piece ends left of this one. Pieces on columns 0-2, 1-3
        // and 3-4 get lanes 0, 1 and 0, since 2 < 3 frees lane 0 again.
        while (lane < int(laneEnd.size()) && laneEnd[size_t(lane)] >= seg.col0)
            ++lane;
        if (lane == int(laneEnd.size()))
            laneEnd.push_back(seg.col1);
        else
            laneEnd[size_t(lane)] = seg.col1;
        seg.lane = lane;
    }
    return out;
}

std::vector<int> lanesPerWeek(const std::vector<PlannerSegment>& segments, int weeks)
{
    std::vector<int> lanes(size_t(std::max(0, weeks)), 0);
    for (const PlannerSegment& s : segments)
        if (s.week >= 0 && s.week < weeks)
            lanes[size_t(s.week)] = std::max(lanes[size_t(s.week)], s.lane + 1);
    return lanes;
}

// ---------------------------------------------------------------------------------------

MonthGrid MonthGrid::of(const QDate& anyDay, Qt::DayOfWeek firstDayOfWeek)
{
    MonthGrid m;
    // An invalid day leaves weeks at 0 and start invalid, which layoutMonth answers with no pieces
    // and indexOf with -1.
    if (!anyDay.isValid())
        return m;
    m.month = QDate(anyDay.year(), anyDay.month(), 1);
    // Days shown before the 1st. The + 7 keeps the remainder from going negative: a Wednesday 1st
    // (3) with weeks from Sunday (7) gives (3 - 7 + 7) % 7 = 3.
    const int lead = (m.month.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    m.start = m.month.addDays(-lead);
    // Adding 6 rounds up to whole weeks: 3 leading days and 31 in the month give 40 / 7 = 5.
    m.weeks = (lead + m.month.daysInMonth() + 6) / 7;
    return m;
}

int MonthGrid::indexOf(const QDate& d) const
{
    if (!d.isValid() || !start.isValid())
        return -1;
    const qint64 i = d.toJulianDay() - firstDay();
    return i >= 0 && i < 7 * qint64(weeks) ? int(i) : -1;
}

// ---------------------------------------------------------------------------------------

PlannerGeometry PlannerGeometry::of(const QRect& area, int weeks, int lineHeight)
{
    PlannerGeometry g;
    // rowY holds seven edges, enough for six rows, and at least one row keeps the division by
    // weeks defined.
    g.weeks = std::clamp(weeks, 1, 6);
    const int headerH = lineHeight + 12;
    g.header = QRect(area.left(), area.top(), area.width(), headerH);
    g.grid = QRect(area.left(), area.top() + headerH, area.width(), std::max(0, area.height() - headerH));
    // Each edge is taken from the full width, so rounding never adds up and the last edge is
    // exact: a width of 100 gives offsets 0, 14, 28, 42, 57, 71, 85, 100.
    for (int i = 0; i <= 7; ++i)
        g.colX[i] = g.grid.left() + int(qint64(g.grid.width()) * i / 7);
    for (int i = 0; i <= g.weeks; ++i)
        g.rowY[i] = g.grid.top() + int(qint64(g.grid.height()) * i / g.weeks);
    g.dayLabelH = lineHeight + 9;
    g.laneH = lineHeight + 7;
    g.laneGap = 3;
    int cellH = g.grid.height();
    for (int w = 0; w < g.weeks; ++w)
        cellH = std::min(cellH, g.rowY[w + 1] - g.rowY[w]);
    // The last lane needs no gap after it, so one gap is added to the room before dividing. With a
    // line of 16 and a cell of 100 this is (100 - 25 - 3 + 3) / 26 = 2 lanes.
    g.lanesFit = std::max(0, (cellH - g.dayLabelH - 3 + g.laneGap) / (g.laneH + g.laneGap));
    return g;
}

QRect PlannerGeometry::cell(int week, int col) const
{
    if (week < 0 || week >= weeks || col < 0 || col > 6)
        return {};
    // A QRect made from two corners includes both, so the - 1 keeps neighbouring cells from
    // overlapping.
    return QRect(QPoint(colX[col], rowY[week]), QPoint(colX[col + 1] - 1, rowY[week + 1] - 1));
}

int PlannerGeometry::cellAt(const QPoint& p) const
{
    if (!grid.contains(p))
        return -1;
    int c = 0, w = 0;
    while (c < 6 && p.x() >= colX[c + 1])
        ++c;
    while (w < weeks - 1 && p.y() >= rowY[w + 1])
        ++w;
    return 7 * w + c;
}

int PlannerGeometry::nearestCellAt(const QPoint& p) const
{
    // std::clamp needs its lower bound not above the upper one, which an empty rectangle breaks.
    if (grid.isEmpty())
        return 0;
    return cellAt(QPoint(std::clamp(p.x(), grid.left(), grid.right()), std::clamp(p.y(), grid.top(), grid.bottom())));
}

int PlannerGeometry::visibleLanes(int used) const
{
    if (used <= lanesFit)
        return used;
    // With room for 3 lanes, a week using 3 shows all of them, while one using 4 shows 2.
    return std::max(0, lanesFit - 1);
}

QRect PlannerGeometry::segmentRect(const PlannerSegment& s, int visible) const
{
    if (s.lane >= visible || s.week < 0 || s.week >= weeks)
        return {};
    // A real end stands 4 pixels in from the cell edge; a clipped end runs up to it, so the bar
    // reads as going on.
    const int x0 = colX[s.col0] + (s.clippedLeft ? 1 : 4);
    const int x1 = colX[s.col1 + 1] - (s.clippedRight ? 0 : 4);
    return QRect(x0, laneTop(s.week, s.lane), std::max(1, x1 - x0), laneH);
}

QRect PlannerGeometry::editorRect(const QList<QRect>& bars, const QRect& selectedCell) const
{
    if (bars.isEmpty())
        return {};
    QRect r = bars.first();
    for (const QRect& b : bars)
        if (selectedCell.isValid() && b.top() >= selectedCell.top() && b.bottom() <= selectedCell.bottom())
            r = b;
    r.setWidth(std::max(r.width(), 200));
    r.setHeight(std::max(r.height(), laneH * 3));
    if (r.right() > grid.right())
        r.moveRight(grid.right());
    if (r.bottom() > grid.bottom())
        r.moveBottom(grid.bottom());
    // Done last, so in a grid narrower than the editor the left edge wins over the right one.
    r.moveLeft(std::max(r.left(), grid.left()));
    return r;
}

PlannerGrip gripAt(const QRect& bar, const PlannerSegment& s, const QPoint& p)
{
    // A quarter of the bar at most, so a narrow bar keeps a middle to move it by: 12 pixels wide
    // gives 3 at each end and 6 between.
    const int edge = std::min(6, bar.width() / 4);
    if (!s.clippedLeft && p.x() < bar.left() + edge)
        return PlannerGrip::First;
    if (!s.clippedRight && p.x() > bar.right() - edge)
        return PlannerGrip::Last;
    return PlannerGrip::Move;
}

std::pair<qint64, qint64> draggedDays(PlannerGrip grip, qint64 first, qint64 last, qint64 delta)
{
    switch (grip) {
    case PlannerGrip::Move:
        return {first + delta, last + delta};
    case PlannerGrip::First:
        // Stops at the other end: days 10 to 12 with the first day dragged by 5 become 12 to 12.
        return {std::min(first + delta, last), last};
    case PlannerGrip::Last:
        return {first, std::max(last + delta, first)};
    }
    return {first, last};
}

// ---------------------------------------------------------------------------------------

void MonthLayout::lay(std::vector<PlannerItem> tasks)
{
    items = std::move(tasks);
    std::vector<PlannerSpan> spans;
    spans.reserve(items.size());
    // Spans keep the order of items, which is what lets a segment's item index serve for both.
    for (const PlannerItem& t : items)
        spans.push_back({t.key, t.first, t.last});
    segments = layoutMonth(month.start, month.weeks, spans);
    weekLanes = lanesPerWeek(segments, month.weeks);
}

int MonthLayout::indexOf(qint64 key) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == key)
            return int(i);
    return -1;
}

QRect MonthLayout::segmentRect(const PlannerGeometry& g, const PlannerSegment& s) const
{
    if (s.week < 0 || s.week >= int(weekLanes.size()))
        return {};
    return g.segmentRect(s, g.visibleLanes(weekLanes[size_t(s.week)]));
}

const PlannerSegment* MonthLayout::segmentAt(const PlannerGeometry& g, const QPoint& p) const
{
    // The pointer returned leads into segments and is good only until the next lay(). Bars in
    // undrawn lanes have no valid rectangle and are never hit.
    for (const PlannerSegment& s : segments) {
        const QRect r = segmentRect(g, s);
        if (r.isValid() && r.contains(p))
            return &s;
    }
    return nullptr;
}

QList<QRect> MonthLayout::itemRects(const PlannerGeometry& g, qint64 key) const
{
    QList<QRect> rects;
    const int i = indexOf(key);
    if (i < 0)
        return rects;
    std::vector<const PlannerSegment*> mine;
    for (const PlannerSegment& s : segments)
        if (s.item == i)
            mine.push_back(&s);
    std::sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->week < b->week; });
    for (const PlannerSegment* s : mine) {
        const QRect r = segmentRect(g, *s);
        // Undrawn pieces are left out, so a task that is laid out can still give an empty list.
        if (r.isValid())
            rects << r;
    }
    return rects;
}

QList<qint64> MonthLayout::hiddenOn(const PlannerGeometry& g, const QDate& d) const
{
    QList<qint64> keys;
    const int i = month.indexOf(d);
    if (i < 0 || i / 7 >= int(weekLanes.size()))
        return keys;
    const int w = i / 7, c = i % 7;
    const int vis = g.visibleLanes(weekLanes[size_t(w)]);
    // A piece over several days counts as hidden on each day it covers, not just on its first.
    for (const PlannerSegment& s : segments)
        if (s.week == w && s.lane >= vis && s.col0 <= c && c <= s.col1)
            keys << items[size_t(s.item)].key;
    return keys;
}

int MonthLayout::hiddenCount(const PlannerGeometry& g, int week, int col) const
{
    if (week < 0 || week >= int(weekLanes.size()))
        return 0;
    const int vis = g.visibleLanes(weekLanes[size_t(week)]);
    int n = 0;
    for (const PlannerSegment& s : segments)
        if (s.week == week && s.lane >= vis && s.col0 <= col && col <= s.col1)
            ++n;
    return n;
}

// ---------------------------------------------------------------------------------------

QString plannerDateText(const QDate& d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

QString plannerDatesText(qint64 first, qint64 last)
{
    QString dates = plannerDateText(QDate::fromJulianDay(first));
    if (last != first)
        dates += u" – "_s + plannerDateText(QDate::fromJulianDay(last));
    return dates;
}

QString plannerOneLine(const QString& notes)
{
    QStringList parts;
    for (const QString& line : notes.split(u'\n')) {
        // Trimming also takes off a carriage return left by the split.
        const QString t = line.trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(u" · "_s);
}

QString capitalised(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace gz
