/*
 * Tests how monsters respond to what happens to them: cries of pain, learning the player's
 * defences, allies turning hostile, hostility between two monsters, and taking objects onto a
 * load. Monsters come from monster_of, which puts a new race on grid a, except in the hostility
 * test, which compares loose records. Results are read from the last message, the status bits of
 * the record, or the linked object list. Learning and pain depend on race flags and symbols, so
 * cases vary those along with the player's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_events_fixture.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_reactions.h"
#include "objects/object_list.h"

namespace {

struct MonsterReactionsTest : MonsterEventTest {
    void SetUp() override {
        MonsterEventTest::SetUp();
        ASSERT_TRUE(draw_corridor());
    }

    // A visible monster of a new race with that symbol at grid a, with the
    // hit points; its index.
    int monster_of(char symbol, int hit_points, std::initializer_list<std::string_view> flags = {}) {
        const int race = add_race({.name = "獣", .symbol = symbol, .flags = flags});
        // Frees the grid first, so the helper can be called again and again within one test, as
        // the loops below do.
        remove_monster_at_grid(fixture_grid('a').row, fixture_grid('a').col);
        const int m = place('a', race);
        // Overrides what placement rolled. max_hit_points stays as it was, since the pain tests
        // depend on the points left and the damage alone.
        monster_list[m].hit_points = static_cast<int16_t>(hit_points);
        monster_list[m].visible = 1;
        return m;
    }
};

// Damage has already been taken off when the message is chosen, so the total before the blow is
// what is left plus the damage: 70 left after 30 damage is 70 of 100, or 70 %. A damage of 0 has a
// message of its own.
TEST_F(MonsterReactionsTest, PainBySymbolClassAndShareOfHitPointsLeft) {
    // hit points 100 - damage left, so that the share is (100 - d)%.
    const struct {
        char symbol;
        int damage;
        const char* expected;
    } cases[] = {
        {'j', 0, "獣はダメージを受けていない。"},
        {'j', 4, "獣はほとんど気にとめていない。"},   // 96 %
        {'j', 5, "獣はしり込みした。"},               // 95 %: not above 95
        {'j', 50, "獣は痛みに震えた。"},              // exactly 50 %: the > 35 column
        {'j', 90, "獣はぐにゃぐにゃと痙攣した。"},    // 10 %
        {',', 30, "獣は縮こまった。"},
        {'Q', 70, "獣は身もだえした。"},              // 30 %
        {'~', 30, "獣は躊躇した。"},
        {'g', 30, "獣は雷鳴のように吠えた。"},
        {'#', 4, "獣は攻撃を気にとめていない。"},
        {'>', 89, "獣は躊躇した。"},                  // 11 %
        {'R', 30, "獣は怒って頭を上げた。"},
        {'$', 30, "獣は怒って頭を上げた。"},          // any non-letter
        {'&', 60, "獣は猛然と威嚇した。"},
        {'f', 95, "獣は哀れな鳴き声を出した。"},
        {'K', 30, "獣はヨロヨロ逃げ回った。"},
        {'B', 4, "獣はさえずった。"},
        {'W', 85, "獣は苦しげに叫んだ。"},
        {'s', 30, "獣はカタカタと笑った。"},
        {'z', 60, "獣は苦しげにうめいた。"},
        {'G', 85, "獣は弱々しくうめいた。"},
        {'Z', 30, "獣は痛みでキャンキャン吠えた。"},
        {'t', 70, "獣は苦痛のあまり絶叫した。"},
        {'p', 4, "獣は攻撃に肩をすくめた。"},         // any other letter
        {'h', 99, "獣は弱々しく叫んだ。"},
    };
    for (const auto& c : cases) {
        // The symbol belongs to the race, so each row needs a new race as well as new hit points.
        const int m = monster_of(c.symbol, 100 - c.damage);
        clear_message_log();
        say_monster_pain(m, c.damage);
        EXPECT_EQ(last_message(), c.expected) << "'" << c.symbol << "' damage " << c.damage;
    }
}

TEST_F(MonsterReactionsTest, PainOfHugeBlowsAndEmptyRacesNeverOverflowsOrDivides) {
    const int m = monster_of('j', 30000);
    say_monster_pain(m, 100);
    EXPECT_EQ(last_message(), "獣はほとんど気にとめていない。"); // 30000 x 100 is past 16 bits
    // Nothing left gives a share of 0 % however large the damage, and so the lowest message, the
    // same one that 10 % gives above.
    monster_list[m].hit_points = 0;
    clear_message_log();
    say_monster_pain(m, 0x7FFFFFFF);
    EXPECT_EQ(last_message(), "獣はぐにゃぐにゃと痙攣した。");
    // -5 left plus 5 damage makes a total of 0, which would be the divisor of the share. The
    // lowest message is expected instead.
    monster_list[m].hit_points = -5; // nothing left to share out
    clear_message_log();
    say_monster_pain(m, 5);
    EXPECT_EQ(last_message(), "獣はぐにゃぐにゃと痙攣した。");
}

TEST_F(MonsterReactionsTest, MonstersLearnDefencesOnlyWithTheLearningOptions) {
    const int smart = monster_of('p', 10, {"SMART"});
    player.resist_fire = 1;
    player.timed_oppose_fire = 5;
    player.immune_fire = 0;
    note_player_defence(smart, defence_fire);
    EXPECT_EQ(monster_list[smart].status, 0u) << "neither smart_learn nor ironman_velnokar";

    smart_learn = 1;
    note_player_defence(smart, defence_fire);
    // One call records both forms of fire protection the player has, the lasting resistance and
    // the temporary one, in separate bits.
    EXPECT_EQ(monster_list[smart].status, 0x4u | 0x40000u);
    player.immune_fire = 1;
    player.free_action = 1;
    player.max_mana = 0;
    player.reflects = 1;
    note_player_defence(smart, defence_free_action);
    note_player_defence(smart, defence_no_mana);
    note_player_defence(smart, defence_reflection);
    note_player_defence(smart, defence_fire);
    // The player has defences to show at this point, so a stray code that taught something would
    // alter the status checked next.
    note_player_defence(smart, 20); // codes 17..29 teach nothing
    // Knowledge adds up: the two bits from before remain, and the four calls for free action,
    // mana, reflection and immunity to fire add one each.
    EXPECT_EQ(monster_list[smart].status, 0x4u | 0x40000u | 0x4000000u | 0x40000000u | 0x80000000u | 0x20000000u);

    smart_learn = 0;
    ironman_velnokar = 1;
    // Carries both flags to show that STUPID outweighs SMART. The option has changed as well, and
    // the loop below shows that ironman_velnokar suffices without smart_learn.
    const int dull = monster_of('p', 10, {"STUPID", "SMART"});
    note_player_defence(dull, defence_fire);
    EXPECT_EQ(monster_list[dull].status, 0u) << "a STUPID race never learns";

    // Without SMART a race learns about half of the time.
    int learned = 0;
    for (int i = 0; i < 400; ++i) {
        // A new monster in each round, so the status starts at 0 and a nonzero value means it
        // learned just now.
        const int plain = monster_of('p', 10);
        note_player_defence(plain, defence_fire);
        learned += monster_list[plain].status != 0;
    }
    // Even odds give about 200 of 400 with a standard deviation of 10, so both limits lie six
    // deviations away.
    EXPECT_GT(learned, 140);
    EXPECT_LT(learned, 260);
}

TEST_F(MonsterReactionsTest, EachDefenceCodeSetsItsOwnBits) {
    smart_learn = 1;
    const int m = monster_of('p', 10, {"SMART"});
    // The middle column is a pointer to a member of player_record, so one loop can switch a
    // different defence on for each row. Lightning is tested through immunity, the others through
    // resistance.
    struct {
        int code;
        uint8_t player_record::*flag;
        uint32_t bit;
    } const rows[] = {
        {defence_acid, &player_record::resist_acid, 0x1},        {defence_elec, &player_record::immune_elec, 0x2000000},
        {defence_cold, &player_record::resist_cold, 0x8},        {defence_poison, &player_record::resist_poison, 0x10},
        {defence_nether, &player_record::resist_nether, 0x20},   {defence_light, &player_record::resist_light, 0x40},
        {defence_dark, &player_record::resist_dark, 0x80},       {defence_fear, &player_record::resist_fear, 0x100},
        {defence_confusion, &player_record::resist_confusion, 0x200},
        {defence_chaos, &player_record::resist_chaos, 0x400},
        {defence_disenchant, &player_record::resist_disenchant, 0x800},
        {defence_blindness, &player_record::resist_blindness, 0x1000},
        {defence_nexus, &player_record::resist_nexus, 0x2000},   {defence_sound, &player_record::resist_sound, 0x4000},
        {defence_shards, &player_record::resist_shards, 0x8000},
    };
    player.max_mana = 10;
    for (const auto& row : rows) {
        monster_list[m].status = 0;
        player.*row.flag = 1;
        note_player_defence(m, row.code);
        EXPECT_EQ(monster_list[m].status, row.bit) << "code " << row.code;
        // Switched off again so that one defence is active at a time. Status is compared for
        // equality, and a leftover could hide behind a wrong code.
        player.*row.flag = 0;
    }
    monster_list[m].status = 0;
    // The loop has switched the lasting resistance off, so the bit found here, 0x100000 instead of
    // 0x10, belongs to the temporary one.
    player.timed_oppose_pois = 3;
    note_player_defence(m, defence_poison);
    EXPECT_EQ(monster_list[m].status, 0x100000u);
}

TEST_F(MonsterReactionsTest, AProvokedAllyTurnsHostileSayingSoEvenUnseen) {
    const int pet = monster_of('C', 10);
    // The extra bit shows that only the allegiance changes: the pet bit gives way to the angered
    // one while what the monster has learned stays.
    monster_list[pet].status = status_pet | 0x4; // with a learned defence
    monster_list[pet].visible = 0;
    provoke_ally(monster_list[pet]);
    EXPECT_EQ(monster_list[pet].status, status_angered | 0x4);
    EXPECT_EQ(last_message(), "何かは怒った！");

    monster_list[pet].status = status_friendly;
    monster_list[pet].visible = 1;
    provoke_ally(monster_list[pet]);
    EXPECT_EQ(monster_list[pet].status, status_angered);
    EXPECT_EQ(last_message(), "獣は怒った！");

    const int messages = message_log_count();
    // A monster that is already hostile is left as it is and says nothing, so repeated provocation
    // does not repeat the message.
    provoke_ally(monster_list[pet]); // hostile already
    EXPECT_EQ(monster_list[pet].status, status_angered);
    EXPECT_EQ(message_log_count(), messages);
}

TEST_F(MonsterReactionsTest, HostilityBySidesAlignmentAndTheWild) {
    const int plain = add_race({.name = "p"});
    const int evil = add_race({.name = "e", .flags = {"EVIL"}});
    const int good = add_race({.name = "g", .flags = {"GOOD"}});
    const int townie = add_race({.name = "t", .flags = {"WILD_TOWN", "EVIL"}});
    const int wanderer = add_race({.name = "w", .flags = {"WILD_TOO", "GOOD"}});
    // Builds loose records with race and status alone, as the comparison takes the two monsters
    // directly and needs no place on the level.
    const auto m = [](int race, uint32_t status) {
        monster_record r{};
        r.race = static_cast<int16_t>(race);
        r.status = status;
        return r;
    };
    // A pet or a friend opposes a monster with no status bits, but the two stand on the same side.
    // An angered monster and a pet are at peace in either order. Good against evil overrides
    // sides, even between two pets. A friendly townie still shares the peace of the wild, whereas
    // a pet does not.
    const struct {
        monster_record a, b;
        bool hostile;
    } cases[] = {
        {m(plain, 0), m(plain, 0), false},
        {m(plain, 0), m(plain, status_pet), true},
        {m(plain, status_friendly), m(plain, 0), true},
        {m(plain, status_pet), m(plain, status_friendly), false},
        {m(plain, status_angered), m(plain, status_pet), false},
        {m(plain, status_pet), m(plain, status_angered), false},
        {m(evil, 0), m(good, 0), true},
        {m(good, 0), m(evil, 0), true},
        {m(evil, status_pet), m(good, status_pet), true},
        {m(evil, status_angered), m(good, 0), true},
        {m(townie, 0), m(wanderer, 0), false},       // the wild is at peace, good and evil alike
        {m(townie, 0), m(wanderer, status_pet), true}, // but not with a pet
        {m(townie, status_friendly), m(wanderer, 0), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(monsters_hostile_to_each_other(cases[i].a, cases[i].b), cases[i].hostile) << "case " << i;
    }
}

TEST_F(MonsterReactionsTest, AMonsterTakesObjectsOntoItsLoadMergingWholeStacks) {
    saved_globals kinds{kind_info_array, kind_info_count};
    std::vector<kind_info> kind_table(3);
    kind_table[1].tval = 17; // arrows stack up to 99
    kind_table[2].tval = 17;
    // The global now points into kind_table, so the vector must not grow or go away while objects
    // are being handled.
    kind_info_array = kind_table.data();
    kind_info_count = 3;
    const int m = monster_of('p', 10);
    object_record arrows{};
    arrows.kind = 1;
    arrows.tval = 17;
    arrows.number = 40;
    arrows.row = 3;
    arrows.marks = mark_seen;

    // The object starts out with a floor row and a seen mark. On the monster the row becomes 0,
    // the holder is set and the marks are replaced by mark_handled.
    const int first = give_object_to_monster(m, &arrows);
    ASSERT_NE(first, 0);
    EXPECT_EQ(monster_list[m].first_object, first);
    EXPECT_EQ(object_list[first].holder, m);
    EXPECT_EQ(object_list[first].row, 0);
    EXPECT_EQ(object_list[first].marks, mark_handled);
    // The same 40 arrows can be given repeatedly because the monster's copy takes the increase and
    // arrows keeps its own count. The merged record comes back, so the index is unchanged.
    EXPECT_EQ(give_object_to_monster(m, &arrows), first); // 80 fit one stack
    EXPECT_EQ(object_list[first].number, 80);
    // 80 + 40 = 120 is over 99. The stack is not topped up to the limit: the whole 40 go into a
    // new record at the head of the load, linked to the older one.
    const int second = give_object_to_monster(m, &arrows); // 120 do not
    EXPECT_NE(second, first);
    EXPECT_EQ(monster_list[m].first_object, second);
    EXPECT_EQ(object_list[second].next_object, first);
    EXPECT_EQ(object_count, 2);

    arrows.kind = 2; // another kind: a record of its own
    // Kinds 1 and 2 share the tval 17, so it is the kind alone that prevents a merge.
    const int third = give_object_to_monster(m, &arrows);
    EXPECT_NE(third, 0);
    EXPECT_EQ(object_list[third].next_object, second);

    use_lists(8, 2); // a full list takes nothing
    // Grid a still names the monster from the earlier list. Without this, monster_of would try to
    // remove that index from the new, empty list.
    cave_rows[fixture_grid('a').row][fixture_grid('a').col].cell_monster = 0;
    const int n = monster_of('p', 10);
    EXPECT_NE(give_object_to_monster(n, &arrows), 0);
    // The comma expression switches the kind back to 1 and then yields arrows itself. Kind 1
    // cannot join the held stack of kind 2, and the one usable slot is taken, so 0 comes back.
    EXPECT_EQ(give_object_to_monster(n, &(arrows.kind = 1, arrows)), 0);
    EXPECT_EQ(give_object_to_monster(0, &arrows), 0);
}

}  // namespace
