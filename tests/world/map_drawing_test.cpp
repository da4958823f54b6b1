#include <gtest/gtest.h>

#include "world/field_of_view.h"
#include "world/light_areas.h"
#include "map_fixture.h"

namespace {

struct MapDrawing : MapTest {};

// A lit room with the player, an object and a monster; a dark corridor
// through its open door; beyond the closed door a dark room remembered from
// an earlier visit, with an object lying there that the player never saw.
TEST_F(MapDrawing, ALevelShowsTerrainByLightRememberedGridsObjectsAMonsterAndThePlayer) {
    ASSERT_TRUE(draw_fixture_level({"###########################",
                                    "#,,,,,,,,,,#######........#",
                                    "#,,O,,,,,,,#######........#",
                                    "#,,,,&,,,,,'.....+..a.....#",
                                    "#,,,,,,,M,,#######...>....#",
                                    "###########################"}));
    const fixture_position door = fixture_grid('\'');
    cave_rows[door.row][door.col].cell_info |= grid_glowing;  // lit with the room
    for (int y = 0; y < level_height; ++y)
        for (int x = 17; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised;
    put_object(fixture_grid('O'));
    objects[put_object(fixture_grid('a'))].kind = 3;
    put_seen_monster(fixture_grid('M'), 1);
    player.light_radius = 1;
    set_panel(0, 0);
    recompute_field_of_view();
    recompute_player_light_area();
    draw_and_refresh();

    // Room and walls in view are drawn standard, the player's light yellow;
    // the object seen in the room shows, the one in the other room does not;
    // the remembered room is dark, its closed door dark umber.
    EXPECT_EQ(map_text(7, 28), fixture_text({"############     ########## ",
                                              "#..........#     #........# ",
                                              "#..|.......#     #........# ",
                                              "#....@.....'     +........# ",
                                              "#.......o..#     #...>....# ",
                                              "############     ########## ",
                                              "                            "}));
    EXPECT_EQ(map_colours(7, 28), fixture_text({"wwwwwwwwwwww     ssssssssss ",
                                                 "wwwwwwwwwwww     ssssssssss ",
                                                 "wwwWyyywwwww     ssssssssss ",
                                                 "wwwwywywwwwu     rsssssssss ",
                                                 "wwwwyyywgwww     ssssssssss ",
                                                 "wwwwwwwwwwww     ssssssssss ",
                                                 "                            "}));
}

}  // namespace
