// Work that follows from a change is queued as bits in the player record's
// four words and carried out later, in a fixed order, by the dispatchers
// here: pack work (notice_flags), recalculations (update_flags), parts of the
// main screen (redraw_flags) and sub-window contents (window_flags).
#pragma once
#include <cstdint>

// notice_flags
constexpr uint32_t notice_combine = 0x1;
constexpr uint32_t notice_reorder = 0x2;
constexpr uint32_t notice_auto_destroy = 0x4;

// update_flags
constexpr uint32_t update_bonuses = 0x1;
constexpr uint32_t update_light_radius = 0x2;
constexpr uint32_t update_hit_points = 0x10;
constexpr uint32_t update_mana = 0x20;
constexpr uint32_t update_spells = 0x40;
constexpr uint32_t update_forget_view = 0x10000;
constexpr uint32_t update_forget_light = 0x20000;
constexpr uint32_t update_view = 0x100000;
constexpr uint32_t update_light = 0x200000;
constexpr uint32_t update_monster_light = 0x400000;
constexpr uint32_t update_monsters = 0x1000000;
constexpr uint32_t update_monster_distances = 0x2000000;
constexpr uint32_t update_flow = 0x10000000;

// redraw_flags
constexpr uint32_t redraw_race_class = 0x1;
constexpr uint32_t redraw_title = 0x2;
constexpr uint32_t redraw_level = 0x4;
constexpr uint32_t redraw_experience = 0x8;
constexpr uint32_t redraw_stats = 0x10;
constexpr uint32_t redraw_armour = 0x20;
constexpr uint32_t redraw_hit_points = 0x40;
constexpr uint32_t redraw_mana = 0x80;
constexpr uint32_t redraw_gold = 0x100;
constexpr uint32_t redraw_depth = 0x200;
constexpr uint32_t redraw_equipment_glyphs = 0x400;
constexpr uint32_t redraw_monster_health = 0x800;
constexpr uint32_t redraw_cut = 0x1000;
constexpr uint32_t redraw_stun = 0x2000;
constexpr uint32_t redraw_hunger = 0x4000;
constexpr uint32_t redraw_timed_states = 0x8000;
constexpr uint32_t redraw_state = 0x100000;
constexpr uint32_t redraw_speed = 0x200000;
constexpr uint32_t redraw_study = 0x400000;
constexpr uint32_t redraw_status_line = 0x1000000;
constexpr uint32_t redraw_side_panel = 0x2000000;
constexpr uint32_t redraw_map_area = 0x4000000;
constexpr uint32_t redraw_wipe = 0x8000000;

// window_flags
constexpr uint32_t window_pack = 0x1;
constexpr uint32_t window_equipment = 0x2;
constexpr uint32_t window_spell_list = 0x4;
constexpr uint32_t window_character = 0x8;
constexpr uint32_t window_character_abilities = 0x10;
constexpr uint32_t window_messages = 0x40;
constexpr uint32_t window_overhead = 0x80;
constexpr uint32_t window_monster_recall = 0x100;
constexpr uint32_t window_object_recall = 0x200;
constexpr uint32_t window_dungeon = 0x400;
constexpr uint32_t window_snapshot = 0x800; // named in the editor; no content is drawn for it
constexpr uint32_t window_floor_items = 0x1000;

// One bit of a word and the work it stands for. The rows of a word are in the
// order the dispatcher carries them out.
struct pending_work_row {
    uint32_t bit;
    // Bits of the same word that the routine's work covers, cleared with it.
    uint32_t also_clears;
    // Waits, leaving the bit set, until a game is under way and no full-screen
    // display has borrowed the screen.
    bool needs_screen;
    void (*routine)();
};

constexpr int notice_work_row_count = 3;
constexpr int update_work_row_count = 13;
constexpr int redraw_work_row_count = 23;
constexpr int window_work_row_count = 11;
extern const pending_work_row notice_work_rows[notice_work_row_count];
extern const pending_work_row update_work_rows[update_work_row_count];
extern const pending_work_row redraw_work_rows[redraw_work_row_count];
extern const pending_work_row window_work_rows[window_work_row_count];

// The screen may be drawn on: a game is under way and the screen is not borrowed.
bool screen_work_allowed();

// Walks the rows in order (nothing when the word is 0): a set bit whose row
// may run now is cleared, with the row's also_clears, before its routine
// runs, so a routine that sets bits again loses none; a later row's bit set
// by a routine runs in the same pass, an earlier row's waits for the next.
void carry_out_pending_rows(uint32_t& word, const pending_work_row* rows, int count);

void apply_notice_flags();
void apply_update_flags();
void apply_redraw_flags();
// First drops the bits that no existing terminal shows, and those of
// contents that nothing draws.
void apply_window_flags();
// Updates, redraws and windows, each only when its word is not 0; notices
// are left to the game loop.
void apply_pending_screen_work();

// Routines of the rows that are more than one call, or a call with a value.
void refresh_character_sheet_windows();     // refresh_character_windows, page 0
void refresh_character_abilities_windows(); // refresh_character_windows, page 2
void refresh_monsters_with_distances(); // refresh_all_monsters, distances recomputed
void refresh_monsters_in_place();       // refresh_all_monsters, distances kept
void wipe_main_screen();                // the message line and the whole screen
void draw_status_line();                // every field of the bottom row
void draw_side_panel_and_time();

// Random quests (records 40..44) that were taken at birth.
int count_random_quests();
