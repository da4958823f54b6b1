/*
 * Checks the wording that name_of gives a monster record for a mode of bit flags, across sex,
 * uniqueness, visibility and pet status. The fixture adds four races, and as() builds a loose
 * record that goes straight to name_of without being placed on the level. Setting
 * player.timed_image turns on hallucination, after which names are drawn at random, so two of
 * those tests repeat the call and judge the collected results.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "monster_events_fixture.h"

namespace {

struct MonsterNamesTest : MonsterEventTest {
    int orc = 0, king = 0, queen = 0, slime = 0;
    void SetUp() override {
        MonsterEventTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%",
            "%.a.b.@%",
            "%%%%%%%%",
        }));
        // The races differ in what the wording depends on: a male, a male unique, a female unique
        // and one without a sex flag. Exactly two are not unique, orc and slime, and the
        // hallucination tests count on that.
        orc = add_race({.name = "オーク", .symbol = 'o', .flags = {"MALE"}});
        king = add_race({.name = "黒王", .symbol = 'p', .flags = {"UNIQUE", "MALE"}});
        queen = add_race({.name = "蜘蛛女王", .symbol = 'S', .flags = {"UNIQUE", "FEMALE"}});
        slime = add_race({.name = "スライム", .symbol = 'j'});
    }

    // Value-initialised, so fields not set here are zero, and the record stays out of
    // monster_list.
    monster_record as(int race, bool visible, bool pet = false) {
        monster_record m{};
        m.race = static_cast<int16_t>(race);
        m.visible = visible;
        if (pet) m.status |= status_pet;
        return m;
    }
};

// Mode bits combine: 0x52 is 0x40 + 0x10 + 0x02, so a seen orc is treated as unseen, gets a
// pronoun by sex and takes the possessive, 彼の.
TEST_F(MonsterNamesTest, EveryFormOnATableOfRaces) {
    const struct {
        int race;
        bool visible, pet;
        int mode;
        const char* expected;
    } cases[] = {
        // Seen: the name, possessive, reflexive.
        {orc, true, false, 0x00, "オーク"},
        {orc, true, false, 0x02, "オークの"},
        {orc, true, false, 0x03, "彼自身"},
        {queen, true, false, 0x03, "彼女自身"},
        {slime, true, false, 0x03, "それ自身"},
        {king, true, false, 0x02, "黒王の"},
        // Pets: the prefix unless 0x08; never before a unique.
        {orc, true, true, 0x00, "あなたのオーク"},
        {orc, true, true, 0x02, "あなたのオークの"},
        {orc, true, true, 0x08, "オーク"},
        {king, true, true, 0x00, "黒王"},
        {queen, true, true, 0x02, "蜘蛛女王の"},
        // Unseen, without a pronoun: something.
        {orc, false, false, 0x00, "何か"},
        {orc, false, false, 0x02, "何かの"},
        {orc, false, false, 0x03, "何か自身"},
        {orc, false, false, 0x07, "それ自身"},
        {orc, false, true, 0x00, "何か"},
        // Unseen with 0x10: pronouns by sex.
        {orc, false, false, 0x10, "彼"},
        {orc, false, false, 0x11, "彼"},
        {orc, false, false, 0x12, "彼の"},
        {orc, false, false, 0x13, "彼自身"},
        {orc, false, false, 0x14, "誰か"},
        {orc, false, false, 0x16, "誰かの"},
        {orc, false, false, 0x17, "彼自身"},
        {queen, false, false, 0x10, "彼女"},
        {queen, false, false, 0x12, "彼女の"},
        {queen, false, false, 0x13, "彼女自身"},
        {queen, false, false, 0x14, "誰か"},
        {queen, false, false, 0x16, "誰かの"},
        {queen, false, false, 0x17, "彼女自身"},
        {slime, false, false, 0x12, "何かの"},
        {slime, false, false, 0x17, "それ自身"},
        // Seen with 0x20: the pronoun; 0x10 alone does nothing when seen.
        {orc, true, false, 0x20, "彼"},
        {orc, true, false, 0x22, "彼の"},
        {queen, true, false, 0x23, "彼女自身"},
        {orc, true, false, 0x10, "オーク"},
        {orc, false, false, 0x20, "何か"},
        // 0x80 treats as seen, 0x40 as unseen.
        {orc, false, false, 0x80, "オーク"},
        {orc, false, true, 0x80, "あなたのオーク"},
        {orc, false, true, 0x88, "オーク"},
        {orc, true, false, 0x40, "何か"},
        {orc, true, false, 0x52, "彼の"},
    };
    for (const auto& c : cases) {
        // std::hex comes after the race, so only the mode is printed in hex, as the table writes
        // it.
        EXPECT_EQ(name_of(as(c.race, c.visible, c.pet), c.mode), c.expected)
            << "race " << c.race << " visible " << c.visible << " pet " << c.pet << " mode " << std::hex << c.mode;
    }
}

TEST_F(MonsterNamesTest, HallucinationNamesAnotherRaceThatIsNotUnique) {
    player.timed_image = 10;
    std::set<std::string> seen;
    // Enough draws for both names to turn up, so the set can be compared for equality.
    for (int i = 0; i < 200; ++i) seen.insert(name_of(as(king, true)));
    // No silly-name file: always the name of the table's non-unique races.
    EXPECT_EQ(seen, (std::set<std::string>{"オーク", "スライム"}));
    // A hallucinated unique is no unique: a pet of it gets the prefix.
    const std::string pet = name_of(as(king, true, true));
    EXPECT_TRUE(pet == "あなたのオーク" || pet == "あなたのスライム") << pet;
    // Unseen names stay unseen.
    EXPECT_EQ(name_of(as(king, false)), "何か");
}

TEST_F(MonsterNamesTest, HallucinationTakesTheSillyNamesOfTheRaceHalfOfTheTime) {
    // The entry under the king's own index must win over the N:* entry: 歌う長靴 would end in
    // ADD_FAILURE below.
    write_file("silly_j.txt", "N:" + std::to_string(king) + "\n踊るたんす\n\nN:*\n歌う長靴\n");
    player.timed_image = 10;
    int silly = 0, other = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string name = name_of(as(king, true));
        if (name == "踊るたんす") ++silly;
        else if (name == "オーク" || name == "スライム") ++other;
        else ADD_FAILURE() << name;
    }
    // At even odds 400 draws give about 200 of each kind with a standard deviation of 10, so 140
    // lies six deviations below.
    EXPECT_GT(silly, 140);
    EXPECT_GT(other, 140);
}

TEST_F(MonsterNamesTest, HallucinationAmongUniquesAloneEnds) {
    // Copying the king's flag word makes these two unique as well, leaving no race that a draw
    // could accept. A loop that waited for one would hang here.
    races[orc].flags1 = races[king].flags1;
    races[slime].flags1 = races[king].flags1;
    player.timed_image = 10;
    // Every race is unique: the draw gives up and keeps the monster's own name.
    EXPECT_EQ(name_of(as(queen, true)), "蜘蛛女王");
}

TEST_F(MonsterNamesTest, LongNamesAreCutWholeWithinTheBuffer) {
    std::string long_name;
    for (int i = 0; i < 60; ++i) long_name += "長";
    // Before any cut, in Shift_JIS, the prefix takes 8 bytes, the name 120 and the possessive 2,
    // 130 in all.
    const int giant = add_race({.name = long_name, .symbol = 'P'});
    const std::string name = name_of(as(giant, true, true), 0x02);
    EXPECT_LT(name.size(), size_t(monster_name_size));
    // The characters here take two bytes each, so an odd length would mean a cut through the
    // middle of one.
    EXPECT_EQ(name.size() % 2, 0u) << "a Shift_JIS pair was split";
    EXPECT_EQ(name.rfind("あなたの", 0), 0u);
}

}  // namespace
