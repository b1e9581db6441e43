/*
 * Paints the month grid in layers, back to front: white ground, day names, day cells with their
 * numbers, task bars, then the notes for tasks that did not fit. Places and sizes come ready from
 * the scene's layout and geometry; nothing is measured here except text. The steps share one
 * QPainter and leave pen, brush and font changed, so each step sets its own before drawing.
 * Antialiasing is switched on for the round shapes and off again afterwards, which keeps the
 * straight grid lines crisp.
 */
#include "planner/plannerpainter.h"
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {

const QColor kLine(0xD5, 0xDD, 0xE6);
const QColor kHeaderBg(0xF2, 0xF6, 0xFA);
const QColor kHeaderText(0x4A, 0x5D, 0x73);
const QColor kOtherMonthBg(0xF3, 0xF4, 0xF6);
const QColor kWeekendBg(0xFA, 0xFB, 0xFD);
const QColor kTodayBg(0xFF, 0xF5, 0xD6);
const QColor kTodayMark(0xE0, 0x7B, 0x12);
const QColor kSelectedBg(0xE3, 0xEE, 0xFB);
const QColor kSelectedFrame(0x3F, 0x7F, 0xCF);
const QColor kDayText(0x2B, 0x35, 0x40);
const QColor kSundayText(0xC0, 0x39, 0x2B);
const QColor kOtherMonthText(0xA6, 0xAD, 0xB5);
const QColor kItemText(0x1E, 0x28, 0x33);
const QColor kMoreText(0x2F, 0x62, 0xA8);

// Accent colours of the tasks; the bar is a pale tint of its accent.
const QColor kAccents[] = {
    QColor(0x3C, 0x9A, 0x4E), // green
    QColor(0x3A, 0x7B, 0xC8), // blue
    QColor(0xD9, 0x8A, 0x1E), // amber
    QColor(0x84, 0x57, 0xC2), // violet
    QColor(0x2A, 0x90, 0x87), // teal
    QColor(0xC2, 0x48, 0x5E), // rose
};

// Mixes the colour with white: `keep` 1 gives the colour itself, 0 gives white. A channel of 60
// with keep 0.18 becomes 60 * 0.18 + 255 * 0.82, about 220.
QColor tint(const QColor& c, qreal keep)
{
    return QColor::fromRgbF(float(c.redF() * keep + (1 - keep)), float(c.greenF() * keep + (1 - keep)),
                            float(c.blueF() * keep + (1 - keep)));
}

// A bar with rounded ends only where the task really begins or ends.
QPainterPath barPath(const QRectF& r, qreal rad, bool roundLeft, bool roundRight)
{
    QPainterPath p;
    const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    // A square end is a radius of 0: the straight lines then meet exactly in the corner and the
    // arc is skipped.
    const qreal rl = roundLeft ? rad : 0, rr = roundRight ? rad : 0;
    p.moveTo(l + rl, t);
    p.lineTo(rt - rr, t);
    // The outline runs clockwise from the top left. Qt counts arc angles anticlockwise from three
    // o'clock, so each corner sweeps by -90; this one goes from the top (90) to the right side
    // (0).
    if (rr > 0)
        p.arcTo(rt - 2 * rr, t, 2 * rr, 2 * rr, 90, -90);
    p.lineTo(rt, b - rr);
    if (rr > 0)
        p.arcTo(rt - 2 * rr, b - 2 * rr, 2 * rr, 2 * rr, 0, -90);
    p.lineTo(l + rl, b);
    if (rl > 0)
        p.arcTo(l, b - 2 * rl, 2 * rl, 2 * rl, 270, -90);
    p.lineTo(l, t + rl);
    if (rl > 0)
        p.arcTo(l, t, 2 * rl, 2 * rl, 180, -90);
    p.closeSubpath();
    return p;
}

// A small arrow at a bar's end: the task goes on beyond this row that way.
void drawArrow(QPainter& p, const QRectF& bar, bool left, const QColor& colour)
{
    const qreal cy = bar.center().y();
    // The arrow takes the strip from 3 to 8 pixels inside the bar's end; paintTasks starts or ends
    // the text beyond it.
    const qreal tip = left ? bar.left() + 3 : bar.right() - 3;
    const qreal base = left ? bar.left() + 8 : bar.right() - 8;
    QPainterPath tri;
    tri.moveTo(tip, cy);
    tri.lineTo(base, cy - 4);
    tri.lineTo(base, cy + 4);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(tri);
}

void paintDayNames(QPainter& p, const PlannerGeometry& g, const QFont& body, const QLocale& loc)
{
    const QFontMetrics fm(body);
    const int firstDow = int(loc.firstDayOfWeek());
    p.fillRect(g.header, kHeaderBg);
    // The long names when they all fit.
    bool longFit = true;
    QString names[7];
    for (int c = 0; c < 7; ++c) {
        // Qt numbers the days 1 for Monday to 7 for Sunday. With a week starting on Sunday, column
        // 0 gives (7 - 1 + 0) % 7 + 1 = 7 and column 1 wraps round to 1, Monday.
        const int dow = (firstDow - 1 + c) % 7 + 1;
        names[c] = capitalised(loc.standaloneDayName(dow, QLocale::LongFormat));
        // One name too wide puts the whole row in short names, so long and short ones are not
        // mixed.
        if (fm.horizontalAdvance(names[c]) + 8 > g.colX[c + 1] - g.colX[c])
            longFit = false;
    }
    QFont headFont = body;
    headFont.setBold(true);
    p.setFont(headFont);
    for (int c = 0; c < 7; ++c) {
        const int dow = (firstDow - 1 + c) % 7 + 1;
        const QString name = longFit ? names[c] : capitalised(loc.standaloneDayName(dow, QLocale::ShortFormat));
        p.setPen(dow == Qt::Sunday ? kSundayText : kHeaderText);
        p.drawText(QRect(g.colX[c], g.header.top(), g.colX[c + 1] - g.colX[c], g.header.height()), Qt::AlignCenter, name);
    }
    p.setPen(kLine);
    p.drawLine(g.header.left(), g.header.bottom(), g.header.right(), g.header.bottom());
}

void paintDays(QPainter& p, const PlannerScene& s, const QLocale& loc)
{
    const PlannerGeometry& g = s.geometry;
    const QFont& dayFont = s.font;
    QFont dayBold = s.font;
    dayBold.setBold(true);
    for (int w = 0; w < g.weeks; ++w) {
        for (int c = 0; c < 7; ++c) {
            // Cells run on by date, row after row: row 2, column 3 is the grid's first day plus
            // 17.
            const QDate d = s.layout.month.start.addDays(7 * w + c);
            const QRect cell = g.cell(w, c);
            // The month number without the year is enough, because the grid reaches only into the
            // neighbouring months.
            const bool inMonth = d.month() == s.layout.month.month.month();
            const bool weekend = d.dayOfWeek() >= Qt::Saturday;
            QColor bg = Qt::white;
            if (!inMonth)
                bg = kOtherMonthBg;
            else if (weekend)
                bg = kWeekendBg;
            // Later choices win: the selected day's colour covers today's, which covers the
            // weekend and other-month shades. Today stays recognisable when selected by the mark
            // behind its number.
            if (d == s.today)
                bg = kTodayBg;
            if (d == s.selectedDay)
                bg = kSelectedBg;
            p.fillRect(cell, bg);

            // The day number; on the 1st of a month also the month's short name.
            const QString number = QString::number(d.day());
            // The top left cell names its month too, so that a grid opening with, say, the 28th
            // tells which month its leading days belong to.
            QString label = number;
            if (d.day() == 1 || (w == 0 && c == 0))
                label += u' ' + loc.standaloneMonthName(d.month(), QLocale::ShortFormat);
            const QRect numRect(cell.left() + 6, cell.top() + 3, cell.width() - 12, g.dayLabelH - 4);
            if (d == s.today) {
                p.setFont(dayBold);
                const QFontMetrics bfm(dayBold);
                const int num = bfm.horizontalAdvance(number);
                const int dia = bfm.height() + 1;
                // At least as wide as it is high, so the mark never gets narrower than a circle; a
                // wider number stretches it into a pill. A 17 pixel high mark with a 14 pixel
                // number becomes 26 wide.
                const QRectF circle(numRect.left() - 3, numRect.center().y() - dia / 2.0 + 1, std::max(dia, num + 12), dia);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(Qt::NoPen);
                p.setBrush(kTodayMark);
                p.drawRoundedRect(circle, dia / 2.0, dia / 2.0);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Qt::white);
                p.drawText(circle, Qt::AlignCenter, number);
                // True only when a month name was appended. The number is already in the mark, so
                // mid() skips it and the space: "1 sty" leaves "sty".
                if (label.size() > number.size()) {
                    p.setPen(kDayText);
                    p.drawText(QRect(int(circle.right()) + 3, numRect.top(), numRect.width(), numRect.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, label.mid(number.size() + 1));
                }
            } else {
                p.setFont(d.day() == 1 ? dayBold : dayFont);
                QColor pen = kDayText;
                if (!inMonth)
                    pen = kOtherMonthText;
                else if (d.dayOfWeek() == Qt::Sunday)
                    pen = kSundayText;
                p.setPen(pen);
                p.drawText(numRect, Qt::AlignLeft | Qt::AlignVCenter, label);
            }
        }
    }

    // The lines wait until all cells are filled, since a neighbour's background would paint over
    // them. Only inner borders are drawn.
    p.setPen(kLine);
    for (int c = 1; c < 7; ++c)
        p.drawLine(g.colX[c], g.grid.top(), g.colX[c], g.grid.bottom());
    for (int w = 1; w < g.weeks; ++w)
        p.drawLine(g.grid.left(), g.rowY[w], g.grid.right(), g.rowY[w]);

    // A selected day outside the grid gets no frame. The inset of 1 keeps the 2 pixel pen within
    // its own cell.
    if (const int i = s.layout.month.indexOf(s.selectedDay); i >= 0) {
        p.setPen(QPen(kSelectedFrame, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(g.cell(i).adjusted(1, 1, -1, -1));
    }
}

void paintTasks(QPainter& p, const PlannerScene& s)
{
    const PlannerGeometry& g = s.geometry;
    const QFontMetrics fm(s.font);
    p.setFont(s.font);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A segment is a task's piece in one week row, so a task crossing a week's end is drawn as
    // several bars with the same text.
    for (const PlannerSegment& seg : s.layout.segments) {
        const QRect r = s.layout.segmentRect(g, seg);
        if (!r.isValid())
            continue;
        const PlannerItem& item = s.layout.items[size_t(seg.item)];
        const QColor colour = plannerAccent(item.key);
        const bool selected = item.key == s.selectedKey;
        const bool dragged = item.key == s.draggedKey;
        // Half a pixel inwards puts the thin border on pixel centres; on the pixel edges
        // antialiasing would smear it over two rows.
        const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = barPath(rf, 4, !seg.clippedLeft, !seg.clippedRight);
        p.setPen(Qt::NoPen);
        // The shadow goes under the bar; a dragged bar gets a darker one, further down, and so
        // looks lifted.
        p.setBrush(QColor(0, 0, 0, dragged ? 45 : 22));
        p.drawPath(path.translated(0, dragged ? 2 : 1));
        const QColor fill = tint(colour, selected ? 0.34 : 0.18);
        const QPen border(selected ? colour.darker(130) : tint(colour, 0.55), selected ? 1.6 : 1.0);
        int textLeft = r.left() + 6;
        if (!seg.clippedLeft) {
            // Accent stripe where the task begins: the bar in its accent, the pale body over it.
            p.setBrush(colour);
            p.drawPath(path);
            p.setBrush(fill);
            p.drawPath(barPath(rf.adjusted(4, 0, 0, 0), 4, false, !seg.clippedRight));
            // Without this the border pass would fill the whole shape again and hide or tint the
            // stripe.
            p.setBrush(Qt::NoBrush);
            p.setPen(border);
            p.drawPath(path);
            textLeft = r.left() + 9;
        } else {
            // A piece continued from the row above has an arrow instead of the stripe, as the task
            // does not begin here.
            p.setBrush(fill);
            p.setPen(border);
            p.drawPath(path);
            drawArrow(p, rf, true, colour);
            textLeft = r.left() + 12;
        }
        int textRight = r.right() - 5;
        if (seg.clippedRight) {
            drawArrow(p, rf, false, colour);
            textRight = r.right() - 11;
        }
        // Clamped at 0 because the margins can exceed a narrow bar: at 14 pixels wide, unclipped,
        // the text would run from 9 to 8. Such a bar is drawn without text.
        const QRect tr(textLeft, r.top(), std::max(0, textRight - textLeft), r.height());
        if (tr.width() > 4) {
            p.setPen(kItemText);
            p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(item.text, Qt::ElideRight, tr.width()));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Days with more tasks than fit: "+N więcej" in the last slot.
void paintMore(QPainter& p, const PlannerScene& s)
{
    const PlannerGeometry& g = s.geometry;
    const QFontMetrics fm(s.font);
    QFont moreFont = s.font;
    moreFont.setBold(true);
    p.setFont(moreFont);
    p.setPen(kMoreText);
    const std::vector<int>& lanes = s.layout.weekLanes;
    for (int w = 0; w < g.weeks && w < int(lanes.size()); ++w) {
        // The number of lanes drawn in this row is also the index of the next free slot, where the
        // note goes. With 2 of 5 lanes visible, slots 0 and 1 hold bars and the note stands in
        // slot 2.
        const int vis = g.visibleLanes(lanes[size_t(w)]);
        if (vis >= lanes[size_t(w)])
            continue;
        for (int c = 0; c < 7; ++c) {
            // Counted per day: in a crowded week, days with nothing hidden get no note.
            const int hidden = s.layout.hiddenCount(g, w, c);
            if (!hidden)
                continue;
            const QRect r(g.colX[c] + 8, g.laneTop(w, vis), g.colX[c + 1] - g.colX[c] - 12, g.laneH);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(u"+%1 więcej"_s.arg(hidden), Qt::ElideRight, r.width()));
        }
    }
}

} // namespace

QColor plannerAccent(qint64 key)
{
    const int n = int(sizeof(kAccents) / sizeof(kAccents[0]));
    // In C++ the remainder of a negative key is negative, hence the second step: key -1 gives -1,
    // then 5, a valid index. Key 8 gives 2. Adding or reordering accents changes the colours of
    // existing tasks.
    return kAccents[size_t(((key % n) + n) % n)];
}

void paintPlanner(QPainter& p, const QRect& whole, const PlannerScene& scene)
{
    // The day names start at this locale's first weekday while the dates start at the layout's
    // first day, so both must agree on where a week begins.
    const QLocale loc;
    p.fillRect(whole, Qt::white);
    paintDayNames(p, scene.geometry, scene.font, loc);
    paintDays(p, scene, loc);
    paintTasks(p, scene);
    paintMore(p, scene);
}

} // namespace gz
