#include "effects/room_lighting.h"

bool light_area_spell(int, int) { return true; }
