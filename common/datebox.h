#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace gz {

// Reads a date as the farmer types it: "15.03.2027", "15.3.27", "15032027", "150327",
// "2027-03-15", or the system's short or long form. A two-digit year is read as 2000-2069
// for 00-69 and 1970-1999 for 70-99. An empty text is no date and is readable (*ok true);
// a text that is no date gives an invalid date and *ok false, never a guess.
QDate parseTypedDate(const QString& text, bool* ok);

// The program's one date box, bound or not: typed into as text (any form above), or
// chosen from a calendar (the button, Alt+Down or F4), Up/Down a day on, PageUp/PageDown
// a month; it may be empty ("no date"). Shown in the system's short format with the year
// in four digits, or in its long format. Text that is no date turns the box red, with the
// reason in its tooltip; the date it held is kept and nothing is stored from the text.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    enum class Format { Short, Long };

    explicit DateBox(QWidget* parent = nullptr);
    void setFormat(Format f);
    Format format() const { return m_format; }

    // The date shown; invalid when the box is empty or its text is no date.
    QDate date() const { return m_bad ? QDate() : m_date; }
    // Shows a date (invalid: empty); this is not a change by the farmer.
    void setDate(const QDate& d);
    // Whether the text is a date or empty, i.e. what the box holds may be stored.
    bool isReadable() const { return !m_bad; }
    // The name of its field, as its label gives it, for messages.
    QString fieldName() const;
    // Marks a text that is no date (red, the reason in the tooltip); done on leaving the box.
    void showBad();

    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; } // null until first shown

    // The text a date is shown with in the given format.
    static QString display(const QDate& d, Format f);

signals:
    // The farmer set another date (an invalid one: cleared the box).
    void dateEdited(const QDate& d);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typed(const QString& text);
    void choose(const QDate& d); // a date set by the farmer other than by typing
    void setBad(bool bad);
    QDate m_date;
    bool m_bad = false;
    Format m_format = Format::Short;
    QFrame* m_popup = nullptr; // made on first use, kept
    QCalendarWidget* m_calendar = nullptr;
};

// A date box bound to no column, showing today to begin with.
DateBox* datePicker(QWidget* parent, const QString& objectName);

// Before anything is stored: the first date box of `window` whose text is no date gets
// the focus and the farmer a message naming its field. False when there was one.
bool checkDates(QWidget* window);

} // namespace gz
