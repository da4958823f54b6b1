/*
 * Checks the wipe that starts a new character, the fixed-size text fields, the choice of table
 * rows by the player's indices, and the constant race and class tables. The wipe tests point the
 * global tables at small vectors, fill them and the globals with values the wipe would not leave,
 * call it once and read everything back. The text and row tests call a setter and read the globals
 * it wrote, with inputs at and beyond the limits. The table tests need no fixture, since they only
 * read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/sjis.h"
#include "objects/pack.h"
#include "player/player_tables.h"
#include "player_fixture.h"

namespace {

// Walks the text one character at a time, by the length that sjis_char_length gives, one or two
// bytes. A length of 0 before the terminator counts as a broken character, which is how a pair cut
// in half is noticed. The text must be terminated; an empty one passes.
bool whole_characters(const char* text) {
    for (const char* p = text; *p;) {
        const int n = sjis_char_length(p);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// Gives the wipe small tables of its own. The members are built before SetUp runs, so tables holds
// the earlier pointers and counts by the time SetUp replaces them. This carried hides the one in
// PlayerTest, so a test that fills carried fills the array set below.
struct Wipe : PlayerTest {
    saved_globals tables{quest_list, quest_count, artifact_info_array, artifact_info_count, kind_info_array,
                         kind_info_count, race_info_array, race_info_count, pack_objects, pack_count, equipment_count};
    std::vector<quest_record> quests = std::vector<quest_record>(3);
    std::vector<artifact_info> artifacts = std::vector<artifact_info>(3);
    std::vector<kind_info> kinds = std::vector<kind_info>(3);
    std::vector<race_info> races = std::vector<race_info>(4);
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);

    void SetUp() override {
        // Must come first: the base points pack_objects at its own carried array and zeroes the
        // pack counts. The last line here then turns pack_objects to this struct's array; in the
        // other order the wipe would clear slots that the test never filled.
        PlayerTest::SetUp();
        quest_list = quests.data();
        quest_count = static_cast<uint16_t>(quests.size());
        artifact_info_array = artifacts.data();
        artifact_info_count = static_cast<uint16_t>(artifacts.size());
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        pack_objects = carried.data();
    }
};

// Everything a character had is gone after the wipe, and what the wipe sets
// has its starting value.
TEST_F(Wipe, ResetsTheCharacterAndWhatItsGameChanged) {
    // Leaves no byte of the record at zero, so a field the wipe forgets keeps a value that the
    // checks below can tell from a fresh one. The cast says that overwriting raw bytes is meant.
    std::memset(static_cast<void*>(&player), 0x5A, sizeof player);
    std::strcpy(player_history[2], "旅の途中");
    for (quest_record& q : quests) {
        // All values are non-zero, so that a cleared field differs from a kept one. Progress such
        // as status 5 and completion level 20 must go, while the name, the flags 0x6 and the
        // artifact 1 must stay.
        q = quest_record{5, 2, "古い塔", 12, 7, 3, 9, 1, 4, 0x6, 20};
    }
    for (artifact_info& a : artifacts) a.created = 2;
    for (kind_info& k : kinds) k.aware = k.tried = 1;
    // Only the bit is taken from the lookup. The word it belongs to, flags1 for UNIQUE and flags3
    // for UNIQUE_7, is written out below and has to agree with the flag tables.
    constexpr flag_position unique = find_flag_name(monster_flag_names, "UNIQUE");
    constexpr flag_position unique_7 = find_flag_name(monster_flag_names, "UNIQUE_7");
    races[1].flags1 = 1u << unique.bit;
    races[2].flags3 = 1u << unique_7.bit;
    for (race_info& r : races) {
        // Starts at 0 so that the limits 1, 7 and 100 expected later can only come from the wipe,
        // and so that race 0 shows it was passed over.
        r.max_alive = 0;
        r.alive_now = 3;
        r.kills_this_life = 8;
        r.kills_all_lives = 11;
    }
    // Two slots far apart are filled while the counts admit to one object each, so clearing only
    // the first counted slots would leave slot 30 behind.
    carried[0].kind = carried[30].kind = 4;
    pack_count = 1;
    equipment_count = 1;
    spells_learned[0] = spells_worked[1] = spells_forgotten[0] = 0xFF;
    std::memset(spell_learn_order, 3, sizeof spell_learn_order);
    winner_flag = emergency_save_flag = 1;
    not_scoring_flags = 0x100;
    wizard_mode = 1;
    mutation_heal_percent = 40;
    cheat_peek = cheat_hear = cheat_room = cheat_xtra = cheat_know = cheat_live = 1;

    wipe_player_record();

    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.max_level, 1);
    EXPECT_EQ(player.food, 9999);
    EXPECT_EQ(player.hp, 0);
    EXPECT_EQ(player.max_hp, 0);
    EXPECT_EQ(player.exp, 0);
    EXPECT_EQ(player.gold, 0);
    EXPECT_EQ(player.timed_blind, 0);
    EXPECT_EQ(player.mutations, 0u);
    EXPECT_EQ(player.total_weight, 0);
    EXPECT_EQ(player.arena_progress, 0);
    EXPECT_EQ(player.in_arena, 0);
    EXPECT_EQ(player.current_quest_index, 0);
    EXPECT_EQ(player.arena_fight_done, 1);
    EXPECT_EQ(player.pet_follow_distance, 6);
    EXPECT_EQ(player.pets_open_doors, 0);
    EXPECT_EQ(player.pets_pick_up_items, 0);
    // Values joined with | are zero only if each of them is zero, so one comparison covers the
    // group. The same is done for the quests, the spells and the flags below.
    EXPECT_EQ(player.notice_flags | player.update_flags | player.redraw_flags | player.window_flags, 0u);
    for (uint16_t taken : player.building_rewards_taken) EXPECT_EQ(taken, 0);
    for (const char* line : player_history) EXPECT_STREQ(line, "");

    for (const quest_record& q : quests) {
        EXPECT_EQ(q.status | q.type | q.level | q.race | q.current_count | q.wanted_count, 0);
        EXPECT_EQ(q.completion_level, 0);
        EXPECT_STREQ(q.name, "古い塔"); // the definition stays
        EXPECT_EQ(q.flags, 0x6);
        EXPECT_EQ(q.artifact, 1);
    }
    for (const artifact_info& a : artifacts) EXPECT_EQ(a.created, 0);
    EXPECT_EQ(kinds[0].aware, 1); // kinds from 1 on
    for (size_t i = 1; i < kinds.size(); ++i) EXPECT_EQ(kinds[i].aware | kinds[i].tried, 0);
    EXPECT_EQ(races[0].max_alive, 0); // races from 1 on
    // The limit follows the flags set above: race 1 is UNIQUE and gets 1, race 2 is UNIQUE_7 and
    // gets 7, race 3 has neither and gets 100.
    EXPECT_EQ(races[1].max_alive, 1);
    EXPECT_EQ(races[2].max_alive, 7);
    EXPECT_EQ(races[3].max_alive, 100);
    for (size_t i = 1; i < races.size(); ++i) {
        EXPECT_EQ(races[i].alive_now, 0);
        EXPECT_EQ(races[i].kills_this_life, 0);
        EXPECT_EQ(races[i].kills_all_lives, 11); // the lore stays
    }
    for (const object_record& o : carried) EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(pack_count, 0);
    EXPECT_EQ(equipment_count, 0);
    EXPECT_EQ(spells_learned[0] | spells_learned[1] | spells_worked[0] | spells_worked[1] | spells_forgotten[0] |
                  spells_forgotten[1],
              0u);
    for (uint8_t entry : spell_learn_order) EXPECT_EQ(entry, 99);
    EXPECT_EQ(winner_flag | emergency_save_flag | not_scoring_flags | wizard_mode, 0);
    EXPECT_EQ(mutation_heal_percent, 100);
    EXPECT_EQ(cheat_peek | cheat_hear | cheat_room | cheat_xtra | cheat_know | cheat_live, 0);
}

// Quick start outlives the character it came from.
TEST_F(Wipe, KeepsTheQuickStartRecord) {
    quick_start_record.valid = 1;
    quick_start_record.race = 7;
    wipe_player_record();
    EXPECT_EQ(quick_start_record.valid, 1);
    EXPECT_EQ(quick_start_record.race, 7);
}

// The counts set by SetUp stay at 3 while the pointers are null, so the wipe has to look at the
// pointers and cannot rely on a count of zero. Reaching the last line at all is most of the test.
TEST_F(Wipe, NeedsNoTables) {
    quest_list = nullptr;
    artifact_info_array = nullptr;
    kind_info_array = nullptr;
    race_info_array = nullptr;
    pack_objects = nullptr;
    wipe_player_record();
    EXPECT_EQ(player.level, 1);
}

struct FixedTexts : PlayerTest {};

// Fixed text fields are written within their size and never end in half a
// pair; an unsure cause keeps its "(?)".
TEST_F(FixedTexts, DeathCauseStaysWithinItsField) {
    std::string long_cause;
    for (int i = 0; i < 60; ++i) long_cause += "炎";
    // Each 炎 takes two bytes in Shift-JIS. The extra "a" moves every pair by one byte, so a cut
    // that falls between two characters in long_cause falls inside one here, and the other way
    // round.
    const std::string odd_cause = "a" + long_cause;
    struct { std::string cause; bool unsure; std::string expected_end; } cases[] = {
        {"罠", false, "罠"},
        {"罠", true, "罠(?)"},
        {long_cause, false, "炎"},
        {long_cause, true, "炎(?)"},
        {odd_cause, false, "炎"},
        {odd_cause, true, "(?)"},
        {"", true, "(?)"},
    };
    for (const auto& c : cases) {
        // Leaves the field without a terminator, so a setter that forgets to write one is caught
        // by the length check.
        std::memset(died_from, 'x', sizeof died_from);
        set_died_from(c.cause.c_str(), c.unsure);
        const size_t length = strnlen(died_from, died_from_size);
        // An ASSERT, because the checks after it read up to the terminator and would run past the
        // field if there were none.
        ASSERT_LT(length, size_t(died_from_size)) << c.cause;
        EXPECT_TRUE(whole_characters(died_from)) << c.cause;
        const std::string kept(died_from);
        EXPECT_EQ(kept.substr(kept.size() - c.expected_end.size()), c.expected_end) << c.cause;
        // A cause that fits together with its mark and terminator must be kept whole, so nothing
        // is cut too early. For "罠" with the mark that is 2 + 3 = 5 bytes.
        if (c.cause.size() + (c.unsure ? 3 : 0) < size_t(died_from_size)) {
            EXPECT_EQ(kept, c.cause + (c.unsure ? "(?)" : ""));
        }
    }
    // The last case left "(?)" in the field, so an empty result shows that a null cause clears the
    // field instead of leaving it alone.
    set_died_from(nullptr, false);
    EXPECT_STREQ(died_from, "");
}

TEST_F(FixedTexts, HistoryLinesStayWithinTheirLines) {
    std::string long_line;
    for (int i = 0; i < 40; ++i) long_line += "森";
    set_history_line(0, "北の村に生まれた。");
    set_history_line(1, long_line.c_str());
    EXPECT_STREQ(player_history[0], "北の村に生まれた。");
    // The 40 characters take 80 bytes. A line of 60 bytes has room for 59 before its terminator,
    // and since the 59th would be half a pair, the text stops at 58.
    EXPECT_EQ(std::strlen(player_history[1]), size_t(history_line_size - 2)); // 29 whole characters
    EXPECT_TRUE(whole_characters(player_history[1]));
    std::strcpy(player_history[2], "そのまま");
    set_history_line(4, "外");
    set_history_line(-1, "外");
    EXPECT_STREQ(player_history[2], "そのまま");
    EXPECT_STREQ(player_history[3], "");
}

// Rows chosen by indices that a save file could hold: checked first.
TEST_F(FixedTexts, RowPointersFollowTheCharacterOrStayUnset) {
    // The fixture does not save this pointer, so the test does, before pointing it at a local
    // vector that ends with the test.
    saved_globals kept{magic_info_array};
    std::vector<magic_info> magic(magic_info_count);
    magic_info_array = magic.data();
    player.sex = 1;
    player.race = 3;
    player.class_ = 5;
    ASSERT_TRUE(set_player_row_pointers());
    EXPECT_EQ(player_race_ptr, &player_race_table[3]);
    EXPECT_EQ(player_class_ptr, &player_class_table[5]);
    EXPECT_EQ(player_sex_ptr, &player_sex_table[1]);
    // The magic row has no index of its own: it is chosen by the class, here 5.
    EXPECT_EQ(player_magic_ptr, &magic[5]);

    // The first three rows each have one index just past its table, with 2 sexes, 9 races and 6
    // classes, and the others valid. One bad index is enough to unset all four pointers, including
    // those left by the successful call above.
    struct { uint8_t sex, race, class_; } bad[] = {{2, 0, 0}, {0, 9, 0}, {0, 0, 6}, {255, 255, 255}};
    for (const auto& b : bad) {
        player.sex = b.sex;
        player.race = b.race;
        player.class_ = b.class_;
        EXPECT_FALSE(set_player_row_pointers());
        EXPECT_EQ(player_race_ptr, nullptr);
        EXPECT_EQ(player_class_ptr, nullptr);
        EXPECT_EQ(player_sex_ptr, nullptr);
        EXPECT_EQ(player_magic_ptr, nullptr);
    }
}

// Bit n of class_mask stands for class n, so 0x3F admits all six classes and 1 << 1 | 1 << 3
// admits only classes 1 and 3.
TEST(PlayerTables, ClassesSuitTheirRaces) {
    struct { int race; uint16_t suited; } cases[] = {
        {0, 0x3F}, {3, 1 << 1 | 1 << 3}, {4, 1 << 0 | 1 << 2 | 1 << 4}, {5, 1 << 0 | 1 << 4 | 1 << 5},
        {8, 1 << 0 | 1 << 3}, {7, 0x3F},
    };
    for (const auto& c : cases) EXPECT_EQ(player_race_table[c.race].class_mask, c.suited) << c.race;
    for (const player_race_info& race : player_race_table) EXPECT_EQ(race.selectable, 1) << race.english_name;
}

TEST(PlayerTables, ExperienceFactorsAddUp) {
    // A Warrior needs what the race needs; a High-Elf Warrior-Mage 240 percent.
    EXPECT_EQ(player_class_table[0].exp_factor, 0);
    // The factors are added, not multiplied: race 7 brings 200, which leaves 40 for class 5.
    EXPECT_EQ(player_race_table[7].exp_factor + player_class_table[5].exp_factor, 240);
    const int race_factors[] = {100, 110, 120, 110, 125, 110, 180, 200, 120};
    for (int i = 0; i < player_race_count; ++i) EXPECT_EQ(player_race_table[i].exp_factor, race_factors[i]);
}

// The expected values are listed in class order, one per class, so a new class needs an entry in
// both arrays. A mask of 0 means no realm, as for classes 0 and 3, and no class has a second one.
TEST(PlayerTables, ClassesBringTheirRealmsAndPetUpkeep) {
    const int32_t divisors[] = {20, 15, 20, 40, 20, 20};
    const uint8_t first_realms[] = {0, 2, 1, 0, 1, 2}; // Mage and Warrior-Mage realm 2, Priest and Paladin 1
    for (int c = 0; c < player_class_count; ++c) {
        EXPECT_EQ(player_class_table[c].pet_upkeep_divisor, divisors[c]) << c;
        EXPECT_EQ(class_realm_masks[c], first_realms[c]) << c;
        EXPECT_EQ(class_second_realm_masks[c], 0) << c;
    }
    EXPECT_STREQ(realm_names[2], "仙術");
    EXPECT_STREQ(player_sex_table[0].winner_title, "クイーン");
}

} // namespace
