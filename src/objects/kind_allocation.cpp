#include "objects/kind_allocation.h"

void build_object_alloc_table() {}
