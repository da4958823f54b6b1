// Looking at and targeting grids of the map: the interactive loop over the
// interesting grids and the free cursor, the one-line description of a
// grid, the health and kill-count words of a monster, and the map cursor
// that travel and chosen teleports use.
#pragma once
#include <cstdint>

// Mode bits of choose_target_interactive.
constexpr int TM_MONSTERS = 1;      // only targetable monsters, by distance, with the path drawn
constexpr int TM_LOOK = 2;          // looking: space steps through a grid's contents
constexpr int TM_HOSTILE_ONLY = 16; // pets and friends left out

// "レベル%d, <health><attitude><clone>" in the shared format buffer; the
// level shows as ??? until the race was ever killed.
const char* monster_health_words(int index, bool with_attitude);

// The kill-count badge ("[??]", "[**]", "[01]", "[999]" or "[%03d]") into
// out (at least 8 bytes): the kills of the monster's race still needed for
// the next level.
void kills_to_level_text(char* out, int index);

// Whether the look command lists the grid.
bool grid_is_interesting(int row, int column);

// Fills the temporary grid list with the interesting grids of the shown
// panel for the mode, sorted; never more than the list holds.
void collect_interesting_grids(int mode);

// The listed entry nearest (row, column) in direction (dy, dx), -1 none.
int pick_grid_in_direction(int row, int column, int dy, int dx);

// The look ('l', TM_LOOK) and target ('*', TM_MONSTERS) loop; true when a
// target is set on return.
bool choose_target_interactive(int mode);

// Describes (row, column) on the top line, reading keys until one that the
// loop must handle; returns it.
int describe_grid_for_look(int row, int column, int mode, const char* help);

// The free map cursor: the chosen grid into *column and *row (also on
// cancel); true when a grid other than the player's own was confirmed.
bool choose_map_location(int* column, int* row);

// The target and look commands; neither takes game time.
void target_command();
void look_command();
