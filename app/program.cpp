#include "app/program.h"
#include "app/fgl.h"
#include "app/fplan.h"
#include "app/ftest.h"
#include "data/fdb.h"

namespace gz {

void createProgram()
{
    fdb = new Tfdb;
    // The main window first: creating it opens the databases. Then every other window
    // once, hidden, in this order.
    gl = new Tgl;
    plan = new Tplan(gl);
    test = new Ttest(gl);
}

void destroyProgram()
{
    // The windows are children of the main window and go with it.
    delete gl;
    gl = nullptr;
    plan = nullptr;
    test = nullptr;
    delete fdb;
    fdb = nullptr;
}

} // namespace gz
