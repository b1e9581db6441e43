/*
 * Asks for a task's text and its first and last day, and stores them as one new row of fdb->tplan.
 * showFor fills in the dates and runs the dialog; the Ok handler checks the dates, writes the row,
 * turns the month view to the first day and only then accepts. A failed check or write returns
 * early, which leaves the window open with everything typed still in it.
 */
#include "planner/fplan.h"
#include "planner/plannermonthview.h"
#include "common/dbcontrols.h"
#include "common/guard.h"
#include "data/fdb.h"
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

Tplan* plan = nullptr;


// The customised hints ask for a title bar without a close button, which leaves Ok, Anuluj and the
// Esc key as the ways out.
Tplan::Tplan(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"plan"_s);
    setWindowTitle(u"Zadania"_s);
    setModal(true);
    setFixedSize(421, 307);

    Label1 = new QLabel(u"Zadanie"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    // Without this, Tab would put a tab character into the text and the tab order set at the end
    // of the constructor could not be followed from here.
    Memo1->setTabChangesFocus(true);
    Label1->setBuddy(Memo1);

    Label2 = new QLabel(u"Data rozpoczęcia"_s, this);
    Label2->setObjectName(u"Label2"_s);
    DateTimePicker1 = gz::datePicker(this, u"DateTimePicker1"_s);
    Label2->setBuddy(DateTimePicker1);
    Label3 = new QLabel(u"Data zakończenia"_s, this);
    Label3->setObjectName(u"Label3"_s);
    DateTimePicker2 = gz::datePicker(this, u"DateTimePicker2"_s);
    Label3->setBuddy(DateTimePicker2);

    AdvGlowButton1 = new QPushButton(u"Ok"_s, this);
    AdvGlowButton1->setObjectName(u"AdvGlowButton1"_s);
    AdvGlowButton2 = new QPushButton(u"Anuluj"_s, this);
    AdvGlowButton2->setObjectName(u"AdvGlowButton2"_s);
    // Enter confirms from anywhere but the text box, where it makes a new line.
    for (QPushButton* b : {AdvGlowButton1, AdvGlowButton2}) {
        // In a dialog an auto-default button becomes the default while it has the focus. With that
        // off, Enter presses Ok even when the focus is on Anuluj; Space still presses the focused
        // button.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    AdvGlowButton1->setDefault(true);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Tplan::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Tplan::AdvGlowButton2Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Memo1, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->addItem(new QSpacerItem(0, 8), 2, 0);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Label3, 3, 1);
    grid->addWidget(DateTimePicker1, 4, 0);
    grid->addWidget(DateTimePicker2, 4, 1);
    grid->addItem(new QSpacerItem(0, 14), 5, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    grid->addLayout(buttons, 6, 0, 1, 2);

    setTabOrder(Memo1, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, AdvGlowButton1);
    setTabOrder(AdvGlowButton1, AdvGlowButton2);
}

// Returns QDialog::Accepted once a task has been stored and Rejected after a cancel. The memo is
// not cleared, so it opens with the text of the last showing.
int Tplan::showFor(const QDate& first, const QDate& last)
{
    DateTimePicker1->setDate(first);
    DateTimePicker2->setDate(last);
    Memo1->setFocus();
    return exec();
}

void Tplan::AdvGlowButton1Click()
{
    if (!gz::checkDates(this))
        return;
    // A task spans days on the planner: both dates are needed.
    for (gz::DateBox* box : {DateTimePicker1, DateTimePicker2})
        if (!box->date().isValid()) {
            gz::message(this, u"Pole „%1” jest puste: zadanie potrzebuje obu dat."_s.arg(box->fieldName()));
            box->setFocus();
            return;
        }
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    // Equal dates pass, as they must for the one-day form of showFor: 5 May to 5 May is stored, 6
    // May to 5 May is refused.
    if (to < from) {
        gz::message(this, u"Data rozpoczęcia musi być mniejsza od daty zakończenia"_s);
        return;
    }
    // One write of the whole row; the database gives keyfield and the planner follows.
    const bool ok = gz::guarded(this, [&] {
        gz::Dataset* ds = fdb->tplan;
        try {
            ds->Append();
            // Both ends are stored at midnight, so a task from 3 to 5 May has stop at 5 May 00:00.
            // That value names the last day and is not the moment the task ends; code that reads
            // it must count the day in.
            ds->setValue(u"start"_s, QDateTime(from, QTime(0, 0)));
            ds->setValue(u"stop"_s, QDateTime(to, QTime(0, 0)));
            ds->setValue(u"notes"_s, Memo1->toPlainText());
            ds->Post();
        } catch (...) {
            // Left in insert state the half-made row would be stored by the next move.
            if (ds->isEditing())
                ds->Cancel();
            // Passed on so that guarded learns of the failure and ok becomes false. If it were
            // swallowed here, the window would close as though the task had been stored.
            throw;
        }
    });
    if (!ok)
        return;
    // A task added from a register or another month is shown: the main window's planner
    // turns to the task's first day.
    if (QWidget* top = parentWidget())
        if (auto* view = top->findChild<gz::PlannerMonthView*>())
            view->setSelectedDate(from);
    accept();
}

void Tplan::AdvGlowButton2Click()
{
    reject();
}
