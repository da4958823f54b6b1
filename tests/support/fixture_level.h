// A small level drawn as rows of text, for the tests of any subsystem:
//   '#' granite        '%' permanent wall   ':' rubble        '$' magma vein
//   '.' floor          ',' glowing floor (a lit room)          '~' glowing terrain
//   '+' closed door    '\'' open door       's' secret door
//   '<' '>' up and down staircases            '^' a trap
//   ' ' feature 0, the nothing of unmade ground
//   '@' the player on floor, '&' the player on glowing floor
//   'a'..'r', 't'..'z' floor grids a test finds again with fixture_grid
//   'A'..'Z' glowing floor grids found the same way
// Walls next to glowing floor glow too, as a lit room's walls do. The level
// is the rows' size at the top left of the cave; everything else of the cave
// is cleared, and so are the view and light lists.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/memory.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

struct fixture_position {
    int row, col;
};

inline std::vector<std::string>& fixture_rows() {
    static std::vector<std::string> rows;
    return rows;
}

// The feature and glow a drawing character stands for; false for a
// character the drawing does not know.
inline bool fixture_terrain(char c, uint8_t* feature, bool* glowing) {
    *glowing = c == ',' || c == '&' || c == '~' || (c >= 'A' && c <= 'Z');
    switch (c) {
    case '#': *feature = feature_granite; return true;
    case '%': *feature = feature_permanent; return true;
    case ':': *feature = feature_rubble; return true;
    case '$': *feature = feature_magma; return true;
    case '+': *feature = feature_closed_door; return true;
    case '\'': *feature = feature_open_door; return true;
    case 's': *feature = feature_secret_door; return true;
    case '<': *feature = feature_up_stairs; return true;
    case '>': *feature = feature_down_stairs; return true;
    case '^': *feature = feature_trap_first; return true;
    case '~': *feature = feature_glowing_terrain; return true;
    case ' ': *feature = feature_nothing; return true;
    case '.': case ',': case '@': case '&': *feature = feature_floor; return true;
    default:
        *feature = feature_floor;
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
}

// Draws the level; every row must be as wide as the first. Returns false
// (drawing nothing) for a character outside the key or a ragged drawing.
inline bool draw_fixture_level(const std::vector<std::string>& rows) {
    if (rows.empty() || rows.size() > size_t(cave_row_count) || rows[0].size() > size_t(cave_column_count))
        return false;
    for (const std::string& row : rows) {
        if (row.size() != rows[0].size()) return false;
        uint8_t feature;
        bool glowing;
        for (char c : row)
            if (!fixture_terrain(c, &feature, &glowing)) return false;
    }
    for (grid_cell*& row : cave_rows) {
        if (!row) row = allocate_records<grid_cell>(cave_column_count);
        std::memset(static_cast<void*>(row), 0, sizeof(grid_cell) * cave_column_count);
    }
    level_height = static_cast<int16_t>(rows.size());
    level_width = static_cast<int16_t>(rows[0].size());
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            const char c = rows[y][x];
            grid_cell& grid = cave_rows[y][x];
            bool glowing;
            fixture_terrain(c, &grid.cell_feature, &glowing);
            if (glowing) grid.cell_info |= grid_glowing;
            if (c == '@' || c == '&') {
                player_row = static_cast<int16_t>(y);
                player_col = static_cast<int16_t>(x);
            }
        }
    }
    // A lit room's walls glow with it, as the room builders light them.
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            grid_cell& grid = cave_rows[y][x];
            if (!wall_like(grid.cell_feature)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (grid_in_level(y + dy, x + dx) && !wall_like(cave_rows[y + dy][x + dx].cell_feature) &&
                        (cave_rows[y + dy][x + dx].cell_info & grid_glowing))
                        grid.cell_info |= grid_glowing;
        }
    }
    view_count = player_light_count = monster_light_count = temp_count = 0;
    fixture_rows() = rows;
    return true;
}

inline bool draw_fixture_level(std::initializer_list<std::string_view> drawing) {
    return draw_fixture_level(std::vector<std::string>(drawing.begin(), drawing.end()));
}

// The grid drawn with mark (the player's for '@'); (-1, -1) when none is.
inline fixture_position fixture_grid(char mark) {
    const std::vector<std::string>& rows = fixture_rows();
    for (size_t y = 0; y < rows.size(); ++y) {
        const size_t x = rows[y].find(mark);
        if (x != std::string::npos) return {int(y), int(x)};
    }
    return {-1, -1};
}

// A picture of the level, one character per grid from show(row, col),
// rows joined by newlines: easy to compare with an expected drawing.
template <class Show>
std::string fixture_picture(Show show) {
    std::string text;
    for (int y = 0; y < level_height; ++y) {
        if (y) text += '\n';
        for (int x = 0; x < level_width; ++x) text += show(y, x);
    }
    return text;
}

// The drawing where the grid has any of the info bits, blank elsewhere.
inline std::string fixture_mask(uint16_t bits) {
    return fixture_picture([bits](int y, int x) {
        return (cave_rows[y][x].cell_info & bits) ? fixture_rows()[y][x] : ' ';
    });
}

// Rows joined by newlines, to compare with fixture_picture.
template <class Rows>
std::string fixture_text(const Rows& rows) {
    std::string text;
    bool first = true;
    for (std::string_view row : rows) {
        if (!first) text += '\n';
        text += row;
        first = false;
    }
    return text;
}
inline std::string fixture_text(std::initializer_list<std::string_view> rows) {
    return fixture_text<std::initializer_list<std::string_view>>(rows);
}
