// Hit points, mana, the spells still to learn and the light radius on
// characters whose values are worked out by hand below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_fixture.h"
#include "effects/spell_study.h"
#include "foundation/shared_flags.h"
#include "player/derived_maxima.h"
#include "player/pending_work.h"
#include "player/player_bonuses.h"

namespace {


using Maxima = CharacterTest;

// A character whose stats give these indices (class adjustments dropped),
// its stat block worked out by the bonus calculation.
void index_stats(CharacterTest& t, int class_, int level, int int_index, int wis_index, int con_index) {
    t.make_character(race_human, class_, level,
                     {18, stat_value_of_index(int_index), stat_value_of_index(wis_index), 18,
                      stat_value_of_index(con_index), 18});
    t.drop_class_stat_adjustments();
    compute_player_bonuses();
    player.update_flags = player.redraw_flags = player.window_flags = 0;
}

// The hit-point table holds the rolls summed up to each level.
TEST_F(Maxima, HitPointsByLevelAndConstitution) {
    struct { const char* name; int level, con_index, table_entry; int16_t hero, berserk; int16_t want; } cases[] = {
        // -5 x 1 / 4 truncates to -1.
        {"level 1, the lowest constitution", 1, 0, 10, 0, 0, 9},
        {"at least the level + 1", 1, 0, 1, 0, 0, 2},
        {"heroism after the minimum", 1, 0, 1, 5, 0, 12},
        {"berserk rage after the minimum", 1, 0, 1, 0, 5, 32},
        {"both", 1, 0, 1, 5, 5, 42},
        // -5 x 7 / 4 = -8 (not -9).
        {"a negative bonus rounds toward zero", 7, 0, 50, 0, 0, 42},
        // 17 x 30 / 4 = 127.
        {"level 30, 18/100", 30, 25, 300, 0, 0, 427},
        {"level 50, 18/220", 50, 37, 600, 0, 0, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        index_stats(*this, class_warrior, c.level, 10, 10, c.con_index);
        player_hp_table[c.level - 1] = static_cast<uint16_t>(c.table_entry);
        player.timed_hero = c.hero;
        player.timed_berserk = c.berserk;
        player.max_hp = player.hp = 0;
        compute_max_hit_points();
        EXPECT_EQ(player.max_hp, c.want);
        EXPECT_EQ(player.redraw_flags, redraw_hit_points);
        EXPECT_EQ(player.window_flags, window_character | window_character_abilities);
    }
}

// A lower maximum cuts the hit points (and their fraction) to it; a higher one
// leaves them; the rise is told only during a level gain; no change requests
// nothing.
TEST_F(Maxima, TheHitPointsFollowTheirMaximum) {
    index_stats(*this, class_warrior, 10, 10, 10, 10);
    player_hp_table[9] = 100; // constitution 13 adds nothing
    player.max_hp = 110;
    player.hp = 105;
    player.hp_frac = 999;
    compute_max_hit_points();
    EXPECT_EQ(player.max_hp, 100);
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(player.hp_frac, 0);
    EXPECT_TRUE(logged().empty());

    player.redraw_flags = 0;
    compute_max_hit_points();
    EXPECT_EQ(player.redraw_flags, 0u);

    player.timed_hero = 10;
    level_up_in_progress = 1;
    compute_max_hit_points();
    EXPECT_EQ(player.max_hp, 110);
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(logged(), std::vector<std::string>{"最大ヒット・ポイントが 10 増加した！"});

    // Heroism ends: the hit points come down with the maximum, untold.
    forget_output();
    player.hp = 110;
    player.timed_hero = 0;
    compute_max_hit_points();
    EXPECT_EQ(player.hp, 100);
    EXPECT_TRUE(logged().empty());
}

// Test magic: a mage casting by intelligence from level 1 with 30 pounds of
// armour allowed, a priest and a paladin by wisdom, a warrior-mage from
// level 5.
void give_magic(CharacterTest& t) {
    t.magic[class_mage] = magic_info{1, stat_int, 0, 1, 300, {}};
    t.magic[class_priest] = magic_info{2, stat_wis, 0, 1, 350, {}};
    t.magic[class_paladin] = magic_info{2, stat_wis, 0, 1, 400, {}};
    t.magic[class_warrior_mage] = magic_info{1, stat_int, 0, 5, 350, {}};
    t.magic[class_archer] = magic_info{1, stat_int, 0, 1, 100, {}};
    ASSERT_TRUE(set_player_row_pointers());
    t.drop_class_stat_adjustments();
}

TEST_F(Maxima, ManaByCastingStatLevelClassGlovesAndArmour) {
    struct mana_case {
        const char* name;
        int class_, level, stat_index;
        int gloves;         // 0 none, 1 plain, 2 of free action, 3 dexterity +2, 4 dexterity -1, 5 magic mastery
        int16_t armour;     // weight on the body
        int16_t shield;     // in the second hand
        bool weapon_in_arm; // that is a weapon instead
        int patron;
        int16_t want;
        uint8_t gloves_hamper, armour_hampers;
    };
    const mana_case cases[] = {
        // Mana 0 at index 0: no +5.
        {"a first-level mage of no intelligence", class_mage, 1, 0, 0, 0, 0, false, 5, 0, 0, 0},
        // 12 x (10 + 3) / 3 = 52, + 5.
        {"a mage of level 10, 18/50", class_mage, 10, 20, 0, 0, 0, false, 5, 57, 0, 0},
        {"plain gloves: three quarters", class_mage, 10, 20, 1, 0, 0, false, 5, 42, 1, 0},
        {"gloves of free action", class_mage, 10, 20, 2, 0, 0, false, 5, 57, 0, 0},
        {"gloves of dexterity", class_mage, 10, 20, 3, 0, 0, false, 5, 57, 0, 0},
        {"gloves of lost dexterity", class_mage, 10, 20, 4, 0, 0, false, 5, 42, 1, 0},
        {"gloves of magic mastery", class_mage, 10, 20, 5, 0, 0, false, 5, 57, 0, 0},
        // The gloves weigh 1 pound too: 299 + 10 is 9 over the limit.
        {"armour 9 over", class_mage, 10, 20, 2, 299, 0, false, 5, 57, 0, 0},
        // 310 over 300 by 10: 57 - 57 x 10 / 600 = 57.
        {"armour 10 over", class_mage, 10, 20, 2, 300, 0, false, 5, 57, 0, 1},
        // 57 - 57 x 100 / 600 = 48.
        {"armour 100 over", class_mage, 10, 20, 2, 390, 0, false, 5, 48, 0, 1},
        {"a shield counts", class_mage, 10, 20, 2, 200, 190, false, 5, 48, 0, 1},
        {"a second weapon does not", class_mage, 10, 20, 2, 200, 190, true, 5, 57, 0, 0},
        // Far over: the loss is more than the mana, which stays at 0.
        {"armour far over", class_mage, 10, 20, 2, 4000, 0, false, 5, 0, 0, 1},
        // A priest's gloves never hamper: 12 x 13 / 3 + 5 = 57; 100 over: 57 - 57 x 100 / 800 = 50.
        {"a priest's gloves", class_priest, 10, 20, 1, 0, 0, false, 5, 57, 0, 0},
        {"a priest's armour", class_priest, 10, 20, 1, 440, 0, false, 5, 50, 0, 1},
        // 57 - 57 / 4 = 43; 100 over: 43 - 43 x 100 / 1200 = 40.
        {"a paladin", class_paladin, 10, 20, 0, 0, 0, false, 5, 43, 0, 0},
        {"a paladin's armour", class_paladin, 10, 20, 0, 500, 0, false, 5, 40, 0, 1},
        // An archer's armour costs nothing.
        {"an archer's armour", class_archer, 10, 20, 0, 900, 0, false, 5, 57, 0, 1},
        // 57 x 6 / 5.
        {"patron 9", class_mage, 10, 20, 0, 0, 0, false, 9, 68, 0, 0},
        // Level 5 is the first: 12 x 4 / 3 + 5 = 21, less a quarter: 16.
        {"a warrior-mage at the first spell's level", class_warrior_mage, 5, 20, 0, 0, 0, false, 5, 16, 0, 0},
        {"a warrior-mage below it", class_warrior_mage, 4, 20, 1, 4000, 0, false, 5, 0, 0, 0},
    };
    const int plain = kind(31, 1), free_action = kind(31, 2, {flag("FREE_ACT")}), dexterity = kind(31, 3, {flag("DEX")}),
              mastery = kind(31, 4, {flag("MAGIC_MASTERY")});
    for (const mana_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (object_record& o : carried) o = object_record{};
        make_character(race_human, c.class_, c.level, {18, stat_value_of_index(c.stat_index), stat_value_of_index(c.stat_index),
                                                  18, 18, 18});
        player.patron = static_cast<int16_t>(c.patron);
        give_magic(*this);
        compute_player_bonuses();
        if (c.gloves) {
            const int k[] = {0, plain, free_action, dexterity, dexterity, mastery};
            wear(slot_hands, k[c.gloves], 10).pval = c.gloves == 3 ? 2 : c.gloves == 4 ? -1 : 0;
        }
        if (c.armour) wear(slot_body, kind(36, 1), c.armour);
        if (c.shield) wear(slot_arm, kind(c.weapon_in_arm ? 21 : 34, 1), c.shield);
        player.max_mana = -1;
        compute_max_mana();
        EXPECT_EQ(player.max_mana, c.want);
        EXPECT_EQ(player.gloves_hamper_casting, c.gloves_hamper);
        EXPECT_EQ(player.armour_hampers_casting, c.armour_hampers);
    }
}

// A class without spells has no mana computed at all.
TEST_F(Maxima, NoManaWithoutSpells) {
    make_character(race_human, class_warrior, 20, {18, 18, 18, 18, 18, 18});
    magic[class_warrior] = magic_info{0, stat_int, 0, 1, 0, {}};
    ASSERT_TRUE(set_player_row_pointers());
    player.max_mana = 7;
    compute_max_mana();
    EXPECT_EQ(player.max_mana, 7);
}

// The hampers are told once each, except during the first pass on entering
// a level, whose change is told at the next pass; the mana is cut to its
// maximum and its rise told during a level gain.
TEST_F(Maxima, HampersAndManaChangesAreTold) {
    make_character(race_human, class_mage, 10, {18, 68, 18, 18, 18, 18});
    give_magic(*this);
    compute_player_bonuses();
    compute_max_mana();
    EXPECT_EQ(player.max_mana, 57);
    EXPECT_EQ(player.redraw_flags & redraw_mana, redraw_mana);
    EXPECT_EQ(player.window_flags & window_spell_list, window_spell_list);
    EXPECT_TRUE(logged().empty());

    wear(slot_hands, kind(31, 1));
    player.mana = 57;
    compute_max_mana();
    EXPECT_EQ(player.mana, 42);
    EXPECT_EQ(logged(), std::vector<std::string>{"手が覆われて呪文が唱えにくい感じがする。"});

    forget_output();
    take_off(slot_hands);
    wear(slot_body, kind(36, 1), 400);
    level_entry_recalc_flag = 1;
    compute_max_mana();
    EXPECT_EQ(player.gloves_hamper_casting, 0);
    EXPECT_EQ(player.armour_hampers_casting, 1);
    EXPECT_TRUE(logged().empty());
    level_entry_recalc_flag = 0;
    level_up_in_progress = 1;
    take_off(slot_body);
    player.level = 13; // 12 x 16 / 3 + 5 = 69
    compute_max_mana();
    EXPECT_EQ(logged(), (std::vector<std::string>{"最大マジック・ポイントが 21 増加した！",
                                                  "この手の状態なら、ぐっと呪文が唱えやすい感じだ。"}));
    forget_output();
    level_up_in_progress = 0;
    wear(slot_body, kind(36, 1), 400);
    compute_max_mana();
    take_off(slot_body);
    compute_max_mana();
    EXPECT_EQ(logged(), (std::vector<std::string>{"防具の重さで動きが鈍くなってしまっている。",
                                                  "ぐっと楽に体を動かせるようになった。"}));
}

// Spells: the mage's second realm (Sorcery) at levels 1, 3, 5, ... for
// spells 0..15; intelligence 18/50 (study 3) allows 3 x levels / 2.
struct Spells : Maxima {
    void SetUp() override {
        Maxima::SetUp();
        make_character(race_human, class_mage, 10, {18, 68, 18, 18, 18, 18});
        player.realm1 = 2;
        give_magic(*this);
        for (int s = 0; s < 16; ++s) magic[class_mage].spells[1][s].level = static_cast<uint8_t>(1 + 2 * s);
        // A first realm row that would be wrong if it were read.
        for (int s = 0; s < 16; ++s) magic[class_mage].spells[0][s].level = 99;
        compute_player_bonuses();
    }
    // Learns the spells in this order, as study does.
    void learn(std::initializer_list<int> spells) {
        int j = 0;
        while (spell_learn_order[j] != spell_learn_order_empty) ++j;
        for (int s : spells) {
            spells_learned[s / 32] |= 1u << (s % 32);
            spell_learn_order[j++] = static_cast<uint8_t>(s);
        }
    }
    void set_intelligence(int16_t value) {
        player.stat_cur[stat_int] = player.stat_max[stat_int] = value;
        compute_player_bonuses();
    }
};

TEST_F(Spells, TheCountOfSpellsLeftToLearn) {
    // 3 x 10 / 2 = 15 allowed, 3 known: 12 left, but only spells 3 and 4 (levels
    // 7, 9) are unlearned within level 10.
    learn({0, 1, 2});
    compute_learnable_spells();
    EXPECT_EQ(player.spells_left_to_learn, 2);
    EXPECT_EQ(logged(), std::vector<std::string>{"あと 2 つの呪文を学べる。"});
    EXPECT_EQ(player.redraw_flags & redraw_study, redraw_study);

    // Level 30: 45 allowed, 3 known; of spells 3..15 all but the last (level
    // 31) are within it: 12.
    forget_output();
    player.redraw_flags = 0;
    player.level = 30;
    compute_learnable_spells();
    EXPECT_EQ(player.spells_left_to_learn, 12);
    EXPECT_EQ(logged(), std::vector<std::string>{"あと 12 個の呪文を学べる。"});

    // The same count again is not told.
    forget_output();
    player.redraw_flags = 0;
    compute_learnable_spells();
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(player.redraw_flags, 0u);
}

TEST_F(Spells, SpellsAboveTheLevelAreForgottenAndComeBackWithIt) {
    learn({0, 4, 3, 1}); // levels 1, 9, 7, 3
    player.level = 6;
    compute_learnable_spells();
    EXPECT_EQ(spells_learned[0], 0b0011u);
    EXPECT_EQ(spells_forgotten[0], 0b11000u);
    // The latest learned first.
    EXPECT_EQ(logged(), (std::vector<std::string>{"テレポートの呪文を忘れてしまった。",
                                                  "魔力炸裂の呪文を忘れてしまった。", "あと 1 つの呪文を学べる。"}));
    // 9 allowed and 2 known, but of the spells not learned only spell 2
    // (level 5) is within level 6.
    EXPECT_EQ(player.spells_left_to_learn, 1);

    forget_output();
    player.level = 8;
    compute_learnable_spells();
    EXPECT_EQ(spells_forgotten[0], 0b10000u);
    EXPECT_EQ(logged(), (std::vector<std::string>{"テレポートの呪文を思い出した。"}));
}

TEST_F(Spells, ALowerStatForgetsTheLatestAndAHigherOneRemembersTheEarliest) {
    learn({0, 1, 2, 3, 4, 5}); // all within level 11
    player.level = 11;
    // 18/50: 3 x 11 / 2 = 16, nothing forgotten.
    compute_learnable_spells();
    EXPECT_EQ(spells_forgotten[0], 0u);
    // Intelligence 8 (index 5, study 1): 5 allowed, one to forget, the
    // latest learned.
    forget_output();
    set_intelligence(8);
    compute_learnable_spells();
    EXPECT_EQ(spells_learned[0], 0b011111u);
    EXPECT_EQ(spells_forgotten[0], 0b100000u);
    EXPECT_EQ(player.spells_left_to_learn, 0);
    // Intelligence 3 (study 0): everything goes, latest first.
    forget_output();
    set_intelligence(3);
    compute_learnable_spells();
    EXPECT_EQ(spells_learned[0], 0u);
    EXPECT_EQ(logged(), (std::vector<std::string>{"魔力炸裂の呪文を忘れてしまった。", "テレポートの呪文を忘れてしまった。",
                                                  "モンスター感知の呪文を忘れてしまった。",
                                                  "ショートテレポートの呪文を忘れてしまった。",
                                                  "マジック・ミサイルの呪文を忘れてしまった。"}));
    // Intelligence 10 (index 7, study 1): 5 allowed: the five earliest return.
    forget_output();
    set_intelligence(10);
    compute_learnable_spells();
    EXPECT_EQ(spells_learned[0], 0b011111u);
    EXPECT_EQ(logged().front(), "マジック・ミサイルの呪文を思い出した。");
    EXPECT_EQ(logged().size(), 5u);
}

// A second realm's spells count toward what is known, and its first sixteen
// toward what may be learned.
TEST_F(Spells, ASecondRealmCountsToo) {
    player.realm2 = 1;
    for (int s = 0; s < 16; ++s) magic[class_mage].spells[0][s].level = s < 2 ? 1 : 99;
    learn({32, 0});
    compute_learnable_spells();
    // 15 allowed, 2 known; not learned and within level 10: spells 1..4 of
    // the first realm and spell 1 of the second: 5.
    EXPECT_EQ(player.spells_left_to_learn, 5);
    EXPECT_EQ(logged(), std::vector<std::string>{"あと 5 つの呪文を学べる。"});
    player.level = 1;
    forget_output();
    set_intelligence(3);
    compute_learnable_spells();
    EXPECT_EQ(logged(), (std::vector<std::string>{"マジック・ミサイルの呪文を忘れてしまった。",
                                                  "邪悪存在感知の呪文を忘れてしまった。"}));
}

// Prayers are named so; nothing is counted before the game is under way or
// during the first pass on entering a level; entries naming no spell row
// (from a damaged save) are passed over.
TEST_F(Spells, PrayersTheGatesAndDamagedEntries) {
    make_character(race_human, class_priest, 10, {18, 18, 68, 18, 18, 18});
    player.realm1 = 1;
    give_magic(*this);
    for (int s = 0; s < 16; ++s) magic[class_priest].spells[0][s].level = 1;
    compute_player_bonuses();
    spell_learn_order[0] = 20;   // spell 20 of the first realm: no such row
    spell_learn_order[1] = 70;   // no realm at all
    spells_learned[0] = 1u << 20;

    game_under_way = 0;
    compute_learnable_spells();
    level_entry_recalc_flag = 1;
    game_under_way = 1;
    compute_learnable_spells();
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(player.spells_left_to_learn, 0);

    level_entry_recalc_flag = 0;
    compute_learnable_spells();
    EXPECT_EQ(logged(), std::vector<std::string>{"あと 14 個の祈りを学べる。"});
}

// The light radius.
TEST_F(Maxima, LightRadius) {
    struct light_case {
        const char* name;
        int tval, sval;
        int16_t fuel;
        uint8_t artifact;
        int lite_objects; // other worn objects that shine
        uint8_t carries_light;
        int patron;
        int16_t running;
        uint8_t reduce;
        int16_t want;
    };
    const light_case cases[] = {
        {"a torch with fuel", 39, 0, 100, 0, 0, 0, 5, 0, 0, 1},
        {"a torch burnt out", 39, 0, 0, 0, 0, 0, 5, 0, 0, 0},
        {"a lantern with fuel", 39, 1, 100, 0, 0, 0, 5, 0, 0, 2},
        {"a lantern without", 39, 1, 0, 0, 0, 0, 5, 0, 0, 0},
        {"a lamp of sval 2", 39, 2, 0, 0, 0, 0, 5, 0, 0, 2},
        {"an artifact light", 39, 3, 0, 1, 0, 0, 5, 0, 0, 3},
        {"another light", 39, 4, 0, 0, 0, 0, 5, 0, 0, 2},
        {"shining equipment", 0, 0, 0, 0, 2, 0, 5, 0, 0, 2},
        {"a lantern and shining equipment", 39, 1, 10, 0, 3, 0, 5, 0, 0, 5},
        {"nothing", 0, 0, 0, 0, 0, 0, 5, 0, 0, 0},
        {"light of the body only", 0, 0, 0, 0, 0, 1, 5, 0, 0, 1},
        {"light of the body beside a lantern", 39, 1, 10, 0, 0, 1, 5, 0, 0, 2},
        {"patron 7 triples", 39, 1, 10, 0, 1, 0, 7, 0, 0, 9},
        {"running without the option", 39, 1, 10, 0, 0, 0, 5, 5, 0, 2},
        {"running with reduced light", 39, 1, 10, 0, 0, 0, 5, 5, 1, 1},
        {"reduced light at rest", 39, 1, 10, 0, 0, 0, 5, 0, 1, 2},
    };
    for (const light_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (object_record& o : carried) o = object_record{};
        player = player_record{};
        make_character(race_human, class_warrior, 10, {18, 18, 18, 18, 18, 18});
        if (c.tval) {
            object_record& light = wear(slot_light, kind(c.tval, c.sval, {flag("LITE")}));
            light.xtra3 = c.fuel;
            light.name1 = c.artifact ? static_cast<uint8_t>(artifact({})) : 0;
        }
        const int shining[] = {slot_head, slot_neck, slot_body};
        for (int i = 0; i < c.lite_objects; ++i) wear(shining[i], kind(32, 1, {flag("LITE")}));
        player.carries_light = c.carries_light;
        player.patron = static_cast<int16_t>(c.patron);
        running_count = c.running;
        view_reduce_lite = c.reduce;
        player.previous_light_radius = -1;
        compute_light_radius();
        EXPECT_EQ(player.light_radius, c.want);
        EXPECT_EQ(player.update_flags, update_light | update_monsters);
    }
}

// Out of the light slot only what shines gives light; the patron's tripling
// goes past 14; an unchanged radius requests nothing.
TEST_F(Maxima, LightRadiusLimitsAndChanges) {
    make_character(race_human, class_warrior, 10, {18, 18, 18, 18, 18, 18});
    wear(slot_neck, kind(39, 1)).xtra3 = 100; // no LITE: not a light out of its slot
    compute_light_radius();
    EXPECT_EQ(player.light_radius, 0);
    const int shining = kind(32, 1, {flag("LITE")});
    for (int slot = slot_weapon; slot <= slot_feet; ++slot) wear(slot, shining);
    player.patron = 7;
    compute_light_radius();
    EXPECT_EQ(player.light_radius, 36);
    player.update_flags = 0;
    compute_light_radius();
    EXPECT_EQ(player.update_flags, 0u);
}

} // namespace
