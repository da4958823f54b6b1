/*
 * Sorts pairs in place by ascending key over the inclusive range first to last, by quicksort with
 * a median-of-three pivot and, once fewer than five pairs are left, by insertion. Pairs with equal
 * keys may change their order.
 */
#include "foundation/pair_sort.h"

namespace {

void swap_pairs(sort_pair* pairs, int a, int b) {
    sort_pair t = pairs[a];
    pairs[a] = pairs[b];
    pairs[b] = t;
}

}  // namespace

void sort_pairs(sort_pair* pairs, int first, int last) {
    if (!pairs) return;
    while (last - first + 1 >= 5) {
        int middle = first + (last - first) / 2;
        if (pairs[middle].key < pairs[first].key) swap_pairs(pairs, first, middle);
        if (pairs[last].key < pairs[first].key) swap_pairs(pairs, first, last);
        if (pairs[last].key < pairs[middle].key) swap_pairs(pairs, middle, last);
        // pairs[last] is already no smaller than the pivot, so the pivot waits at last - 1 until
        // the scans have met.
        swap_pairs(pairs, middle, last - 1);
        const int32_t pivot = pairs[last - 1].key;
        // pairs[first] and pairs[last - 1] bound the two scans.
        int i = first;
        int j = last - 1;
        for (;;) {
            // Both scans stop on keys equal to the pivot, which keeps the split balanced when many
            // keys are the same.
            while (pairs[++i].key < pivot) {}
            while (pairs[--j].key > pivot) {}
            if (i >= j) break;
            swap_pairs(pairs, i, j);
        }
        swap_pairs(pairs, i, last - 1);
        // The smaller side goes first by recursion so the depth stays small.
        if (i - first < last - i) {
            sort_pairs(pairs, first, i - 1);
            first = i + 1;
        } else {
            sort_pairs(pairs, i + 1, last);
            last = i - 1;
        }
    }
    // An empty range or a single pair falls straight through to here and is left as it is.
    for (int i = first + 1; i <= last; i++) {
        sort_pair moving = pairs[i];
        int j = i;
        while (j > first && pairs[j - 1].key > moving.key) {
            pairs[j] = pairs[j - 1];
            j--;
        }
        pairs[j] = moving;
    }
}
