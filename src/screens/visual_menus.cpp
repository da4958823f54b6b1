/*
 * Runs two full-screen menus that edit tables held in memory: one the display glyphs of monster
 * races, object kinds and terrain features, the other the colour table. Each saves the screen,
 * loops on single keys until Escape and then gives the screen back. The glyph code takes a target
 * number that selects the table, so the numeric editor, the symbol editor and the dump go through
 * the same small switches. Edits are written straight into the tables, and a changed flag handed
 * down from the visual menu decides whether all terminals are redrawn at the end. Dumps write the
 * current display values between opening and closing a dump section.
 */
#include "screens/visual_menus.h"

#include <cstdlib>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "objects/flavours.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "screens/colours.h"
#include "screens/debug_commands.h"
#include "screens/dump_sections.h"
#include "screens/knowledge_browsers.h"
#include "screens/redraw_command.h"
#include "world/grid_glyphs.h"

namespace {

// The longest name the prompts accept; the buffers below add one byte for the terminator.
constexpr int file_name_length = 70;

// What the visual menu edits.
enum visual_target { target_races, target_kinds, target_features, target_count };

struct target_words {
    const char* whose;        // "モンスターの" ...
    const char* mark;         // the dump section's mark
    const char* change_title; // the numeric editor's subtitle
};

// Indexed by visual_target, so the rows must stay in the order of its enumerators.
constexpr target_words words_of[target_count] = {
    {"モンスターの", "Monster attr/chars", "モンスターの[色/文字]を変更します"},
    {"アイテムの", "Object attr/chars", "アイテムの[色/文字]を変更します"},
    {"地形の", "Feature attr/chars", "地形の[色/文字]を変更します"},
};

// The editors' places, kept until the program ends.
int current_index[target_count] = {0, 0, 0};
// An index into light_level_names, handed by address to the feature browser so that both editors
// work on one light level.
int current_light = 0;
// Eight bits wide, so it wraps from 255 to 0 and from 0 to 255, and the colour editor steps it
// without a range check.
uint8_t current_colour = 0;

// A table that is not loaded counts as empty, so a loop bounded by this count never touches a null
// array.
int count_of(int target) {
    switch (target) {
    case target_races: return race_info_array ? race_info_count : 0;
    case target_kinds: return kind_info_array ? kind_info_count : 0;
    default: return feature_info_array ? feature_info_count : 0;
    }
}

// Entries without a name are not edited; nor are features shown as another.
bool is_editable(int target, int index) {
    // The index goes into the table unchecked; the caller must have kept it below
    // count_of(target).
    switch (target) {
    case target_races: return race_info_array[index].name != 0;
    case target_kinds: return kind_info_array[index].name != 0;
    default: return feature_info_array[index].name != 0 && feature_info_array[index].mimic == index;
    }
}

// The file's glyph and the shown one of an entry (of the light level for a
// feature).
struct glyph_place {
    uint8_t file_attr;
    char file_char;
    // These two point into the loaded table, so a write through them changes the entry at once.
    uint8_t* attr;
    char* ch;
};

// Copies the file's values but takes the addresses of the display ones. The light picks one of a
// feature's glyphs and is ignored for races and kinds, which have a single glyph each.
glyph_place glyph_of(int target, int index, int light) {
    switch (target) {
    case target_races: {
        race_info& r = race_info_array[index];
        return {r.attr, r.char_, &r.display_attr, &r.display_char};
    }
    case target_kinds: {
        kind_info& k = kind_info_array[index];
        return {k.attr, k.char_, &k.display_attr, &k.display_char};
    }
    default: {
        feature_info& f = feature_info_array[index];
        return {f.attr[light], f.char_[light], &f.display_attr[light], &f.display_char[light]};
    }
    }
}

const char* glyph_marker() { return big_tile_mode ? "<< ?? >>" : "<< ? >>"; }

void draw_glyph_row(int row, const char* label, uint8_t attr, char ch) {
    char line[80];
    // The cast makes a character byte above 127 print as 128 to 255; a signed char holding 0xA0
    // would otherwise come out as -96 rather than 160.
    format_into(line, sizeof line, "%s  色 / 文字 = %3u / %3u", label, attr, static_cast<uint8_t>(ch));
    term_erase_cells(10, row, 255);
    draw_text(line, row, 10);
    draw_text(glyph_marker(), row, 40);
    // The marker starts at column 40 and its first question mark stands at column 43, so the glyph
    // is drawn over it, between the arrows.
    term_queue_big_cell(43, row, attr, ch, 0, 0);
}

void draw_entry_line(int target, int index, int light) {
    char line[160];
    switch (target) {
    case target_races:
        format_into(line, sizeof line, "モンスター = %d, 名前 = %-40.40s", index,
                    info_string(race_info_names, race_info_array[index].name));
        break;
    case target_kinds: {
        // A kind with a flavour is listed by its flavour text, any other by the name in the kind
        // table.
        const kind_info& k = kind_info_array[index];
        format_into(line, sizeof line, "アイテム = %d, 名前 = %-40.40s", index,
                    k.flavour ? flavour_text_of_kind(k.flavour) : info_string(kind_info_names, k.name));
        break;
    }
    default:
        format_into(line, sizeof line, "地形 = %d, 名前 = %s, 明度 = %s", index,
                    info_string(feature_info_names, feature_info_array[index].name), light_level_names[light]);
        break;
    }
    // The row is erased first, as a shorter line would leave the tail of the previous entry on
    // show.
    term_erase_cells(5, 17, 255);
    draw_text(line, 17, 5);
}

// The menu passes index -1, which is no entry; the numeric editor passes the entry it is working
// on. Only the feature browser also gets the light level.
void open_symbol_editor(int target, bool* changed, int index) {
    switch (target) {
    case target_races: browse_monster_races(changed, true, index); break;
    case target_kinds: browse_object_kinds(changed, true, index); break;
    default: browse_features(changed, true, index, &current_light); break;
    }
}

// A control key as its letter, an upper-case letter in lower case.
int folded_key(int key) {
    // ^N arrives as 14, and 14 - 1 + 'a' is 'n', so n, N and ^N reach the same case. The raw key
    // must be kept as well, because ask_cycle_value reads the direction from it.
    if (key >= 1 && key < 0x20) return key - 1 + 'a';
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    return key;
}

// Steps the entry with the key until an editable one; a cancelled prompt, or
// no editable entry at all, leaves the old one.
void step_entry(int target, int key) {
    const int count = count_of(target);
    int& index = current_index[target];
    const int old = index;
    // At most count steps are tried, so a table without an editable entry ends the search after
    // one full turn. With a control key each pass opens the prompt again, so the number of an
    // uneditable entry is asked for anew.
    for (int steps = 0; steps < count; ++steps) {
        if (!ask_cycle_value(key, &index, count)) break;
        if (is_editable(target, index)) return;
    }
    index = old;
}

// Redraws the entry, reads a key and applies it in place, over and over until Escape; there is no
// undo. An empty table shows only the title and returns.
void run_numeric_editor(int target, bool* changed) {
    const int count = count_of(target);
    const target_words& words = words_of[target];
    char title[128];
    format_into(title, sizeof title, "コマンド: %s", words.change_title);
    term_erase_cells(0, 15, 255);
    draw_text(title, 15, 0);
    if (count == 0) return;
    for (;;) {
        int& index = current_index[target];
        // The index is remembered between visits, so it is brought back into range before the
        // unchecked lookups below use it.
        if (index < 0 || index >= count) index = 0;
        const int light = target == target_features ? current_light : 0;
        draw_entry_line(target, index, light);
        // Taken anew on each pass, because the last key may have moved to another entry or light
        // level and the pointers belong to one glyph.
        const glyph_place glyph = glyph_of(target, index, light);
        draw_glyph_row(19, "初期値", glyph.file_attr, glyph.file_char);
        draw_glyph_row(20, "現在値", *glyph.attr, *glyph.ch);
        term_erase_cells(0, 22, 255);
        draw_text(target == target_features ? "コマンド (n/N/^N/a/A/^A/c/C/^C/l/L/^L/d/D/^D/v/V/^V): "
                                            : "コマンド (n/N/^N/a/A/^A/c/C/^C/v/V/^V): ", 22, 0);

        const int key = wait_key();
        if (key == key_escape) return;
        switch (folded_key(key)) {
        case 'n':
            // Gets the raw key, not the folded one: n steps up, N steps down and ^N asks for a
            // number.
            step_entry(target, key);
            break;
        case 'a': {
            // Edited as an int and stored back only if the prompt was not cancelled. Both ends
            // wrap: a at 255 gives 256 % 256 = 0, and A at 0 gives 255 % 256 = 255.
            int value = *glyph.attr;
            if (ask_cycle_value(key, &value, 256)) *glyph.attr = static_cast<uint8_t>(value);
            *changed = true;
            break;
        }
        case 'c': {
            // Made unsigned first, since a negative start would stay negative through the modulo
            // in ask_cycle_value.
            int value = static_cast<uint8_t>(*glyph.ch);
            if (ask_cycle_value(key, &value, 256)) *glyph.ch = static_cast<char>(value);
            *changed = true;
            break;
        }
        case 'l':
            // Changes which of the three glyphs is shown and edited, not a glyph itself, so the
            // changed flag is left alone.
            if (target == target_features) ask_cycle_value(key, &current_light, 3);
            break;
        case 'd':
            if (target != target_features) break;
            // Gets the feature's whole display arrays rather than the glyph of the level on show.
            // Races and kinds have no light levels, so the key does nothing for them.
            derive_lighting_glyphs(feature_info_array[index].display_attr, feature_info_array[index].display_char);
            *changed = true;
            break;
        case 'v':
            open_symbol_editor(target, changed, index);
            // The browser has used the screen, so the menu is rebuilt with this editor's subtitle
            // before the loop draws the entry rows again.
            term_clear_screen();
            draw_visual_menu(words.change_title);
            break;
        default:
            break;
        }
    }
}

// The file name typed after "ファイル: " on the row, starting from the
// font preference file of the system; false when cancelled.
bool ask_file_name(int row, char* name, int size) {
    // With the system name "x" the proposal is "font-x.prf"; a null name gives "font-.prf".
    format_into(name, size, "font-%s.prf", system_name ? system_name : "");
    term_erase_cells(0, row, 255);
    draw_text("ファイル: ", row, 0);
    // One less than the buffer leaves room for the terminator: 70 characters in the 71-byte
    // buffers of the callers.
    return edit_line(name, size - 1);
}

void show_command_title(int row, const char* title) {
    char line[128];
    format_into(line, sizeof line, "コマンド: %s", title);
    term_erase_cells(0, row, 255);
    draw_text(line, row, 0);
}

// Needs a dump section already open. Writes the display glyph, not the file's: race 5 with
// attribute 1 and character 'p' gives "R:5:0x01/0x70".
void dump_race_glyphs() {
    dump_section_print("\n# モンスターの[色/文字]の設定\n\n");
    for (int i = 0; i < count_of(target_races); ++i) {
        const race_info& r = race_info_array[i];
        if (!r.name) continue;
        dump_section_print("# %s\n", info_string(race_info_names, r.name));
        dump_section_print("R:%d:0x%02X/0x%02X\n\n", i, r.display_attr, static_cast<uint8_t>(r.display_char));
    }
}

void dump_kind_glyphs() {
    dump_section_print("\n# アイテムの[色/文字]の設定\n\n");
    for (int i = 0; i < count_of(target_kinds); ++i) {
        const kind_info& k = kind_info_array[i];
        if (!k.name) continue;
        char name[object_name_size];
        if (k.flavour) {
            // A flavoured kind is described through a temporary object in its unaware form. The
            // name goes only into the comment line; the K: line refers to the kind by its index.
            object_record object{};
            init_object_from_kind(&object, i);
            describe_object(name, &object, describe_unaware_form);
        } else {
            kind_plain_name(name, sizeof name, i);
        }
        dump_section_print("# %s\n", name);
        dump_section_print("K:%d:0x%02X/0x%02X\n\n", i, k.display_attr, static_cast<uint8_t>(k.display_char));
    }
}

void dump_feature_glyphs() {
    dump_section_print("\n# 地形の[色/文字]の設定\n\n");
    for (int i = 0; i < count_of(target_features); ++i) {
        const feature_info& f = feature_info_array[i];
        // The same test as in is_editable, so a feature shown as another gets no line of its own.
        if (!f.name || f.mimic != i) continue;
        dump_section_print("# %s\n", info_string(feature_info_names, f.name));
        // Three attribute/character pairs in the order of light_level_names: standard, lit, dark.
        dump_section_print("F:%d:0x%02X/0x%02X:0x%02X/0x%02X:0x%02X/0x%02X\n\n", i, f.display_attr[0],
                           static_cast<uint8_t>(f.display_char[0]), f.display_attr[1],
                           static_cast<uint8_t>(f.display_char[1]), f.display_attr[2],
                           static_cast<uint8_t>(f.display_char[2]));
    }
}

void dump_visuals(int target) {
    const target_words& words = words_of[target];
    char title[128];
    format_into(title, sizeof title, "%s[色/文字]をファイルに書き出します", words.whose);
    show_command_title(15, title);
    char name[file_name_length + 1];
    // The order matters: the prompt fills the name that the section is then opened with. A
    // cancelled prompt or a failed opening leaves without writing glyphs.
    if (!ask_file_name(17, name, sizeof name) || !open_user_dump_section(name, words.mark)) return;
    switch (target) {
    case target_races: dump_race_glyphs(); break;
    case target_kinds: dump_kind_glyphs(); break;
    default: dump_feature_glyphs(); break;
    }
    // Success is reported only when closing the section succeeds, so the message must not move
    // ahead of the close.
    if (close_dump_section()) show_message_fmt("%s[色/文字]をファイルに書き出しました。", words.whose);
}

// Called after the colour table may have changed, by a loaded file or by the editor; the request
// goes to the terminal before the refresh.
void tell_front_end_and_refresh() {
    term_send_request(hook_react, 0);
    term_refresh();
}

void dump_colours() {
    show_command_title(8, "カラーの設定をファイルに書き出します");
    char name[file_name_length + 1];
    if (!ask_file_name(10, name, sizeof name) || !open_user_dump_section(name, "Colors")) return;
    dump_section_print("\n# カラーの設定\n\n");
    for (int i = 0; i < colour_count; ++i) {
        const colour_entry& c = colour_table[i];
        // An entry whose four values are all zero gets no line.
        if (!c.kind && !c.red && !c.green && !c.blue) continue;
        // The bound is tested before the lookup, since the colour table may be longer than the
        // list of names.
        dump_section_print("# カラー '%s'\n", i < colour_code_count ? colour_names[i] : "未知");
        dump_section_print("V:%d:0x%02X:0x%02X:0x%02X:0x%02X\n\n", i, c.kind, c.red, c.green, c.blue);
    }
    if (close_dump_section()) show_message("カラーの設定をファイルに書き出しました。");
}

// Changes the colour table directly and shows the effect after each key; Escape leaves the values
// as they then stand.
void run_colour_editor() {
    show_command_title(8, "カラーの設定を変更します");
    for (;;) {
        erase_rows_from(10);
        // Attributes above 15 carry the terminal's own bits, so the sample
        // shows the colour the text planes can hold.
        const uint8_t sample = current_colour & attr_colour_mask;
        for (int i = 0; i < colour_code_count; ++i) {
            // Each colour takes four columns, so number 5 stands at column 20. The marks in row 20
            // all have the colour being edited, while each number in row 22 is drawn in its own
            // colour.
            term_put_string_at(4 * i, 20, -1, sample, "###");
            char number[8];
            format_into(number, sizeof number, "%3d", i);
            term_put_string_at(4 * i, 22, -1, static_cast<uint8_t>(i), number);
        }
        const colour_entry& c = colour_table[current_colour];
        char line[128];
        format_into(line, sizeof line, "カラー = %d, 名前 = %s", current_colour,
                    current_colour < colour_code_count ? colour_names[current_colour] : "未定義");
        draw_text(line, 10, 5);
        format_into(line, sizeof line, "K = 0x%02x / R,G,B = 0x%02x,0x%02x,0x%02x", c.kind, c.red, c.green,
                    c.blue);
        draw_text(line, 12, 5);
        draw_text("コマンド (n/N/k/K/r/R/g/G/b/B): ", 14, 0);

        const int key = wait_key();
        if (key == key_escape) return;
        colour_entry& e = colour_table[current_colour];
        switch (key) {
        case 'n': ++current_colour; break;
        case 'N': --current_colour; break;
        case 'k': ++e.kind; break;
        case 'K': --e.kind; break;
        case 'r': ++e.red; break;
        case 'R': --e.red; break;
        case 'g': ++e.green; break;
        case 'G': --e.green; break;
        case 'b': ++e.blue; break;
        case 'B': --e.blue; break;
        default: break;
        }
        // Runs after every key but Escape, even one that only moved to another colour.
        tell_front_end_and_refresh();
    }
}

// Clears the screen itself, unlike draw_visual_menu, whose callers here clear it first.
void draw_colour_menu() {
    term_clear_screen();
    draw_text("[ カラーの設定 ]", 2, 0);
    draw_text("(1) ユーザー設定ファイルのロード", 4, 5);
    draw_text("(2) カラーの設定をファイルに書き出す", 5, 5);
    draw_text("(3) カラーの設定を変更する", 6, 5);
    draw_text("コマンド: ", 8, 0);
}

} // namespace

const char* const light_level_names[3] = {"標準色", "明色", "暗色"};

bool ask_cycle_value(int key, int* value, int count) {
    // An empty range leaves the value as it is and does not count as cancelled; this also keeps
    // the modulo below from dividing by zero.
    if (count <= 0) return true;
    if (key >= 0 && key < 0x20) {
        char prompt[40];
        format_into(prompt, sizeof prompt, "Input new number(0-%d): ", count - 1);
        // Holds four characters and the terminator, enough for 9999 or 0xFF.
        char text[5];
        format_into(text, sizeof text, "%d", *value);
        if (!prompt_text(prompt, text, 4)) return false;
        char* end = nullptr;
        const long n = std::strtol(text, &end, 0);
        // When strtol finds no number, end stays at text and the value is kept. What follows a
        // number is ignored, so "12x" is taken as 12.
        if (end != text && n >= 0 && n < count) *value = static_cast<int>(n);
        return true;
    }
    // Stepping down is done by adding count - 1, which keeps the sum from going below zero: with
    // count 3 and value 0, (0 + 2) % 3 is 2. The value must not be negative at the start.
    const int step = key >= 'A' && key <= 'Z' ? count - 1 : 1;
    *value = (*value + step) % count;
    return true;
}

void draw_visual_menu(const char* subtitle) {
    static constexpr const char* entries[] = {
        "(0) ユーザー設定ファイルのロード",
        "(1) モンスターの 色/文字 をファイルに書き出す",
        "(2) アイテムの   色/文字 をファイルに書き出す",
        "(3) 地形の       色/文字 をファイルに書き出す",
        "(4) モンスターの 色/文字 を変更する (数値操作)",
        "(5) アイテムの   色/文字 を変更する (数値操作)",
        "(6) 地形の       色/文字 を変更する (数値操作)",
        "(7) モンスターの 色/文字 を変更する (シンボルエディタ)",
        "(8) アイテムの   色/文字 を変更する (シンボルエディタ)",
        "(9) 地形の       色/文字 を変更する (シンボルエディタ)",
        "(R) 画面表示方法の初期化",
    };
    draw_text("[ 画面表示の設定 ]", 1, 0);
    // The eleven entries fill rows 3 to 13, above the command line in row 15; more than one
    // further entry would run into it.
    int row = 3;
    for (const char* entry : entries) draw_text(entry, row++, 5);
    if (subtitle) show_command_title(15, subtitle);
    else draw_text("コマンド: ", 15, 0);
}

void visual_menu_command() {
    show_message(nullptr);
    push_screen();
    // Gathers changes over the whole visit and is read once, after the loop.
    bool changed = false;
    for (;;) {
        term_clear_screen();
        draw_visual_menu(nullptr);
        const int key = wait_key();
        if (key == key_escape) break;
        switch (key) {
        case '0': {
            show_command_title(15, "ユーザー設定ファイルのロード");
            char name[file_name_length + 1];
            if (ask_file_name(17, name, sizeof name)) {
                load_pref_file_pref_then_user(name);
                // A preference file may alter glyphs in the tables, so an accepted name counts as
                // a change.
                changed = true;
            }
            break;
        }
        case '1': dump_visuals(target_races); break;
        case '2': dump_visuals(target_kinds); break;
        case '3': dump_visuals(target_features); break;
        case '4': run_numeric_editor(target_races, &changed); break;
        case '5': run_numeric_editor(target_kinds, &changed); break;
        case '6': run_numeric_editor(target_features, &changed); break;
        case '7': open_symbol_editor(target_races, &changed, -1); break;
        case '8': open_symbol_editor(target_kinds, &changed, -1); break;
        case '9': open_symbol_editor(target_features, &changed, -1); break;
        case 'R':
        case 'r':
            restore_default_visuals();
            show_message("画面上の[色/文字]を初期値にリセットしました。");
            changed = true;
            break;
        default:
            error_bell();
            break;
        }
        show_message(nullptr);
    }
    show_message(nullptr);
    pop_screen();
    // Must follow pop_screen, or the saved screen would bring the old glyphs back over the redrawn
    // map.
    if (changed) redraw_all_terms();
}

// Needs no changed flag: loading a file and editing a colour each notify the terminal as they
// happen.
void colour_menu_command() {
    show_message(nullptr);
    push_screen();
    for (;;) {
        draw_colour_menu();
        const int key = wait_key();
        if (key == key_escape) break;
        switch (key) {
        case '1': {
            show_command_title(8, "ユーザー設定ファイルをロードします");
            char name[file_name_length + 1];
            if (ask_file_name(10, name, sizeof name)) {
                load_pref_file_pref_then_user(name);
                tell_front_end_and_refresh();
            }
            break;
        }
        case '2': dump_colours(); break;
        case '3': run_colour_editor(); break;
        default: error_bell(); break;
        }
        show_message(nullptr);
    }
    show_message(nullptr);
    pop_screen();
}
