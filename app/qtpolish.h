#pragma once

namespace gz {

// Installs Qt's own Polish translations (qtbase_pl from Qt's translations folder), so the
// standard dialogs (files, printing, page set-up) and context menus speak Polish like the
// rest of the program, whatever the system's language. Call once the application object
// exists; false when the translations are not installed (the dialogs then stay English).
bool installQtPolish();

} // namespace gz
