/*
 * Builds the towns with their stores and fills each selling store's table of kinds. Fixed rows of
 * (tval, sval) pairs are turned into kind indexes through kind_info_array, which must therefore be
 * loaded first. The lookup runs once per store number and its result is copied into every town's
 * store of that number. All records hang off town_list, and a repeated start-up frees the earlier
 * set before it makes a new one.
 */
#include "data/towns.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/memory.h"

town_record* town_list = nullptr;

namespace {

// Towns made by the last start-up, so that a second one (tests) can give the
// old ones back.
int towns_made = 0;

// Counts by towns_made, the size town_list was allocated with, because town_count may have been
// read anew since. On the first start-up the count is 0 and the loop does nothing. Stock and sale
// tables go before the store records that point to them, and those before the towns.
void release_towns() {
    for (int t = 0; t < towns_made; ++t) {
        store_record* stores = town_list[t].stores;
        if (!stores) continue;
        for (int s = 0; s < stores_per_town; ++s) {
            release_records(stores[s].stock, stores[s].capacity);
            release_records(stores[s].sale_table, stores[s].sale_size);
        }
        release_records(stores, stores_per_town);
    }
    release_records(town_list, towns_made);
    town_list = nullptr;
    towns_made = 0;
}

}  // namespace

// Repeated pairs are kept, each taking a slot of its own: the {80, 35} that stands four times in
// row 0 puts the same kind into four slots.
const store_sale_pair store_sale_rows[stores_per_town][store_sale_slots] = {
    // 0
    {{80, 35}, {80, 35}, {80, 35}, {80, 35}, {39, 0}, {39, 0}, {39, 1}, {39, 1},
     {77, 0}, {77, 0}, {77, 0}, {8, 0}, {5, 0}, {35, 1}, {20, 1}, {20, 4},
     {16, 0}, {16, 0}, {17, 0}, {17, 0}, {18, 0}, {18, 0}, {16, 1}, {17, 1}},
    // 1
    {{30, 2}, {30, 2}, {30, 3}, {32, 2}, {32, 2}, {32, 3}, {36, 2}, {36, 2},
     {36, 2}, {36, 4}, {36, 4}, {36, 6}, {36, 6}, {36, 11}, {37, 3}, {37, 4},
     {37, 9}, {31, 1}, {31, 1}, {31, 2}, {34, 2}, {34, 2}, {34, 4}, {34, 3}},
    // 2
    {{23, 4}, {23, 4}, {23, 5}, {23, 7}, {23, 8}, {23, 10}, {23, 17}, {23, 21},
     {22, 2}, {22, 5}, {22, 8}, {22, 20}, {22, 11}, {22, 22}, {19, 2}, {19, 12},
     {19, 13}, {19, 23}, {16, 1}, {16, 1}, {17, 0}, {17, 0}, {18, 0}, {18, 0}},
    // 3
    {{90, 0}, {90, 0}, {90, 0}, {75, 32}, {75, 32}, {75, 35}, {75, 35}, {75, 36},
     {75, 41}, {75, 41}, {70, 33}, {70, 33}, {70, 11}, {70, 11}, {70, 14}, {70, 14},
     {70, 15}, {70, 15}, {21, 2}, {21, 3}, {21, 5}, {21, 8}, {21, 13}, {21, 12}},
    // 4
    {{75, 42}, {75, 43}, {75, 44}, {75, 45}, {75, 46}, {75, 47}, {70, 8}, {70, 8},
     {70, 9}, {70, 9}, {70, 12}, {70, 12}, {70, 13}, {70, 13}, {70, 13}, {70, 13},
     {70, 11}, {70, 11}, {70, 17}, {70, 18}, {70, 16}, {70, 36}, {70, 25}, {70, 32}},
    // 5
    {{91, 0}, {91, 0}, {91, 0}, {65, 7}, {65, 15}, {65, 14}, {65, 9}, {65, 10},
     {65, 8}, {55, 8}, {55, 12}, {55, 14}, {55, 4}, {55, 11}, {55, 5}, {55, 5},
     {55, 5}, {55, 5}, {55, 16}, {45, 8}, {45, 9}, {45, 7}, {40, 5}, {40, 4}},
    // 6 and 7: none
    {},
    {},
    // 8
    {{9, 9}, {9, 8}, {9, 7}, {9, 6}, {9, 5}, {9, 5}, {9, 4}, {9, 4},
     {9, 3}, {9, 3}, {9, 3}, {9, 2}, {9, 2}, {9, 2}, {9, 1}, {9, 1},
     {9, 1}, {9, 0}, {9, 0}, {9, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

// The two excluded numbers are the ones whose rows above are empty. Out-of-range numbers give
// false, so a true result is also a valid row index.
bool store_has_sale_table(int store) {
    return store >= 0 && store < stores_per_town && store != 6 && store != store_home;
}

// The search starts at 1, which leaves 0 free to mean that no kind matched. When several kinds
// share the pair, the lowest index wins.
int16_t first_kind_with_tval_sval(int tval, int sval) {
    if (!kind_info_array) return 0;
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        // A record no N: line named is all zero; it would answer the 0:0
        // fillers of the sale rows.
        if (kind.name == 0) continue;
        if (kind.tval == tval && kind.sval == sval) return static_cast<int16_t>(k);
    }
    return 0;
}

namespace {

// The kinds of each store's sale row, looked up once for all the towns.
struct sale_kinds {
    // Kept apart from count, since a row whose pairs match no kind has count 0 and would otherwise
    // be searched again for each town.
    bool found;
    int16_t count;
    int16_t kinds[store_sale_slots];
};

// Expects a freshly made store, as entries are appended from its present sale_count. A pair adds
// at most one kind, so the row's count can't exceed store_sale_slots.
void fill_sale_table(store_record* store, int number, sale_kinds& row) {
    if (!row.found) {
        row.found = true;
        for (const store_sale_pair& pair : store_sale_rows[number]) {
            int16_t kind = first_kind_with_tval_sval(pair.tval, pair.sval);
            if (kind != 0) row.kinds[row.count++] = kind;
        }
    }
    // The allocated size, not the number of kinds found: release_towns hands it back with the
    // table. With 24 slots and 20 matches, sale_size is 24 and sale_count 20.
    store->sale_size = store_sale_slots;
    store->sale_table = allocate_records<int16_t>(store_sale_slots);
    for (int16_t i = 0; i < row.count; ++i) store->sale_table[store->sale_count++] = row.kinds[i];
}

}  // namespace

int init_towns_and_stores() {
    // Must come before town_list and towns_made are overwritten, or the old records could no
    // longer be reached.
    release_towns();
    town_list = allocate_records<town_record>(town_count);
    towns_made = town_count;
    sale_kinds rows[stores_per_town] = {};
    // Counted in int: an unsigned town_count - 1 would wrap for no towns.
    for (int t = 1; t < static_cast<int>(town_count); ++t) {
        town_record& town = town_list[t];
        town.stores = allocate_records<store_record>(stores_per_town);
        for (int s = 0; s < stores_per_town; ++s) {
            // The skipped home keeps its record as allocated, with capacity 0, so store numbers
            // still index stores directly. In town 2, for example, entry 7 exists but has no stock
            // room.
            if (s == store_home && t != home_town) continue;
            store_record* store = &town.stores[s];
            store->capacity = s == store_home ? home_stock_room : store_stock_room;
            store->stock = allocate_records<object_record>(store->capacity);
            if (store_has_sale_table(s)) fill_sale_table(store, s, rows[s]);
        }
    }
    return 0;
}
