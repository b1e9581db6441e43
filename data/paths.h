#pragma once
#include <QString>

namespace gz {

// The program's folder: the executable's own folder, never the working folder.
QString appFolder();
// A file in the program's folder; `relative` may use '/' or '\' between parts.
QString appFile(const QString& relative);
// Tests run the program against a temporary folder of their own.
void setAppFolderOverride(const QString& folder);

} // namespace gz
