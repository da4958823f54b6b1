// Lighting the player's surroundings. Only the entry point that object
// activations call so far: it lights nothing yet.
#pragma once

// Weak light of the damage and radius around the player, then the room is
// lit; always true.
bool light_area_spell(int damage, int radius);
