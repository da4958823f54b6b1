// The races of lib/edit/r_info.txt come in two parts with tests of their own:
// the shallow part (levels 0..40) and the deep part (levels 30 and deeper).
// Their shared levels 30..40 are laid out by level, so in races 264..442 the
// two parts interleave; the shallow part's races there are listed here.
#pragma once
#include <algorithm>
#include <iterator>

constexpr int shared_band_first = 264;
constexpr int shared_band_last = 442;
constexpr int last_shallow_race = 442;
constexpr int first_deep_race = 264;

constexpr int shallow_races_in_shared_band[] = {
    279, 280, 281, 282, 283, 284, 285, 300, 301, 302, 303, 304, 305, 306, 316, 317, 318,
    319, 320, 321, 322, 337, 338, 339, 340, 341, 342, 343, 357, 358, 359, 360, 361, 362,
    363, 364, 374, 375, 376, 377, 378, 379, 380, 385, 386, 387, 388, 389, 390, 398, 399,
    401, 402, 403, 404, 405, 423, 424, 425, 426, 427, 428, 438, 439, 440, 441, 442};
static_assert(std::size(shallow_races_in_shared_band) + shared_band_first == 331, "the shallow part holds 331 races");

// Whether race i (i >= 0) belongs to the shallow part; the others from 264 on are deep.
inline bool shallow_part_race(int i) {
    if (i < shared_band_first) return true;
    if (i > shared_band_last) return false;
    return std::binary_search(std::begin(shallow_races_in_shared_band), std::end(shallow_races_in_shared_band), i);
}
