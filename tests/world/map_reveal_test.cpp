/*
 * Checks what stops when the player is interrupted, and which grids are remembered or lit when a
 * level is revealed. The interrupt tests set the activity counters, call interrupt_player_activity
 * and compare the counters and the pending update and redraw flags. The reveal tests draw a small
 * level, call reveal_map_around_player or reveal_whole_level, and compare a text picture of the
 * grids carrying a flag with the expected one. In those pictures a blank is a grid without the
 * flag, so both missing and extra grids show up.
 */
#include <gtest/gtest.h>

#include "player/pending_work.h"
#include "world/disturbance.h"
#include "world/map_reveal.h"
#include "world_fixture.h"

namespace {

struct Interrupt : WorldTest {};

TEST_F(Interrupt, EndsEachActivityWithItsRedrawOrRecalculation) {
    // Columns are the four counters, then the flags expected. A repeat or a rest asks for a redraw
    // of the state, a run or a journey for a new light radius. The row with all four set expects
    // both flags, and the idle row neither. Rest counts below zero are in use too, so a test for a
    // positive count would miss them.
    struct { int16_t repeat, rest, run; int32_t travel; uint32_t update, redraw; } cases[] = {
        {3, 0, 0, 0, 0, redraw_state},
        {0, -1, 0, 0, 0, redraw_state},
        {0, 0, 5, 0, update_light_radius, 0},
        {0, 0, 0, 255, update_light_radius, 0},
        {2, -2, 7, 9, update_light_radius, redraw_state},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        command_repeat = c.repeat;
        resting_count = c.rest;
        running_count = c.run;
        travel_steps_left = c.travel;
        // Both start empty, so the comparisons below are exact and would catch an extra flag.
        player.update_flags = player.redraw_flags = 0;
        interrupt_player_activity(false);
        // The or of the four is 0 only if every one of them is 0.
        EXPECT_EQ(command_repeat | resting_count | running_count | travel_steps_left, 0);
        EXPECT_EQ(player.update_flags, c.update) << c.repeat << " " << c.rest << " " << c.run << " " << c.travel;
        EXPECT_EQ(player.redraw_flags, c.redraw) << c.repeat << " " << c.rest << " " << c.run << " " << c.travel;
    }
}

TEST_F(Interrupt, SearchingStopsOnlyWhenAsked) {
    player.search_mode = 1;
    // Nothing else is under way, so this call has no work and must leave the update flags empty.
    interrupt_player_activity(false);
    EXPECT_EQ(player.search_mode, 1);
    EXPECT_EQ(player.update_flags, 0u);
    interrupt_player_activity(true);
    EXPECT_EQ(player.search_mode, 0);
    EXPECT_EQ(player.update_flags, update_bonuses);
    EXPECT_EQ(player.redraw_flags, redraw_state);
}

TEST_F(Interrupt, PendingKeysAreDroppedOnlyWithFlushDisturb) {
    // The result is 1 if either value was 1. With the option off, a request made earlier is kept
    // and not cancelled.
    struct { uint8_t flush, before, after; } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        flush_disturb = c.flush;
        discard_pending_keys = c.before;
        interrupt_player_activity(false);
        EXPECT_EQ(discard_pending_keys, c.after) << int(c.flush) << int(c.before);
    }
}

struct Reveal : WorldTest {
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({"%%%%%%%%%%%%%",
                                        "%###########%",
                                        "%#....+..>.#%",
                                        "%#.@..#.^.##%",
                                        "%#######.###%",
                                        "%#######.###%",
                                        "%%%%%%%%%%%%%"}));
    }
    // The level remembered without its open floor.
    static std::string walls_and_features() {
        // The two grids of the passage leading down are floor and stay blank, but the walls beside
        // them are shown, and so are the three outer wall grids that touch the passage's end. The
        // rest of the outer ring touches only walls and is blank.
        return fixture_text({"             ",
                             " ########### ",
                             " #    +  > # ",
                             " #    # ^ ## ",
                             " ####### ##  ",
                             "       # #   ",
                             "       %%%   "});
    }
};

// Walls, doors, stairs and traps are remembered; the floor between them is
// not, nor walls that touch no open ground.
TEST_F(Reveal, MagicMappingLeavesTheFloorForgotten) {
    // The radius is larger than the level, so distance leaves nothing out.
    reveal_map_around_player(30);
    EXPECT_EQ(fixture_mask(grid_memorised), walls_and_features());
    EXPECT_TRUE(player.redraw_flags & redraw_map_area);
    EXPECT_EQ(player.window_flags & (window_overhead | window_dungeon), window_overhead | window_dungeon);
}

// A door is remembered as a grid of its own within the radius, never as the
// neighbour of one.
TEST_F(Reveal, MagicMappingKeepsToItsRadius) {
    // The player is at row 3, column 3. The wall at row 3, column 6 is three columns off but is
    // remembered as a neighbour of the floor at column 5. The door at row 2, column 6 is just as
    // near to that floor and stays forgotten, being out of reach itself.
    reveal_map_around_player(2);
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"             ",
                                                          " ######      ",
                                                          " #           ",
                                                          " #    #      ",
                                                          " ######      ",
                                                          "             ",
                                                          "             "}));
}

TEST_F(Reveal, TheWholeLevelGlowsAndIsRemembered) {
    const int lying = put_object(fixture_grid('@'));
    make_races(0);
    const int m = put_monster({2, 4}, 2);
    const int carried = put_object({2, 4});
    // A holder makes this a carried object, although it has the same position as the monster; it
    // must not be marked as seen.
    objects[carried].holder = static_cast<int16_t>(m);
    reveal_whole_level(0, false);
    const std::string open_ground = fixture_text({"             ",
                                                  "             ",
                                                  "  ....+..>.  ",
                                                  "  .@.. .^.   ",
                                                  "        .    ",
                                                  "        .    ",
                                                  "             "});
    // Doors, stairs and traps glow along with the floor. Walls do not, though they are remembered.
    EXPECT_EQ(fixture_mask(grid_glowing), open_ground);
    EXPECT_EQ(fixture_mask(grid_memorised), fixture_text({"             ",
                                                          " ########### ",
                                                          " #....+..>.# ",
                                                          " #.@..#.^.## ",
                                                          " #######.##  ",
                                                          "       #.#   ",
                                                          "       %%%   "}));
    EXPECT_TRUE(objects[lying].marks & mark_seen);
    EXPECT_FALSE(objects[carried].marks & mark_seen);
    // The second argument was false, so the monster keeps its state; only a new look at the
    // monsters is asked for.
    EXPECT_FALSE(monsters[m].state & state_detected);
    EXPECT_TRUE(player.update_flags & update_monsters);
    EXPECT_TRUE(player.redraw_flags & redraw_map_area);
}

// With view_torch_grids the floor is lit but remembered only once seen.
TEST_F(Reveal, TorchGridsLeaveTheLitFloorToBeSeen) {
    view_torch_grids = 1;
    reveal_whole_level(0, false);
    // The same picture that magic mapping leaves: walls and features without the open floor.
    EXPECT_EQ(fixture_mask(grid_memorised), walls_and_features());
}

TEST_F(Reveal, ShowingMonstersMarksThemDetected) {
    make_races(0);
    const int m = put_monster({3, 8}, 2);
    reveal_whole_level(0, true);
    // Both bits are needed, so the masked value is compared with the pair and not just with zero.
    EXPECT_EQ(monsters[m].state & (state_detected | state_detect_keep), state_detected | state_detect_keep);
    EXPECT_EQ(monster_marks_pending, 1);
}

// The level's outer rows and columns are examined only as neighbours.
TEST_F(Reveal, TheOuterRingIsOnlyANeighbour) {
    // The door is in the top row, where it could be remembered only as a neighbour, which doors
    // never are. It stays blank while the walls around it are shown.
    ASSERT_TRUE(draw_fixture_level({"##+##",
                                    "#.@.#",
                                    "#####"}));
    reveal_whole_level(0, false);
    // Run on the same level after the other, so the blank at the door holds for both ways of
    // revealing.
    reveal_map_around_player(30);
    EXPECT_EQ(fixture_mask(grid_memorised | grid_glowing), fixture_text({"## ##", "#.@.#", "#####"}));
}

}  // namespace
