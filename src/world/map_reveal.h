// Revealing the map: magic mapping around the player and the whole level.
#pragma once

// Memorises, within radius of the player, the features of interest and the
// walls, doors and rubble next to open ground; plain floor stays forgotten.
void reveal_map_around_player(int radius);

// Lights and memorises the whole level, senses traps, doors and stairs
// within 30 grids, and with show_monsters shows every monster. The first
// argument is not used.
void reveal_whole_level(int ignored, bool show_monsters);
