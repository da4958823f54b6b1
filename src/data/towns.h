// The towns and their stores as start-up makes them: every store's stock
// room and the kinds it sells. The store code owns what the fields mean once
// play begins.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

constexpr int stores_per_town = 9; // numbered after the shop entrances 74..82
constexpr int store_home = 7;      // exists only in town 1
constexpr int home_town = 1;
constexpr int store_sale_slots = 24;
constexpr int store_stock_room = 24;
constexpr int home_stock_room = 240;
constexpr int owners_per_store = 32; // rows of each store type's owner table

struct store_record {
    uint8_t owner_index;   // row of the store type's owner table
    int32_t closed_until;  // game turn until which the store is locked
    int32_t last_visit;    // game turn of the last restocking
    int16_t sale_count;    // kinds in sale_table
    int16_t sale_size;     // slots of sale_table: 24, or 0 without one
    int16_t* sale_table;   // kind indexes the store stocks from
    int16_t stock_count;
    int16_t capacity;      // 24; 240 for the home; 0 for a store that does not exist
    object_record* stock;  // capacity records
};

struct town_record {
    char name[32];         // from the wilderness file's letter definitions
    store_record* stores;  // stores_per_town records; null for town 0
};

// town_count records (data/maxima.h); null before start-up.
extern town_record* town_list;

struct store_sale_pair {
    uint8_t tval;
    uint8_t sval;
};
// Per store number the (tval, sval) pairs its sale table is filled from, in
// order; a pair that names no kind (0:0) adds nothing.
extern const store_sale_pair store_sale_rows[stores_per_town][store_sale_slots];
// Whether the store number has a sale table (stores 6 and 7 have none).
bool store_has_sale_table(int store);

// The first kind from index 1 with that tval and sval, 0 when none; records
// that no N: line named are no kinds.
int16_t first_kind_with_tval_sval(int tval, int sval);

// Makes town_list with the stores of towns 1..town_count - 1; 0.
int init_towns_and_stores();
