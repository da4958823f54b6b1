/*
 * Turns the character's name into a file base name and, where needed, into the save path. Both
 * prompts edit a copy of player_name, store it when accepted and end in validate_player_name.
 * There the order matters: the name is checked, player_base_name is made from it, and the save
 * path is then built from that new base name. The scans step over double-byte characters as pairs,
 * since a second byte can have the value of a backslash.
 */
#include "persist/character_name.h"

#include <cstring>

#include "autopick/pickup_rules.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "persist/save_state.h"
#include "player/player_record.h"

char player_base_name[player_base_name_size];

namespace {

constexpr int typed_name_max = 15;
// A pair starts at index 29 at the latest, so it ends at 30 and the terminator still fits at 31.
constexpr int base_name_pair_limit = 30;
constexpr const char* default_name = "PLAYER";
// Bytes Windows file names may not hold.
constexpr const char unsafe_file_name_bytes[] = "\"*,/:;<>?\\|";

bool is_control_byte(uint8_t b) { return b < 0x20 || b == 0x7F; }

void check_name_for_control_bytes() {
    for (const char* p = player_name; *p;) {
        const uint8_t b = static_cast<uint8_t>(*p);
        // A lead byte with nothing after it is tested as a single byte, so the scan cannot step
        // past the terminator.
        if (is_sjis_lead(b) && p[1]) {
            p += 2;
            continue;
        }
        if (is_control_byte(b)) quit_formatted("'%s' という名前は不正なコントロールコードを含んでいます。", player_name);
        ++p;
    }
}

// Dots in a row would climb out of the folder, a dot alone names the folder
// itself, and a leading '~' makes the path joiner leave the folder: each of
// those becomes '_'.
void keep_name_in_folder(char* name) {
    if (std::strcmp(name, ".") == 0 || name[0] == '~') name[0] = '_';
    for (char* p = name; *p; ++p) {
        if (is_sjis_lead(static_cast<uint8_t>(*p)) && p[1]) {
            ++p;
            continue;
        }
        // Turns "a...b" into "a__.b": the third dot then follows an underscore, so no two dots
        // stay together.
        if (p[0] == '.' && p[1] == '.') p[0] = p[1] = '_';
    }
}

void make_base_name() {
    int n = 0;
    for (const char* p = player_name; *p && n < player_base_name_size - 1; ++p) {
        const uint8_t b = static_cast<uint8_t>(*p);
        if (is_sjis_lead(b)) {
            // Stops before a pair that would not fit or lacks its second byte, so the name does
            // not end in half a character.
            if (n >= base_name_pair_limit || !p[1]) break;
            player_base_name[n++] = p[0];
            player_base_name[n++] = p[1];
            ++p;
        } else if (b >= 0xA0 && b <= 0xDF) {
            player_base_name[n++] = *p;
        } else if (b == '\\') {
            // The byte after a backslash goes with it; a backslash at the
            // very end ends the name there.
            player_base_name[n++] = '_';
            if (!p[1]) break;
            ++p;
        } else if (std::strchr(unsafe_file_name_bytes, b)) {
            player_base_name[n++] = '_';
        } else if (b >= 0x20 && b <= 0x7E) {
            player_base_name[n++] = *p;
        }
    }
    player_base_name[n] = '\0';
    keep_name_in_folder(player_base_name);
    if (n == 0) copy_text_bounded(player_base_name, default_name, player_base_name_size);
}

// A path alone gives the file name after its last slash. Without a path both come from the base
// name, even if a file name was set. Once both are set they stay, so a later rename goes on saving
// to the same file.
void set_save_path_from_base_name() {
    if (!savefile_name[0] && savefile_path[0]) {
        const char* slash = std::strrchr(savefile_path, '/');
        copy_text_bounded(savefile_name, slash ? slash + 1 : savefile_path, savefile_name_size);
    }
    if (savefile_name[0] && savefile_path[0]) return;
    copy_text_bounded(savefile_name, player_base_name, savefile_name_size);
    join_path(savefile_path, savefile_path_size, save_dir, player_base_name);
}

} // namespace

bool is_safe_file_name(const char* name) {
    // Without separators only the name itself can climb: "." or "..".
    if (!name || !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        if (is_sjis_lead(static_cast<uint8_t>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    }
    return true;
}

void validate_player_name() {
    char kept[player_base_name_size];
    // Copied first because make_base_name overwrites player_base_name, and the comparison below
    // needs the old one.
    copy_text_bounded(kept, player_base_name, sizeof kept);
    check_name_for_control_bytes();
    make_base_name();
    set_save_path_from_base_name();
    if (game_under_way && std::strcmp(kept, player_base_name) != 0) load_pickup_rules(false);
}

void ask_player_name() {
    char name[typed_name_max + 1];
    copy_text_bounded(name, player_name, sizeof name);
    show_message(nullptr);
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, "キャラクタの名前を入力して下さい: ");
    const bool accepted = edit_line(name, typed_name_max);
    term_erase_cells(0, 0, 255);
    // ESC leaves player_name untouched, even any part beyond 15 bytes that the edited copy had cut
    // off.
    if (accepted) copy_text_bounded(player_name, name, player_name_size);
    if (!player_name[0]) copy_text_bounded(player_name, default_name, player_name_size);
    validate_player_name();
}

void rename_from_sheet() {
    constexpr int field_column = 34, field_row = 1;
    erase_rows_from(22);
    draw_text("[上に名前を入力してください。ESCでデフォルト]", 23, 2);
    char name[typed_name_max + 1];
    copy_text_bounded(name, player_name, sizeof name);
    term_erase_cells(field_column, field_row, 0);
    if (edit_line(name, typed_name_max)) copy_text_bounded(player_name, name, player_name_size);
    validate_player_name();
    // The format below pads to 15 columns but does not cut, so a longer name is shortened here
    // first.
    char shown[typed_name_max + 1];
    copy_text_bounded(shown, player_name, sizeof shown);
    char field[typed_name_max + 1];
    format_into(field, sizeof field, "%-15s", shown);
    term_erase_cells(field_column, field_row, 255);
    // This helper takes the row before the column, while the terminal calls above take the column
    // first.
    draw_text_attr(use_color ? colour_light_blue : colour_white, field, field_row, field_column);
    erase_rows_from(22);
}
