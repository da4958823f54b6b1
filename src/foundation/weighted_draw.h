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

// The same draw over the running totals of the first candidates' chances
// (totals[i] is the sum of chances 0..i, totals[candidates - 1] is total):
// the same random number, the same index, found by halving instead of
// walking. For draws made many times over one table.
inline int draw_by_running_totals(const int32_t* totals, int candidates, int32_t total) {
    const int32_t value = static_cast<int32_t>(random_below(total));
    // The first of the candidates but the last whose running total passes
    // the value; the last candidate takes what is left. Halving without
    // branches: the steps do not depend on the draw.
    int n = candidates - 1;
    if (n <= 0) return 0;
    const int32_t* first = totals;
    while (n > 1) {
        const int half = n / 2;
        first = first[half] <= value ? first + half : first;
        n -= half;
    }
    return static_cast<int>(first - totals) + (*first <= value ? 1 : 0);
}
