#include "effects/element_damage.h"

bool give_bolts_fire_brand() { return true; }
