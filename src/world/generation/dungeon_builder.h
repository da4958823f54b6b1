// The dungeon builder: one dungeon level of the size the new-level driver
// set, from rock to rooms, tunnels, decorations, staircases, monsters,
// objects and the player; and its working record, which the room, tunnel
// and lake routines reach through generation_state_ptr.
#pragma once
#include <cstdint>

struct generation_point {
    uint16_t row, column;
};

constexpr int generation_centre_max = 100;
constexpr int generation_door_max = 200;
constexpr int generation_piercing_max = 500;
constexpr int generation_tunnel_max = 900;
constexpr int generation_block_row_max = 6;
constexpr int generation_block_column_max = 18;
// One block of the room grid is this many grids square.
constexpr int room_block_size = 11;

// A full list takes no more entries.
struct generation_state {
    int32_t centre_count;
    generation_point centres[generation_centre_max]; // one per room
    int32_t door_count;
    generation_point doors[generation_door_max]; // where a tunnel met a corridor or room
    int32_t piercing_count;
    generation_point piercings[generation_piercing_max]; // outer walls the current tunnel broke
    int32_t tunnel_count;
    generation_point tunnel_grids[generation_tunnel_max]; // rock the current tunnel passes
    int32_t block_rows, block_columns;                    // level_height / 11, level_width / 11
    uint8_t block_used[generation_block_row_max][generation_block_column_max];
    uint8_t destroyed;
    uint8_t empty;     // no rock fill
    uint8_t cave;
    int32_t lake_type; // 0 none, else the level-wide lake kind
};

// Set by each build; left pointing at the last build's record.
extern generation_state* generation_state_ptr;

// Appends a point to one of the lists; nothing when it is full.
template <int capacity>
inline void append_generation_point(generation_point (&list)[capacity], int32_t& count, int row, int column) {
    if (count >= capacity) return;
    list[count].row = static_cast<uint16_t>(row);
    list[count].column = static_cast<uint16_t>(column);
    ++count;
}

// Chances in percent the tunnels use, drawn at the start of every build.
struct tunnel_chances {
    int32_t tunnel_random_chance;        // a turn in a random direction
    int32_t tunnel_change_chance;        // aiming again at the end
    int32_t tunnel_continue_chance;      // going on past a corridor it met
    int32_t tunnel_pierce_door_chance;   // a door where it broke into a room
    int32_t tunnel_junction_door_chance; // a door beside a junction
};
extern tunnel_chances tunnel_parameters;

// Builds the level; false when no staircase or no grid for the player could
// be found (the driver then builds again).
bool build_dungeon_level();

// Decides whether the level is destroyed, a lake level or a cave level, and
// lays the level-wide lake or cave.
void choose_special_level();

// Up to count staircases of the feature (6 up, 7 down) on plain floor with
// open sides, the first ones shafts where the next level allows; false
// when none could be placed at all.
bool place_stairs(int feature, int count);

// The monsters of the quests taken for this level, far from the player.
void place_quest_monsters();

// A pool of lava around the grid.
void place_lava_pool(int column, int row);

// Where and what alloc_on_level puts.
enum : int { alloc_in_corridors = 1, alloc_in_rooms = 2, alloc_anywhere = 3 };
enum : int {
    alloc_rubble = 1,
    alloc_nothing = 2,
    alloc_trap = 3,
    alloc_gold = 4,
    alloc_object = 5,
    alloc_barrier = 6
};
// Puts count things of a kind on clean floor of the kind of place, from one
// shared budget of random draws.
void alloc_on_level(int where, int what, int count);

// The monster count's base: 14, fewer on a level smaller than the surface
// (7 on a dungeon level of 44 x 132).
int dungeon_monster_base();

// The orthogonal neighbours that are plain corridor floor (feature 1, no
// room bit): 0..4.
int count_corridor_neighbours(int row, int column);
