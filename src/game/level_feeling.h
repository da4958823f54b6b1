// How dangerous the current level feels. So far nothing on a level is
// counted: every dungeon level feels as safe as one can.
#pragma once

// The feeling index 2..10 from the danger of the level's monsters and
// objects, higher meaning less danger; 0 on the surface.
int compute_level_danger_feeling();
