// The shopkeepers of every store type and the charisma table that, with an
// owner's greed, sets the prices.
#pragma once
#include <cstdint>

#include "data/towns.h"

struct owner_record {
    int16_t purse_limit; // the most the owner pays for one item
    uint8_t greed;       // percent
    uint8_t race;        // 0 throughout
    const char* name;
};

// stores_per_town x owners_per_store owners, indexed by type x 32 + owner.
extern const owner_record owner_table[stores_per_town * owners_per_store];

// Per charisma stat index 0..37 of the player: the price factor in percent.
constexpr int store_charisma_table_size = 38;
inline constexpr uint8_t store_charisma_table[store_charisma_table_size] = {
    130, 125, 122, 120, 118, 116, 114, 112, 110, 108, 106, 104, 103, 102, 101, 100, 99, 98, 97,
    96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78};

// The owner of a store type; a type or owner index outside the table (a
// damaged save) gives the type's first owner, or the general store's.
const owner_record& store_owner(int type, int owner);
