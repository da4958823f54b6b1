/*
 * Exercises the table from which random object kinds are drawn, together with kind lookup, plain
 * object set-up and the test for kinds fit for good drops. The fixture adds kinds with pairs of
 * depth and rarity; build_object_alloc_table() turns those pairs into entries sorted by depth, and
 * draws() tallies what comes out at a level. A filter hook affects draws only after
 * apply_kind_filter_to_alloc() has run, so the order is add, build, filter, draw. Kind 0 means
 * that nothing was found.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "support/object_tables.h"
#include "support/saved_globals.h"

namespace {

struct KindAllocationTest : ::testing::Test {
    object_tables tables;
    saved_globals kept{kind_filter_hook, making_chest_contents, random_state, lcg_mode, game_under_way};

    void SetUp() override {
        seed_random(77);
        lcg_mode = 0;
    }

    // A kind of that class with allocation pairs (depth, rarity).
    int add(int tval, std::initializer_list<std::pair<int, int>> pairs) {
        // The table size serves as the sub-kind, so kinds added through here differ even within
        // one class.
        const int k = tables.add_kind(tval, static_cast<int>(tables.kinds.size()));
        int i = 0;
        // Pairs fill the arrays in the order given, and both numbers are stored in 8 bits, so 255
        // is the largest depth or rarity.
        for (auto [depth, rarity] : pairs) {
            tables.kinds[k].alloc_depth[i] = static_cast<uint8_t>(depth);
            tables.kinds[k].alloc_chance[i] = static_cast<uint8_t>(rarity);
            ++i;
        }
        return k;
    }

    // How often each kind comes out of draws at the level.
    std::map<int, int> draws(int level, int times) {
        std::map<int, int> seen;
        // Failed draws are counted too, under key 0.
        for (int i = 0; i < times; ++i) ++seen[draw_object_kind_by_level(level)];
        return seen;
    }
};

TEST_F(KindAllocationTest, EntriesGroupedByDepthWithChancesFromRarity) {
    const int deep_and_shallow = add(23, {{30, 1}, {5, 2}});
    const int town = add(75, {{0, 3}});
    // The first pair has rarity 0 and makes no entry; the second makes one with chance 0. Together
    // with two entries for the first kind and one for each town kind, that gives the five expected
    // below.
    const int never = add(75, {{0, 0}, {2, 255}});
    const int second_town = add(80, {{0, 1}});
    build_object_alloc_table();

    ASSERT_EQ(kind_alloc_count, 5) << "a rarity of 0 gives no entry";
    struct {
        int kind, level, chance;
    } expected[] = {
        {town, 0, 33}, {second_town, 0, 100}, {never, 2, 0}, {deep_and_shallow, 5, 50}, {deep_and_shallow, 30, 100},
    };
    for (int i = 0; i < 5; ++i) {
        const kind_alloc_entry& e = kind_alloc_table[i];
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(e.level, expected[i].level) << i;
        EXPECT_EQ(e.base_chance, expected[i].chance) << i;
        EXPECT_EQ(e.filtered_chance, e.base_chance) << i;
    }
    // The rarity-255 entry can never come out.
    EXPECT_EQ(draws(2, 500).count(never), 0u);
}

TEST_F(KindAllocationTest, LevelZeroDrawsOnlyTownEntries) {
    const int town = add(75, {{0, 1}});
    const int deep = add(75, {{1, 1}});
    build_object_alloc_table();
    EXPECT_EQ(draws(0, 2000), (std::map<int, int>{{town, 2000}}));
    // Above level 0 the deeper kind is a candidate, and the deeper of two
    // picks favours it.
    const std::map<int, int> seen = draws(1, 2000);
    EXPECT_GT(seen.at(deep), seen.at(town));
}

bool not_a_potion(int kind) { return kind_info_array[kind].tval != 75; }

TEST_F(KindAllocationTest, NothingToDrawGivesNoKind) {
    const int chest = add(7, {{0, 1}});
    add(75, {{0, 1}});
    const int arrows = add(17, {{10, 1}});
    build_object_alloc_table();

    // The good-object filter at a level of unworthy kinds only.
    kind_filter_hook = kind_is_worthy;
    apply_kind_filter_to_alloc();
    // Chest and potion are the candidates at level 0 and neither is worthy, so the draw gives 0
    // instead of falling back on an unworthy kind. At level 10 the arrows qualify.
    EXPECT_EQ(draws(0, 200), (std::map<int, int>{{0, 200}}));
    EXPECT_EQ(draws(10, 200), (std::map<int, int>{{arrows, 200}}));

    // A chest's contents are never a chest, even when only a chest is left.
    kind_filter_hook = not_a_potion;
    apply_kind_filter_to_alloc();
    // Read at each draw, unlike the filter: switching it on and off needs no new apply call. The
    // arrows, at depth 10, are out of reach here.
    making_chest_contents = 1;
    EXPECT_EQ(draws(0, 200), (std::map<int, int>{{0, 200}}));
    making_chest_contents = 0;
    EXPECT_EQ(draws(0, 200), (std::map<int, int>{{chest, 200}}));

    kind_filter_hook = nullptr;
    apply_kind_filter_to_alloc();
    EXPECT_EQ(draws(0, 400).size(), 2u);
    EXPECT_EQ(draw_object_kind_by_level(-1), 0) << "no level below the town";
}

// Four pairs for each of 9000 kinds: more entries than 16 bits count.
TEST_F(KindAllocationTest, LargeTablesKeepEveryEntry) {
    for (int k = 0; k < 9000; ++k) add(75, {{0, 1}, {k % 40, 2}, {39, 4}, {20, 100}});
    build_object_alloc_table();
    ASSERT_EQ(kind_alloc_count, 36000);
    // Kind 9000 was added with k = 8999, and 8999 % 40 = 39, so it has two entries at level 39, of
    // chance 50 and 25. The one from its later pair comes last.
    const kind_alloc_entry& last = kind_alloc_table[kind_alloc_count - 1];
    EXPECT_EQ(last.kind, 9000);
    EXPECT_EQ(last.level, 39);
    EXPECT_EQ(last.base_chance, 25);
    for (int32_t i = 1; i < kind_alloc_count; ++i)
        ASSERT_LE(kind_alloc_table[i - 1].level, kind_alloc_table[i].level) << i;
}

std::string hex(const char* text) {
    std::string out;
    char pair[3];
    // Bytes are read as unsigned because a negative char would be widened and print as FFFFFF..,
    // which the three-byte buffer cuts to the wrong digits.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        std::snprintf(pair, sizeof pair, "%02X", *p);
        out += pair;
    }
    return out;
}

void hex_quit(const char* text) { std::fprintf(stderr, "QUIT[%s]\n", hex(text ? text : "").c_str()); }

// The town's stores need kinds of depth 0.
TEST_F(KindAllocationTest, NoTownKindIsFatal) {
    add(75, {{1, 1}, {0, 0}});
    // The statement runs in a child process whose error output is matched as a pattern. Hex digits
    // keep the Japanese text plain ASCII there, and the hook set inside the child does not reach
    // the other tests.
    EXPECT_EXIT(
        {
            quit_hook = hex_quit;
            build_object_alloc_table();
        },
        ::testing::ExitedWithCode(255), "QUIT\\[" + hex("町のアイテムがない！") + "\\]");
}

TEST_F(KindAllocationTest, KindLookupByClassAndSubKind) {
    game_under_way = 1;
    clear_message_log();
    const int ring_a = tables.add_kind(45, 3);
    const int ring_b = tables.add_kind(45, 4);
    // A second kind with the same pair as ring_a: an exact lookup ignores it, but the sub-kind
    // 255, which picks among a whole class, can return it.
    tables.add_kind(45, 3);
    const int lone_wand = tables.add_kind(65, 9);

    EXPECT_EQ(kind_index_for_tval_sval(45, 3), ring_a) << "the first of a pair";
    EXPECT_EQ(kind_index_for_tval_sval(45, 4), ring_b);
    EXPECT_EQ(kind_index_for_tval_sval(65, 255), lone_wand);
    std::set<int> any_ring;
    for (int i = 0; i < 300; ++i) any_ring.insert(kind_index_for_tval_sval(45, 255));
    EXPECT_EQ(any_ring.size(), 3u) << "each ring kind comes out";
    EXPECT_EQ(message_log_count(), 0);

    EXPECT_EQ(kind_index_for_tval_sval(66, 255), 0);
    EXPECT_EQ(message_log_count(), 0) << "a class without kinds says nothing";
    // The class exists but the sub-kind does not, and that case is logged, unlike a class with no
    // kinds.
    EXPECT_EQ(kind_index_for_tval_sval(45, 77), 0);
    EXPECT_STREQ(message_text_by_age(0), "アイテムがない (45,77)");
}

TEST_F(KindAllocationTest, PlainObjectsCopyTheirKind) {
    const int k = tables.add_kind(23, 4, 120);
    kind_info& kind = tables.kinds[k];
    kind.pval = 2;
    kind.weight = 150;
    kind.to_h = -1;
    kind.to_d = 3;
    kind.to_a = 4;
    kind.ac = 5;
    kind.dice = 2;
    kind.sides = 6;
    object_record o;
    // A stale mark is planted first, so the check for zero proves that the record is wiped before
    // the kind is copied in.
    o.marks = mark_seen;
    init_object_from_kind(&o, k);
    EXPECT_EQ(o.kind, k);
    EXPECT_EQ(o.tval, 23);
    EXPECT_EQ(o.sval, 4);
    EXPECT_EQ(o.pval, 2);
    EXPECT_EQ(o.number, 1);
    EXPECT_EQ(o.wgt, 150);
    EXPECT_EQ(o.to_h, -1);
    EXPECT_EQ(o.to_d, 3);
    EXPECT_EQ(o.to_a, 4);
    EXPECT_EQ(o.ac, 5);
    EXPECT_EQ(o.dice, 2);
    EXPECT_EQ(o.sides, 6);
    EXPECT_EQ(o.ident, 0);
    EXPECT_EQ(o.marks, 0) << "the record starts from zero";

    // Where the first kind was given 120, this one is given 0, and it carries the CURSED flag; the
    // object starts out both broken and cursed.
    const int cursed_free = tables.add_kind(45, 1, 0);
    set_kind_flag(tables.kinds[cursed_free], object_flag_named("CURSED"));
    init_object_from_kind(&o, cursed_free);
    EXPECT_EQ(o.ident, ident_broken | ident_cursed);

    // 5000 lies past the end of the kind table, and the record is left as no object.
    init_object_from_kind(&o, 5000);
    EXPECT_EQ(o.kind, 0) << "no kind, no object";
}

TEST_F(KindAllocationTest, WorthyKindsForGoodDrops) {
    struct {
        int tval, sval, to_h, to_d, to_a;
        bool worthy;
    } cases[] = {
        {17, 0, -5, -5, 0, true},  {18, 0, 0, 0, 0, true},    {16, 0, 0, 0, 0, false},
        {23, 1, 0, 0, 0, true},    {21, 1, -1, 0, 0, false},  {19, 1, 0, -2, 0, false},
        {36, 1, 0, 0, 0, true},    {34, 1, 0, 0, -1, false},  {40, 8, 0, 0, 0, true},
        {40, 15, 0, 0, 0, true},   {40, 22, 0, 0, 0, true},   {40, 9, 0, 0, 0, false},
        {45, 31, 0, 0, 0, true},   {45, 30, 0, 0, 0, false},  {90, 1, 0, 0, 0, true},
        {91, 0, 0, 0, 0, false},   {75, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const int k = tables.add_kind(c.tval, c.sval);
        tables.kinds[k].to_h = static_cast<int16_t>(c.to_h);
        tables.kinds[k].to_d = static_cast<int16_t>(c.to_d);
        tables.kinds[k].to_a = static_cast<int16_t>(c.to_a);
        EXPECT_EQ(kind_is_worthy(k), c.worthy) << c.tval << ":" << c.sval;
    }
    EXPECT_FALSE(kind_is_worthy(0));
}

}  // namespace
