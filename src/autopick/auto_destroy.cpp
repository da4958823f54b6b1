#include "autopick/auto_destroy.h"

void destroy_marked_items() {}

void pickup_items_by_rules(int, int) {}
