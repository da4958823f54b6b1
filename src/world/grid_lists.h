// The lists of grids that view, light and the noise flow keep: each list is
// the rows and columns of its members, whose info bit says the same thing.
#pragma once
#include <cstdint>

// Grids in the player's view (grid_in_view); 1149 at most, radius 20.
constexpr int view_capacity = 1536;
extern int16_t view_rows[view_capacity];
extern int16_t view_cols[view_capacity];
extern int16_t view_count;

// Grids lit by the player's light (grid_lit_by_player); 581 at most, radius 14.
constexpr int player_light_capacity = 600;
extern int16_t player_light_rows[player_light_capacity];
extern int16_t player_light_cols[player_light_capacity];
extern int16_t player_light_count;

// Grids lit by light-carrying monsters (grid_lit_by_monster); all in view.
constexpr int monster_light_capacity = 1536;
extern int16_t monster_light_rows[monster_light_capacity];
extern int16_t monster_light_cols[monster_light_capacity];
extern int16_t monster_light_count;

// Working list of an update (grid_marked while one rebuilds its set; the
// view before while the view is rebuilt): the old and the new monster-lit
// sets fit together. Empty between updates; temp_count not 0 means an
// update is using it, and the noise flow waits.
constexpr int temp_capacity = 2298;
extern int16_t temp_rows[temp_capacity];
extern int16_t temp_cols[temp_capacity];
extern int16_t temp_count;

// Appends (y, x) to a list; false, appending nothing, when it is full.
template <int capacity>
inline bool append_grid(int16_t (&rows)[capacity], int16_t (&cols)[capacity], int16_t& count, int y, int x) {
    if (count >= capacity) return false;
    rows[count] = static_cast<int16_t>(y);
    cols[count] = static_cast<int16_t>(x);
    ++count;
    return true;
}

// Empties a set: every member loses the set's bit (and is redrawn with redraw).
void forget_set(const int16_t* rows, const int16_t* cols, int16_t* count, uint16_t bit, bool redraw);

// Rebuilding a set incrementally. Before: every member loses the set's bit,
// is marked and goes to the temporary list, and the set's list is emptied.
void begin_set_rebuild(const int16_t* rows, const int16_t* cols, int16_t* count, uint16_t bit);
// After: a member new to the set (not marked) is remembered and redrawn; a
// former member loses its mark and is redrawn when it left the set; members
// that stayed are left alone. The temporary list is emptied.
void finish_set_rebuild(const int16_t* rows, const int16_t* cols, int16_t count, uint16_t bit);
