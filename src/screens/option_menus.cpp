/*
 * Runs the option screens: the main menu turns a key or the cursor position into an entry, and the
 * entry opens an editor with its own draw-and-read loop. The editors share the row drawing, the
 * key tests and the wrapping cursor, and write straight through the variable pointers of the
 * option tables. A change therefore holds at once, and ESC leaves without undoing it. Cheats also
 * leave a lasting mark in not_scoring_flags, and the window page compares its masks with a copy
 * made on entry to find the terminals to clear. Options can also be saved to a preference file or
 * changed by a typed preference line.
 */
#include "screens/option_menus.h"

#include <cstdio>
#include <cstring>

#include "autopick/pickup_rule_editor.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/file_rewrite.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/front_end_services.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "persist/play_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "world/grid_directions.h"

namespace {

// Size of the row arrays; the loops that collect a page stop here, so further options of that page
// would not be shown.
constexpr int page_row_max = 24;
// The column of the yes or no: the description is padded to 48 and followed by a colon and a
// space, and 48 + 2 = 50.
constexpr int cursor_column = 50;

// draw_text_attr shows it white without use_color.
uint8_t row_colour(bool current) {
    return current ? colour_light_blue : colour_white;
}

void place_cursor(int column, int row) {
    // Erasing zero cells changes no text and serves to put the cursor there. Skipped when there is
    // no terminal or it is too narrow for the column.
    if (current_term && current_term->width > column) term_erase_cells(column, row, 0);
}

// One option's line: its description, yes or no, and its name (cut to 19
// bytes on the table's pages, whole on the side pages).
void draw_option_row(const option_entry& option, int row, bool current, bool whole_name) {
    char line[192];
    // Both words fill six columns, so the name keeps its place and a redrawn row covers the old
    // word completely.
    format_into(line, sizeof line, whole_name ? "%-48s: %s  (%s)" : "%-48s: %s  (%.19s)", option.description,
                *option.variable ? "はい  " : "いいえ", option.name);
    draw_text_attr(row_colour(current), line, row, 0);
}

bool is_up_key(int key) { return key == '-' || key == '8'; }
bool is_down_key(int key) { return key == '\n' || key == '\r' || key == ' ' || key == '2'; }
bool is_set_key(int key) { return key == 'y' || key == 'Y' || key == '6'; }
bool is_clear_key(int key) { return key == 'n' || key == 'N' || key == '4'; }
bool is_toggle_key(int key) { return key == 't' || key == 'T'; }

// The remainder of a negative number is negative in C++, hence the added count: for -1 of 8 it is
// -1, then 7, and the last remainder keeps 7. The count must not be 0.
int wrapped(int value, int count) { return ((value % count) + count) % count; }

// The screen row of the page's i-th option: on the two pages whose later
// options depend on the first ones, a note stands between them.
int page_row(int page, int i) {
    // Options 0 to 2 stand on rows 2 to 4 and option 3 on row 8, which leaves rows 5 to 7 free for
    // the note on row 6.
    if ((page == 7 || page == 9) && i >= 3) return i + 5;
    return i + 2;
}

const char* page_note(int page) {
    if (page == 7) return "以下のオプションは、簡易自動破壊を使用するときのみ有効";
    if (page == 9) return "以下のオプションは、プレイ記録するときのみ有効";
    return nullptr;
}

// Draws over the lower rows of the main menu, which is redrawn on return. A digit takes effect at
// once, and ESC just ends the loop.
void run_delay_editor() {
    erase_rows_from(17);
    draw_text("コマンド: 基本ウェイト量", 18, 0);
    for (;;) {
        char line[64];
        const int factor = base_delay_factor;
        // The wait is the cube of the factor: 5 gives 125 milliseconds and 9 gives 729.
        format_into(line, sizeof line, "現在のウェイト: %d (%dミリ秒)", factor, factor * factor * factor);
        term_erase_cells(0, 22, 255);
        draw_text(line, 22, 0);
        term_erase_cells(0, 20, 255);
        draw_text("ウェイト (0-9) ESCで決定: ", 20, 0);
        const int key = wait_key();
        if (key == key_escape) return;
        if (key >= '0' && key <= '9') base_delay_factor = static_cast<uint8_t>(key - '0');
        else error_bell();
    }
}

// The main menu's entries.
struct menu_entry {
    // Must be a small letter or a digit, because the menu lowers the typed key before comparing;
    // drawing turns it into a capital.
    char key;
    const char* label;
    // The screen row, given apart from the position in the table so that blank rows can separate
    // the groups.
    int row;
};

// The cheat entry must stay last: the menu hides it by showing one entry fewer.
constexpr menu_entry main_menu_entries[] = {
    {'1', "    キー入力     オプション", 3},
    {'2', "    画面出力     オプション", 4},
    {'3', "  ゲームプレイ   オプション", 5},
    {'4', "  行動中止関係   オプション", 6},
    {'5', "     効率化      オプション", 7},
    {'6', "  簡易自動破壊   オプション", 8},
    {'7', "      警告       オプション", 9},
    {'r', "   プレイ記録    オプション", 10},
    {'p', "自動拾いエディタ", 12},
    {'d', " 基本ウェイト量", 13},
    {'a', "   自動セーブ    オプション", 14},
    {'w', "ウィンドウフラグ", 15},
    {'s', "   設定の保存   ", 16},
    {'b', "      初期       オプション", 18},
    {'c', "      詐欺       オプション", 19},
};
constexpr int main_menu_size = sizeof main_menu_entries / sizeof main_menu_entries[0];

// Both conversions touch ASCII letters alone and hand back other codes unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

void draw_main_menu(int shown, int current) {
    term_clear_screen();
    draw_text("[ オプションの設定 ]", 1, 0);
    for (int i = 0; i < shown; ++i) {
        const menu_entry& e = main_menu_entries[i];
        char line[64];
        format_into(line, sizeof line, "(%c) %s", upper(e.key), e.label);
        // The current entry stands out even without use_color.
        term_put_string_at(5, e.row, -1, i == current ? colour_light_blue : colour_white, line);
    }
    draw_text("<方向>で移動, Enterで決定, ESCでキャンセル: ", 21, 0);
}

// The menu key is not the page number: '6' opens page 7, 'r' page 9 and 'F' page 8, while '7' has
// an editor of its own that collects page 10.
void run_main_menu_entry(char key) {
    switch (key) {
    case '1': edit_option_page(1, "キー入力オプション"); break;
    case '2': edit_option_page(2, "画面出力オプション"); break;
    case '3': edit_option_page(3, "ゲームプレイ・オプション"); break;
    case '4': edit_option_page(4, "行動中止関係のオプション"); break;
    case '5': edit_option_page(5, "効率化オプション"); break;
    case '6': edit_option_page(7, "簡易自動破壊オプション"); break;
    case '7': edit_warning_options(); break;
    case 'r': edit_option_page(9, "プレイ記録オプション"); break;
    case 'p': run_pickup_rule_editor(); break;
    case 'd': run_delay_editor(); break;
    case 'a': edit_autosave_options(); break;
    case 'w':
        edit_window_flags();
        // Set on each return from the window page, whether a mask was changed or not.
        player.window_flags |= 0xdfdf;
        break;
    case 's':
        save_option_defaults();
        break;
    case 'b':
        // The title follows the two flags that edit_option_page also tests, together with
        // game_under_way, when it decides whether the page may be changed.
        edit_option_page(option_page_birth,
                         wizard_mode && allow_debug_opts ? "初期オプション" : "初期オプション(参照のみ)");
        break;
    case 'c': edit_cheat_options(); break;
    case 'F': edit_option_page(8, "ゲーム難易度オプション"); break;
    default: break;
    }
}

// The no-score value of a cheat row.
uint16_t no_score_value(const option_entry& option) {
    // Puts the word in the high byte and the bit in the low one: word 1 with bit 2 gives 0x0102,
    // or 258. The bit must stay below 256 to keep the two apart.
    return static_cast<uint16_t>(option.word << 8 | option.bit);
}

void set_cheat(const option_entry& option) {
    // Tested before the mark is added, so the play record gets this line for the first mark and
    // not again for later cheats.
    if (not_scoring_flags == 0 && take_notes) log_play_event("詐欺モード", 'W');
    // Bits are added here and not taken away when a cheat is turned off, so the mark outlasts the
    // option.
    not_scoring_flags |= no_score_value(option);
    *option.variable = 1;
}

// Terminal t's name on the window-flag page.
const char* term_name(int t) { return window_titles[t]; }

} // namespace

void options_menu_command() {
    show_message(nullptr);
    push_screen();

    int current = 0;
    for (;;) {
        // Worked out anew on each turn, since the flags can change while the menu is open. The
        // cheat entry is offered when the character is already marked or debug options are
        // allowed.
        const int shown = not_scoring_flags || allow_debug_opts ? main_menu_size : main_menu_size - 1;
        // Needed when the list has just become shorter: the cursor could still stand on the entry
        // now hidden.
        if (current >= shown) current = 0;
        draw_main_menu(shown, current);
        const int key = read_key_with_special_keys(1);
        if (key == key_escape) break;
        // Without the shift and control bits, an arrow key held with either still moves the
        // cursor.
        const int bare = key & ~(special_key_shift | special_key_control);
        int chosen = -1;
        if (key == '\n' || key == '\r' || key == ' ') {
            chosen = current;
        } else if (key == 'F') {
            // This entry is not in the table and needs the capital. The lookup below would lower
            // it to 'f', which matches no entry and rings the bell.
            show_message(nullptr);
            run_main_menu_entry('F');
            continue;
        } else if ((key & special_key_bits) && bare == special_key_up) {
            current = wrapped(current - 1, shown);
            continue;
        } else if ((key & special_key_bits) && bare == special_key_down) {
            current = wrapped(current + 1, shown);
            continue;
        } else if (!(key & special_key_bits)) {
            // Searches the entries shown, so the key of a hidden cheat entry is refused like an
            // unknown one.
            for (int i = 0; i < shown; ++i)
                if (main_menu_entries[i].key == lower(key)) chosen = i;
        }
        if (chosen < 0) {
            error_bell();
            continue;
        }
        // The cursor moves to an entry opened by its letter and is still there when the menu comes
        // back.
        current = chosen;
        run_main_menu_entry(main_menu_entries[chosen].key);
        show_message(nullptr);
    }

    show_message(nullptr);
    pop_screen();
    player.redraw_flags |= redraw_equipment_glyphs;
}

// Collects the options of one page in table order and edits them in place. Setting or clearing
// moves on to the next option, while toggling stays, so a repeated 't' flips the same one.
void edit_option_page(int page, const char* title) {
    // The birth options are locked once a game is under way, unless wizard mode and the debug
    // options are both on.
    const bool read_only = page == option_page_birth && game_under_way && !(wizard_mode && allow_debug_opts);
    const option_entry* rows[page_row_max];
    int count = 0;
    // The table ends at an entry whose variable is null.
    for (const option_entry* o = option_table; o->variable && count < page_row_max; ++o)
        if (o->page == page) rows[count++] = o;

    term_clear_screen();
    int k = 0;
    for (;;) {
        char header[160];
        format_into(header, sizeof header, "%s ( リターンで次へ, %sESC で決定 ) ", title,
                    read_only ? "" : "y/n でセット, ");
        term_erase_cells(0, 0, 255);
        draw_text(header, 0, 0);
        for (int i = 0; i < count; ++i) draw_option_row(*rows[i], page_row(page, i), i == k, false);
        // The note introduces the options from the fourth on, so it is left out when the page has
        // no more than three.
        if (const char* note = page_note(page); note && count > 3)
            draw_text_attr(colour_yellow, note, 6, 6);
        place_cursor(cursor_column, page_row(page, k));

        const int key = wait_key();
        if (key == key_escape) return;
        // On an empty page ESC alone does something; going further would take a remainder by 0 and
        // read a row that was not filled.
        if (count == 0) {
            error_bell();
            continue;
        }
        if (is_up_key(key)) {
            k = wrapped(k - 1, count);
        } else if (is_down_key(key)) {
            k = wrapped(k + 1, count);
        } else if (is_set_key(key) || is_clear_key(key)) {
            // A locked page ignores the key without a bell and without moving the cursor.
            if (read_only) continue;
            *rows[k]->variable = is_set_key(key) ? 1 : 0;
            k = wrapped(k + 1, count);
        } else if (is_toggle_key(key)) {
            if (read_only) continue;
            *rows[k]->variable = !*rows[k]->variable;
        } else {
            error_bell();
        }
    }
}

// Works like an option page, but turning a cheat on goes through set_cheat, which marks the
// character. Clearing resets the variable alone and leaves that mark.
void edit_cheat_options() {
    // Must match the rows of cheat_option_table, since both drawing and the wrapping cursor rely
    // on it.
    constexpr int count = 6;
    term_clear_screen();
    int k = 0;
    for (;;) {
        char header[160];
        format_into(header, sizeof header, "%s ( リターンで次へ, y/n でセット, ESC で決定 )",
                    "詐欺師は決して勝利できない！");
        draw_text(header, 0, 0);
        for (int i = 0; i < count; ++i) draw_option_row(cheat_option_table[i], i + 2, i == k, true);
        draw_text("                                 <<  注意  >>", 11, 0);
        draw_text("      詐欺オプションを一度でも設定すると、スコア記録が残らなくなります！", 12, 0);
        draw_text("      後に解除してもダメですので、勝利者を目指す方はここのオプションはい", 13, 0);
        draw_text("      じらないようにして下さい。", 14, 0);
        place_cursor(cursor_column, k + 2);

        const int key = wait_key();
        const option_entry& option = cheat_option_table[k];
        if (key == key_escape) return;
        if (is_up_key(key)) {
            k = wrapped(k - 1, count);
        } else if (is_down_key(key)) {
            k = wrapped(k + 1, count);
        } else if (is_set_key(key)) {
            set_cheat(option);
            k = wrapped(k + 1, count);
        } else if (is_clear_key(key)) {
            *option.variable = 0;
            k = wrapped(k + 1, count);
        } else if (is_toggle_key(key)) {
            // Turned on by toggling, a cheat marks the character as setting it would.
            if (*option.variable) *option.variable = 0;
            else set_cheat(option);
        } else {
            error_bell();
        }
    }
}

// Finds the current interval in the cycle and returns the one after it: 250 gives 500, and 25000
// wraps round to 0. A value that is not in the cycle, such as 300, also gives 0, so the next press
// starts from a known step.
uint16_t next_autosave_interval() {
    constexpr uint16_t cycle[] = {0, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 25000};
    constexpr int length = sizeof cycle / sizeof cycle[0];
    for (int i = 0; i < length; ++i)
        if (cycle[i] == autosave_interval) return cycle[(i + 1) % length];
    return 0;
}

void edit_autosave_options() {
    constexpr int count = 2;
    term_clear_screen();
    int k = 0;
    for (;;) {
        char line[160];
        format_into(line, sizeof line, "%s ( リターンで次へ, y/n でセット, F で頻度を入力, ESC で決定 ) ",
                    "自動セーブ");
        draw_text(line, 0, 0);
        for (int i = 0; i < count; ++i) draw_option_row(autosave_option_table[i], i + 2, i == k, true);
        format_into(line, sizeof line, "自動セーブの頻度： %d ターン毎", autosave_interval);
        term_erase_cells(0, 5, 255);
        draw_text(line, 5, 0);
        place_cursor(cursor_column, k + 2);

        const int key = wait_key();
        if (key == key_escape) return;
        if (is_up_key(key) || is_down_key(key)) {
            // With two rows, up and down both lead to the other one.
            k = 1 - k;
        } else if (is_set_key(key) || is_clear_key(key)) {
            *autosave_option_table[k].variable = is_set_key(key) ? 1 : 0;
            k = 1 - k;
        } else if (key == 'F' || key == 'f') {
            autosave_interval = next_autosave_interval();
        } else {
            error_bell();
        }
    }
}

// One cursor runs over two kinds of row: positions 0 and 1 are the hit point and mana levels, and
// from 2 on come the options of page 10, so option i has position i + 2.
void edit_warning_options() {
    const option_entry* rows[page_row_max];
    int count = 0;
    for (const option_entry* o = option_table; o->variable && count < page_row_max; ++o)
        if (o->page == 10) rows[count++] = o;
    // Pointers, so the level rows can be drawn and changed by index while the settings themselves
    // are written.
    uint8_t* const levels[2] = {&hitpoint_warning_level, &mana_warning_level};
    const int positions = count + 2;

    term_clear_screen();
    int k = 0;
    for (;;) {
        char line[160];
        format_into(line, sizeof line, "%s ( リターンで次へ, y/n でセット, ESC で決定 ) ", "警告オプション");
        draw_text(line, 0, 0);
        // Both scales are drawn again on each turn, which wipes the coloured figure left by the
        // previous level.
        draw_text("警告を行うヒットポイント  ： 10%  20%  30%  40%  50%  60%  70%  80%  90%", 3, 0);
        draw_text("警告を行うマジックポイント： 10%  20%  30%  40%  50%  60%  70%  80%  90%", 4, 0);
        for (int i = 0; i < 2; ++i) {
            format_into(line, sizeof line, "%d%%", *levels[i] * 10);
            // The figures start at column 29 and stand 5 apart, so level 1 falls on 29 and level 5
            // on 49, exactly over the matching percentage.
            draw_text_attr(k == i ? colour_light_blue : colour_yellow, line, 3 + i, *levels[i] * 5 + 24);
        }
        draw_text("《以下のオプションを使用すると、警告がより強力になります。》", 6, 0);
        for (int i = 0; i < count; ++i) draw_option_row(*rows[i], i + 8, i + 2 == k, false);
        if (k < 2) place_cursor(*levels[k] * 5 + 24, 3 + k);
        else place_cursor(cursor_column, k + 6);

        const int key = wait_key();
        if (key == key_escape) return;
        const bool lower_key = key == '4' || key == 'h';
        const bool raise_key = key == '6' || key == 'l';
        if (is_up_key(key) || key == 'k') {
            k = wrapped(k - 1, positions);
        } else if (is_down_key(key) || key == 'j') {
            k = wrapped(k + 1, positions);
        } else if (k < 2 && (lower_key || raise_key)) {
            // The level is kept from 1 to 9, or 10% to 90%, and a key at either end does nothing.
            // This branch must come before the next, because '4' and '6' also count as clear and
            // set keys and would merely move the cursor there.
            uint8_t& level = *levels[k];
            if (lower_key && level > 1) --level;
            if (raise_key && level < 9) ++level;
        } else if (k < 2 && (is_set_key(key) || is_clear_key(key) || is_toggle_key(key))) {
            k = wrapped(k + 1, positions);
        } else if (k >= 2 && (lower_key || raise_key || is_set_key(key) || is_clear_key(key))) {
            *rows[k - 2]->variable = raise_key || is_set_key(key) ? 1 : 0;
            k = wrapped(k + 1, positions);
        } else if (k >= 2 && is_toggle_key(key)) {
            *rows[k - 2]->variable = !*rows[k - 2]->variable;
            // Unlike on the ordinary option pages, toggling here also moves on.
            k = wrapped(k + 1, positions);
        } else {
            error_bell();
        }
    }
}

// Edits a grid with contents as rows and terminals as columns; each terminal's mask has one bit
// for each content row. Changes go straight into subwindow_masks, and the terminals affected are
// cleared after ESC.
void edit_window_flags() {
    constexpr int content_rows = 16;
    uint32_t before[subwindow_term_count];
    // Kept to tell at the end which masks differ from what they were.
    std::memcpy(before, subwindow_masks, sizeof before);

    term_clear_screen();
    int y = 0, x = 0; // the content row and the terminal
    for (;;) {
        draw_text("ウィンドウ・フラグ (<方向>で移動, tでチェンジ, y/n でセット, ESC)", 0, 0);
        for (int t = 0; t < subwindow_term_count; ++t) {
            const char* name = term_name(t);
            const int width = static_cast<int>(std::strlen(name));
            // Names are centred on their column and alternate between rows 2 and 3, as the columns
            // are just 5 apart. A name 10 wide for terminal 2 starts at 45 - 5 = 40.
            draw_text_attr(t == x ? row_colour(true) : colour_white, name, 2 + (t & 1), 35 + 5 * t - width / 2);
        }
        for (int bit = 0; bit < content_rows; ++bit) {
            const char* name = subwindow_content_names[bit] ? subwindow_content_names[bit] : "(未使用)";
            term_erase_cells(0, 5 + bit, 35);
            draw_text_attr(row_colour(bit == y), name, 5 + bit, 0);
            for (int t = 0; t < subwindow_term_count; ++t) {
                const bool on = subwindow_masks[t] & (1u << bit);
                draw_text_attr(row_colour(bit == y && t == x), on ? "X" : ".", 5 + bit, 35 + 5 * t);
            }
        }
        place_cursor(35 + 5 * x, 5 + y);

        const int key = wait_key();
        if (key == key_escape) break;
        const uint32_t bit = 1u << y;
        if (key == 'n' || key == 'N') {
            // Takes away this one content and leaves the terminal's others alone.
            subwindow_masks[x] &= ~bit;
        } else if (key == 'y' || key == 'Y') {
            // Replaces the whole mask, so the terminal shows this content alone. Terminal 0 is not
            // given a content, and the key does nothing there.
            if (x > 0) subwindow_masks[x] = bit;
        } else if (key == 't' || key == 'T') {
            // Moves the content here: it is first taken from all terminals, then becomes the sole
            // one of this terminal. On terminal 0 the 16 content bits are just cleared.
            for (uint32_t& mask : subwindow_masks) mask &= ~bit;
            subwindow_masks[x] &= ~0xFFFFu;
            if (x > 0) subwindow_masks[x] = bit;
        } else if (const int d = keymap_action_digit(static_cast<uint8_t>(key)); d > 0) {
            // The letters above are tested first, so they keep their meaning here even if a keymap
            // makes them directions.
            x = wrapped(x + direction_dx[d], subwindow_term_count);
            y = wrapped(y + direction_dy[d], content_rows);
        } else {
            error_bell();
        }
    }

    term_record* const old = current_term;
    for (int t = 0; t < subwindow_term_count; ++t) {
        // Terminals that do not exist or whose mask is the same again are left untouched; the
        // others are blanked so that the former content does not linger.
        if (!window_terms[t] || subwindow_masks[t] == before[t]) continue;
        term_make_current(window_terms[t]);
        term_clear_screen();
        term_refresh();
    }
    // Clearing made other terminals current, so the one in use before must be put back.
    term_make_current(old);
}

// Writes the options of option_table as lines such as "Y:name" when on and "X:name" when off.
// Cheat and autosave options stand in tables of their own and are not written here.
bool save_option_defaults() {
    char path[1024];
    if (join_path(path, sizeof path, user_dir, "pref-opt.prf") != 0) return false;
    file_rewrite rewrite;
    if (!begin_file_rewrite(&rewrite, path)) return false;
    std::fputs("# File: pref-opt.prf\n\n# Allow the user to set various options\n\n", rewrite.stream);
    for (const option_entry* o = option_table; o->variable; ++o)
        std::fprintf(rewrite.stream, "%s:%s\n", *o->variable ? "Y" : "X", o->name);
    // The single writes are not checked; success is judged here, when the rewrite is finished.
    if (!finish_file_rewrite(&rewrite)) {
        show_message_fmt("%s に書き込めませんでした。元のファイルはそのままです。", path_for_display(path).text);
        return false;
    }
    show_message("デフォルトオプションを保存しました。");
    return true;
}

void pref_line_command() {
    show_message(nullptr);
    // One byte more than the 80 characters that can be typed, for the terminator. The line starts
    // empty, and a cancelled prompt applies nothing.
    char line[81] = "";
    if (prompt_text("設定変更コマンド: ", line, 80)) apply_pref_line(line);
}
