#include "effects/mass_effects.h"

bool hit_all_visible_monsters(int, int) { return false; }

void rouse_monsters(int) {}

bool obliterate_by_symbol(int) { return false; }

bool obliterate_nearby(int) { return false; }

bool probe_monsters_in_view() { return false; }

bool shake_area(int, int, int, int) { return false; }
