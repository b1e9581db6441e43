#include "data/busy.h"

namespace gz {

Busy::Hook Busy::s_hook = nullptr;

Busy::Hook Busy::setHook(Hook hook)
{
    const Hook previous = s_hook;
    s_hook = hook;
    return previous;
}

} // namespace gz
