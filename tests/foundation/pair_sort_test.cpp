/*
 * Checks that sort_pairs orders an inclusive index range by key, moves each value along with its
 * key and leaves neighbouring pairs alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/pair_sort.h"

TEST(SortPairs, ThreeKeys) {
    sort_pair pairs[] = {{3, 30}, {1, 10}, {2, 20}};
    sort_pairs(pairs, 0, 2);
    EXPECT_EQ(pairs[0].key, 1);
    EXPECT_EQ(pairs[0].value, 10);
    EXPECT_EQ(pairs[1].key, 2);
    EXPECT_EQ(pairs[1].value, 20);
    EXPECT_EQ(pairs[2].key, 3);
    EXPECT_EQ(pairs[2].value, 30);
}

// Every length through the insertion-sort and quicksort paths, with repeated
// keys and a sub-range inside guard pairs that must stay put.
TEST(SortPairs, SortsOnlyTheRangeKeepingEachValueWithItsKey) {
    uint32_t seed = 12345;
    // The unsigned product wraps at 32 bits, and the fixed seed gives the same keys on each run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int length = 0; length <= 70; length++) {
        for (int spread : {3, 1000}) {
            std::vector<sort_pair> pairs(length + 2);
            // These keys are below any generated one, so a sort that strayed over the back guard
            // would pull it forward.
            pairs.front() = {-99, -1};
            pairs.back() = {-99, -2};
            for (int i = 1; i <= length; i++) {
                // The shift drops the low bits, which repeat quickly in such a generator. Spread 3
                // gives keys -1 to 1, spread 1000 gives -500 to 499.
                int32_t key = static_cast<int32_t>((next() >> 8) % spread) - spread / 2;
                pairs[i] = {key, key * 7 + 1};
            }
            // Length 0 passes the range 1 to 0, which must count as empty.
            sort_pairs(pairs.data(), 1, length);
            ASSERT_EQ(pairs.front().value, -1);
            ASSERT_EQ(pairs.back().value, -2);
            for (int i = 1; i <= length; i++) {
                ASSERT_EQ(pairs[i].value, pairs[i].key * 7 + 1);
                if (i > 1) {
                    ASSERT_LE(pairs[i - 1].key, pairs[i].key) << length;
                }
            }
        }
    }
    std::vector<sort_pair> sorted;
    for (int i = 0; i < 200; i++) sorted.push_back({i, i});
    sort_pairs(sorted.data(), 0, 199);
    for (int i = 0; i < 200; i++) ASSERT_EQ(sorted[i].key, i);
    // Ordered and reversed input are the classic bad cases for a quicksort's choice of pivot.
    std::reverse(sorted.begin(), sorted.end());
    sort_pairs(sorted.data(), 0, 199);
    for (int i = 0; i < 200; i++) ASSERT_EQ(sorted[i].key, i);
}
