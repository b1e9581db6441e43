#pragma once
#include <QDate>
#include <QDialog>

namespace gz {
class DateBox;
}
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Zadania": a new task for the planner. The task is appended to the planner's table
// and the planner shows it at once by following the dataset.
class Tplan : public QDialog
{
    Q_OBJECT
public:
    explicit Tplan(QWidget* parent = nullptr);

    QLabel* Label1;                   // "Zadanie"
    QPlainTextEdit* Memo1;            // the task's text; kept between showings
    QLabel* Label2;                   // "Data rozpoczęcia"
    gz::DateBox* DateTimePicker1;
    QLabel* Label3;                   // "Data zakończenia"
    gz::DateBox* DateTimePicker2;
    QPushButton* AdvGlowButton1;      // "Ok"
    QPushButton* AdvGlowButton2;      // "Anuluj"

    // Sets both dates to `day` (or to first and last) and shows the window modally.
    int showFor(const QDate& day) { return showFor(day, day); }
    int showFor(const QDate& first, const QDate& last);

public slots:
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
};

extern Tplan* plan;
