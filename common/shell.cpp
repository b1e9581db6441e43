#include "common/shell.h"

namespace gz {

MainWindowState& mainWindowState()
{
    static MainWindowState state;
    return state;
}

} // namespace gz
