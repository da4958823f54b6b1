/*
 * Draws random object kinds suited to a level from a table sorted by depth. Building it is a
 * counting sort: one pass counts the pairs of each depth, a second places them through running
 * offsets. An entry's base chance feeds its filtered chance, which in turn feeds the chance of the
 * current draw. The filter must be applied again after the hook changes, since a draw reads the
 * stored result and does not call the hook.
 */
#include "objects/kind_allocation.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "foundation/weighted_draw.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"

kind_alloc_entry* kind_alloc_table = nullptr;
int32_t kind_alloc_count = 0;
bool (*kind_filter_hook)(int kind) = nullptr;
uint8_t making_chest_contents = 0;

void build_object_alloc_table() {
    release_records(kind_alloc_table, static_cast<size_t>(kind_alloc_count));
    kind_alloc_table = nullptr;
    kind_alloc_count = 0;

    int32_t per_depth[kind_alloc_depths] = {};
    int32_t total = 0;
    for (int k = 1; k < kind_info_count && kind_info_array; ++k) {
        const kind_info& kind = kind_info_array[k];
        for (int pair = 0; pair < 4; ++pair) {
            if (kind.alloc_chance[pair] == 0 || kind.alloc_depth[pair] >= kind_alloc_depths) continue;
            ++per_depth[kind.alloc_depth[pair]];
            ++total;
        }
    }
    if (per_depth[0] == 0) quit_with_message("町のアイテムがない！");

    int32_t next[kind_alloc_depths];
    // Turns counts into start offsets: with 3 pairs at depth 0 and 2 at depth 1, depths 0, 1 and 2
    // start at entries 0, 3 and 5.
    for (int depth = 0, start = 0; depth < kind_alloc_depths; start += per_depth[depth], ++depth) next[depth] = start;

    kind_alloc_table = allocate_records<kind_alloc_entry>(static_cast<size_t>(total));
    kind_alloc_count = total;
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        for (int pair = 0; pair < 4; ++pair) {
            const int depth = kind.alloc_depth[pair];
            // Must skip exactly the pairs the counting pass skipped, or entries would run into the
            // next depth's share.
            if (kind.alloc_chance[pair] == 0 || depth >= kind_alloc_depths) continue;
            kind_alloc_entry& entry = kind_alloc_table[next[depth]++];
            entry.kind = static_cast<int16_t>(k);
            entry.level = static_cast<uint8_t>(depth);
            // Integer division: a rarity of 3 gives 33, and one above 100 would give 0, which is
            // never drawn.
            entry.base_chance = static_cast<uint8_t>(100 / kind.alloc_chance[pair]);
            entry.filtered_chance = entry.base_chance;
            entry.draw_chance = entry.base_chance;
        }
    }
}

void apply_kind_filter_to_alloc() {
    for (int32_t i = 0; i < kind_alloc_count; ++i) {
        kind_alloc_entry& entry = kind_alloc_table[i];
        entry.filtered_chance = (!kind_filter_hook || kind_filter_hook(entry.kind)) ? entry.base_chance : 0;
    }
}

int16_t draw_object_kind_by_level(int level) {
    if (level > 0 && random_below(20) == 0) level += 1 + static_cast<int>(random_below(20));

    int32_t total = 0;
    int candidates = 0;
    for (; candidates < kind_alloc_count; ++candidates) {
        kind_alloc_entry& entry = kind_alloc_table[candidates];
        // Entries are in depth order, so the first one too deep ends the scan, and candidates is
        // the length of the usable prefix.
        if (entry.level > level) break;
        const kind_info* kind = kind_entry(entry.kind);
        const bool chest = kind && kind->tval == tval_chest;
        entry.draw_chance = (making_chest_contents && chest) ? 0 : entry.filtered_chance;
        total += entry.draw_chance;
    }
    if (total <= 0) return 0;

    int kept = draw_weighted_entry(kind_alloc_table, candidates, total);
    // One roll settles both extra picks: 5 makes three picks, 40 makes two and 80 just one. On
    // equal levels the later pick wins.
    const uint32_t p = random_below(100);
    if (p < 60) {
        const int second = draw_weighted_entry(kind_alloc_table, candidates, total);
        if (kind_alloc_table[second].level >= kind_alloc_table[kept].level) kept = second;
    }
    if (p < 10) {
        const int third = draw_weighted_entry(kind_alloc_table, candidates, total);
        if (kind_alloc_table[third].level >= kind_alloc_table[kept].level) kept = third;
    }
    return kind_alloc_table[kept].kind;
}
