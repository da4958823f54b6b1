// Sorting (key, value) pairs by key.
#pragma once
#include <cstdint>

struct sort_pair {
    int32_t key;
    int32_t value;
};

// Sorts pairs[first..last] (inclusive) by ascending key; equal keys may
// change order.
void sort_pairs(sort_pair* pairs, int first, int last);
