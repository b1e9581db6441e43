/*
 * Shows a modal text box under the application's display name and returns once the user has closed
 * it.
 */
#include "livestock/message.h"
#include <QApplication>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace gz::livestock {

void message(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setObjectName(u"messageBox"_s);
    box.exec();
}

} // namespace gz::livestock
