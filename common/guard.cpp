#include "common/guard.h"
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {
void waitCursor(bool on)
{
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

BusyCursor::BusyCursor() : m_previous(Busy::setHook(&waitCursor)) {}

BusyCursor::~BusyCursor()
{
    Busy::setHook(m_previous);
}

void message(QWidget* parent, const QString& text, MessageIcon icon, const QString& objectName)
{
    const QMessageBox::Icon shown = icon == MessageIcon::Information ? QMessageBox::Information
        : icon == MessageIcon::Warning                               ? QMessageBox::Warning
                                                                     : QMessageBox::NoIcon;
    QMessageBox box(shown, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent ? parent->window() : nullptr);
    box.setObjectName(objectName);
    box.exec();
}

bool ask(QWidget* parent, const QString& text, const QString& objectName)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    parent ? parent->window() : nullptr);
    box.setObjectName(objectName);
    QPushButton* yes = box.addButton(u"Tak"_s, QMessageBox::YesRole);
    QPushButton* no = box.addButton(u"Nie"_s, QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString userText(const DbError& e)
{
    switch (e.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"Plik bazy danych jest zajęty przez inny program. Zamknij go i spróbuj ponownie."_s;
    default:
        return e.text();
    }
}

void showError(QWidget* parent, const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent ? parent->window() : nullptr);
    box.setObjectName(u"errorBox"_s);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace gz
