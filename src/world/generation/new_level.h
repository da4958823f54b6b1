// The new-level driver: every time the player arrives on a level it wipes
// the grid, builds the arena, the current quest's map, the surface or a
// dungeon level, retries a level that failed or bored, and finishes the
// level's state. Also the small builders of the arena and quest levels and
// the helpers that place the player and a single staircase.
#pragma once
#include <cstdint>

// game_turn when the last level was accepted; kept in the save file.
extern int32_t level_start_turn;

// The arena's opponents by the player's arena progress; the last entry, 0,
// is none.
constexpr int arena_opponent_count = 30;
extern const int16_t arena_opponents[arena_opponent_count];

// Tries before a boring level is taken as it is (with auto-scumming).
constexpr int boring_level_try_limit = 100;
// Tries of any kind before the driver gives up and builds the plain level.
constexpr int generation_try_limit = 200;

// Builds the current level for current_depth; returns once a level is
// accepted (at the latest the plain level after generation_try_limit tries).
void generate_new_level();

// The arena: a walled pit of permanent rock at the surface's size, its
// exit, the player and the next opponent.
void build_arena_level();
void build_arena_walls();

// The map of the current quest from the quest file, at the quest's level.
// False when the quest or its map could not be read (the map language has
// then named the file and line) or the map put no player inside it.
bool build_quest_level();

// The level that always succeeds: one lit room in rock inside the border
// with the staircases the level allows, and the player in the middle.
void build_fallback_level();

// On a dungeon level every inner grid is marked as not yet searched for traps.
void mark_undetected_traps();

// Puts the player on a random free floor grid outside any vault; false when
// none turned up.
bool place_player_randomly();

// An up or down staircase, as the level allows, on a floor grid with no
// object.
void place_random_stair_at(int row, int column);
