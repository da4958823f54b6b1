// Objects made from the shipped kinds, egos and artifacts over many draws:
// ego and artifact rates by depth against the rules' own chances, every ego
// and every artifact within reach of the maker, each artifact made once, and
// what always comes out of a few kinds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "objects/fixed_artifacts.h"
#include "objects/kind_allocation.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_placement.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "world/level_state.h"

namespace {

constexpr int first_ordinary_artifact = 16;

struct ShippedObjectMaking : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{current_depth, object_making_level, random_state, lcg_mode, lcg_state, cheat_peek,
                       kind_filter_hook, player, pack_objects};
    std::vector<artifact_info> shipped_artifacts;
    std::vector<kind_info> shipped_kinds;
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        shipped_artifacts.assign(artifact_info_array, artifact_info_array + artifact_info_count);
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        for (int i = 0; i < artifact_info_count; ++i) artifact_info_array[i].created = 0;
        seed_random(20240811);
        lcg_mode = 0;
        cheat_peek = 0;
        player = player_record{};
        pack_objects = carried.data();
    }
    void TearDown() override {
        std::copy(shipped_artifacts.begin(), shipped_artifacts.end(), artifact_info_array);
        std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array);
    }

    static void at_depth(int depth) { current_depth = object_making_level = static_cast<int16_t>(depth); }
    static bool has4(const artifact_info& a, object_flag f) { return (a.flags4 & f.mask) != 0; }
    static int artifact_limit() { return artifact_info_count < 256 ? artifact_info_count : 256; }
};

// A binomial count within four and a half standard deviations (and one) of
// its expectation: wide enough never to fail by chance in practice, narrow
// enough to catch a chance that is off by a factor.
void expect_rate(int count, int trials, double p, const std::string& what) {
    const double band = 4.5 * std::sqrt(trials * p * (1 - p)) + 1;
    EXPECT_NEAR(count, trials * p, band) << what << ": " << count << " of " << trials << ", p " << p;
}

// Rates of a plain roll on one sword kind, derived from the rules:
//   chance1 = min(level + 10, 75), chance2 = min(chance1 / 2, 20);
//   power 2 (great) with p2 = chance1 x chance2 / 10^4; power -2 with
//   (1 - chance1/100) x chance1/100 x chance2/100;
//   at power 2 one fixed-artifact try, passing when any artifact of the kind
//   passes its depth test (1 in 2 x levels below) and its rarity;
//   otherwise 1 in 40 a random artifact, else a good ego (the data always
//   offer one);
//   at power -2 a bad ego when a draw of 40 is below the level.
TEST_F(ShippedObjectMaking, EgoAndArtifactRatesByDepth) {
    const int sword = kind_index_for_tval_sval(23, 4);
    ASSERT_NE(sword, 0);
    std::vector<int> own;  // the artifacts of the kind
    for (int i = first_ordinary_artifact; i < artifact_limit(); ++i) {
        const artifact_info& a = artifact_info_array[i];
        if (a.name && a.tval == 23 && a.sval == 4 && !has4(a, object_flag_named("QUESTITEM"))) own.push_back(i);
    }
    ASSERT_FALSE(own.empty());
    // Five seeds of 30000 objects each, at each level.
    constexpr int trials = 150000, seed_run = 30000;
    for (int level : {1, 20, 39}) {
        SCOPED_TRACE("level " + std::to_string(level));
        at_depth(level);
        const double c1 = std::min(level + 10, 75) / 100.0, c2 = std::min(std::min(level + 10, 75) / 2, 20) / 100.0;
        double none_passes = 1;
        for (int i : own) {
            const artifact_info& a = artifact_info_array[i];
            const double depth = a.level > level ? 1.0 / (2 * (a.level - level)) : 1.0;
            none_passes *= 1 - depth / a.rarity;
        }
        const double great = c1 * c2, fixed = great * (1 - none_passes);
        const double random = great * none_passes / 40, good_ego = great * none_passes * 39 / 40;
        const double bad_ego = (1 - c1) * c1 * c2 * level / 40.0;

        int made_fixed = 0, made_random = 0, made_good = 0, made_bad = 0;
        for (int n = 0; n < trials; ++n) {
            if (n % seed_run == 0) seed_random(static_cast<uint32_t>(7919 * (n / seed_run + 1) + level));
            for (int i : own) artifact_info_array[i].created = 0;
            object_record o;
            init_object_from_kind(&o, sword);
            add_magic_to_object(&o, level, true, false, false, false);
            if (o.name1) {
                ++made_fixed;
            } else if (o.random_name) {
                ++made_random;
            } else if (o.name2) {
                ++(ego_info_array[o.name2].rating ? made_good : made_bad);
            }
        }
        expect_rate(made_fixed, trials, fixed, "fixed artifacts");
        expect_rate(made_random, trials, random, "random artifacts");
        expect_rate(made_good, trials, good_ego, "good egos");
        expect_rate(made_bad, trials, bad_ego, "bad egos");
    }
}

// Each ego of the table comes out of the maker on some base of its slot: good
// ones at power 2, bad ones from a cursed great roll, at the deepest level.
TEST_F(ShippedObjectMaking, EveryEgoCanBeMade) {
    at_depth(39);
    // The classes worn in each slot.
    const std::map<int, std::vector<int>> slot_tvals = {
        {23, {16, 17, 18}}, {24, {21, 22, 23}}, {25, {34}}, {26, {19}}, {31, {36, 37}},
        {32, {35}},         {33, {32, 33}},     {34, {31}}, {35, {30}}, {36, {20}},
    };
    std::map<int, std::vector<int>> bases;  // slot: allocated kinds of its classes
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        if (kind.name == 0 || kind.alloc_chance[0] == 0) continue;
        for (const auto& [slot, tvals] : slot_tvals)
            for (int t : tvals)
                if (kind.tval == t) bases[slot].push_back(k);
    }
    std::set<int> made;
    for (const auto& [slot, kinds] : bases) {
        for (int k : kinds) {
            for (bool cursed : {false, true}) {
                for (int n = 0; n < 500; ++n) {
                    object_record o;
                    init_object_from_kind(&o, k);
                    add_magic_to_object(&o, 39, false, true, true, cursed);
                    if (o.name2) made.insert(o.name2);
                }
            }
        }
    }
    const int limit = ego_info_count < 256 ? ego_info_count : 256;
    for (int e = 1; e < limit; ++e) {
        if (ego_info_array[e].name == 0) continue;
        EXPECT_TRUE(made.count(e)) << "ego " << e << " (" << info_string(ego_info_names, ego_info_array[e].name)
                                   << ") was never made";
    }
}

// Every artifact the maker may make comes out of it: special ones from
// nothing, the others from an object of their kind with the other artifacts
// already in the game; quest artifacts never do.
TEST_F(ShippedObjectMaking, EveryArtifactCanBeMadeAndQuestArtifactsNever) {
    at_depth(39);
    for (int i = 1; i < artifact_limit(); ++i) {
        const artifact_info& a = artifact_info_array[i];
        if (a.name == 0) continue;
        SCOPED_TRACE("artifact " + std::to_string(i));
        for (int j = 1; j < artifact_limit(); ++j) artifact_info_array[j].created = j == i ? 0 : 1;
        const bool quest = has4(a, object_flag_named("QUESTITEM"));
        const bool special = has4(a, object_flag_named("INSTA_ART"));
        const int kind = kind_index_for_tval_sval(a.tval, a.sval);
        ASSERT_NE(kind, 0);
        bool made = false;
        for (int n = 0; n < 3000 && !made; ++n) {
            object_record o;
            if (special) {
                o = object_record{};
                if (!try_special_artifact(&o)) continue;
            } else {
                init_object_from_kind(&o, kind);
            }
            add_magic_to_object(&o, 39, true, true, true, false);
            made = o.name1 == i;
            if (made) {
                EXPECT_EQ(o.tval, a.tval);
                EXPECT_EQ(o.sval, a.sval);
                EXPECT_EQ(artifact_info_array[i].created, 1);
            }
        }
        EXPECT_EQ(made, !quest || special);
    }
}

// Thousands of great objects at the deepest level hold each artifact at most
// once, and each one made is marked made.
TEST_F(ShippedObjectMaking, FixedArtifactsAreMadeOnce) {
    at_depth(39);
    std::map<int, int> times;
    int special = 0;
    for (int n = 0; n < 20000; ++n) {
        object_record o{};
        ASSERT_TRUE(create_random_object(&o, true, true));
        if (!o.name1) continue;
        ++times[o.name1];
        special += (artifact_info_array[o.name1].flags4 & object_flag_named("INSTA_ART").mask) != 0;
        EXPECT_EQ(artifact_info_array[o.name1].created, 1);
    }
    EXPECT_GT(times.size(), 40u) << "most of the artifacts turn up";
    EXPECT_GT(special, 0);
    for (const auto& [artifact, count] : times) EXPECT_EQ(count, 1) << "artifact " << artifact;

    // In the town none is made at all.
    for (int i = 0; i < artifact_info_count; ++i) artifact_info_array[i].created = 0;
    at_depth(0);
    for (int n = 0; n < 3000; ++n) {
        object_record o{};
        ASSERT_TRUE(create_random_object(&o, true, true));
        ASSERT_EQ(o.name1, 0);
    }
}

TEST_F(ShippedObjectMaking, SomeKindsAlwaysComeOutTheSame) {
    at_depth(20);
    const int light = kind_index_for_tval_sval(39, 2);
    ASSERT_NE(light, 0);
    for (int n = 0; n < 50; ++n) {
        object_record o;
        init_object_from_kind(&o, light);
        add_magic_to_object(&o, 20, false, false, false, n % 2 == 1);
        EXPECT_NE(o.random_name, 0) << "this light is always a random artifact";
    }
}

}  // namespace
