#include "objects/object_placement.h"

#include <cstdint>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "objects/fixed_artifacts.h"
#include "objects/info_entries.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_magic.h"
#include "objects/object_names.h"
#include "objects/object_stacking.h"
#include "player/player_record.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

int16_t coin_kind_override = 0;

const uint8_t trap_kind_list[trap_kind_count] = {16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                 25, 26, 27, 28, 29, 30, 31, 90};

namespace {

constexpr int spike_tval = 5, staff_tval = 55, ring_tval = 45, wand_tval = 65, scroll_tval = 70, gold_tval = 100;
constexpr int first_coin_kind = 3, last_coin = 17;
constexpr uint8_t trap_door = 16;

// How far a drop scatters (distance squared), and the most objects a grid
// it lands on may hold.
constexpr int scatter_reach = 3, scatter_distance = 10, crowded_grid = 99;
// An artifact with no floor near first steps about this many times, then
// tries this many random grids of the level before looking at every grid.
constexpr int bounce_steps = 1000, bounce_jumps = 10000;

// Floor that level generation puts objects on.
bool takes_placed_object(uint8_t f) {
    return f == feature_floor || f == feature_floor_like_a || f == feature_floor_like_b;
}
// Floor for gold, hidden traps and the drop's bouncing: lava and water too.
bool takes_dropped_object(uint8_t f) { return open_floor_feature(f); }
// Grids a drop may scatter to: trees and the towns' grounds as well.
bool takes_scattered_object(uint8_t f) {
    return takes_dropped_object(f) || f == feature_trees || town_ground_feature(f);
}

// A fixed artifact that left the game may be made again.
void release_fixed_artifact(const object_record& object) {
    if (artifact_info* artifact = artifact_entry(object.name1)) artifact->created = 0;
}

// The live objects of a grid's pile, first to last; stops at a link that
// names no record, so a damaged pile cannot run away.
template <class Visit>
void walk_pile(int row, int column, Visit visit) {
    int steps = 0;
    for (int i = cave_rows[row][column].cell_object; i > 0 && i < object_list_end && steps < object_list_end;
         i = object_list[i].next_object, ++steps) {
        if (!visit(i)) return;
    }
}

// Copies the object into a claimed record on top of the grid's pile; its
// index, 0 when the list is full.
int16_t store_on_pile(const object_record& object, int row, int column) {
    const int16_t index = claim_object_slot();
    if (index == 0) return 0;
    object_record& stored = object_list[index];
    stored = object;
    stored.row = static_cast<uint8_t>(row);
    stored.column = static_cast<uint8_t>(column);
    stored.holder = 0;
    grid_cell& grid = cave_rows[row][column];
    stored.next_object = static_cast<uint16_t>(grid.cell_object);
    grid.cell_object = index;
    return index;
}

void note_and_redraw(int row, int column) {
    remember_seen_grid(row, column);
    redraw_grid(row, column);
}

// Makes an object with make on an empty grid inside the border whose floor
// takes it; a fixed artifact that finds no record may be made again.
template <class Make>
void place_made_object(int row, int column, bool (*floor)(uint8_t), Make make) {
    if (!grid_inside_border(row, column)) return;
    const grid_cell& grid = cave_rows[row][column];
    if (!floor(grid.cell_feature) || grid.cell_object != 0) return;
    object_record object{};
    if (!make(&object)) return;
    if (!store_on_pile(object, row, column)) {
        release_fixed_artifact(object);
        return;
    }
    note_and_redraw(row, column);
}

void say_gone(const char* name, const char* why) {
    show_message_fmt("%sは消えた。", name);
    if (wizard_mode) show_message(why);
}

// The best grid near (row, column) for the object: in sight of it, fewest
// objects, nearest, ties broken at random. False when none is.
bool find_scatter_grid(const object_record& object, int row, int column, int* best_row, int* best_column) {
    if (!grid_in_level(row, column)) return false;
    int best_score = -1, ties = 0;
    for (int dy = -scatter_reach; dy <= scatter_reach; ++dy) {
        for (int dx = -scatter_reach; dx <= scatter_reach; ++dx) {
            const int d = dy * dy + dx * dx;
            const int ty = row + dy, tx = column + dx;
            if (d > scatter_distance || !grid_inside_border(ty, tx)) continue;
            if (!grids_in_sight(row, column, ty, tx)) continue;
            if (!takes_scattered_object(cave_rows[ty][tx].cell_feature)) continue;
            int k = 0;
            bool absorbs = false;
            walk_pile(ty, tx, [&](int i) {
                ++k;
                if (can_merge_stacks(&object_list[i], &object)) absorbs = true;
                return true;
            });
            if (!absorbs) ++k;
            if (k > crowded_grid) continue;
            const int score = 1000 - 5 * k - d;
            if (score < best_score) continue;
            if (score > best_score) ties = 0;
            ++ties;
            if (ties >= 2 && random_below(ties) != 0) continue;
            best_score = score;
            *best_row = ty;
            *best_column = tx;
        }
    }
    return best_score >= 0;
}

// An artifact with no floor near: it bounces from grid to floor grid until
// one holds nothing, then jumps to random grids, and last takes any empty
// floor grid of the level. False when the level has none.
bool bounce_artifact(int row, int column, int* out_row, int* out_column) {
    int cy = row, cx = column;
    for (int i = 0; i < bounce_steps + bounce_jumps; ++i) {
        int ty, tx;
        if (i < bounce_steps) {
            ty = cy + static_cast<int>(random_below(3)) - 1;
            tx = cx + static_cast<int>(random_below(3)) - 1;
        } else {
            ty = static_cast<int>(random_below(level_height));
            tx = static_cast<int>(random_below(level_width));
        }
        if (!grid_in_level(ty, tx)) continue;
        const grid_cell& grid = cave_rows[ty][tx];
        if (!takes_dropped_object(grid.cell_feature)) continue;
        cy = ty;
        cx = tx;
        if (grid.cell_object == 0) {
            *out_row = cy;
            *out_column = cx;
            return true;
        }
    }
    int seen = 0;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            const grid_cell& grid = cave_rows[y][x];
            if (!takes_dropped_object(grid.cell_feature) || grid.cell_object != 0) continue;
            if (random_below(++seen) == 0) {
                *out_row = y;
                *out_column = x;
            }
        }
    }
    return seen > 0;
}

// Lava burns staffs, wands and scrolls and water swallows rings, with a word
// only when the drop could not break (chance 0). True when the object is gone.
bool lost_in_liquid(const object_record& object, const char* name, uint8_t feature, int chance) {
    const int t = object.tval;
    if (feature == feature_lava && (t == staff_tval || t == wand_tval || t == scroll_tval)) {
        if (chance == 0) {
            show_message_fmt("%sが熔岩の中で燃えてしまった。", name);
            play_sound(sound_breathe_fire);
            if (wizard_mode) show_message("(熔岩との接触)");
        }
        return true;
    }
    if (feature == feature_water && t == ring_tval) {
        if (chance == 0) {
            show_message_fmt("%sが消えてしまった。", name);
            if (wizard_mode) show_message("(水との接触)");
        }
        return true;
    }
    return false;
}

}  // namespace

bool create_random_object(object_record* object, bool good, bool great) {
    if (!(one_in(good ? 10 : 1000) && try_special_artifact(object))) {
        if (good) {
            kind_filter_hook = kind_is_worthy;
            apply_kind_filter_to_alloc();
        }
        const int16_t kind = draw_object_kind_by_level(object_making_level + (good ? 10 : 0));
        if (good) {
            kind_filter_hook = nullptr;
            apply_kind_filter_to_alloc();
        }
        if (kind == 0) return false;
        init_object_from_kind(object, kind);
    }
    add_magic_to_object(object, object_making_level, true, good, great, false);
    finish_made_object(object);
    return true;
}

void finish_made_object(object_record* object) {
    const int t = object->tval;
    if ((t == spike_tval || (t >= 16 && t <= 18)) && object->name1 == 0)
        object->number = static_cast<uint8_t>(roll_dice(6, 7));
    const kind_info* kind = kind_entry(object->kind);
    if (!(object->ident & (ident_cursed | ident_broken)) && kind && kind->level > current_depth)
        announce_created_object(object);
}

void put_random_object_at(int row, int column, bool good, bool great) {
    place_made_object(row, column, takes_placed_object,
                      [good, great](object_record* object) { return create_random_object(object, good, great); });
}

bool create_gold_object(object_record* object) {
    const int level = object_making_level;
    int coin = (static_cast<int>(random_below(level + 2)) + 3) / 2 - 1;
    if (random_below(20) == 0) coin += 1 + static_cast<int>(random_below(level + 1));
    if (coin_kind_override != 0) coin = coin_kind_override;
    if (coin > last_coin) coin = last_coin;
    if (coin < 0) coin = 0;
    const kind_info* kind = kind_entry(first_coin_kind + coin);
    if (!kind || kind->tval != gold_tval) return false;
    init_object_from_kind(object, first_coin_kind + coin);
    const int32_t cost = kind->cost;
    int64_t value = int64_t(cost) + 8 * int64_t(random_below(cost)) + random_below(8) + 9;
    object->pval = static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
    return true;
}

void put_gold_at(int row, int column) {
    place_made_object(row, column, takes_dropped_object, create_gold_object);
}

int16_t drop_object_near_grid(const object_record* object, int chance, int row, int column) {
    char name[object_name_size];
    describe_object(name, object, describe_name_only | describe_no_quantity);
    const bool artifact = object_is_artifact(*object);

    if (!artifact && static_cast<int>(random_below(100)) < chance) {
        say_gone(name, "(破損)");
        return 0;
    }

    int by = row, bx = column;
    if (!find_scatter_grid(*object, row, column, &by, &bx)) {
        if (!artifact) {
            say_gone(name, "(床スペースがない)");
            return 0;
        }
        if (!bounce_artifact(row, column, &by, &bx)) {
            say_gone(name, "(床スペースがない)");
            release_fixed_artifact(*object);
            return 0;
        }
    }

    if (!artifact && lost_in_liquid(*object, name, cave_rows[by][bx].cell_feature, chance)) return 0;

    object_record dropped = *object;
    int16_t index = 0;
    walk_pile(by, bx, [&](int i) {
        if (!can_merge_stacks(&object_list[i], &dropped)) return true;
        merge_stacks(&object_list[i], &dropped);
        index = static_cast<int16_t>(i);
        return false;
    });
    if (index == 0) {
        index = store_on_pile(dropped, by, bx);
        if (index == 0) {
            say_gone(name, "(アイテムが多過ぎる)");
            release_fixed_artifact(dropped);
            return 0;
        }
    }

    note_and_redraw(by, bx);
    play_sound(sound_drop);
    if (chance != 0 && by == player_row && bx == player_col) show_message("何かが足下に転がってきた。");
    return index;
}

void drop_fine_objects_near(int row, int column, int count, bool great, bool known) {
    for (int n = 0; n < count; ++n) {
        object_record object{};
        if (!create_random_object(&object, true, great)) continue;
        if (known) {
            if (kind_info* kind = kind_entry(object.kind)) kind->aware = 1;
            object.ident |= ident_known;
            object.ident &= static_cast<uint8_t>(~(ident_sensed | ident_empty));
            object.feeling = feeling_none;
        }
        drop_object_near_grid(&object, -1, row, column);
    }
}

void put_hidden_trap_at(int row, int column) {
    if (!grid_inside_border(row, column)) return;
    grid_cell& grid = cave_rows[row][column];
    if (!takes_dropped_object(grid.cell_feature) || grid.cell_object != 0 || grid.cell_monster != 0) return;
    grid.cell_feature = feature_hidden_trap;
    note_and_redraw(row, column);
}

void reveal_trap_kind_at(int row, int column) {
    if (!grid_in_level(row, column)) return;
    grid_cell& grid = cave_rows[row][column];
    if (grid.cell_feature != feature_hidden_trap) return;
    const bool no_trap_door =
        player.in_arena != 0 || level_quest_index(current_depth) != 0 || current_depth >= deepest_dungeon_level;
    uint8_t pick;
    do {
        pick = trap_kind_list[random_below(trap_kind_count)];
    } while (pick == trap_door && no_trap_door);
    grid.cell_feature = pick;
    note_and_redraw(row, column);
}
