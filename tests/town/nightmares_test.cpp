// Nightmares: the power a saving throw is made against, the cascade of fates
// over many throws at an even chance (each fate reached, and each doing only
// its own harm), hallucination taking every harm away, a mind that has every
// lasting madness already, and which horrors a nightmare is drawn from.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_fixture.h"
#include "player/mutations.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "town/nightmares.h"

namespace {

struct Nightmares : MonsterTest {
    int horror = 0;

    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({"#####", "#.@.#", "#####"}));
        horror = add_race({.name = "這いよる影", .level = 30, .flags = {"UNIQUE", "ELDRITCH_HORROR"}});
    }

    // A fresh mind: unsustained, unresisting wits of 18, saving skill 40
    // against the unique's power of 80, an even chance each throw.
    void fresh_mind() {
        player = player_record{};
        player.skip_more_prompts = 1;
        player.level = 10;
        player.skill_save = 40;
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 18;
        clear_message_log();
    }

    static bool said(const std::string& text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (message_text_by_age(age) == text) return true;
        return false;
    }
    static bool said_part(const std::string& text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (std::string(message_text_by_age(age)).find(text) != std::string::npos) return true;
        return false;
    }
};

// Power by level, uniqueness and company; the save chance is skill x 100 / power.
TEST_F(Nightmares, PowerOfTheHorror) {
    struct row {
        int level;
        std::initializer_list<std::string_view> flags;
        int power;
    };
    const row rows[] = {
        {30, {"UNIQUE", "ELDRITCH_HORROR"}, 80},   // 40 doubled: skill 40 saves one time in two
        {30, {"ELDRITCH_HORROR"}, 40},
        {31, {"FRIENDS", "ELDRITCH_HORROR"}, 20},  // 41 halved, rounded down
        {0, {"FRIENDS"}, 5},
        {10, {"UNIQUE", "FRIENDS"}, 40},          // uniqueness wins over company
    };
    for (const row& r : rows) {
        const int race = add_race({.name = "影", .level = r.level, .flags = r.flags});
        EXPECT_EQ(nightmare_power(race), r.power) << r.level;
    }
}

// A skill of 0 never saves: the dream always ends at the second throw, in
// confusion; a skill at the power always saves at the first.
TEST_F(Nightmares, NoSaveAndSureSave) {
    for (int seed = 1; seed <= 50; ++seed) {
        fresh_mind();
        player.skill_save = 0;
        seed_random(static_cast<uint32_t>(seed));
        suffer_nightmare(horror);
        EXPECT_TRUE(said_part("這いよる影の顔を見てしまった！")) << seed;
        EXPECT_GE(player.timed_confused, 4) << seed;
        EXPECT_LE(player.timed_confused, 7) << seed;
        EXPECT_EQ(player.stat_cur[stat_int], 18) << seed;
        EXPECT_EQ(player.mutations, 0u) << seed;
        EXPECT_NE(race_info_array[horror].known_flags[1], 0u) << "the lore learns the horror";

        fresh_mind();
        player.skill_save = 80;
        suffer_nightmare(horror);
        EXPECT_TRUE(said("夢の中で這いよる影に追いかけられた。")) << seed;
        EXPECT_EQ(player.timed_confused, 0);
    }
}

// Over many dreams at an even chance every fate of the cascade comes, and
// each does its own harm and no other.
TEST_F(Nightmares, CascadeOfFates) {
    std::map<std::string, int> seen;
    for (int seed = 1; seed <= 4000; ++seed) {
        fresh_mind();
        player.free_action = 0;
        seed_random(static_cast<uint32_t>(seed));
        suffer_nightmare(horror);
        const bool chased = said("夢の中で這いよる影に追いかけられた。");
        const bool int_lost = player.stat_cur[stat_int] < 18, wis_lost = player.stat_cur[stat_wis] < 18;
        const bool max_lost = player.stat_max[stat_int] < 18 || player.stat_max[stat_wis] < 18;
        const std::string at = "seed " + std::to_string(seed);
        std::string fate;
        if (chased) fate = "chased";
        else if (player.mutations) fate = "madness";
        else if (said("あまりの恐怖に全てのことを忘れてしまった！")) fate = "amnesia";
        else if (said("以前より正気でなくなった気がする。")) fate = "sanity";
        else if (player.timed_paralyzed) fate = "brain smash";
        else if (int_lost || wis_lost) fate = "drain";
        else if (player.timed_confused) fate = "confusion";
        ASSERT_FALSE(fate.empty()) << at;
        ++seen[fate];

        if (fate == "chased" || fate == "amnesia" || fate == "madness" || fate == "sanity" || fate == "drain") {
            EXPECT_EQ(player.timed_confused, 0) << at << " " << fate;
            EXPECT_EQ(player.timed_image, 0) << at << " " << fate;
        }
        if (fate == "chased" || fate == "confusion" || fate == "amnesia" || fate == "madness") {
            EXPECT_FALSE(int_lost || wis_lost) << at << " " << fate;
        }
        if (fate == "drain") {
            EXPECT_TRUE(int_lost && wis_lost) << at;
            EXPECT_FALSE(max_lost) << at;
        }
        if (fate == "sanity") {
            EXPECT_TRUE(max_lost) << at;
            EXPECT_TRUE(int_lost && wis_lost) << at;
        }
        if (fate == "brain smash") {
            EXPECT_GE(player.timed_paralyzed, 4) << at;
            EXPECT_GE(player.timed_confused, 4) << at;
            EXPECT_TRUE(int_lost && wis_lost) << at;
            EXPECT_GE(player.timed_image, 150) << at;
        }
        if (fate == "madness") {
            const uint32_t mental =
                mutation_moronic | mutation_cowardice | mutation_hallucination | mutation_berserk_fits;
            EXPECT_EQ(player.mutations & ~mental, 0u) << at;
            EXPECT_EQ(__builtin_popcount(player.mutations), 1) << at;
        }
    }
    for (const char* fate : {"chased", "confusion", "drain", "brain smash", "sanity", "amnesia", "madness"})
        EXPECT_GT(seen[fate], 0) << fate;
    // The first throw is even: about half the dreams are only chases.
    EXPECT_GT(seen["chased"], 1700);
    EXPECT_LT(seen["chased"], 2300);
}

// While hallucinating the horror is a joke: no wits and no mind are lost,
// only the visions last longer now and then.
TEST_F(Nightmares, HallucinationTakesTheHarmAway) {
    int longer = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        fresh_mind();
        player.skill_save = 0;
        player.timed_image = 20;
        seed_random(static_cast<uint32_t>(seed));
        suffer_nightmare(horror);
        EXPECT_TRUE(said_part("這いよる影の顔を見てしまった！")) << seed;
        EXPECT_EQ(player.stat_cur[stat_int], 18);
        EXPECT_EQ(player.stat_max[stat_wis], 18);
        EXPECT_EQ(player.mutations, 0u);
        EXPECT_EQ(player.timed_confused, 0);
        EXPECT_GE(player.timed_image, 20);
        EXPECT_LE(player.timed_image, 20 + 30); // 1 + a roll below the level
        if (player.timed_image > 20) ++longer;
    }
    EXPECT_GT(longer, 50);
    EXPECT_LT(longer, 150);
}

// A mind that has every lasting madness, or resists fear and chaos in place
// of two, gains nothing when every later throw is made.
TEST_F(Nightmares, NothingLeftToLose) {
    struct row {
        uint32_t mutations;
        bool resist_fear, resist_chaos;
    };
    const row rows[] = {
        {mutation_moronic | mutation_berserk_fits | mutation_cowardice | mutation_hallucination, false, false},
        {mutation_moronic | mutation_berserk_fits, true, true},
    };
    for (const row& r : rows) {
        int mad_ends = 0;
        for (int seed = 1; seed <= 3000; ++seed) {
            fresh_mind();
            player.mutations = r.mutations;
            player.resist_fear = r.resist_fear;
            player.resist_chaos = r.resist_chaos;
            seed_random(static_cast<uint32_t>(seed));
            suffer_nightmare(horror);
            EXPECT_EQ(player.mutations, r.mutations) << seed;
            const bool harmed = player.timed_confused || player.stat_cur[stat_int] < 18 ||
                                player.stat_cur[stat_wis] < 18 || said("夢の中で這いよる影に追いかけられた。") ||
                                said("あまりの恐怖に全てのことを忘れてしまった！");
            if (!harmed) ++mad_ends;
        }
        EXPECT_GT(mad_ends, 0) << "the last stage was reached";
    }
}

// Horrors above the player's level only; not at it, not the plain monsters.
TEST_F(Nightmares, WhichHorrorsVisit) {
    const int plain = add_race({.name = "野犬", .level = 40});
    const int level_ten = add_race({.name = "影の子", .level = 10, .flags = {"ELDRITCH_HORROR"}});
    player.level = 10;
    EXPECT_TRUE(nightmare_monster_filter(horror));
    EXPECT_FALSE(nightmare_monster_filter(level_ten));
    EXPECT_FALSE(nightmare_monster_filter(plain));
    EXPECT_FALSE(nightmare_monster_filter(0));
    EXPECT_FALSE(nightmare_monster_filter(race_info_count));
    player.level = 9;
    EXPECT_TRUE(nightmare_monster_filter(level_ten));
    // A race outside the table brings no dream at all.
    fresh_mind();
    suffer_nightmare(race_info_count + 5);
    suffer_nightmare(-1);
    EXPECT_EQ(message_log_count(), 0);
}

} // namespace
