#include "app/program.h"
#include "app/fgl.h"
#include "app/fplan.h"
#include "app/ftest.h"
#include "data/fdb.h"
#include "farm/fdzial.h"
#include "farm/fgosp.h"
#include "farm/flagrof.h"
#include "farm/fldzial.h"
#include "farm/fllrosl.h"
#include "fieldwork/fltypr.h"
#include "fieldwork/ftypr.h"
#include "people/fdkontr.h"
#include "reports/fwydr.h"
#include "people/fdprac.h"
#include "people/flkontr.h"
#include "people/flprac.h"
#include "warehouse/fdmatsiew.h"
#include "warehouse/fkont.h"
#include "warehouse/flkont.h"
#include "warehouse/flmatsiew.h"

namespace gz {

void createProgram()
{
    fdb = new Tfdb;
    // The main window first: creating it opens the databases. Then every other window
    // once, hidden, in this order.
    gl = new Tgl;
    gosp = new Tgosp(gl);
    lprac = new Tlprac(gl);
    dprac = new Tdprac(gl);
    lmatsiew = new Tlmatsiew(gl);
    dmatsiew = new Tdmatsiew(gl);
    typr = new Ttypr(gl);
    lkont = new Tlkont(gl);
    kont = new Tkont(gl);
    lkontr = new Tlkontr(gl);
    dkontr = new Tdkontr(gl);
    lagrof = new Tlagrof(gl);
    lrosl = new Tlrosl(gl); // loads the plant tree; a failure is shown and start-up goes on
    ldzial = new Tldzial(gl);
    dzial = new Tdzial(gl);
    ltypr = new Tltypr(gl);
    wydr = new Twydr(gl);
    plan = new Tplan(gl);
    test = new Ttest(gl);
}

void destroyProgram()
{
    // The windows are children of the main window and go with it.
    delete gl;
    gl = nullptr;
    gosp = nullptr;
    lagrof = nullptr;
    lrosl = nullptr;
    ldzial = nullptr;
    dzial = nullptr;
    lprac = nullptr;
    dprac = nullptr;
    lmatsiew = nullptr;
    dmatsiew = nullptr;
    typr = nullptr;
    lkont = nullptr;
    kont = nullptr;
    lkontr = nullptr;
    dkontr = nullptr;
    ltypr = nullptr;
    wydr = nullptr;
    plan = nullptr;
    test = nullptr;
    delete fdb;
    fdb = nullptr;
}

} // namespace gz
