/*
 * Keeps the rectangle of the level on screen in step with the player, the terminal size and scroll
 * requests. panel_top_row and panel_left_column are the position itself; the other bounds and the
 * shifts are derived from them, so recompute_panel_bounds has to follow each change. scroll_panel
 * and the two hooks carry out the redraw at once, while keep_player_in_panel only queues it for
 * its caller to apply.
 */
#include "world/map_panel.h"

#include "foundation/options.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

namespace {

// high must not be below low. Callers see to that by raising their upper limit to 0 when the level
// is smaller than the panel.
int clamp_to(int value, int low, int high) { return value > high ? high : value < low ? low : value; }

// Half a screen, and never less than one grid, so that the panel always moves
// towards the player even on a terminal too small for half a screen.
int half_step(int size) { return size / 2 > 0 ? size / 2 : 1; }

}  // namespace

// A terminal with no room for the map shows none of it.
int panel_row_count() { return current_term && current_term->height > 2 ? current_term->height - 2 : 0; }

// A terminal 80 columns wide gives 66 map columns, or 33 in big-tile mode.
int panel_column_count() {
    if (!current_term || current_term->width <= 14) return 0;
    const int wid = current_term->width - 14;
    return big_tile_mode ? wid / 2 : wid;
}

// The last row and column are inclusive: top 22 with 22 rows gives bottom 43. The row shift is
// then 21, which puts level row 22 on screen row 1, below the message line.
void recompute_panel_bounds() {
    panel_row_shift = static_cast<int16_t>(panel_top_row - 1);
    panel_bottom_row = static_cast<int16_t>(panel_top_row - 1 + panel_row_count());
    panel_right_column = static_cast<int16_t>(panel_left_column - 1 + panel_column_count());
    panel_column_shift = static_cast<int16_t>(panel_left_column - 13);
}

bool scroll_panel(int dy, int dx) {
    const int hgt = panel_row_count(), wid = panel_column_count();
    // Multiplied before halving, so two half steps of a 23-row panel move 23 rows, not 22.
    int top = panel_top_row + (dy * hgt) / 2;
    int left = panel_left_column + (dx * wid) / 2;
    if (top > level_height - hgt) top = level_height - hgt;
    // Comes after the upper limit, which is negative when the level is smaller than the panel; the
    // panel then starts at 0.
    if (top < 0) top = 0;
    if (left > level_width - wid) left = level_width - wid;
    if (left < 0) left = 0;
    if (top == panel_top_row && left == panel_left_column) return false;
    panel_top_row = static_cast<int16_t>(top);
    panel_left_column = static_cast<int16_t>(left);
    recompute_panel_bounds();
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_map_area;
    apply_pending_screen_work();
    return true;
}

void keep_player_in_panel() {
    const int py = player_row, px = player_col;
    const int hgt = panel_row_count(), wid = panel_column_count();
    const int max_top = level_height - hgt > 0 ? level_height - hgt : 0;
    const int max_left = level_width - wid > 0 ? level_width - wid : 0;
    int top = panel_top_row, left = panel_left_column;
    if (center_player) {
        top = clamp_to(py - hgt / 2, 0, max_top);
        left = clamp_to(px - wid / 2, 0, max_left);
    } else {
        // Needs both the stored bounds and those worked out from the present size to say the edge
        // is near. With 22 rows, top 0 and bottom 21, a player in row 20 passes both tests and top
        // becomes 11.
        if (py > panel_bottom_row - 2 && py > top + hgt - 3)
            while (top + hgt - 3 < py) top += half_step(hgt);
        if (py < panel_top_row + 2 && py < top + 2)
            while (top + 2 > py) top -= half_step(hgt);
        top = clamp_to(top, 0, max_top);
        if (px > panel_right_column - 4 && px > left + wid - 5)
            while (left + wid - 5 < px) left += half_step(wid);
        if (px < panel_left_column + 4 && px < left + 4)
            while (left + 4 > px) left -= half_step(wid);
        left = clamp_to(left, 0, max_left);
    }
    if (top == panel_top_row && left == panel_left_column) return;
    panel_top_row = static_cast<int16_t>(top);
    panel_left_column = static_cast<int16_t>(left);
    // A centred panel can shift with every step, so there it does not interrupt the player.
    if (disturb_panel && !center_player) interrupt_player_activity(false);
    recompute_panel_bounds();
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
}

void main_term_resize_hook() {
    if (!level_ready) return;
    // Puts the panel past the level's end, so that keep_player_in_panel must find a new place and
    // cannot return early with bounds of the old size. In a level 66 rows high, with 22 shown and
    // the player in row 30, top steps back from 66 by 11 until it reaches 22.
    panel_bottom_row = 0;
    panel_right_column = 0;
    panel_top_row = level_height;
    panel_left_column = level_width;
    keep_player_in_panel();
    player.update_flags |= update_bonuses | update_light_radius | update_hit_points | update_mana | update_spells |
                           update_forget_view | update_forget_light | update_view | update_light |
                           update_monster_light | update_monsters;
    player.redraw_flags |= redraw_equipment_glyphs | redraw_status_line | redraw_side_panel | redraw_map_area |
                           redraw_wipe;
    apply_pending_screen_work();
    current_term->total_erase = 1;
    term_refresh();
    // The redraw may leave the cursor elsewhere; it goes back to the player, and the second
    // refresh shows it.
    if (awaiting_command) move_cursor_to_grid(player_row, player_col);
    term_refresh();
}

void main_term_redraw_hook() {
    if (!level_ready || !window_terms[0]) return;
    // The lines below act through current_term, so this has to come first; the main terminal stays
    // current on return.
    term_make_current(window_terms[0]);
    term_send_request(hook_react, 0);
    player.window_flags |= window_pack | window_equipment | window_spell_list | window_character |
                           window_character_abilities | window_messages | window_overhead |
                           window_monster_recall | window_object_recall | window_dungeon;
    apply_pending_screen_work();
    current_term->total_erase = 1;
    term_refresh();
    term_refresh();
}
