#include "objects/object_placement.h"

int16_t coin_kind_override = 0;

void put_random_object_at(int, int, bool, bool) {}

void put_hidden_trap_at(int, int) {}

bool create_gold_object(object_record*) { return true; }

int16_t drop_object_near_grid(const object_record*, int, int, int) { return 0; }
