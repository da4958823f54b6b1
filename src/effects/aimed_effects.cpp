#include "effects/aimed_effects.h"

bool cast_ball_at(int, int, int, int, uint32_t) { return false; }

bool cast_weak_light_beam(int) { return false; }

bool cast_life_drain_bolt(int, int) { return false; }

bool cast_wall_melt_beam(int) { return false; }

bool smash_doors_around() { return false; }

bool sleep_monsters_around() { return false; }

bool random_curse_effects(bool already_paralysed, int*) { return already_paralysed; }
