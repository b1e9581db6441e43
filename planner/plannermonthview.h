#pragma once
#include "planner/plannerlayout.h"
#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace gz {

class Dataset;
class PlannerCaption;
class PlannerTextEditor;
class PlannerRows;

// The farmer's month calendar of tasks: one month as a grid of days, every task of the
// bound dataset that falls on a shown day drawn as one bar over its days. Tasks can be
// moved and stretched with the mouse, their text edited in place and they can be deleted;
// every change is written to the task's row at once. A new task is asked for with
// newTaskRequested; whoever enters tasks answers it.
class PlannerMonthView : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerMonthView(QWidget* parent = nullptr);
    ~PlannerMonthView() override;

    // Binds the planner to a dataset holding one task per row. The planner follows the
    // dataset's changes by its signals; nothing is read again from the database.
    void setDataset(Dataset* ds, const QString& keyField = QStringLiteral("keyfield"),
                    const QString& startField = QStringLiteral("start"),
                    const QString& stopField = QStringLiteral("stop"),
                    const QString& notesField = QStringLiteral("notes"));
    Dataset* dataset() const;

    // The month shown (its first day) and the selected day.
    QDate shownMonth() const { return m_layout.month.month; }
    void setShownMonth(int year, int month);
    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& d); // shows the day's month too

    // The grid: its first day (the first day of the week holding the 1st) and row count.
    QDate gridStart() const { return m_layout.month.start; }
    QDate gridEnd() const { return m_layout.month.end(); }
    int weekCount() const { return m_layout.month.weeks; }

    // What is on screen, in the planner's own coordinates.
    QList<qint64> shownKeys() const;
    QList<QRect> itemRects(qint64 key) const; // one rectangle per week row, left to right
    QString itemText(qint64 key) const;       // as drawn, several lines joined
    QRect dayRect(const QDate& d) const;
    QDate dateAt(const QPoint& p) const;      // invalid outside the grid
    qint64 itemAt(const QPoint& p) const;     // -1 where no task is drawn

    qint64 selectedItem() const { return m_selItem; }
    void selectItem(qint64 key);

    // Opens the in-place text editor over the task; Enter keeps the text, Shift+Enter
    // starts a new line, Esc drops the change.
    void editItem(qint64 key);
    QPlainTextEdit* inPlaceEditor() const;
    // Asks "Tak"/"Nie" first when `ask`; returns true when the row was deleted.
    bool deleteItem(qint64 key, bool ask = true);

    // Dates are written day/month/year in the planner.
    static QString dateText(const QDate& d) { return plannerDateText(d); }

public slots:
    void prevYear();
    void prevMonth();
    void nextMonth();
    void nextYear();

signals:
    void shownMonthChanged(const QDate& firstDay);
    void selectedDateChanged(const QDate& d);
    // The user asks for a new task over these days (a double click or Enter on a day, or
    // the context menu's "Dodaj zadanie…", shown only while someone listens).
    void newTaskRequested(const QDate& first, const QDate& last);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent*) override;

private:
    struct Drag {
        bool held = false; // a bar is held with the mouse
        PlannerGrip grip = PlannerGrip::Move;
        qint64 key = -1;
        QPoint pressPos;
        QDate pressDate;
        qint64 origFirst = 0, origLast = 0;
        qint64 first = 0, last = 0; // as dragged so far
        bool started = false;
    };

    void showMonth(const QDate& first);
    void relayout();
    void onRowRemoved(qint64 key);
    QFont bodyFont() const;
    PlannerGeometry gridGeometry() const;
    QDate clampedDateAt(const QPoint& p) const;
    void applyDrag(const QPoint& p);
    void endDrag(bool commit);
    void commitEditor(bool keep);
    void requestTaskOn(const QDate& d);
    bool canRequestTasks() const;
    QString tipFor(qint64 key) const;

    PlannerRows* m_rows = nullptr;

    MonthLayout m_layout; // the shown month and its tasks
    QDate m_selected;
    qint64 m_selItem = -1;

    Drag m_drag;
    PlannerTextEditor* m_editor = nullptr;
    qint64 m_editKey = -1;
    bool m_committing = false;

    PlannerCaption* m_caption = nullptr;
};

} // namespace gz
