// Spell books on a fixture level: studying, browsing and casting through the
// command dispatcher with typed keys for every casting class, each spell of
// both realms cast once, the failure formula on a table of cases, the mana
// rule, casting beyond one's mana, and the listings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/info_records.h"
#include "effects/realm_spells.h"
#include "effects/spell_lists.h"
#include "effects/spell_study.h"
#include "effects_fixture.h"
#include "foundation/command_reader.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "objects/object_classes.h"
#include "player/player_tables.h"
#include "support/headless_term.h"

namespace {

constexpr uint32_t cursed_mask = object_flag_named("CURSED").mask;

}  // namespace

struct SpellCasting : EffectTest {
    saved_globals spell_state{spells_learned, spells_worked, spells_forgotten, spell_learn_order, player_magic_ptr,
                              repeat_queue, keymap_tables, over_exert, show_choices, always_show_list, energy_used,
                              command_code, command_direction, use_old_target, target_index, wizard_mode,
                              destroy_identify, take_notes};
    magic_info magic{};
    int books[2][2] = {};
    int sword = 0;
    int target = 0; // the evil monster east of the player
    int fiend = 0;

    void SetUp() override {
        EffectTest::SetUp();
        static char digits[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int set = 0; set < keyset_count; ++set)
            for (int d = 1; d <= 9; ++d) keymap_tables[set]['0' + d] = digits[d];
        over_exert = show_choices = always_show_list = 0;
        use_old_target = 0;
        target_index = 0;
        command_direction = 0;
        wizard_mode = destroy_identify = take_notes = 0;
        repeat_queue = repeat_queue_record{};
        for (int r = 0; r < 2; ++r) {
            spells_learned[r] = spells_worked[r] = spells_forgotten[r] = 0;
            for (int s = 0; s < spells_per_realm; ++s) magic.spells[r][s] = {static_cast<uint8_t>(s + 1),
                                                                                static_cast<uint8_t>(s + 1), 10, 2};
        }
        for (uint8_t& entry : spell_learn_order) entry = spell_learn_order_empty;
        magic.spell_type = 1;
        magic.spell_stat = stat_int;
        player_magic_ptr = &magic;
        for (int r = 0; r < 2; ++r)
            for (int sval = 0; sval < 2; ++sval)
                books[r][sval] = add_kind(tval_book_base + 1 + r, sval, r == 0 ? "生命の書" : "仙術の書");
        sword = add_kind(tval_sword, 1, "剣");
        fiend = add_effect_race("悪鬼", 1, {"EVIL"});
        ASSERT_TRUE(draw_fixture_level({
            "##################################",
            "#................................#",
            "#................................#",
            "#...@.........a..................#",
            "#................................#",
            "#................................#",
            "#................................#",
            "##################################",
        }));
        see_level();
        set_player_level(30);
        player.stat_ind[stat_int] = player.stat_ind[stat_wis] = 37; // no floor and the most taken off
        player.max_mana = player.mana = 500;
        player.food = 5000;
    }

    // Every grid in view, and the player's own lit so that the books can be
    // read (a teleport recomputes the view).
    void see_level() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view;
        const fixture_position home = fixture_grid('@');
        cave_rows[home.row][home.col].cell_info |= grid_glowing;
    }

    // A caster of the class with its realm's two books in pack slots 0 and 1.
    void become(int class_index) {
        player.class_ = static_cast<uint8_t>(class_index);
        const bool life = class_index == class_priest || class_index == class_paladin;
        player.realm1 = life ? 1 : 2;
        magic.spell_type = life ? 2 : 1;
        magic.spell_stat = life ? stat_wis : stat_int;
        pack_count = 0;
        carry(books[player.realm1 - 1][0]);
        carry(books[player.realm1 - 1][1]);
    }

    void type(const std::string& keys) { headless_type(main_window, keys); }

    // The command as the dispatcher runs it, with the keys typed first.
    void command(char code, const std::string& keys) {
        type(keys);
        command_code = code;
        energy_used = 0;
        dispatch_command();
    }

    // Keys of a cast of the spell from the book that holds it.
    static std::string spell_keys(int spell) {
        return std::string(1, spell < 8 ? 'a' : 'b') + static_cast<char>('a' + spell % 8);
    }

    // The evil monster back on its grid, unhurt.
    void fresh_target() {
        if (target) remove_monster_by_index(target);
        target = place_monster('a', fiend);
    }
    const monster_record& monster() { return monster_list[target]; }
    bool hurt() { return monster().race && monster().hit_points < monster().max_hit_points; }
};

// The rule and its edge cases: a table of casting stat index, levels, cost
// and mana, the reduced-mana ability, the unsuitable weapon and stun.
TEST_F(SpellCasting, FailureRatesFollowTheFormula) {
    struct row {
        int class_index, stat_index, player_level, spell_level, fail, cost, mana;
        bool reduced, unsuitable;
        int stun, expected;
    } rows[] = {
        // 25 + 3 x (5 - 0 - 5 + 1) = 28: stat index 0 floors it at 99, cap 95
        {class_mage, 0, 5, 5, 25, 1, 10, false, false, 0, 95},
        // index 15: adjustment 3, floor 6: 30 + 3 x (10 - 3 - 20 + 1) = -6 -> 6
        {class_mage, 15, 20, 10, 30, 1, 10, false, false, 0, 6},
        // a spell three levels above the player: +9 over the same spell at level
        {class_mage, 20, 10, 10, 30, 1, 10, false, false, 0, 30 + 3 * (10 - 4 - 10 + 1)},
        {class_mage, 20, 10, 13, 30, 1, 10, false, false, 0, 30 + 3 * (13 - 4 - 10 + 1)},
        // no mana for a cost of 5: +25
        {class_mage, 20, 10, 10, 30, 5, 0, false, false, 0, 30 + 3 * (10 - 4 - 10 + 1) + 25},
        // the reduced-mana ability: -2 before the floor, -1 after the cap
        {class_mage, 20, 10, 10, 30, 1, 10, true, false, 0, 30 + 3 * (10 - 4 - 10 + 1) - 2 - 1},
        {class_mage, 0, 10, 10, 30, 1, 10, true, false, 0, 94},
        // a priest with an unsuitable weapon: +25, never below 25
        {class_priest, 37, 50, 1, 5, 1, 10, false, true, 0, 25},
        {class_priest, 20, 10, 10, 30, 1, 10, false, true, 0, 30 + 3 * (10 - 4 - 10 + 1) + 25},
        // other classes never below 5; mages and priests may reach 0
        {class_paladin, 37, 50, 1, 5, 1, 10, false, false, 0, 5},
        {class_mage, 37, 50, 1, 5, 1, 10, false, false, 0, 0},
        // stun after the floor: 1..50 adds 15, above 50 adds 25
        {class_mage, 37, 50, 1, 5, 1, 10, false, false, 50, 15},
        {class_mage, 37, 50, 1, 5, 1, 10, false, false, 51, 25},
        {class_paladin, 37, 50, 1, 5, 1, 10, false, false, 10, 20},
    };
    for (const row& r : rows) {
        player.class_ = static_cast<uint8_t>(r.class_index);
        player.stat_ind[stat_int] = static_cast<int16_t>(r.stat_index);
        player.level = static_cast<int16_t>(r.player_level);
        player.mana = static_cast<int16_t>(r.mana);
        player.decreased_mana = r.reduced;
        player.weapon_unsuitable = r.unsuitable;
        player.stun_amount = static_cast<int16_t>(r.stun);
        EXPECT_EQ(spell_fail_rate(r.fail, r.spell_level, r.cost), r.expected)
            << "class " << r.class_index << " index " << r.stat_index << " level " << r.player_level << "/"
            << r.spell_level << " stun " << r.stun;
    }
    player.stun_amount = 0;
    player.decreased_mana = 0;
    // The percent of a class spell uses its row; without magic it is 100.
    player.class_ = class_mage;
    player.stat_ind[stat_int] = 20;
    player.level = 10;
    player.mana = 10;
    magic.spells[1][3] = {10, 1, 30, 1};
    EXPECT_EQ(spell_fail_percent(3, 1), 30 + 3 * (10 - 4 - 10 + 1));
    magic.spell_type = 0;
    EXPECT_EQ(spell_fail_percent(3, 1), 100);
    player_magic_ptr = nullptr;
    EXPECT_EQ(spell_fail_percent(3, 1), 100);
}

TEST_F(SpellCasting, ManaCostWithTheReducedManaAbility) {
    magic_spell row{1, 1, 0, 0};
    EXPECT_EQ(spell_mana_cost(&row), 1);
    player.decreased_mana = 1;
    EXPECT_EQ(spell_mana_cost(&row), 1) << "three quarters of 1 is raised to 1";
    row.mana = 7;
    EXPECT_EQ(spell_mana_cost(&row), 5);
    EXPECT_EQ(spell_mana_cost(nullptr), 0);
}

// Every casting class studies, browses and casts with typed keys; a prayer
// class learns a random prayer without the chooser.
TEST_F(SpellCasting, EachCastingClassStudiesBrowsesAndCasts) {
    for (int class_index : {class_mage, class_priest, class_paladin, class_warrior_mage}) {
        SCOPED_TRACE(class_index);
        spells_learned[0] = spells_worked[0] = 0;
        for (uint8_t& entry : spell_learn_order) entry = spell_learn_order_empty;
        become(class_index);
        const bool prays = magic.spell_type == 2;
        player.spells_left_to_learn = 2;
        clear_message_log();

        // Study: the chooser for spell classes (spell c of the first book),
        // a random prayer of the book for prayer classes.
        command('G', prays ? "a" : "ac");
        EXPECT_EQ(energy_used, 100) << (logged().empty() ? "" : logged().back());
        ASSERT_NE(spells_learned[0], 0u);
        const int learned = __builtin_ctz(spells_learned[0]);
        if (!prays) {
            EXPECT_EQ(learned, 2);
        }
        EXPECT_LT(learned, 8);
        EXPECT_EQ(spell_learn_order[0], learned);
        const char* noun = prays ? "祈り" : "呪文";
        EXPECT_TRUE(said(std::string(realm_spell_names[(player.realm1 - 1) * 16 + learned]) + "の" + noun +
                         "を学んだ。"));
        EXPECT_TRUE(said(std::string("あと 1 つの") + noun + "を学べる。"));
        EXPECT_EQ(player.spells_left_to_learn, 1);
        EXPECT_EQ(player.spells_left_shown, 1);

        // Browse: the description of the learned spell, then escape; no time.
        command('b', "a" + std::string(1, static_cast<char>('a' + learned)) + "\x1b");
        EXPECT_EQ(energy_used, 0);
        const std::string start = std::string(realm_spell_descriptions[(player.realm1 - 1) * 16 + learned]).substr(0, 20);
        bool described = false;
        for (const std::string& screen : main_window.w->screens_at_waits)
            if (screen.find(start) != std::string::npos) described = true;
        EXPECT_TRUE(described);

        // Cast: mana paid, experience of the first success, worked bit set.
        if (class_index == class_paladin || class_index == class_warrior_mage) player.stat_ind[magic.spell_stat] = 37;
        fresh_target();
        const int mana = player.mana;
        const int32_t exp = player.exp;
        int attempts = 0;
        while (!(spells_worked[0] & (1u << learned)) && attempts++ < 20) {
            command('m', "a" + std::string(1, static_cast<char>('a' + learned)) + "6");
            EXPECT_EQ(energy_used, 100);
        }
        ASSERT_TRUE(spells_worked[0] & (1u << learned));
        EXPECT_EQ(player.mana, mana - attempts * (learned + 1));
        EXPECT_EQ(player.exp, exp + (learned + 1) * 2);
    }
}

// Studying and browsing refuse plainly and at no cost.
TEST_F(SpellCasting, StudyRefusalsAndTheCountMessages) {
    become(class_mage);
    player.timed_blind = 1;
    command('G', "");
    EXPECT_EQ(logged().back(), "目が見えない！");
    player.timed_blind = 0;
    player.timed_confused = 1;
    command('G', "");
    EXPECT_EQ(logged().back(), "混乱していて読めない！");
    command('m', "");
    EXPECT_EQ(logged().back(), "混乱していて学べない！");
    player.timed_confused = 0;
    player.spells_left_to_learn = 0;
    command('G', "");
    EXPECT_EQ(logged().back(), "新しい呪文を覚えることはできない！");
    EXPECT_EQ(energy_used, 0);

    // Ten left: the form with 個; after the last one no count follows.
    player.spells_left_to_learn = 10;
    command('G', "aa");
    EXPECT_TRUE(said("あと 10 個の呪文を学べる。"));
    EXPECT_TRUE(said("あと 9 つの呪文を学べる。"));
    player.spells_left_to_learn = 1;
    clear_message_log();
    command('G', "ab");
    EXPECT_EQ(logged().back(), "ショートテレポートの呪文を学んだ。");
    EXPECT_EQ(player.spells_left_to_learn, 0);

    // A prayer class with nothing to learn in the book.
    become(class_priest);
    spells_learned[0] = 0xff;
    player.spells_left_to_learn = 3;
    command('G', "a");
    EXPECT_EQ(logged().back(), "その本には学ぶべき祈りがない。");
    EXPECT_EQ(energy_used, 0);

    // A book without a learned spell: its listing and the notice.
    spells_learned[0] = 0;
    command('b', "b ");
    EXPECT_EQ(energy_used, 0);
    bool noticed = false;
    for (const std::string& screen : main_window.w->screens_at_waits)
        if (screen.find("読める呪文がない。") != std::string::npos && screen.find(" 未知") != std::string::npos)
            noticed = true;
    EXPECT_TRUE(noticed);

    // No realm at all.
    player.realm1 = 0;
    command('b', "");
    EXPECT_EQ(logged().back(), "本を読むことができない！");
    command('m', "");
    EXPECT_EQ(logged().back(), "呪文を唱えられない！");
}

// Every spell of both realms, once each, through the cast command: its
// effect, its mana, and the experience of its first success.
TEST_F(SpellCasting, EverySpellOfBothRealmsOnce) {
    struct spell_case {
        int spell;
        std::string keys; // after the book and the spell letter
        std::function<void(SpellCasting&)> before;
        std::function<bool(SpellCasting&)> worked;
    };
    const auto nothing = [](SpellCasting&) {};
    int16_t row0 = 0, col0 = 0;
    int hp0 = 0;
    const std::vector<spell_case> life = {
        {0, "", nothing, [](SpellCasting& t) { return (t.monster().state & state_detected) != 0; }},
        {1, "", [](SpellCasting&) { player.hp = 500; player.cut_amount = 20; },
         [](SpellCasting&) { return player.hp > 500 && player.cut_amount == 10; }},
        {2, "", nothing, [](SpellCasting&) { return player.timed_blessed >= 13 && player.timed_blessed <= 24; }},
        {3, "", nothing, [](SpellCasting&) { return (cave_rows[player_row][player_col + 2].cell_info & grid_glowing) != 0; }},
        {4, "", nothing, [](SpellCasting&) { return player.traps_detected_here != 0; }},
        {5, "", nothing, [](SpellCasting&) { return player.food == 14999; }},
        {6, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {7, "", nothing, [](SpellCasting&) { return player.timed_oppose_fire >= 21 && player.timed_oppose_cold >= 21; }},
        {8, "", [](SpellCasting&) { player.hp = 500; player.cut_amount = player.timed_poisoned = 5; },
         [](SpellCasting&) { return player.hp > 500 && !player.cut_amount && !player.timed_poisoned; }},
        {9, "",
         [](SpellCasting& t) {
             object_record& o = pack_objects[slot_weapon];
             init_object_from_kind(&o, t.sword);
             o.ident = ident_cursed | ident_known;
             o.extra_flags[2] = cursed_mask;
             equipment_count = 1;
         },
         [](SpellCasting&) { return !(pack_objects[slot_weapon].ident & ident_cursed) && said("誰かに見守られているような気がする。"); }},
        {10, "", [](SpellCasting&) { player.stat_cur[stat_str] = 10; },
         [](SpellCasting&) { return player.stat_cur[stat_str] == player.stat_max[stat_str]; }},
        {11, "", nothing, [](SpellCasting&) { return (cave_rows[0][25].cell_info & grid_memorised) != 0; }},
        {12, "", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {13, "", [](SpellCasting&) { player.hp = 500; player.cut_amount = 5; },
         [](SpellCasting&) { return player.hp == 700 && !player.cut_amount && said("ひじょうに気分が良くなった。"); }},
        {14, "a", nothing,
         [](SpellCasting&) { return (pack_objects[slot_weapon].extra_flags[2] & object_flag_named("BLESSED").mask) != 0; }},
        {15, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
    };
    const std::vector<spell_case> sorcery = {
        {0, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {1, "", nothing, [&](SpellCasting&) { return player_row != row0 || player_col != col0; }},
        {2, "", nothing, [](SpellCasting& t) { return (t.monster().state & state_detected) != 0; }},
        {3, "", nothing, [&](SpellCasting&) { return player_row != row0 || player_col != col0; }},
        {4, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {5, "", nothing, [](SpellCasting&) { return (cave_rows[0][25].cell_info & grid_memorised) != 0; }},
        {6, "6", nothing, [](SpellCasting& t) {
             const fixture_position at = fixture_grid('a');
             return !t.monster().race || t.monster().row != at.row || t.monster().column != at.col;
         }},
        {7, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {8, "", nothing, [](SpellCasting&) {
             return player.timed_weapon_glow >= 21 && player.timed_weapon_glow <= 40 &&
                    (player.weapon_glow_kinds & object_flag_named("BRAND_FIRE").mask);
         }},
        {9, "", nothing, [](SpellCasting&) { return player.word_recall > 0; }},
        {10, "a",
         [](SpellCasting& t) {
             object_record& o = pack_objects[slot_weapon];
             init_object_from_kind(&o, t.sword);
             o.ident = 0;
             equipment_count = 1;
         },
         [](SpellCasting&) { return (pack_objects[slot_weapon].ident & ident_known) != 0; }},
        {11, "6", nothing, [](SpellCasting& t) { return t.hurt(); }},
        {12, "", nothing, [](SpellCasting&) { return player.timed_telepathy >= 26; }},
        {13, "", [](SpellCasting&) { player.timed_fast = 100; },
         [](SpellCasting&) { return player.timed_fast >= 31 && player.timed_fast <= 80; }},
        {14, "", nothing, [](SpellCasting& t) { return (t.monster().state & state_detected) != 0; }},
        {15, "6", nothing, [&](SpellCasting& t) { return t.hurt() && hp0 - player.hp >= 8 && hp0 - player.hp <= 17; }},
    };
    for (int class_index : {class_priest, class_mage}) {
        become(class_index);
        spells_learned[0] = 0xffff;
        spells_worked[0] = 0;
        const std::vector<spell_case>& cases = class_index == class_priest ? life : sorcery;
        ASSERT_EQ(cases.size(), 16u);
        for (const spell_case& c : cases) {
            SCOPED_TRACE(std::string(realm_spell_names[(player.realm1 - 1) * 16 + c.spell]));
            const fixture_position home = fixture_grid('@');
            player_row = static_cast<int16_t>(home.row);
            player_col = static_cast<int16_t>(home.col);
            row0 = player_row;
            col0 = player_col;
            see_level();
            player.hp = 1000;
            fresh_target();
            clear_message_log();
            c.before(*this);
            hp0 = player.hp;
            const int mana = player.mana;
            const int32_t exp = player.exp;
            command('m', spell_keys(c.spell) + c.keys);
            EXPECT_EQ(energy_used, 100) << (logged().empty() ? "" : logged().back());
            EXPECT_TRUE(spells_worked[0] & (1u << c.spell));
            EXPECT_EQ(player.mana, mana - (c.spell + 1));
            EXPECT_EQ(player.exp, exp + (c.spell + 1) * 2);
            EXPECT_TRUE(c.worked(*this));
            player.mana = 500;
        }
        // A second cast gives no experience.
        const int32_t exp = player.exp;
        command('m', spell_keys(5));
        EXPECT_EQ(player.exp, exp);
    }
}

// A cancelled aim costs nothing and teaches nothing; a failed cast uses the
// turn and the mana but marks nothing; the next success does.
TEST_F(SpellCasting, CancelledAndFailedCasts) {
    become(class_mage);
    spells_learned[0] = 0xffff;
    fresh_target();
    const int mana = player.mana;
    command('m', "aa\x1b");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.mana, mana);
    EXPECT_EQ(spells_worked[0], 0u);

    magic.spells[1][0].fail = 200; // 95 %: fails under a seed that draws below 95
    player.stat_ind[stat_int] = 0;
    int failures = 0;
    for (int i = 0; i < 40 && !spells_worked[0]; ++i) {
        const int32_t exp = player.exp;
        const int before = player.mana;
        command('m', "aa6");
        EXPECT_EQ(energy_used, 100);
        EXPECT_EQ(player.mana, before - 1);
        if (!spells_worked[0]) {
            ++failures;
            EXPECT_EQ(player.exp, exp);
            EXPECT_TRUE(said("呪文をうまく唱えられなかった！"));
        } else {
            EXPECT_EQ(player.exp, exp + 2);
        }
    }
    EXPECT_GT(failures, 0);
}

// Beyond one's mana: refused without over_exert; with it and a yes, the
// mana and its fraction go to 0 and the character faints for
// 1..5 x shortfall + 1 turns, failing or not.
TEST_F(SpellCasting, CastingBeyondTheMana) {
    become(class_mage);
    spells_learned[0] = 0xffff;
    magic.spells[1][7] = {1, 8, 0, 1};
    fresh_target();
    player.mana = 3;
    player.mana_frac = 100;
    command('m', "ah");
    EXPECT_EQ(logged().back(), "その呪文を唱えるのに十分なマジックポイントがない。");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.mana, 3);

    over_exert = 1;
    command('m', "ahn");
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(player.mana, 3);

    for (int trial = 0; trial < 12; ++trial) {
        player.mana = 3;
        player.mana_frac = 100;
        player.timed_paralyzed = 0;
        player.stat_cur[stat_con] = player.stat_max[stat_con] = 15;
        clear_message_log();
        command('m', "ahy6");
        EXPECT_EQ(energy_used, 100);
        EXPECT_EQ(player.mana, 0);
        EXPECT_EQ(player.mana_frac, 0);
        EXPECT_GE(player.timed_paralyzed, 1);
        EXPECT_LE(player.timed_paralyzed, 26);
        EXPECT_TRUE(said("精神を集中しすぎて気を失ってしまった！"));
        if (said("体を悪くしてしまった！")) {
            EXPECT_LT(player.stat_cur[stat_con], 15);
        }
    }
}

// A repeated cast replays the spell without the chooser; a stale or
// out-of-range recorded spell brings the prompt back.
TEST_F(SpellCasting, RepeatingACastUsesTheRecordedSpell) {
    become(class_mage);
    spells_learned[0] = 0xffff;
    command('m', "ac");
    EXPECT_TRUE(spells_worked[0] & 0x4);
    const int mana = player.mana;
    command('n', "");
    EXPECT_EQ(energy_used, 100);
    EXPECT_EQ(player.mana, mana - 3);

    // A recorded number that names no spell is not used.
    repeat_queue = repeat_queue_record{{'m', 0, 77}, 0, 3};
    command('n', "\x1b");
    EXPECT_EQ(energy_used, 0);

    // The confirmation of an upper-case letter shows the cost and failure.
    command('m', "aDn\x1b");
    EXPECT_EQ(energy_used, 0);
    bool asked = false;
    for (const std::string& screen : main_window.w->screens_at_waits)
        if (screen.find("テレポート(MP4, 失敗率0%)を唱えますか? ") != std::string::npos) asked = true;
    EXPECT_TRUE(asked);
}

// The listing of a book and the spell-list sub-window.
TEST_F(SpellCasting, TheListingsShowTheStates) {
    become(class_mage);
    spells_learned[0] = 0x7;
    spells_worked[0] = 0x1;
    spells_forgotten[0] = 0x8;
    magic.spells[1][4].level = 99;
    const int spells[] = {0, 1, 2, 3, 4};
    print_spell(spells, 5, 1, 0, 1);
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 1).substr(0, 9), "     名前");
    EXPECT_NE(headless_row(main_window, 2).find(" 損傷:8d4"), std::string::npos) << headless_row(main_window, 2);
    EXPECT_NE(headless_row(main_window, 3).find(" 未経験"), std::string::npos);
    EXPECT_NE(headless_row(main_window, 4).find(" 未経験"), std::string::npos);
    EXPECT_NE(headless_row(main_window, 5).find(" 忘却"), std::string::npos);
    EXPECT_NE(headless_row(main_window, 6).find("(判読不能)"), std::string::npos);

    draw_spell_list_window();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 0).substr(0, 7), "[a] a) ");
    EXPECT_EQ(headless_row(main_window, 8).substr(0, 7), "[b] a) ");
    EXPECT_EQ(headless_row(main_window, 1).substr(0, 7), "    b) ");
    EXPECT_EQ(headless_row(main_window, 0).size() <= 27u, true) << "one realm, one column";

    char text[64];
    player.level = 20;
    player.class_ = class_priest;
    spell_info_text(text, sizeof text, 6, 0);
    EXPECT_STREQ(text, " 損傷:3d6+30");
    player.class_ = class_paladin;
    spell_info_text(text, sizeof text, 6, 0);
    EXPECT_STREQ(text, " 損傷:3d6+25");
    spell_info_text(text, sizeof text, 5, 1);
    EXPECT_STREQ(text, "");
    spell_info_text(text, sizeof text, 1, 4);
    EXPECT_STREQ(text, "未知のタイプ: 4");
}
