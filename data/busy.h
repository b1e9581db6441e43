#pragma once

namespace gz {

// The data layer marks its longer work (reading a table, writing) so that the user
// interface can show that the program is busy. The data layer itself shows nothing: a
// hook set by the user interface does (the error guard sets one for each user action),
// and without one a data call touches no cursor.
class Busy
{
public:
    using Hook = void (*)(bool busy);
    Busy() : m_hook(s_hook)
    {
        if (m_hook)
            m_hook(true);
    }
    ~Busy()
    {
        if (m_hook)
            m_hook(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

    // Sets the hook and returns the one it replaces.
    static Hook setHook(Hook hook);

private:
    Hook m_hook;
    static Hook s_hook;
};

} // namespace gz
