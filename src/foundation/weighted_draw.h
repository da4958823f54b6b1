// One weighted draw among the first entries of an allocation table (kinds,
// races): each entry's draw_chance is its weight.
#pragma once
#include <cstdint>

#include "foundation/random.h"

// The index of the drawn entry among the first candidates; total is the sum
// of their draw chances and above 0.
template <class Entry>
int draw_weighted_entry(const Entry* entries, int candidates, int32_t total) {
    int32_t value = static_cast<int32_t>(random_below(total));
    int i = 0;
    for (; i < candidates - 1; ++i) {
        if (entries[i].draw_chance > value) break;
        value -= entries[i].draw_chance;
    }
    return i;
}
