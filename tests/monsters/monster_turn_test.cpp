/*
 * Runs single monster turns on small drawn levels and checks what each turn leaves behind in the
 * monster, the map, the objects, the message log and the race's lore. A test draws a level, makes
 * a race, places a monster and writes the state it needs straight into the record, then calls
 * one_turn and reads the results. That call bypasses the runner, so the player's noise and the
 * monster's distance stay as the test set them. All of this lives in global tables: loops over
 * cases call fresh_lists before placing, and clear the log before a turn whose messages they
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_turn_fixture.h"
#include "monsters/monster_movement.h"

namespace {

// The noise of a player with stealth 0, the loudest there is. The steps fixture sets it by hand
// because one_turn does not go through run_monster_turns, which works the noise out from the
// stealth.
constexpr uint32_t loud = 1u << 30;

struct MonsterTurnStepsTest : MonsterTurnTest {
    void SetUp() override {
        MonsterTurnTest::SetUp();
        player_noise = loud;
    }

    // Looks for the text anywhere in any line since the log was last cleared, so a test may ask
    // for part of a message and need not know what else was said.
    bool logged_message(const std::string& text) const {
        for (const std::string& m : logged())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    // A lit corridor: the monster at A, the player at the east end.
    void lit_corridor(std::string_view middle) {
        // The first character of middle is the grid just east of the monster, so that is where the
        // tests put the door, wall, object or other monster it has to deal with.
        std::string row = "%A" + std::string(middle) + ",,&%";
        std::string wall(row.size(), '%');
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>{wall, row, wall}));
        clear_flow_costs();
        // The view must be worked out after drawing: the speech test depends on the monster's grid
        // being marked as in view.
        compute_view();
    }
};

// Vanishing is left to chance, so the loops run up to 1000 turns and stop when the slot is empty.
// NEVER_MOVE keeps the monster on its grid, which makes the place where its load must fall known
// beforehand.
TEST_F(MonsterTurnStepsTest, QuantumMonstersSkipHalfTheirTurnsAndMayVanishLeavingTheirLoad) {
    lit_corridor(",,,,");
    const int flicker = race_of({.name = "揺らぎ", .flags = {"QUANTUM", "NEVER_MOVE"}});
    const int gem = kind_of(5, "宝石");
    const int m = place('A', flicker);
    monster_list[m].visible = 1;
    const int carried = give(m, 7);
    object_list[carried].kind = static_cast<int16_t>(gem);
    object_list[carried].tval = 5;
    object_list[carried].number = 1;
    int turns = 0;
    while (monster_list[m].race != 0 && turns < 1000) {
        // A quantum monster's turn never gets as far as its timed states
        // unless the coin lets it.
        monster_list[m].confused = 1;
        one_turn(m);
        ++turns;
    }
    ASSERT_EQ(monster_list[m].race, 0) << turns;
    EXPECT_EQ(live_monster_count, 0);
    EXPECT_TRUE(logged_message("揺らぎは消え去った！"));
    // Its load falls where it stood.
    const fixture_position a = fixture_grid('A');
    EXPECT_NE(cave_rows[a.row][a.col].cell_object, 0);
    // The count shows that the carried object was moved to the floor, neither destroyed nor
    // copied.
    EXPECT_EQ(object_count, 1);

    // An unseen pet's vanishing saddens the player; a quest monster never goes.
    const int pet = place('A', flicker);
    monster_list[pet].status |= status_pet;
    monster_list[pet].visible = 0;
    clear_message_log();
    for (turns = 0; monster_list[pet].race != 0 && turns < 1000; ++turns) one_turn(pet);
    ASSERT_EQ(monster_list[pet].race, 0);
    // The whole log is compared, so the sad feeling has to be the one message: the vanishing of an
    // unseen monster is not itself reported.
    EXPECT_EQ(logged(), std::vector<std::string>{"少しの間悲しい気分になった。"});
    // The flag goes onto the shared race, which is why this part comes last. Any monster of the
    // race placed from here on is a quest monster and must outlast all 300 turns.
    races[flicker].flags1 |= race_flag_named("QUESTOR").mask;
    const int questor = place('A', flicker);
    for (turns = 0; turns < 300; ++turns) one_turn(questor);
    EXPECT_NE(monster_list[questor].race, 0);
}

TEST_F(MonsterTurnStepsTest, SleepLightensByTheDistanceOrEndsAtOnceForAnAggravatingPlayer) {
    draw_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%@a...............................................................%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    });
    const int race = race_of({.name = "熊"});
    // A sleeper loses 100 / distance, rounded down, below distance 50 and just 1 from there on. At
    // 4 it loses 25, so 25 ends at 0 and 26 at 1; at 49 it loses 2, and at 50 it loses 1 although
    // the division would still give 2. An aggravating player ends the sleep at any depth.
    const struct {
        int distance, sleep;
        bool aggravates;
        int left;
    } cases[] = {
        {1, 1000, false, 900}, {4, 1000, false, 975}, {0, 1000, false, 900}, // a stored 0 counts as 1
        {49, 1000, false, 998}, {50, 1000, false, 999}, {60, 1000, false, 999},
        {4, 25, false, 0},      {4, 26, false, 1},     {30, 1000, true, 0},
    };
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        const int m = place('a', race);
        monster_list[m].sleep = static_cast<int16_t>(c.sleep);
        // The distance is written into the record and need not match the drawing, where the
        // monster stands beside the player.
        monster_list[m].distance = static_cast<uint8_t>(c.distance);
        player.aggravates = c.aggravates;
        one_turn(m);
        EXPECT_EQ(monster_list[m].sleep, c.left) << c.distance << " " << c.sleep;
        remove_monster_by_index(m);
    }
}

// Beside the player a sleeper loses 100 a turn: 250, 150, 50, then awake. The first two turns
// count as naps and take ignore_seen from 254 to its limit of 255, where it stays; the third
// counts in wake_seen instead.
TEST_F(MonsterTurnStepsTest, AWatchedSleeperCountsItsNapsAndWakingUpOnItsLore) {
    draw_level({
        "%%%%%%",
        "%@a..%",
        "%%%%%%",
    });
    const int race = race_of({.name = "熊"});
    const int m = place('a', race);
    monster_list[m].visible = 1;
    monster_list[m].sleep = 250;
    races[race].ignore_seen = 254;
    one_turn(m);
    one_turn(m);
    EXPECT_EQ(monster_list[m].sleep, 50);
    EXPECT_EQ(races[race].ignore_seen, 255); // capped
    // The tracked monster is the one whose health is shown, so its waking has to ask for a redraw.
    // The flags are cleared first, so that the request can only come from this turn.
    player.health_tracked_monster = static_cast<int16_t>(m);
    player.redraw_flags = 0;
    one_turn(m);
    EXPECT_EQ(monster_list[m].sleep, 0);
    EXPECT_EQ(races[race].wake_seen, 1);
    EXPECT_EQ(last_message(), "熊が目を覚ました。");
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
}

TEST_F(MonsterTurnStepsTest, AStealthyPlayerDisturbsASleeperOnlyOnTheTwoLowestDraws) {
    draw_level({
        "%%%%%%",
        "%@a..%",
        "%%%%%%",
    });
    const int m = place('a', race_of({.name = "熊"}));
    // The sleep is deep enough to outlast the test: at 100 a nap, even the 24 naps of the upper
    // bound would take away just 2400 of 30000.
    monster_list[m].sleep = 30000;
    player_noise = 1;
    for (int turn = 0; turn < 4096; ++turn) one_turn(m);
    // The naps are worked out from the sleep lost. This holds only while each nap takes exactly
    // 100, which the remainder check confirms.
    const int naps = (30000 - monster_list[m].sleep) / 100;
    EXPECT_EQ((30000 - monster_list[m].sleep) % 100, 0);
    EXPECT_GT(naps, 0);
    EXPECT_LT(naps, 24); // about 8 in 4096 turns
}

// The noise is 1 shifted left by 30 minus the stealth, with the stealth first brought into 0 to
// 30. So 20 gives 1 << 10, 45 counts as 30 and gives 1, and -7 counts as 0. Without the limits the
// shift count could be negative or too large, which C++ leaves undefined.
TEST_F(MonsterTurnStepsTest, PlayerNoiseFollowsStealthKeptInItsRange) {
    const struct {
        int stealth;
        uint32_t noise;
    } cases[] = {{30, 1}, {0, 1u << 30}, {20, 1u << 10}, {45, 1}, {-7, 1u << 30}};
    // The lists are emptied so that the runner finds no monster to move and does no more than set
    // the noise.
    fresh_lists(4, 4);
    for (const auto& c : cases) {
        player.skill_stealth = static_cast<int16_t>(c.stealth);
        run_monster_turns(0);
        EXPECT_EQ(player_noise, c.noise) << c.stealth;
    }
}

// At level 28 a stun of 200 is gone after one turn; at level 1 it falls by one a turn, so ten
// turns leave 190. A monster that is still stunned spends those turns on the spot.
TEST_F(MonsterTurnStepsTest, StunWearsOffWhollyForDeepRacesAndByOneForShallowOnes) {
    lit_corridor(",,,");
    const int deep = race_of({.name = "巨人", .level = 28});
    const int shallow = race_of({.name = "蛙", .level = 1});
    const int m = place('A', deep);
    monster_list[m].visible = 1;
    monster_list[m].stunned = 200;
    one_turn(m);
    EXPECT_EQ(monster_list[m].stunned, 0);
    EXPECT_EQ(last_message(), "巨人は朦朧状態から立ち直った。");
    remove_monster_by_index(m);

    const int f = place('A', shallow);
    monster_list[f].stunned = 200;
    const fixture_position start = at(monster_list[f]);
    for (int turn = 0; turn < 10; ++turn) one_turn(f);
    EXPECT_EQ(monster_list[f].stunned, 190);
    EXPECT_TRUE(same(at(monster_list[f]), start)); // too stunned to move
}

TEST_F(MonsterTurnStepsTest, TimedStatesRunOutWithTheirMessages) {
    lit_corridor(",,,,");
    const int race = race_of({.name = "蛙", .level = 1, .flags = {"NEVER_MOVE"}});
    const struct {
        // A pointer to member lets one loop body drive four timers of the same type. Confusion is
        // the row whose end does not ask for the health bar to be redrawn.
        uint8_t monster_record::*state;
        const char* message;
        bool health_bar;
    } cases[] = {
        {&monster_record::confused, "蛙は混乱から立ち直った。", false},
        {&monster_record::fast, "蛙はもう加速されていない。", true},
        {&monster_record::slow, "蛙はもう減速されていない。", true},
        {&monster_record::invulnerable, "蛙はもう無敵でない。", true},
    };
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        const int m = place('A', race);
        monster_list[m].visible = 1;
        // From 2 the first turn leaves 1 and the second ends the state. This shows that the timer
        // falls by one a turn and that the end is handled when it reaches 0.
        monster_list[m].*c.state = 2;
        player.health_tracked_monster = static_cast<int16_t>(m);
        one_turn(m);
        EXPECT_EQ(monster_list[m].*c.state, 1) << c.message;
        clear_message_log();
        player.redraw_flags = 0;
        one_turn(m);
        EXPECT_EQ(monster_list[m].*c.state, 0) << c.message;
        EXPECT_TRUE(logged_message(c.message)) << c.message;
        EXPECT_EQ((player.redraw_flags & redraw_monster_health) != 0, c.health_bar) << c.message;
        // Unseen, the same passes silently.
        monster_list[m].visible = 0;
        monster_list[m].*c.state = 1;
        clear_message_log();
        one_turn(m);
        EXPECT_FALSE(logged_message(c.message)) << c.message;
        remove_monster_by_index(m);
    }
    // Fear wears off the same way (an afraid monster that cannot move
    // drops it anyway at the end of its turn).
    const int m = place('A', race);
    monster_list[m].visible = 1;
    monster_list[m].afraid = 1;
    clear_message_log();
    one_turn(m);
    EXPECT_EQ(monster_list[m].afraid, 0);
    EXPECT_TRUE(logged_message("蛙は勇気を取り戻した。"));
    // A timer of 1 runs out early in the turn. Had the fear lasted to the end of the turn, the
    // rule for cornered monsters would have ended it with this other message.
    EXPECT_FALSE(logged_message("戦いを決意した"));
}

TEST_F(MonsterTurnStepsTest, AnAggravatingPlayerTurnsPetsAndFriendsHostile) {
    lit_corridor(",,,,");
    const int race = race_of({.name = "犬"});
    // Pets and friends carry different status bits, so each is tried alone. One turn must clear
    // both bits, mark the monster as angered and announce the change.
    for (const uint32_t side : {status_pet, status_friendly}) {
        fresh_lists(8, 8);
        const int m = place('A', race);
        monster_list[m].status |= side;
        player.aggravates = 1;
        clear_message_log();
        one_turn(m);
        EXPECT_EQ(monster_list[m].status & (status_pet | status_friendly), 0u);
        EXPECT_TRUE(monster_list[m].status & status_angered);
        EXPECT_TRUE(logged_message("は突然敵にまわった！"));
        remove_monster_by_index(m);
    }
}

// Budding is tried with room, with three neighbours, at the limit of breeders and with a full
// list. NEVER_MOVE keeps the parent in the middle, so its neighbours change only when the test
// changes them.
TEST_F(MonsterTurnStepsTest, BreedersBudBesideThemselvesWhileThereIsRoomAndTheLevelHasFewEnough) {
    draw_level({
        "%%%%%%%%%%%",
        "%.........%",
        "%.........%",
        "%....a....%",
        "%.........%",
        "%.........%",
        "%........@%",
        "%%%%%%%%%%%",
    });
    const int race = race_of({.name = "蠅", .flags = {"MULTIPLY", "NEVER_MOVE"}});
    const int parent = place('a', race);
    // The parent is made a clone and a friend so that the child can be seen to inherit both; it is
    // made visible so that the budding teaches the race's MULTIPLY flag.
    monster_list[parent].status |= status_clone | status_friendly;
    monster_list[parent].visible = 1;
    int turns = 0;
    while (live_monster_count == 1 && turns < 400) {
        one_turn(parent);
        ++turns;
    }
    ASSERT_EQ(live_monster_count, 2) << turns;
    const monster_record& child = monster_list[last_placed_monster];
    EXPECT_EQ(grid_distance(child.row, child.column, monster_list[parent].row, monster_list[parent].column), 1);
    EXPECT_TRUE(child.status & status_clone);
    EXPECT_TRUE(child.status & status_friendly);
    EXPECT_EQ(breeder_count, 2);
    EXPECT_TRUE(races[race].known_flags[1] & race_flag_named("MULTIPLY").mask);

    // Three neighbours: never.
    const fixture_position a = fixture_grid('a');
    // The child is the last monster placed, so this index removes it and leaves the parent alone
    // before the three neighbours are put in the row above.
    remove_monster_by_index(last_placed_monster);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(put_monster_at(a.row - 1, a.col - 1 + n, race, false, false, false));
    const int crowd = live_monster_count;
    for (int turn = 0; turn < 400; ++turn) one_turn(parent);
    EXPECT_EQ(live_monster_count, crowd);

    // At the level's limit of breeders: never.
    for (int n = 0; n < 3; ++n) remove_monster_at_grid(a.row - 1, a.col - 1 + n);
    // The neighbours are gone again, so only the count can hold the parent back. It is set
    // directly to 100 without placing that many monsters.
    breeder_count = 100;
    for (int turn = 0; turn < 400; ++turn) one_turn(parent);
    EXPECT_EQ(live_monster_count, 1);

    // A full list: the budding fails quietly and the turn goes on.
    breeder_count = 1;
    // Slot 0 is not used for a monster, so a capacity of 2 holds just one. The breeder count is
    // lowered beforehand, or the limit would stop the budding and the full list would never be
    // tried.
    fresh_lists(2, 4);
    const int alone = place('a', race);
    for (int turn = 0; turn < 100; ++turn) one_turn(alone);
    EXPECT_EQ(live_monster_count, 1);
}

TEST_F(MonsterTurnStepsTest, SpeakersSayALineOfTheirFileWhenInView) {
    lit_corridor(",,,,");
    // An entry headed N:* fits a monster of any name. Three files with different lines let the
    // test tell from the words alone which file was read: fear, friendship or neither.
    tree.write("file/monspeak_j.txt", "N:*\n「今日は良い日だ。」\n");
    tree.write("file/monfear_j.txt", "N:*\n「助けてくれ！」\n");
    tree.write("file/monfrien_j.txt", "N:*\n「やあ、友よ。」\n");
    speak_unique = 1;
    const int race = race_of({.name = "老人", .flags = {"CAN_SPEAK", "NEVER_MOVE"}});
    const struct {
        bool visible;
        uint8_t afraid;
        uint32_t status;
        const char* said;
    } cases[] = {
        {true, 0, 0, "老人「今日は良い日だ。」"},
        {false, 0, 0, "それ「今日は良い日だ。」"},
        {true, 200, 0, "老人「助けてくれ！」"},
        {true, 0, status_friendly, "老人「やあ、友よ。」"},
    };
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        const int m = place('A', race);
        monster_list[m].visible = c.visible;
        monster_list[m].status |= c.status;
        clear_message_log();
        // Speaking is left to chance, so up to 200 turns are allowed and the loop stops at the
        // first line wanted.
        for (int turn = 0; turn < 200 && !logged_message(c.said); ++turn) {
            monster_list[m].afraid = c.afraid; // a rooted monster drops its fear each turn
            one_turn(m);
        }
        EXPECT_TRUE(logged_message(c.said)) << c.said;
        remove_monster_by_index(m);
    }
    // Out of the player's view it keeps quiet.
    const int m = place('A', race);
    const fixture_position a = fixture_grid('A');
    // Clearing the view bit of the monster's own grid is enough to silence it. The view is not
    // worked out again afterwards, so the bit stays clear during the 200 turns.
    cave_rows[a.row][a.col].cell_info &= ~grid_in_view;
    clear_message_log();
    for (int turn = 0; turn < 200; ++turn) one_turn(m);
    EXPECT_FALSE(logged_message("今日は良い日だ。"));
}

TEST_F(MonsterTurnStepsTest, DoorsAreOpenedUnlockedBashedOrStopTheMonster) {
    const int opener = race_of({.name = "盗賊", .flags = {"OPEN_DOOR"}});
    const int basher = race_of({.name = "オーガ", .flags = {"BASH_DOOR"}});
    const int both = race_of({.name = "戦士", .flags = {"OPEN_DOOR", "BASH_DOOR"}});
    const int neither = race_of({.name = "犬"});
    // The feature after each turn ('=' the monster stepped into the doorway).
    const struct {
        int race, hit_points;
        uint8_t door;
        bool pet;
        // One mark a turn: a number in brackets is the feature of a door still shut, 4 an open
        // door with the monster outside, and b a door smashed and entered in the same turn. So
        // "(32)4=" is a locked door unlocked, then opened, then walked through.
        const char* after;
    } cases[] = {
        {opener, 100, feature_closed_door, false, "4="},
        {opener, 100, feature_secret_door, false, "4="},
        {opener, 1000, 33, false, "(32)4="},
        {opener, 1000, feature_jammed_door_first, false, "(40)(40)"},
        {basher, 1000, feature_closed_door, false, "b"},
        {basher, 19, feature_closed_door, false, "(32)(32)"},
        {both, 19, 33, false, "(33)(33)"},
        {both, 1000, feature_jammed_door_first, false, "b"},
        {neither, 1000, feature_closed_door, false, "(32)(32)"},
        {opener, 1000, feature_closed_door, true, "(32)(32)"},
    };
    for (const auto& c : cases) {
        lit_corridor("+,,");
        fresh_lists(8, 8);
        const fixture_position a = fixture_grid('A');
        const int door_col = a.col + 1;
        // A reference into the map, so it shows what the door has become after each turn.
        grid_cell& door = cave_rows[a.row][door_col];
        door.cell_feature = c.door;
        const int m = place('A', c.race);
        // Hit points matter for doors: with 19 the monsters get neither past a plain door by
        // bashing nor past a locked one, while with 1000 they do. The maximum is set along with
        // them, so that the monster does not count as hurt.
        monster_list[m].hit_points = monster_list[m].max_hit_points = static_cast<int16_t>(c.hit_points);
        monster_list[m].visible = 1;
        if (c.pet) {
            monster_list[m].status |= status_pet;
            player.pet_follow_distance = 1;
            player.pets_open_doors = 0;
        }
        std::string got;
        // The loop stops once as many characters are gathered as the case expects, or after three
        // turns, which is what the longest success needs.
        for (int turn = 0; turn < 3 && got.size() < std::string(c.after).size(); ++turn) {
            clear_message_log();
            one_turn(m);
            if (monster_list[m].column == door_col) {
                // Bashed in one turn: the doorway is open or broken and the monster in it.
                got += door.cell_feature == feature_open_door && !logged_message("叩き") ? "=" : "b";
                if (got == "b") {
                    EXPECT_TRUE(door.cell_feature == feature_open_door || door.cell_feature == feature_broken_door);
                    EXPECT_TRUE(logged_message("ドアを叩き開ける音がした！"));
                }
                break;
            }
            got += door.cell_feature == feature_open_door ? "4" : "(" + std::to_string(door.cell_feature) + ")";
        }
        EXPECT_EQ(got, c.after) << c.race << " " << int(c.door) << " hp " << c.hit_points;
        const uint32_t lore = races[c.race].known_flags[1];
        // The lore follows what was achieved, not what was tried: a monster that never gets the
        // door open teaches nothing. Both flags are cleared at the end of the case, because
        // several cases share a race.
        EXPECT_EQ((lore & race_flag_named("OPEN_DOOR").mask) != 0, got.find("4=") != std::string::npos) << c.after;
        EXPECT_EQ((lore & race_flag_named("BASH_DOOR").mask) != 0, got == "b") << c.after;
        races[c.race].known_flags[1] = 0;
    }
}

TEST_F(MonsterTurnStepsTest, WallPassersGoThroughRockAndWallKillersLeaveFloor) {
    const int passer = race_of({.name = "幽霊", .flags = {"PASS_WALL"}});
    const int killer = race_of({.name = "土竜", .flags = {"KILL_WALL"}});
    const int walker = race_of({.name = "犬"});
    // Passing leaves the granite in place, while killing turns the wall into floor. Permanent rock
    // stops both, and a monster without either power is stopped by plain granite.
    const struct {
        int race;
        char wall;
        bool steps;
        uint8_t left;
        const char* lore;
    } cases[] = {
        {passer, '#', true, feature_granite, "PASS_WALL"},
        {killer, '#', true, feature_floor, "KILL_WALL"},
        {killer, '$', true, feature_floor, "KILL_WALL"},
        {walker, '#', false, feature_granite, nullptr},
        {passer, '%', false, feature_permanent, nullptr},
        {killer, '%', false, feature_permanent, nullptr},
    };
    for (const auto& c : cases) {
        lit_corridor(std::string(1, c.wall) + ",");
        fresh_lists(8, 8);
        const fixture_position a = fixture_grid('A');
        const int m = place('A', c.race);
        monster_list[m].visible = 1;
        one_turn(m);
        const grid_cell& wall = cave_rows[a.row][a.col + 1];
        EXPECT_EQ(monster_list[m].column == a.col + 1, c.steps) << c.wall << " " << c.race;
        EXPECT_EQ(wall.cell_feature, c.left) << c.wall << " " << c.race;
        // The lore is checked just where the power was used. The other rows carry no flag name,
        // because an earlier case may already have taught the same race's flag.
        if (c.lore) {
            EXPECT_TRUE(races[c.race].known_flags[1] & (c.race == passer ? race_flag_named("PASS_WALL").mask
                                                                          : race_flag_named("KILL_WALL").mask));
        }
        // A monster has moved between grids or stayed, so the links between the map and the
        // monster list are checked after each case.
        expect_list_consistent();
    }
}

TEST_F(MonsterTurnStepsTest, RunesHoldMonstersBackUntilBrokenAndTheNightmareDoorAlways) {
    const int weak = race_of({.name = "小鬼", .level = 1});
    // Sturdy enough to live through the explosive rune's blast.
    const int strong = race_of({.name = "魔王", .level = 100, .dice = 100, .sides = 10});
    // The protection rune holds a level-1 monster for good.
    lit_corridor(",,,");
    const fixture_position a = fixture_grid('A');
    grid_cell& next = cave_rows[a.row][a.col + 1];
    next.cell_feature = feature_protection_rune;
    int m = place('A', weak);
    // Breaking a rune is left to chance, so one quiet turn would prove little. After 50 turns the
    // level 1 monster has neither moved nor worn the rune away.
    for (int turn = 0; turn < 50; ++turn) one_turn(m);
    EXPECT_EQ(monster_list[m].column, a.col);
    EXPECT_EQ(next.cell_feature, feature_protection_rune);
    remove_monster_by_index(m);
    // A strong one breaks it in the end, with a message for a known rune.
    next.cell_info |= grid_memorised;
    m = place('A', strong);
    clear_message_log();
    // The loop ends on the turn in which the rune breaks. The limit of 100 turns keeps a rune that
    // never breaks from hanging the test.
    for (int turn = 0; turn < 100 && next.cell_feature == feature_protection_rune; ++turn) one_turn(m);
    EXPECT_EQ(next.cell_feature, feature_floor);
    EXPECT_TRUE(logged_message("守りのルーンが壊れた！"));
    remove_monster_by_index(m);

    // An explosive rune away from the player is disarmed; under the player
    // it goes off as the monster comes at him.
    for (const bool under_player : {false, true}) {
        // The player is put on the rune simply by changing his column. He stays there after the
        // loop, which the nightmare door below relies on.
        if (under_player) player_col = static_cast<int16_t>(a.col + 1);
        next.cell_feature = feature_explosive_rune;
        next.cell_info |= grid_memorised;
        m = place('A', strong);
        clear_message_log();
        one_turn(m);
        EXPECT_EQ(next.cell_feature, feature_floor);
        // A disarmed rune costs the monster no time: it clears the rune and steps onto the grid in
        // the same turn. When the rune goes off it is gone as well, but the monster is still where
        // it began.
        EXPECT_EQ(monster_list[m].column, under_player ? a.col : a.col + 1);
        EXPECT_EQ(logged_message("爆発のルーンは解除された。"), !under_player);
        EXPECT_EQ(logged_message("ルーンが爆発した！"), under_player);
        remove_monster_by_index(m);
    }

    // The nightmare door is never entered, even to reach the player.
    next.cell_feature = 91;
    m = place('A', strong);
    for (int turn = 0; turn < 20; ++turn) one_turn(m);
    EXPECT_EQ(monster_list[m].column, a.col);
}

TEST_F(MonsterTurnStepsTest, MonstersInTheWayArePushedPastTrampledOrBlock) {
    const int bully = race_of({.name = "巨人", .level = 20, .flags = {"MOVE_BODY"}}, 40, 500);
    const int trampler = race_of({.name = "竜", .level = 30, .flags = {"KILL_BODY"}}, 40, 900);
    const int plain = race_of({.name = "人", .level = 20}, 40, 500);
    const int small = race_of({.name = "鼠", .level = 1}, 40, 1);
    // Level 30 at 900 experience weighs 27,000 against the trampler's 27,000.
    const int as_heavy = race_of({.name = "象", .level = 30}, 40, 900);
    lit_corridor("B,,");
    // Level times experience decides who gives way: the bully's 20 * 500 = 10,000 moves the small
    // one's 1, while equal weights of 27,000 do not. Weight alone is not enough, as the plain race
    // has 10,000 too but no flag for it.
    const struct {
        int race, in_way_race;
        bool swaps, tramples;
    } cases[] = {{bully, small, true, false},
                 {trampler, small, false, true},
                 {plain, small, false, false},
                 {trampler, as_heavy, false, false}};
    for (const auto& c : cases) {
        fresh_lists(8, 8);
        const int m = place('A', c.race);
        const int in_way = place('B', c.in_way_race);
        monster_list[m].visible = 1;
        monster_list[in_way].sleep = 500;
        // Two cases share the trampler. Without this, the flag learned in the first would still be
        // set when the second expects it unset.
        races[c.race].known_flags[1] = 0;  // what an earlier case taught
        one_turn(m);
        const fixture_position a = fixture_grid('A'), b = fixture_grid('B');
        // A push swaps the two monsters in one turn. Trampling does not bring the trampler onto
        // the other's grid in that turn, so both position checks expect false for it.
        EXPECT_EQ(same(at(monster_list[m]), b), c.swaps) << c.race;
        EXPECT_EQ(same(at(monster_list[in_way]), a), c.swaps) << c.race;
        // Shoved or trampled, it wakes.
        EXPECT_EQ(monster_list[in_way].sleep, c.swaps || c.tramples ? 0 : 500) << c.race;
        const uint32_t lore = races[c.race].known_flags[1];
        EXPECT_EQ((lore & race_flag_named("MOVE_BODY").mask) != 0, c.race == bully) << c.race;
        EXPECT_EQ((lore & race_flag_named("KILL_BODY").mask) != 0, c.tramples) << c.race;
        expect_list_consistent();
    }
}

// Each race is stopped by something different: its own nature, its refusal to strike, or the
// ground. The same drawn level serves all three, with the player moved by hand between the parts.
TEST_F(MonsterTurnStepsTest, RootedAndPeacefulMonstersAndTerrainStopTheStep) {
    const int rooted = race_of({.name = "茸", .flags = {"NEVER_MOVE"}});
    const int gentle = race_of({.name = "鹿", .flags = {"NEVER_BLOW"}});
    const int fish = race_of({.name = "魚", .flags = {"AQUATIC"}});
    draw_level({
        "%%%%%%%",
        "%.....%",
        "%.a@b.%",
        "%.....%",
        "%%%%%%%",
    });
    // Beside the player a peaceful monster neither strikes nor steps onto
    // him, and moves on past him instead.
    int m = place('a', gentle);
    monster_list[m].visible = 1;
    one_turn(m);
    EXPECT_TRUE(races[gentle].known_flags[0] & race_flag_named("NEVER_BLOW").mask);
    EXPECT_FALSE(monster_list[m].row == player_row && monster_list[m].column == player_col);
    remove_monster_by_index(m);

    // Far from the player a rooted monster stays, learning so, and an
    // afraid one with nowhere to go makes its stand.
    player_col = 5;
    player_row = 1;
    m = place('a', rooted);
    monster_list[m].visible = 1;
    // By its timer alone, a fear of 3 would last beyond this turn. Finding 0 after a single turn
    // shows that being unable to move ended it.
    monster_list[m].afraid = 3;
    const fixture_position a = fixture_grid('a');
    clear_message_log();
    one_turn(m);
    EXPECT_TRUE(same(at(monster_list[m]), a));
    EXPECT_TRUE(races[rooted].known_flags[0] & race_flag_named("NEVER_MOVE").mask);
    EXPECT_EQ(monster_list[m].afraid, 0);
    EXPECT_TRUE(logged_message("茸は戦いを決意した！"));
    remove_monster_by_index(m);

    // A water creature never leaves the water.
    const fixture_position b = fixture_grid('b');
    // One grid of water in the middle of floor leaves the creature no neighbouring grid it may
    // enter, so in ten turns it has to stay where it is.
    cave_rows[b.row][b.col].cell_feature = 83;
    player_row = 2;
    player_col = 1;
    m = place('b', fish);
    for (int turn = 0; turn < 10; ++turn) one_turn(m);
    EXPECT_TRUE(same(at(monster_list[m]), b));
}

TEST_F(MonsterTurnStepsTest, ObjectsArePickedUpDestroyedOrLeftByRaceAndKind) {
    const int thief = race_of({.name = "盗賊", .flags = {"TAKE_ITEM"}});
    const int fool = race_of({.name = "愚者", .flags = {"TAKE_ITEM", "STUPID"}});
    const int smasher = race_of({.name = "破壊者", .flags = {"KILL_ITEM"}});
    const int orc = race_of({.name = "オーク", .flags = {"TAKE_ITEM", "ORC"}});
    const int sword = kind_of(5, "剣");
    const int orc_bane = kind_of(5, "オーク殺し", {"SLAY_ORC"});
    const int gold = kind_of(100, "金貨");
    // What is left on the floor ('f') or carried ('c') or gone ('-'), and
    // the message with the monster's name before the object's.
    const struct {
        // Artifacts are left by all who meet them, but the STUPID race tries and says so while the
        // thief passes in silence. An orc leaves a weapon that slays orcs, which the thief takes.
        // Pets need leave to pick things up, and a pet smasher spares the object even with it.
        int race, kind;
        uint8_t artifact;
        bool pet, pets_pick_up;
        char fate;
        // The bar stands for whatever the game writes before the object's name. The part ahead of
        // it must open the message, and the part after it must follow the name directly.
        const char* message;
    } cases[] = {
        {thief, sword, 0, false, false, 'c', "盗賊が|を拾った。"},
        {smasher, sword, 0, false, false, '-', "破壊者が|を破壊した。"},
        {thief, sword, 1, false, false, 'f', nullptr},
        {fool, sword, 1, false, false, 'f', "愚者は|を拾おうとしたが、だめだった。"},
        {orc, orc_bane, 0, false, false, 'f', nullptr},
        {thief, orc_bane, 0, false, false, 'c', nullptr},
        {thief, gold, 0, false, false, 'f', nullptr},
        {thief, sword, 0, true, false, 'f', nullptr},
        {thief, sword, 0, true, true, 'c', nullptr},
        {smasher, sword, 0, true, true, 'f', nullptr},
    };
    for (const auto& c : cases) {
        lit_corridor("B,,");
        fresh_lists(8, 8);
        const int o = drop(c.kind, 'B');
        object_list[o].name1 = c.artifact;
        const int m = place('A', c.race);
        monster_list[m].visible = 1;
        if (c.pet) {
            monster_list[m].status |= status_pet;
            player.pet_follow_distance = 1;
        }
        player.pets_pick_up_items = c.pets_pick_up;
        clear_message_log();
        one_turn(m);
        const fixture_position b = fixture_grid('B');
        // Reaching the grid is required first. If the monster had stopped short, the object would
        // still lie there and the cases that expect 'f' would pass for the wrong reason.
        ASSERT_TRUE(same(at(monster_list[m]), b)) << c.race;
        const grid_cell& grid = cave_rows[b.row][b.col];
        // The floor is looked at first, then the monster's load. An object found in neither place
        // was destroyed, which the count of objects must confirm.
        const char fate = grid.cell_object != 0 ? 'f' : monster_list[m].first_object != 0 ? 'c' : '-';
        EXPECT_EQ(fate, c.fate) << c.race << " " << c.kind;
        EXPECT_EQ(object_count, fate == '-' ? 0 : 1);
        if (fate == 'c') {
            const object_record& carried = object_list[monster_list[m].first_object];
            // The link runs both ways: the monster points to its first object and the object names
            // its holder. Code that later drops or removes the load needs both.
            EXPECT_EQ(carried.holder, m);
            EXPECT_EQ(carried.kind, c.kind);
        }
        if (c.message) {
            const std::string text = c.message;
            const size_t bar = text.find('|');
            const std::vector<std::string> all = logged();
            ASSERT_FALSE(all.empty()) << c.message;
            EXPECT_EQ(all.back().find(text.substr(0, bar)), 0u) << all.back();
            EXPECT_NE(all.back().find("剣" + text.substr(bar + 1)), std::string::npos) << all.back();
        }
        // Where an object is left and no message is given, the log must be wholly empty: the
        // monster passes over it without a word.
        if (fate == 'f' && !c.message) {
            EXPECT_TRUE(logged().empty());
        }
    }
}

TEST_F(MonsterTurnStepsTest, ASeenMonsterStepInterruptsThePlayerAsTheOptionsSay) {
    const int race = race_of({.name = "狼"});
    // Either option is enough for a hostile monster. For a pet neither counts until disturb_pets
    // is on too, as the fourth row shows with both set and no interruption.
    const struct {
        bool move, near, pet, pets, interrupts;
    } cases[] = {
        {true, false, false, false, true},  {false, true, false, false, true}, {false, false, false, false, false},
        {true, true, true, false, false},   {true, false, true, true, true},
    };
    for (const auto& c : cases) {
        lit_corridor(",,,,");
        fresh_lists(8, 8);
        const int m = place('A', race);
        monster_list[m].visible = 1;
        monster_list[m].state |= state_in_view;
        if (c.pet) {
            monster_list[m].status |= status_pet;
            player.pet_follow_distance = 1;
        }
        disturb_move = c.move;
        disturb_near = c.near;
        disturb_pets = c.pets;
        // The rest serves as the probe: an interruption sets the count to 0, so any other value
        // afterwards means the player was left in peace.
        resting_count = 5;
        const fixture_position start = at(monster_list[m]);
        one_turn(m);
        // The step itself is required, because a monster that stood still would also leave the
        // rest alone and make the quiet rows pass without testing them.
        ASSERT_FALSE(same(at(monster_list[m]), start));
        EXPECT_EQ(resting_count == 0, c.interrupts) << c.move << c.near << c.pet << c.pets;
    }
}

TEST_F(MonsterTurnStepsTest, ConfusedMonstersWanderAndStrikeWhatTheyMeet) {
    draw_level({
        "%%%%%%%%%",
        "%.......%",
        "%...a...%",
        "%.......%",
        "%......@%",
        "%%%%%%%%%",
    });
    const int race = race_of({.name = "酔漢", .level = 1});
    const int m = place('a', race);
    std::vector<int> seen_dirs(10, 0);
    for (int turn = 0; turn < 200; ++turn) {
        // Confusion is renewed before each turn, so that it cannot wear off and let the walk turn
        // into a straight approach to the player.
        monster_list[m].confused = 100;
        const int y = monster_list[m].row, x = monster_list[m].column;
        one_turn(m);
        const int dy = monster_list[m].row - y, dx = monster_list[m].column - x;
        // The change of position is matched against the direction table. Direction 5 is left out
        // because it means no step, so a turn spent on the spot counts for nothing.
        for (int d = 1; d <= 9; ++d)
            if (d != 5 && direction_dy[d] == dy && direction_dx[d] == dx) ++seen_dirs[d];
    }
    // Every way is taken in a random walk.
    for (int d : random_directions) EXPECT_GT(seen_dirs[d], 0) << d;
}

}  // namespace
