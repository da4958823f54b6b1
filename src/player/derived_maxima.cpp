#include "player/derived_maxima.h"

void compute_max_hit_points() {}
void compute_max_mana() {}
void compute_learnable_spells() {}
void compute_light_radius() {}
