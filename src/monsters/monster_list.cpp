/*
 * Manages the slots of the monster list: handing them out, freeing them, moving records and
 * closing the gaps. A race of 0 marks a free slot, and index 0 is never given out, so it can stand
 * for no monster. A record is also known by its index elsewhere: in its grid, in its carried
 * objects, as the target and in the health bar. Removing, moving and clearing must therefore
 * update those references before the record is zeroed. The high-water mark bounds the scans and
 * falls only when the list is shrunk or cleared.
 */
#include "monsters/monster_list.h"

#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "game/targeting.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

namespace {

// Indices below this may hold records: the high-water mark, never past the
// list's end.
int used_limit() {
    // With no list the limit is 1, so loops that start at 1 do not run at all.
    if (!monster_list) return 1;
    return monster_high_water < monster_list_capacity ? monster_high_water : monster_list_capacity;
}

grid_cell* grid_of(const monster_record& monster) {
    // Coordinates outside the cave arrays give null, and callers must test for it before touching
    // the grid.
    if (monster.row >= cave_row_count || monster.column >= cave_column_count || !cave_rows[monster.row])
        return nullptr;
    return &cave_rows[monster.row][monster.column];
}

void zero_record(int index) { std::memset(static_cast<void*>(&monster_list[index]), 0, sizeof(monster_record)); }

// The keep chance of a compaction candidate, in percent.
int keep_chance(const race_info& race, int distance_limit) {
    if (race_has(race, race_unique)) return 99;
    // Quest monsters are kept without fail until the distance limit, falling 5 a pass from 95,
    // reaches -4900 on the 1000th pass. From then on they fall to 90, so the deleting loop can
    // still end when nothing else is left. A unique is caught by the line above and stays at 99.
    if (race_has(race, race_questor) && distance_limit >= -4899) return 100;
    return 90;
}

// One deleting pass; the number deleted. *seen tells whether any live
// monster was met at all.
int delete_candidates(int level_limit, int distance_limit, bool* seen) {
    int deleted = 0;
    *seen = false;
    for (int i = 1; i < used_limit(); ++i) {
        const monster_record& monster = monster_list[i];
        if (monster.race == 0) continue;
        *seen = true;
        const race_info* race = race_entry(monster.race);
        // A record with an unknown race counts as level 0 and gets no keep draw, so it is deleted
        // once the distance allows.
        const int level = race ? race->level : 0;
        if (level > level_limit) continue;
        // The distance test lapses when the limit reaches 0, on the 20th pass; from then on even
        // adjacent monsters are candidates.
        if (distance_limit > 0 && monster.distance < distance_limit) continue;
        if (race && static_cast<int>(random_below(100)) < keep_chance(*race, distance_limit)) continue;
        remove_monster_by_index(i);
        ++deleted;
    }
    return deleted;
}

}  // namespace

// Returns 0 when no slot can be had. The live count is raised here, but the record is not filled:
// until the caller sets its race, a reused slot still looks free.
uint16_t take_monster_slot() {
    if (!monster_list) return 0;
    if (monster_high_water < monster_list_capacity) {
        const int16_t index = monster_high_water++;
        ++live_monster_count;
        return static_cast<uint16_t>(index);
    }
    // Gaps are searched only when the high-water mark has reached the end of the list, so the
    // usual case costs no scan.
    for (int i = 1; i < used_limit(); ++i) {
        if (monster_list[i].race == 0) {
            ++live_monster_count;
            return static_cast<uint16_t>(i);
        }
    }
    if (level_ready) show_message("モンスターが多すぎる！");
    return 0;
}

void remove_monster_by_index(int index) {
    monster_record* monster = live_monster(index);
    if (!monster) return;

    if (race_info* race = race_entry(monster->race)) {
        // The counters are tested before they are lowered, so a count already at 0 does not go
        // below it.
        if (race->alive_now > 0) --race->alive_now;
        if (race_has(*race, race_multiply) && breeder_count > 0) --breeder_count;
    }
    if (target_index == index) target_index = 0;
    if (player.health_tracked_monster == index) {
        player.health_tracked_monster = 0;
        player.redraw_flags |= redraw_monster_health;
    }
    grid_cell* grid = grid_of(*monster);
    // The grid is cleared only if it still names this monster, so that another one standing there
    // is not erased.
    if (grid && grid->cell_monster == index) grid->cell_monster = 0;

    // Carried objects go with the monster; dropping them is the caller's.
    // A chain never holds more links than the object list has records.
    for (int i = object_list ? monster->first_object : 0, steps = 0;
         i > 0 && i < object_list_capacity && steps < object_list_capacity; ++steps) {
        // The link is read before the object is removed, as the removal may wipe it.
        const int next = object_list[i].next_object;
        remove_object_by_index(i);
        i = next;
    }

    // The position is saved before the record is zeroed, and the redraw follows, so that the map
    // shows the grid without the monster.
    const int row = monster->row, column = monster->column;
    if (live_monster_count > 0) --live_monster_count;
    zero_record(index);
    redraw_grid(row, column);
    player.update_flags |= update_monster_light;
}

void remove_monster_at_grid(int row, int column) {
    // The outer wall of the level is excluded; the next line guards the cave arrays themselves.
    if (row <= 0 || column <= 0 || row >= level_height - 1 || column >= level_width - 1) return;
    if (row >= cave_row_count || column >= cave_column_count || !cave_rows[row]) return;
    const int index = cave_rows[row][column].cell_monster;
    if (index > 0) remove_monster_by_index(index);
}

// Carries a record over to another slot with its references. The target slot must be free, since
// it is overwritten without any cleanup. No counter changes, because the monster lives on.
void move_monster_record(int from, int to) {
    if (from == to || !live_monster(from) || to <= 0 || to >= monster_list_capacity) return;
    monster_record& monster = monster_list[from];
    if (grid_cell* grid = grid_of(monster)) grid->cell_monster = static_cast<int16_t>(to);
    for (int i = object_list ? monster.first_object : 0, steps = 0;
         i > 0 && i < object_list_capacity && steps < object_list_capacity; i = object_list[i].next_object, ++steps) {
        object_list[i].holder = static_cast<int16_t>(to);
    }
    if (target_index == from) target_index = static_cast<int16_t>(to);
    if (player.health_tracked_monster == from) {
        player.health_tracked_monster = static_cast<int16_t>(to);
        player.redraw_flags |= redraw_monster_health;
    }
    monster_list[to] = monster;
    zero_record(from);
}

// Deletes at least count monsters if it can, then closes the gaps. A count of 0 only closes gaps
// and shows no message.
void shrink_monster_list(int count) {
    if (!monster_list) return;
    if (count != 0) show_message("モンスター情報を圧縮しています...");

    int level_limit = 5, distance_limit = 95, deleted = 0;
    while (count > 0 && deleted < count) {
        bool seen = false;
        deleted += delete_candidates(level_limit, distance_limit, &seen);
        if (!seen) break; // nothing is left to delete
        // Each pass reaches stronger and nearer monsters: level 5 and distance 95 first, then 10
        // and 90.
        level_limit += 5;
        distance_limit -= 5;
    }

    int high = used_limit();
    // Going down keeps every slot from i + 1 to high - 1 in use, so the last one can always fill a
    // gap. With slots 1 to 5 and 2 and 4 free, 5 moves to 4, then 4 moves to 2, and high ends at
    // 4.
    for (int i = high - 1; i >= 1; --i) {
        if (monster_list[i].race != 0) continue;
        if (i != high - 1) move_monster_record(high - 1, i);
        --high;
    }
    monster_high_water = static_cast<int16_t>(high);
}

void clear_monster_list() {
    if (monster_list) {
        for (int i = used_limit() - 1; i >= 1; --i) {
            monster_record& monster = monster_list[i];
            if (monster.race == 0) continue;
            // The whole race's count goes to 0 at once, which is right because no monster outlives
            // this loop.
            if (race_info* race = race_entry(monster.race)) race->alive_now = 0;
            if (grid_cell* grid = grid_of(monster)) grid->cell_monster = 0;
            zero_record(i);
        }
    }
    player.redraw_flags |= redraw_monster_health;
    // The mark starts at 1, so the next slot handed out is 1 and 0 stays reserved.
    monster_high_water = 1;
    live_monster_count = 0;
    breeder_count = 0;
    target_index = 0;
    player.health_tracked_monster = 0;
}
