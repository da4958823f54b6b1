// The bonus calculation on whole characters whose derived values are worked
// out by hand below, and on one source of bonuses at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character_fixture.h"
#include "foundation/string_table.h"
#include "player/adjustment_tables.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_bonuses.h"

namespace {


struct derived_values {
    int16_t speed;
    int16_t total_ac, shown_ac, total_to_a, shown_to_a;
    int16_t total_to_h, shown_to_h, total_to_d, shown_to_d, bow_to_h, shown_bow_to_h;
    int16_t blows0, blows1, shots;
    uint8_t ammo_tval;
};

void expect_values(const derived_values& want) {
    const player_record& p = player;
    EXPECT_EQ(p.current_speed, want.speed);
    EXPECT_EQ(p.total_ac, want.total_ac);
    EXPECT_EQ(p.shown_ac, want.shown_ac);
    EXPECT_EQ(p.total_to_a, want.total_to_a);
    EXPECT_EQ(p.shown_to_a, want.shown_to_a);
    EXPECT_EQ(p.total_to_h, want.total_to_h);
    EXPECT_EQ(p.shown_to_h, want.shown_to_h);
    EXPECT_EQ(p.total_to_d, want.total_to_d);
    EXPECT_EQ(p.shown_to_d, want.shown_to_d);
    EXPECT_EQ(p.bow_to_h, want.bow_to_h);
    EXPECT_EQ(p.shown_bow_to_h, want.shown_bow_to_h);
    EXPECT_EQ(p.blows_per_turn[0], want.blows0);
    EXPECT_EQ(p.blows_per_turn[1], want.blows1);
    EXPECT_EQ(p.shots_per_turn, want.shots);
    EXPECT_EQ(p.ammo_tval, want.ammo_tval);
}

// disarm, device, save, stealth, search, search frequency, melee, shoot, throw, dig
using skill_values = std::array<int, 10>;
skill_values skills() {
    const player_record& p = player;
    return {p.skill_disarm, p.skill_device, p.skill_save,  p.skill_stealth, p.skill_search,
            p.skill_search_freq, p.skill_melee, p.skill_shoot, p.skill_throw, p.skill_dig};
}

template <size_t N>
std::array<int, N> of(const int16_t (&values)[N]) {
    std::array<int, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = values[i];
    return out;
}

using BonusTest = CharacterTest;

// A human warrior of level 1 with 18/100 in every stat and nothing worn.
// Stat adjustments 4 -2 -2 2 2 -1 give 18/140 (index 29), 18/80 (23), 18/80
// (23), 18/120 (27), 18/120 (27), 18/90 (24). Dexterity's armour 8 goes to
// the armour class and the shown bonus, its to-hit 10 and strength's damage
// 16 to the hands and the launcher; an empty hand strikes twice. Skills are
// race + class, then the stat tables (disarm 8 + 8, device 7, save 5, dig
// 70, stealth 1), then the level: disarm 12 / 10 = 1, save 1, melee and
// shooting 150 / 50 = 3.
TEST_F(BonusTest, AnUnarmedHumanWarriorOfTheFirstLevel) {
    make_character(race_human, class_warrior, 1, {118, 118, 118, 118, 118, 118});
    compute_player_bonuses();
    EXPECT_EQ(of(player.stat_use), (std::array<int, 6>{158, 98, 98, 138, 138, 108}));
    EXPECT_EQ(of(player.stat_top), of(player.stat_use));
    EXPECT_EQ(of(player.stat_ind), (std::array<int, 6>{29, 23, 23, 27, 27, 24}));
    EXPECT_EQ(of(player.stat_add), (std::array<int, 6>{4, -2, -2, 2, 2, -1}));
    expect_values({110, 8, 0, 0, 8, 10, 10, 16, 16, 10, 10, 2, 1, 100, 0});
    EXPECT_EQ(skills(), (skill_values{42, 25, 34, 2, 14, 12, 73, 58, 58, 70}));
    EXPECT_EQ(player.infravision, 0);
    EXPECT_FALSE(player.resist_fear);
}

// A high-elf mage of level 30 with patron 11, blessed and lightly stunned,
// carrying 72 pounds, wearing a dagger, a sling, a ring of intelligence +2,
// an artifact ring, an unknown amulet (+2, +3), unknown ego armour, a cursed
// cloak, a helm, gloves and boots of stealth +3.
//
// Adjustments 1 3 0 3 1 3 and -4 3 0 1 -2 1 with the ring: STR 10 - 3 steps =
// 7 (index 4); INT 18/20 (maximum 18/50) + 8 steps = 18/100 (25), top 18/130;
// WIS 12 (9); DEX 16 + 4 = 18/20 (17); CON 14 - 1 = 13 (10); CHR 15 + 4 =
// 18/10 (16).
// Armour: patron 11 + 12 + 1 + 3 + 1 + 2 = 30 shown, 32 true with dexterity's
// 2; bonus 5 (unknown) + 2 + blessing 5 - curse 5 = 7 true, 2 + 5 + 2 - 5 = 4
// shown.
// To-hit: stun -5, blessing +10, then dexterity's 4 and the amulet's 2 (true
// only): 11 true, 9 shown, on the launcher as on the hands. Damage: stun -5,
// amulet 3 (true only): -2 and -5.
// Speed: the ring's 5, less (720 - 450) / 90 = 3 for the load: 112.
// Blows: (7 x 20 / 10) / 100 = 0 and dexterity's 3 give 2, the mage's most.
// Skills: 34 49 50 5 26 34 44 45 45 0 from race and class; the boots' 3
// stealth, the dagger's 1 digging; the stat tables 4 + 10 disarm, 8 device,
// 1 save, 3 digging, 1 stealth; the level: 21 39 33 0 0 0 18 21 21.
TEST_F(BonusTest, AHighElfMageInFullEquipment) {
    make_character(race_high_elf, class_mage, 30, {10, 68, 12, 16, 14, 15});
    player.stat_cur[stat_int] = 38;
    player.patron = 11;
    player.timed_blessed = 10;
    player.stun_amount = 20;
    player.total_weight = 720;

    wear(slot_weapon, kind(23, 1), 12).to_h = 3;
    carried[slot_weapon].to_d = 4;
    wear(slot_bow, kind(19, 2), 5);
    wear(slot_right_ring, kind(45, 1, {flag("INT")})).pval = 2;
    object_record& ring = wear(slot_left_ring, kind(45, 2, {flag("TELEPATHY")}));
    ring.name1 = static_cast<uint8_t>(artifact({flag("SPEED"), flag("RES_POIS"), flag("FREE_ACT")}));
    ring.pval = 5;
    object_record& amulet = wear(slot_neck, kind(40, 1));
    amulet.ident = 0;
    amulet.to_h = 2;
    amulet.to_d = 3;
    wear(slot_light, kind(39, 1), 50);
    object_record& armour = wear(slot_body, kind(36, 1), 150);
    armour.ident = 0;
    armour.name2 = static_cast<uint8_t>(ego({flag("RES_FIRE"), flag("RES_COLD")}));
    armour.ac = 12;
    armour.to_a = 5;
    object_record& cloak = wear(slot_cloak, kind(35, 1));
    cloak.ac = 1;
    cloak.to_a = 2;
    cloak.extra_flags[2] = flag("CURSED").mask;
    wear(slot_head, kind(32, 1), 20).ac = 3;
    wear(slot_hands, kind(31, 1)).ac = 1;
    object_record& boots = wear(slot_feet, kind(30, 1));
    boots.name2 = static_cast<uint8_t>(ego({flag("STEALTH")}));
    boots.pval = 3;
    boots.ac = 2;

    compute_player_bonuses();
    EXPECT_EQ(of(player.stat_use), (std::array<int, 6>{7, 118, 12, 38, 13, 28}));
    EXPECT_EQ(of(player.stat_top), (std::array<int, 6>{7, 148, 12, 38, 13, 28}));
    EXPECT_EQ(of(player.stat_ind), (std::array<int, 6>{4, 25, 9, 17, 10, 16}));
    expect_values({112, 32, 30, 7, 4, 11, 9, -2, -5, 11, 9, 2, 1, 100, 16});
    EXPECT_EQ(skills(), (skill_values{69, 96, 84, 9, 26, 34, 62, 66, 66, 4}));
    EXPECT_EQ(player.infravision, 4);
    // The race's sight, the patron's cold, the ego's fire, the artifact's
    // powers in place of its kind's telepathy.
    EXPECT_TRUE(player.see_invisible);
    EXPECT_TRUE(player.resist_cold && player.resist_fire && player.resist_poison && player.free_action);
    EXPECT_FALSE(player.telepathy);
    EXPECT_FALSE(player.resist_acid || player.immune_cold || player.warning);
}

// A dwarf warrior of level 20 with a sword in each hand, a crossbow too heavy
// to hold, a ring of damage +6 and boots of an extra blow, carrying 230
// pounds.
//
// Adjustments 2 -2 2 -2 2 -1 and 4 -2 -2 2 2 -1: STR 18/50 + 6 = 18/110 (26),
// INT 8 - 4 = 4 (1), WIS 10 (7), DEX 18/100 (25), CON 17 + 4 = 18/30 (18),
// CHR 9 - 2 = 7 (4).
// Crossbow: 200 pounds against a hold of 80 gives 2 x (80 - 200) = -240,
// with dexterity's 8 to-hit -232; no extra shots.
// Blows: strength 130 x 50 / 10 = 650; the 13-pound sword 650 / 130 = 5, the
// 15-pound one 650 / 150 = 4, each x 3 / 4 = 3; with dexterity's 7 the table
// gives 4 (where 5 and 4 would give 5), +1 for a warrior and +1 from the
// boots: 6 and 6.
// Two weapons: damage (6 + 13) / 2 = 9, to-hit 8 / 2 - 10 = -6; the
// second-hand sword of sval 5 adds 5 to-hit and 5 armour.
// Armour: the boots' 2 and dexterity's 6; shown bonus 6 + 5.
// Speed: (2300 - 1650) / 330 = 1 for the load.
// Skills: 27 27 38 0 21 12 85 55 55 0; digging 13 + 15 from the swords and
// 55 from strength; the stat tables 8 disarm, 1 save, 1 stealth; the level
// 24 14 20 0 0 0 60 60 60.
TEST_F(BonusTest, ADwarfWarriorWithTwoSwordsAndAHeavyCrossbow) {
    make_character(race_dwarf, class_warrior, 20, {68, 8, 10, 118, 17, 9});
    player.total_weight = 2300;
    object_record& main_sword = wear(slot_weapon, kind(23, 5), 130);
    main_sword.to_h = 5;
    main_sword.to_d = 5;
    object_record& second_sword = wear(slot_arm, kind(23, 5), 150);
    second_sword.to_h = 2;
    second_sword.to_d = 3;
    wear(slot_bow, kind(19, 24), 2000);
    wear(slot_right_ring, kind(45, 3)).to_d = 6;
    object_record& boots = wear(slot_feet, kind(30, 1, {flag("BLOWS")}));
    boots.pval = 1;
    boots.ac = 2;

    compute_player_bonuses();
    EXPECT_EQ(of(player.stat_ind), (std::array<int, 6>{26, 1, 7, 25, 18, 4}));
    expect_values({109, 8, 2, 5, 11, -1, -1, 9, 9, -232, -232, 6, 6, 100, 18});
    EXPECT_EQ(skills(), (skill_values{59, 41, 59, 1, 21, 12, 145, 115, 115, 83}));
    EXPECT_TRUE(player.bow_too_heavy);
    EXPECT_FALSE(player.weapon_too_heavy);
    EXPECT_TRUE(player.resist_blindness);
    EXPECT_TRUE(player.redraw_flags & redraw_armour);
    EXPECT_EQ(logged(), std::vector<std::string>{"こんな重い弓を装備しているのは大変だ。"});
}

// The blows of a warrior whose stats are the values in use, over every row
// and column of the blows table: the strength part comes from 18/220's 240
// (x 50 / 10 = 1200) over the weapon's weight, or from 18/00's 20 for row 0;
// the column from dexterity's column of the stat tables. A warrior strikes
// once more than the table.
TEST_F(BonusTest, BlowsFollowTheBlowsTableInEveryRowAndColumn) {
    constexpr int table[12][12] = {
        {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4}, {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4},
        {1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5}, {1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5},
        {1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5}, {1, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6},
        {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6}, {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6},
        {2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6}, {2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6},
        {2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}, {2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 6},
    };
    // Weights (tenths of a pound) giving rows 1..11 of 1200 / weight.
    constexpr int16_t weights[12] = {200, 1000, 500, 350, 280, 220, 190, 160, 140, 125, 115, 105};
    // The first dexterity index of each column 0..11.
    constexpr int dexterity_indices[12] = {0, 7, 12, 16, 19, 21, 23, 25, 27, 29, 31, 33};
    make_character(race_human, class_warrior, 1, {238, 10, 10, 10, 10, 10});
    drop_class_stat_adjustments();
    const int weapon = kind(21, 1);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            player.stat_cur[stat_str] = player.stat_max[stat_str] = stat_value_of_index(row == 0 ? 15 : 37);
            player.stat_cur[stat_dex] = player.stat_max[stat_dex] = stat_value_of_index(dexterity_indices[column]);
            wear(slot_weapon, weapon, weights[row]);
            compute_player_bonuses();
            EXPECT_EQ(player.blows_per_turn[0], table[row][column] + 1);
        }
    }
}

// Blows by class limits, extra blows, weight and the second hand; each worked
// out from the strength part P and the dexterity column D.
TEST_F(BonusTest, BlowsByClassWeightAndExtraBlows) {
    struct blow_case {
        const char* name;
        int class_;
        int strength_index, dexterity_index;
        int16_t weight;
        int weapon_blows; // BLOWS pval on the weapon itself, 0 none
        int other_blows;  // BLOWS pval on a ring
        int16_t want;
    };
    const blow_case cases[] = {
        // P = 240 x 50 / 10 / 70 = 17, capped at 11; D = 13, capped at 11: 6, +1.
        {"both parts capped at 11", class_warrior, 37, 37, 50, 0, 0, 7},
        // The mage's most is 2 whatever the table gives (P 240 x 20 / 10 / 100 = 4, D 11: 5).
        {"the class's most", class_mage, 37, 33, 50, 0, 0, 2},
        // A priest's weapon weighs at least 10 pounds: P = 240 x 30 / 10 / 100 = 7, D 5: 4.
        {"the class's lightest weapon", class_priest, 37, 21, 20, 0, 0, 4},
        {"a weapon's own blows", class_priest, 37, 21, 20, 2, 0, 6},
        {"blows of another object", class_priest, 37, 21, 20, 0, 1, 5},
        {"never below one", class_priest, 37, 21, 20, -9, 0, 1},
        // STR 18/00 holds 30 pounds: a 31-pound weapon is too heavy.
        {"a weapon too heavy", class_warrior, 15, 37, 310, 0, 1, 1},
    };
    for (const blow_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_character(race_human, c.class_, 1, {stat_value_of_index(c.strength_index), 10, 10,
                                            stat_value_of_index(c.dexterity_index), 10, 10});
        drop_class_stat_adjustments();
        for (object_record& o : carried) o = object_record{};
        object_record& w = wear(slot_weapon, kind(21, 1, {flag("BLOWS")}), c.weight);
        w.pval = c.weapon_blows;
        if (c.other_blows) wear(slot_right_ring, kind(45, 1, {flag("BLOWS")})).pval = c.other_blows;
        compute_player_bonuses();
        EXPECT_EQ(player.blows_per_turn[0], c.want);
    }
}

// With nothing in the main hand a warrior strikes twice and anyone else
// once; a shield in the second hand does not strike.
TEST_F(BonusTest, EmptyHands) {
    for (int class_ : {class_warrior, class_mage, class_archer}) {
        make_character(race_human, class_, 10, {18, 18, 18, 18, 18, 18});
        wear(slot_arm, kind(34, 1), 60).ac = 5;
        compute_player_bonuses();
        EXPECT_EQ(player.blows_per_turn[0], class_ == class_warrior ? 2 : 1) << class_;
        EXPECT_EQ(player.blows_per_turn[1], 1);
        EXPECT_EQ(player.total_ac - adjustment_row(player.stat_ind[stat_dex]).dex_armour, 5);
    }
}

// A main weapon too heavy: the strain on to-hit, one blow, and the second
// hand is not looked at, so its blows stay 1 and its weight sets the melee
// skill's penalty no more.
TEST_F(BonusTest, ATooHeavyMainWeaponLeavesTheSecondHandAlone) {
    make_character(race_human, class_mage, 1, {10, 18, 18, 18, 18, 18});
    drop_class_stat_adjustments();
    // STR 10 (index 7) holds 14 pounds.
    wear(slot_weapon, kind(22, 1), 200);
    wear(slot_arm, kind(21, 1), 50);
    compute_player_bonuses();
    EXPECT_TRUE(player.weapon_too_heavy);
    EXPECT_EQ(player.blows_per_turn[0], 1);
    EXPECT_EQ(player.blows_per_turn[1], 1);
    // -12 from the strain; dexterity 18 (index 15) adds 3, halved less 10 for
    // two weapons: 3 / 2 - 10 = -9.
    EXPECT_EQ(player.total_to_h, 2 * (14 - 20) + (3 / 2 - 10));
    // The mage's melee 34 (30 / 50 from the level is 0), less the 20-pound
    // weapon's 20 + 0 - 200 / 3 = -46, floored at -30; the 5-pound one would
    // have cost nothing.
    EXPECT_EQ(player.skill_melee, 34 - 30);
    EXPECT_EQ(logged(), std::vector<std::string>{"こんな重い武器を装備しているのは大変だ。"});
}

// One source of bonuses at a time on the unarmed human warrior above (level
// 1 unless said otherwise): speed 110, to-hit 10, damage 16, armour 8 (shown
// as a bonus of 8), save 34, stealth 2.
struct one_source_case {
    const char* name;
    std::function<void(CharacterTest&)> set;
    std::function<void()> check;
};

TEST_F(BonusTest, OneSourceAtATime) {
    const std::vector<one_source_case> cases = {
        {"patron 0 before level 27", [](CharacterTest&) { player.patron = 0; player.level = 26; },
         [] { EXPECT_TRUE(player.resist_elec && player.free_action); EXPECT_FALSE(player.immune_elec); }},
        {"patron 0 from level 27", [](CharacterTest&) { player.patron = 0; player.level = 27; },
         [] { EXPECT_TRUE(player.immune_elec); }},
        {"patron 2: two steps of strength", [](CharacterTest&) { player.patron = 2; },
         [] { EXPECT_EQ(player.stat_use[stat_str], 178); EXPECT_TRUE(player.sustain_str); }},
        {"patron 3 at level 14", [](CharacterTest&) { player.patron = 3; player.level = 14; },
         [] { EXPECT_EQ(player.current_speed, 113); }},
        {"patron 6 at level 10", [](CharacterTest&) { player.patron = 6; player.level = 10; },
         [] { EXPECT_EQ(player.total_to_d, 3 + 16); EXPECT_EQ(player.shown_to_d, 3 + 16); }},
        {"patron 11 at level 9", [](CharacterTest&) { player.patron = 11; player.level = 9; },
         [] { EXPECT_EQ(player.total_ac, 4 + 8); EXPECT_EQ(player.shown_ac, 4); EXPECT_TRUE(player.resist_cold); }},
        {"patron 13 at level 7", [](CharacterTest&) { player.patron = 13; player.level = 7; },
         [] { EXPECT_EQ(player.stat_use[stat_dex], 158); EXPECT_EQ(player.skill_stealth, 1 + 2 + 1); }},
        {"a fat body", [](CharacterTest&) { player.mutations = mutation_fat; },
         [] { EXPECT_EQ(player.stat_use[stat_con], 158); EXPECT_EQ(player.current_speed, 108); }},
        {"rotting flesh undoes the patron's regeneration", [](CharacterTest&) {
             player.patron = 12; player.mutations = mutation_rotting_flesh; },
         [] { EXPECT_FALSE(player.regenerates); EXPECT_TRUE(player.slow_digestion);
              EXPECT_EQ(player.stat_use[stat_chr], 98); EXPECT_EQ(player.stat_use[stat_con], 118); }},
        {"scales and iron skin", [](CharacterTest&) { player.mutations = mutation_scales | mutation_iron_skin; },
         [] { // dexterity one step down: 18/110, armour 7
              EXPECT_EQ(player.total_to_a, 10 + 25); EXPECT_EQ(player.shown_to_a, 10 + 25 + 7);
              EXPECT_EQ(player.total_ac, 7); }},
        {"precise motion", [](CharacterTest&) { player.mutations = mutation_precise_motion; },
         [] { EXPECT_EQ(player.total_to_h, 5 + 10); EXPECT_EQ(player.shown_bow_to_h, 5 + 10);
              EXPECT_EQ(player.skill_stealth, 3); EXPECT_TRUE(player.free_action); }},
        {"an illusion of charm", [](CharacterTest&) {
             player.stat_cur[stat_chr] = player.stat_max[stat_chr] = 5;
             player.mutations = mutation_illusion | mutation_silly_voice; },
         [] { EXPECT_EQ(player.stat_add[stat_chr], 0); EXPECT_EQ(player.stat_top[stat_chr], 5);
              EXPECT_EQ(player.stat_use[stat_chr], 8 + 2); EXPECT_EQ(player.stat_ind[stat_chr], 7); }},
        {"extra and short legs", [](CharacterTest&) { player.mutations = mutation_extra_legs | mutation_short_legs; },
         [] { EXPECT_EQ(player.current_speed, 110); }},
        {"strength boost", [](CharacterTest&) { player.timed_strength_boost = 5; },
         [] { EXPECT_EQ(player.stat_use[stat_str], 198); EXPECT_EQ(player.stat_ind[stat_str], 33); }},
        {"heavily stunned", [](CharacterTest&) { player.stun_amount = 51; },
         [] { EXPECT_EQ(player.total_to_h, -10); EXPECT_EQ(player.total_to_d, -4); EXPECT_EQ(player.bow_to_h, -10); }},
        {"stunned", [](CharacterTest&) { player.stun_amount = 50; },
         [] { EXPECT_EQ(player.total_to_h, 5); EXPECT_EQ(player.shown_to_d, 11); }},
        {"invulnerable", [](CharacterTest&) { player.timed_invuln = 3; },
         [] { EXPECT_EQ(player.total_to_a, 100); EXPECT_EQ(player.shown_to_a, 108); }},
        {"wraith form", [](CharacterTest&) { player.timed_wraith_form = 3; },
         [] { EXPECT_TRUE(player.wraith_form && player.reflects); EXPECT_EQ(player.total_to_a, 50);
              EXPECT_TRUE(player.redraw_flags & redraw_map_area);
              EXPECT_EQ(BonusTest::logged(), std::vector<std::string>{"物質界を離れて幽鬼のような存在になった！"}); }},
        {"heroism", [](CharacterTest&) { player.timed_hero = 3; },
         [] { EXPECT_EQ(player.total_to_h, 22); EXPECT_EQ(player.bow_to_h, 22); EXPECT_TRUE(player.resist_fear); }},
        {"berserk rage", [](CharacterTest&) { player.timed_berserk = 3; },
         [] { EXPECT_EQ(player.total_to_h, 24); EXPECT_EQ(player.bow_to_h, 10); EXPECT_EQ(player.total_to_a, -10);
              EXPECT_TRUE(player.resist_fear); }},
        {"magic armour", [](CharacterTest&) { player.timed_magic_resist = 3; },
         [] { EXPECT_TRUE(player.resist_blindness && player.resist_confusion && player.reflects &&
                          player.free_action && player.feather_fall);
              EXPECT_EQ(player.skill_save, 95); EXPECT_EQ(player.total_to_a, 50); }},
        {"resistance to everything", [](CharacterTest&) { player.timed_resist_all = 3; },
         [] { EXPECT_TRUE(player.resist_nether && player.resist_chaos && player.sustain_chr && player.aura_cold &&
                          player.telepathy && player.carries_light);
              EXPECT_FALSE(player.immune_fire || player.immune_acid); EXPECT_EQ(player.skill_save, 95); }},
        {"stone skin", [](CharacterTest&) { player.timed_stoneskin = 3; },
         [] { EXPECT_EQ(player.total_to_a, 50); EXPECT_EQ(player.skill_save, 34); }},
        {"haste and slowness", [](CharacterTest&) { player.timed_fast = player.timed_slow = 3; },
         [] { EXPECT_EQ(player.current_speed, 110); }},
        {"haste", [](CharacterTest&) { player.timed_fast = 3; }, [] { EXPECT_EQ(player.current_speed, 120); }},
        {"timed senses", [](CharacterTest&) {
             player.timed_telepathy = player.timed_infravision = player.timed_regen = 3; },
         [] { EXPECT_TRUE(player.telepathy && player.regenerates); EXPECT_EQ(player.infravision, 1);
              EXPECT_TRUE(player.update_flags & update_monsters); }},
        // The aura's light comes before the timed states: a timed fire aura
        // gives no light, one from the equipment does.
        {"a timed fire aura", [](CharacterTest&) { player.timed_fire_aura = 3; },
         [] { EXPECT_TRUE(player.aura_fire); EXPECT_FALSE(player.carries_light); }},
        {"a fiery cloak", [](CharacterTest& t) { t.wear(slot_cloak, t.kind(35, 1, {flag("SH_FIRE")})); },
         [] { EXPECT_TRUE(player.aura_fire && player.carries_light); }},
        {"gorged", [](CharacterTest&) { player.food = 15000; }, [] { EXPECT_EQ(player.current_speed, 100); }},
        {"just full", [](CharacterTest&) { player.food = 14999; }, [] { EXPECT_EQ(player.current_speed, 110); }},
        {"searching", [](CharacterTest&) { player.search_mode = 1; }, [] { EXPECT_EQ(player.current_speed, 100); }},
        {"a warrior of level 30", [](CharacterTest&) { player.level = 30; },
         [] { EXPECT_TRUE(player.resist_fear); EXPECT_FALSE(player.regenerates); }},
        {"a warrior of level 45", [](CharacterTest&) { player.level = 45; },
         [] { EXPECT_TRUE(player.resist_fear && player.regenerates); }},
        {"an elf of level 19", [](CharacterTest& t) { t.make_character(race_elf, class_warrior, 19, {18, 18, 18, 18, 18, 18}); },
         [] { EXPECT_FALSE(player.see_invisible); }},
        {"an elf of level 20", [](CharacterTest& t) { t.make_character(race_elf, class_warrior, 20, {18, 18, 18, 18, 18, 18}); },
         [] { EXPECT_TRUE(player.see_invisible); }},
        {"a barbarian", [](CharacterTest& t) { t.make_character(race_barbarian, class_warrior, 1, {18, 18, 18, 18, 18, 18}); },
         [] { EXPECT_TRUE(player.resist_fear); }},
        {"a cursed ring", [](CharacterTest& t) {
             t.wear(slot_left_ring, t.kind(45, 1)).extra_flags[2] = flag("HEAVY_CURSE").mask; },
         [] { EXPECT_EQ(player.total_to_h, 5); EXPECT_EQ(player.shown_to_h, 5); EXPECT_EQ(player.total_to_a, 0); }},
        {"a cursed cloak", [](CharacterTest& t) {
             t.wear(slot_cloak, t.kind(35, 1, {flag("CURSED")})); },
         [] { EXPECT_EQ(player.total_to_a, -5); EXPECT_EQ(player.shown_to_a, 3); EXPECT_EQ(player.total_to_h, 10); }},
        {"a cursed shield", [](CharacterTest& t) {
             t.wear(slot_arm, t.kind(34, 1, {flag("PERMA_CURSE")})); },
         [] { EXPECT_EQ(player.total_to_a, -5); EXPECT_EQ(player.total_to_h, 10); }},
        {"a cursed sling", [](CharacterTest& t) { t.wear(slot_bow, t.kind(19, 2, {flag("CURSED")})); },
         [] { EXPECT_EQ(player.bow_to_h, 5); EXPECT_EQ(player.total_to_h, 10); }},
        {"an amulet against magic", [](CharacterTest& t) { t.wear(slot_neck, t.kind(40, 1, {flag("NO_MAGIC")})); },
         [] { EXPECT_TRUE(player.anti_magic); EXPECT_EQ(player.skill_save, 95); }},
        {"a ring of powers", [](CharacterTest& t) {
             t.wear(slot_right_ring, t.kind(45, 1, {flag("MAGIC_MASTERY"), flag("SEARCH"), flag("INFRA"),
                                                    flag("TUNNEL"), flag("SPEED"), flag("CHR")})).pval = 2; },
         [] { EXPECT_EQ(player.skill_device, 25 + 16); EXPECT_EQ(player.skill_search, 14 + 10);
              EXPECT_EQ(player.skill_search_freq, 12 + 10); EXPECT_EQ(player.infravision, 2);
              EXPECT_EQ(player.skill_dig, 70 + 40); EXPECT_EQ(player.current_speed, 112);
              EXPECT_EQ(player.stat_use[stat_chr], 128); }},
        {"the pets' alignment", [](CharacterTest&) { pet_alignment = -12; },
         [] { EXPECT_EQ(player.alignment, -12); }},
    };
    for (const one_source_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (object_record& o : carried) o = object_record{};
        player = player_record{};
        player.skip_more_prompts = 1;
        make_character(race_human, class_warrior, 1, {118, 118, 118, 118, 118, 118});
        pet_alignment = 0;
        c.set(*this);
        forget_output();
        compute_player_bonuses();
        c.check();
    }
}

// Carrying up to half the weight limit costs nothing; beyond it each tenth
// of the limit costs one. Strength 18/140 gives a limit of 3500.
TEST_F(BonusTest, TheLoadSlowsByTenthsOfTheLimitBeyondItsHalf) {
    make_character(race_human, class_warrior, 1, {118, 118, 118, 118, 118, 118});
    struct { int32_t weight; int16_t speed; } cases[] = {
        {1750, 110}, {1751, 110}, {2099, 110}, {2100, 109}, {2450, 108}, {5250, 100},
    };
    for (const auto& c : cases) {
        player.total_weight = c.weight;
        compute_player_bonuses();
        EXPECT_EQ(player.current_speed, c.speed) << c.weight;
    }
}

// Shots per turn by class and ammunition at level 40, and the extra shots of
// the launcher itself; a launcher too heavy to hold gets none.
TEST_F(BonusTest, ShotsByClassAndAmmunition) {
    struct { const char* name; int class_; int sval; bool extra_shots; int16_t weight; int16_t shots; uint8_t ammo; } cases[] = {
        {"an archer's sling", class_archer, 2, false, 5, 100 + 80, 16},
        {"an archer's long bow", class_archer, 13, false, 30, 100 + 160, 17},
        {"an archer's bow of extra shots", class_archer, 12, true, 30, 200 + 160, 17},
        {"an archer's crossbow", class_archer, 23, false, 120, 100 + 120, 18},
        {"a warrior's crossbow", class_warrior, 24, false, 120, 100 + 80, 18},
        {"a warrior's bow", class_warrior, 12, false, 30, 100, 17},
        {"a warrior-mage's sling", class_warrior_mage, 2, false, 5, 100 + 80, 16},
        {"a mage's bow of extra shots", class_mage, 13, true, 30, 200, 17},
        {"a launcher of another sval", class_archer, 7, false, 30, 100, 0},
        // 18/20 holds 35 pounds.
        {"a launcher too heavy", class_archer, 13, true, 410, 100, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_character(race_human, c.class_, 40, {38, 18, 18, 18, 18, 18});
        drop_class_stat_adjustments();
        const int launcher = c.extra_shots ? kind(19, c.sval, {flag("XTRA_SHOTS")}) : kind(19, c.sval);
        wear(slot_bow, launcher, c.weight);
        compute_player_bonuses();
        EXPECT_EQ(player.shots_per_turn, c.shots);
        EXPECT_EQ(player.ammo_tval, c.ammo);
    }
}

// A priest's sword or polearm that is not blessed costs 2 to-hit and 2 damage
// each and is felt once; a blessed one, or a hafted weapon, is not.
TEST_F(BonusTest, APriestFeelsAnUnblessedBlade) {
    make_character(race_human, class_priest, 10, {18, 18, 18, 18, 18, 18});
    const int polearm = kind(22, 1), blessed_sword = kind(23, 1, {flag("BLESSED")}), mace = kind(21, 1);
    wear(slot_weapon, mace, 100);
    compute_player_bonuses();
    const int16_t to_h = player.total_to_h, to_d = player.total_to_d;
    EXPECT_FALSE(player.weapon_unsuitable);

    wear(slot_weapon, polearm, 100);
    forget_output();
    compute_player_bonuses();
    EXPECT_TRUE(player.weapon_unsuitable);
    EXPECT_EQ(player.total_to_h, to_h - 2);
    EXPECT_EQ(player.shown_to_d, to_d - 2);
    EXPECT_EQ(logged(), std::vector<std::string>{"今の武器はどうも自分にふさわしくない気がする。"});

    wear(slot_weapon, blessed_sword, 100);
    forget_output();
    compute_player_bonuses();
    EXPECT_FALSE(player.weapon_unsuitable);
    EXPECT_TRUE(player.blessed_weapon);
    EXPECT_EQ(logged(), std::vector<std::string>{"今の武器は自分にふさわしい気がする。"});

    wear(slot_weapon, polearm, 100);
    compute_player_bonuses();
    take_off(slot_weapon);
    forget_output();
    compute_player_bonuses();
    EXPECT_EQ(logged(), std::vector<std::string>{"武器を装備からはずしたら随分と気が楽になった。"});
}

// A too heavy launcher is told once, its lightening or removal once more;
// during the first pass on entering a level nothing is told and the change
// waits for the next pass.
TEST_F(BonusTest, HeavyLaunchersAreToldOnceAndNotOnEnteringALevel) {
    make_character(race_human, class_warrior, 1, {18, 18, 18, 18, 18, 18});
    drop_class_stat_adjustments();
    const int crossbow = kind(19, 23);
    wear(slot_bow, crossbow, 400); // 40 pounds against a hold of 30
    compute_player_bonuses();
    EXPECT_EQ(logged(), std::vector<std::string>{"こんな重い弓を装備しているのは大変だ。"});
    forget_output();
    compute_player_bonuses();
    EXPECT_TRUE(logged().empty());

    wear(slot_bow, crossbow, 300);
    compute_player_bonuses();
    EXPECT_EQ(logged(), std::vector<std::string>{"この弓なら装備していても辛くない。"});

    wear(slot_bow, crossbow, 400);
    forget_output();
    level_entry_recalc_flag = 1;
    compute_player_bonuses();
    EXPECT_TRUE(player.bow_too_heavy);
    EXPECT_TRUE(logged().empty());
    level_entry_recalc_flag = 0;
    take_off(slot_bow);
    compute_player_bonuses();
    EXPECT_TRUE(logged().empty()); // it never was told, and now it is gone
    wear(slot_bow, crossbow, 400);
    compute_player_bonuses();
    take_off(slot_bow);
    forget_output();
    compute_player_bonuses();
    EXPECT_EQ(logged(), std::vector<std::string>{"重い弓を装備からはずして体が楽になった。"});
}

// Warning objects warn unless "$" is in their inscription.
TEST_F(BonusTest, AWarningIsSilencedByADollarInTheInscription) {
    make_character(race_human, class_warrior, 1, {18, 18, 18, 18, 18, 18});
    struct { const char* inscription; bool warns; } cases[] = {
        {nullptr, true}, {"@w1", true}, {"$", false}, {"あ$い", false},
    };
    for (const auto& c : cases) {
        object_record& amulet = wear(slot_neck, kind(40, 1, {flag("WARNING")}));
        amulet.inscription = c.inscription ? static_cast<uint16_t>(intern_string(c.inscription)) : 0;
        compute_player_bonuses();
        EXPECT_EQ(bool(player.warning), c.warns) << (c.inscription ? c.inscription : "none");
    }
}

// What a change requests: redraws of the stats, speed and armour, the
// hit-point, mana and spell recalculations when the indices they read move,
// nothing when nothing changed.
TEST_F(BonusTest, AChangeRequestsTheWorkThatFollowsIt) {
    make_character(race_human, class_mage, 10, {18, 18, 18, 18, 18, 18});
    magic[class_mage].spell_type = 1;
    magic[class_mage].spell_stat = stat_int;
    ASSERT_TRUE(set_player_row_pointers());
    compute_player_bonuses();

    const auto requests = [] {
        player.update_flags = player.redraw_flags = player.window_flags = 0;
        compute_player_bonuses();
        return std::array<uint32_t, 3>{player.update_flags, player.redraw_flags, player.window_flags};
    };
    const uint32_t sheets = window_character | window_character_abilities;
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, 0, 0}));

    player.stat_cur[stat_int] = 28; // a step and an index up
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{update_mana | update_spells, redraw_stats, sheets}));
    player.stat_cur[stat_wis] = 17; // a step and an index down; wisdom is not the mage's
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, redraw_stats, sheets}));
    player.stat_cur[stat_con] = 17;
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{update_hit_points, redraw_stats, sheets}));
    player.stat_max[stat_str] = 28; // the maximum alone
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, redraw_stats, sheets}));
    player.timed_fast = 5;
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, redraw_speed, 0}));
    player.timed_see_invisible = 5;
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{update_monsters, 0, 0}));
    wear(slot_head, kind(32, 1)).ac = 2;
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, redraw_armour, sheets}));
    // A cursed amulet has no armour of its own; the curse alone changes it.
    wear(slot_neck, kind(40, 1, {flag("CURSED")}));
    EXPECT_EQ(requests(), (std::array<uint32_t, 3>{0, redraw_armour, sheets}));
    // A second weapon always redraws the armour and the speed.
    wear(slot_arm, kind(21, 1), 50);
    EXPECT_EQ(requests()[1], redraw_armour | redraw_speed);
}

// Stats move by steps: one below 18, ten above; down, 18/xx of less than
// 18/10 falls to 18 first; never below 3.
TEST_F(BonusTest, StatsMoveByStepsOnTheirScale) {
    struct { int16_t base; int steps; int16_t use; int16_t index; } cases[] = {
        {16, 3, 28, 16},   {18, 1, 28, 16},   {118, 1, 128, 26},  {228, 1, 238, 37}, {218, 1, 228, 36},
        {25, -1, 18, 15},  {28, -1, 18, 15},  {38, -2, 18, 15},   {5, -4, 3, 0},     {118, -12, 16, 13},
        // Bonuses no object could have (a damaged save) end at once, held to the field.
        {18, 30000, 32767, 37}, {118, -30000, 3, 0},
    };
    make_character(race_human, class_warrior, 1, {18, 18, 18, 18, 18, 18});
    drop_class_stat_adjustments();
    const int ring = kind(45, 1, {flag("STR")});
    for (const auto& c : cases) {
        player.stat_cur[stat_str] = player.stat_max[stat_str] = c.base;
        wear(slot_right_ring, ring).pval = c.steps;
        compute_player_bonuses();
        EXPECT_EQ(player.stat_use[stat_str], c.use) << c.base << " " << c.steps;
        EXPECT_EQ(player.stat_ind[stat_str], c.index) << c.base << " " << c.steps;
    }
}

// No race or class row: nothing to derive, and nothing is touched.
TEST_F(BonusTest, NothingWithoutACharacter) {
    player.current_speed = 0;
    compute_player_bonuses();
    EXPECT_EQ(player.current_speed, 0);
    EXPECT_EQ(player.redraw_flags, 0u);
}

TEST(WeaponWeightSkillAdjustment, ByClassWithItsFloor) {
    saved_globals kept{player};
    struct { int class_, level, weight, want; } cases[] = {
        {class_warrior, 1, 200, -7},   // 25 + 1 - 33
        {class_warrior, 1, 300, -10},  // 26 - 50, floored
        {class_warrior, 10, 150, 0},   // 35 - 25 is positive
        {class_mage, 3, 90, -8},       // 20 + 2 - 30
        {class_mage, 5, 90, -7},       // 20 + 10 / 3 - 30
        {class_mage, 3, 150, -28},     // 22 - 50
        {class_mage, 3, 300, -30},
        {class_priest, 5, 150, -5},    // 30 + 2 - 37
        {class_archer, 4, 200, -13},   // 25 + 2 - 40
        {class_archer, 4, 400, -20},
        {class_paladin, 20, 300, -5},  // 45 - 50
        {class_warrior_mage, 20, 600, -10}, // 45 - 100, floored
    };
    for (const auto& c : cases) {
        player.level = static_cast<int16_t>(c.level);
        EXPECT_EQ(weapon_weight_skill_adjustment(c.weight, c.class_), c.want)
            << c.class_ << " " << c.level << " " << c.weight;
    }
}

} // namespace
