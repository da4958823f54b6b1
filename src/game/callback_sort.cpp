#include "game/callback_sort.h"

sort_compare_fn sort_compare_hook = nullptr;
sort_swap_fn sort_swap_hook = nullptr;

namespace {

// A strict comparator (an entry not before itself) is turned round into the
// "at most" form the partition needs.
bool strict_comparator = false;

bool before(const void* u, const void* v, int a, int b) {
    return strict_comparator ? !sort_compare_hook(u, v, b, a) : sort_compare_hook(u, v, a, b);
}

void sort_part(void* u, void* v, int p, int q) {
    while (p < q) {
        int a = p;
        int b = q;
        for (;;) {
            // A comparator that says "no" to everything, itself included,
            // would walk the scans off the part; they stop at its ends.
            while (b > p && !before(u, v, b, p)) --b;
            while (a < q && !before(u, v, p, a)) ++a;
            if (a >= b) break;
            sort_swap_hook(u, v, a, b);
            ++a;
            --b;
        }
        if (b >= q) b = q - 1; // the part must shrink
        // The smaller part recursively, the larger one in this loop.
        if (b - p < q - b) {
            sort_part(u, v, p, b);
            p = b + 1;
        } else {
            sort_part(u, v, b + 1, q);
            q = b;
        }
    }
}

} // namespace

void sort_with_callbacks(void* u, void* v, int first, int last) {
    if (!sort_compare_hook || !sort_swap_hook || !u || !v || first >= last) return;
    strict_comparator = !sort_compare_hook(u, v, first, first);
    sort_part(u, v, first, last);
}
