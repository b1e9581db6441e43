#include "documents/dokumenty.h"
