// Firing and throwing on small levels drawn as text: the hit roll, breakage
// by class, the slays and brands of ammunition, the energy of a shot, the
// flight's reach and what lands where, artifact arrows sticking in their
// target and thrown potions shattering.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message.h"
#include "foundation/random.h"
#include "game/missiles.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "monsters/monster_turn_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "player/player_tables.h"
#include "screens/options.h"
#include "support/headless_term.h"

namespace {

struct Missiles : MonsterTurnTest {
    saved_globals game{energy_used, command_direction, base_delay_factor, use_old_target, target_index};
    int arrow_kind = 0, bow_kind = 0;

    void SetUp() override {
        MonsterTurnTest::SetUp();
        base_delay_factor = 0;
        use_old_target = 0;
        target_index = 0;
        player.shots_per_turn = 100;
        player.ammo_tval = tval_arrow;
        player.skill_shoot = 200;
        player.skill_throw = 200;
        player.stat_ind[stat_str] = 8; // a multiplier scaled by 100 percent
        arrow_kind = kind_of(tval_arrow, "矢");
        bow_kind = kind_of(tval_bow, "弓");
        object_record& bow = pack_objects[slot_bow];
        bow.kind = static_cast<int16_t>(bow_kind);
        bow.tval = tval_bow;
        bow.sval = 2; // multiplier 2, 50 energy a shot
        bow.number = 1;
        equipment_count = 1;
    }

    // A stack of arrows in pack slot 0.
    object_record& carry_arrows(int number) {
        object_record& a = pack_objects[0];
        a = object_record{};
        a.kind = static_cast<int16_t>(arrow_kind);
        a.tval = tval_arrow;
        a.number = static_cast<uint8_t>(number);
        a.dice = 1;
        a.sides = 1;
        a.wgt = 1;
        pack_count = 1;
        return a;
    }

    int objects_at(int row, int column) {
        int count = 0;
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind && !object_list[i].holder && object_list[i].row == row &&
                object_list[i].column == column)
                count += object_list[i].number;
        return count;
    }
};

// 5 in 100 always hit, whatever the chance and armour; an unseen target
// halves the chance.
TEST_F(Missiles, TheHitRollKeepsItsAutomaticHits) {
    struct row {
        int chance, armour;
        bool visible;
        int least, most; // hits of 2000
    } rows[] = {
        {0, 0, true, 60, 140},      // only the automatic hits
        {1000, 10000, true, 60, 140},
        {100, 0, true, 2000, 2000}, // no armour: every roll hits
        {100, 100, true, 500, 700},   // 25 of 100 miss past the 75 armour... and 5 always hit
        {100, 100, false, 60, 140},   // halved to 50: below 75 always
    };
    for (const row& r : rows) {
        seed_random(7);
        int hits = 0;
        for (int i = 0; i < 2000; ++i) hits += test_missile_hit(r.chance, r.armour, r.visible);
        EXPECT_GE(hits, r.least) << r.chance << "/" << r.armour;
        EXPECT_LE(hits, r.most) << r.chance << "/" << r.armour;
    }
}

// Breakage by class; an archer's arrows and bolts break less, and never at
// level 50 (the chance goes negative).
TEST_F(Missiles, BreakageByClassAndArcherLevel) {
    struct row {
        int tval, class_, level, chance;
    } rows[] = {
        {tval_potion, class_warrior, 1, 100}, {tval_food, class_warrior, 1, 100}, {70, class_warrior, 1, 50},
        {tval_light, class_warrior, 1, 50},   {tval_wand, class_warrior, 1, 25},  {tval_spike, class_warrior, 1, 25},
        {tval_arrow, class_warrior, 50, 20},  {tval_bolt, class_warrior, 50, 10}, {tval_sword, class_warrior, 1, 10},
        {tval_arrow, class_archer, 1, 12},    {tval_shot, class_archer, 1, 6},    {tval_arrow, class_archer, 50, -2},
        {tval_bolt, class_archer, 50, -1},
    };
    for (const row& r : rows) {
        player.class_ = static_cast<uint8_t>(r.class_);
        player.level = static_cast<int16_t>(r.level);
        object_record o{};
        o.tval = static_cast<uint8_t>(r.tval);
        EXPECT_EQ(missile_breakage_chance(&o), r.chance) << "tval " << r.tval << " level " << r.level;
    }
}

// The ammunition's best slay or brand, the launcher's brands at 20, and
// nothing for a thrown weapon (its slays are the melee ones).
TEST_F(Missiles, SlaysAndBrandsOfAmmunition) {
    draw_level({"#####", "#@.a#", "#####"});
    move_player_to('@');
    const int evil = race_of({"悪漢", 1, 'p', {"EVIL", "HUMAN"}});
    const int drake = race_of({"小竜", 1, 'd', {"DRAGON", "IM_FIRE"}});
    struct row {
        int tval;
        std::initializer_list<std::string_view> flags;
        std::initializer_list<std::string_view> bow_flags;
        int race;
        int damage;
    } rows[] = {
        {tval_arrow, {"SLAY_EVIL"}, {}, evil, 15},
        {tval_arrow, {"SLAY_EVIL", "SLAY_HUMAN"}, {}, evil, 20},
        {tval_arrow, {"SLAY_EVIL"}, {}, drake, 10},
        {tval_arrow, {"KILL_DRAGON"}, {}, drake, 30},
        {tval_arrow, {"BRAND_FIRE"}, {}, drake, 10},
        {tval_arrow, {"BRAND_FIRE"}, {}, evil, 17},
        {tval_arrow, {}, {"BRAND_COLD"}, evil, 20},
        {tval_sword, {"SLAY_EVIL"}, {}, evil, 10},
    };
    for (const row& r : rows) {
        object_record ammo{};
        ammo.kind = static_cast<int16_t>(kind_of(r.tval, "弾", r.flags));
        ammo.tval = static_cast<uint8_t>(r.tval);
        ammo.number = 1;
        pack_objects[slot_bow].kind = static_cast<int16_t>(kind_of(tval_bow, "弓", r.bow_flags));
        const int m = place('a', r.race);
        monster_list[m].visible = 1;
        EXPECT_EQ(missile_slay_damage(monster_list[m], &ammo, 10), r.damage) << "row of damage " << r.damage;
        remove_monster_by_index(m);
    }
    EXPECT_NE(races[drake].known_flags[2], 0u) << "the fire immunity is learnt";
}

// A shot costs the launcher's energy over the shots a turn (a character
// with no shots counted shoots at one a turn), one arrow leaves the stack,
// and an arrow that meets nothing lands unbroken at the end of its reach:
// a multiplier of 2 at full strength flies 16 grids.
TEST_F(Missiles, AShotFliesItsRangeAndLands) {
    draw_level({"####################", "#@.................#", "####################"});
    move_player_to('@');
    struct row {
        int shots, energy;
    } rows[] = {{100, 50}, {200, 25}, {0, 50}};
    int landed_column = 0;
    for (const row& r : rows) {
        fresh_lists(64, 64);
        carry_arrows(3);
        player.shots_per_turn = static_cast<int16_t>(r.shots);
        command_direction = 6;
        ASSERT_TRUE(fire_missile(0, &pack_objects[slot_bow]));
        EXPECT_EQ(energy_used, r.energy) << "shots " << r.shots;
        EXPECT_EQ(pack_objects[0].number, 2);
        landed_column = 0;
        for (int x = 1; x < 19; ++x)
            if (objects_at(1, x)) landed_column = x;
        EXPECT_EQ(landed_column, 17) << "stopped by the wall before its reach of 16";
    }
    // A longer corridor: the reach ends it.
    draw_level({"##############################", "#@...........................#",
                "##############################"});
    move_player_to('@');
    fresh_lists(64, 64);
    carry_arrows(1);
    player.shots_per_turn = 100;
    command_direction = 6;
    ASSERT_TRUE(fire_missile(0, &pack_objects[slot_bow]));
    EXPECT_EQ(pack_count, 0) << "the last arrow leaves the pack";
    EXPECT_EQ(objects_at(1, 1 + 16), 1) << "16 grids flown";
}

// An arrow reaches a monster in its path: on a hit it hurts it; a fixed
// artifact arrow that does not kill sticks in the monster and is carried by it.
TEST_F(Missiles, AnArtifactArrowSticksInItsTarget) {
    draw_level({"#######", "#@..a.#", "#######"});
    move_player_to('@');
    const int tough = race_of({"岩の巨人", 1, 'P', {}, 1, 100, 100});
    const int m = place('a', tough);
    monster_list[m].visible = 1;
    object_record& arrow = carry_arrows(1);
    arrow.name1 = 1;
    arrow.dice = 5;
    arrow.sides = 5;
    seed_random(3);
    int tries = 0;
    while (monster_list[m].first_object == 0 && tries++ < 20) {
        carry_arrows(1).name1 = 1;
        command_direction = 6;
        const int before = monster_list[m].hit_points;
        ASSERT_TRUE(fire_missile(0, &pack_objects[slot_bow]));
        if (monster_list[m].first_object) {
            EXPECT_LT(monster_list[m].hit_points, before);
        }
    }
    ASSERT_NE(monster_list[m].first_object, 0) << "no hit in 20 shots";
    const object_record& held = object_list[monster_list[m].first_object];
    EXPECT_EQ(held.holder, m);
    EXPECT_EQ(held.name1, 1);
    EXPECT_EQ(held.number, 1);
}

// Thrown potions: one that stops at the end of open floor lands unbroken;
// one that hits a wall shatters and is gone.
TEST_F(Missiles, ThrownPotionsShatterOnlyOnWallsAndMonsters) {
    const int potion = kind_of(tval_potion, "水薬");
    struct row {
        std::initializer_list<std::string_view> level;
        int landed;
    } rows[] = {
        {{"##############", "#@...........#", "##############"}, 1}, // the reach ends first
        {{"######", "#@...#", "######"}, 0},                         // the wall comes first
    };
    for (const row& r : rows) {
        draw_level(r.level);
        move_player_to('@');
        fresh_lists(64, 64);
        object_record& p = pack_objects[0];
        p = object_record{};
        p.kind = static_cast<int16_t>(potion);
        p.tval = tval_potion;
        p.number = 2;
        p.wgt = 10;
        pack_count = 1;
        command_direction = 6;
        energy_used = 0;
        throw_object(0);
        EXPECT_EQ(energy_used, 100);
        EXPECT_EQ(pack_objects[0].number, 1);
        int on_floor = 0;
        for (int x = 1; x < 14; ++x) on_floor += objects_at(1, x);
        EXPECT_EQ(on_floor, r.landed);
    }
}

// A cursed worn object cannot be thrown, and costs nothing.
TEST_F(Missiles, CursedEquipmentStaysOn) {
    draw_level({"#####", "#@..#", "#####"});
    move_player_to('@');
    pack_objects[slot_bow].ident |= ident_cursed;
    energy_used = 0;
    throw_object(slot_bow);
    EXPECT_EQ(energy_used, 0);
    EXPECT_EQ(pack_objects[slot_bow].number, 1);
    EXPECT_EQ(std::string(message_text_by_age(0)), "ふーむ、どうやら呪われているようだ。");
}

} // namespace
