#pragma once
#include <QDate>
#include <QPlainTextEdit>
#include <QWidget>

class QLabel;

namespace gz {

// Parts of the month planner's widget.

// The planner's caption: the shown month's name and year between the arrows that move it
// by a year or a month, and a button back to the current month.
class PlannerCaption : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerCaption(QWidget* parent = nullptr);
    void setMonth(const QDate& firstDay);

signals:
    void prevYear();
    void prevMonth();
    void nextMonth();
    void nextYear();
    void today();

private:
    QLabel* m_title;
};

// The in-place editor of a task's text. Enter keeps the text, Shift+Enter or Ctrl+Enter
// starts a new line, Esc drops the change; leaving the editor keeps the text too.
class PlannerTextEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlannerTextEditor(QWidget* parent = nullptr);

signals:
    void finished(bool keep);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// Asks "Tak"/"Nie" (default "Nie") whether to delete the task with these notes and days;
// true for "Tak".
bool confirmTaskDeletion(QWidget* parent, const QString& notes, qint64 first, qint64 last);

} // namespace gz
