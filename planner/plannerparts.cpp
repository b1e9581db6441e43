/*
 * Supplies the month widget's caption bar, its in-place text editor and the question asked before
 * deleting a task. None of them changes tasks: the caption and the editor only report through
 * signals, and the question returns the answer. The owner has to move the month, call setMonth()
 * to refresh the title, and store or drop the edited text. The editor can report twice, since
 * losing focus after Enter or Esc emits finished(true) again, so its receiver must act on the
 * first report alone.
 */
#include "planner/plannerparts.h"
#include "planner/plannerlayout.h"
#include "common/guard.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace gz {

PlannerCaption::PlannerCaption(QWidget* parent) : QWidget(parent)
{
    // The style sheet below selects by this name and by those of the title and the today button;
    // renaming one loses its look.
    setObjectName(u"PlannerCaption"_s);
    // A QWidget subclass does not paint a style sheet background unless this is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        u"QWidget#PlannerCaption { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #F7FAFD, stop:1 #DDE8F4); border-bottom: 1px solid #B8C8DA; }"
        " QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 1px 9px;"
        " color: #24476F; font-size: 16px; font-weight: bold; }"
        " QToolButton:hover { background: #CBDCEF; border-color: #A9C2DE; }"
        " QToolButton:pressed { background: #B5CDE8; }"
        " QToolButton#todayButton { font-size: 12px; font-weight: normal; padding: 2px 10px; }"
        " QLabel#PlannerTitle { color: #1F3F64; }"_s);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(8, 5, 8, 5);
    h->setSpacing(2);
    // Each click is passed straight on as one of the caption's own signals; the buttons belong to
    // the caption and are deleted with it.
    auto button = [this](const QString& name, const QString& text, const QString& hint, void (PlannerCaption::*signal)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus); // the keyboard moves the months in the calendar itself
        connect(b, &QToolButton::clicked, this, signal);
        return b;
    };
    auto* prevYear = button(u"prevYearButton"_s, u"«"_s, u"Previous Year"_s, &PlannerCaption::prevYear);
    auto* prevMonth = button(u"prevMonthButton"_s, u"‹"_s, u"Previous Month"_s, &PlannerCaption::prevMonth);
    auto* nextMonth = button(u"nextMonthButton"_s, u"›"_s, u"Next Month"_s, &PlannerCaption::nextMonth);
    auto* nextYear = button(u"nextYearButton"_s, u"»"_s, u"Next Year"_s, &PlannerCaption::nextYear);
    auto* today = button(u"todayButton"_s, u"Dziś"_s, u"Pokaż bieżący miesiąc"_s, &PlannerCaption::today);

    m_title = new QLabel(this);
    m_title->setObjectName(u"PlannerTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.45);
    f.setBold(true);
    m_title->setFont(f);

    h->addWidget(prevYear);
    h->addWidget(prevMonth);
    h->addStretch(1);
    h->addWidget(m_title);
    h->addStretch(1);
    h->addWidget(today);
    h->addSpacing(6);
    h->addWidget(nextMonth);
    h->addWidget(nextYear);
}

void PlannerCaption::setMonth(const QDate& firstDay)
{
    const QLocale loc;
    // The standalone form is the one for a month without a day number, which differs in Polish:
    // "styczeń", not "stycznia".
    m_title->setText(capitalised(loc.standaloneMonthName(firstDay.month(), QLocale::LongFormat)) + u' '
                     + QString::number(firstDay.year()));
}

PlannerTextEditor::PlannerTextEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(u"PlannerEditor"_s);
    // Tab therefore leaves the editor and, through focusOutEvent, keeps the text.
    setTabChangesFocus(true);
}

void PlannerTextEditor::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only Shift and Ctrl are tested, so the keypad's Enter, which carries its own modifier,
    // finishes the edit too.
    if (enter && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        emit finished(true);
        return;
    }
    if (enter) {
        insertPlainText(u"\n"_s);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        emit finished(false);
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void PlannerTextEditor::focusOutEvent(QFocusEvent* e)
{
    // The base class goes first, because the receiver of finished() may close the editor.
    QPlainTextEdit::focusOutEvent(e);
    emit finished(true);
}

bool confirmTaskDeletion(QWidget* parent, const QString& notes, qint64 first, qint64 last)
{
    QString what = plannerOneLine(notes);
    // The limit is 80 characters with the ellipsis: 80 stay whole, 81 become 79 and "…".
    if (what.size() > 80)
        what = what.left(79) + u'…';
    const QString dates = plannerDatesText(first, last);
    // Both values go in with one arg() call, so a "%2" inside the task's text is not taken for a
    // placeholder.
    const QString text = what.isEmpty() ? u"Usunąć zadanie z dnia %1?"_s.arg(dates)
                                        : u"Usunąć zadanie „%1” (%2)?"_s.arg(what, dates);
    return gz::ask(parent, text, u"deleteTaskBox"_s);
}

} // namespace gz
