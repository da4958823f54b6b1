// The grids lit by the player's carried light and by light-carrying
// monsters, kept up to date incrementally like the view, and the glow
// around glowing terrain.
#pragma once
#include <cstdint>

// Rebuilds the player-light list (grid_lit_by_player) for the player's light
// radius: the neighbours always, two grids out past open orthogonal
// neighbours, and from radius 3 (capped at 14) every grid in view within it.
void recompute_player_light_area();

// Takes the player's light off every grid and redraws them; the list is emptied.
void redraw_light_grids();

// Rebuilds the monster-light list (grid_lit_by_monster) from the monsters
// within 23 grids whose race carries or gives off light.
void recompute_monster_light_area();

// The monster whose light is being spread, and whether its own grid is out
// of view (then it lights no walls).
extern int16_t light_source_row;
extern int16_t light_source_col;
extern uint8_t light_source_unseen;

// Lights a grid in view for the current light source; a wall only on the
// side facing the player.
void light_grid_by_monster(int y, int x);

// Takes the monsters' light off every grid, without redrawing; the list is emptied.
void clear_monster_lit_marks();

// Glowing terrain (feature 85) makes itself and its neighbours glow; those
// the player now sees are memorised with their objects seen. Nothing is redrawn.
void light_around_glowing_terrain();
