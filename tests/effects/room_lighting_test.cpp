// Lighting and darkening the player's room: the fill, its reach, the
// corridor test, the waking of monsters caught in the light and the memory
// darkness takes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/room_lighting.h"
#include "effects_fixture.h"
#include "monsters/monster_list.h"
#include "monsters/monster_visibility.h"
#include "player/pending_work.h"
#include "world/grid_lists.h"

// The tests compare pictures from fixture_mask, which prints the grids carrying a flag and blanks
// the others. The level has to be drawn first, because the room and view flags are then added to
// the grids it laid down.
struct RoomLightingTest : EffectTest {
    // Grids of the rectangle (walls included) belong to a room.
    static void mark_room(int top, int left, int bottom, int right) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) cave_rows[y][x].cell_info |= grid_in_room;
    }
    // Tests that ask what the player remembers or notices in the new light need the grids in view.
    static void see_everything() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view;
    }
    // The fill borrows the shared temporary list and marks grids in the cave itself. Both must be
    // empty afterwards, or leftover marks would pass for grids already visited.
    static void expect_no_marks() {
        EXPECT_EQ(temp_count, 0);
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) ASSERT_FALSE(cave_rows[y][x].cell_info & grid_marked) << y << "," << x;
    }

    void room_with_corridor() {
        // A failed ASSERT_TRUE returns from this helper only; the calling test would still run on.
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%",
            "%######%%%%%%%%%",
            "%#....#%%%%%%%%%",
            "%#.@..+...c...#%",
            "%#..a.#########%",
            "%######%%%%%%%%%",
            "%%%%%%%%%%%%%%%%",
        }));
        // Takes in the walls and the door at column 6; the corridor from column 7 on stays outside
        // the room.
        mark_room(1, 1, 5, 6);
        see_everything();
    }
};

TEST_F(RoomLightingTest, LightFloodsTheRoomAndItsBorder) {
    room_with_corridor();
    light_room_at(player_row, player_col);
    // The room's walls are listed, so what borders them is lit too: the
    // level's edge and the door's far side, but not the corridor beyond.
    EXPECT_EQ(fixture_mask(grid_glowing), fixture_text({
                                              "%%%%%%%%        ",
                                              "%######%        ",
                                              "%#....#%        ",
                                              "%#.@..+.        ",
                                              "%#..a.##        ",
                                              "%######%        ",
                                              "%%%%%%%%        ",
                                          }));
    EXPECT_TRUE(cave_rows[2][2].cell_info & grid_memorised) << "the player saw it lit";
    expect_no_marks();
}

TEST_F(RoomLightingTest, ACorridorLightsNothing) {
    room_with_corridor();
    const fixture_position c = fixture_grid('c');
    // The start lies outside any room with walls close on both sides, and that stops the fill
    // before even its first grid is lit.
    light_room_at(c.row, c.col);
    // A mask of no flags matches no grid, which gives a blank picture of the right size.
    EXPECT_EQ(fixture_mask(grid_glowing), std::string(fixture_mask(0)));
    expect_no_marks();
}

TEST_F(RoomLightingTest, OpenGroundOutsideRoomsIsLitOnlyWithinReach) {
    std::vector<std::string> rows(5, std::string(40, '.'));
    rows.front() = rows.back() = std::string(40, '%');
    for (std::string& row : rows) row.front() = row.back() = '%';
    rows[2][1] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    light_room_at(player_row, player_col);
    // Counted from column 1, column 19 is the last within reach. It lights its neighbour at column
    // 20, but the light is not passed on from there.
    EXPECT_TRUE(cave_rows[2][19].cell_info & grid_glowing) << "18 away";
    EXPECT_TRUE(cave_rows[2][20].cell_info & grid_glowing) << "the border of the last listed grids";
    EXPECT_FALSE(cave_rows[2][21].cell_info & grid_glowing);
    expect_no_marks();

    // A room's grids are lit however far they reach.
    ASSERT_TRUE(draw_fixture_level(rows));
    // The same open level, now all room: column 38 is 37 grids away and still lit.
    mark_room(0, 0, 4, 39);
    light_room_at(player_row, player_col);
    EXPECT_TRUE(cave_rows[2][38].cell_info & grid_glowing);
    EXPECT_TRUE(cave_rows[4][39].cell_info & grid_glowing);
}

TEST_F(RoomLightingTest, AHugeRoomIsLitAsFarAsTheListHolds) {
    std::vector<std::string> rows(66, std::string(66, '.'));
    rows.front() = rows.back() = std::string(66, '%');
    for (std::string& row : rows) row.front() = row.back() = '%';
    rows[1][1] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    mark_room(0, 0, 65, 65);
    light_room_at(player_row, player_col);
    EXPECT_TRUE(cave_rows[2][2].cell_info & grid_glowing);
    // The level has 66 x 66 = 4356 grids, more than the list takes. The fill spreads from row 1,
    // column 1, so the far corner is what goes without.
    EXPECT_FALSE(cave_rows[64][64].cell_info & grid_glowing) << "more than 2298 grids";
    expect_no_marks();
}

TEST_F(RoomLightingTest, NewLightWakesMonstersByTheirWits) {
    see_everything();
    const struct {
        std::initializer_list<std::string_view> flags;
        int woken_in_100;
    } cases[] = {{{"SMART"}, 100}, {{"STUPID"}, 10}, {{}, 25}};
    for (const auto& c : cases) {
        int woken = 0;
        // The expected counts are 400, 40 and 100, and the margin of 40 is more than four standard
        // deviations even for the last, so chance hardly breaks it.
        for (int trial = 0; trial < 400; ++trial) {
            // Redrawing also takes the glow away; on a grid lit by the trial before, the monster
            // would sleep on.
            room_with_corridor();
            see_everything();
            const int race = add_effect_race("眠り鬼", 1, c.flags);
            const int m = place_monster('a', race);
            monster_list[m].sleep = 50;
            light_room_at(player_row, player_col);
            woken += monster_list[m].sleep == 0;
            remove_monster_at_grid(monster_list[m].row, monster_list[m].column);
        }
        EXPECT_NEAR(woken, c.woken_in_100 * 4, 40) << c.woken_in_100;
    }
}

TEST_F(RoomLightingTest, AWakingMonsterIsToldAndOneAlreadyLitSleepsOn) {
    room_with_corridor();
    see_everything();
    const int race = add_effect_race("眠り鬼", 1, {"SMART"});
    const int m = place_monster('a', race);
    monster_list[m].sleep = 50;
    // Settles what the player sees while the grid is still dark, so that being visible afterwards
    // is owed to the light.
    refresh_monster_view(m, true);
    // The redraw of the health display checked below concerns the tracked monster, so this one has
    // to be it.
    player.health_tracked_monster = static_cast<int16_t>(m);
    clear_message_log();
    light_room_at(player_row, player_col);
    EXPECT_EQ(monster_list[m].sleep, 0);
    EXPECT_TRUE(monster_list[m].visible) << "seen in the new light";
    EXPECT_TRUE(said("眠り鬼が目を覚ました。"));
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);

    // A SMART monster wakes 100 times in 100, so staying asleep here cannot be luck.
    monster_list[m].sleep = 50;
    light_room_at(player_row, player_col);
    EXPECT_EQ(monster_list[m].sleep, 50) << "its grid glowed already";
}

TEST_F(RoomLightingTest, DarknessForgetsFloorButNotWalls) {
    room_with_corridor();
    light_room_at(player_row, player_col);
    // The room was lit and remembered just before, so there is something to take away.
    darken_room_at(player_row, player_col);
    EXPECT_FALSE(cave_rows[2][2].cell_info & grid_glowing);
    EXPECT_FALSE(cave_rows[2][2].cell_info & grid_memorised);
    EXPECT_TRUE(cave_rows[1][1].cell_info & grid_memorised) << "walls stay remembered";
    EXPECT_FALSE(cave_rows[1][1].cell_info & grid_glowing);
    expect_no_marks();

    // From outside any room nothing changes.
    light_room_at(player_row, player_col);
    // Both flags go into one picture, so a change to either would show.
    const std::string before = fixture_mask(grid_glowing | grid_memorised);
    const fixture_position c = fixture_grid('c');
    darken_room_at(c.row, c.col);
    EXPECT_EQ(fixture_mask(grid_glowing | grid_memorised), before);
}

TEST_F(RoomLightingTest, AreaSpellsTellUnlessBlind) {
    room_with_corridor();
    EXPECT_TRUE(light_area_spell(0, 2));
    EXPECT_TRUE(said("白い光が辺りを覆った。"));
    EXPECT_TRUE(cave_rows[2][2].cell_info & grid_glowing);
    clear_message_log();
    player.timed_blind = 3;
    // Blindness silences the message but not the spell: it still returns true and the room goes
    // dark.
    EXPECT_TRUE(darken_area_spell());
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(cave_rows[2][2].cell_info & grid_glowing);
}
