// The flavour deal and the random names over the shipped kinds and name files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "lib/started_lib.h"
#include "objects/flavours.h"
#include "objects/object_flags.h"
#include "objects/random_names.h"
#include "player/player_record.h"
#include "support/saved_globals.h"

namespace {

// Each tval is a class of its own: flavours are exchanged between kinds of the same tval and never
// across two.
constexpr int dealt_tvals[] = {40, 45, 55, 65, 66, 70, 75};

// The shipped data is loaded once for the suite, while the seed and the random generator's state
// are held per test, because gtest builds a new fixture object for each one.
struct ShippedFlavours : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{flavour_seed, random_state, lcg_mode, lcg_state};

    // What every kind shows after a deal from the seed: its flavour's index and text.
    static std::vector<std::string> deal(uint32_t seed) {
        // The deal takes no argument and reads this global, so the seed has to be set first.
        flavour_seed = seed;
        assign_object_flavours();
        // Entry 0 stays empty because kinds are counted from 1, so it never adds to the
        // differences between two deals.
        std::vector<std::string> shown(kind_info_count);
        for (int k = 1; k < kind_info_count; ++k) {
            // A kind's flavour is the index of the kind whose text it shows. Keeping the index
            // beside the text tells two flavours apart even if their texts are equal.
            const int flavour = kind_info_array[k].flavour;
            shown[k] = std::to_string(flavour) + ":" + flavour_text_of_kind(flavour);
        }
        return shown;
    }
};

TEST_F(ShippedFlavours, TheDealRepeatsFromTheSeedAndDiffersBetweenSeeds) {
    const std::vector<std::string> first = deal(0x1234567);
    const std::vector<std::string> second = deal(0x0badcafe & 0xFFFFFFF);
    // Dealing another seed in between shows that the result depends on the seed and not on what
    // the previous deal left behind.
    EXPECT_EQ(deal(0x1234567), first) << "a character sees the same flavours every session";
    int differing = 0;
    for (size_t k = 0; k < first.size(); ++k) differing += first[k] != second[k];
    EXPECT_GT(differing, 100) << "another character sees other flavours";
}

TEST_F(ShippedFlavours, EachClassDealsItsOwnFlavoursOnceAndFixedFlavoursStay) {
    int fixed = 0;
    for (uint32_t seed : {1u, 77u, 0xFFFFFFFu}) {
        deal(seed);
        for (int tval : dealt_tvals) {
            // For each kind of the class, own takes its index and dealt the index of the flavour
            // it received.
            std::multiset<int> dealt;
            std::set<int> own;
            for (int k = 1; k < kind_info_count; ++k) {
                const kind_info& kind = kind_info_array[k];
                if (kind.tval != tval || kind.flavour_text == 0) continue;
                own.insert(k);
                dealt.insert(kind.flavour);
                if (kind_has_flag(kind, object_flag_named("FIXED_FLAVOR"))) {
                    ++fixed;
                    EXPECT_EQ(kind.flavour, k) << "a fixed flavour is the kind's own";
                }
                EXPECT_FALSE(kind.aware) << k;
                EXPECT_EQ(kind_info_array[kind.flavour].tval, tval);
            }
            // Each kind adds one entry to both sides, so equal sets mean the deal is a
            // permutation. If kinds 5, 6 and 7 received 6, 6 and 7, the set would be 6 and 7 and
            // the missing 5 would fail.
            EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()), own) << "tval " << tval;
            EXPECT_EQ(dealt.size(), own.size()) << "no flavour shown twice, tval " << tval;
        }
    }
    // Proves that the check inside the loop ran at least once; without a fixed flavour in the data
    // it would pass by never being reached.
    EXPECT_GT(fixed, 0) << "the shipped kinds have a fixed flavour to keep";
}

TEST_F(ShippedFlavours, KindsWithoutAFlavourAreAwareFromTheStart) {
    deal(99);
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        // Unnamed entries are gaps in the numbering and promise nothing.
        if (!kind.name) continue;
        EXPECT_EQ(kind.aware != 0, kind.flavour_text == 0) << k;
        EXPECT_EQ(kind.aware_means_known != 0, kind_is_easy_know(k)) << k;
    }
}

TEST_F(ShippedFlavours, ScrollTitlesAreMadeAndNeverAlike) {
    for (uint32_t seed : {5u, 6u}) {
        deal(seed);
        // Made anew for each seed, so a title may return in another deal but not within one.
        std::set<std::string> starts;
        for (int k = 1; k < kind_info_count; ++k) {
            if (kind_info_array[k].tval != 70 || !kind_info_array[k].flavour_text) continue;
            // The text is asked for by the kind's own index, not by its dealt flavour. As the deal
            // is a permutation within the class, this still visits each title once.
            const std::string title = flavour_text_of_kind(k);
            ASSERT_FALSE(title.empty()) << k;
            EXPECT_NE(title, "*syllables*");
            // Stricter than comparing whole titles: two that differ only after their first 8 bytes
            // count as alike. The insert reports false when the start is already there.
            EXPECT_TRUE(starts.insert(title.substr(0, 8)).second) << title;
        }
        EXPECT_GT(starts.size(), 10u);
    }
}

// A name in 『』 with something between, of double-byte characters only.
void expect_enclosed_japanese(const std::string& name) {
    const std::string open = "『", close = "』";
    // The sizes come from the strings, so the check holds however many bytes a bracket takes. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_GT(name.size(), open.size() + close.size()) << name;
    EXPECT_EQ(name.substr(0, open.size()), open) << name;
    EXPECT_EQ(name.substr(name.size() - close.size()), close) << name;
    // Steps by whole characters, so a second byte is never mistaken for a character of its own.
    for (const char* p = name.c_str(); *p; p += sjis_char_length(p))
        EXPECT_EQ(sjis_char_length(p), 2) << name;
}

TEST_F(ShippedFlavours, RandomNamesComeFromTheNameFiles) {
    std::map<std::string, std::set<std::string>> names;
    for (int i = 0; i < 30; ++i) {
        char out[80];
        make_random_name_japanese(out, sizeof out);
        expect_enclosed_japanese(out);
        names["japanese"].insert(out);
        make_random_name_syllables(out, sizeof out);
        expect_enclosed_japanese(out);
        names["syllables"].insert(out);
        make_random_ring_name(out, sizeof out);
        expect_enclosed_japanese(out);
        names["ring"].insert(out);
    }
    // Thirty draws need 11 different names from each maker, which allows for chance repeats but
    // catches a maker that is stuck on a few.
    for (const auto& [maker, made] : names) EXPECT_GT(made.size(), 10u) << maker;
}

}  // namespace
