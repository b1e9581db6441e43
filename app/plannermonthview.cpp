#include "app/plannermonthview.h"
#include "app/fplan.h"
#include "common/guard.h"
#include "data/dataset.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gz {

// ---------------------------------------------------------------------------------------
// Layout of tasks over the month grid

std::vector<PlannerSegment> layoutMonth(QDate gridStart, int weeks, const std::vector<PlannerSpan>& spans)
{
    std::vector<PlannerSegment> out;
    if (!gridStart.isValid() || weeks <= 0)
        return out;
    const qint64 g0 = gridStart.toJulianDay();
    const qint64 g1 = g0 + 7 * qint64(weeks) - 1;
    for (int i = 0; i < int(spans.size()); ++i) {
        const PlannerSpan& s = spans[size_t(i)];
        if (s.first > s.last || s.last < g0 || s.first > g1)
            continue;
        const qint64 a = std::max(s.first, g0);
        const qint64 b = std::min(s.last, g1);
        const int w0 = int((a - g0) / 7), w1 = int((b - g0) / 7);
        for (int w = w0; w <= w1; ++w) {
            const qint64 ws = g0 + 7 * qint64(w), we = ws + 6;
            const qint64 from = std::max(a, ws), to = std::min(b, we);
            PlannerSegment seg;
            seg.item = i;
            seg.week = w;
            seg.col0 = int(from - ws);
            seg.col1 = int(to - ws);
            seg.clippedLeft = s.first < from;
            seg.clippedRight = s.last > to;
            out.push_back(seg);
        }
    }
    // Stacking by first day, earlier-begun and longer tasks first: the fewest lanes, and a
    // task running on from the week before keeps to the top.
    std::sort(out.begin(), out.end(), [&spans](const PlannerSegment& x, const PlannerSegment& y) {
        if (x.week != y.week)
            return x.week < y.week;
        if (x.col0 != y.col0)
            return x.col0 < y.col0;
        const PlannerSpan& sx = spans[size_t(x.item)];
        const PlannerSpan& sy = spans[size_t(y.item)];
        if (sx.first != sy.first)
            return sx.first < sy.first;
        if (sx.last != sy.last)
            return sx.last > sy.last;
        return sx.key < sy.key;
    });
    std::vector<int> laneEnd; // last column taken in each lane of the current week
    int week = -1;
    for (PlannerSegment& seg : out) {
        if (seg.week != week) {
            week = seg.week;
            laneEnd.clear();
        }
        int lane = 0;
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

// ---------------------------------------------------------------------------------------
// Look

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

QColor tint(const QColor& c, qreal keep)
{
    return QColor::fromRgbF(float(c.redF() * keep + (1 - keep)), float(c.greenF() * keep + (1 - keep)),
                            float(c.blueF() * keep + (1 - keep)));
}

QString capitalised(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

QDate toDate(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_s);
        if (dt.isValid())
            return dt.date();
        return QDate::fromString(s.left(10), u"yyyy-MM-dd"_s);
    }
    default:
        return {};
    }
}

QTime timeOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime().time();
    return QTime(0, 0);
}

// A bar with rounded ends only where the task really begins or ends.
QPainterPath barPath(const QRectF& r, qreal rad, bool roundLeft, bool roundRight)
{
    QPainterPath p;
    const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    const qreal rl = roundLeft ? rad : 0, rr = roundRight ? rad : 0;
    p.moveTo(l + rl, t);
    p.lineTo(rt - rr, t);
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

QString oneLine(const QString& notes)
{
    QStringList parts;
    for (const QString& line : notes.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(u" · "_s);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The widget

PlannerMonthView::PlannerMonthView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(420, 300);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    buildCaption();
    lay->addWidget(m_caption);
    lay->addStretch(1); // the day grid is painted here

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(u"PlannerEditor"_s);
    m_editor->setTabChangesFocus(true);
    m_editor->hide();
    m_editor->installEventFilter(this);

    m_selected = QDate(2014, 4, 10);
    showMonth(QDate(2014, 4, 1));
}

PlannerMonthView::~PlannerMonthView() = default;

void PlannerMonthView::buildCaption()
{
    m_caption = new QWidget(this);
    m_caption->setObjectName(u"PlannerCaption"_s);
    m_caption->setAttribute(Qt::WA_StyledBackground);
    m_caption->setStyleSheet(
        u"QWidget#PlannerCaption { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #F7FAFD, stop:1 #DDE8F4); border-bottom: 1px solid #B8C8DA; }"
        " QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 1px 9px;"
        " color: #24476F; font-size: 16px; font-weight: bold; }"
        " QToolButton:hover { background: #CBDCEF; border-color: #A9C2DE; }"
        " QToolButton:pressed { background: #B5CDE8; }"
        " QToolButton#todayButton { font-size: 12px; font-weight: normal; padding: 2px 10px; }"
        " QLabel#PlannerTitle { color: #1F3F64; }"_s);
    auto* h = new QHBoxLayout(m_caption);
    h->setContentsMargins(8, 5, 8, 5);
    h->setSpacing(2);
    auto arrow = [this](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(m_caption);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_prevYear = arrow(u"prevYearButton"_s, u"«"_s, u"Previous Year"_s);
    m_prevMonth = arrow(u"prevMonthButton"_s, u"‹"_s, u"Previous Month"_s);
    m_nextMonth = arrow(u"nextMonthButton"_s, u"›"_s, u"Next Month"_s);
    m_nextYear = arrow(u"nextYearButton"_s, u"»"_s, u"Next Year"_s);
    auto* today = arrow(u"todayButton"_s, u"Dziś"_s, u"Pokaż bieżący miesiąc"_s);
    connect(m_prevYear, &QToolButton::clicked, this, &PlannerMonthView::prevYear);
    connect(m_prevMonth, &QToolButton::clicked, this, &PlannerMonthView::prevMonth);
    connect(m_nextMonth, &QToolButton::clicked, this, &PlannerMonthView::nextMonth);
    connect(m_nextYear, &QToolButton::clicked, this, &PlannerMonthView::nextYear);
    connect(today, &QToolButton::clicked, this, [this] { setSelectedDate(QDate::currentDate()); });

    m_title = new QLabel(m_caption);
    m_title->setObjectName(u"PlannerTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.45);
    f.setBold(true);
    m_title->setFont(f);

    h->addWidget(m_prevYear);
    h->addWidget(m_prevMonth);
    h->addStretch(1);
    h->addWidget(m_title);
    h->addStretch(1);
    h->addWidget(today);
    h->addSpacing(6);
    h->addWidget(m_nextMonth);
    h->addWidget(m_nextYear);
}

// ---------------------------------------------------------------------------------------
// Binding to the dataset

void PlannerMonthView::setDataset(Dataset* ds, const QString& keyField, const QString& startField,
                                  const QString& stopField, const QString& notesField)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_keyCol = m_startCol = m_stopCol = m_notesCol = -1;
    if (ds) {
        // Column positions are looked up whenever the rows are read again: the dataset
        // knows its columns only while open.
        const QStringList names {keyField, startField, stopField, notesField};
        auto resolve = [this, names] {
            if (!m_ds)
                return;
            m_keyCol = m_ds->fieldIndex(names[0]);
            m_startCol = m_ds->fieldIndex(names[1]);
            m_stopCol = m_ds->fieldIndex(names[2]);
            m_notesCol = m_ds->fieldIndex(names[3]);
        };
        connect(ds, &Dataset::reset, this, [this, resolve] {
            resolve();
            reload();
        });
        connect(ds, &Dataset::rowInserted, this, &PlannerMonthView::onRowInserted);
        connect(ds, &Dataset::rowRemoved, this, &PlannerMonthView::onRowRemoved);
        connect(ds, &Dataset::rowChanged, this, &PlannerMonthView::onRowChanged);
        resolve();
    }
    reload();
}

PlannerMonthView::Entry PlannerMonthView::readEntry(int pos) const
{
    Entry e;
    if (!m_ds || m_keyCol < 0 || m_startCol < 0)
        return e;
    // A row still being entered has no key yet; it is shown once stored.
    if (m_ds->state() == Dataset::dsInsert && pos == m_ds->recNo())
        return e;
    const QVariant k = m_ds->valueAt(pos, m_keyCol);
    if (k.isNull() || !k.isValid())
        return e;
    e.key = k.toLongLong();
    const QDate a = toDate(m_ds->valueAt(pos, m_startCol));
    const QDate b = m_stopCol >= 0 ? toDate(m_ds->valueAt(pos, m_stopCol)) : QDate();
    if (!a.isValid() && !b.isValid()) {
        e.first = 1;
        e.last = 0;
        return e;
    }
    // A task without an end, or ending before it begins, is shown on its first day.
    e.first = a.isValid() ? a.toJulianDay() : b.toJulianDay();
    e.last = b.isValid() ? std::max(b.toJulianDay(), e.first) : e.first;
    return e;
}

void PlannerMonthView::reload()
{
    m_entries.clear();
    if (m_ds && m_ds->Active() && m_keyCol >= 0 && m_startCol >= 0) {
        const int n = m_ds->RecordCount();
        m_entries.reserve(size_t(n));
        for (int pos = 0; pos < n; ++pos)
            m_entries.push_back(readEntry(pos));
    }
    relayout();
}

void PlannerMonthView::onRowInserted(int pos)
{
    if (pos < 0 || pos > int(m_entries.size()))
        return reload();
    m_entries.insert(m_entries.begin() + pos, readEntry(pos));
    relayout();
}

void PlannerMonthView::onRowRemoved(int pos)
{
    if (pos < 0 || pos >= int(m_entries.size()))
        return reload();
    const qint64 key = m_entries[size_t(pos)].key;
    m_entries.erase(m_entries.begin() + pos);
    if (key == m_selItem)
        m_selItem = -1;
    if (key == m_editKey)
        commitEditor(false);
    relayout();
}

void PlannerMonthView::onRowChanged(int pos)
{
    if (pos < 0 || pos >= int(m_entries.size()))
        return reload();
    m_entries[size_t(pos)] = readEntry(pos);
    relayout();
}

int PlannerMonthView::rowOf(qint64 key) const
{
    if (key < 0)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return int(i);
    return -1;
}

int PlannerMonthView::shownIndex(qint64 key) const
{
    for (size_t i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].key == key)
            return int(i);
    return -1;
}

// Only the rows that touch the shown grid are laid out; the rest cost a comparison each.
void PlannerMonthView::relayout()
{
    m_shown.clear();
    std::vector<PlannerSpan> spans;
    const qint64 g0 = m_gridStart.toJulianDay();
    const qint64 g1 = g0 + 7 * qint64(m_weeks) - 1;
    for (size_t pos = 0; pos < m_entries.size(); ++pos) {
        const Entry& e = m_entries[pos];
        if (!e.valid())
            continue;
        qint64 first = e.first, last = e.last;
        if (m_drag.started && e.key == m_drag.key) {
            first = m_drag.first;
            last = m_drag.last;
        }
        if (last < g0 || first > g1)
            continue;
        Shown s;
        s.key = e.key;
        s.first = first;
        s.last = last;
        s.text = m_notesCol >= 0 ? oneLine(m_ds->valueAt(int(pos), m_notesCol).toString()) : QString();
        s.colour = colourFor(e.key);
        m_shown.push_back(s);
        spans.push_back({e.key, first, last});
    }
    m_segments = layoutMonth(m_gridStart, m_weeks, spans);
    m_weekLanes.assign(size_t(m_weeks), 0);
    for (const PlannerSegment& s : m_segments)
        m_weekLanes[size_t(s.week)] = std::max(m_weekLanes[size_t(s.week)], s.lane + 1);
    update();
}

QColor PlannerMonthView::colourFor(qint64 key)
{
    const int n = int(sizeof(kAccents) / sizeof(kAccents[0]));
    return kAccents[size_t(((key % n) + n) % n)];
}

// ---------------------------------------------------------------------------------------
// Months and days

void PlannerMonthView::showMonth(const QDate& first)
{
    if (!first.isValid())
        return;
    if (m_editKey >= 0)
        commitEditor(true);
    const QDate month(first.year(), first.month(), 1);
    const bool changed = month != m_month;
    m_month = month;
    const int firstDow = int(QLocale().firstDayOfWeek());
    const int lead = (month.dayOfWeek() - firstDow + 7) % 7;
    m_gridStart = month.addDays(-lead);
    m_weeks = (lead + month.daysInMonth() + 6) / 7;
    updateCaption();
    relayout();
    if (changed)
        emit shownMonthChanged(m_month);
}

void PlannerMonthView::updateCaption()
{
    const QLocale loc;
    m_title->setText(capitalised(loc.standaloneMonthName(m_month.month(), QLocale::LongFormat))
                     + u' ' + QString::number(m_month.year()));
}

void PlannerMonthView::setShownMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    // The selected day follows to the same day of the new month, so it stays in view.
    const int day = std::min(m_selected.isValid() ? m_selected.day() : 1, first.daysInMonth());
    const QDate sel(year, month, day);
    showMonth(first);
    if (sel != m_selected) {
        m_selected = sel;
        emit selectedDateChanged(sel);
        update();
    }
}

void PlannerMonthView::setSelectedDate(const QDate& d)
{
    if (!d.isValid())
        return;
    if (d.year() != m_month.year() || d.month() != m_month.month())
        showMonth(d);
    if (d != m_selected) {
        m_selected = d;
        emit selectedDateChanged(d);
        update();
    }
}

void PlannerMonthView::prevYear()
{
    const QDate m = m_month.addYears(-1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::prevMonth()
{
    const QDate m = m_month.addMonths(-1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::nextMonth()
{
    const QDate m = m_month.addMonths(1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::nextYear()
{
    const QDate m = m_month.addYears(1);
    setShownMonth(m.year(), m.month());
}

QString PlannerMonthView::dateText(const QDate& d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// ---------------------------------------------------------------------------------------
// Geometry

// The calendar is the main thing on the screen: its text a little larger than the menus'.
QFont PlannerMonthView::bodyFont() const
{
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.15);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * 1.15));
    return f;
}

PlannerMonthView::Geometry PlannerMonthView::gridGeometry() const
{
    Geometry g {};
    const QFontMetrics fm(bodyFont());
    const int top = m_caption->geometry().bottom() + 1;
    const int bottom = height();
    const int headerH = fm.height() + 12;
    g.header = QRect(0, top, width(), headerH);
    g.grid = QRect(0, top + headerH, width(), std::max(0, bottom - top - headerH));
    for (int i = 0; i <= 7; ++i)
        g.colX[i] = g.grid.left() + int(qint64(g.grid.width()) * i / 7);
    for (int i = 0; i <= m_weeks; ++i)
        g.rowY[i] = g.grid.top() + int(qint64(g.grid.height()) * i / m_weeks);
    g.dayLabelH = fm.height() + 9;
    g.laneH = fm.height() + 7;
    g.laneGap = 3;
    int cellH = g.grid.height();
    for (int w = 0; w < m_weeks; ++w)
        cellH = std::min(cellH, g.rowY[w + 1] - g.rowY[w]);
    g.lanesFit = std::max(0, (cellH - g.dayLabelH - 3 + g.laneGap) / (g.laneH + g.laneGap));
    return g;
}

int PlannerMonthView::visibleLanes(const Geometry& g, int week) const
{
    const int used = week >= 0 && week < int(m_weekLanes.size()) ? m_weekLanes[size_t(week)] : 0;
    if (used <= g.lanesFit)
        return used;
    return std::max(0, g.lanesFit - 1); // the last slot tells how many more there are
}

QRect PlannerMonthView::segmentRect(const Geometry& g, const PlannerSegment& s) const
{
    if (s.lane >= visibleLanes(g, s.week))
        return {};
    const int x0 = g.colX[s.col0] + (s.clippedLeft ? 1 : 4);
    const int x1 = g.colX[s.col1 + 1] - (s.clippedRight ? 0 : 4);
    const int y = g.rowY[s.week] + g.dayLabelH + s.lane * (g.laneH + g.laneGap);
    return QRect(x0, y, std::max(1, x1 - x0), g.laneH);
}

QRect PlannerMonthView::dayRect(const QDate& d) const
{
    const qint64 i = d.toJulianDay() - m_gridStart.toJulianDay();
    if (!d.isValid() || i < 0 || i >= 7 * qint64(m_weeks))
        return {};
    const Geometry g = gridGeometry();
    const int w = int(i / 7), c = int(i % 7);
    return QRect(QPoint(g.colX[c], g.rowY[w]), QPoint(g.colX[c + 1] - 1, g.rowY[w + 1] - 1));
}

QDate PlannerMonthView::dateAt(const QPoint& p) const
{
    const Geometry g = gridGeometry();
    if (!g.grid.contains(p))
        return {};
    int c = 0, w = 0;
    while (c < 6 && p.x() >= g.colX[c + 1])
        ++c;
    while (w < m_weeks - 1 && p.y() >= g.rowY[w + 1])
        ++w;
    return m_gridStart.addDays(7 * w + c);
}

QDate PlannerMonthView::clampedDateAt(const QPoint& p) const
{
    const Geometry g = gridGeometry();
    if (g.grid.isEmpty())
        return m_gridStart;
    const QPoint q(std::clamp(p.x(), g.grid.left(), g.grid.right()), std::clamp(p.y(), g.grid.top(), g.grid.bottom()));
    return dateAt(q);
}

const PlannerSegment* PlannerMonthView::segmentAt(const Geometry& g, const QPoint& p) const
{
    for (const PlannerSegment& s : m_segments) {
        const QRect r = segmentRect(g, s);
        if (r.isValid() && r.contains(p))
            return &s;
    }
    return nullptr;
}

qint64 PlannerMonthView::itemAt(const QPoint& p) const
{
    const PlannerSegment* s = segmentAt(gridGeometry(), p);
    return s ? m_shown[size_t(s->item)].key : -1;
}

PlannerMonthView::DragMode PlannerMonthView::hitMode(const Geometry& g, const PlannerSegment& s, const QPoint& p) const
{
    const QRect r = segmentRect(g, s);
    const int edge = std::min(6, r.width() / 4);
    if (!s.clippedLeft && p.x() < r.left() + edge)
        return DragMode::ResizeStart;
    if (!s.clippedRight && p.x() > r.right() - edge)
        return DragMode::ResizeStop;
    return DragMode::Move;
}

QList<qint64> PlannerMonthView::shownKeys() const
{
    QList<qint64> keys;
    for (const Shown& s : m_shown)
        keys << s.key;
    return keys;
}

QList<QRect> PlannerMonthView::itemRects(qint64 key) const
{
    QList<QRect> rects;
    const int i = shownIndex(key);
    if (i < 0)
        return rects;
    const Geometry g = gridGeometry();
    std::vector<const PlannerSegment*> mine;
    for (const PlannerSegment& s : m_segments)
        if (s.item == i)
            mine.push_back(&s);
    std::sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->week < b->week; });
    for (const PlannerSegment* s : mine) {
        const QRect r = segmentRect(g, *s);
        if (r.isValid())
            rects << r;
    }
    return rects;
}

QString PlannerMonthView::itemText(qint64 key) const
{
    const int i = shownIndex(key);
    return i < 0 ? QString() : m_shown[size_t(i)].text;
}

QList<qint64> PlannerMonthView::hiddenOn(const Geometry& g, const QDate& d) const
{
    QList<qint64> keys;
    const qint64 i = d.toJulianDay() - m_gridStart.toJulianDay();
    if (i < 0 || i >= 7 * qint64(m_weeks))
        return keys;
    const int w = int(i / 7), c = int(i % 7);
    const int vis = visibleLanes(g, w);
    for (const PlannerSegment& s : m_segments)
        if (s.week == w && s.lane >= vis && s.col0 <= c && c <= s.col1)
            keys << m_shown[size_t(s.item)].key;
    return keys;
}

QString PlannerMonthView::tipFor(qint64 key) const
{
    const int i = shownIndex(key);
    const int pos = rowOf(key);
    if (i < 0)
        return {};
    const Shown& s = m_shown[size_t(i)];
    QString dates = dateText(QDate::fromJulianDay(s.first));
    if (s.last != s.first)
        dates += u" – "_s + dateText(QDate::fromJulianDay(s.last));
    QString notes = pos >= 0 && m_notesCol >= 0 ? m_ds->valueAt(pos, m_notesCol).toString().trimmed() : QString();
    return notes.isEmpty() ? dates : dates + u'\n' + notes;
}

// ---------------------------------------------------------------------------------------
// Painting

void PlannerMonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const Geometry g = gridGeometry();
    const QLocale loc;
    const QFont body = bodyFont();
    const QFontMetrics fm(body);
    const QDate today = QDate::currentDate();
    const int firstDow = int(loc.firstDayOfWeek());

    // Day names over the columns; the long names when they fit.
    p.fillRect(g.header, kHeaderBg);
    bool longFit = true;
    QString names[7];
    for (int c = 0; c < 7; ++c) {
        const int dow = (firstDow - 1 + c) % 7 + 1;
        names[c] = capitalised(loc.standaloneDayName(dow, QLocale::LongFormat));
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

    // Day cells.
    QFont dayFont = body;
    QFont dayBold = body;
    dayBold.setBold(true);
    for (int w = 0; w < m_weeks; ++w) {
        for (int c = 0; c < 7; ++c) {
            const QDate d = m_gridStart.addDays(7 * w + c);
            const QRect cell(QPoint(g.colX[c], g.rowY[w]), QPoint(g.colX[c + 1] - 1, g.rowY[w + 1] - 1));
            const bool inMonth = d.month() == m_month.month();
            const bool weekend = d.dayOfWeek() >= Qt::Saturday;
            QColor bg = Qt::white;
            if (!inMonth)
                bg = kOtherMonthBg;
            else if (weekend)
                bg = kWeekendBg;
            if (d == today)
                bg = kTodayBg;
            if (d == m_selected)
                bg = kSelectedBg;
            p.fillRect(cell, bg);

            // The day number; on the 1st of a month also the month's short name.
            QString label = QString::number(d.day());
            if (d.day() == 1 || (w == 0 && c == 0))
                label += u' ' + loc.standaloneMonthName(d.month(), QLocale::ShortFormat);
            const QRect numRect(cell.left() + 6, cell.top() + 3, cell.width() - 12, g.dayLabelH - 4);
            if (d == today) {
                p.setFont(dayBold);
                const QFontMetrics bfm(dayBold);
                const int num = bfm.horizontalAdvance(QString::number(d.day()));
                const int dia = bfm.height() + 1;
                const QRectF circle(numRect.left() - 3, numRect.center().y() - dia / 2.0 + 1, std::max(dia, num + 12), dia);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(Qt::NoPen);
                p.setBrush(kTodayMark);
                p.drawRoundedRect(circle, dia / 2.0, dia / 2.0);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Qt::white);
                p.drawText(circle, Qt::AlignCenter, QString::number(d.day()));
                if (label.size() > QString::number(d.day()).size()) {
                    p.setPen(kDayText);
                    p.drawText(QRect(int(circle.right()) + 3, numRect.top(), numRect.width(), numRect.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, label.mid(QString::number(d.day()).size() + 1));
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
    p.setFont(body);

    // Grid lines.
    p.setPen(kLine);
    for (int c = 1; c < 7; ++c)
        p.drawLine(g.colX[c], g.grid.top(), g.colX[c], g.grid.bottom());
    for (int w = 1; w < m_weeks; ++w)
        p.drawLine(g.grid.left(), g.rowY[w], g.grid.right(), g.rowY[w]);

    // The selected day's frame.
    if (const QRect sel = dayRect(m_selected); sel.isValid()) {
        p.setPen(QPen(kSelectedFrame, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sel.adjusted(1, 1, -1, -1));
    }

    // Tasks.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const PlannerSegment& s : m_segments) {
        const QRect r = segmentRect(g, s);
        if (!r.isValid())
            continue;
        const Shown& item = m_shown[size_t(s.item)];
        const bool selected = item.key == m_selItem;
        const bool dragged = m_drag.started && item.key == m_drag.key;
        const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = barPath(rf, 4, !s.clippedLeft, !s.clippedRight);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, dragged ? 45 : 22));
        p.drawPath(path.translated(0, dragged ? 2 : 1));
        const QColor fill = tint(item.colour, selected ? 0.34 : 0.18);
        const QPen border(selected ? item.colour.darker(130) : tint(item.colour, 0.55), selected ? 1.6 : 1.0);
        int textLeft = r.left() + 6;
        if (!s.clippedLeft) {
            // Accent stripe where the task begins: the bar in its accent, the pale body over it.
            p.setBrush(item.colour);
            p.drawPath(path);
            p.setBrush(fill);
            p.drawPath(barPath(rf.adjusted(4, 0, 0, 0), 4, false, !s.clippedRight));
            p.setBrush(Qt::NoBrush);
            p.setPen(border);
            p.drawPath(path);
            textLeft = r.left() + 9;
        } else {
            p.setBrush(fill);
            p.setPen(border);
            p.drawPath(path);
            // A small arrow: the task began before this row.
            const qreal cy = rf.center().y();
            QPainterPath tri;
            tri.moveTo(rf.left() + 3, cy);
            tri.lineTo(rf.left() + 8, cy - 4);
            tri.lineTo(rf.left() + 8, cy + 4);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(item.colour);
            p.drawPath(tri);
            textLeft = r.left() + 12;
        }
        int textRight = r.right() - 5;
        if (s.clippedRight) {
            const qreal cy = rf.center().y();
            QPainterPath tri;
            tri.moveTo(rf.right() - 3, cy);
            tri.lineTo(rf.right() - 8, cy - 4);
            tri.lineTo(rf.right() - 8, cy + 4);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(item.colour);
            p.drawPath(tri);
            textRight = r.right() - 11;
        }
        const QRect tr(textLeft, r.top(), std::max(0, textRight - textLeft), r.height());
        if (tr.width() > 4) {
            p.setPen(kItemText);
            p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(item.text, Qt::ElideRight, tr.width()));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Days with more tasks than fit: "+N więcej" in the last slot.
    QFont moreFont = body;
    moreFont.setBold(true);
    p.setFont(moreFont);
    p.setPen(kMoreText);
    for (int w = 0; w < m_weeks; ++w) {
        const int vis = visibleLanes(g, w);
        if (vis >= m_weekLanes[size_t(w)])
            continue;
        for (int c = 0; c < 7; ++c) {
            int hidden = 0;
            for (const PlannerSegment& s : m_segments)
                if (s.week == w && s.lane >= vis && s.col0 <= c && c <= s.col1)
                    ++hidden;
            if (!hidden)
                continue;
            const int y = g.rowY[w] + g.dayLabelH + vis * (g.laneH + g.laneGap);
            const QRect r(g.colX[c] + 8, y, g.colX[c + 1] - g.colX[c] - 12, g.laneH);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(u"+%1 więcej"_s.arg(hidden), Qt::ElideRight, r.width()));
        }
    }
}

void PlannerMonthView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_editKey >= 0)
        commitEditor(true);
}

bool PlannerMonthView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const Geometry g = gridGeometry();
        if (const PlannerSegment* s = segmentAt(g, he->pos())) {
            QToolTip::showText(he->globalPos(), tipFor(m_shown[size_t(s->item)].key), this);
            return true;
        }
        const QDate d = dateAt(he->pos());
        if (d.isValid()) {
            QString tip = capitalised(QLocale().dayName(d.dayOfWeek(), QLocale::LongFormat)) + u", "_s + dateText(d);
            for (qint64 key : hiddenOn(g, d))
                tip += u"\n• "_s + tipFor(key).replace(u'\n', u' ');
            QToolTip::showText(he->globalPos(), tip, this);
            return true;
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------------------
// Mouse and keys

void PlannerMonthView::mousePressEvent(QMouseEvent* e)
{
    if (m_editKey >= 0)
        commitEditor(true);
    const Geometry g = gridGeometry();
    const QPoint pos = e->position().toPoint();
    if (!g.grid.contains(pos))
        return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    const QDate d = dateAt(pos);
    if (const PlannerSegment* s = segmentAt(g, pos)) {
        const Shown& item = m_shown[size_t(s->item)];
        m_selItem = item.key;
        if (e->button() == Qt::LeftButton) {
            m_drag = Drag {};
            m_drag.mode = hitMode(g, *s, pos);
            m_drag.key = item.key;
            m_drag.pressPos = pos;
            m_drag.pressDate = d;
            m_drag.origFirst = m_drag.first = item.first;
            m_drag.origLast = m_drag.last = item.last;
        }
    } else {
        m_selItem = -1;
    }
    if (d.isValid() && d != m_selected) {
        m_selected = d;
        emit selectedDateChanged(d);
    }
    update();
}

void PlannerMonthView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (m_drag.mode != DragMode::None && (e->buttons() & Qt::LeftButton)) {
        if (!m_drag.started && (pos - m_drag.pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        applyDrag(pos);
        return;
    }
    // Show what a press would do here.
    const Geometry g = gridGeometry();
    if (const PlannerSegment* s = segmentAt(g, pos)) {
        const DragMode m = hitMode(g, *s, pos);
        setCursor(m == DragMode::Move ? Qt::OpenHandCursor : Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
}

void PlannerMonthView::applyDrag(const QPoint& p)
{
    const QDate d = clampedDateAt(p);
    if (!d.isValid() || !m_drag.pressDate.isValid())
        return;
    const qint64 delta = d.toJulianDay() - m_drag.pressDate.toJulianDay();
    qint64 first = m_drag.origFirst, last = m_drag.origLast;
    switch (m_drag.mode) {
    case DragMode::Move:
        first += delta;
        last += delta;
        setCursor(Qt::ClosedHandCursor);
        break;
    case DragMode::ResizeStart:
        first = std::min(first + delta, last);
        break;
    case DragMode::ResizeStop:
        last = std::max(last + delta, first);
        break;
    case DragMode::None:
        return;
    }
    const bool changed = !m_drag.started || first != m_drag.first || last != m_drag.last;
    m_drag.started = true;
    m_drag.first = first;
    m_drag.last = last;
    if (changed)
        relayout();
}

void PlannerMonthView::endDrag(bool commit)
{
    const Drag d = m_drag;
    m_drag = Drag {};
    unsetCursor();
    if (commit && d.started && (d.first != d.origFirst || d.last != d.origLast))
        writeDates(d.key, d.first, d.last);
    else if (d.started)
        relayout();
}

void PlannerMonthView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_drag.mode != DragMode::None) {
        if (m_drag.started)
            applyDrag(e->position().toPoint());
        endDrag(true);
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void PlannerMonthView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(e);
    const QPoint pos = e->position().toPoint();
    const qint64 key = itemAt(pos);
    m_drag = Drag {};
    if (key >= 0) {
        editItem(key);
        return;
    }
    const QDate d = dateAt(pos);
    if (d.isValid())
        addTaskOn(d);
}

void PlannerMonthView::wheelEvent(QWheelEvent* e)
{
    const int dy = e->angleDelta().y();
    if (dy > 0)
        prevMonth();
    else if (dy < 0)
        nextMonth();
    e->accept();
}

void PlannerMonthView::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Left:
        setSelectedDate(m_selected.addDays(-1));
        break;
    case Qt::Key_Right:
        setSelectedDate(m_selected.addDays(1));
        break;
    case Qt::Key_Up:
        setSelectedDate(m_selected.addDays(-7));
        break;
    case Qt::Key_Down:
        setSelectedDate(m_selected.addDays(7));
        break;
    case Qt::Key_PageUp:
        ctrl ? prevYear() : prevMonth();
        break;
    case Qt::Key_PageDown:
        ctrl ? nextYear() : nextMonth();
        break;
    case Qt::Key_Home:
        setSelectedDate(QDate::currentDate());
        break;
    case Qt::Key_Delete:
        if (m_selItem >= 0)
            deleteItem(m_selItem, true);
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selItem >= 0)
            editItem(m_selItem);
        else if (e->key() != Qt::Key_F2)
            addTaskOn(m_selected);
        break;
    case Qt::Key_Escape:
        if (m_drag.mode != DragMode::None) {
            endDrag(false);
            break;
        }
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void PlannerMonthView::contextMenuEvent(QContextMenuEvent* e)
{
    const Geometry g = gridGeometry();
    if (!g.grid.contains(e->pos()))
        return;
    if (m_editKey >= 0)
        commitEditor(true);
    const qint64 key = itemAt(e->pos());
    const QDate d = dateAt(e->pos());
    QMenu menu(this);
    menu.setObjectName(u"PlannerMenu"_s);
    QAction* edit = nullptr;
    QAction* del = nullptr;
    QAction* add = nullptr;
    if (key >= 0) {
        selectItem(key);
        edit = menu.addAction(u"Edytuj tekst"_s);
        edit->setObjectName(u"actEditTask"_s);
        edit->setShortcut(Qt::Key_F2);
        del = menu.addAction(u"Usuń zadanie…"_s);
        del->setObjectName(u"actDeleteTask"_s);
        del->setShortcut(QKeySequence::Delete);
    }
    if (plan && d.isValid()) {
        if (key >= 0)
            menu.addSeparator();
        add = menu.addAction(u"Dodaj zadanie…"_s);
        add->setObjectName(u"actAddTask"_s);
    }
    if (menu.isEmpty())
        return;
    QAction* chosen = menu.exec(e->globalPos());
    if (!chosen)
        return;
    if (chosen == edit)
        editItem(key);
    else if (chosen == del)
        deleteItem(key, true);
    else if (chosen == add)
        addTaskOn(d);
}

void PlannerMonthView::leaveEvent(QEvent* e)
{
    if (m_drag.mode == DragMode::None)
        unsetCursor();
    QWidget::leaveEvent(e);
}

void PlannerMonthView::selectItem(qint64 key)
{
    m_selItem = key;
    update();
}

// ---------------------------------------------------------------------------------------
// Changes written to the rows

void PlannerMonthView::editRow(qint64 key, const std::function<void(Dataset*)>& change)
{
    Dataset* ds = m_ds;
    if (!ds)
        return;
    guarded(this, [&] {
        const int pos = rowOf(key);
        if (pos < 0)
            return;
        try {
            ds->moveTo(pos);
            ds->Edit();
            change(ds);
            ds->Post();
        } catch (...) {
            // The item goes back to what the row holds rather than leave the row half-edited.
            if (ds->isEditing())
                ds->Cancel();
            throw;
        }
    });
    relayout();
}

void PlannerMonthView::writeDates(qint64 key, qint64 first, qint64 last)
{
    editRow(key, [&](Dataset* ds) {
        // Only the days change; a time of day the row holds stays.
        const QTime t0 = timeOf(ds->value(m_startCol));
        const QTime t1 = m_stopCol >= 0 ? timeOf(ds->value(m_stopCol)) : QTime(0, 0);
        ds->setValue(m_startCol, QDateTime(QDate::fromJulianDay(first), t0));
        if (m_stopCol >= 0)
            ds->setValue(m_stopCol, QDateTime(QDate::fromJulianDay(last), t1));
    });
}

void PlannerMonthView::writeNotes(qint64 key, const QString& text)
{
    if (m_notesCol < 0)
        return;
    editRow(key, [&](Dataset* ds) { ds->setValue(m_notesCol, text); });
}

bool PlannerMonthView::deleteItem(qint64 key, bool ask)
{
    Dataset* ds = m_ds;
    const int pos = rowOf(key);
    if (!ds || pos < 0)
        return false;
    if (ask) {
        const Entry& e = m_entries[size_t(pos)];
        QString what = m_notesCol >= 0 ? oneLine(ds->valueAt(pos, m_notesCol).toString()) : QString();
        if (what.size() > 80)
            what = what.left(79) + u'…';
        QString dates = dateText(QDate::fromJulianDay(e.first));
        if (e.last != e.first)
            dates += u" – "_s + dateText(QDate::fromJulianDay(e.last));
        const QString text = what.isEmpty() ? u"Usunąć zadanie z dnia %1?"_s.arg(dates)
                                            : u"Usunąć zadanie „%1” (%2)?"_s.arg(what, dates);
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text, QMessageBox::NoButton, this);
        box.setObjectName(u"deleteTaskBox"_s);
        QPushButton* yes = box.addButton(u"Tak"_s, QMessageBox::YesRole);
        QPushButton* no = box.addButton(u"Nie"_s, QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        if (box.clickedButton() != yes)
            return false;
    }
    const bool ok = guarded(this, [&] {
        const int p = rowOf(key); // the question may have let the rows change
        if (p < 0)
            return;
        ds->moveTo(p);
        ds->Delete();
    });
    if (ok && m_selItem == key)
        m_selItem = -1;
    relayout();
    return ok && rowOf(key) < 0;
}

// ---------------------------------------------------------------------------------------
// In-place text editing

void PlannerMonthView::editItem(qint64 key)
{
    const int pos = rowOf(key);
    const QList<QRect> rects = itemRects(key);
    if (pos < 0 || rects.isEmpty() || !m_ds)
        return;
    if (m_editKey >= 0)
        commitEditor(true);
    selectItem(key);
    // Over the piece in the selected day's row if there is one, else the first piece.
    QRect r = rects.first();
    const QRect sel = dayRect(m_selected);
    for (const QRect& x : rects)
        if (sel.isValid() && x.top() >= sel.top() && x.bottom() <= sel.bottom())
            r = x;
    const Geometry g = gridGeometry();
    r.setWidth(std::max(r.width(), 200));
    r.setHeight(std::max(r.height(), g.laneH * 3));
    if (r.right() > g.grid.right())
        r.moveRight(g.grid.right());
    if (r.bottom() > g.grid.bottom())
        r.moveBottom(g.grid.bottom());
    r.moveLeft(std::max(r.left(), g.grid.left()));
    m_editKey = key;
    m_editor->setFont(bodyFont());
    m_editor->setPlainText(m_notesCol >= 0 ? m_ds->valueAt(pos, m_notesCol).toString() : QString());
    m_editor->setGeometry(r);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

void PlannerMonthView::commitEditor(bool keep)
{
    if (m_committing || m_editKey < 0)
        return;
    m_committing = true;
    const qint64 key = m_editKey;
    m_editKey = -1;
    const QString text = m_editor->toPlainText();
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (keep && m_ds && m_notesCol >= 0) {
        const int pos = rowOf(key);
        if (pos >= 0 && m_ds->valueAt(pos, m_notesCol).toString() != text)
            writeNotes(key, text);
    }
    m_committing = false;
}

bool PlannerMonthView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_editor) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            if (enter && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                commitEditor(true);
                return true;
            }
            if (enter) {
                m_editor->insertPlainText(u"\n"_s);
                return true;
            }
            if (ke->key() == Qt::Key_Escape) {
                commitEditor(false);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            commitEditor(true);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void PlannerMonthView::addTaskOn(const QDate& d)
{
    if (plan && d.isValid())
        plan->showFor(d);
}

} // namespace gz
