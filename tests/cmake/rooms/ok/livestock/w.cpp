#include "planner/fplan.h"
