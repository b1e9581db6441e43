#pragma once
#include <functional>
#include <QColor>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace gz {

class Dataset;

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

// The farmer's month calendar of tasks: one month as a grid of days, every task of the
// bound dataset that falls on a shown day drawn as one bar over its days. Tasks can be
// moved and stretched with the mouse, their text edited in place and they can be deleted;
// every change is written to the task's row at once.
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
    Dataset* dataset() const { return m_ds; }

    // The month shown (its first day) and the selected day.
    QDate shownMonth() const { return m_month; }
    void setShownMonth(int year, int month);
    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& d); // shows the day's month too

    // The grid: its first day (the first day of the week holding the 1st) and row count.
    QDate gridStart() const { return m_gridStart; }
    QDate gridEnd() const { return m_gridStart.addDays(7 * m_weeks - 1); }
    int weekCount() const { return m_weeks; }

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
    QPlainTextEdit* inPlaceEditor() const { return m_editor; }
    // Asks "Tak"/"Nie" first when `ask`; returns true when the row was deleted.
    bool deleteItem(qint64 key, bool ask = true);

    // Dates are written day/month/year in the planner.
    static QString dateText(const QDate& d);

public slots:
    void prevYear();
    void prevMonth();
    void nextMonth();
    void nextYear();

signals:
    void shownMonthChanged(const QDate& firstDay);
    void selectedDateChanged(const QDate& d);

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
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A row of the dataset as the planner keeps it; indexed like the dataset's rows.
    struct Entry {
        qint64 key = -1;
        qint64 first = 0, last = 0; // Julian days; first > last when the row has no dates
        bool valid() const { return key >= 0 && first <= last; }
    };
    // A task laid out in the shown grid.
    struct Shown {
        qint64 key;
        QString text;
        QColor colour;
        qint64 first, last;
    };
    enum class DragMode { None, Move, ResizeStart, ResizeStop };
    struct Drag {
        DragMode mode = DragMode::None;
        qint64 key = -1;
        QPoint pressPos;
        QDate pressDate;
        qint64 origFirst = 0, origLast = 0;
        qint64 first = 0, last = 0; // as dragged so far
        bool started = false;
    };
    struct Geometry {
        QRect grid;      // the day cells, header excluded
        QRect header;    // day names
        int colX[8];     // column edges
        int rowY[7];     // week row edges (weeks + 1 used)
        int dayLabelH;
        int laneH;
        int laneGap;
        int lanesFit;    // lanes that fit under the day number
    };

    void buildCaption();
    void updateCaption();
    void showMonth(const QDate& first);
    void reload();
    Entry readEntry(int pos) const;
    void onRowInserted(int pos);
    void onRowRemoved(int pos);
    void onRowChanged(int pos);
    void relayout();
    int rowOf(qint64 key) const;
    int shownIndex(qint64 key) const;
    QFont bodyFont() const;
    Geometry gridGeometry() const;
    QRect segmentRect(const Geometry& g, const PlannerSegment& s) const;
    int visibleLanes(const Geometry& g, int week) const;
    QList<qint64> hiddenOn(const Geometry& g, const QDate& d) const;
    const PlannerSegment* segmentAt(const Geometry& g, const QPoint& p) const;
    DragMode hitMode(const Geometry& g, const PlannerSegment& s, const QPoint& p) const;
    QDate clampedDateAt(const QPoint& p) const;
    void applyDrag(const QPoint& p);
    void endDrag(bool commit);
    void writeDates(qint64 key, qint64 first, qint64 last);
    // Edits the task's row with `change` and posts it; a failure is shown and the row cancelled.
    void editRow(qint64 key, const std::function<void(Dataset*)>& change);
    void writeNotes(qint64 key, const QString& text);
    void commitEditor(bool keep);
    void addTaskOn(const QDate& d);
    QString tipFor(qint64 key) const;
    static QColor colourFor(qint64 key);

    QPointer<Dataset> m_ds;
    int m_keyCol = -1, m_startCol = -1, m_stopCol = -1, m_notesCol = -1;
    std::vector<Entry> m_entries;

    QDate m_month;     // first day of the shown month
    QDate m_gridStart; // first day drawn
    int m_weeks = 6;
    QDate m_selected;
    qint64 m_selItem = -1;

    std::vector<Shown> m_shown;
    std::vector<PlannerSegment> m_segments;
    std::vector<int> m_weekLanes; // lanes used per week row

    Drag m_drag;
    QPlainTextEdit* m_editor = nullptr;
    qint64 m_editKey = -1;
    bool m_committing = false;

    QWidget* m_caption = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_prevYear = nullptr;
    QToolButton* m_prevMonth = nullptr;
    QToolButton* m_nextMonth = nullptr;
    QToolButton* m_nextYear = nullptr;
};

} // namespace gz
