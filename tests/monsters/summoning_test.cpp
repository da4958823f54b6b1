/*
 * Checks which races a summon may bring and what it then puts on the level. The first tests set
 * the summon globals (summoner, side, kind and kin symbol) by hand and ask summon_kind_filter
 * about the race table. The later ones call summon_kind_near, summon_race_near and clone_monster,
 * and read the result from monster_list through last_placed_monster. The filter is handed only a
 * race number, so the globals must be set before it is asked, and a value left from an earlier
 * case would change its answer.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "monster_fixture.h"
#include "world/line_of_sight.h"

namespace {

// Draws one open room before each test, with 'a' as the spot for a summoner or summoning point and
// '@' six columns to its right. The floor around 'a' is open, so a summon there does not fail for
// want of space.
struct SummoningTest : MonsterTest {
    void SetUp() override {
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%",
            "%..............%",
            "%.....a........%",
            "%...........@..%",
            "%..............%",
            "%%%%%%%%%%%%%%%%",
        }));
    }

    // The races of the table the current summon admits.
    std::set<int> admitted() const {
        // The loop runs from 0 through races.size(), one step outside the table at each end. No
        // expected set holds either number, so the filter must refuse both race 0 and the index
        // just past the last race.
        std::set<int> out;
        for (int r = 0; r <= int(races.size()); ++r)
            if (summon_kind_filter(r)) out.insert(r);
        return out;
    }
};

// Builds one table of races in which near misses sit side by side, then compares the whole
// admitted set for each kind. Comparing sets catches a race wrongly let in as well as one wrongly
// left out.
TEST_F(SummoningTest, EachKindAdmitsTheRacesItNames) {
    const int ant = add_race({.name = "ant", .symbol = 'a'});
    const int spider = add_race({.name = "spider", .symbol = 'S', .flags = {"ANIMAL"}});
    const int hound = add_race({.name = "hound", .symbol = 'Z', .flags = {"ANIMAL"}});
    const int dog = add_race({.name = "dog", .symbol = 'C', .flags = {"ANIMAL"}});
    const int hydra = add_race({.name = "hydra", .symbol = 'M', .flags = {"ANIMAL", "S_KIN"}});
    const int angel = add_race({.name = "angel", .symbol = 'A', .flags = {"GOOD"}});
    const int imp = add_race({.name = "imp", .symbol = 'u', .flags = {"DEMON", "EVIL"}});
    const int lord = add_race({.name = "lord", .symbol = 'U', .flags = {"DEMON", "EVIL", "UNIQUE"}});
    const int breather = add_race({.name = "breather", .symbol = 'U', .flags = {"DEMON"}});
    // This race and brute share the symbol 'U' and the DEMON flag, so this bit is what separates
    // them: summon_armoured_demon expects breather alone, though brute has BR_FIRE.
    races[breather].flags4 |= 1u << 3; // the bit kind 39 asks for
    const int brute = add_race({.name = "brute", .symbol = 'U', .flags = {"DEMON", "BR_FIRE"}});
    const int ghoul = add_race({.name = "ghoul", .symbol = 'z', .flags = {"UNDEAD", "EVIL"}});
    const int lich = add_race({.name = "lich", .symbol = 'L', .flags = {"UNDEAD", "EVIL", "UNIQUE"}});
    const int wight = add_race({.name = "wight", .symbol = 'W', .flags = {"UNDEAD"}});
    const int drake = add_race({.name = "drake", .symbol = 'd', .flags = {"DRAGON"}});
    const int wyrm = add_race({.name = "wyrm", .symbol = 'D', .flags = {"DRAGON", "UNIQUE"}});
    const int old = add_race({.name = "old", .symbol = 'D', .flags = {"DRAGON"}});
    const int mould = add_race({.name = "mould", .symbol = 'm'});
    const int bat = add_race({.name = "bat", .symbol = 'b', .flags = {"ANIMAL"}});
    const int q = add_race({.name = "q", .symbol = 'Q'});
    const int vortex = add_race({.name = "vortex", .symbol = 'v'});
    const int coins = add_race({.name = "coins", .symbol = '$'});
    const int potion = add_race({.name = "potion", .symbol = '!'});
    const int ring = add_race({.name = "ring", .symbol = '='});
    const int spirit = add_race({.name = "spirit", .symbol = 'E', .flags = {"UNIQUE"}});
    // Evil and of symbol 'C': it counts as a hound and as an animal, but must drop out of
    // summon_tame_animal.
    const int wolf = add_race({.name = "wolf", .symbol = 'C', .flags = {"ANIMAL", "EVIL"}});
    const int caster = add_race({.name = "caster", .symbol = 'f', .flags = {"ANIMAL", "BLINK"}});
    // Has the ant's symbol but is WILD_ONLY. It appears in no expected set, not even those for
    // summon_any and summon_ant.
    const int townie = add_race({.name = "townie", .symbol = 'a', .flags = {"WILD_ONLY"}});
    (void)townie;
    // The expected answer for summon_common is worked out from the race flags, so a race added
    // above joins it without a change to the table.
    const std::set<int> non_unique = [&] {
        std::set<int> s;
        for (int r = 1; r < int(races.size()); ++r)
            if (!race_has_named(races[r], "UNIQUE") && !race_has_named(races[r], "WILD_ONLY")) s.insert(r);
        return s;
    }();
    // Unlike non_unique this keeps the uniques, because summon_any admits them.
    std::set<int> every;
    for (int r = 1; r < int(races.size()); ++r)
        if (!race_has_named(races[r], "WILD_ONLY")) every.insert(r);

    // The plain and greater kinds differ in two ways. summon_undead takes ghoul and wight but not
    // the unique lich, while summon_greater_undead takes lich and wight but not ghoul, whose
    // symbol is 'z'. Dragons and demons follow the same pattern. The bare numbers at the end are
    // kinds that admit nothing.
    const struct {
        int kind;
        std::set<int> races;
    } cases[] = {
        {summon_any, every},
        {summon_ant, {ant}},
        {summon_spider, {spider}},
        {summon_hound, {hound, dog, wolf}},
        {summon_hydra, {hydra}},
        {summon_angel, {angel}},
        {summon_demon, {imp, breather, brute}},
        {summon_undead, {ghoul, wight}},
        {summon_dragon, {drake, old}},
        {summon_greater_undead, {lich, wight}},
        {summon_greater_dragon, {wyrm, old}},
        {summon_greater_demon, {lord, breather, brute}},
        {summon_unique, {lord, lich, wyrm, spirit}},
        {summon_mould, {mould}},
        {summon_bat, {bat}},
        {summon_summoner_beast, {q}},
        {summon_vortex, {vortex}},
        {summon_treasure, {coins}},
        {summon_mimic, {coins, potion, ring}},
        {summon_armoured_demon, {breather}},
        {summon_animal, {spider, hound, dog, hydra, bat, wolf, caster}},
        // The hydra and the caster have spells, the wolf is evil, Z is not listed.
        {summon_tame_animal, {spider, dog, bat}},
        {summon_undead_common, {wight}},
        {summon_dragon_common, {old}},
        {summon_common, non_unique},
        {summon_elemental, {spirit}},
        {41, {}},
        {47, {}},
        {99, {}},
    };
    // With a summoner or the player here, alignment would also thin the sets, and a missing race
    // could not be blamed on the kind alone.
    summoner_index = 0; // nobody: no side to take
    for (const auto& c : cases) {
        summon_kind = c.kind;
        EXPECT_EQ(admitted(), c.races) << "kind " << c.kind;
    }
}

// Each race but archer fails for one reason: kobold is the summoner's own race, chief is unique
// and rat has another symbol.
TEST_F(SummoningTest, KinAreOfTheSymbolButNeverTheSummonersOwnRaceNorUnique) {
    const int kobold = add_race({.name = "kobold", .symbol = 'k'});
    const int chief = add_race({.name = "chief", .symbol = 'k', .flags = {"UNIQUE"}});
    const int archer = add_race({.name = "archer", .symbol = 'k'});
    add_race({.name = "rat", .symbol = 'r'});
    (void)chief;
    const int summoner = place('a', kobold);
    summoner_index = summoner;
    // The summoner is no pet, so a hostile summon agrees with its side. A disagreement would empty
    // the set before kinship mattered.
    summon_hostile = 1;
    summon_kind = summon_kin;
    summon_kin_symbol = 'k';
    EXPECT_EQ(admitted(), std::set<int>{archer});
}

// Keeps the kind at summon_any so that only the side can remove a race. The beast has neither GOOD
// nor EVIL and stays in wherever the sides agree.
TEST_F(SummoningTest, TheSummonersSideDecides) {
    const int saint = add_race({.name = "saint", .flags = {"GOOD"}});
    const int fiend = add_race({.name = "fiend", .flags = {"EVIL"}});
    const int beast = add_race({.name = "beast"});
    summon_kind = summon_any;
    // A monster summoner: no race of the opposite alignment.
    summoner_index = place('a', saint);
    summon_hostile = 1;
    EXPECT_EQ(admitted(), (std::set<int>{saint, beast}));
    // A pet asked for a hostile summon gets nothing: the sides disagree.
    monster_list[summoner_index].status |= status_pet;
    EXPECT_EQ(admitted(), std::set<int>{});
    // Pet and summon are now on the same side, and the pet's own alignment again shuts out only
    // the fiend.
    summon_hostile = 0;
    EXPECT_EQ(admitted(), (std::set<int>{saint, beast}));
    // The player by alignment; nobody takes no side.
    const struct {
        int32_t alignment;
        std::set<int> races;
    } player_cases[] = {{-5, {fiend, beast}}, {0, {saint, fiend, beast}}, {5, {saint, beast}}};
    // Here -1 stands for the player, whose alignment is judged by its sign: -5 drops the saint, 5
    // drops the fiend and 0 drops neither.
    summoner_index = -1;
    for (const auto& c : player_cases) {
        player.alignment = c.alignment;
        EXPECT_EQ(admitted(), c.races) << "alignment " << c.alignment;
    }
    // The alignment is 5, which shut out the fiend a moment ago. Its return shows that the
    // player's alignment is not consulted when nobody summons.
    summoner_index = 0;
    player.alignment = 5;
    EXPECT_EQ(admitted(), (std::set<int>{saint, fiend, beast}));
}

// Carries the side rule through to placement: the refused summon leaves the caller as the only
// live monster, and the same call with its last argument true succeeds and marks the newcomer as a
// pet.
TEST_F(SummoningTest, APetsHostileSummonBringsNothing) {
    const int race = add_race({.name = "caller", .level = 5});
    const int summoner = place('a', race);
    monster_list[summoner].status |= status_pet;
    const fixture_position a = fixture_grid('a');
    EXPECT_FALSE(summon_kind_near(summoner, a.row, a.col, 10, summon_any, false, false, false));
    EXPECT_EQ(live_indices().size(), 1u);
    EXPECT_TRUE(summon_kind_near(summoner, a.row, a.col, 10, summon_any, false, false, true));
    EXPECT_EQ(monster_list[last_placed_monster].status & status_pet, status_pet);
}

// The mean of 20 and 10 is 15, and the level drawn for is two above it. With raises of at most 4
// the draw reaches 21, one short of the deeper race.
TEST_F(SummoningTest, SummonsDrawForTheMeanOfDepthAndLevel) {
    // At depth 20 a summon of level 10 draws for 17: a race of level 17
    // always comes, and one of level 22 never (raises add at most 4).
    const int seventeen = add_race({.name = "seventeen", .level = 17});
    const int deep = add_race({.name = "deep", .level = 22});
    current_depth = 20;
    const fixture_position a = fixture_grid('a');
    for (int i = 0; i < 40; ++i) {
        // Emptying the list each round keeps earlier arrivals from filling the grids near the
        // point, which would make a later summon fail.
        clear_monster_list();
        ASSERT_TRUE(summon_kind_near(-1, a.row, a.col, 10, summon_any, false, false, false)) << i;
        const monster_record& m = monster_list[last_placed_monster];
        EXPECT_EQ(m.race, seventeen);
        EXPECT_EQ(m.sleep, 0);
        EXPECT_LE(grid_distance(a.row, a.col, m.row, m.column), 2);
    }
    (void)deep;
    // The call leaves its summoner and side in the globals. A last argument of false, meaning no
    // pet, shows up as summon_hostile 1.
    EXPECT_EQ(summoner_index, -1);
    EXPECT_EQ(summon_hostile, 1);
}

TEST_F(SummoningTest, SummonsDrawOnlyWhatTheKindNames) {
    add_race({.name = "ant", .level = 3, .symbol = 'a'});
    add_race({.name = "rat", .level = 3, .symbol = 'r'});
    // Matches the ant's symbol, so only its AQUATIC flag can keep it off this dry floor.
    add_race({.name = "fish", .level = 3, .symbol = 'a', .flags = {"AQUATIC"}});
    const fixture_position a = fixture_grid('a');
    for (int i = 0; i < 30; ++i) {
        clear_monster_list();
        // A summon may come to nothing here, so a failed round is skipped. The checks concern what
        // arrives, not how often.
        if (!summon_kind_near(0, a.row, a.col, 5, summon_ant, false, false, false)) continue;
        EXPECT_EQ(races[monster_list[last_placed_monster].race].char_, 'a');
        EXPECT_FALSE(race_has_named(races[monster_list[last_placed_monster].race], "AQUATIC"));
    }
    // No free grid near the point: nothing.
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%",
        "%%a%%",
        "%@%%%",
        "%%%%%",
    }));
    clear_monster_list();
    const fixture_position walled = fixture_grid('a');
    // Fills the summoning point itself. The only other floor grid holds the player, so the point
    // has no free grid within reach and the failure is one of space.
    ASSERT_TRUE(put_monster_at(walled.row, walled.col, 1, false, false, false));
    EXPECT_FALSE(summon_kind_near(0, walled.row, walled.col, 5, summon_ant, false, false, false));
}

// Both ends of the valid range are tried first: the table's size and 0 are refused, and only a
// real race number places a monster.
TEST_F(SummoningTest, ARaceCanBeSummonedByNumber) {
    const int race = add_race({.name = "guard", .level = 5, .flags = {"FRIENDLY"}, .sleep = 20});
    const fixture_position a = fixture_grid('a');
    EXPECT_FALSE(summon_race_near(a.row, a.col, int(races.size()), false, false, false));
    EXPECT_FALSE(summon_race_near(a.row, a.col, 0, false, false, false));
    ASSERT_TRUE(summon_race_near(a.row, a.col, race, true, false, true));
    const monster_record& m = monster_list[last_placed_monster];
    // An exact comparison: the race is FRIENDLY, yet a monster placed as a pet carries the pet
    // mark alone.
    EXPECT_EQ(m.status, status_pet);
    // The race's sleep value of 20 is what lets a sleeping arrival show a count above zero.
    EXPECT_GT(m.sleep, 0);
}

// Follows one original through three clones. The arguments after the index ask for the clone mark,
// the friendly mark and the pet mark; a copy made without the first is an ordinary monster of the
// same race.
TEST_F(SummoningTest, ClonesStandBesideTheirOriginal) {
    const int race = add_race({.name = "slime"});
    const int original = place('a', race);
    const fixture_position a = fixture_grid('a');
    ASSERT_TRUE(clone_monster(original, false, false, false));
    const int copy = last_placed_monster;
    EXPECT_EQ(monster_list[copy].race, race);
    EXPECT_EQ(monster_list[copy].status & status_clone, 0u);
    EXPECT_EQ(grid_distance(a.row, a.col, monster_list[copy].row, monster_list[copy].column), 1);
    ASSERT_TRUE(clone_monster(original, true, true, false));
    const int marked = last_placed_monster;
    EXPECT_EQ(monster_list[marked].status, status_clone | status_friendly);
    // A clone of a clone is a clone, asked or not.
    ASSERT_TRUE(clone_monster(marked, false, false, false));
    EXPECT_EQ(monster_list[last_placed_monster].status & status_clone, status_clone);
    // Index 0 is no monster, so there is nothing to copy.
    EXPECT_FALSE(clone_monster(0, true, false, false));
    // The original and three successful clones make 4; the refused call must not raise the count.
    EXPECT_EQ(races[race].alive_now, 4);
}

}  // namespace
