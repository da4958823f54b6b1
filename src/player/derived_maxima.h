// The maxima derived after the bonus calculation: hit points, mana, the
// spells still to learn and the light radius. Each requests further work only
// when its result changed.
#pragma once

// The maximum hit points by level, constitution, heroism and berserk rage;
// the hit points are cut to a lower maximum. A rise during a level gain is
// told. Nothing while the character has no class row.
void compute_max_hit_points();

// The maximum mana by the casting stat, the levels since the first spell, the
// class, gloves and the weight of armour; the mana is cut to a lower maximum.
// Tells of a rise during a level gain, and (outside the first pass on
// entering a level) of gloves or armour starting or ceasing to hamper
// casting. Nothing for a class without spells.
void compute_max_mana();

// Forgets the spells above the character's level and those beyond what the
// casting stat allows (the latest learned first), remembers forgotten ones as
// room returns (the earliest first), and counts the spells left to learn,
// telling the player of each. Only while a game is under way, outside the
// first pass on entering a level, for a class with spells.
void compute_learnable_spells();

// The radius of the character's light from the light source, shining
// equipment, the patron and reduced light while running.
void compute_light_radius();
