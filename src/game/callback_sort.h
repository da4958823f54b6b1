// The in-place quicksort over two parallel arrays that the look command and
// the list screens share: it compares and swaps only through two hooks.
#pragma once

// Whether entry a may stand before entry b of the arrays u and v.
using sort_compare_fn = bool (*)(const void* u, const void* v, int a, int b);
// Exchanges entries a and b of both arrays.
using sort_swap_fn = void (*)(void* u, void* v, int a, int b);

// Every caller sets both before sorting.
extern sort_compare_fn sort_compare_hook;
extern sort_swap_fn sort_swap_hook;

// Sorts entries first..last (inclusive) of u and v. The pivot is whatever
// entry stands first in a part, so ties come out in one fixed order. Any
// comparator is safe, even one that is not a strict order: no index leaves
// first..last, and the recursion goes only into the smaller part.
void sort_with_callbacks(void* u, void* v, int first, int last);
