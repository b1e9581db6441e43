#include "common/guard.h"
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace gz {

void showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent ? parent->window() : nullptr);
    box.setObjectName(u"errorBox"_s);
    box.exec();
}

} // namespace gz
