/*
 * Makes the arrays a level works in, start-up tables such as the string table, and the monster
 * race allocation table. Both functions give back what their previous call made before allocating
 * again, so each can run more than once. The maxima must be set before init_other_arrays, whose
 * list sizes come from them, and the race records must be loaded before init_allocation_tables,
 * which orders them by level.
 */
#include "data/level_arrays.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/pair_sort.h"
#include "foundation/string_table.h"
#include "monsters/monster_record.h"
#include "objects/kind_allocation.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "world/cave_grid.h"

race_alloc_entry* race_alloc_table = nullptr;
int16_t race_alloc_count = 0;

namespace {

// What the lists were made with, so that a second start-up (tests) can give
// them back.
size_t object_list_made = 0;
size_t monster_list_made = 0;

}  // namespace

int init_other_arrays() {
    // The remembered sizes are passed because the capacities may have changed since the lists were
    // made.
    release_records(object_list, object_list_made);
    release_records(monster_list, monster_list_made);
    release_records(pack_objects, carried_slot_count);
    object_list = allocate_records<object_record>(object_list_capacity);
    object_list_made = object_list_capacity;
    monster_list = allocate_records<monster_record>(monster_list_capacity);
    monster_list_made = monster_list_capacity;
    for (grid_cell*& row : cave_rows) {
        release_records(row, cave_column_count);
        row = allocate_records<grid_cell>(cave_column_count);
    }

    // The macro tables are the key reader's own zeroed arrays.
    create_string_table();
    clear_message_log();
    pack_objects = allocate_records<object_record>(carried_slot_count);

    // The fixed inscriptions take string-table indexes 1 to 10.
    intern_start_up_strings();

    init_option_words();

    // Each content with a name gets its bit, so names at 0 and 3 give 0x09. The bits are only
    // added to the masks; none is taken away.
    uint32_t named = 0;
    for (int bit = 0; bit < subwindow_content_count; ++bit) {
        if (subwindow_content_names[bit]) named |= 1u << bit;
    }
    for (uint32_t& mask : subwindow_allowed_masks) mask |= named;
    return 0;
}

int init_allocation_tables() {
    int count = race_info_array ? race_info_count : 0;
    // Races 1..count - 1 by level; entry 0 of the scratch list is unused.
    sort_pair* by_level = count > 1 ? allocate_records<sort_pair>(count) : nullptr;
    for (int r = 1; r < count; ++r) {
        by_level[r].key = race_info_array[r].level;
        by_level[r].value = r;
    }
    if (count > 2) sort_pairs(by_level, 1, count - 1);

    release_records(race_alloc_table, race_alloc_count);
    race_alloc_count = static_cast<int16_t>(count);
    race_alloc_table = allocate_records<race_alloc_entry>(count);
    for (int i = 1; i < count; ++i) {
        const int race = by_level[i].value;
        const race_info& info = race_info_array[race];
        // This also keeps the division below from dividing by zero. The entry keeps its place, so
        // later races do not move up.
        if (info.rarity == 0) continue;
        race_alloc_entry& entry = race_alloc_table[i];
        entry.race = static_cast<int16_t>(race);
        entry.level = info.level;
        // Whole division: rarity 3 gives 33, rarity 1 gives 100.
        const uint8_t chance = static_cast<uint8_t>(100 / info.rarity);
        entry.base_chance = chance;
        entry.filtered_chance = chance;
        entry.draw_chance = chance;
    }
    if (by_level) release_records(by_level, count);

    build_object_alloc_table();
    return 0;
}
