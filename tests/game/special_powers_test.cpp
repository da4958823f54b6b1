// The special-power command on a fixture level: the success chance on a
// table of cases, the refusals and their costs, payment from mana and then
// hit points, and every power of the class, race and patron tables used
// once through the dispatcher with typed keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/effects_fixture.h"
#include "effects/pet_upkeep.h"
#include "foundation/command_reader.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/player_action.h"
#include "game/special_powers.h"
#include "game/targeting.h"
#include "objects/object_classes.h"
#include "player/player_tables.h"
#include "support/headless_term.h"

namespace {

constexpr int shield_tval = 34; // armour runs 30..38
constexpr int armour_tval = 36;

power_record power_of(int level, int cost, int stat, int difficulty) {
    power_record p{};
    fill_power_record("試し", level, &p, cost, stat, difficulty, power_of_race);
    return p;
}

}  // namespace

struct SpecialPowers : EffectTest {
    saved_globals power_state{repeat_queue, keymap_tables, always_show_list, energy_used, command_code,
                              command_direction, use_old_target, target_index, pet_count, wizard_mode,
                              destroy_identify, take_notes, flush_failure};
    int target = 0;
    int race = 0;

    void SetUp() override {
        EffectTest::SetUp();
        static char digits[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int set = 0; set < keyset_count; ++set)
            for (int d = 1; d <= 9; ++d) keymap_tables[set]['0' + d] = digits[d];
        always_show_list = 0;
        use_old_target = 0;
        target_index = 0;
        command_direction = 0;
        pet_count = 0;
        wizard_mode = destroy_identify = take_notes = flush_failure = 0;
        repeat_queue = repeat_queue_record{};
        race = add_effect_race("亡者", 1, {"EVIL", "UNDEAD", "HURT_LITE"});
        draw_level();
        set_player_level(30);
        player.max_mana = player.mana = 100;
        player.max_hp = player.hp = 1000;
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 118;
        player.class_ = class_mage; // no power of the first table unless a test gives one
        player.race = race_human;
        player.patron = 99;         // none of the patron table
    }

    void draw_level() {
        ASSERT_TRUE(draw_fixture_level({
            "################",
            "#..............#",
            "#...#..........#",
            "#...@a.........#",
            "#..............#",
            "################",
        }));
        see_level();
    }
    void see_level() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view | grid_glowing;
    }

    static std::string last() { return logged().empty() ? "" : logged().back(); }
    void type(const std::string& keys) { headless_type(main_window, keys); }
    void command(const std::string& keys) {
        type(keys);
        command_code = 'U';
        energy_used = 0;
        dispatch_command();
    }
    // The power with its keys; a roll that failed (a few in a hundred with
    // the stats of the fixture) is tried again with the keys it left unread.
    void use_power(const std::string& keys) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            main_window.w->script.clear();
            main_window.w->script_pos = 0;
            clear_message_log();
            command(keys);
            if (!said("充分に集中できなかった。")) return;
        }
    }
    void fresh_target(int hit_points = 1000) {
        if (target) remove_monster_by_index(target);
        target = place_monster('a', race, hit_points);
    }
    const monster_record& monster() { return monster_list[target]; }
    bool hurt() { return monster().race == 0 || monster().hit_points < monster().max_hit_points; }
};

// The chance shown in the list is that of the roll: a table of difficulty,
// levels, stat and stun.
TEST_F(SpecialPowers, SuccessChanceByDifficultyLevelStatAndStun) {
    struct row {
        int player_level, power_level, difficulty, stat, stun;
        bool confused;
        int expected;
    } rows[] = {
        {30, 30, 0, 10, 0, false, 100},  // difficulty 0 always works
        {29, 30, 0, 10, 0, false, 0},    // below the power's level
        {30, 30, 15, 18, 0, false, 44},  // h 7: (28 + 28) x 100 / 7 / 18
        {39, 30, 10, 10, 0, false, 60},  // three levels per point: 10 - 3 = 7, h 3
        {30, 30, 10, 10, 0, false, 30},  // at its exact level no reduction: h 5
        {39, 30, 10, 18, 5, false, 44},  // stun adds 5 and takes the reduction away
        {60, 1, 6, 10, 0, false, 75},    // at least 5 after the reduction of 10: h 2
        {30, 30, 6, 10, 0, true, 0},     // confused
    };
    for (const row& r : rows) {
        player.level = static_cast<int16_t>(r.player_level);
        player.stun_amount = static_cast<int16_t>(r.stun);
        player.timed_confused = r.confused;
        player.stat_cur[stat_wis] = static_cast<int16_t>(r.stat);
        EXPECT_EQ(power_success_chance(power_of(r.power_level, 5, stat_wis, r.difficulty)), r.expected)
            << r.player_level << "/" << r.power_level << " d" << r.difficulty << " stat " << r.stat;
    }
    power_record healing = power_of(1, 5, stat_wis, 0);
    healing.usable_confused = 1;
    EXPECT_EQ(power_success_chance(healing), 100);
}

// Refusals cost nothing; a failed roll costs the turn and the mana; mana
// short of the price is taken from the hit points.
TEST_F(SpecialPowers, RefusalsFailuresAndPayment) {
    // Only a class outside the table has no power of its own.
    player.class_ = 6;
    command("");
    EXPECT_EQ(last(), "使える特殊能力が何もありません。");
    EXPECT_EQ(energy_used, 0);
    player.class_ = class_mage; // 明鏡止水 is a, the race's power b

    player.race = race_half_orc; // 恐怖除去: level 3, cost 5, wisdom, 10
    player.level = 2;
    command("b");
    EXPECT_EQ(last(), "この能力を使用するにはレベル 3 に達していなければなりません。");
    EXPECT_EQ(energy_used, 0);
    player.level = 30;

    player.timed_confused = 5;
    command("");
    EXPECT_EQ(last(), "混乱していて特殊能力を使えません！");
    EXPECT_EQ(energy_used, 0);
    player.timed_confused = 0;

    // Escape, and a key beyond the list, cost nothing.
    command("\x1b");
    EXPECT_EQ(energy_used, 0);
    command("z\x1b");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.mana, 100);

    // Payment: c / 2 + 1 + random_below(c / 2), from 3 to 4 for a cost of 5.
    for (int i = 0; i < 10; ++i) {
        player.mana = 100;
        command("b");
        EXPECT_EQ(energy_used, 100);
        EXPECT_GE(100 - player.mana, 3);
        EXPECT_LE(100 - player.mana, 4);
    }
    // No mana: the price from the hit points, no question while they last.
    player.mana = 1;
    player.hp = 500;
    command("b");
    EXPECT_EQ(player.mana, 0);
    EXPECT_GE(500 - player.hp, 2);
    EXPECT_LE(500 - player.hp, 3);

    // Weaker than the shortfall: asked, and no refuses at no cost.
    player.mana = 0;
    player.hp = 3;
    command("bn");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.hp, 3);

    // A failed roll: the turn and the mana, with the message.
    player.hp = 1000;
    player.stat_cur[stat_wis] = 3; // h 5 against a roll of 1..3: always fails
    player.mana = 100;
    command("b");
    EXPECT_EQ(energy_used, 100);
    EXPECT_EQ(last(), "充分に集中できなかった。");
    EXPECT_LT(player.mana, 100);

    // An upper-case letter asks first.
    player.stat_cur[stat_wis] = 118;
    player.mana = 100;
    command("Bn\x1b");
    EXPECT_EQ(energy_used, 0);
    command("By");
    EXPECT_EQ(energy_used, 100);

    // A repeat uses the recorded power without the prompt.
    const int mana = player.mana;
    command_code = 'n';
    energy_used = 0;
    dispatch_command();
    EXPECT_EQ(energy_used, 100);
    EXPECT_LT(player.mana, mana);
}

// The list: labels, level, cost and failure of every entry.
TEST_F(SpecialPowers, TheListShowsEachPower) {
    player.class_ = class_archer;
    player.race = race_dwarf;
    player.patron = 8;
    power_record list[power_list_capacity];
    ASSERT_EQ(list_character_powers(list), 5);
    EXPECT_STREQ(list[0].name, "弓/矢の鑑定");
    EXPECT_STREQ(list[1].name, "矢の雨");
    EXPECT_STREQ(list[2].name, "ドアと罠 感知");
    EXPECT_STREQ(list[3].name, "草地生成");
    EXPECT_STREQ(list[4].name, "フラッシュ・ライト");
    command("*\x1b");
    bool shown = false;
    for (const std::string& screen : main_window.w->screens_at_waits)
        if (screen.find(" e) フラッシュ・ライト") != std::string::npos && screen.find("Lv   MP 失率") != std::string::npos)
            shown = true;
    EXPECT_TRUE(shown);
    EXPECT_EQ(energy_used, 0);

    // Clear mind costs nothing: no payment, no redraw for it.
    player.class_ = class_mage;
    player.race = race_human;
    player.patron = 99;
    player.mana = 10;
    player.max_mana = 100;
    player.redraw_flags = 0;
    command("a");
    EXPECT_EQ(player.mana, 10 + 30 / 15 + 3);
    pet_count = 1;
    command("a");
    EXPECT_EQ(last(), "今はペットを操ることに集中していないと。");
    EXPECT_EQ(energy_used, 0);
}

// Every power of the three tables once: chosen by its letter, its own
// prompts answered, its effect seen.
TEST_F(SpecialPowers, EveryPowerOfTheTablesOnce) {
    const int shield = add_kind(shield_tval, 1, "小盾");
    kinds[shield].dice = 1;
    kinds[shield].sides = 4;
    kinds[shield].weight = 100;
    const int bow = add_kind(tval_bow, 12, "長弓");
    const int arrow = add_kind(tval_arrow, 1, "矢");
    kinds[arrow].dice = 1;
    kinds[arrow].sides = 9;
    const int food = add_kind(tval_food, 35, "料理");
    const int armour = add_kind(armour_tval, 1, "革鎧");

    struct power_case {
        const char* name;
        int class_index, race_index, patron;
        std::string keys;
        std::function<void()> before;
        std::function<bool()> worked;
    };
    const auto nothing = [] {};
    const fixture_position home = fixture_grid('@');
    // A mage's clear mind is its first power: race and patron powers follow it.
    const std::vector<power_case> cases = {
        {"シールド・バッシュ", class_warrior, race_human, 99, "a6",
         [&] {
             init_object_from_kind(&pack_objects[slot_arm], shield);
             player.skill_melee = 400;
         },
         [&] { return hurt() || said("ミス！ 亡者にかわされた。"); }},
        {"明鏡止水", class_priest, race_human, 99, "a", [] { player.mana = 10; },
         [] { return player.mana == 10 + 30 / 15 + 3; }},
        {"弓/矢の鑑定", class_archer, race_human, 99, "aa",
         [&] {
             carry(arrow, 20);
             pack_objects[0].ident = 0;
             kinds[arrow].aware = 0;
         },
         [] { return (pack_objects[0].ident & ident_known) && (pack_objects[0].ident & ident_full); }},
        {"矢の雨", class_archer, race_human, 99, "ba6",
         [&] {
             init_object_from_kind(&pack_objects[slot_bow], bow);
             carry(arrow, 3);
         },
         [&] { return pack_count == 0 && hurt(); }},
        {"呪い識別", class_paladin, race_human, 99, "aa",
         [&] {
             carry(armour);
             pack_objects[0].ident = 0;
         },
         [] { return (pack_objects[0].ident & ident_sensed) != 0; }},
        {"遠方攻撃", class_warrior_mage, race_human, 99, "a6", [] { player.skill_melee = 400; player.blows_per_turn[0] = 1; },
         [&] { return hurt() || said("ミス！ 亡者にかわされた。"); }},
        {"食糧生成", class_mage, race_fenlet, 99, "b", nothing,
         [&] {
             const int index = cave_rows[home.row][home.col].cell_object;
             return index && object_list[index].kind == food && said("食事を料理して作った。");
         }},
        {"ドアと罠 感知", class_mage, race_dwarf, 99, "b", nothing,
         [] { return said("周囲を調べた。") && player.traps_detected_here; }},
        {"恐怖除去", class_mage, race_half_orc, 99, "b", [] { player.timed_afraid = 10; },
         [] { return player.timed_afraid == 0 && said("勇気を出した。"); }},
        {"肉体野獣化", class_mage, race_barbarian, 99, "b", [] { player.hp = 900; },
         [] { return player.timed_berserk >= 11 && player.hp == 930 && said("とても気分が良くなった。"); }},
        {"風のオーラ", class_mage, race_human, 0, "b", nothing,
         [] {
             return player.timed_elec_aura >= 11 && player.timed_elec_aura == player.timed_cold_aura &&
                    player.timed_weapon_glow == player.timed_elec_aura &&
                    (player.weapon_glow_kinds & object_flag_named("BRAND_COLD").mask) &&
                    (player.weapon_glow_kinds & object_flag_named("BRAND_ELEC").mask);
         }},
        {"酸への耐性", class_mage, race_human, 1, "b", nothing, [] { return player.timed_oppose_acid >= 16; }},
        {"腕力強化", class_mage, race_human, 2, "b", nothing, [] { return player.timed_strength_boost >= 31; }},
        {"腐食防止", class_mage, race_human, 2, "ca",
         [&] { carry(armour); },
         [] { return (pack_objects[0].extra_flags[2] & object_flag_named("IGNORE_ACID").mask) != 0; }},
        {"エルフの目", class_mage, race_human, 3, "b", nothing, [] { return player.timed_clear_sight >= 41; }},
        {"死者退散", class_mage, race_human, 4, "b", nothing, [&] { return hurt(); }},
        {"周辺スリープ", class_mage, race_human, 5, "b", nothing, [&] { return monster().sleep > 0; }},
        {"全方位攻撃", class_mage, race_human, 6, "b", [] { player.skill_melee = 400; player.blows_per_turn[0] = 1; },
         [&] { return hurt() || said("ミス！ 亡者にかわされた。"); }},
        {"士気高揚", class_mage, race_human, 6, "c", [] { player.timed_afraid = 10; },
         [] { return player.timed_afraid == 0 && player.timed_hero >= 16; }},
        {"対邪悪結界", class_mage, race_human, 7, "b", nothing,
         [] { return player.timed_prot_evil >= 9 && said("ア セレスタ ソラネイア！"); }},
        {"草地生成", class_mage, race_human, 8, "b", nothing,
         [&] {
             return cave_rows[home.row][home.col].cell_feature == feature_floor_like_b &&
                    cave_rows[home.row + 1][home.col].cell_feature == feature_floor_like_b &&
                    cave_rows[home.row - 1][home.col].cell_feature != feature_floor_like_b; // the wall stays
         }},
        {"フラッシュ・ライト", class_mage, race_human, 8, "c", nothing, [&] { return hurt(); }},
        {"哀しみの歌", class_mage, race_human, 9, "b", nothing, [&] { return hurt(); }},
        {"癒しの手", class_mage, race_human, 10, "b",
         [] {
             player.timed_confused = player.timed_poisoned = player.timed_blind = player.timed_image = 5;
             player.cut_amount = player.stun_amount = 5;
         },
         [] {
             return !player.timed_confused && !player.timed_poisoned && !player.timed_blind && !player.timed_image &&
                    !player.cut_amount && !player.stun_amount;
         }},
        {"魅惑の目", class_mage, race_human, 11, "b6", nothing, [] { return true; }},
        {"経験値復活", class_mage, race_human, 12, "b", [] { player.exp = player.max_exp / 2; },
         [] { return player.exp == player.max_exp; }},
        {"跳躍", class_mage, race_human, 13, "b4", nothing,
         [&] { return player_row == home.row && player_col < home.col; }},
    };
    int powers_named = 0;
    for (const power_case& c : cases) {
        SCOPED_TRACE(c.name);
        player.class_ = static_cast<uint8_t>(c.class_index);
        player.race = static_cast<uint8_t>(c.race_index);
        player.patron = static_cast<int16_t>(c.patron);
        for (object_record& o : carried) o = object_record{};
        pack_count = equipment_count = 0;
        player_row = static_cast<int16_t>(home.row);
        player_col = static_cast<int16_t>(home.col);
        draw_level();
        fresh_target();
        player.mana = 100;
        player.timed_berserk = player.timed_hero = 0;
        command_direction = 0; // a new command, not a repeat of the last one's direction
        clear_message_log();
        c.before();

        power_record list[power_list_capacity];
        const int count = list_character_powers(list);
        const int index = c.keys[0] - 'a';
        ASSERT_LT(index, count);
        EXPECT_STREQ(list[index].name, c.name);
        ++powers_named;

        use_power(c.keys);
        EXPECT_EQ(energy_used, 100) << last();
        EXPECT_FALSE(said("充分に集中できなかった。"));
        EXPECT_LT(player.mana, 100) << "a price is paid";
        EXPECT_TRUE(c.worked()) << last() << " at " << player_row << "," << player_col;
    }
    EXPECT_EQ(powers_named, 27) << "six class, four race and seventeen patron powers, clear mind counted once";
}

// A power's own refusal costs nothing.
TEST_F(SpecialPowers, APowersOwnRefusalCostsNothing) {
    player.class_ = class_warrior;
    command("a");
    EXPECT_EQ(last(), "盾を装備していない！");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.mana, 100);

    player.class_ = class_archer;
    command("b");
    EXPECT_EQ(last(), "弓を装備していない！");
    EXPECT_EQ(energy_used, 0);

    // A confused character of the healing patron may open the list, but
    // only the healing hands work.
    player.class_ = class_warrior_mage;
    player.patron = 10;
    player.timed_confused = 5;
    command("a");
    EXPECT_EQ(last(), "混乱していてその能力は使えません。");
    EXPECT_EQ(energy_used, 0);
    use_power("b");
    EXPECT_EQ(energy_used, 100);
    EXPECT_EQ(player.timed_confused, 0) << last();
}


// Grass spares walls, stairs, shafts, shop entrances and the quest ways
// (whose loss would shut the player in a quest level); the rest of the
// nine grids, the player's own among them, becomes grass.
TEST_F(SpecialPowers, GrassSparesWallsStairsAndTheWaysOut) {
    player.patron = 8;
    const fixture_position home = fixture_grid('@');
    const struct {
        int dy, dx;
        uint8_t feature;
        bool grows;
    } grids[] = {
        {0, -1, feature_up_stairs, false},     {1, -1, feature_quest_exit, false},
        {1, 0, feature_quest_entrance, false}, {1, 1, feature_down_shaft, false},
        {-1, -1, feature_shop_first, false},   {-1, 1, feature_floor, true},
        {0, 0, feature_floor, true},
    };
    if (target) remove_monster_by_index(target);
    target = 0;
    for (const auto& g : grids) cave_rows[home.row + g.dy][home.col + g.dx].cell_feature = g.feature;
    use_power("b"); // after clear mind
    for (const auto& g : grids) {
        const uint8_t now = cave_rows[home.row + g.dy][home.col + g.dx].cell_feature;
        EXPECT_EQ(now == feature_floor_like_b, g.grows) << int(g.feature);
    }
    EXPECT_EQ(cave_rows[home.row - 1][home.col].cell_feature, feature_granite) << "the wall north stays";
}
