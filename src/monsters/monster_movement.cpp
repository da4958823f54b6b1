#include "monsters/monster_movement.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "data/info_records.h"
#include "effects/projection_path.h"
#include "foundation/options.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"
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

// A straight path from a monster to a grid of a ring crosses at most one
// grid of each inner ring (each step takes it one or two rings out): its
// place there, or no_grid, which stands for a bit every ring's mask has.
// And the least range that lets it pass them (INT16_MIN when it crosses
// none).
constexpr int no_grid = 63;
static_assert(std::size(distance_ring{}.offsets) <= no_grid, "a ring's grids leave bit 63 free");
struct ring_path {
    uint8_t crossed[9];  // by ring 1..8
    int16_t need;
};
struct ring_path_table {
    ring_path paths[10][48];
    // Every path arrives, crossing only grids of inner rings, one a ring,
    // the first in ring 1, and never two rings in a row without one.
    bool sound;
};
constexpr ring_path_table make_ring_paths() {
    ring_path_table table{};
    table.sound = true;
    for (int k = 1; k <= 9; ++k) {
        for (int i = 0; i < distance_rings[k].count; ++i) {
            const int ty = distance_rings[k].offsets[i].dy, tx = distance_rings[k].offsets[i].dx;
            ring_path& path = table.paths[k][i];
            for (uint8_t& at : path.crossed) at = no_grid;
            path.need = INT16_MIN;
            projection_walk walk(0, 0, ty, tx);
            walk.advance();
            int last = 0;
            for (int n = 1; walk.row != ty || walk.column != tx; ++n) {
                const ring_place at = ring_places[walk.row + 9][walk.column + 9];
                if (n > 9 || at.ring <= last || at.ring > last + 2 || (last == 0 && at.ring != 1) || at.ring >= k) {
                    table.sound = false;
                    break;
                }
                last = at.ring;
                path.crossed[at.ring] = static_cast<uint8_t>(at.index);
                path.need = static_cast<int16_t>(std::max<int>(path.need, n + walk.slants / 2 + 1));
                walk.advance();
            }
            if (k > last + 2 || (k > 1 && last == 0)) table.sound = false;
        }
    }
    return table;
}
constexpr ring_path_table ring_paths = make_ring_paths();
static_assert(ring_paths.sound);

// The grids round a monster that a straight path stopping at monsters
// passes, a mask of each ring in ring order, filled in ring by ring.
struct open_ring_grids {
    uint64_t rings[9] = {};
    int range = path_range();
    bool shut = false;  // no path reaches past the rings filled so far

    // The ring's grids, a bit each in ring order. Every path to ring 2 and
    // beyond starts in ring 1, and none leaps two rings at once: past a ring
    // 1 it cannot pass, or two rings in a row, nothing is reached.
    void add_ring(int k, uint64_t open) {
        if (k >= 9) return;
        rings[k] = open | uint64_t{1} << no_grid;
        shut = shut || (open == 0 && (k == 1 || rings[k - 1] == uint64_t{1} << no_grid));
    }
    // The path to the grid of ring k at i arrives: it passes every grid it
    // crosses (all of inner rings, filled already) within its range.
    // Inline, so that a known ring unrolls the test.
    [[gnu::always_inline]] bool path_arrives(int k, int i) const {
        const ring_path& path = ring_paths.paths[k][i];
        uint64_t passes = 1;
        for (int j = 1; j < k; ++j) passes &= rings[j] >> path.crossed[j];
        return (passes & 1) != 0 && range >= path.need;
    }
};

// A grid inside the border that a path stopping at monsters passes: not
// wall-like, and with no monster.
bool path_passes(const grid_cell& grid) { return !wall_like(grid.cell_feature) & (grid.cell_monster <= 0); }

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
    // Mostly along the rows, mostly along the columns, or a diagonal; then
    // the first direction by the sides of dy and dx, and the tie-break test:
    // north and south by the side of dx, east and west by the side of dy,
    // diagonals by the longer axis. Looked up: the vectors of a crowd point
    // every way, and branches on them would mostly guess wrong.
    const int axis = (ay > 2 * ax) ? 0 : (ax > 2 * ay) ? 1 : 2;
    static constexpr int8_t firsts[3][2][2] = {{{2, 2}, {8, 8}}, {{6, 4}, {6, 4}}, {{3, 1}, {9, 7}}};
    const int first = firsts[axis][dy >= 0][dx > 0];
    const bool tests[3] = {dx < 0, dy < 0, ay > ax};
    const bool test = tests[axis];
    // By the first direction: the list when the tie-break test holds, and
    // when it does not.
    struct fan {
        int8_t lists[2][5];
    };
    static constexpr fan fans[10] = {
        {},
        {{{1, 4, 2, 7, 3}, {1, 2, 4, 3, 7}}}, {{{2, 1, 3, 4, 6}, {2, 3, 1, 6, 4}}}, {{{3, 6, 2, 9, 1}, {3, 2, 6, 1, 9}}},
        {{{4, 7, 1, 8, 2}, {4, 1, 7, 2, 8}}}, {},                                   {{{6, 9, 3, 8, 2}, {6, 3, 9, 2, 8}}},
        {{{7, 4, 8, 1, 9}, {7, 8, 4, 9, 1}}}, {{{8, 7, 9, 4, 6}, {8, 9, 7, 6, 4}}}, {{{9, 6, 8, 3, 7}, {9, 8, 6, 7, 3}}},
    };
    const int8_t* chosen = fans[first].lists[test];
#pragma GCC unroll 5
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
    // Far away it stays; afraid it runs; near it stands; else by levels, and
    // between close levels by the shares of hit points. Every test is worked
    // out and then combined: they go either way from monster to monster.
    const uint64_t m_lev = race->level + (index & 8) + 25, p_lev = static_cast<uint16_t>(player.level);
    // Wide products: hit points of thousands times levels pass 32 bits.
    const uint64_t m_chp = static_cast<uint16_t>(monster.hit_points);
    const uint64_t m_mhp = static_cast<uint16_t>(monster.max_hit_points);
    const uint64_t p_chp = static_cast<uint16_t>(player.hp), p_mhp = static_cast<uint16_t>(player.max_hp);
    const bool weaker_by_hit_points = p_mhp * (m_lev * m_mhp + 4 * m_chp) < m_mhp * (p_lev * p_mhp + 4 * p_chp);
    const bool far = monster.distance > 25, near = monster.distance <= 5;
    const bool stronger = m_lev > p_lev + 4, weaker = m_lev + 4 <= p_lev;
    return !far && (monster.afraid != 0 || (!near && !stronger && (weaker || weaker_by_hit_points)));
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
        (own.flow_cost < 10 || grids_in_sight(monster.row, monster.column, player_row, player_col))) {
        if (race_has(*race, animal) && !passes_walls(*race)) {
            int room = 0;
            // The player's neighbours are mostly of one or two grounds: the
            // race is asked about each ground once in a row.
            int asked = -1;
            bool suits = false;
            for (int n = 0; n < 8; ++n) {
                const int y = player_row + neighbour_dy[n], x = player_col + neighbour_dx[n];
                if (!grid_in_level(y, x)) continue;
                // Only open ground counts as room to attack from.
                const uint8_t f = grid_at(y, x).cell_feature;
                if (wall_like(f)) continue;
                if (f != asked) {
                    asked = f;
                    suits = race_suits_terrain(f, monster.race);
                }
                room += suits;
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

    // The neighbours chosen among without a branch on each: which is best
    // changes from monster to monster and turn to turn. One outside the
    // level counts as never reached.
    static constexpr grid_cell never_reached{};
    int best_stamp = 0, best_cost = 999, best = -1;
#pragma GCC unroll 8
    for (int n = 7; n >= 0; --n) {
        const int y = monster.row + neighbour_dy[n], x = monster.column + neighbour_dx[n];
        const grid_cell& grid = grid_in_level(y, x) ? grid_at(y, x) : never_reached;
        const bool takes = (grid.flow_stamp != 0) & (grid.flow_stamp >= best_stamp) & (grid.flow_cost <= best_cost);
        best_stamp = takes ? grid.flow_stamp : best_stamp;
        best_cost = takes ? grid.flow_cost : best_cost;
        best = takes ? n : best;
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
        if (best > monster.distance + k || open.shut) break;
    }
    if (!taken) return false;
    *dy = monster.row - taken_row;
    *dx = monster.column - taken_col;
    return true;
}

static_assert(sizeof(uint64_t) * 8 >= std::size(distance_ring{}.offsets), "a ring's grids fit in a word");

namespace {

// The search for a hiding grid, ring by ring from the monster out.
struct hiding_search {
    int row, col;    // the monster's grid
    int py, px;      // the player's, from the monster's
    bool near_edge;  // some rings reach past the border
    ring_place player_at;
    const grid_cell* rows[19];  // level rows row - 9 .. row + 9 as the rings reach them
    open_ring_grids open;
    bool found = false;  // a hiding grid was taken

    void take_row(int r) {
        const int y = row + r - 9;
        rows[r] = y >= 0 && y < level_height ? cave_rows[y] : nullptr;
    }

    // The grids of ring k that paths pass (path_passes) and those of them
    // that hide: empty and out of the player's view, a bit each in ring
    // order, tested all at once: most grids near a monster fail here, and
    // branching on each would stall on every other one. Near the edge, grids
    // outside the border count as walls.
    template <int k, bool edge>
    void ring_bits(uint64_t& hiding, uint64_t& passes) const {
        const distance_ring& ring = distance_rings[k];
        hiding = passes = 0;
        // Unrolled, so that each grid's offsets are constants: most searches
        // end in the first rings, where the loop would cost as much as the tests.
#pragma GCC unroll 16
        for (int i = 0; i < ring.count; ++i) {
            const int oy = ring.offsets[i].dy, x = col + ring.offsets[i].dx;
            if (edge && !grid_inside_border(row + oy, x)) continue;
            const grid_cell& grid = rows[oy + 9][x];
            const bool passable = path_passes(grid);
            const bool hides = passable & (grid.cell_monster == 0) & !(grid.cell_info & grid_in_view);
            hiding |= static_cast<uint64_t>(hides) << i;
            passes |= static_cast<uint64_t>(passable) << i;
        }
    }

    // Ring k's grid nearest to the player, the first of them in ring order,
    // among those that hide, are two grids or more from the player and that
    // a path reaches: the least of distance and place, chosen without a
    // branch on each grid. True when the search ends here: with that grid
    // (found), or because no path reaches past this ring.
    template <int k>
    bool ring(int* dy, int* dx) {
        take_row(9 - k);
        take_row(9 + k);
        uint64_t hiding, passes;
        if (near_edge) {
            ring_bits<k, true>(hiding, passes);
        } else {
            ring_bits<k, false>(hiding, passes);
        }
        if (player_at.ring == k) hiding &= ~(uint64_t{1} << player_at.index);
        open.add_ring(k, passes);
        const distance_ring& ring = distance_rings[k];
        unsigned best = UINT_MAX;
        for (; hiding != 0; hiding &= hiding - 1) {
            const int i = std::countr_zero(hiding);
            const unsigned d = static_cast<unsigned>(grid_distance(ring.offsets[i].dy, ring.offsets[i].dx, py, px));
            const unsigned key = (d << 8) | static_cast<unsigned>(i);
            const bool takes = (d >= 2) & open.path_arrives(k, i) & (key < best);
            best = takes ? key : best;
        }
        if (best == UINT_MAX) return open.shut;
        const int taken = static_cast<int>(best & 0xFF);
        *dy = -ring.offsets[taken].dy;
        *dx = -ring.offsets[taken].dx;
        found = true;
        return true;
    }
};

}  // namespace

bool seek_hiding_grid(int index, int* dy, int* dx) {
    const monster_record& monster = monster_list[index];
    hiding_search search;
    search.row = monster.row;
    search.col = monster.column;
    search.py = player_row - search.row;
    search.px = player_col - search.col;
    // A monster ten grids or more inside the border has all the rings inside it.
    search.near_edge = !(search.row >= 10 && search.row < level_height - 10 && search.col >= 10 &&
                         search.col < level_width - 10);
    // The player's grid, when the rings reach it, never hides.
    search.player_at = std::abs(search.py) <= 9 && std::abs(search.px) <= 9
                           ? ring_places[search.py + 9][search.px + 9]
                           : ring_place{};
    search.take_row(9);
    [&]<int... k>(std::integer_sequence<int, k...>) {
        (search.ring<k + 1>(dy, dx) || ...);
    }(std::make_integer_sequence<int, 9>{});
    return search.found;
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
