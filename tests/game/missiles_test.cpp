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
#include "objects/object_list.h"
#include "monsters/monster_turn_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "player/player_tables.h"
#include "foundation/options.h"
#include "support/headless_term.h"
#include "foundation/shared_flags.h"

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

    // Whether a message holding the text was shown since the log was last cleared.
    bool logged_text(const char* text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (std::string(message_text_by_age(age)).find(text) != std::string::npos) return true;
        return false;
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

// A critical's message and its damage go together: "直撃" 2d + 5, "突き刺さった"
// (sharp missiles) or "食い込んだ" (the others) 2d + 10, "貫通" 3d + 15, a plain
// hit d. A weightless missile from a beginner never strikes critically, a
// missile of weight 5000 always does and always goes through, and a blunt
// one is never said to pierce; an unseen
// target is only "caught", and the sound of a hit plays every time.
TEST_F(Missiles, CriticalMessagesMatchTheirDamage) {
    draw_level({"#####", "#@.a#", "#####"});
    move_player_to('@');
    const int m = place('a', race_of({"標的", 1, 'p', {}, 1, 10, 10}));
    struct outcome {
        const char* text;
        int damage; // of 10
    } outcomes[] = {
        {"を直撃した。", 25}, {"に突き刺さった。", 30}, {"に食い込んだ。", 30}, {"を貫通した！", 45}, {"に命中した。", 10},
    };
    struct row {
        int tval, weight, level, chance;
        bool visible;
        const char* wanted; // the outcome that must come up within 400 seeds
        bool only;          // and no other
    } rows[] = {
        {tval_arrow, 0, 0, 0, true, "に命中した。", true},
        {tval_arrow, 5000, 1, 1, true, "を貫通した！", true},
        // A level past reason makes every hit critical; the weight picks how hard.
        {tval_arrow, 1, 2400, 1, true, "を直撃した。", false},
        {tval_arrow, 600, 2200, 1, true, "に突き刺さった。", false},
        {tval_shot, 600, 2200, 1, true, "に食い込んだ。", false},
        {tval_spike, 600, 2200, 1, true, "に突き刺さった。", false},
        {tval_arrow, 5000, 1, 1, false, "敵を捕捉した。", true},
    };
    for (const row& r : rows) {
        object_record missile{};
        missile.kind = static_cast<int16_t>(kind_of(r.tval, "飛び道具"));
        missile.tval = static_cast<uint8_t>(r.tval);
        missile.number = 1;
        missile.wgt = static_cast<int16_t>(r.weight);
        player.level = static_cast<int16_t>(r.level);
        bool wanted_seen = false;
        for (int seed = 1; seed <= 400; ++seed) {
            seed_random(static_cast<uint32_t>(seed));
            clear_message_log();
            const int d = missile_critical(&missile, r.chance, 0, 10, monster_list[m], r.visible);
            const std::string shown = message_log_count() ? message_text_by_age(0) : "";
            if (!r.visible) {
                EXPECT_EQ(message_log_count(), 1) << "an unseen target shows nothing more";
                EXPECT_NE(shown.find(r.wanted), std::string::npos) << shown;
                EXPECT_EQ(d, 45) << "it still strikes home";
                wanted_seen = true;
                continue;
            }
            bool known = false;
            for (const outcome& o : outcomes) {
                if (shown.find(o.text) == std::string::npos) continue;
                known = true;
                EXPECT_EQ(d, o.damage) << shown;
            }
            EXPECT_TRUE(known) << shown;
            if (r.tval == tval_shot) {
                EXPECT_EQ(shown.find("に突き刺さった。"), std::string::npos) << shown;
            }
            const bool wanted = shown.find(r.wanted) != std::string::npos;
            wanted_seen |= wanted;
            if (r.only) {
                EXPECT_TRUE(wanted) << "weight " << r.weight << ": " << shown;
            }
        }
        EXPECT_TRUE(wanted_seen) << "weight " << r.weight << " never showed " << r.wanted;
    }
}

// The corridor the shooting tests fire along, with a monster of the race
// four grids east; its index.
struct Shooting : Missiles {
    int target = 0;
    int tough = 0;

    void SetUp() override {
        Missiles::SetUp();
        draw_level({"##########", "#@...a...#", "##########"});
        move_player_to('@');
        tough = race_of({"岩の巨人", 1, 'P', {}, 1, 100, 100});
        target = place('a', tough);
        monster_list[target].visible = 1;
        cave_rows[1][5].cell_info |= grid_in_view | grid_glowing;
    }

    // One shot of a fresh arrow east; the damage it did. What fell on the
    // floor is cleared so that the object list never fills.
    int shoot(const object_record& arrow) {
        pack_objects[0] = arrow;
        pack_count = 1;
        command_direction = 6;
        monster_list[target].hit_points = 30000;
        EXPECT_TRUE(fire_missile(0, &pack_objects[slot_bow]));
        for (int x = 1; x < 9; ++x) remove_objects_at_grid(1, x);
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind && object_list[i].holder == target) remove_object_by_index(i);
        return 30000 - monster_list[target].hit_points;
    }

    object_record plain_arrow() {
        object_record a{};
        a.kind = static_cast<int16_t>(arrow_kind);
        a.tval = tval_arrow;
        a.number = 1;
        a.dice = 1;
        a.sides = 1;
        a.wgt = 1;
        return a;
    }
};

// A sleeping target that is seen is easier to hit, and a critical wakes it
// roughly; one that is awake or unseen gives no bonus and no such message.
// With no chance left four grids away only the automatic hits land, unless
// the bonus lifts the chance.
TEST_F(Shooting, ASleepingTargetIsWokenRoughly) {
    struct row {
        int sleep;
        bool visible, woken_message;
        int least_hits, most_hits; // of 40 shots with no chance of their own
    } rows[] = {{50, true, true, 40, 40}, {0, true, false, 0, 8}, {50, false, false, 0, 8}};
    for (const row& r : rows) {
        player.skill_shoot = 4;
        int hits = 0;
        seed_random(12);
        for (int i = 0; i < 40; ++i) {
            monster_list[target].sleep = static_cast<int16_t>(r.sleep);
            monster_list[target].visible = r.visible;
            hits += shoot(plain_arrow()) > 0;
        }
        EXPECT_GE(hits, r.least_hits) << "sleep " << r.sleep << " visible " << r.visible;
        EXPECT_LE(hits, r.most_hits) << "sleep " << r.sleep << " visible " << r.visible;

        player.skill_shoot = 200;
        object_record heavy = plain_arrow();
        heavy.wgt = 5000; // always critical
        monster_list[target].sleep = static_cast<int16_t>(r.sleep);
        monster_list[target].visible = r.visible;
        seed_random(9);
        clear_message_log();
        bool hit = false;
        for (int i = 0; i < 10 && !hit; ++i) {
            monster_list[target].sleep = static_cast<int16_t>(r.sleep);
            hit = shoot(heavy) > 0;
        }
        ASSERT_TRUE(hit) << "sleep " << r.sleep;
        EXPECT_EQ(logged_text("モンスターを乱暴に目覚めさせた！"), r.woken_message)
            << "sleep " << r.sleep << " visible " << r.visible;
    }
}

// Launcher and ammunition egos, and the artifacts, over 320 shots each with
// fixed seeds: a mighty launcher adds 15 about one shot in 16 and a plain
// one never; armour that a chance of 1 cannot pass leaves only the
// automatic hits; the roaring arrow roars two times in three.
TEST_F(Shooting, LauncherAndAmmunitionEgosAndArtifacts) {
    player.skill_shoot = 5; // a chance of 1 four grids away: criticals all but never come
    struct row {
        uint8_t bow_ego, arrow_artifact;
        int armour;
        int least_extra, most_extra; // shots doing 15 more
        int least_hits, most_hits;
        int least_roars, most_roars;
    } rows[] = {
        {0, 0, 0, 0, 0, 320, 320, 0, 0},
        {86, 0, 0, 8, 35, 320, 320, 0, 0},
        {0, 0, 400, 0, 0, 5, 30, 0, 0}, // only the automatic hits
        {0, 100, 0, 0, 0, 320, 320, 180, 250},
    };
    for (const row& r : rows) {
        pack_objects[slot_bow].name2 = r.bow_ego;
        races[tough].armour = static_cast<int16_t>(r.armour);
        seed_random(21);
        clear_message_log();
        int extra = 0, hits = 0, roars = 0;
        for (int i = 0; i < 320; ++i) {
            object_record arrow = plain_arrow();
            arrow.name1 = r.arrow_artifact;
            clear_message_log();
            const int d = shoot(arrow);
            hits += d > 0;
            extra += d == 2 + 15;
            roars += logged_text("うなりをあげて飛んだ！");
        }
        EXPECT_GE(extra, r.least_extra) << "ego " << int(r.bow_ego);
        EXPECT_LE(extra, r.most_extra) << "ego " << int(r.bow_ego);
        EXPECT_GE(hits, r.least_hits) << "ego " << int(r.bow_ego) << " armour " << r.armour;
        EXPECT_LE(hits, r.most_hits) << "ego " << int(r.bow_ego) << " armour " << r.armour;
        EXPECT_GE(roars, r.least_roars);
        EXPECT_LE(roars, r.most_roars);
    }
    pack_objects[slot_bow].name2 = 0;
}

// Armour that a third lets through: the piercing launcher hits more often
// than a plain one, the roaring arrow far more.
TEST_F(Shooting, PiercingShotsIgnoreTwoThirdsOfTheArmour) {
    player.skill_shoot = 200;
    races[tough].armour = 300; // 225 against a chance below 200; a third is 75
    struct row {
        uint8_t bow_ego, arrow_artifact;
        int least, most; // hits of 640
    } rows[] = {{0, 0, 15, 50}, {85, 0, 40, 100}, {0, 100, 230, 380}};
    for (const row& r : rows) {
        pack_objects[slot_bow].name2 = r.bow_ego;
        seed_random(33);
        int hits = 0;
        for (int i = 0; i < 640; ++i) {
            object_record arrow = plain_arrow();
            arrow.name1 = r.arrow_artifact;
            clear_message_log();
            hits += shoot(arrow) > 0;
        }
        EXPECT_GE(hits, r.least) << "ego " << int(r.bow_ego) << " artifact " << int(r.arrow_artifact);
        EXPECT_LE(hits, r.most) << "ego " << int(r.bow_ego) << " artifact " << int(r.arrow_artifact);
    }
    pack_objects[slot_bow].name2 = 0;
}

// Backbiting ammunition turns on the archer: he is hurt and cut, the arrow
// is gone and the monster untouched.
TEST_F(Shooting, BackbitingAmmunitionHurtsTheArcher) {
    object_record arrow = plain_arrow();
    arrow.name2 = 95;
    player.max_hp = player.hp = 300;
    seed_random(4);
    EXPECT_EQ(shoot(arrow), 0);
    EXPECT_TRUE(logged_text("矢が空中で反転してあなたに当たった！"));
    EXPECT_LT(player.hp, 300);
    EXPECT_GT(player.cut_amount, 0);
    EXPECT_EQ(pack_count, 0);
    EXPECT_EQ(objects_at(1, 1) + objects_at(1, 2) + objects_at(1, 3) + objects_at(1, 4), 0);
}

// The dragon-slaying arrow from the dragon bow strikes its one foe five
// times as hard as its slay; any other pairing, foe or race keeps the slay.
TEST_F(Missiles, TheDragonBowAndArrowAgainstTheirFoe) {
    draw_level({"#####", "#@.a#", "#####"});
    move_player_to('@');
    int foe = 0;
    while (foe < 137) foe = race_of({"竜", 1, 'd', {"DRAGON"}});
    const int other_dragon = race_of({"別の竜", 1, 'd', {"DRAGON"}});
    struct row {
        int race;
        uint8_t arrow, bow;
        int damage; // of 10
    } rows[] = {
        {foe, 100, 98, 150}, {foe, 100, 0, 30}, {foe, 0, 98, 30}, {other_dragon, 100, 98, 30},
    };
    for (const row& r : rows) {
        object_record ammo{};
        ammo.kind = static_cast<int16_t>(kind_of(tval_arrow, "竜殺しの矢", {"KILL_DRAGON"}));
        ammo.tval = tval_arrow;
        ammo.number = 1;
        ammo.name1 = r.arrow;
        pack_objects[slot_bow].name1 = r.bow;
        const int m = place('a', r.race);
        EXPECT_EQ(missile_slay_damage(monster_list[m], &ammo, 10), r.damage) << "race " << r.race;
        remove_monster_by_index(m);
    }
    pack_objects[slot_bow].name1 = 0;
}

// Arrows that hit break at the class's chance (a warrior's one in five, an
// archer of level 50 never); those that miss everything never break.
TEST_F(Shooting, ArrowsBreakOnlyWhereTheyHit) {
    struct row {
        int class_, level;
        bool reach; // the monster stands in the way
        int least, most; // arrows of 200 found again
    } rows[] = {
        {class_warrior, 1, true, 140, 180},
        {class_archer, 50, true, 200, 200},
        {class_warrior, 1, false, 200, 200},
    };
    for (const row& r : rows) {
        player.class_ = static_cast<uint8_t>(r.class_);
        player.level = static_cast<int16_t>(r.level);
        if (!r.reach) remove_monster_by_index(target);
        seed_random(17);
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            pack_objects[0] = plain_arrow();
            pack_count = 1;
            command_direction = 6;
            if (r.reach) monster_list[target].hit_points = 30000;
            ASSERT_TRUE(fire_missile(0, &pack_objects[slot_bow]));
            for (int x = 1; x < 9; ++x) {
                found += objects_at(1, x);
                remove_objects_at_grid(1, x);
            }
        }
        EXPECT_GE(found, r.least) << "class " << r.class_ << " level " << r.level;
        EXPECT_LE(found, r.most) << "class " << r.class_ << " level " << r.level;
    }
}

// A throw's damage: the melee slays on the dice, then the to-damage as its
// size (a -2 adds 2); a throwing weapon four times that and the melee bonus.
TEST_F(Missiles, WhatAThrowDoes) {
    draw_level({"#####", "#@a.#", "#####"});
    move_player_to('@');
    const int m = place('a', race_of({"岩の巨人", 1, 'P', {}, 1, 100, 100}));
    monster_list[m].visible = 1;
    player.skill_throw = 2; // a chance of 1 next door: it hits, never critically
    struct row {
        std::initializer_list<std::string_view> flags;
        int to_d, melee_to_d, damage;
    } rows[] = {
        {{}, 0, 0, 1}, {{}, -2, 0, 3}, {{}, 3, 9, 4}, {{"SLAY_EVIL"}, 0, 0, 1}, {{"THROW"}, 0, 5, 9},
        {{"THROW"}, -2, 0, 12},
    };
    for (const row& r : rows) {
        object_record& thrown = pack_objects[0];
        thrown = object_record{};
        thrown.kind = static_cast<int16_t>(kind_of(tval_sword, "投げ物", r.flags));
        thrown.tval = tval_sword;
        thrown.number = 1;
        thrown.dice = thrown.sides = 1;
        thrown.wgt = 10;
        thrown.to_d = static_cast<int16_t>(r.to_d);
        pack_count = 1;
        player.total_to_d = static_cast<int16_t>(r.melee_to_d);
        monster_list[m].hit_points = 30000;
        command_direction = 6;
        seed_random(2);
        throw_object(0);
        EXPECT_EQ(30000 - monster_list[m].hit_points, r.damage) << "to-dam " << r.to_d;
        remove_objects_at_grid(1, 2);
        remove_objects_at_grid(1, 3);
    }
}

} // namespace
