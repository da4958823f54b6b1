#include "monsters/monster_movement.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "data/info_records.h"
#include "effects/projection_path.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"
#include "screens/options.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

constexpr race_flag pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag kill_wall = race_flag_named("KILL_WALL");
constexpr race_flag open_door = race_flag_named("OPEN_DOOR");
constexpr race_flag bash_door = race_flag_named("BASH_DOOR");
constexpr race_flag friends = race_flag_named("FRIENDS");
constexpr race_flag animal = race_flag_named("ANIMAL");

// The spells that strike from afar: every innate attack but the shriek;
// the balls, mind attacks, causes, bolts and missiles of the second word
// (bits 0..26, the mana drain aside); the hand of doom and the summons.
constexpr uint32_t ranged_word1 = ~race_flag_named("SHRIEK").mask;
constexpr uint32_t ranged_word2 = ((1u << 27) - 1) & ~race_flag_named("DRAIN_MANA").mask;
constexpr uint32_t ranged_word3 = race_flag_named("HAND_DOOM").mask | 0xFFFF0000u;
static_assert(race_flag_named("SHRIEK").word == 4 && race_flag_named("DRAIN_MANA").word == 5 &&
              race_flag_named("HAND_DOOM").word == 6);

// A projection from a monster passes this many grids.
int path_range() { return projection_range != 0 ? projection_range : 18; }

bool flow_in_use() { return flow_by_sound || ironman_velnokar; }

const grid_cell& grid_at(int row, int col) { return cave_rows[row][col]; }
const grid_cell& player_grid() { return grid_at(player_row, player_col); }

bool passes_walls(const race_info& race) { return race_has(race, pass_wall) || race_has(race, kill_wall); }

bool has_ranged_attack(const race_info& race) {
    return (race.flags4 & ranged_word1) || (race.flags5 & ranged_word2) || (race.flags6 & ranged_word3);
}

// The grids of rings 1..8 round a monster, a bit each in ring order from
// ring 1 on: all that a straight path from the monster to a grid of rings
// 1..9 can cross before it arrives.
constexpr int ring_bit_words = 4;
constexpr std::array<int, 10> make_ring_starts() {
    std::array<int, 10> starts{};
    for (int k = 2; k <= 9; ++k) starts[k] = starts[k - 1] + distance_rings[k - 1].count;
    return starts;
}
constexpr std::array<int, 10> ring_starts = make_ring_starts();
static_assert(ring_starts[9] <= 64 * ring_bit_words);

// Where each grid of the window round a monster (rows and columns -9..9
// from it) lies in the rings: its ring and place in it; ring 0 for the
// monster's own grid and the corners outside ring 9.
struct ring_place {
    int8_t ring, index;
};
using ring_place_row = std::array<ring_place, 19>;
constexpr std::array<ring_place_row, 19> ring_places = [] {
    std::array<ring_place_row, 19> places{};
    for (int k = 1; k <= 9; ++k)
        for (int i = 0; i < distance_rings[k].count; ++i)
            places[distance_rings[k].offsets[i].dy + 9][distance_rings[k].offsets[i].dx + 9] = {
                static_cast<int8_t>(k), static_cast<int8_t>(i)};
    return places;
}();

// A straight path from a monster to a grid of a ring: the bits of the grids
// it crosses first, and the least range that lets it pass them (INT_MIN
// when it crosses none).
struct ring_path {
    uint64_t crossed[ring_bit_words];
    int need;
};
struct ring_path_table {
    ring_path paths[10][48];
    bool sound;  // every path arrives, crossing only grids of inner rings
};
constexpr ring_path_table make_ring_paths() {
    ring_path_table table{};
    table.sound = true;
    for (int k = 1; k <= 9; ++k) {
        for (int i = 0; i < distance_rings[k].count; ++i) {
            const int ty = distance_rings[k].offsets[i].dy, tx = distance_rings[k].offsets[i].dx;
            ring_path& path = table.paths[k][i];
            path.need = INT_MIN;
            projection_walk walk(0, 0, ty, tx);
            walk.advance();
            for (int n = 1; walk.row != ty || walk.column != tx; ++n) {
                const ring_place at = ring_places[walk.row + 9][walk.column + 9];
                const int bit = ring_starts[at.ring] + at.index;
                if (n > 9 || at.ring < 1 || at.ring >= k) {
                    table.sound = false;
                    break;
                }
                path.crossed[bit / 64] |= uint64_t{1} << (bit % 64);
                path.need = std::max(path.need, n + walk.slants / 2 + 1);
                walk.advance();
            }
        }
    }
    return table;
}
constexpr ring_path_table ring_paths = make_ring_paths();
static_assert(ring_paths.sound);

// The grids round a monster that a straight path stopping at monsters
// passes, filled in ring by ring.
struct open_ring_grids {
    uint64_t bits[ring_bit_words] = {};
    int range = path_range();

    // The ring's grids, a bit each in ring order.
    void add_ring(int k, uint64_t open) {
        if (k > 8) return;
        const int at = ring_starts[k], shift = at % 64;
        bits[at / 64] |= open << shift;
        if (shift + distance_rings[k].count > 64) bits[at / 64 + 1] |= open >> (64 - shift);
    }
    // The path to the grid of ring k at i arrives: it passes every grid it
    // crosses (all of inner rings) within its range.
    bool path_arrives(int k, int i) const {
        const ring_path& path = ring_paths.paths[k][i];
        uint64_t blocked = 0;
        for (int w = 0; w < ring_bit_words; ++w) blocked |= path.crossed[w] & ~bits[w];
        return blocked == 0 && range >= path.need;
    }
};

// A grid inside the border that a path stopping at monsters passes: not
// wall-like, and with no monster.
bool path_passes(const grid_cell& grid) { return !wall_like(grid.cell_feature) & (grid.cell_monster <= 0); }

// The grids of ring k round (row, col) that paths pass (path_passes) and
// those of them that hide: empty and out of the player's view, a bit each in
// ring order, tested all at once: most grids near a monster fail here, and
// branching on each would stall on every other one. rows holds the level's
// rows row - 9 .. row + 9 that ring k reaches; near the edge, those outside
// the border count as walls.
template <bool near_edge>
void hiding_ring_bits(const grid_cell* const* rows, int k, int row, int col, uint64_t& hiding, uint64_t& passes) {
    const distance_ring& ring = distance_rings[k];
    hiding = passes = 0;
    for (int i = 0; i < ring.count; ++i) {
        const int oy = ring.offsets[i].dy, x = col + ring.offsets[i].dx;
        if (near_edge && !grid_inside_border(row + oy, x)) continue;
        const grid_cell& grid = rows[oy + 9][x];
        const bool passable = path_passes(grid);
        const bool hides = passable & (grid.cell_monster == 0) & !(grid.cell_info & grid_in_view);
        hiding |= static_cast<uint64_t>(hides) << i;
        passes |= static_cast<uint64_t>(passable) << i;
    }
}


// A straight path from the monster (stopping at a monster when asked)
// arrives at the grid.
bool path_arrives(const monster_record& monster, int row, int col, uint32_t flags) {
    path_grid path[projection_path_capacity];
    const int n = trace_projection_path(path, path_range(), monster.row, monster.column, row, col, flags);
    return n > 0 && path[n - 1].row == row && path[n - 1].column == col;
}

// The first of the five directions towards a vector's opposite, then the
// list it heads.
void directions_from_vector(int dy, int dx, direction_list& list) {
    const int ay = std::abs(dy), ax = std::abs(dx);
    int first;
    if (ay > 2 * ax) {
        first = dy >= 0 ? 8 : 2;
    } else if (ax > 2 * ay) {
        first = dx > 0 ? 4 : 6;
    } else if (dy >= 0) {
        first = dx <= 0 ? 9 : 7;
    } else {
        first = dx <= 0 ? 3 : 1;
    }
    // By the first direction: the list when the tie-break test holds, and
    // when it does not.
    struct fan {
        int when[5], otherwise[5];
    };
    static constexpr fan fans[10] = {
        {},
        {{1, 2, 4, 3, 7}, {1, 4, 2, 7, 3}}, {{2, 3, 1, 6, 4}, {2, 1, 3, 4, 6}}, {{3, 2, 6, 1, 9}, {3, 6, 2, 9, 1}},
        {{4, 1, 7, 2, 8}, {4, 7, 1, 8, 2}}, {},                                 {{6, 3, 9, 2, 8}, {6, 9, 3, 8, 2}},
        {{7, 8, 4, 9, 1}, {7, 4, 8, 1, 9}}, {{8, 9, 7, 6, 4}, {8, 7, 9, 4, 6}}, {{9, 8, 6, 7, 3}, {9, 6, 8, 3, 7}},
    };
    // Diagonals break ties by the longer axis; straight north and south by
    // the side of dx, east and west by the side of dy.
    const bool test = (first == 8 || first == 2) ? dx < 0 : (first == 6 || first == 4) ? dy < 0 : ay > ax;
    const int* chosen = test ? fans[first].when : fans[first].otherwise;
    for (int i = 0; i < 5; ++i) list[i] = chosen[i];
}

}  // namespace

bool monster_wants_to_flee(int index) {
    const monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return false;
    if (monster.status & status_pet) {
        const int p = player.pet_follow_distance;
        return p < 0 && monster.distance <= -p;
    }
    if (monster.distance > 25) return false;
    if (monster.afraid) return true;
    if (monster.distance <= 5) return false;

    const uint64_t m_lev = race->level + (index & 8) + 25, p_lev = static_cast<uint16_t>(player.level);
    if (m_lev > p_lev + 4) return false;
    if (m_lev + 4 <= p_lev) return true;
    // Wide products: hit points of thousands times levels pass 32 bits.
    const uint64_t m_chp = static_cast<uint16_t>(monster.hit_points);
    const uint64_t m_mhp = static_cast<uint16_t>(monster.max_hit_points);
    const uint64_t p_chp = static_cast<uint16_t>(player.hp), p_mhp = static_cast<uint16_t>(player.max_hp);
    return p_mhp * (m_lev * m_mhp + 4 * m_chp) < m_mhp * (p_lev * p_mhp + 4 * p_chp);
}

bool choose_move_directions(int index, direction_list& list) {
    const monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return false;
    const bool will_run = monster_wants_to_flee(index);
    int to_row = player_row, to_col = player_col;
    if (flow_in_use()) follow_noise_flow(index, &to_row, &to_col);
    int dy = monster.row - to_row, dx = monster.column - to_col;
    bool done = false;

    // Packs surround the player, and animals wait out of sight for a player
    // who stands where few of them can reach him.
    const grid_cell& own = grid_at(monster.row, monster.column);
    if (!simple_monsters() && !will_run && !(monster.status & (status_pet | status_friendly)) &&
        race_has(*race, friends) &&
        (grids_in_sight(monster.row, monster.column, player_row, player_col) || own.flow_cost < 10)) {
        if (race_has(*race, animal) && !passes_walls(*race)) {
            int room = 0;
            for (int n = 0; n < 8; ++n) {
                const int y = player_row + neighbour_dy[n], x = player_col + neighbour_dx[n];
                if (!grid_in_level(y, x)) continue;
                // Only open ground counts as room to attack from.
                const uint8_t f = grid_at(y, x).cell_feature;
                if (!wall_like(f) && race_suits_terrain(f, monster.race)) ++room;
            }
            const int most = player.max_hp + player.max_mana;
            const int spirit = most > 0 ? (player.hp + player.mana) * 8 / most : 0;
            if (room <= spirit && seek_hiding_grid(index, &dy, &dx)) done = true;
        }
        if (!done && own.flow_cost < 3) {
            for (int i = 0; i < 8; ++i) {
                const int n = (index + i) & 7;
                to_row = player_row + neighbour_dy[n];
                to_col = player_col + neighbour_dx[n];
                if (to_row == monster.row && to_col == monster.column) {
                    to_row = player_row;
                    to_col = player_col;
                    break;
                }
                if (grid_in_level(to_row, to_col) && !wall_like(grid_at(to_row, to_col).cell_feature) &&
                    grid_at(to_row, to_col).cell_monster == 0)
                    break;
            }
            dy = monster.row - to_row;
            dx = monster.column - to_col;
            done = true;
        }
    }

    if (simple_monsters() || (monster.status & status_pet)) {
        if (will_run) {
            dy = -dy;
            dx = -dx;
        }
    } else if (!done && will_run) {
        int sy, sx;
        if (!seek_safe_grid(index, &sy, &sx)) {
            dy = -dy;
            dx = -dx;
        } else {
            dy = sy;
            dx = sx;
            if (flow_in_use()) retreat_along_flow(index, &dy, &dx);
        }
    }

    if (dy == 0 && dx == 0 && !simple_monsters()) return false;
    directions_from_vector(dy, dx, list);
    return true;
}

bool follow_noise_flow(int index, int* row, int* col) {
    if (!flow_in_use()) return false;
    const monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return false;
    if (ironman_velnokar && has_ranged_attack(*race) && seek_spell_position(index, row, col)) return true;
    if (passes_walls(*race)) return false;

    const grid_cell& own = grid_at(monster.row, monster.column);
    if (own.flow_stamp < player_grid().flow_stamp) {
        if (own.flow_stamp == 0) return false;
        if (!flow_by_smell && !ironman_velnokar) return false;
    }
    if (own.cell_info & grid_in_view) return false;

    int best_stamp = 0, best_cost = 999, best = -1;
    for (int n = 7; n >= 0; --n) {
        const int y = monster.row + neighbour_dy[n], x = monster.column + neighbour_dx[n];
        if (!grid_in_level(y, x)) continue;
        const grid_cell& grid = grid_at(y, x);
        if (grid.flow_stamp == 0) continue;
        if (grid.flow_stamp >= best_stamp && grid.flow_cost <= best_cost) {
            best_stamp = grid.flow_stamp;
            best_cost = grid.flow_cost;
            best = n;
        }
    }
    if (best < 0) return false;
    // Far enough along the step that the vector points the monster into it,
    // wherever the player stands.
    *row = monster.row + 16 * neighbour_dy[best];
    *col = monster.column + 16 * neighbour_dx[best];
    return true;
}

bool seek_spell_position(int index, int* row, int* col) {
    const monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return false;
    if (path_arrives(monster, player_row, player_col, 0)) return false;

    const grid_cell& own = grid_at(monster.row, monster.column);
    const int base = own.flow_cost != 0 ? own.flow_cost : 999;
    const bool uses_doors = race_has(*race, open_door) || race_has(*race, bash_door);
    int best = 999;
    bool found = false;
    for (int n = 7; n >= 0; --n) {
        const int y = monster.row + neighbour_dy[n], x = monster.column + neighbour_dx[n];
        if (!grid_in_level(y, x)) continue;
        if (y == player_row && x == player_col) return false;
        const grid_cell& grid = grid_at(y, x);
        int cost = grid.flow_cost;
        if (!passes_walls(*race)) {
            if (cost == 0) continue;
            if (!uses_doors && grid.cell_feature >= feature_closed_door && grid.cell_feature <= feature_secret_door)
                continue;
        }
        if (cost == 0) cost = 998;
        if (cost > base) continue;
        if (cost <= best && has_clear_projection(y, x, player_row, player_col)) {
            best = cost;
            *row = y;
            *col = x;
            found = true;
        }
    }
    return found;
}

bool retreat_along_flow(int index, int* dy, int* dx) {
    if (!flow_in_use()) return false;
    const monster_record& monster = monster_list[index];
    const race_info* race = race_entry(monster.race);
    if (!race) return false;
    const grid_cell& own = grid_at(monster.row, monster.column);
    if (own.flow_stamp < player_grid().flow_stamp) return false;
    if (own.flow_cost > 32) return false;
    if (own.flow_cost > race->hearing && monster.hurt_by_row == 0) return false;

    const int goal_row = monster.row - *dy, goal_col = monster.column - *dx;
    int best_score = -1, best_stamp = 0, best = -1;
    for (int n = 7; n >= 0; --n) {
        const int y = monster.row + neighbour_dy[n], x = monster.column + neighbour_dx[n];
        if (!grid_in_level(y, x)) continue;
        const grid_cell& grid = grid_at(y, x);
        if (grid.flow_stamp == 0 || grid.flow_stamp < best_stamp) continue;
        int score = 5000 / (grid_distance(y, x, goal_row, goal_col) + 3) - 500 / (grid.flow_cost + 1);
        if (score < 0) score = 0;
        if (score < best_score) continue;
        best_score = score;
        best_stamp = grid.flow_stamp;
        best = n;
    }
    if (best < 0) return false;
    *dy = -neighbour_dy[best];
    *dx = -neighbour_dx[best];
    return true;
}

bool seek_safe_grid(int index, int* dy, int* dx) {
    const monster_record& monster = monster_list[index];
    const grid_cell& own = grid_at(monster.row, monster.column);
    const uint8_t player_stamp = player_grid().flow_stamp;
    int best = 0, taken_row = 0, taken_col = 0;
    bool taken = false;
    open_ring_grids open;
    for (int k = 1; k <= 9; ++k) {
        const distance_ring& ring = distance_rings[k];
        uint64_t passes = 0;
        for (int i = 0; i < ring.count; ++i) {
            const int y = monster.row + ring.offsets[i].dy, x = monster.column + ring.offsets[i].dx;
            if (!grid_inside_border(y, x)) continue;
            const grid_cell& grid = grid_at(y, x);
            passes |= static_cast<uint64_t>(path_passes(grid)) << i;
            if (wall_like(grid.cell_feature)) continue;
            if (flow_in_use() && (grid.flow_stamp < player_stamp || grid.flow_cost > own.flow_cost + 2 * k)) continue;
            if (!open.path_arrives(k, i)) continue;
            const int d = grid_distance(y, x, player_row, player_col);
            if (d <= best) continue;
            taken_row = y;
            taken_col = x;
            taken = true;
            // Grids out of the player's view are worth five times as much.
            best = (grid.cell_info & grid_in_view) ? d : 5 * d;
        }
        open.add_ring(k, passes);
        if (best > monster.distance + k) break;
    }
    if (!taken) return false;
    *dy = monster.row - taken_row;
    *dx = monster.column - taken_col;
    return true;
}

static_assert(sizeof(uint64_t) * 8 >= std::size(distance_ring{}.offsets), "a ring's grids fit in a word");

bool seek_hiding_grid(int index, int* dy, int* dx) {
    const monster_record& monster = monster_list[index];
    const int row = monster.row, col = monster.column;
    // A monster ten grids or more inside the border has all the rings inside it.
    const bool near_edge =
        !(row >= 10 && row < level_height - 10 && col >= 10 && col < level_width - 10);
    // The player's grid, when the rings reach it, never hides.
    const int py = player_row - row, px = player_col - col;
    const ring_place player_at =
        std::abs(py) <= 9 && std::abs(px) <= 9 ? ring_places[py + 9][px + 9] : ring_place{};
    const grid_cell* rows[19] = {};
    auto take_row = [&](int r) {
        const int y = row + r - 9;
        if (y >= 0 && y < level_height) rows[r] = cave_rows[y];
    };
    take_row(9);
    open_ring_grids open;
    for (int k = 1; k <= 9; ++k) {
        take_row(9 - k);
        take_row(9 + k);
        uint64_t hiding, passes;
        if (near_edge) {
            hiding_ring_bits<true>(rows, k, row, col, hiding, passes);
        } else {
            hiding_ring_bits<false>(rows, k, row, col, hiding, passes);
        }
        if (player_at.ring == k) hiding &= ~(uint64_t{1} << player_at.index);
        open.add_ring(k, passes);
        // The nearest to the player of those a path reaches, the first of
        // them in ring order.
        const distance_ring& ring = distance_rings[k];
        int best = 999, taken = -1;
        for (; hiding != 0; hiding &= hiding - 1) {
            const int i = std::countr_zero(hiding);
            const int d = grid_distance(ring.offsets[i].dy, ring.offsets[i].dx, py, px);
            if (d < 2 || d >= best) continue;
            if (!open.path_arrives(k, i)) continue;
            best = d;
            taken = i;
        }
        if (taken >= 0) {
            *dy = -ring.offsets[taken].dy;
            *dx = -ring.offsets[taken].dx;
            return true;
        }
    }
    return false;
}

bool seek_enemy_directions(const monster_record& monster, direction_list& list) {
    const race_info* race = race_entry(monster.race);
    if (!race || !monster_list) return false;
    const int self = static_cast<int>(&monster - monster_list);
    const monster_record* enemy = nullptr;
    for (int i = 1; i < monster_high_water && !enemy; ++i) {
        if (i == self) continue;
        const monster_record& other = monster_list[i];
        if (other.race == 0) continue;
        if (monster.status & status_pet) {
            const int p = player.pet_follow_distance;
            if (p < 0 && other.distance <= -p) continue;
            if (p >= 0 && other.distance > p && other.distance > monster.distance) continue;
        }
        if (!monsters_hostile_to_each_other(monster, other)) continue;
        if (passes_walls(*race) || has_clear_projection(monster.row, monster.column, other.row, other.column))
            enemy = &other;
    }
    if (!enemy) return false;

    const int ry = enemy->row - monster.row, rx = enemy->column - monster.column;
    // By the side of the row and of the column: north, level, south by
    // west, straight, east.
    static constexpr int heads[3][3][3] = {
        {{7, 4, 8}, {8, 7, 9}, {9, 6, 8}},
        {{4, 7, 1}, {0, 0, 0}, {6, 9, 3}},
        {{1, 4, 2}, {2, 1, 3}, {3, 6, 2}},
    };
    const int* head = heads[ry < 0 ? 0 : ry == 0 ? 1 : 2][rx < 0 ? 0 : rx == 0 ? 1 : 2];
    for (int i = 0; i < 3; ++i) list[i] = head[i];
    return true;
}
