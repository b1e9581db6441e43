#include "app/program.h"
#include "app/fgl.h"
#include "data/fdb.h"

namespace gz {

void createProgram()
{
    fdb = new Tfdb;
    gl = new Tgl;
}

void destroyProgram()
{
    delete gl;
    gl = nullptr;
    delete fdb;
    fdb = nullptr;
}

} // namespace gz
