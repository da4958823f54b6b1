/*
 * Turns map grids into terminal cells. A glyph comes from grid_glyph, monochrome_map_attr may
 * replace its colour, and queue_map_glyph shifts it from map to screen position. Single grids, the
 * whole panel and the target path share that route, while the overhead view places its cells
 * around the player, independently of the panel. Drawing needs a current terminal, and redraw_grid
 * quietly does nothing without one, so game code may call it at any time.
 */
#include "world/map_drawing.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/projection_path.h"
#include "foundation/front_end_services.h"
#include "foundation/options.h"
#include "foundation/term.h"
#include "monsters/monster_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_memory.h"

namespace {

constexpr int map_first_screen_column = 13;

// The state colours that override a glyph's own, or -1: white while
// invulnerable, dark grey in wraith form.
int state_colour() {
    // Invulnerability is tested first and so wins when both states hold.
    if (player.timed_invuln != 0) return 1;
    if (player.wraith_form) return 8;
    return -1;
}

void queue_map_glyph(int y, int x, uint8_t attr, char ch, uint8_t terrain_attr, char terrain_char) {
    term_queue_big_cell(panel_screen_column(x), y - panel_row_shift, attr, ch, terrain_attr, terrain_char);
}

}  // namespace

uint8_t monochrome_map_attr(uint8_t attr) {
    // With tiles the attribute helps to choose the picture and is not a plain colour, so it is
    // left alone.
    if (graphics_mode) return attr;
    if (player.timed_invuln != 0 || !use_color) return 1;
    if (player.wraith_form) return 8;
    return attr;
}

int panel_screen_column(int x) {
    // A big tile takes two screen columns: the grid 5 columns into the panel starts at screen
    // column 5 * 2 + 13 = 23, or at 18 with ordinary cells.
    const int offset = x - panel_left_column;
    return (big_tile_mode ? offset * 2 : offset) + map_first_screen_column;
}

void move_cursor_to_grid(int y, int x) {
    term_record* t = current_term;
    if (!t) return;
    const int sx = panel_screen_column(x), sy = y - panel_row_shift;
    // A grid off the terminal leaves the cursor where it was; this also keeps negative positions
    // out of the unsigned casts below.
    if (sx < 0 || sy < 0 || sx >= t->width || sy >= t->height) return;
    t->current_plane->cursor_x = static_cast<uint8_t>(sx);
    t->current_plane->cursor_y = static_cast<uint8_t>(sy);
    t->current_plane->cursor_unusable = 0;
}

void draw_glyph_at_grid(uint8_t attr, char ch, int y, int x) {
    if (!current_term || !grid_in_panel(y, x)) return;
    queue_map_glyph(y, x, monochrome_map_attr(attr), ch, 0, 0);
}

void redraw_grid(int y, int x) {
    // The world changes before any terminal exists (and in tests without one).
    if (!current_term || !grid_in_panel(y, x) || !grid_in_level(y, x)) return;
    uint8_t attr, terrain_attr;
    char ch, terrain_char;
    grid_glyph(y, x, &attr, &ch, &terrain_attr, &terrain_char);
    queue_map_glyph(y, x, monochrome_map_attr(attr), ch, terrain_attr, terrain_char);
    // The other views of the map are only flagged here, not drawn.
    player.window_flags |= window_overhead | window_dungeon;
}

void redraw_map() {
    term_record* t = current_term;
    if (!t) return;
    const uint8_t cursor_was_visible = t->current_plane->cursor_visible;
    t->current_plane->cursor_visible = 0;

    // The drawn area is the overlap of panel and level, since the panel may reach past the level's
    // edges.
    const int x1 = panel_left_column > 0 ? panel_left_column : 0;
    const int x2 = panel_right_column < level_width - 1 ? panel_right_column : level_width - 1;
    const int y1 = panel_top_row > 0 ? panel_top_row : 0;
    const int y2 = panel_bottom_row < level_height - 1 ? panel_bottom_row : level_height - 1;

    // A panel larger than the level leaves map area above, below and right
    // of it: blanked from the column left of the map to the map's last one.
    const int erase_width = t->width - 13;
    // Rows start at 1 and end at height - 2, which spares the terminal's top and bottom rows: on
    // 24 rows, 1 to 22 are blanked.
    for (int sy = 1; sy < y1 - panel_row_shift; ++sy) term_erase_cells(12, sy, erase_width);
    for (int sy = y2 - panel_row_shift + 1; sy <= t->height - 2; ++sy) term_erase_cells(12, sy, erase_width);
    const int right_of_level = panel_screen_column(x2 + 1);
    if (x2 < panel_right_column && right_of_level < t->width)
        for (int sy = 1; sy <= t->height - 2; ++sy) term_erase_cells(right_of_level, sy, t->width - 1 - right_of_level);

    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            uint8_t attr, terrain_attr;
            char ch, terrain_char;
            grid_glyph(y, x, &attr, &ch, &terrain_attr, &terrain_char);
            queue_map_glyph(y, x, monochrome_map_attr(attr), ch, terrain_attr, terrain_char);
        }
    }
    // The loop above raises no window flags; this call does so when the player's grid is in the
    // panel.
    redraw_grid(player_row, player_col);
    // A hook may have resized the terminal; the plane is read again.
    current_term->current_plane->cursor_visible = cursor_was_visible;
}

void draw_overhead_subwindow() {
    term_record* t = current_term;
    if (!t) return;
    const int w = t->width, h = t->height;
    const int py = player_row, px = player_col;
    // Positions outside the level show this feature's glyph, or a blank when the feature table is
    // empty.
    const feature_info* nothing = feature_info_count > 0 ? &feature_info_array[feature_nothing] : nullptr;
    // With height 24 and the player in row 30, rows 19 to 42 go to screen rows 0 to 23 and the
    // player to row 11. An odd height leaves its last row undrawn.
    for (int y = py - h / 2 + 1; y <= py + h / 2; ++y) {
        for (int x = px - w / 2 + 1; x <= px + w / 2; ++x) {
            uint8_t attr = 1, terrain_attr = 1;
            char ch = ' ', terrain_char = ' ';
            if (grid_in_level(y, x)) {
                grid_glyph(y, x, &attr, &ch, &terrain_attr, &terrain_char);
                attr = monochrome_map_attr(attr);
            } else if (nothing) {
                attr = terrain_attr = nothing->display_attr[0];
                ch = terrain_char = nothing->display_char[0];
            }
            term_queue_cell(x - px + w / 2 - 1, y - py + h / 2 - 1, attr, ch, terrain_attr, terrain_char);
        }
    }
}

void draw_target_path(int y, int x) {
    if (!display_path || projection_range < 0) return;
    static path_grid path[projection_path_capacity];
    const int range = projection_range ? projection_range : 18;
    const int steps = trace_projection_path(path, range, player_row, player_col, y, x,
                                            path_through_target | path_through_walls);

    // The path goes over a fresh map.
    player.redraw_flags |= redraw_map_area;
    // The redraw is carried out now rather than left pending, so that it wipes an earlier path
    // before the new stars are queued and does not wipe these.
    apply_redraw_flags();

    // Grids up to and including the target use this colour; those beyond it get colour 8, because
    // the switch comes after the target is drawn.
    uint8_t path_colour = 2;
    for (int i = 0; i < steps; ++i) {
        const int py = path[i].row, px = path[i].column;
        if (grid_in_panel(py, px) && grid_in_level(py, px)) {
            uint8_t colour = path_colour, terrain_attr = 0;
            char terrain_char = 0;
            const int m = cave_rows[py][px].cell_monster;
            if (m > 0 && m < monster_list_capacity && monster_list[m].visible) {
                uint8_t attr;
                char ch;
                grid_glyph(py, px, &attr, &ch, &terrain_attr, &terrain_char);
                const bool tile = (attr & 0x80) && (static_cast<uint8_t>(ch) & 0x80);
                const bool plain_floor = ch == '.' && (attr == 1 || attr == 9);
                // The star over a visible monster takes the monster's colour. If that equals the
                // path colour, 1 is used instead so that the monster still stands out: during the
                // first stretch attribute 2 becomes 1, while 5 stays 5.
                if (!tile && !plain_floor) colour = attr == path_colour ? 1 : attr;
            }
            if (!graphics_mode && state_colour() >= 0) colour = static_cast<uint8_t>(state_colour());
            queue_map_glyph(py, px, colour, '*', terrain_attr, terrain_char);
        }
        // The level test must come before the grid is read below.
        if (!grid_in_level(py, px)) break;
        const grid_cell& grid = cave_rows[py][px];
        // Only a memorised wall ends the path, after its own star. An unknown wall does not, so
        // the drawing gives away nothing the player has not learnt.
        if ((grid.cell_info & grid_memorised) && wall_like(grid.cell_feature)) break;
        if (py == y && px == x) path_colour = 8;
    }
}
