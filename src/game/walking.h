// Moving the player one grid: the walk, run and travel step with its melee,
// walls, doors, traps, the surface's edge and the sigil path; searching the
// grids around the player, the objects underfoot and the quest exit.
#pragma once

// One step in the keypad direction. pickup_inverted (the second walk key)
// reverses always_pickup and walks onto a known trap rather than disarming
// it. The caller has set energy_used to 100; a refused step may lower it.
void step_player(int direction, bool pickup_inverted);

// Whether the terrain refuses the player's step however often it is tried:
// walls the player cannot pass, the invisible barrier, a chasm unless
// levitating, a mountain unless levitating on the surface. Doors open and
// traps are disarmed, so neither counts.
bool terrain_keeps_player_off(int feature);

// Whether the terrain of the neighbouring block, shown on the surface's
// edge, lets the player cross into that block.
bool wilderness_edge_passable(int feature);

// The grids of the sigil path, 65..73.
bool is_sigil_grid(int row, int column);
// Whether the path's order lets the player go from one grid to the next
// (asking before the first step onto its start).
bool sigil_move_allowed(int row, int column, int new_row, int new_column);

// Looks for hidden traps, secret doors and chest traps on the player's grid
// and its eight neighbours, by the searching skill.
void search_adjacent_grids();

// On a shop or building entrance, the activity stops and the command that
// enters it is queued; false elsewhere.
bool queue_entrance_command();

// The search that comes with a step or a turn staying put: always at a
// perception of 50 or more, else one time in 50 - perception; once more in
// search mode.
void search_by_perception();

// The objects on the player's grid: the pickup rules, then gold taken and
// the rest named or, with pick_up, offered.
void handle_objects_underfoot(bool pick_up);

// The quest exit under the player: a quest of reaching the exit is done,
// and the player goes back up to the surface.
void take_quest_exit();

// The player has just stepped out of the area a trap detection covered:
// the detection is forgotten, and on its very edge the player is warned
// (alert_trap_detect). True when the activity should stop there
// (disturb_trap_detect).
bool left_trap_detection();
