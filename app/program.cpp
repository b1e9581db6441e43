#include "app/program.h"
#include "app/fgl.h"
#include "app/windowtable.h"
#include "data/fdb.h"
#include "farm/fkopie.h"

namespace gz {

void createProgram()
{
    fdb = new Tfdb;
    // Before the files are opened (and perhaps brought up to date): their check and the
    // day's copies; in the usual start the check runs beside the opening and the rest
    // waits for its verdicts, taken before the main window's constructor returns.
    Tkopie::atStart(nullptr);
    // The main window first: creating it opens the databases. Then every other window
    // once, hidden, in the program's order.
    gl = new Tgl;
    for (const WindowEntry& e : programWindows())
        e.make(gl);
}

void destroyProgram()
{
    // The windows are children of the main window and go with it.
    delete gl;
    gl = nullptr;
    for (const WindowEntry& e : programWindows())
        e.forget();
    delete fdb;
    fdb = nullptr;
}

} // namespace gz
