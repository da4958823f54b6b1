#include "effects/projection.h"

bool cast_projection(int, int, int, int, int, int, uint32_t) { return false; }
