#pragma once
#include <QString>

class QWidget;

namespace gz::livestock {

// A plain message box with one fixed text and "OK".
void message(QWidget* parent, const QString& text);

} // namespace gz::livestock
