// Where a monster wants to go before it tries its steps: towards the
// player, along the noise flow, to a grid it can cast from, away to a safe
// or hidden grid, into a slot around the player for a pack, or at an enemy
// for pets and friends; and how a wanted vector becomes five directions.
#pragma once
#include <array>
#include <cstdint>

#include "world/line_of_sight.h"

struct monster_record;

// A turn's directions: keypad digits tried in order, ended by the first 0;
// 5 stands for a direction drawn at random when it is tried.
constexpr int direction_list_size = 8;
using direction_list = int[direction_list_size + 1];

// The offsets of each grid distance 1..9 (the larger axis difference plus
// half the smaller) from a grid, by row offset and then column offset, each
// in the order -1 .. -9, 0, 1 .. 9. Entry 0 is empty.
struct ring_offset {
    int8_t dy, dx;
};
struct distance_ring {
    int count;
    ring_offset offsets[48];
};
namespace distance_ring_detail {
// -1 .. -9 first, then 0, then 1 .. 9.
constexpr int ring_order(int v) { return v < 0 ? -v - 1 : v == 0 ? 9 : 9 + v; }
constexpr int ring_value(int order) { return order < 9 ? -order - 1 : order - 9; }
constexpr std::array<distance_ring, 10> make_rings() {
    std::array<distance_ring, 10> rings{};
    for (int oy = 0; oy < 19; ++oy) {
        for (int ox = 0; ox < 19; ++ox) {
            const int dy = ring_value(oy), dx = ring_value(ox);
            const int k = approximate_distance(dy, dx);
            if (k < 1 || k > 9) continue;
            distance_ring& ring = rings[k];
            ring.offsets[ring.count++] = {static_cast<int8_t>(dy), static_cast<int8_t>(dx)};
        }
    }
    return rings;
}
}  // namespace distance_ring_detail
inline constexpr std::array<distance_ring, 10> distance_rings = distance_ring_detail::make_rings();
static_assert(distance_rings[1].count == 8 && distance_rings[2].count == 12 && distance_rings[3].count == 16 &&
              distance_rings[4].count == 24 && distance_rings[5].count == 28 && distance_rings[6].count == 32 &&
              distance_rings[7].count == 40 && distance_rings[8].count == 44 && distance_rings[9].count == 48);

// Fills the first five entries of the list; false, leaving it alone, when
// the monster wants to stay where it is.
bool choose_move_directions(int index, direction_list& list);

// For pets and friends: the first three entries towards the first enemy in
// the monster list that it can reach; false, writing nothing, when there is
// none.
bool seek_enemy_directions(const monster_record& monster, direction_list& list);

// Whether the monster wants to run from the player.
bool monster_wants_to_flee(int index);

// With the noise flow in use, replaces the destination (the player's grid)
// by one that leads the monster along the flow, or to a grid it can cast
// from; false when it leaves it.
bool follow_noise_flow(int index, int* row, int* col);

// A neighbouring grid, no farther along the flow, from which a projection
// reaches the player; false when the monster can already shoot or none is.
bool seek_spell_position(int index, int* row, int* col);

// Bends a fleeing monster's vector (monster minus the grid it runs to)
// towards the neighbour that leads there and away from the player.
bool retreat_along_flow(int index, int* dy, int* dx);

// The vector to a grid it can reach in a straight line, as far from the
// player as it can find, hidden grids preferred.
bool seek_safe_grid(int index, int* dy, int* dx);

// The vector to the nearest grid out of the player's view, at least two
// grids from the player, that it can reach in a straight line.
bool seek_hiding_grid(int index, int* dy, int* dx);
