// Names of the pending-work bits in the player record's four words. Only the
// bits used so far; the dispatchers come with the player subsystem.
#pragma once
#include <cstdint>

// update_flags, in the order the dispatcher carries them out.
constexpr uint32_t update_bonuses = 0x1;
constexpr uint32_t update_light_radius = 0x2;
constexpr uint32_t update_hit_points = 0x10;
constexpr uint32_t update_mana = 0x20;
constexpr uint32_t update_spells = 0x40;
constexpr uint32_t update_forget_light = 0x20000;
constexpr uint32_t update_forget_view = 0x10000;
constexpr uint32_t update_view = 0x100000;
constexpr uint32_t update_light = 0x200000;
constexpr uint32_t update_flow = 0x10000000;
constexpr uint32_t update_monster_distances = 0x2000000;
constexpr uint32_t update_monster_light = 0x400000;
constexpr uint32_t update_monsters = 0x1000000;

// redraw_flags
constexpr uint32_t redraw_map_area = 0x4000000;
constexpr uint32_t redraw_state = 0x100000;

// window_flags
constexpr uint32_t window_messages = 0x40;
constexpr uint32_t window_overhead = 0x80;
constexpr uint32_t window_dungeon = 0x400;
