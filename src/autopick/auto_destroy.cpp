#include "autopick/auto_destroy.h"

void destroy_marked_items() {}
