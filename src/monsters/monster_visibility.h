// Whether the player sees a monster. Only the distance so far; sight, the
// display and the race lore join with the monster subsystem.
#pragma once

// With recompute, the monster's distance to the player becomes the larger
// axis difference plus half the smaller, at most 255.
void refresh_monster_view(int index, bool recompute);
// The same for every live monster; the first value is not used.
void refresh_all_monsters(int ignored, bool recompute);
