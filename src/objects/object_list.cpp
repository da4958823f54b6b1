/*
 * Keeps the level's objects in one array whose records are linked by index into floor piles and
 * monsters' carried chains. A kind of 0 marks a record as free, and index 0 is never used because
 * it ends a chain. Deleting an object unlinks it from its chain and zeroes its record, which
 * leaves a gap that a later claim or a squeeze fills. Squeezing renumbers objects, so an index
 * held across it may no longer name the same object.
 */
#include "objects/object_list.h"

#include <cstdint>
#include <cstring>

#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "objects/info_entries.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

// Records an index can name: pile heads and object_list_end are 16 bits
// signed, whatever misc.txt asks for.
int usable_capacity() { return object_list_capacity < INT16_MAX ? object_list_capacity : INT16_MAX; }

// One past the last index a loop over the list may look at.
int list_limit() {
    if (!object_list) return 0;
    return object_list_end < usable_capacity() ? object_list_end : usable_capacity();
}

bool live_index(int index) { return index > 0 && index < list_limit() && object_list[index].kind != 0; }

// The carrying monster's record, null for a floor object or a holder outside
// the monster list.
monster_record* holder_of(const object_record& object) {
    if (object.holder <= 0 || !monster_list || object.holder >= monster_list_capacity) return nullptr;
    return &monster_list[object.holder];
}

// The grid of a floor object, null when its position lies outside the cave.
grid_cell* grid_of(const object_record& object) {
    if (object.row >= cave_row_count || object.column >= cave_column_count || !cave_rows[object.row])
        return nullptr;
    return &cave_rows[object.row][object.column];
}

// The head of the chain the object belongs on.
int16_t* chain_head_of(const object_record& object) {
    // A holder that cannot be resolved gives null; the object is not looked for on a floor grid
    // instead.
    if (object.holder != 0) {
        monster_record* monster = holder_of(object);
        return monster ? &monster->first_object : nullptr;
    }
    grid_cell* grid = grid_of(object);
    return grid ? &grid->cell_object : nullptr;
}

void free_record(int index) {
    std::memset(static_cast<void*>(&object_list[index]), 0, sizeof(object_record));
    if (object_count > 0) --object_count;
}

// Deletes a live record as remove_object_by_index does.
void delete_object(int index) {
    // Unlinking and redrawing both read the record's holder and position, so zeroing it comes
    // last; the redraw follows the unlink so that the grid no longer has the object on its pile.
    unlink_object_from_owner(index);
    const object_record& object = object_list[index];
    if (object.holder == 0) redraw_grid(object.row, object.column);
    free_record(index);
}

// The depth of an object's kind; an unknown kind counts as the deepest.
int kind_level_of(const object_record& object) {
    const kind_info* kind = kind_entry(object.kind);
    // Depth 255 keeps such an object out of reach until pass 51 of a squeeze, when the level limit
    // is 5 * 51 = 255.
    return kind ? kind->level : 255;
}

}  // namespace

int16_t claim_object_slot() {
    if (!object_list) return 0;
    if (object_list_end < usable_capacity()) {
        const int16_t index = object_list_end++;
        ++object_count;
        return index;
    }
    // A reused record still has kind 0 when it is returned, so the caller must fill it in before
    // claiming again, or this scan finds the same index.
    for (int i = 1; i < list_limit(); ++i) {
        if (object_list[i].kind == 0) {
            ++object_count;
            return static_cast<int16_t>(i);
        }
    }
    if (level_ready) show_message("アイテムが多すぎる！");
    return 0;
}

void unlink_object_from_owner(int index) {
    if (!live_index(index)) return;
    object_record& object = object_list[index];
    int16_t* head = chain_head_of(object);
    if (!head) return;

    // Stays 0 while no earlier link has been passed, which means the object is at the head and the
    // head itself must change.
    int previous = 0;
    // A chain never holds more links than the list has records.
    for (int i = *head, steps = 0; i > 0 && i < list_limit() && steps < list_limit();
         i = object_list[i].next_object, ++steps) {
        if (i != index) {
            previous = i;
            continue;
        }
        if (previous == 0) {
            *head = static_cast<int16_t>(object.next_object);
        } else {
            object_list[previous].next_object = object.next_object;
        }
        object.next_object = 0;
        return;
    }
}

void remove_object_by_index(int index) {
    if (!live_index(index)) return;
    delete_object(index);
}

void remove_objects_at_grid(int row, int column) {
    if (!grid_inside_border(row, column)) return;
    if (row >= cave_row_count || column >= cave_column_count || !cave_rows[row]) return;
    grid_cell& grid = cave_rows[row][column];
    for (int i = grid.cell_object, steps = 0; live_index(i) && steps < list_limit(); ++steps) {
        // The link is read first because free_record zeroes it. The records need no unlinking one
        // by one, as the whole pile goes and its head is cleared after the loop.
        const int next = object_list[i].next_object;
        free_record(i);
        i = next;
    }
    grid.cell_object = 0;
    redraw_grid(row, column);
}

void squeeze_object_list(int wanted) {
    if (!object_list) return;
    if (wanted > 0) {
        show_message("アイテム情報を圧縮しています...");
        player.redraw_flags |= redraw_map_area;
        player.window_flags |= window_overhead | window_dungeon;
    }

    int deleted = 0;
    for (int pass = 1; deleted < wanted; ++pass) {
        // The limits loosen with each pass: pass 1 takes depth up to 5 at distance 95 or more,
        // pass 10 depth up to 50 at distance 50 or more, and from pass 20 distance no longer
        // counts.
        const int level_limit = 5 * pass;
        const int distance_limit = 5 * (20 - pass);
        // A keep value of 100 beats every roll below 100, so artifacts cannot be deleted before
        // pass 1000.
        const int keep_artifacts = pass < 1000 ? 100 : 90;
        // A small list may hold fewer objects than wanted: stop once none is left.
        bool any_left = false;
        for (int i = 1; i < list_limit() && deleted < wanted; ++i) {
            const object_record& object = object_list[i];
            if (object.kind == 0) continue;
            any_left = true;
            if (kind_level_of(object) > level_limit) continue;

            int row = object.row;
            int column = object.column;
            if (object.holder != 0) {
                if (const monster_record* monster = holder_of(object)) {
                    row = monster->row;
                    column = monster->column;
                }
                // Together with the roll below, an ordinary carried object within the limits has
                // about 1 chance in 100 of going per pass, against 10 in 100 on the floor.
                if (random_below(100) < 90) continue;
            }
            if (distance_limit > 0 && grid_distance(player_row, player_col, row, column) < distance_limit) continue;

            const int keep = (object.name1 || object.random_name) ? keep_artifacts : 90;
            if (static_cast<int>(random_below(100)) < keep) continue;
            delete_object(i);
            ++deleted;
        }
        if (!any_left) break;
    }

    // Going downwards means every record above i is already live, so the last one can fill the
    // gap. With 1, 3 and 4 live and the end at 5, record 4 moves to 2 and the end drops to 4. If
    // the gap is the last record itself, the move does nothing and only the end drops.
    for (int i = list_limit() - 1; i >= 1; --i) {
        if (object_list[i].kind != 0) continue;
        move_object_record(object_list_end - 1, i);
        --object_list_end;
    }
}

void move_object_record(int from, int to) {
    // The target is overwritten without being unlinked, so it must be a free record below the
    // list's end.
    if (from == to || !live_index(from) || to <= 0 || to >= list_limit()) return;
    // Either another record's link or the chain's head names the object, so both are checked; its
    // own next_object travels with the copy and keeps the rest of the chain attached.
    for (int i = 1; i < list_limit(); ++i) {
        if (object_list[i].kind != 0 && object_list[i].next_object == from) {
            object_list[i].next_object = static_cast<uint16_t>(to);
        }
    }
    object_record& object = object_list[from];
    if (int16_t* head = chain_head_of(object); head && *head == from) *head = static_cast<int16_t>(to);
    object_list[to] = object;
    std::memset(static_cast<void*>(&object), 0, sizeof(object_record));
}

void clear_level_objects() {
    for (int i = 1; i < list_limit(); ++i) {
        object_record& object = object_list[i];
        if (object.kind == 0) continue;
        // An artifact already known, or left behind in play without preserve_mode, keeps its
        // created mark.
        if ((!level_ready || preserve_mode) && !object_is_known(&object)) {
            if (artifact_info* artifact = artifact_entry(object.name1)) artifact->created = 0;
        }
        // Dropping the head abandons the whole chain at once, which is enough because every record
        // on it is zeroed in this loop too.
        if (int16_t* head = chain_head_of(object)) *head = 0;
        std::memset(static_cast<void*>(&object), 0, sizeof(object_record));
    }
    // The list restarts at 1, as index 0 stays reserved.
    object_list_end = 1;
    object_count = 0;
}
