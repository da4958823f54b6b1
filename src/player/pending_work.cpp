/*
 * Carries out work that other code has queued as bits in the player record. Each of the four words
 * has a table of rows pairing a bit with a routine, and carry_out_pending_rows walks a table in
 * order, clearing a bit before it runs the routine. The order of the rows is therefore the order
 * of the work, and it matters: a routine may queue bits for later rows or for a later word. Rows
 * that draw on the main screen or depend on the map wait while the screen is borrowed.
 */
#include "player/pending_work.h"

#include "autopick/auto_destroy.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "monsters/monster_visibility.h"
#include "objects/pack.h"
#include "player/derived_maxima.h"
#include "player/player_bonuses.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "player/subwindows.h"
#include "screens/character_sheet.h"
#include "town/quest_levels.h"
#include "world/field_of_view.h"
#include "world/light_areas.h"
#include "world/map_drawing.h"
#include "world/noise_flow.h"

namespace {

// What the side panel draws, and what the status line draws.
constexpr uint32_t side_panel_lines = redraw_race_class | redraw_title | redraw_level | redraw_experience |
                                      redraw_stats | redraw_armour | redraw_hit_points | redraw_mana |
                                      redraw_gold | redraw_depth | redraw_monster_health | redraw_timed_states;
// Must match what draw_status_line draws: a bit listed here but not drawn there would be cleared
// without its work being done.
constexpr uint32_t status_line_fields = redraw_cut | redraw_stun | redraw_hunger | redraw_timed_states |
                                        redraw_state | redraw_speed | redraw_study;

} // namespace

void refresh_character_sheet_windows() { refresh_character_windows(0); }
void refresh_character_abilities_windows() { refresh_character_windows(2); }

void refresh_monsters_with_distances() { refresh_all_monsters(0, true); }
void refresh_monsters_in_place() { refresh_all_monsters(0, false); }

// The row for this comes first in its table, since anything drawn earlier would be erased. It
// clears no other bit, so parts queued together with the wipe are still drawn afterwards.
void wipe_main_screen() {
    show_message(nullptr);
    term_clear_screen();
}

void draw_status_line() {
    draw_cut_field();
    draw_stun_field();
    draw_hunger_field();
    draw_state_field();
    draw_speed_field();
    draw_study_field();
    draw_timed_state_line();
}

void draw_side_panel_and_time() {
    draw_side_panel();
    show_day_and_time();
}

// Marked items go first, then stacks are merged, and sorting comes last so that it works on the
// pack the other two leave behind. None of them needs the screen.
const pending_work_row notice_work_rows[notice_work_row_count] = {
    {notice_auto_destroy, 0, false, destroy_marked_items},
    {notice_combine, 0, false, merge_pack_stacks},
    {notice_reorder, 0, false, sort_pack},
};

// Bonuses come first because compute_player_bonuses can queue hit points, mana, spells and
// monsters, which are then done in the same pass. The five number-only rows run even while the
// screen is borrowed; the light, view, flow and monster rows wait for it. The order is that of the
// rows, not of the bit values: light is forgotten before the view, though its bit is higher.
const pending_work_row update_work_rows[update_work_row_count] = {
    {update_bonuses, 0, false, compute_player_bonuses},
    {update_light_radius, 0, false, compute_light_radius},
    {update_hit_points, 0, false, compute_max_hit_points},
    {update_mana, 0, false, compute_max_mana},
    {update_spells, 0, false, compute_learnable_spells},
    {update_forget_light, 0, true, redraw_light_grids},
    {update_forget_view, 0, true, clear_view_and_redraw},
    {update_view, 0, true, recompute_field_of_view},
    {update_light, 0, true, recompute_player_light_area},
    {update_flow, 0, true, recompute_flow_costs},
    {update_monster_distances, 0, true, refresh_monsters_with_distances},
    {update_monster_light, 0, true, recompute_monster_light_area},
    {update_monsters, 0, true, refresh_monsters_in_place},
};

// The side panel stands before its single lines and clears their bits, so they are not drawn
// twice. With side panel and gold queued (0x2000100), the third row clears both bits and the gold
// row finds nothing to do.
const pending_work_row redraw_work_rows[redraw_work_row_count] = {
    {redraw_wipe, 0, true, wipe_main_screen},
    {redraw_map_area, 0, true, redraw_map},
    {redraw_side_panel, side_panel_lines, true, draw_side_panel_and_time},
    {redraw_equipment_glyphs, 0, true, draw_equipment_glyph_row},
    {redraw_race_class, 0, true, draw_race_and_class},
    {redraw_title, 0, true, draw_title_line},
    {redraw_level, 0, true, draw_level_line},
    {redraw_experience, 0, true, draw_experience_line},
    {redraw_stats, 0, true, draw_all_stat_lines},
    {redraw_timed_states, 0, true, draw_timed_state_line},
    {redraw_armour, 0, true, draw_armour_line},
    {redraw_hit_points, 0, true, draw_hit_point_line},
    {redraw_mana, 0, true, draw_mana_line},
    {redraw_gold, 0, true, draw_gold_line},
    {redraw_depth, 0, true, draw_depth_field},
    {redraw_monster_health, 0, true, draw_monster_health_bar},
    {redraw_status_line, status_line_fields, true, draw_status_line},
    {redraw_cut, 0, true, draw_cut_field},
    {redraw_stun, 0, true, draw_stun_field},
    {redraw_hunger, 0, true, draw_hunger_field},
    {redraw_state, 0, true, draw_state_field},
    {redraw_speed, 0, true, draw_speed_field},
    {redraw_study, 0, true, draw_study_field},
};

// Made constexpr, unlike the other tables, so that contents_with_rows can read it in a constant
// expression. No row needs the screen, so sub-windows are refreshed even while the main screen is
// borrowed.
constexpr pending_work_row window_work_rows[window_work_row_count] = {
    {window_pack, 0, false, refresh_pack_windows},
    {window_equipment, 0, false, refresh_equipment_windows},
    {window_spell_list, 0, false, refresh_spell_windows},
    {window_character, 0, false, refresh_character_sheet_windows},
    {window_character_abilities, 0, false, refresh_character_abilities_windows},
    {window_messages, 0, false, refresh_message_windows},
    {window_overhead, 0, false, refresh_overhead_windows},
    {window_dungeon, 0, false, refresh_dungeon_windows},
    {window_monster_recall, 0, false, refresh_monster_recall_windows},
    {window_object_recall, 0, false, refresh_object_recall_windows},
    {window_floor_items, 0, false, refresh_floor_item_windows},
};

bool screen_work_allowed() { return game_under_way && screen_borrowed == 0; }

void carry_out_pending_rows(uint32_t& word, const pending_work_row* rows, int count) {
    if (word == 0) return;
    for (int i = 0; i < count; ++i) {
        const pending_work_row& row = rows[i];
        // The word is a reference to the live field, so this test sees bits set by routines that
        // ran earlier in the walk. A row that must wait is skipped with its also_clears bits
        // untouched.
        if (!(word & row.bit) || (row.needs_screen && !screen_work_allowed())) continue;
        word &= ~(row.bit | row.also_clears);
        row.routine();
    }
}

void apply_notice_flags() { carry_out_pending_rows(player.notice_flags, notice_work_rows, notice_work_row_count); }
void apply_update_flags() { carry_out_pending_rows(player.update_flags, update_work_rows, update_work_row_count); }
void apply_redraw_flags() { carry_out_pending_rows(player.redraw_flags, redraw_work_rows, redraw_work_row_count); }

namespace {
constexpr uint32_t contents_with_rows() {
    uint32_t bits = 0;
    // The rows give 0x17df; window_snapshot (0x800) is not among them, so apply_window_flags drops
    // it instead of leaving it set for good.
    for (const pending_work_row& row : window_work_rows) bits |= row.bit;
    return bits;
}
} // namespace

void apply_window_flags() {
    // A content no terminal shows, or one nothing draws (the snapshot), is dropped.
    player.window_flags &= shown_window_contents() & contents_with_rows();
    carry_out_pending_rows(player.window_flags, window_work_rows, window_work_row_count);
}

// Updates go first because they queue redraw and window bits, which the later tests then see. An
// update queued by a redraw or window routine stays for the next call.
void apply_pending_screen_work() {
    if (player.update_flags) apply_update_flags();
    if (player.redraw_flags) apply_redraw_flags();
    if (player.window_flags) apply_window_flags();
}

int count_random_quests() {
    int count = 0;
    // The walk stops at the end of the loaded quests if that comes before the last random one, and
    // without a quest list the count is 0.
    for (int i = first_random_quest; i <= last_random_quest && i < quest_count; ++i)
        if (quest_list && quest_list[i].status != 0) ++count;
    return count;
}
