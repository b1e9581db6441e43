#include "map/ftest.h"
#include "documents/fldok.h"
#include "planner/plannermonthview.h"
