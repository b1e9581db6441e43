#include "warehouse/fdchem.h"
