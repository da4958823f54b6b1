// Opening, closing, bashing and spiking doors, the lock-picking roll, the
// door the player walks into, and the counting of doors and chests around
// the player that lets a command find its grid by itself. Each routine that
// acts on one grid returns true when it failed harmlessly and may be tried
// again: a repeated command then keeps its count.
#pragma once
#include <cstdint>

// The commands 'o', 'c', 'B' and 'j'.
void open_command();
void close_command();
void bash_command();
void spike_command();

bool open_door_at(int row, int column, int direction);
bool close_door_at(int row, int column, int direction);
bool bash_door_at(int row, int column, int direction);

// The player steps toward the door: it is opened or its lock tried, at no
// cost of its own. True for every closed, locked or jammed door.
bool walk_into_door(int row, int column);

// A monster on the grid is attacked instead, for a turn; true when there was one.
bool attack_monster_in_the_way(int row, int column);

// Identified, or of an easy-know kind the player is aware of.
struct object_record;
bool chest_known(const object_record& chest);

// Whether a lock gives way this time, by the disarming skill less the
// difficulty (four times a door's lock power, a chest's trap set).
bool pick_lock(int difficulty);

// The grids around the player (and the player's own, when asked) that are
// remembered and whose feature passes the test; the last one counted goes
// into *row, *column.
int count_adjacent_features(int* row, int* column, bool (*test)(uint8_t feature), bool include_own_grid);
// The neighbours and the player's grid holding a chest that is not empty;
// with trapped_only, a chest known to be trapped.
int count_adjacent_chests(int* row, int* column, bool trapped_only);
// The only candidate around the player (count 1) gives the command's
// direction, so that no direction is asked for.
void choose_single_candidate(int count, int row, int column);

// The keypad digit of a grid next to the player (5 the player's own), 0 for
// any other grid.
int direction_to_adjacent_grid(int row, int column);
