#pragma once
#include "data/dataset.h"
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QWidget;

// Small steps shared by the field-work and warehouse windows.
namespace gz {

// Begins a row at the end of a dataset that writes at once, sets the values and writes
// it. If the database refuses, the row is dropped again, so nothing half-made is left in
// the dataset; the database's text goes on to the guard.
void appendWritten(Dataset* ds, const std::vector<std::pair<QString, QVariant>>& values);

// Whether the current row's column holds a number or nothing: a number box bound to a
// text field keeps whatever was typed, letters included.
bool holdsNumber(const Dataset* ds, const QString& column);

// Tells the farmer what is wrong with the input, in a message box; nothing is written.
void tellBadInput(QWidget* parent, const QString& text);

} // namespace gz
