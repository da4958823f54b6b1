/*
 * Checks the sense of danger: the damage that breath or blows could do on a grid, the warning
 * given when it is large, and the message when a unique arrives. The estimate functions are tried
 * alone first, with a fresh player per case; later tests put monsters on a small level and ask
 * warn_of_danger_at_grid about a grid. Its danger_estimate outlives the call, so one step affects
 * the next. The fixture points the global tables at its own vectors, and the pointers have to
 * follow when a vector grows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "foundation/random.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/warning_item.h"
#include "player_fixture.h"
#include "support/fixture_level.h"
#include "world/level_state.h"

namespace {

int gf(const char* name) { return effect_type_by_name(name); }

int blow_method(const char* name) { return find_blow_method(name); }
int blow_effect(const char* name) { return find_blow_effect(name); }

// A level with a wall between two halves, monsters placed by hand from a
// small race table, and the equipment slots of the pack.
struct WarningTest : PlayerTest {
    saved_globals world{level_height, level_width, player_row, player_col, current_depth, level_ready,
                        monster_list, monster_list_capacity, monster_high_water, live_monster_count,
                        race_info_array, race_info_count, race_info_names, kind_info_array, kind_info_count,
                        kind_info_names, pack_objects, danger_estimate, random_state, lcg_mode};
    // Entry 0 of the monsters, races and kinds is a placeholder: 0 in a grid or an object means
    // none, so real entries start at 1.
    std::vector<monster_record> monsters = std::vector<monster_record>(32);
    std::vector<race_info> races = std::vector<race_info>(1);
    std::vector<kind_info> kinds = std::vector<kind_info>(2);
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);
    // Offsets into this text serve as names: ring begins at 1 and race at 6, the values that SetUp
    // and add_race store in name. A change to the text has to be matched there.
    char names[64] = "\0ring\0race";

    void SetUp() override {
        PlayerTest::SetUp();
        // The wall in column 9 cuts the level in two, so z has no open line to the left half. b
        // lies two columns from a: it can breathe at a but not strike it, while the grid between
        // them touches both.
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%",
            "%........#.........%",
            "%...a.b..#....z....%",
            "%...@....#.........%",
            "%........#.........%",
            "%%%%%%%%%%%%%%%%%%%%",
        }));
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monsters.size());
        monster_high_water = 1;
        live_monster_count = 0;
        race_info_names = names;
        kind_info_names = names;
        kinds[1].name = 1;
        kinds[1].tval = 45;
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        pack_objects = carried.data();
        level_ready = 1;
        current_depth = 10;
        danger_estimate = 0;
        // Puts the warning threshold at 50, since a monster's danger has to exceed half the hit
        // points to be told.
        player.hp = 100;
        player.level = 20;
        seed_random(77);
        lcg_mode = 0;
    }

    // Returns an index and not a reference, since a later push_back can move the races. For the
    // same reason the global pointer and count are set again after each addition. Blows past the
    // fourth are dropped.
    int add_race(int level, std::vector<race_blow> blows = {}) {
        race_info race{};
        race.name = 6;
        race.level = static_cast<uint8_t>(level);
        race.max_alive = 100;
        race.rarity = 1;
        for (size_t i = 0; i < blows.size() && i < 4; ++i) race.blows[i] = blows[i];
        races.push_back(race);
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        return static_cast<int>(races.size()) - 1;
    }
    // A monster of the race standing awake at the grid drawn with mark.
    monster_record& put(char mark, int race, int hp) {
        const fixture_position at = fixture_grid(mark);
        const int index = monster_high_water++;
        monster_record& m = monsters[index];
        m = monster_record{};
        m.race = static_cast<int16_t>(race);
        m.row = static_cast<uint8_t>(at.row);
        m.column = static_cast<uint8_t>(at.col);
        m.hit_points = m.max_hit_points = static_cast<int16_t>(hp);
        // The warning finds monsters through the grid, so this link is what makes one count.
        // Setting it back to 0 takes a monster out although its record stays.
        cave_rows[at.row][at.col].cell_monster = static_cast<int16_t>(index);
        return m;
    }
    // A warning ring worn in the first ring slot.
    object_record& wear_warning_ring() {
        // A pick needs two things: the WARNING flag, set here on the ring's kind and not on the
        // object, and player.warning, set by hand below.
        kinds[1].flags3 |= object_flag_named("WARNING").mask;
        object_record& ring = carried[equipment_first_slot + 1];
        ring.kind = 1;
        ring.tval = 45;
        ring.number = 1;
        player.warning = 1;
        return ring;
    }
    bool step_to(char mark) {
        const fixture_position at = fixture_grid(mark);
        // Column comes before row here, the opposite of put_monster_at.
        return warn_of_danger_at_grid(at.col, at.row);
    }
};

TEST_F(WarningTest, ElementEstimatesCountImmunitiesResistancesAndForms) {
    struct setup {
        const char* what;
        void (*apply)();
        int type;
        int damage, cap, expected;
    };
    // Resistance to fire divides by three and rounds up: 300 becomes 100, and 34 when doubled.
    // Light and darkness count 4/7, so 70 gives 40; shards and nexus count 6/7; nuke keeps two
    // fifths per resistance, 100 to 40 to 16. A cap of 0 means no cap. Immunity leaves no damage,
    // so the starting value of 5 stands.
    const setup cases[] = {
        {"fire", [] {}, gf("GF_FIRE"), 300, 0, 300},
        {"fire over the cap", [] {}, gf("GF_FIRE"), 300, 200, 200},
        {"fire, immune", [] { player.immune_fire = 1; }, gf("GF_FIRE"), 300, 0, 5},
        {"fire, vulnerable", [] { player.mutations = mutation_vulnerability; }, gf("GF_FIRE"), 300, 0, 600},
        {"fire, resistant", [] { player.resist_fire = 1; }, gf("GF_FIRE"), 300, 0, 100},
        {"fire, doubly resistant", [] { player.resist_fire = 1, player.timed_oppose_fire = 5; }, gf("GF_FIRE"), 300,
         0, 34},
        {"ice counts as cold", [] { player.immune_cold = 1; }, gf("GF_ICE"), 300, 0, 5},
        {"lightning, resistant", [] { player.resist_elec = 1; }, gf("GF_ELEC"), 90, 0, 30},
        {"poison, doubly resistant", [] { player.resist_poison = 1, player.timed_oppose_pois = 3; }, gf("GF_POIS"),
         90, 0, 10},
        {"light, resistant", [] { player.resist_light = 1; }, gf("GF_LITE"), 70, 0, 40},
        {"darkness, resistant", [] { player.resist_dark = 1; }, gf("GF_DARK"), 70, 0, 40},
        {"darkness in wraith form", [] { player.wraith_form = 1; }, gf("GF_DARK"), 70, 0, 5},
        {"shards, resistant", [] { player.resist_shards = 1; }, gf("GF_SHARDS"), 70, 0, 60},
        {"nexus, resistant", [] { player.resist_nexus = 1; }, gf("GF_NEXUS"), 70, 0, 60},
        {"sound, resistant", [] { player.resist_sound = 1; }, gf("GF_SOUND"), 70, 0, 50},
        {"time, protected", [] { player.mutations = mutation_time_protection; }, gf("GF_TIME"), 70, 0, 40},
        {"gravity, floating", [] { player.feather_fall = 1; }, gf("GF_GRAVITY"), 90, 0, 60},
        {"rocket, shard-proof", [] { player.resist_shards = 1; }, gf("GF_ROCKET"), 90, 0, 45},
        {"nuke, doubly poison-proof", [] { player.resist_poison = 1, player.timed_oppose_pois = 1; }, gf("GF_NUKE"),
         100, 0, 16},
        {"mana", [] { player.resist_chaos = 1; }, gf("GF_MANA"), 100, 0, 100},
        {"fire in wraith form", [] { player.wraith_form = 1; }, gf("GF_FIRE"), 300, 0, 100},
        {"a scratch in wraith form", [] { player.wraith_form = 1; }, gf("GF_FIRE"), 2, 0, 5},
        {"less than the running maximum", [] {}, gf("GF_FIRE"), 3, 0, 5},
    };
    for (const setup& c : cases) {
        player = player_record{};
        c.apply();
        // The function raises this maximum but does not lower it. Starting at 5 makes results
        // below 5 show up as 5, which proves that they leave it alone.
        int worst = 5;
        estimate_element_damage(c.type, c.damage, c.cap, &worst);
        EXPECT_EQ(worst, c.expected) << c.what;
    }
    // In wraith form a scratch still counts 1.
    player = player_record{};
    player.wraith_form = 1;
    int worst = 0;
    estimate_element_damage(gf("GF_FIRE"), 2, 0, &worst);
    EXPECT_EQ(worst, 1);
}

TEST_F(WarningTest, BlowEstimates) {
    // The last two numbers of a blow are dice and sides, taken at their highest roll, so 10 and 10
    // make 100. Armour takes off its share of 250, counted up to 150: 50 leaves 80, and 300 leaves
    // 40. An explosion does half, 50, of which a poison resistance leaves 17.
    const struct {
        const char* what;
        void (*apply)();
        race_blow blow;
        int expected;
    } cases[] = {
        {"hit against no armour", [] {}, {uint8_t(blow_method("HIT")), uint8_t(blow_effect("HURT")), 10, 10}, 100},
        {"hit against armour 50", [] { player.total_ac = 40, player.total_to_a = 10; },
         {uint8_t(blow_method("HIT")), uint8_t(blow_effect("HURT")), 10, 10}, 80},
        {"crush against armour above 150", [] { player.total_ac = 300; },
         {uint8_t(blow_method("CRUSH")), uint8_t(blow_effect("SHATTER")), 10, 10}, 40},
        {"fiery touch, resistant", [] { player.resist_fire = 1; },
         {uint8_t(blow_method("TOUCH")), uint8_t(blow_effect("FIRE")), 4, 10}, 14},
        {"shock, immune", [] { player.immune_elec = 1; },
         {uint8_t(blow_method("TOUCH")), uint8_t(blow_effect("ELEC")), 4, 10}, 0},
        {"exploding in fire", [] {}, {uint8_t(blow_method("EXPLODE")), uint8_t(blow_effect("FIRE")), 10, 10}, 50},
        {"exploding in poison, resistant", [] { player.resist_poison = 1; },
         {uint8_t(blow_method("EXPLODE")), uint8_t(blow_effect("POISON")), 10, 10}, 17},
        {"paralysing nothing, already paralysed", [] { player.timed_paralyzed = 3; },
         {uint8_t(blow_method("TOUCH")), uint8_t(blow_effect("PARALYZE")), 0, 0}, 1},
        {"poison bite", [] {}, {uint8_t(blow_method("BITE")), uint8_t(blow_effect("POISON")), 2, 5}, 10},
        {"hit in wraith form", [] { player.wraith_form = 1; },
         {uint8_t(blow_method("HIT")), uint8_t(blow_effect("HURT")), 1, 2}, 1},
        {"fiery touch in wraith form", [] { player.wraith_form = 1; },
         {uint8_t(blow_method("TOUCH")), uint8_t(blow_effect("FIRE")), 3, 10}, 10},
    };
    for (const auto& c : cases) {
        player = player_record{};
        c.apply();
        EXPECT_EQ(estimate_blow_damage(c.blow), c.expected) << c.what;
    }
}

TEST_F(WarningTest, NothingNearbyHalvesTheEstimateAndSaysNothing) {
    danger_estimate = 80;
    for (int expected : {40, 20, 10, 5, 2, 1, 0}) {
        EXPECT_FALSE(step_to('a'));
        EXPECT_EQ(danger_estimate, expected);
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(WarningTest, AHiddenTrapMakesTheBodyTrembleTwelveTimesInThirteen) {
    const fixture_position a = fixture_grid('a');
    cave_rows[a.row][a.col].cell_feature = feature_hidden_trap;
    int warned = 0;
    // 260 tries are 20 times 13, so about 240 warnings are due. The lower bound leaves room for
    // chance, and the upper one requires at least one miss.
    for (int i = 0; i < 260; ++i) warned += step_to('a');
    EXPECT_GT(warned, 220);
    EXPECT_LT(warned, 260);
    // One message in the log, repeated for every warning.
    EXPECT_EQ(logged(), std::vector<std::string>{"体が震えた！ <" + std::to_string(warned) + "x>"});
    EXPECT_EQ(main_window->sounds.front(), 29);
}

TEST_F(WarningTest, ABreathWarnsOnceWhenItCouldTakeHalfTheHitPoints) {
    const int dragon = add_race(30);
    races[dragon].flags4 |= 1u << find_flag_name(monster_spell_flag_names, "BR_FIRE").bit;
    put('b', dragon, 300); // breathes 100: more than half of 100 hit points
    command_repeat = 5;
    EXPECT_TRUE(step_to('a'));
    // A third of 300 hit points is 100, and the estimate keeps half as much again, 150. The margin
    // keeps the same danger from being told on the next step: 100 does not exceed 150, which is
    // then halved to 75.
    EXPECT_EQ(danger_estimate, 150);
    EXPECT_EQ(logged(), std::vector<std::string>{"体が鋭く震えた！"});
    EXPECT_EQ(main_window->sounds, std::vector<int>{29});
    EXPECT_EQ(command_repeat, 0);
    // The next step finds no higher danger: no second warning.
    EXPECT_FALSE(step_to('a'));
    EXPECT_EQ(danger_estimate, 75);
    // With more hit points the danger is noted but not told.
    danger_estimate = 0;
    player.hp = 250;
    EXPECT_FALSE(step_to('a'));
    EXPECT_EQ(danger_estimate, 150);
}

TEST_F(WarningTest, SleepersAlliesImmunityAndWallsAddNothing) {
    const int dragon = add_race(30);
    races[dragon].flags4 |= 1u << find_flag_name(monster_spell_flag_names, "BR_FIRE").bit;
    // Awake and hostile, this one would breathe 200, far above the threshold of 50, so a silent
    // step below is due to the one state being tried. The reference stays valid because monsters
    // is not resized.
    monster_record& sleeper = put('b', dragon, 600);
    sleeper.sleep = 40;
    EXPECT_FALSE(step_to('a'));
    sleeper.sleep = 0;
    sleeper.status = status_pet;
    EXPECT_FALSE(step_to('a'));
    sleeper.status = status_friendly;
    EXPECT_FALSE(step_to('a'));
    sleeper.status = 0;
    player.immune_fire = 1;
    EXPECT_FALSE(step_to('a'));
    // Had one of the four steps noted a danger, the later halvings would not have brought it down
    // to 0. So nothing was noted, not just nothing told.
    EXPECT_EQ(danger_estimate, 0);
    player.immune_fire = 0;
    // Behind the wall its breath cannot reach the grid.
    put('z', dragon, 600);
    // Without this the monster at b, awake and hostile again, would give the warning itself and
    // hide the effect of the wall.
    cave_rows[sleeper.row][sleeper.column].cell_monster = 0;
    EXPECT_FALSE(step_to('a'));
    EXPECT_TRUE(logged().empty());
}

TEST_F(WarningTest, BlowsCountOnlyNextToTheGrid) {
    const race_blow hit = {uint8_t(blow_method("HIT")), uint8_t(blow_effect("HURT")), 6, 10};
    const race_blow boom = {uint8_t(blow_method("EXPLODE")), uint8_t(blow_effect("FIRE")), 10, 10};
    const int brute = add_race(10, {hit, hit});        // 120 next to the grid
    const int bomb = add_race(10, {boom, hit, hit});   // 50: blows stop after the explosion
    const int still = add_race(10, {hit, hit});
    races[still].flags1 |= 1u << find_flag_name(monster_flag_names, "NEVER_BLOW").bit;
    // The brute's 120 is over half of 100 hit points and is kept as 180. The explosion's 50 is
    // exactly half, which is not enough for a warning, but it is still kept as 75.
    const struct {
        int race;
        char at;
        bool warns;
        int estimate;
    } cases[] = {
        {brute, 'b', true, 180}, {brute, 'z', false, 0}, {bomb, 'b', false, 75}, {still, 'b', false, 0},
    };
    for (const auto& c : cases) {
        danger_estimate = 0;
        monster_high_water = 1;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_monster = 0;
        put(c.at, c.race, 10);
        // The grid east of 'a' is next to 'b'.
        EXPECT_EQ(warn_of_danger_at_grid(fixture_grid('a').col + 1, fixture_grid('a').row), c.warns) << c.race;
        EXPECT_EQ(danger_estimate, c.estimate) << c.race;
    }
}

TEST_F(WarningTest, TheWarningItemTremblesByName) {
    object_record& ring = wear_warning_ring();
    const int dragon = add_race(30);
    races[dragon].flags4 |= 1u << find_flag_name(monster_spell_flag_names, "BR_FIRE").bit;
    put('b', dragon, 300);
    // With a single item of warning worn the pick is certain, so its name is the one that must
    // stand in the message in place of the body.
    EXPECT_EQ(pick_warning_equipment(), &ring);
    char name[object_name_size];
    describe_object(name, &ring, describe_name_only | describe_no_quantity);
    ASSERT_GT(std::strlen(name), 0u);
    ASSERT_TRUE(step_to('a'));
    EXPECT_EQ(logged(), std::vector<std::string>{std::string(name) + "が鋭く震えた！"});
    // Without the ability nothing is picked, whatever is worn.
    player.warning = 0;
    EXPECT_EQ(pick_warning_equipment(), nullptr);
}

TEST_F(WarningTest, OnlyWarningItemsArePicked) {
    object_record& ring = wear_warning_ring();
    // A plain object in another slot never comes.
    kinds.push_back(kinds[1]);
    // The copy was taken after the ring's kind got its flag, so the flag has to be removed here.
    // The vector may have moved while growing, hence the new pointer.
    kinds[2].flags3 = 0;
    kind_info_array = kinds.data();
    kind_info_count = static_cast<uint16_t>(kinds.size());
    carried[equipment_first_slot + 3].kind = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pick_warning_equipment(), &ring);
    ring.kind = 0;
    EXPECT_EQ(pick_warning_equipment(), nullptr);
}

TEST_F(WarningTest, AUniquesArrivalGlowsInTheColourOfItsLevel) {
    // Levels 5 and 6 lie on either side of the boundary between white and pink. No ring is worn in
    // this part, so the glow comes to mind instead of showing on an item.
    const struct {
        int level;
        const char* colour;
    } cases[] = {{51, "黒く"}, {36, "紫色に"}, {26, "ルビー色に"}, {16, "赤く"}, {6, "ピンク色に"}, {5, "白く"}};
    for (const auto& c : cases) {
        const int unique = add_race(c.level);
        races[unique].flags1 |= 1u << find_flag_name(monster_flag_names, "UNIQUE").bit;
        races[unique].max_alive = 1;
        forget_output();
        player.warning = 1;
        const fixture_position b = fixture_grid('b');
        ASSERT_TRUE(put_monster_at(b.row, b.col, unique, false, false, false)) << c.level;
        EXPECT_EQ(logged(), std::vector<std::string>{std::string(c.colour) + "光る物が頭に浮かんだ。"}) << c.level;
        cave_rows[b.row][b.col].cell_monster = 0;
    }
    object_record& ring = wear_warning_ring();
    char name[object_name_size];
    describe_object(name, &ring, describe_name_only | describe_no_quantity);
    const int unique = add_race(20);
    races[unique].flags1 |= 1u << find_flag_name(monster_flag_names, "UNIQUE").bit;
    races[unique].max_alive = 1;
    forget_output();
    const fixture_position b = fixture_grid('b');
    ASSERT_TRUE(put_monster_at(b.row, b.col, unique, false, false, false));
    EXPECT_EQ(logged(), std::vector<std::string>{std::string(name) + "は赤く光った。"});
    // Not while the level is being made, nor for other monsters.
    cave_rows[b.row][b.col].cell_monster = 0;
    // The first arrival counts as alive and max_alive is 1, so the count is cleared to let the
    // same unique be placed again. The silence then comes from level_ready and not from a failed
    // placement.
    races[unique].alive_now = 0;
    level_ready = 0;
    forget_output();
    ASSERT_TRUE(put_monster_at(b.row, b.col, unique, false, false, false));
    EXPECT_TRUE(logged().empty());
}

}  // namespace
