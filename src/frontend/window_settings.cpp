/*
 * Loads the program's settings and each window's layout from an INI file and writes them back. One
 * table describes the keys of a window's section: which windows have them, how a number is brought
 * into range and in what order they are read. Reading and writing reach the plain number fields
 * through number_field, so both directions share one mapping. make_settings_file_path must run
 * first, since save_settings fails on an empty path. Loading fills the window records; saving asks
 * a live window for its position and state, and skips windows that were not made.
 */
#include "frontend/window_settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "foundation/gamma.h"
#include "frontend/game_windows.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "platform/profile_file.h"

char settings_file_path[1024] = "";

namespace {

constexpr const char* general_section = "Dravund";
constexpr const char* default_font = "ＭＳ ゴシック";
constexpr const char* default_wallpaper = "bg.bmp";
constexpr int font_name_size = 128;

enum window_key : int {
    key_visible,
    key_font,
    key_bizarre,
    key_font_width,
    key_font_height,
    key_font_weight,
    key_tile_width,
    key_tile_height,
    key_columns,
    key_rows,
    key_maximised,
    key_position_x,
    key_position_y,
    key_position_fix,
};

enum key_windows : uint8_t { all_windows, main_only, sub_only };

// How a number read for a key is taken: brought into low..high, only its low
// byte, or as a flag that any non-zero value sets.
enum key_value : uint8_t { value_clamped, value_low_byte, value_flag };

// A key of a window's section.
struct window_key_row {
    window_key key;
    const char* name;
    key_windows windows;
    key_value value;
    int32_t low, high; // for value_clamped
};

// In the order they are read. The ranges keep a window that can be made from
// any file: a font no larger than 128 pixels and of a weight the toolkit
// knows, cells and terminals within a byte, positions on a 16-bit screen.
constexpr window_key_row window_keys[] = {
    {key_visible, "Visible", sub_only, value_flag, 0, 0},
    {key_font, "Font", all_windows, value_clamped, 0, 0},
    {key_bizarre, "Bizarre", all_windows, value_flag, 0, 0},
    {key_font_width, "FontWid", all_windows, value_clamped, 0, 128},
    {key_font_height, "FontHgt", all_windows, value_clamped, 0, 128},
    {key_font_weight, "FontWgt", all_windows, value_clamped, 0, 1000},
    {key_tile_width, "TileWid", all_windows, value_clamped, 0, 255},
    {key_tile_height, "TileHgt", all_windows, value_clamped, 0, 255},
    {key_columns, "NumCols", all_windows, value_clamped, 1, 255},
    {key_rows, "NumRows", all_windows, value_clamped, 1, 255},
    {key_maximised, "Maximized", main_only, value_low_byte, 0, 0},
    {key_position_x, "PositionX", all_windows, value_clamped, -32768, 32767},
    {key_position_y, "PositionY", all_windows, value_clamped, -32768, 32767},
    {key_position_fix, "PositionFix", sub_only, value_low_byte, 0, 0},
};

// The order they are written in.
constexpr window_key write_order[] = {
    key_visible,     key_font,        key_font_width, key_font_height, key_font_weight,
    key_bizarre,     key_tile_width,  key_tile_height, key_columns,    key_rows,
    key_maximised,   key_position_x,  key_position_y,  key_position_fix,
};

const window_key_row& row_of(window_key k) {
    for (const window_key_row& row : window_keys)
        if (row.key == k) return row;
    // Not reached for the keys of write_order, since each of them has a row in window_keys; a key
    // added to that list needs a row as well.
    return window_keys[0];
}

bool applies(const window_key_row& row, int index) {
    // main_only goes with index 0 and sub_only with the other windows. For window 3, sub_only
    // gives false == false, so the key applies; main_only gives true == false, and it does not.
    return row.windows == all_windows || (row.windows == main_only) == (index == 0);
}

void section_name(char* out, int size, int index) { format_into(out, size, "Term-%d", index); }

// The plain int32_t fields, shared by reading and writing. Both callers use the result without a
// test for null, so a new key needs either a case here or a case of its own in read_window and
// value_to_write.
int32_t* number_field(front_end_window& fe, window_key k) {
    switch (k) {
    case key_font_width: return &fe.font_spec.width;
    case key_font_height: return &fe.font_spec.height;
    case key_font_weight: return &fe.font_spec.weight;
    case key_tile_width: return &fe.cell_width;
    case key_tile_height: return &fe.cell_height;
    case key_columns: return &fe.columns;
    case key_rows: return &fe.rows;
    case key_position_x: return &fe.position_x;
    case key_position_y: return &fe.position_y;
    default: return nullptr;
    }
}

// The key's default for this window as it stands before the key is read.
int default_of(const front_end_window& fe, window_key k) {
    switch (k) {
    case key_visible: return fe.visible;
    case key_bizarre: return fe.bizarre;
    case key_font_width: return 0;
    case key_font_height: return 15;
    case key_font_weight: return 0;
    // This works because FontWid and FontHgt stand before TileWid and TileHgt in window_keys. A
    // section with FontWid=8 and no TileWid gets cells 8 wide.
    case key_tile_width: return fe.font_spec.width; // as just read
    case key_tile_height: return fe.font_spec.height;
    case key_columns: return fe.columns;
    case key_rows: return fe.rows;
    case key_position_x: return fe.position_x;
    case key_position_y: return fe.position_y;
    default: return 0;
    }
}

void read_window(int index) {
    front_end_window& fe = front_end_windows[index];
    char section[16];
    section_name(section, sizeof section, index);
    const char* path = settings_file_path;

    for (const window_key_row& row : window_keys) {
        if (!applies(row, index)) continue;
        if (row.key == key_font) {
            char name[font_name_size];
            profile_read_string(path, section, row.name, default_font, name, sizeof name);
            if (fe.font_name) free_string(fe.font_name);
            fe.font_name = duplicate_string(name);
            continue;
        }
        int v = profile_read_int(path, section, row.name, default_of(fe, row.key));
        // NumCols=300 becomes 255 and NumCols=0 becomes 1; Maximized=257 keeps its low byte, 1; a
        // flag of 256 becomes 1, where a bare cast to uint8_t would have made it 0. A default
        // taken for a missing key goes through the same step.
        switch (row.value) {
        case value_clamped: v = std::clamp(v, row.low, row.high); break;
        case value_low_byte: v &= 0xFF; break;
        case value_flag: v = v != 0; break;
        }
        switch (row.key) {
        case key_visible: fe.visible = uint8_t(v); break;
        case key_bizarre: fe.bizarre = uint8_t(v); break;
        case key_maximised: main_window_maximised = uint8_t(v); break;
        case key_position_fix: fe.keep_on_top = uint8_t(v); break;
        default: *number_field(fe, row.key) = v; break;
        }
    }
}

// The number a key of a made window is written from.
int value_to_write(int index, window_key k) {
    // The window must exist, because its state and position are asked of fe.window;
    // save_window_settings returns early for one that does not.
    front_end_window& fe = front_end_windows[index];
    switch (k) {
    case key_visible: return fe.visible;
    case key_bizarre: return fe.bizarre;
    // The main window's size comes from main_normal_columns and main_normal_rows, so a change to
    // its columns field alone does not reach the file.
    case key_columns: return index == 0 ? main_normal_columns : fe.columns;
    case key_rows: return index == 0 ? main_normal_rows : fe.rows;
    case key_maximised: return window_current_state(fe.window) == window_state_maximised;
    case key_position_x:
    case key_position_y: {
        int x, y;
        // Asked of the window itself, so a move is saved even if position_x and position_y still
        // hold what was read.
        window_position(fe.window, &x, &y);
        return k == key_position_x ? x : y;
    }
    case key_position_fix: return fe.keep_on_top;
    default: return *number_field(fe, k);
    }
}

} // namespace

void make_settings_file_path(const char* program_path) {
    char* out = settings_file_path;
    int size = int(sizeof settings_file_path);
    out[0] = 0;
    int n = int(std::strlen(program_path));
    // Setting bit 0x20 turns a capital into its small letter, so .EXE and .exe both match. That
    // ending is replaced, while any other name is kept whole: "game.exe" and "game" both give
    // "game.INI".
    if (n >= 4 && program_path[n - 4] == '.' && (program_path[n - 3] | 0x20) == 'e' &&
        (program_path[n - 2] | 0x20) == 'x' && (program_path[n - 1] | 0x20) == 'e')
        n -= 4;
    // The 5 bytes are .INI and its zero, so n may be at most 1019 in the 1024-byte buffer. A
    // longer path leaves the empty string set above.
    if (n + 5 > size) return;
    std::memcpy(out, program_path, size_t(n));
    std::memcpy(out + n, ".INI", 5);
}

void load_settings() {
    const char* path = settings_file_path;
    if (profile_is_not_a_file(path)) log_formatted(not_a_regular_file, path_for_display(path).text);
    // A number without a tile set is kept: applying it fails to load a set
    // and turns the tiles off (load_tiles, react_to_settings).
    graphics_wanted = uint8_t(profile_read_int(path, general_section, "Graphics", 0));
    // Both start alike; save_settings writes big_tile_pending, so a change that is not yet in
    // force is kept for the next run.
    big_tile_pending = big_tile_mode = uint8_t(profile_read_int(path, general_section, "Bigtile", 0));
    // Only the wish is set here; sound_active follows when apply_sound_setting runs.
    sound_wanted = profile_read_int(path, general_section, "Sound", 0) != 0;
    wallpaper_setting = profile_read_int(path, general_section, "BackGround", 0);
    profile_read_string(path, general_section, "BackGroundBitmap", default_wallpaper,
                        wallpaper_path, sizeof wallpaper_path);
    gamma_setting = profile_read_int(path, general_section, "Gamma", 0);

    for (int i = 0; i < front_end_window_count; i++) read_window(i);

    front_end_window& main = front_end_windows[0];
    // The table lets a terminal be as small as 1 by 1, but the main one needs at least 80 by 24:
    // NumCols=40 becomes 80, while 100 stays.
    main.columns = std::max(main.columns, int32_t(80));
    main.rows = std::max(main.rows, int32_t(24));
}

bool save_settings() {
    const char* path = settings_file_path;
    // The first write that fails stops the rest, and the player hears of it
    // once: the next start would silently bring back the old settings.
    bool ok = path[0] && profile_write_int(path, general_section, "Graphics", graphics_wanted) &&
              profile_write_int(path, general_section, "Bigtile", big_tile_pending) &&
              profile_write_int(path, general_section, "Sound", sound_wanted) &&
              profile_write_int(path, general_section, "BackGround", wallpaper_setting) &&
              profile_write_string(path, general_section, "BackGroundBitmap",
                                   wallpaper_path[0] ? wallpaper_path : default_wallpaper);
    // A window that was not made is passed over, so nothing is written to its section.
    for (int i = 0; ok && i < front_end_window_count; i++)
        if (front_end_windows[i].window) ok = save_window_settings(i);
    if (!ok) log_formatted("設定ファイル'%s'に書き込めません。設定は保存されませんでした。",
                           path_for_display(path).text);
    return ok;
}

bool save_window_settings(int index) {
    // Nothing to save counts as success, so that a caller does not take it for a failed write.
    if (index < 0 || index >= front_end_window_count || !front_end_windows[index].window) return true;
    front_end_window& fe = front_end_windows[index];
    char section[16];
    section_name(section, sizeof section, index);
    for (window_key k : write_order) {
        const window_key_row& row = row_of(k);
        if (!applies(row, index)) continue;
        // The font is saved from font_spec.face, not from the font_name that read_window filled;
        // an empty face is written as the default font.
        bool written = k == key_font
                           ? profile_write_string(settings_file_path, section, row.name,
                                                  fe.font_spec.face[0] ? fe.font_spec.face : default_font)
                           : profile_write_int(settings_file_path, section, row.name,
                                               value_to_write(index, k));
        if (!written) return false;
    }
    return true;
}
