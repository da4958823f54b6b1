// The level's feeling from its monsters and objects, and the feelings the
// senses give of carried objects.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/options.h"
#include "game/level_feeling.h"
#include "game/object_sensing.h"
#include "monsters/monster_fixture.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "support/fixture_objects.h"
#include "support/object_tables.h"

namespace {

// Checks the danger number computed for a level from the monsters and objects on it, and the
// feelings that strong and weak senses give an object. SetUp draws a small map at depth 10 and
// publishes two object kinds, one of them raised to level 30. Tests then put monsters and objects
// on the map's letters and compute again after a change. The depth, preserve mode and object lists
// are globals, so what one step adds still counts in the next.
struct Feeling : MonsterTest {
    saved_globals kept{preserve_mode, pack_objects};
    object_tables tables;
    int plain_kind = 0, deep_kind = 0;

    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%",
            "%@.abcd..%",
            "%........%",
            "%%%%%%%%%%",
        }));
        current_depth = 10;
        preserve_mode = 0;
        plain_kind = tables.add_kind(23, 1);
        deep_kind = tables.add_kind(23, 2);
        tables.kinds[deep_kind].level = 30;
        tables.publish();
        race_info_array = races.data(); // the object tables keep their own race table
        race_info_count = static_cast<uint16_t>(races.size());
    }

    // Takes the index at object_list_end and moves the end on by one. The record is cleared before
    // it is filled, so no artifact number or sensed flag from earlier use can alter the sum. The
    // returned index lets a test change the object afterwards.
    int drop(int kind, char mark) {
        const int index = object_list_end++;
        object_list[index] = object_record{};
        object_list[index].kind = static_cast<int16_t>(kind);
        object_list[index].tval = 23;
        object_list[index].number = 1;
        push_on_fixture_pile(index, fixture_grid(mark));
        return index;
    }
};

TEST_F(Feeling, MonstersAndObjectsMakeTheLevelFeelWorse) {
    EXPECT_EQ(compute_level_danger_feeling(), 10); // nothing at all
    const int shallow = add_race({"rat", 5, 'r'});
    place('a', shallow);
    EXPECT_EQ(compute_level_danger_feeling(), 10); // not out of depth
    const int deep = add_race({"troll", 30, 'T'});
    place('b', deep);
    EXPECT_EQ(compute_level_danger_feeling(), 8); // 20 levels too deep: 200 x 250, not above 50000
    drop(deep_kind, 'c');
    EXPECT_EQ(compute_level_danger_feeling(), 7); // and a kind 20 levels deep: twice that
    const int lord = add_race({"troll lord", 20, 'T', {"UNIQUE"}});
    place('d', lord); // a unique counts from ten levels above: 20 x 20, squared
    EXPECT_EQ(compute_level_danger_feeling(), 5);
    // The monsters and the object are still on the map, so the 0 comes from the depth alone.
    current_depth = 0;
    EXPECT_EQ(compute_level_danger_feeling(), 0); // the surface has none
}

// A name1 other than 0 marks the artifact. Outside preserve mode it settles the answer at 1;
// inside, it only adds to the sum, and 15000 still falls within the bound for 9.
TEST_F(Feeling, AFixedArtifactFeelsSpecialOutsidePreserveMode) {
    const int index = drop(plain_kind, 'c');
    object_list[index].name1 = 1;
    EXPECT_EQ(compute_level_danger_feeling(), 1);
    preserve_mode = 1;
    EXPECT_EQ(compute_level_danger_feeling(), 9); // 100 x 150, not above 15000
    object_list[index].ident |= ident_sensed; // a sensed object counts no more
    EXPECT_EQ(compute_level_danger_feeling(), 10);
}

// The strong sense tells name1 from name2 objects and notices a bonus; the weak one tells only
// cursed, broken, uncursed or nothing. So a to_a of 2 is good to the first and merely uncursed to
// the second.
TEST_F(Feeling, StrongAndWeakSenses) {
    struct {
        uint8_t name1, name2;
        uint8_t ident;
        int to_a, to_h;
        uint8_t strong, weak;
    } cases[] = {
        {1, 0, 0, 0, 0, feeling_special, feeling_uncursed},
        {1, 0, ident_cursed, 0, 0, feeling_terrible, feeling_cursed},
        {0, 3, 0, 0, 0, feeling_excellent, feeling_uncursed},
        {0, 3, ident_broken, 0, 0, feeling_worthless, feeling_broken},
        {0, 0, ident_cursed, 0, 0, feeling_cursed, feeling_cursed},
        {0, 0, 0, 2, 0, feeling_good, feeling_uncursed},
        {0, 0, 0, 0, 3, feeling_good, feeling_uncursed},
        {0, 0, 0, 0, 0, feeling_average, feeling_none},
    };
    for (const auto& c : cases) {
        object_record o{};
        o.kind = static_cast<int16_t>(plain_kind);
        o.name1 = c.name1;
        o.name2 = c.name2;
        o.ident = c.ident;
        o.to_a = static_cast<int16_t>(c.to_a);
        o.to_h = static_cast<int16_t>(c.to_h);
        EXPECT_EQ(strong_object_feeling(&o), c.strong) << int(c.name1) << " " << int(c.name2) << " " << int(c.ident);
        EXPECT_EQ(weak_object_feeling(&o), c.weak) << int(c.name1) << " " << int(c.name2) << " " << int(c.ident);
    }
}

bool any_object(const object_record*) { return true; }

TEST_F(Feeling, SensingByRate) {
    std::vector<object_record> carried(carried_slot_count);
    pack_objects = carried.data();
    object_record& sword = pack_objects[slot_weapon];
    sword.kind = static_cast<int16_t>(plain_kind);
    sword.tval = 23;
    sword.number = 1;
    sword.to_h = 3;
    player.level = 1;
    // Rate 1 never senses; rate 128 at level 1 senses one tick in 97.
    for (int i = 0; i < 2000; ++i) sense_carried_objects(1, true, any_object);
    EXPECT_EQ(sword.ident & ident_sensed, 0);
    int ticks = 0;
    // The cap keeps a failure from looping for ever. At one chance in 97, 5000 ticks without a hit
    // are practically impossible.
    while (!(sword.ident & ident_sensed) && ticks < 5000) {
        sense_carried_objects(128, true, any_object);
        ++ticks;
    }
    EXPECT_NE(sword.ident & ident_sensed, 0);
    // Good, where the weak sense would say uncursed for a to_h of 3: the true argument asks for
    // the strong sense.
    EXPECT_EQ(sword.feeling, feeling_good);
    // A sensed object is not sensed again; a confused player senses nothing.
    sword.ident = 0;
    player.timed_confused = 5;
    for (int i = 0; i < 2000; ++i) sense_carried_objects(128, true, any_object);
    EXPECT_EQ(sword.ident & ident_sensed, 0);
}

}  // namespace
