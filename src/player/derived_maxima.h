// The maxima derived after the bonus calculation: hit points, mana, spells
// still to learn and the light radius. Only the entry points so far: each
// leaves its values as they are.
#pragma once

void compute_max_hit_points();
void compute_max_mana();
void compute_learnable_spells();
void compute_light_radius();
