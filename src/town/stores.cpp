#include "town/stores.h"

#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/random.h"

namespace {

constexpr int32_t visit_long_ago = -100000;

}  // namespace

void reset_store(int town_index, int store) {
    if (!town_list || town_index < 0 || town_index >= town_count || store < 0 || store >= stores_per_town) return;
    if (!town_list[town_index].stores) return;
    store_record& s = town_list[town_index].stores[store];
    s.owner_index = static_cast<uint8_t>(random_below(owners_per_store));
    s.closed_until = 0;
    s.stock_count = 0;
    s.last_visit = visit_long_ago;
    for (int i = 0; s.stock && i < s.capacity; ++i) s.stock[i] = object_record{};
}

bool merge_and_sort_home() { return false; }
