#include "effects/detection.h"

bool sense_traps_nearby(int, bool) { return false; }

bool sense_doors_nearby(int) { return false; }

bool sense_stairs_nearby(int) { return false; }

bool sense_monsters_nearby(int) { return false; }

bool sense_invisible_nearby(int) { return false; }

bool sense_everything_nearby(int) { return false; }
