// The grids of the current level: the grid record, its info bits, the
// feature codes the code tests, and two grid predicates.
#pragma once
#include <cstdint>

struct grid_cell {
    uint16_t cell_info;    // info bits below
    uint8_t cell_feature;  // terrain feature code (feature_info index)
    uint8_t cell_mimic;    // feature shown instead, 0 none
    int16_t cell_object;   // first object of the pile, 0 none
    int16_t cell_monster;  // monster standing here, 0 none
    uint16_t cell_special; // quest number of a quest entrance and the like
    uint8_t flow_cost;     // noise-flow steps from the player, 0..32
    uint8_t flow_stamp;    // fill that last reached the grid, 0 never
};

// Info bits of cell_info.
constexpr uint16_t grid_memorised = 0x0001;       // the player remembers the feature
constexpr uint16_t grid_glowing = 0x0002;         // lit for good (room light, daylight, glow)
constexpr uint16_t grid_in_vault = 0x0004;
constexpr uint16_t grid_in_room = 0x0008;
constexpr uint16_t grid_lit_by_player = 0x0010;   // in the player-light list
constexpr uint16_t grid_in_view = 0x0020;         // in the view list
constexpr uint16_t grid_marked = 0x0040;          // in the temporary list while a set is rebuilt
constexpr uint16_t grid_view_seen = 0x0080;       // seen easily, during the view scan only
constexpr uint16_t grid_lit_by_monster = 0x0100;  // in the monster-light list
constexpr uint16_t grid_trap_undetected = 0x2000; // not yet covered by trap detection
constexpr uint16_t grid_trap_detected = 0x4000;   // strictly inside a trap detection's range

// Feature codes the code tests by number; the terrain data file names them.
constexpr uint8_t feature_nothing = 0;
constexpr uint8_t feature_floor = 1;
constexpr uint8_t feature_hidden_trap = 2;
constexpr uint8_t feature_protection_rune = 3;
constexpr uint8_t feature_open_door = 4;
constexpr uint8_t feature_broken_door = 5;
constexpr uint8_t feature_up_stairs = 6;
constexpr uint8_t feature_down_stairs = 7;
constexpr uint8_t feature_quest_entrance = 8;
constexpr uint8_t feature_quest_exit = 9;
constexpr uint8_t feature_stairs_last = 11;   // 6..11 stairs, shafts, quest ways
constexpr uint8_t feature_up_shaft = 13;
constexpr uint8_t feature_down_shaft = 14;
constexpr uint8_t feature_trap_first = 16;
constexpr uint8_t feature_trap_last = 31;
constexpr uint8_t feature_closed_door = 32;
constexpr uint8_t feature_locked_door_first = 33;
constexpr uint8_t feature_locked_door_last = 39;
constexpr uint8_t feature_jammed_door_first = 40;
constexpr uint8_t feature_jammed_door_last = 47;
constexpr uint8_t feature_secret_door = 48;
constexpr uint8_t feature_rubble = 49;
constexpr uint8_t feature_magma = 50;
constexpr uint8_t feature_quartz = 51;
constexpr uint8_t feature_magma_hidden_treasure = 52;
constexpr uint8_t feature_quartz_hidden_treasure = 53;
constexpr uint8_t feature_magma_treasure = 54;
constexpr uint8_t feature_quartz_treasure = 55;
constexpr uint8_t feature_granite = 56;        // 56..59
constexpr uint8_t feature_inner_wall = 57;     // walls inside rooms
constexpr uint8_t feature_outer_wall = 58;     // a room's wall, which tunnels may break
constexpr uint8_t feature_solid_wall = 59;     // a wall tunnels must not break
constexpr uint8_t feature_permanent_first = 60;
constexpr uint8_t feature_permanent = 63;      // fill and border of fixed levels
constexpr uint8_t feature_explosive_rune = 64;
constexpr uint8_t feature_vault_special_first = 65;
constexpr uint8_t feature_vault_special_last = 72;
constexpr uint8_t feature_no_new_monster = 73;
constexpr uint8_t feature_shop_first = 74;     // store = code - 74
constexpr uint8_t feature_shop_last = 82;
constexpr uint8_t feature_deep_water = 83;
constexpr uint8_t feature_water = 84;           // rings dropped in it are lost
constexpr uint8_t feature_glowing_terrain = 85; // lights its neighbours
constexpr uint8_t feature_lava = 86;            // staffs, wands and scrolls dropped in it burn
constexpr uint8_t feature_blocks_monsters = 87;
constexpr uint8_t feature_floor_like_a = 88;
constexpr uint8_t feature_floor_like_b = 89;
constexpr uint8_t feature_trap_extra = 90;
constexpr uint8_t feature_floor_like_unrevealed = 91;
constexpr uint8_t feature_unknown_unsafe = 92;  // unknown grid not yet covered by trap detection
constexpr uint8_t feature_last_revealed = 96;
constexpr uint8_t feature_trees = 96;          // dropped objects may land among them
constexpr uint8_t feature_unchangeable = 97;
constexpr uint8_t feature_building_first = 128; // building = code - 128
constexpr uint8_t feature_building_last = 159;

constexpr int cave_row_count = 66;
constexpr int cave_column_count = 198;

// cave_row_count rows of cave_column_count grids, made zero-filled at
// start-up and kept for the run; a level uses the top-left part.
extern grid_cell* cave_rows[cave_row_count];

// Wall-like features (bit 0x20) block sight, the view scan and light.
constexpr bool wall_like(uint8_t feature) { return (feature & 0x20) != 0; }

// Open ground drawn and remembered by the floor rules: nothing, floor,
// hidden traps and the two floor-like grounds.
constexpr bool floor_like(uint8_t f) {
    return f == feature_nothing || f == feature_floor || f == feature_hidden_trap || f == feature_floor_like_a ||
           f == feature_floor_like_b;
}

// Open ground the generator puts the player, gold and traps on: floor,
// shallow water, shallow lava and the two floor-like grounds.
// The open grounds the towns are laid with (roads, bridges, cobbles, sand,
// boards): walked over, run over and dropped on as floor.
constexpr bool town_ground_feature(uint8_t f) { return f == 12 || f == 15 || (f >= 93 && f <= 95); }

constexpr bool open_floor_feature(uint8_t f) {
    return f == feature_floor || f == feature_water || f == feature_lava || f == feature_floor_like_a ||
           f == feature_floor_like_b;
}

// Rubble, veins, granite and permanent walls stop the noise flow.
constexpr bool blocks_flow(uint8_t feature) { return feature >= feature_rubble && feature <= feature_permanent; }

// Features 16..31 and 90.
constexpr bool feature_is_trap(uint8_t feature) {
    return (feature >= feature_trap_first && feature <= feature_trap_last) || feature == feature_trap_extra;
}

// Permanent walls, stairs, shafts and quest ways, special and shop grids,
// the unchangeable grid and building entrances: no effect alters them.
bool feature_is_fixed(uint8_t f);

// Whether an effect may change the grid's terrain: not permanent walls,
// stairs and shafts, special and shop grids, building entrances, nor a grid
// whose pile holds an artifact.
bool grid_is_changeable(int row, int col);

// Every grid of the whole array back to zero except cell_special, which is
// read only on the features that set it; the player to (0, 0). Run at every
// generation try.
void clear_cave_grids();
