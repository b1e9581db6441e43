/*
 * Shows one month of tasks as bars on a day grid and lets mouse and keys select, move, edit and
 * delete them. relayout() copies the rows that touch the grid from m_rows into m_layout; painting,
 * tooltips and hit tests read that copy, with the geometry worked out afresh from the current
 * size. Edits go back through m_rows, and its changed signal runs relayout() again. A running drag
 * lives in m_drag and stands in for the stored dates until it ends. An open text editor is marked
 * by m_editKey and is committed before the month, the size or a mouse selection changes.
 */
#include "planner/plannermonthview.h"
#include "planner/plannerparts.h"
#include "planner/plannerpainter.h"
#include "planner/plannerrows.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gz {

PlannerMonthView::PlannerMonthView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // show what a press would do.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // rectangle each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(420, 300);

    m_rows = new PlannerRows(this);
    connect(m_rows, &PlannerRows::removed, this, &PlannerMonthView::onRowRemoved);
    connect(m_rows, &PlannerRows::changed, this, &PlannerMonthView::relayout);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_caption = new PlannerCaption(this);
    connect(m_caption, &PlannerCaption::prevYear, this, &PlannerMonthView::prevYear);
    connect(m_caption, &PlannerCaption::prevMonth, this, &PlannerMonthView::prevMonth);
    connect(m_caption, &PlannerCaption::nextMonth, this, &PlannerMonthView::nextMonth);
    connect(m_caption, &PlannerCaption::nextYear, this, &PlannerMonthView::nextYear);
    connect(m_caption, &PlannerCaption::today, this, [this] { setSelectedDate(QDate::currentDate()); });
    lay->addWidget(m_caption);
    lay->addStretch(1); // the day grid is painted here

    // Kept out of the layout on purpose of placement: editItem sets its geometry by hand over a
    // task's bar.
    m_editor = new PlannerTextEditor(this);
    m_editor->hide();
    connect(m_editor, &PlannerTextEditor::finished, this, &PlannerMonthView::commitEditor);

    // Set directly, so no selectedDateChanged goes out during construction. showMonth comes last
    // because it uses both m_caption and m_rows.
    m_selected = QDate(2014, 4, 10);
    showMonth(QDate(2014, 4, 1));
}

PlannerMonthView::~PlannerMonthView() = default;

// ---------------------------------------------------------------------------------------
// The rows and what of them is shown

void PlannerMonthView::setDataset(Dataset* ds, const QString& keyField, const QString& startField,
                                  const QString& stopField, const QString& notesField)
{
    m_rows->setDataset(ds, keyField, startField, stopField, notesField);
}

Dataset* PlannerMonthView::dataset() const
{
    return m_rows->dataset();
}

void PlannerMonthView::onRowRemoved(qint64 key)
{
    if (key == m_selItem)
        m_selItem = -1;
    // The row is gone, so the editor closes without trying to write its text.
    if (key == m_editKey)
        commitEditor(false);
}

// Only the rows that touch the shown grid are laid out; the rest cost a comparison each.
void PlannerMonthView::relayout()
{
    std::vector<PlannerItem> shown;
    const auto& entries = m_rows->entries();
    const bool notes = m_rows->hasNotes();
    for (size_t pos = 0; pos < entries.size(); ++pos) {
        const PlannerRows::Entry& e = entries[pos];
        if (!e.valid())
            continue;
        PlannerItem item {e.key, QString(), e.first, e.last};
        // The dragged task is laid out on its dates so far. This comes before the touches() test,
        // so a task can be dragged out of the grid, or back into it, and the layout follows.
        if (m_drag.started && e.key == m_drag.key) {
            item.first = m_drag.first;
            item.last = m_drag.last;
        }
        if (!m_layout.touches(item.first, item.last))
            continue;
        // Notes are read only for rows that passed the test above, and flattened because a bar has
        // a single line.
        if (notes)
            item.text = plannerOneLine(m_rows->notes(int(pos)));
        shown.push_back(std::move(item));
    }
    m_layout.lay(std::move(shown));
    update();
}

// ---------------------------------------------------------------------------------------
// Months and days

void PlannerMonthView::showMonth(const QDate& first)
{
    if (!first.isValid())
        return;
    // The editor was placed over a bar of the old grid, so its text is saved and it is closed
    // before that grid is replaced.
    if (m_editKey >= 0)
        commitEditor(true);
    const MonthGrid grid = MonthGrid::of(first, QLocale().firstDayOfWeek());
    // Compared before the assignment below; showing the same month again lays it out anew but
    // sends no signal.
    const bool changed = grid.month != m_layout.month.month;
    m_layout.month = grid;
    m_caption->setMonth(grid.month);
    relayout();
    // Sent after the relayout, so a listener that asks for the shown keys or rectangles gets those
    // of the new month.
    if (changed)
        emit shownMonthChanged(grid.month);
}

void PlannerMonthView::setShownMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    // The selected day follows to the same day of the new month, so it stays in view.
    const int day = std::min(m_selected.isValid() ? m_selected.day() : 1, first.daysInMonth());
    // The day is capped by the month's length: from 31 March, April gets the 30th. The 31st is not
    // remembered, so going on to May keeps the 30th.
    const QDate sel(year, month, day);
    // The month changes before the selection, so during shownMonthChanged the selected day is
    // still the old one.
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
    // Compared with the month itself, not with the grid, so choosing a day of a neighbouring month
    // turns the page even when that day is already visible.
    if (d.year() != m_layout.month.month.year() || d.month() != m_layout.month.month.month())
        showMonth(d);
    if (d != m_selected) {
        m_selected = d;
        emit selectedDateChanged(d);
        update();
    }
}

void PlannerMonthView::prevYear()
{
    const QDate m = m_layout.month.month.addYears(-1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::prevMonth()
{
    // Steps from the 1st, which every month has, and QDate carries the year: January 2014 goes
    // back to December 2013.
    const QDate m = m_layout.month.month.addMonths(-1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::nextMonth()
{
    const QDate m = m_layout.month.month.addMonths(1);
    setShownMonth(m.year(), m.month());
}

void PlannerMonthView::nextYear()
{
    const QDate m = m_layout.month.month.addYears(1);
    setShownMonth(m.year(), m.month());
}

// ---------------------------------------------------------------------------------------
// Geometry

// The calendar is the main thing on the screen: its text a little larger than the menus'.
QFont PlannerMonthView::bodyFont() const
{
    QFont f = font();
    // A font is sized either in points or in pixels, and Qt reports -1 for the one not in use, so
    // whichever is set gets scaled: 10 points become 11.5.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.15);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * 1.15));
    return f;
}

PlannerGeometry PlannerMonthView::gridGeometry() const
{
    // QRect::bottom() is the last pixel row inside the caption, so the grid starts one below it.
    const int top = m_caption->geometry().bottom() + 1;
    return PlannerGeometry::of(QRect(0, top, width(), std::max(0, height() - top)), m_layout.month.weeks,
                               QFontMetrics(bodyFont()).height());
}

QRect PlannerMonthView::dayRect(const QDate& d) const
{
    const int i = m_layout.month.indexOf(d);
    return i < 0 ? QRect() : gridGeometry().cell(i);
}

QDate PlannerMonthView::dateAt(const QPoint& p) const
{
    const int i = gridGeometry().cellAt(p);
    return i < 0 ? QDate() : m_layout.month.start.addDays(i);
}

QDate PlannerMonthView::clampedDateAt(const QPoint& p) const
{
    // For dragging: a pointer outside the grid counts as being on the nearest day, where dateAt
    // would give an invalid date.
    return m_layout.month.start.addDays(gridGeometry().nearestCellAt(p));
}

qint64 PlannerMonthView::itemAt(const QPoint& p) const
{
    // Finds drawn bars only; a task hidden for want of lanes gives -1, the same as an empty spot.
    const PlannerSegment* s = m_layout.segmentAt(gridGeometry(), p);
    return s ? m_layout.items[size_t(s->item)].key : -1;
}

QList<qint64> PlannerMonthView::shownKeys() const
{
    QList<qint64> keys;
    for (const PlannerItem& s : m_layout.items)
        keys << s.key;
    return keys;
}

QList<QRect> PlannerMonthView::itemRects(qint64 key) const
{
    return m_layout.itemRects(gridGeometry(), key);
}

QString PlannerMonthView::itemText(qint64 key) const
{
    const int i = m_layout.indexOf(key);
    return i < 0 ? QString() : m_layout.items[size_t(i)].text;
}

QString PlannerMonthView::tipFor(qint64 key) const
{
    const int i = m_layout.indexOf(key);
    if (i < 0)
        return {};
    const PlannerItem& s = m_layout.items[size_t(i)];
    // Dates come from the layout, so they follow a drag, while the notes come from the row with
    // their line breaks kept.
    const QString dates = plannerDatesText(s.first, s.last);
    const QString notes = m_rows->notes(m_rows->rowOf(key)).trimmed();
    return notes.isEmpty() ? dates : dates + u'\n' + notes;
}

// ---------------------------------------------------------------------------------------
// Painting

void PlannerMonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const PlannerGeometry g = gridGeometry();
    const PlannerScene scene {m_layout,
                              g,
                              bodyFont(),
                              m_selected,
                              QDate::currentDate(),
                              m_selItem,
                              m_drag.started ? m_drag.key : -1};
    paintPlanner(p, rect(), scene);
}

void PlannerMonthView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The editor's place was worked out for the old size, so it is committed and closed rather
    // than moved.
    if (m_editKey >= 0)
        commitEditor(true);
}

bool PlannerMonthView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const PlannerGeometry g = gridGeometry();
        // Bars come before days: over a bar the tip tells of that task, elsewhere in the cell of
        // the day and the tasks that did not fit.
        if (const PlannerSegment* s = m_layout.segmentAt(g, he->pos())) {
            QToolTip::showText(he->globalPos(), tipFor(m_layout.items[size_t(s->item)].key), this);
            return true;
        }
        const QDate d = dateAt(he->pos());
        if (d.isValid()) {
            QString tip = capitalised(QLocale().dayName(d.dayOfWeek(), QLocale::LongFormat)) + u", "_s + dateText(d);
            for (qint64 key : m_layout.hiddenOn(g, d))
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
    // Done before any lookup, since saving the text can bring a relayout, which replaces the
    // segments and items used below.
    if (m_editKey >= 0)
        commitEditor(true);
    const PlannerGeometry g = gridGeometry();
    const QPoint pos = e->position().toPoint();
    if (!g.grid.contains(pos))
        return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    const QDate d = dateAt(pos);
    if (const PlannerSegment* s = m_layout.segmentAt(g, pos)) {
        const PlannerItem& item = m_layout.items[size_t(s->item)];
        // Any button selects the task, but only the left one takes hold of it for dragging.
        m_selItem = item.key;
        if (e->button() == Qt::LeftButton) {
            m_drag = Drag {};
            // held is set by the press alone; started follows in applyDrag once the pointer has
            // moved far enough, so a plain click never alters dates.
            m_drag.held = true;
            m_drag.grip = gripAt(m_layout.segmentRect(g, *s), *s, pos);
            m_drag.key = item.key;
            m_drag.pressPos = pos;
            m_drag.pressDate = d;
            m_drag.origFirst = m_drag.first = item.first;
            m_drag.origLast = m_drag.last = item.last;
        }
    } else {
        m_selItem = -1;
    }
    // Assigned here and not through setSelectedDate, so pressing a day of a neighbouring month
    // selects it without turning the page.
    if (d.isValid() && d != m_selected) {
        m_selected = d;
        // Comes after the last use of the segment and item: a listener that causes a relayout
        // would leave both pointing at replaced data.
        emit selectedDateChanged(d);
    }
    update();
}

void PlannerMonthView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (m_drag.held && (e->buttons() & Qt::LeftButton)) {
        // The distance matters only for starting; once started, moving back near the press point
        // still updates the dates.
        if (!m_drag.started && (pos - m_drag.pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        applyDrag(pos);
        return;
    }
    // Show what a press would do here.
    const PlannerGeometry g = gridGeometry();
    if (const PlannerSegment* s = m_layout.segmentAt(g, pos)) {
        const PlannerGrip grip = gripAt(m_layout.segmentRect(g, *s), *s, pos);
        setCursor(grip == PlannerGrip::Move ? Qt::OpenHandCursor : Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
}

void PlannerMonthView::applyDrag(const QPoint& p)
{
    const QDate d = clampedDateAt(p);
    if (!d.isValid() || !m_drag.pressDate.isValid())
        return;
    // Counted from the day pressed, not from the task's first day, so the bar doesn't jump to the
    // pointer. A task on the 10th to 12th, pressed on the 11th and moved to the 14th, shifts by 3
    // to the 13th to 15th.
    const qint64 delta = d.toJulianDay() - m_drag.pressDate.toJulianDay();
    // Worked from the original dates on every move, so nothing adds up, and an end stopped by the
    // other one comes back when the pointer does.
    const auto [first, last] = draggedDays(m_drag.grip, m_drag.origFirst, m_drag.origLast, delta);
    if (m_drag.grip == PlannerGrip::Move)
        setCursor(Qt::ClosedHandCursor);
    // The first call always counts as a change; later ones lay out again only when the pointer has
    // reached another day.
    const bool changed = !m_drag.started || first != m_drag.first || last != m_drag.last;
    // These must be stored before relayout(), which reads the dragged dates from m_drag.
    m_drag.started = true;
    m_drag.first = first;
    m_drag.last = last;
    if (changed)
        relayout();
}

void PlannerMonthView::endDrag(bool commit)
{
    const Drag d = m_drag;
    // Cleared before writing, so a relayout caused by the write shows the row's stored dates and
    // not those of the drag.
    m_drag = Drag {};
    unsetCursor();
    if (commit && d.started && (d.first != d.origFirst || d.last != d.origLast))
        m_rows->writeDates(this, d.key, d.first, d.last);
    else if (d.started)
        relayout();
}

void PlannerMonthView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_drag.held) {
        // Takes in the release point, which may lie beyond the last move event. A drag that never
        // started is left alone, so a click stays a click.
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
    // Qt sends another release after the double click; with no drag held it passes to the base
    // class.
    m_drag = Drag {};
    if (key >= 0) {
        editItem(key);
        return;
    }
    // Outside the grid the date is invalid and requestTaskOn does nothing.
    requestTaskOn(dateAt(pos));
}

void PlannerMonthView::wheelEvent(QWheelEvent* e)
{
    // One event turns one month, however large its delta; a purely horizontal scroll has dy = 0
    // and turns none.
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
    // The arrows move the selected day, and setSelectedDate turns the page when it leaves the
    // shown month.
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
            requestTaskOn(m_selected);
        break;
    case Qt::Key_Escape:
        // Escape cancels a drag in progress; otherwise it goes on to the base class, so a parent
        // window can still act on it.
        if (m_drag.held) {
            endDrag(false);
            break;
        }
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(e);
        // Returns before the accept() below, leaving the event as the base class left it.
        return;
    }
    e->accept();
}

void PlannerMonthView::contextMenuEvent(QContextMenuEvent* e)
{
    if (!gridGeometry().grid.contains(e->pos()))
        return;
    // Saved before the lookup below, so the task under the pointer is read from an up-to-date
    // layout.
    if (m_editKey >= 0)
        commitEditor(true);
    const qint64 key = itemAt(e->pos());
    const QDate d = dateAt(e->pos());
    QMenu menu(this);
    menu.setObjectName(u"PlannerMenu"_s);
    // These stay null for entries not offered. The check on chosen after exec() keeps a dismissed
    // menu from matching one of them.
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
    // A new task is offered only when something is connected to newTaskRequested, as the view
    // itself adds no rows.
    if (canRequestTasks() && d.isValid()) {
        if (key >= 0)
            menu.addSeparator();
        add = menu.addAction(u"Dodaj zadanie…"_s);
        add->setObjectName(u"actAddTask"_s);
    }
    if (menu.isEmpty())
        return;
    // exec() runs its own event loop and the rows may change meanwhile; only the key and the date
    // are kept, and the actions look the row up again.
    QAction* chosen = menu.exec(e->globalPos());
    if (!chosen)
        return;
    if (chosen == edit)
        editItem(key);
    else if (chosen == del)
        deleteItem(key, true);
    else if (chosen == add)
        requestTaskOn(d);
}

void PlannerMonthView::leaveEvent(QEvent* e)
{
    // A drag goes on outside the widget, so its cursor is kept until endDrag.
    if (!m_drag.held)
        unsetCursor();
    QWidget::leaveEvent(e);
}

void PlannerMonthView::selectItem(qint64 key)
{
    m_selItem = key;
    update();
}

bool PlannerMonthView::canRequestTasks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&PlannerMonthView::newTaskRequested));
}

void PlannerMonthView::requestTaskOn(const QDate& d)
{
    if (d.isValid())
        emit newTaskRequested(d, d);
}

// ---------------------------------------------------------------------------------------
// Deleting and in-place text editing

bool PlannerMonthView::deleteItem(qint64 key, bool ask)
{
    // False means that nothing was deleted: no dataset, no row with this key, or the question
    // answered with no.
    const int pos = m_rows->rowOf(key);
    if (!m_rows->dataset() || pos < 0)
        return false;
    if (ask) {
        const PlannerRows::Entry& e = m_rows->entries()[size_t(pos)];
        if (!confirmTaskDeletion(this, m_rows->notes(pos), e.first, e.last))
            return false;
    }
    // The question may have let the rows change: the row is found again by its key.
    return m_rows->deleteRow(this, key);
}

void PlannerMonthView::editItem(qint64 key)
{
    const int pos = m_rows->rowOf(key);
    const QList<QRect> rects = itemRects(key);
    // The editor needs a bar to open over, so a task off the grid or wholly in undrawn lanes can't
    // be edited here.
    if (pos < 0 || rects.isEmpty())
        return;
    if (m_editKey >= 0)
        commitEditor(true);
    selectItem(key);
    // From here on the editor counts as open: a key of 0 or more is what the other methods test
    // before committing.
    m_editKey = key;
    m_editor->setFont(bodyFont());
    m_editor->setPlainText(m_rows->notes(pos));
    // The selected day decides which week's bar the editor covers when the task runs over several
    // rows.
    m_editor->setGeometry(gridGeometry().editorRect(rects, dayRect(m_selected)));
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

QPlainTextEdit* PlannerMonthView::inPlaceEditor() const
{
    return m_editor;
}

void PlannerMonthView::commitEditor(bool keep)
{
    // Guards against coming back in: should hiding the editor or writing the row lead here again
    // through a signal, the second call ends at once and the text is written only once.
    if (m_committing || m_editKey < 0)
        return;
    m_committing = true;
    const qint64 key = m_editKey;
    m_editKey = -1;
    const QString text = m_editor->toPlainText();
    // Asked before hide(), which takes the focus away from the editor.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    // Focus returns to the calendar only if the editor had it, so it isn't pulled from a widget
    // the user has since moved to.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (keep && m_rows->hasNotes()) {
        const int pos = m_rows->rowOf(key);
        // Text left unchanged is not written, and a row that has gone in the meantime is skipped.
        if (pos >= 0 && m_rows->notes(pos) != text)
            m_rows->writeNotes(this, key, text);
    }
    m_committing = false;
}

} // namespace gz
