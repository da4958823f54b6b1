// What a monster's projection does to the player standing on a grid.
#pragma once

// For a projection of a monster (caster > 0) over the player's grid at
// distance r from its centre: a bolt (radius 0) may be reflected back at
// the caster; otherwise the damage is capped at 1600, falls to
// (damage + r) / (r + 1) and the effect type applies with the player's
// resistances, timed states, drains and harm to the pack. The player's own
// projections never touch the player. True when the player was affected
// (and disturbed).
bool projection_hit_player(int caster, int r, int row, int col, int damage, int type, int radius);
