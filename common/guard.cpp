#include "common/guard.h"
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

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

void showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent ? parent->window() : nullptr);
    box.setObjectName(u"errorBox"_s);
    box.exec();
}

} // namespace gz
