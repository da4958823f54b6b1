// Monsters called up around the player from the level's own depth.
#pragma once

// The number of monsters summoned. The draw by the summon tables is not in
// the game yet: one monster of any kind for the current depth, with its
// company, near the player.
int summon_by_depth_table();
