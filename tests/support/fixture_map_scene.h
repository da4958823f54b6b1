// One scene for the tests of the map drawers, headless and on the desktop:
// a lit room with the player, an object and a visible monster; a dark
// corridor through its open door; beyond a closed door a dark room
// remembered from an earlier visit, with an object the player never saw.
// Drawn with the fixture glyphs after the view and a light of radius 1.
#pragma once
#include <string>
#include <vector>

#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/fixture_glyphs.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"

inline const std::vector<std::string> map_scene_level = {
    "###########################",
    "#,,,,,,,,,,#######........#",
    "#,,O,,,,,,,#######........#",
    "#,,,,&,,,,,'.....+..a.....#",
    "#,,,,,,,M,,#######...>....#",
    "###########################",
};

// What the map area shows from its top-left grid, and in which colours
// (dwsorgbuDWvyRGBU): the room and its walls standard, the light yellow,
// the remembered room dark with its door dark umber.
inline const std::vector<std::string> map_scene_text = {
    "############     ##########",
    "#..........#     #........#",
    "#..|.......#     #........#",
    "#....@.....'     +........#",
    "#.......o..#     #...>....#",
    "############     ##########",
};
inline const std::vector<std::string> map_scene_colours = {
    "wwwwwwwwwwww     ssssssssss",
    "wwwwwwwwwwww     ssssssssss",
    "wwwWyyywwwww     ssssssssss",
    "wwwwywywwwwu     rsssssssss",
    "wwwwyyywgwww     ssssssssss",
    "wwwwwwwwwwww     ssssssssss",
};

// Draws the level and fills the tables; the object and monster lists are
// the vectors (the caller keeps their globals). The view is the caller's.
inline void make_map_scene(fixture_glyph_tables& glyphs, std::vector<object_record>& objects,
                           std::vector<monster_record>& monsters) {
    install_fixture_glyphs(glyphs);
    draw_fixture_level(map_scene_level);
    const fixture_position door = fixture_grid('\'');
    cave_rows[door.row][door.col].cell_info |= grid_glowing;  // lit with the room
    for (int y = 0; y < level_height; ++y)
        for (int x = 17; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised;

    objects.assign(8, object_record{});
    object_list = objects.data();
    object_list_capacity = static_cast<uint16_t>(objects.size());
    object_list_end = 3;
    objects[1].kind = 1;
    push_on_fixture_pile(1, fixture_grid('O'));
    objects[2].kind = 3;
    push_on_fixture_pile(2, fixture_grid('a'));

    monsters.assign(8, monster_record{});
    monster_list = monsters.data();
    monster_list_capacity = static_cast<uint16_t>(monsters.size());
    const fixture_position m = fixture_grid('M');
    monsters[1].race = 1;
    monsters[1].row = static_cast<uint8_t>(m.row);
    monsters[1].column = static_cast<uint8_t>(m.col);
    monsters[1].visible = 1;
    cave_rows[m.row][m.col].cell_monster = 1;
    monster_high_water = 2;

    player.light_radius = 1;
}
