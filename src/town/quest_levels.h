// Which quest a dungeon level belongs to.
#pragma once

// The quest of the level: the one the player is on, else the first taken
// fixed quest of that level (type 1, not left out by flag 0x02), else a taken
// random quest (40..44, type 7) of that level; 0 for none.
int level_quest_index(int level);
