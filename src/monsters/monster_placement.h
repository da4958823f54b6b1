// Creating monsters: one monster on a grid with its starting values, with
// its pack or escort, a random monster for a grid, a horde, a monster far
// from the player, and the search for a free grid near a point.
#pragma once
#include <cstdint>

// Set when a monster of an ATTR_MULTI race is placed: the display then
// animates its colours.
extern uint8_t shimmer_pending;
// The leader whose escort race_filter_escort admits.
extern int16_t escort_leader_race;
// While set, put_monster_at does not ask whether the grid's terrain suits
// the race: set around the one call that puts a monster back where it stood.
extern uint8_t skip_terrain_suitability;

// A grid no new monster may take: a wall-like feature or a chasm (trees
// excepted), a monster, or the player.
bool monster_grid_blocked(int row, int column);

// A monster of the race on the grid; false, leaving nothing, when the grid,
// the terrain, the race's limits or a full list refuse it. The record taken
// is last_placed_monster.
bool put_monster_at(int row, int column, int race, bool asleep, bool friendly, bool pet);

// The monster and, with the group flag, its pack (FRIENDS) and escort
// (ESCORT): as many of them as fit. False only when the monster itself could
// not be placed.
bool put_monster_with_company(int race, bool asleep, bool with_group, bool friendly, bool pet, int row, int column);

// A pack of the race growing outward from a placed leader's grid; its size
// follows the race's level against the current depth.
void place_monster_group(int row, int column, int race, bool asleep, bool friendly, bool pet);

// An escort for the leader in escort_leader_race: its symbol and WILD_ONLY
// and FRIENDLY flags, no deeper, not unique, not the leader's race, not of
// the opposite alignment.
bool race_filter_escort(int race);

// A monster drawn for monster_making_level and the place, with its company.
bool put_random_monster_at(int row, int column, bool asleep);

// A non-unique leader drawn for monster_making_level and a crowd of its kin
// summoned around it.
bool put_monster_horde(int row, int column);

// A random monster (rarely a horde) on a random free grid farther from the
// player than the distance.
bool spawn_distant_monster(int minimum_distance, bool asleep);

// A free grid in sight of the point within the radius (at most 9): the
// nearest distance that has any, each of its grids equally likely.
bool find_free_grid_near(int* out_row, int* out_column, int row, int column, int radius);
