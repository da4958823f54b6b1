// Activations: the random activation, each activation's effect on the
// character and its recharge, and the activation texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/targeting.h"
#include "monsters/monster_record.h"
#include "support/object_tables.h"
#include "objects/activation_table.h"
#include "objects/activations.h"
#include "player/pending_work.h"
#include "player/player_fixture.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "world/level_state.h"

namespace {

// A word index and a mask, so the same constant can test or set the flag in an object's
// extra_flags and in a kind's flags.
constexpr object_flag activate = object_flag_named("ACTIVATE");

// A character of level 20 on a small level, nothing aimed, no target.
struct Activations : PlayerTest {
    saved_globals world{random_state, lcg_mode, level_height, level_width, player_row, player_col, monster_list,
                        monster_list_capacity, monster_high_water, race_info_array, race_info_count,
                        race_info_names, command_direction, target_index, target_row, target_column,
                        ironman_downward};
    // Record 0 is left unused and monster_high_water starts at 1, which leaves room for seven
    // monsters. The vector is not resized, so the pointer put in monster_list stays good for the
    // whole test.
    std::vector<monster_record> monsters = std::vector<monster_record>(8);
    std::vector<race_info> races = std::vector<race_info>(1);
    // The lone terminator gives race 0 an empty name at offset 0; the first added name starts at
    // offset 1.
    std::vector<char> race_names = std::vector<char>(1, '\0');

    void SetUp() override {
        PlayerTest::SetUp();
        // A fixed seed makes the random draws repeat from run to run, which the tests that wait
        // for particular rolls rely on.
        seed_random(4242);
        lcg_mode = 0;
        ASSERT_TRUE(draw_fixture_level({
            "#########",
            "#.......#",
            "#...@...#",
            "#.......#",
            "#########",
        }));
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monsters.size());
        monster_high_water = 1;
        publish_races();
        command_direction = 0;
        target_index = target_row = target_column = 0;
        ironman_downward = 0;
        player.level = 20;
        player.max_hp = player.hp = 200;
        player.food = 5000;
        for (int s = 0; s < stat_count; s++) player.stat_cur[s] = player.stat_max[s] = 15;
    }

    // Must run again after each change to the vectors, since growing them can move their storage
    // and leave the globals pointing at freed memory.
    void publish_races() {
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        race_info_names = race_names.data();
    }
    // Returns the new race's index. Names lie end to end in one buffer, and a race stores only the
    // offset where its own begins, taken before the name is appended.
    int add_race(const char* name, bool unique) {
        race_info race{};
        race.name = static_cast<uint32_t>(race_names.size());
        // The added 1 copies the terminator too, without which this name would run on into the
        // next.
        race_names.insert(race_names.end(), name, name + std::char_traits<char>::length(name) + 1);
        if (unique) race.flags1 |= 1u << find_flag_name(monster_flag_names, "UNIQUE").bit;
        races.push_back(race);
        publish_races();
        return static_cast<int>(races.size()) - 1;
    }
    // Takes the next unused record and returns its index. It fills in the record alone and does
    // not mark the level's grid, and it does not check for room.
    int add_monster(int race, int row, int col, bool visible = true) {
        const int index = monster_high_water++;
        monsters[index].race = static_cast<int16_t>(race);
        monsters[index].row = static_cast<uint8_t>(row);
        monsters[index].column = static_cast<uint8_t>(col);
        monsters[index].visible = visible;
        return index;
    }

    // The recharge the object's row gives.
    static bool recharged(const object_record& o) {
        // The code must be one the table knows, because the row is used without a null check.
        const activation_row* row = find_activation_row(o.xtra2);
        // Both ends are included. With base 30 and dice 30 anything from 30 to 60 passes; with no
        // dice only the base itself does.
        return o.timeout >= row->recharge_base && o.timeout <= row->recharge_base + row->recharge_dice;
    }

    // An object whose own activation is the code, still recharging from
    // before so that an untouched recharge shows.
    static object_record with_activation(int code) {
        object_record o{};
        o.xtra2 = static_cast<uint8_t>(code);
        // Zero would not do here: AGGRAVATE recharges in 0 turns, so an untouched object could not
        // be told from one that had run.
        o.timeout = -1;
        return o;
    }
};

// Draws many times, checking each pick against its row, then makes sure that the rows sure to be
// taken once landed on were all seen.
TEST_F(Activations, RandomActivationIsAlwaysARowThatCanBeChosen) {
    std::set<int> chosen;
    for (int i = 0; i < 3000; i++) {
        object_record o{};
        // Starts away from zero so that the reset to 0 can be noticed.
        o.timeout = 7;
        give_random_activation(&o);
        const activation_row* row = find_activation_row(o.xtra2);
        ASSERT_NE(row, nullptr) << int(o.xtra2);
        EXPECT_GT(row->chance, 0) << row->name;
        EXPECT_TRUE(o.extra_flags[activate.word] & activate.mask);
        EXPECT_EQ(o.timeout, 0);
        chosen.insert(o.xtra2);
    }
    // Every row that always takes its code turns up in so many draws.
    for (const activation_row* row = activation_table; row->name; row++) {
        // Rows with a chance below 101 can be passed over even when landed on, so their absence
        // proves nothing and they are let through.
        EXPECT_TRUE(row->chance < 101 || chosen.count(row->code)) << row->name;
    }
}

TEST_F(Activations, WithoutAKnownActivationNothingHappens) {
    for (int code : {0, 9, 27, 200}) {
        // Clears the log for each code, so that the comparison sees this call's message alone.
        forget_output();
        object_record o = with_activation(code);
        EXPECT_FALSE(run_activation_effect(&o)) << code;
        EXPECT_EQ(o.timeout, -1);
        EXPECT_EQ(logged(), std::vector<std::string>{"Activation information is not found."});
    }
}

// Recharge: the base, plus 1..dice when the row has dice.
TEST_F(Activations, RechargeIsTheBasePlusOneToTheDice) {
    struct { int code; int low, high; } cases[] = {
        {50, 31, 60},   // HELO
        {63, 100, 100}, // ESP
        {30, 0, 0},     // AGGRAVATE
        {70, 11, 20},   // LIGHT
        {79, 200, 200}, // SATIATE
    };
    for (const auto& c : cases) {
        // Staying in range is not enough: over the 400 runs both limits must turn up. That catches
        // a roll counted from 0 or one that stops short. Where low equals high, the time is fixed.
        std::set<int> seen;
        for (int i = 0; i < 400; i++) {
            object_record o = with_activation(c.code);
            ASSERT_TRUE(run_activation_effect(&o)) << c.code;
            ASSERT_GE(o.timeout, c.low) << c.code;
            ASSERT_LE(o.timeout, c.high) << c.code;
            seen.insert(o.timeout);
        }
        EXPECT_TRUE(seen.count(c.low) && seen.count(c.high)) << c.code;
    }
}

// An aimed activation asks for its direction first; cancelled, it neither
// acts nor recharges.
TEST_F(Activations, AimedActivationsFailWithoutADirection) {
    // Each code is run twice on the same object. The refused run must leave -1 behind, so any
    // recharge seen afterwards comes from the second run.
    for (int code : {1, 2, 6, 7, 8, 10, 18, 21, 22, 34, 81, 89}) {
        object_record o = with_activation(code);
        // Has to be set back for each code, because the pass before ended with direction 6.
        command_direction = 0;
        EXPECT_FALSE(run_activation_effect(&o)) << code;
        EXPECT_EQ(o.timeout, -1) << code;
        command_direction = 6;
        EXPECT_TRUE(run_activation_effect(&o)) << code;
        EXPECT_TRUE(recharged(o)) << code;
    }
}

// Aimed at the target, a missile flies at a targetable monster's grid, which
// becomes the target grid; an unseen monster leaves the target grid alone.
TEST_F(Activations, MissileAtTheTargetFollowsATargetableMonster) {
    const int race = add_race("ゴブリン", false);
    const int seen = add_monster(race, 1, 6);
    const int unseen = add_monster(race, 3, 2, false);
    // Direction 5 stands for the current target rather than a compass direction.
    command_direction = 5;
    object_record o = with_activation(2); // BO_MISSILE

    target_index = static_cast<int16_t>(seen);
    // Zeroed before each shot so that a write to the target grid shows: the seen monster at row 1,
    // column 6 changes it, while the unseen one at row 3, column 2 leaves both at 0.
    target_row = target_column = 0;
    ASSERT_TRUE(run_activation_effect(&o));
    EXPECT_EQ(target_row, 1);
    EXPECT_EQ(target_column, 6);

    target_index = static_cast<int16_t>(unseen);
    target_row = target_column = 0;
    ASSERT_TRUE(run_activation_effect(&o));
    EXPECT_EQ(target_row, 0);
    EXPECT_EQ(target_column, 0);
}

// Separates a refusal, which returns false and keeps the old timeout, from an effect that ran. The
// same recall object is used on both sides of the switch, so ironman_downward alone makes the
// difference.
TEST_F(Activations, RefusedAndCancelledEffectsDoNotRecharge) {
    // A recall is refused while the dungeon only goes down.
    ironman_downward = 1;
    object_record recall = with_activation(87);
    EXPECT_FALSE(run_activation_effect(&recall));
    EXPECT_EQ(recall.timeout, -1);
    EXPECT_EQ(logged(), std::vector<std::string>{"それは一瞬輝いたがすぐ元に戻った。"});
    ironman_downward = 0;
    EXPECT_TRUE(run_activation_effect(&recall));
    EXPECT_EQ(recall.timeout, 200);

    // Identification cancelled, and a dimension door without a chosen grid.
    for (int code : {76, 86}) {
        // Nothing has been typed for the prompts, so neither effect gets the choice it needs.
        object_record o = with_activation(code);
        EXPECT_FALSE(run_activation_effect(&o)) << code;
        EXPECT_EQ(o.timeout, -1) << code;
    }
    // The detections end in a full identification, which may be cancelled.
    object_record detect = with_activation(74);
    // Cancelling the identification at the end does not undo the detection before it, so this one
    // counts as done and recharges.
    EXPECT_TRUE(run_activation_effect(&detect));
    EXPECT_EQ(detect.timeout, 100);
}

// The counters the timed activations raise, and by how much: SPEED sets the
// haste counter, the others add to theirs.
TEST_F(Activations, TimedEffectsRaiseTheirCounters) {
    // Holds a pointer to the counter, so one loop can serve them all. A code that raises two
    // counters, such as 52 or 62, has one row for each.
    struct counter_case {
        int code;
        int16_t player_record::*counter;
        int low, high; // the new value less the old, or the new value when set
        bool sets;
    };
    const counter_case cases[] = {
        {50, &player_record::timed_hero, 21, 40, false},
        {52, &player_record::timed_berserk, 51, 100, false},
        {52, &player_record::timed_blessed, 51, 100, false},
        {53, &player_record::timed_fast, 21, 40, true},
        {54, &player_record::timed_prot_evil, 61, 85, false}, // level 20
        {55, &player_record::timed_wraith_form, 11, 20, false},
        {56, &player_record::timed_invuln, 9, 16, false},
        {57, &player_record::timed_oppose_elec, 41, 80, false},
        {58, &player_record::timed_oppose_acid, 41, 80, false},
        {59, &player_record::timed_oppose_fire, 41, 80, false},
        {60, &player_record::timed_oppose_cold, 41, 80, false},
        {61, &player_record::timed_oppose_pois, 41, 80, false},
        {62, &player_record::timed_oppose_acid, 41, 80, false},
        {62, &player_record::timed_oppose_pois, 41, 80, false},
        {63, &player_record::timed_telepathy, 26, 55, false},
    };
    for (const counter_case& c : cases) {
        for (int i = 0; i < 50; i++) {
            // Put back before every run, or the gains would pile up. From 30, a HELO roll of 21 to
            // 40 leaves 51 to 70, and subtracting 30 gives back the roll.
            player.*c.counter = 30;
            object_record o = with_activation(c.code);
            ASSERT_TRUE(run_activation_effect(&o));
            // SPEED replaces the 30 instead of adding to it, so its new value is compared as it
            // stands.
            const int change = c.sets ? player.*c.counter : player.*c.counter - 30;
            ASSERT_GE(change, c.low) << c.code;
            ASSERT_LE(change, c.high) << c.code;
        }
    }
}

// The two counters start far apart, at 5 and 70, so equal gains can only come from one roll added
// to both. A roll of 60 would leave 65 and 130.
TEST_F(Activations, HeroismAndSpeedGainTheSameTurns) {
    for (int i = 0; i < 50; i++) {
        player.timed_hero = 5;
        player.timed_fast = 70;
        object_record o = with_activation(51);
        ASSERT_TRUE(run_activation_effect(&o));
        const int hero = player.timed_hero - 5;
        EXPECT_EQ(player.timed_fast - 70, hero);
        EXPECT_GE(hero, 51);
        EXPECT_LE(hero, 100);
    }
}

// Tries three cures of rising strength and checks both the points gained and which conditions each
// one ends.
TEST_F(Activations, CuresHealOnlyWhenHurtAndEndTheirConditions) {
    player.hp = 150;
    player.timed_afraid = 10;
    object_record light = with_activation(40); // CURE_LW
    ASSERT_TRUE(run_activation_effect(&light));
    // The cure is worth 30 points: 150 becomes 180, and the next use would make 210 but is held at
    // the maximum of 200.
    EXPECT_EQ(player.hp, 180);
    EXPECT_EQ(player.timed_afraid, 0);
    EXPECT_EQ(logged().back(), "とても気分が良くなった。");

    // Healing stops at the maximum; once there, nothing is said of it.
    ASSERT_TRUE(run_activation_effect(&light));
    EXPECT_EQ(player.hp, 200);
    forget_output();
    ASSERT_TRUE(run_activation_effect(&light));
    EXPECT_EQ(player.hp, 200);
    // Neither hit points nor fear had anything to mend, so the effect succeeds without a word.
    EXPECT_TRUE(logged().empty());

    player.hp = 20;
    player.timed_poisoned = player.timed_confused = player.timed_image = player.timed_blind = 10;
    player.cut_amount = player.stun_amount = 10;
    object_record serious = with_activation(41); // CURE_MW
    ASSERT_TRUE(run_activation_effect(&serious));
    // Worth 100 points, which from 20 stays under the maximum and so shows in full.
    EXPECT_EQ(player.hp, 120);
    EXPECT_EQ(player.timed_poisoned + player.timed_confused + player.timed_image + player.timed_blind, 0);
    EXPECT_EQ(player.cut_amount + player.stun_amount, 0);

    player.hp = 20;
    player.cut_amount = 10;
    player.timed_poisoned = 10;
    object_record critical = with_activation(43); // CURE_700
    ASSERT_TRUE(run_activation_effect(&critical));
    // Starting from 20, the cure passes the maximum and is cut to 200.
    EXPECT_EQ(player.hp, 200);
    EXPECT_EQ(player.cut_amount, 0);
    // This stronger cure closes cuts but leaves poison running, unlike the one before it.
    EXPECT_EQ(player.timed_poisoned, 10);
}

TEST_F(Activations, RestorationBringsBackStatsExperienceAndMana) {
    // SetUp gave every stat 15 both as current and maximum value. Only the two lowered here have
    // something to restore, which is why just two stat messages are expected.
    player.stat_cur[stat_str] = 10;
    player.stat_cur[stat_chr] = 12;
    player.max_exp = 5000;
    player.exp = 3000;
    player.exp_factor = 100;
    player.level = player.max_level = 20; // what 5000 points make: restored, the level stays
    object_record rest = with_activation(42); // REST_ALL
    ASSERT_TRUE(run_activation_effect(&rest));
    EXPECT_EQ(player.stat_cur[stat_str], 15);
    EXPECT_EQ(player.stat_cur[stat_chr], 15);
    EXPECT_EQ(player.exp, 5000);
    EXPECT_EQ(logged(), (std::vector<std::string>{"元通りに強くなった気がする。", "元通りに美しくなった気がする。",
                                                  "生命力が戻ってきた気がする。"}));

    forget_output();
    player.max_mana = 40;
    player.mana = 3;
    // A leftover fraction must be cleared together with the refill, or the mana would stand above
    // its maximum.
    player.mana_frac = 999;
    // Emptied first so that the bits checked below can only have been set by this activation.
    player.redraw_flags = player.window_flags = 0;
    object_record mana = with_activation(44); // CURE_MANA_FULL
    ASSERT_TRUE(run_activation_effect(&mana));
    EXPECT_EQ(player.mana, 40);
    EXPECT_EQ(player.mana_frac, 0);
    EXPECT_EQ(player.redraw_flags & redraw_mana, redraw_mana);
    EXPECT_EQ(player.window_flags & (window_spell_list | window_character), window_spell_list | window_character);
    EXPECT_EQ(logged(), std::vector<std::string>{"頭がハッキリとした。"});
    // Full already: nothing said, nothing redrawn.
    forget_output();
    player.redraw_flags = player.window_flags = 0;
    ASSERT_TRUE(run_activation_effect(&mana));
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(player.redraw_flags, 0u);
}

TEST_F(Activations, SatiationFillsTheCharacter) {
    object_record o = with_activation(79);
    ASSERT_TRUE(run_activation_effect(&o));
    // The result does not depend on the 5000 the character started with.
    EXPECT_EQ(player.food, 14999);
}

// The records are filled in the order chief 1, rat 2, queen 3, free 4. Walking down from the top
// skips the free record, names the queen, passes the rat and ends with the chief.
TEST_F(Activations, UniqueDetectionNamesTheUniquesHighestIndexFirst) {
    const int chief = add_race("族長", true);
    const int rat = add_race("鼠", false);
    const int queen = add_race("女王", true);
    add_monster(chief, 1, 1);
    add_monster(rat, 1, 2);
    add_monster(queen, 3, 7, false); // unseen ones are named too
    add_monster(0, 0, 0);            // a free record
    object_record o = with_activation(73);
    ASSERT_TRUE(run_activation_effect(&o));
    EXPECT_EQ(logged(), (std::vector<std::string>{"奇妙な場所が頭の中に浮かんだ．．．", "女王． ", "族長． "}));
}

// The stone hurts first and then asks about a recall. The typed "n" declines it, and the
// activation still counts as done.
TEST_F(Activations, EmberstoneTakesHitPointsAndOffersTheRecall) {
    headless_type(main_window, "n");
    object_record o = with_activation(88);
    ASSERT_TRUE(run_activation_effect(&o));
    EXPECT_GE(player.hp, 200 - 24);
    // The loss is between 3 and 24 points, so the character ends with 176 to 197.
    EXPECT_LE(player.hp, 200 - 3);
    const std::vector<std::string> said = logged();
    // Stops the test here if messages are missing, since the next lines index into the list.
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], "熾火石はあなたの体力を奪った...");
    EXPECT_EQ(said[1], "熾火石は赤く明るく光った！");
    // Nothing left in the script means the key was read, so the question really was asked.
    EXPECT_EQ(headless_script_left(main_window), 0u);
    EXPECT_GE(o.timeout, 21);
    EXPECT_LE(o.timeout, 40);
}

// Starlight picks its grids around the player with a bounded search, even
// when walls leave no grid to pick.
TEST_F(Activations, StarlightEndsEvenWhenWalledIn) {
    // Replaces the room from SetUp with a single floor grid, which the player already occupies.
    ASSERT_TRUE(draw_fixture_level({
        "###",
        "#@#",
        "###",
    }));
    object_record o = with_activation(23);
    EXPECT_TRUE(run_activation_effect(&o));
    EXPECT_EQ(o.timeout, 30);
}

// Every row runs to its end with a direction given and no answer to any
// prompt beyond escape, and recharges unless it was refused.
TEST_F(Activations, EveryRowRunsToItsEnd) {
    // Set once for the whole loop. The object is new for each row, but the character and the level
    // carry over, so later rows run on whatever the earlier ones left behind.
    command_direction = 4;
    const std::set<int> refused = {76, 86}; // the cancelled identification and dimension door
    for (const activation_row* row = activation_table; row->name; row++) {
        object_record o = with_activation(row->code);
        const bool done = !refused.count(row->code);
        EXPECT_EQ(run_activation_effect(&o), done) << row->name;
        // A finished row must show a time within its own range; a refused one must still show the
        // -1 it was made with.
        EXPECT_EQ(done ? recharged(o) : o.timeout == -1, true) << row->name;
    }
}

// Activation texts: the description and when it recharges.
struct ActivationTexts : ::testing::Test {
    // These tests do without the player fixture. The object tables, message log and screen they
    // need are set up here instead.
    object_tables tables;
    saved_globals messages{message_log_offsets, message_log_text, message_log_oldest, message_log_next,
                           message_log_head, message_log_limit, game_under_way, message_on_top_line,
                           message_column};
    headless_scope screen{80, 24};
};

TEST_F(ActivationTexts, EveryRowHasADescriptionWithItsTiming) {
    // Shows each form the timing takes: no base and no dice reads いつでも, a base alone gives a plain
    // number of turns, and a base with dice is written like 30+d30.
    std::map<int, std::string> expected = {
        {30, "モンスターを怒らせる : いつでも"},
        {1, "太陽光線 : 10 ターン毎"},
        {50, "士気高揚 : 30+d30 ターン毎"},
        {51, "士気高揚, スピード(期間 50+d50ターン) : 100+d200 ターン毎"},
        {92, "モンスター感知 : 10+d10 ターン毎"},
    };
    for (const activation_row* row = activation_table; row->name; row++) {
        object_record o{};
        o.xtra2 = static_cast<uint8_t>(row->code);
        ASSERT_NE(row->description, nullptr) << row->name;
        EXPECT_NE(row->description[0], '\0') << row->name;
        const std::string text = activation_description(&o);
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the row's description.
        EXPECT_EQ(text.rfind(std::string(row->description) + " : ", 0), 0u) << row->name;
        // Looked up with count first, because indexing a map with a missing code would insert an
        // empty entry and compare against that.
        if (expected.count(row->code)) {
            EXPECT_EQ(text, expected[row->code]) << row->name;
        }
    }
    object_record none{};
    // A code between the table's rows yields the fixed text for an undefined activation, not a
    // null pointer.
    none.xtra2 = 9;
    EXPECT_STREQ(activation_description(&none), "未定義");
}

// Rings whose activation is their own element's ball say so, with the
// resistance they give; the same activation elsewhere reads as the table's.
TEST_F(ActivationTexts, ElementRingsTellTheirOwnBall) {
    // The first four pair each ring with its own element. The fifth puts the fire code 59 on the
    // ring that goes with 60, and the sixth puts it on a ring with no element; both must fall back
    // to the table's wording.
    struct { int sval, code; const char* text; } cases[] = {
        {25, 57, "サンダー・ボール (100) と電撃への耐性 : 40+d40 ターン毎"},
        {17, 58, "アシッド・ボール (100) と酸への耐性 : 40+d40 ターン毎"},
        {18, 59, "ファイア・ボール (100) と火への耐性 : 40+d40 ターン毎"},
        {19, 60, "アイス・ボール (100) と冷気への耐性 : 40+d40 ターン毎"},
        {19, 59, "火炎への耐性(期間 20+d20) : 40+d40 ターン毎"},
        {5, 59, "火炎への耐性(期間 20+d20) : 40+d40 ターン毎"},
    };
    for (const auto& c : cases) {
        object_record ring{};
        ring.tval = 45;
        ring.sval = static_cast<uint8_t>(c.sval);
        ring.xtra2 = static_cast<uint8_t>(c.code);
        EXPECT_EQ(std::string(activation_description(&ring)), c.text) << c.sval << " " << c.code;
    }
    object_record amulet{};
    // Same sval and code as the fire ring in the table above, but a different tval, so the special
    // text must depend on the object being a ring.
    amulet.tval = 40;
    amulet.sval = 18;
    amulet.xtra2 = 59;
    EXPECT_EQ(std::string(activation_description(&amulet)), "火炎への耐性(期間 20+d20) : 40+d40 ターン毎");
}

// Walks through where activation_text takes its code from: the kind when the kind has ACTIVATE,
// otherwise the object itself, and neither when the flag is found on neither.
TEST_F(ActivationTexts, TheLineOfTheFullDescription) {
    game_under_way = 1;
    clear_message_log();
    const int kind = tables.add_kind(45, 18);
    // Set without the kind's flag at first, to show that a code alone does not count.
    tables.kinds[kind].activation = 59;
    object_record ring{};
    ring.kind = static_cast<int16_t>(kind);
    ring.tval = 45;
    ring.sval = 18;
    // The kind's code counts only with the kind's ACTIVATE: without it the
    // object's own (none) is looked up.
    EXPECT_STREQ(activation_text(&ring), "何も起きない");
    EXPECT_EQ(message_log_count(), 1);
    EXPECT_STREQ(message_text_by_age(0), "Activation information is not found.");

    // The ring is unchanged and still has no code of its own, so the text that now appears comes
    // from the kind's 59.
    set_kind_flag(tables.kinds[kind], activate);
    EXPECT_STREQ(activation_text(&ring), "ファイア・ボール (100) と火への耐性 : 40+d40 ターン毎");

    // A code of its own but no ACTIVATE anywhere.
    object_record plain{};
    // Code 1 is valid, yet without the flag the object is described as having no activation at
    // all.
    plain.xtra2 = 1;
    EXPECT_STREQ(activation_text(&plain), "なし");
    // The flag on the object itself is enough to bring its own code into use.
    plain.extra_flags[activate.word] |= activate.mask;
    EXPECT_STREQ(activation_text(&plain), "太陽光線 : 10 ターン毎");
    // Still the single message from the first lookup: neither the missing flag nor the successful
    // lookups added another.
    EXPECT_EQ(message_log_count(), 1);
}

}  // namespace
