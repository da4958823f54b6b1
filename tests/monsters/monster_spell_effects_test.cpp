// What the spells carried out by their own rules do to the player and the
// caster, with and without the player's defences; the summons on a level
// with a race table of every kind; the curse of an equipped item.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "monster_spell_fixture.h"
#include "objects/object_flags.h"
#include "player/player_stats.h"
#include "world/cave_grid.h"
#include "world/line_of_sight.h"

namespace {

// The helpers that follow let a table row be written as a spell number, a setup, a text and a
// check of the state afterwards.
struct SpellEffectTest : MonsterSpellTest {
    // Traps within two grids of the player.
    static int traps_near_player() {
        int n = 0;
        // The player may stand close to the edge, so each grid is tested for being in the level
        // before its feature is read. A trap counts whether it is still hidden or already shown.
        for (int y = player_row - 2; y <= player_row + 2; ++y)
            for (int x = player_col - 2; x <= player_col + 2; ++x)
                if (grid_in_level(y, x)) {
                    const uint8_t f = cave_rows[y][x].cell_feature;
                    n += f == feature_hidden_trap || (f >= feature_trap_first && f <= feature_trap_last);
                }
        return n;
    }
};

using setup_fn = void (*)(SpellEffectTest&, monster_record&);
using check_fn = bool (*)(const monster_record&);

void nothing(SpellEffectTest&, monster_record&) {}
// A saving skill of 100 makes the save certain, so these rows need no allowance for chance.
void saves(SpellEffectTest&, monster_record&) { player.skill_save = 100; }
// Both ends belong to the range.
bool in(int value, int low, int high) { return value >= low && value <= high; }
// Some monster besides the caster, and none of them asleep.
bool others_awake(const monster_record& caster) {
    // Counting the others keeps the check from passing on a level where the caster is alone and
    // there is nobody to wake.
    int others = 0;
    for (int i = 1; i < monster_high_water; ++i) {
        if (!monster_list[i].race || &monster_list[i] == &caster) continue;
        if (monster_list[i].sleep) return false;
        ++others;
    }
    return others > 0;
}
// Must agree with the player's mark in fixture_rows. The caster starts one grid to the east, at
// home_col + 1, and the checks of its jumps measure from there.
constexpr int home_row = 10, home_col = 28; // the player's grid in the drawing

TEST_F(SpellEffectTest, SpellsOfTheirOwnRulesDoWhatTheySay) {
    // Durations and amounts are random, so most checks give a range. A null text only means that
    // no text is looked for, not that the spell is silent.
    const struct {
        int spell;
        setup_fn setup;
        const char* then; // a later text, %^s the caster; null none
        check_fn holds;
    } rows[] = {
        {96,
         [](SpellEffectTest& t, monster_record&) {
             // A sleeper within reach of the noise, which others_awake must then find awake.
             monster_record& sleeper = monster_list[t.monster_at('a', t.add_race({"眠り番", 1, 'p'}))];
             sleeper.sleep = 100;
             sleeper.distance = 1;
         },
         nullptr, others_awake},
        {137,
         [](SpellEffectTest&, monster_record& m) {
             // The player needs mana to lose. In the row after this one he has none, and the
             // caster's hit points stay at 100.
             player.mana = player.max_mana = 50;
             m.hit_points = 100;
         },
         "%^sは気分が良さそうだ。",
         [](const monster_record& m) {
             const int lost = 50 - player.mana;
             // Every point of mana drained heals the caster by 6, so a loss of 10 would bring it
             // from 100 to 160.
             return in(lost, 1, 16) && m.hit_points == 100 + 6 * lost;
         }},
        {137, [](SpellEffectTest&, monster_record& m) { m.hit_points = 100; }, nullptr,
         [](const monster_record& m) { return m.hit_points == 100 && player.mana == 0; }},
        {138, nothing, "霊的エネルギーで精神が攻撃された。",
         [](const monster_record&) { return in(player.timed_confused, 4, 7) && player.hp < player.max_hp; }},
        {138, saves, "しかし効力を跳ね返した！",
         [](const monster_record&) { return player.timed_confused == 0 && player.hp == player.max_hp; }},
        {139, nothing, "霊的エネルギーで精神が攻撃された。",
         [](const monster_record&) {
             // One failed save brings all of these at once: blindness, confusion, paralysis,
             // slowness, hallucination and a loss of both intelligence and wisdom.
             return in(player.timed_blind, 8, 15) && in(player.timed_confused, 4, 7) &&
                    in(player.timed_paralyzed, 4, 7) && in(player.timed_slow, 4, 7) &&
                    in(player.timed_image, 150, 399) && player.stat_cur[stat_int] < 18 &&
                    player.stat_cur[stat_wis] < 18;
         }},
        {139,
         [](SpellEffectTest&, monster_record&) {
             // These four protections cover blindness, confusion, paralysis and hallucination. The
             // slowness still lands: free action does not stop it here, though it does stop spell
             // 158.
             player.resist_blindness = player.resist_confusion = player.free_action = player.resist_chaos = 1;
         },
         nullptr,
         [](const monster_record&) {
             return player.timed_blind == 0 && player.timed_confused == 0 && player.timed_paralyzed == 0 &&
                    player.timed_image == 0 && in(player.timed_slow, 4, 7);
         }},
        {143, nothing, nullptr, [](const monster_record&) { return in(player.cut_amount, 10, 100); }},
        {143, saves, "しかし効力を跳ね返した！",
         [](const monster_record&) { return player.cut_amount == 0 && player.hp == player.max_hp; }},
        {155, nothing, nullptr, [](const monster_record&) { return in(player.timed_afraid, 4, 7); }},
        {155, [](SpellEffectTest&, monster_record&) { player.resist_fear = 1; }, "しかし恐怖に侵されなかった。",
         [](const monster_record&) { return player.timed_afraid == 0; }},
        {156, [](SpellEffectTest&, monster_record&) { player.resist_blindness = 1; }, "しかし効果がなかった！",
         [](const monster_record&) { return player.timed_blind == 0; }},
        {156, saves, "しかし効力を跳ね返した！", [](const monster_record&) { return player.timed_blind == 0; }},
        {157, nothing, nullptr, [](const monster_record&) { return in(player.timed_confused, 4, 7); }},
        {157, [](SpellEffectTest&, monster_record&) { player.resist_confusion = 1; },
         "しかし幻覚にはだまされなかった。", [](const monster_record&) { return player.timed_confused == 0; }},
        {157, saves, "しかし幻覚にはだまされなかった。",
         [](const monster_record&) { return player.timed_confused == 0; }},
        {158, nothing, nullptr, [](const monster_record&) { return in(player.timed_slow, 4, 7); }},
        {158, [](SpellEffectTest&, monster_record&) { player.free_action = 1; }, "しかし効果がなかった！",
         [](const monster_record&) { return player.timed_slow == 0; }},
        {158, saves, "しかし効力を跳ね返した！", [](const monster_record&) { return player.timed_slow == 0; }},
        {159, nothing, nullptr, [](const monster_record&) { return in(player.timed_paralyzed, 4, 7); }},
        {159, [](SpellEffectTest&, monster_record&) { player.free_action = 1; }, "しかし効果がなかった！",
         [](const monster_record&) { return player.timed_paralyzed == 0; }},
        {160, nothing, "%^sの動きが速くなった。", [](const monster_record& m) { return m.fast == 100; }},
        {161, saves, "しかし効力を跳ね返した！",
         [](const monster_record&) { return player.hp == player.max_hp; }},
        {162, [](SpellEffectTest&, monster_record& m) { m.hit_points = 10; }, "%^sは体力を回復したようだ。",
         [](const monster_record& m) { return m.hit_points == 10 + 4 * 30; }},
        {162, [](SpellEffectTest&, monster_record& m) { m.hit_points = 250; }, "%^sは完全に治った！",
         [](const monster_record& m) { return m.hit_points == 300; }},
        {162,
         [](SpellEffectTest& t, monster_record& m) {
             // The spell heals 4 * 30 = 120, so 250 would become 370 and is held at the maximum of
             // 300, the case with the text for a full recovery.
             m.hit_points = 250;
             // The setup is handed the record alone, so the index is recovered from its place in
             // monster_list. An unseen caster gets a different wording of the same recovery.
             t.hide(int(&m - monster_list));
         },
         "%^sは完全に治ったようだ！", [](const monster_record& m) { return m.hit_points == 300; }},
        {162,
         [](SpellEffectTest&, monster_record& m) {
             // Far from full health even after the healing, so it is the spell and not a full
             // recovery that ends the fear.
             m.hit_points = 10;
             m.afraid = 5;
         },
         "%^sは勇気を取り戻した。", [](const monster_record& m) { return m.afraid == 0; }},
        {163, nothing, nullptr, [](const monster_record& m) { return in(m.invulnerable, 5, 8); }},
        {164, nothing, nullptr,
         [](const monster_record& m) {
             // A distance of at least 1 means the caster did move, and at most 10 that the jump
             // was a short one.
             const int d = grid_distance(home_row, home_col + 1, m.row, m.column);
             return in(d, 1, 10);
         }},
        {165, nothing, nullptr,
         [](const monster_record& m) { return m.row != home_row || m.column != home_col + 1; }},
        {168,
         [](SpellEffectTest&, monster_record&) {
             // Moved after the caster was placed, which leaves them nine columns and five rows
             // apart. Left side by side, they would pass the check below without any spell.
             player_row = 5;
             player_col = 20;
         },
         nullptr, [](const monster_record& m) { return grid_distance(player_row, player_col, m.row, m.column) < 5; }},
        {169, nothing, nullptr, [](const monster_record&) { return player_row != home_row || player_col != home_col; }},
        {170, nothing, nullptr, [](const monster_record&) { return player.leaving != 0; }},
        {170, [](SpellEffectTest&, monster_record&) { player.resist_nexus = 1; }, "しかし効果がなかった！",
         [](const monster_record&) { return player.leaving == 0; }},
        {170, saves, "しかし効力を跳ね返した！", [](const monster_record&) { return player.leaving == 0; }},
        {172, nothing, "暗闇が辺りを覆った。", [](const monster_record&) { return true; }},
        {173, nothing, nullptr, [](const monster_record&) { return traps_near_player() > 0; }},
        {174, saves, "しかし効力を跳ね返した！", [](const monster_record&) { return true; }},
    };
    // Taken before the first row, so that protections, timers and lost stats from one row do not
    // reach the next.
    const player_record base = player;
    for (const auto& row : rows) {
        remove_all_monsters();
        player = base;
        // Some rows move the player, so his place is set back by hand along with his record.
        player_row = home_row;
        player_col = home_col;
        current_depth = 10;
        // Drawn again for each row because spells change the level too, for instance by laying
        // traps.
        ASSERT_TRUE(draw_fixture_level(fixture_rows()));
        const int m = caster_of(row.spell);
        row.setup(*this, monster_list[m]);
        // Asked for after the setup, since hiding the caster changes what the messages call it.
        const std::string name = name_of(m);
        // Comes last before the cast, so that the texts examined are those of the spell alone.
        forget_output();
        ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.spell;
        if (row.then) {
            EXPECT_TRUE(said_in_order({with_name(row.then, name)})) << row.spell;
        }
        EXPECT_TRUE(row.holds(monster_list[m])) << "spell " << row.spell;
    }
}

// The summons on a race table with races of every kind a summons names: the
// sound, how many come and of which races, all near the player, and what a
// blind player hears.
TEST_F(SpellEffectTest, SummonsBringTheirKindsWithTheirSounds) {
    const int ant = add_race({"蟻", 1, 'a'});
    const int spider = add_race({"蜘蛛", 1, 'S', {"ANIMAL"}});
    const int hound = add_race({"猟犬", 1, 'Z', {"ANIMAL"}});
    const int hydra = add_race({"多頭蛇", 1, 'M', {"ANIMAL"}});
    const int angel = add_race({"天の使い", 1, 'A', {"GOOD"}});
    const int imp = add_race({"小鬼", 1, 'u', {"DEMON"}});
    const int ghoul = add_race({"屍鬼", 1, 'z', {"UNDEAD"}});
    const int drake = add_race({"小竜", 1, 'd', {"DRAGON"}});
    const int lich = add_race({"骸の王", 1, 'L', {"UNDEAD"}});
    const int wyrm = add_race({"古竜", 1, 'D', {"DRAGON"}});
    const int fiend = add_race({"大鬼", 1, 'U', {"DEMON"}});
    const int armoured = add_race({"鉄鬼", 1, 'U', {"DEMON"}});
    // This bit is the only thing that sets this race apart from the other 'U' demon, so spell 177
    // must pick by the bit and not by symbol or kind.
    races[armoured].flags4 |= 1u << 3; // the rockets the armoured kind asks for
    const int lone = add_race({"孤高の者", 1, 'E', {"UNIQUE"}});
    const int kin = add_race({"同族", 1, 'p'});
    constexpr const char* one = "何かが間近に現れた音がする。";
    constexpr const char* many = "多くのものが間近に現れた音がする。";
    constexpr const char* crawling = "間近で何か多くのものが這い回る音が聞こえる。";
    constexpr const char* mighty = "多くの力強いものが間近に現れた音が聞こえる。";
    // For the spells that take whatever comes: every race added above, the unique included.
    const std::set<int> any{ant,   spider, hound, hydra, angel, imp,  ghoul, drake,
                            lich,  wyrm,   fiend, armoured, lone, kin};
    // A null text means that even a blind player is told nothing. The symbols narrow some rows
    // further: spell 186 takes either undead race, while spell 188 takes the 'L' alone.
    const struct {
        int spell;
        int sound;
        int low, high; // how many come
        std::set<int> races;
        const char* heard;
    } rows[] = {
        {176, 110, 6, 6, {kin}, many},
        {177, 121, 1, 6, {armoured}, nullptr},
        {178, 110, 1, 1, any, one},
        {179, 110, 8, 8, any, many},
        {180, 114, 6, 6, {ant}, many},
        {181, 114, 6, 6, {spider}, many},
        {182, 115, 6, 6, {hound}, many},
        {183, 116, 6, 6, {hydra}, many},
        {184, 111, 1, 1, {angel}, one},
        {185, 117, 1, 1, {imp, fiend, armoured}, one},
        {186, 112, 1, 1, {ghoul, lich}, one},
        {187, 118, 1, 1, {drake, wyrm}, one},
        {188, 119, 8, 8, {lich}, crawling},
        {189, 120, 8, 8, {wyrm}, mighty},
        {190, 121, 1, 1, {fiend, armoured}, one},
        // The one unique, then the greater undead.
        {191, 123, 9, 9, {lone, lich}, mighty},
    };
    for (const auto& row : rows) {
        for (bool blind : {false, true}) {
            // Clears away the last summons, so that the count starts at none and the unique, which
            // can be alive only once, is free to come again.
            remove_all_monsters();
            player.timed_blind = blind ? 50 : 0;
            const int m = caster_of(row.spell);
            // A blind player does not see the caster, so its visibility has to agree with the
            // blindness set above.
            if (blind) hide(m);
            forget_output();
            ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.spell;
            // Comparing the whole list shows that one sound was made and no second one, however
            // many monsters came.
            EXPECT_EQ(sounds(), std::vector<int>{row.sound}) << row.spell;
            int came = 0;
            // The caster is left out, and every other live monster must be a summoned one because
            // the level was emptied first.
            for (int i : live_indices()) {
                if (i == m) continue;
                ++came;
                EXPECT_TRUE(row.races.count(monster_list[i].race)) << row.spell << " brought race " << monster_list[i].race;
                EXPECT_LE(grid_distance(player_row, player_col, monster_list[i].row, monster_list[i].column), 2);
            }
            EXPECT_GE(came, row.low) << row.spell;
            EXPECT_LE(came, row.high) << row.spell;
            const bool heard = row.heard && said(row.heard);
            // Fails both when a blind player misses the text and when a seeing player gets it.
            EXPECT_EQ(heard, blind && row.heard != nullptr) << row.spell << (blind ? " blind" : " seen");
        }
    }
}

TEST_F(SpellEffectTest, KinAreCalledByTheCastersSymbolAndStanding) {
    const struct {
        const char* symbols;
        int sound;
    } rows[] = {
        {"A", 111}, {"GVsz", 112}, {"BJRbfqr", 113}, {"FIKSacl", 114}, {"CZ", 115}, {"M", 116},
        {"u", 117}, {"d", 118},    {"LW", 119},      {"D", 120},      {"U", 121}, {"pk", 110},
    };
    for (const auto& row : rows) {
        // Every letter of the string is a symbol of its own that shares the row's sound: "GVsz"
        // stands for four casters, all with sound 112.
        for (const char* symbol = row.symbols; *symbol; ++symbol) {
            for (bool unique : {false, true}) {
                // Without this, kin called in an earlier round would crowd the grids around the
                // player.
                remove_all_monsters();
                const int r = unique ? add_race({"首領", 30, *symbol, {"STUPID", "S_KIN", "UNIQUE"}})
                                     : add_race({"群れの長", 30, *symbol, {"STUPID", "S_KIN"}});
                // With a frequency of 100 and S_KIN as its one spell, the caster has no other
                // choice, so a single cast is enough.
                races[r].spell_freq = races[r].spell_freq2 = 100;
                const int m = monster_at('c', r, 300);
                forget_output();
                ASSERT_TRUE(cast_monster_spell_at_player(m));
                EXPECT_EQ(sounds(), std::vector<int>{row.sound}) << *symbol;
                // A unique calls its followers and any other caster its companions, and the sound
                // is the same for both.
                EXPECT_TRUE(said(name_of(m) + (unique ? "は魔法で手下を召喚した。" : "は魔法で仲間を召喚した。")));
            }
        }
    }
}

// Every equipment slot holds the same item, so that whichever slot the
// curse picks, the item is this one.
struct CurseTest : SpellEffectTest {
    // The twelve slots receive copies of one object, so a changed slot stands out by comparison
    // with the original.
    void wear_everywhere(const object_record& o) {
        for (int slot = equipment_first_slot; slot < equipment_first_slot + 12; ++slot) wear(slot, o);
    }
    // A flag is a word number together with a bit in that word, so both parts are needed to test
    // it.
    static bool has(const object_record& o, object_flag flag) { return o.extra_flags[flag.word] & flag.mask; }
};

TEST_F(CurseTest, CurseFallsOnTheItemByItsKind) {
    constexpr object_flag cursed = object_flag_named("CURSED"), heavy = object_flag_named("HEAVY_CURSE");
    constexpr const char* aura = "悪意に満ちた黒いオーラがあなたをとりまいた...";
    // Chances are percentages, and 100 and 0 take the luck out of them. A heavy curse needs an
    // ego, an artifact or a random artifact: the plain item asked for one at 100 gets just the
    // light curse. The last column tells whether anything changed, so an item already cursed to
    // the same degree brings no message.
    const struct {
        const char* what;
        uint8_t name1, name2, random_name;
        bool was_cursed, was_heavy;
        int chance, heavy_chance;
        bool cursed, heavy, told;
    } rows[] = {
        {"plain", 0, 0, 0, false, false, 100, 0, true, false, true},
        {"plain, heavy asked", 0, 0, 0, false, false, 100, 100, true, false, true},
        {"ego", 0, 1, 0, false, false, 100, 100, true, true, true},
        {"ego, light curse", 0, 1, 0, false, false, 100, 0, true, false, true},
        {"artifact", 1, 0, 0, false, false, 100, 100, true, true, true},
        {"random artifact", 0, 0, 1, false, false, 100, 100, true, true, true},
        {"already cursed", 0, 0, 0, true, false, 100, 0, true, false, false},
        {"already heavy", 0, 1, 0, true, true, 100, 100, true, true, false},
        {"cursed ego made heavy", 0, 1, 0, true, false, 100, 100, true, true, true},
        {"never", 1, 0, 0, false, false, 0, 100, false, false, false},
    };
    for (const auto& row : rows) {
        object_record o = object_of(mail);
        o.name1 = row.name1;
        o.name2 = row.name2;
        o.random_name = row.random_name;
        // Any value but 0 would do: a new curse resets the feeling, and an untouched item must
        // keep its 4.
        o.feeling = 4;
        // A curse is recorded in two places, the ident bits and the object flags, and an item that
        // is cursed beforehand needs both.
        if (row.was_cursed) {
            o.ident |= ident_cursed;
            o.extra_flags[cursed.word] |= cursed.mask;
        }
        if (row.was_heavy) o.extra_flags[heavy.word] |= heavy.mask;
        // The slots are filled afresh for each row, so the count of worn items starts over as
        // well.
        equipment_count = 0;
        wear_everywhere(o);
        clear_message_log();
        curse_random_equipment(row.chance, row.heavy_chance);
        int changed = 0;
        for (int slot = equipment_first_slot; slot < equipment_first_slot + 12; ++slot) {
            const object_record& now = pack_objects[slot];
            // Which slot was picked is not known, so it is found as the one whose bytes no longer
            // match the original.
            if (std::memcmp(&now, &o, sizeof o) == 0) continue; // not the slot picked
            ++changed;
            // Both records of the curse must be there, since one without the other would leave the
            // item half cursed.
            EXPECT_EQ(has(now, cursed) && (now.ident & ident_cursed), row.cursed) << row.what;
            EXPECT_EQ(has(now, heavy), row.heavy) << row.what;
            EXPECT_EQ(now.feeling, row.told ? 0 : 4) << row.what;
        }
        // Needed because the checks inside the loop do not run at all when no slot has changed. It
        // also shows that a curse strikes a single item.
        EXPECT_EQ(changed, row.told ? 1 : 0) << row.what;
        EXPECT_EQ(said(aura), row.told) << row.what;
    }
    // Nothing worn: nothing happens.
    for (int slot = equipment_first_slot; slot < equipment_first_slot + 12; ++slot) pack_objects[slot] = {};
    clear_message_log();
    // Both chances are at 100, so it can only be the lack of an item that keeps the log empty.
    curse_random_equipment(100, 100);
    EXPECT_TRUE(logged().empty());
}

TEST_F(CurseTest, BlessedItemMostlyThrowsTheCurseBack) {
    constexpr object_flag blessed = object_flag_named("BLESSED");
    object_record o = object_of(mail);
    // Blessed and otherwise ordinary, so that nothing but this flag stands between the item and
    // the curse.
    o.extra_flags[blessed.word] |= blessed.mask;
    constexpr int tries = 4000;
    int thrown_back = 0, taken = 0;
    for (int i = 0; i < tries; ++i) {
        // The outfit is renewed for each try, so an item cursed once is not counted again in the
        // tries that follow.
        equipment_count = 0;
        wear_everywhere(o);
        clear_message_log();
        curse_random_equipment(33, 0);
        // Compared by its ending, because the line opens with the name of the item.
        for (const std::string& line : logged()) thrown_back += ends_with(line, "は呪いを跳ね返した！");
        for (int slot = equipment_first_slot; slot < equipment_first_slot + 12; ++slot)
            taken += (pack_objects[slot].ident & ident_cursed) != 0;
    }
    // A third of the tries reach the item; of those, 855 in 888 are thrown back.
    EXPECT_NEAR(thrown_back, tries * 0.33 * 855 / 888, 90);
    // Of 4000 tries about 1320 reach the item. Some 1271 of these are thrown back and 49 taken,
    // and the margins of 90 and 25 are about three standard deviations wide. The factor 0.33
    // stands before the whole numbers, so the division by 888 is not cut to an integer.
    EXPECT_NEAR(taken, tries * 0.33 * 33 / 888, 25);
}

}  // namespace
