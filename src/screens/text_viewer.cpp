/*
 * Shows a text file page by page and lets the reader move, search, highlight, save a copy and
 * follow links. The file is first read whole into a viewer_state, which splits control lines (menu
 * entries and anchors) from shown lines. A key loop then clamps the position, redraws the screen
 * and acts on one key. Links, typed names and the key help open a nested call with its own state,
 * so coming back finds the old position. The result steers the nesting: true goes back one level,
 * false makes the calling viewers close as well.
 */
#include "screens/text_viewer.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "player/player_record.h"
#include "screens/player_files.h"

namespace {

constexpr int menu_entry_count = 62;
constexpr int anchor_limit = 1024;
constexpr int link_name_size = 32; // 31 characters and the terminator
constexpr int edit_text_max = 80;
constexpr char control_prefix[] = "***** ";
// Must stay the length of control_prefix, since it sets both the compared bytes and where the
// control text begins.
constexpr int control_prefix_length = 6;
constexpr char colour_marker[] = "[[[[";

struct viewer_anchor {
    char name[link_name_size];
    int line;
};

// The position may run out of range while a key is handled; the next pass of the key loop clamps
// it before drawing. Line numbers count from 0 and leave out control lines.
struct viewer_state {
    char path[1024];
    char caption[1200];
    std::vector<std::string> lines; // the shown lines only
    int top = 0;
    int page = 20;
    bool is_menu = false;
    char menu[menu_entry_count][link_name_size] = {};
    std::vector<viewer_anchor> anchors;
    // Kept in lower case, like highlight, because lines are lowered before they are compared. The
    // two are separate, so clearing the highlight keeps the last search as the next default.
    char search[edit_text_max + 1] = "";
    char highlight[edit_text_max + 1] = "";
};

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The menu entry of key k: digits 0-9, letters their code minus 55; -1 when
// outside the table.
int menu_slot(int k) {
    // 'A' gives 65 - 55 = 10 and 'Z' 35, while 'a' gives 42 and 't' 61, the last slot; 'u' to 'z'
    // fall outside and give -1. Upper and lower case are therefore different entries.
    int slot = -1;
    if (k >= '0' && k <= '9') slot = k - '0';
    else if ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z')) slot = k - 55;
    return slot >= 0 && slot < menu_entry_count ? slot : -1;
}

void read_control_line(viewer_state& v, const char* line) {
    const char* p = line + control_prefix_length;
    if (p[0] == '[' && is_ascii_alnum(p[1])) {
        // Set even when the rest of the line is malformed or the key has no slot. "***** [A]
        // x.txt" stores "x.txt" in slot 10; a later line for the same key replaces it.
        v.is_menu = true;
        const int slot = menu_slot(static_cast<unsigned char>(p[1]));
        if (p[2] == ']' && p[3] == ' ' && slot >= 0) copy_text_bounded(v.menu[slot], p + 4, link_name_size);
        return;
    }
    const size_t length = std::strlen(p);
    // For "<abc>" the length is 5 and the name is the 3 bytes between the brackets. The minimum of
    // 2 keeps length - 2 from going below zero.
    if (p[0] == '<' && length >= 2 && p[length - 1] == '>' && v.anchors.size() < anchor_limit) {
        viewer_anchor a{};
        const std::string name(p + 1, length - 2);
        copy_text_bounded(a.name, name.c_str(), link_name_size);
        // The index the next shown line will get. An anchor at the end of the file points one past
        // the last line, which the viewer's clamp brings back into range.
        a.line = static_cast<int>(v.lines.size());
        v.anchors.push_back(a);
    }
}

// Reads the whole file at path: the shown lines, the menu and the anchors.
bool load_viewer_file(viewer_state& v, const char* path) {
    FILE* stream = open_file_stream(path);
    // A failed open leaves the state as it was, so the caller can try another folder with it.
    if (!stream) return false;
    v.lines.clear();
    v.anchors.clear();
    v.is_menu = false;
    std::memset(v.menu, 0, sizeof v.menu);
    char buffer[1024];
    while (read_text_line(stream, buffer, sizeof buffer) != text_line_end) {
        if (std::strncmp(buffer, control_prefix, control_prefix_length) == 0) read_control_line(v, buffer);
        else v.lines.emplace_back(buffer);
    }
    close_stream(stream);
    copy_text_bounded(v.path, path, sizeof v.path);
    return true;
}

// Finds the file as step 2 of opening says: under the caller's caption as
// named, else in the help folder, else in the info folder. Names looked up
// in the folders come from the player or the help files, so one that could
// leave its folder is not looked up.
bool open_viewer_file(viewer_state& v, const char* name, const char* caption) {
    // Only a call with a caption may open the name directly as a path. If that fails, the folder
    // search goes on and replaces the caption.
    if (caption) {
        copy_text_bounded(v.caption, caption, sizeof v.caption);
        if (load_viewer_file(v, name)) return true;
    }
    if (!is_safe_relative_name(name)) return false;
    struct folder_try {
        char* const* dir;
        const char* caption;
    };
    const folder_try tries[] = {{&help_dir, "ヘルプ・ファイル'%s'"}, {&info_dir, "スポイラー・ファイル'%s'"}};
    for (const folder_try& t : tries) {
        char path[1024];
        if (!*t.dir || join_path(path, sizeof path, *t.dir, name) != 0) continue;
        format_into(v.caption, sizeof v.caption, t.caption, name);
        if (load_viewer_file(v, path)) return true;
    }
    return false;
}

// The text must already be in lower case; only a copy of the line is lowered here.
bool line_contains(const std::string& line, const char* lowered_text) {
    std::string lowered = line;
    sjis_lowercase_in_place(lowered.data());
    return sjis_find_substring(lowered.c_str(), lowered_text) != nullptr;
}

// A colour switch at m: "[[[[", a colour letter and a terminator.
bool is_colour_switch(const char* m) {
    // The terminator has to be a single byte because draw_viewer_line skips exactly six: four
    // brackets, the letter and the terminator.
    return colour_letter_to_index(m[4]) >= 0 && m[5] != '\0' && sjis_char_length(m + 5) == 1;
}

const char* next_colour_switch(const char* p) {
    // After a rejected marker the search moves on one byte, not four, so a marker overlapping it
    // is still found.
    const char* m = sjis_find_substring(p, colour_marker);
    while (m && !is_colour_switch(m)) m = sjis_find_substring(m + 1, colour_marker);
    return m;
}

// Edits text on the bottom row after the label; true when confirmed.
bool edit_on_row(int row, const char* label, char* text) {
    const term_record* t = current_term;
    term_erase_cells(0, row, t ? t->width : 80);
    term_put_string_at(0, row, -1, colour_white, label);
    // The buffer must hold edit_text_max + 1 bytes and contain the default text on entry.
    return edit_line(text, edit_text_max);
}

// Copies the shown file, headed by the character's name and the caption, to
// a file of the player's naming; false when a file could not be opened.
bool save_viewer_copy(const viewer_state& v, const char* caption) {
    char name[edit_text_max + 1] = "";
    const bool confirmed = prompt_text("ファイル名: ", name, edit_text_max);
    const term_record* t = current_term;
    term_erase_cells(0, 0, t ? t->width : 80);
    // Cancelling, an empty name or a refused path counts as success, so the viewer stays open.
    if (!confirmed || !name[0]) return true;
    char path[1024];
    if (!player_output_path(name, path, sizeof path)) return true;
    // Reads the file again instead of using the lines in memory, so control lines are copied too.
    // The output is opened only once the source is open, so an unreadable source creates no file.
    FILE* in = open_file_stream(v.path);
    FILE* out = in ? open_player_output_file(path) : nullptr;
    if (!out) {
        if (in) close_stream(in);
        show_message("ファイルを開けません。");
        return false;
    }
    std::fprintf(out, "%s: %s\n\n\n", player_name, caption ? caption : v.caption);
    char buffer[1024];
    while (read_text_line(in, buffer, sizeof buffer) != text_line_end) std::fprintf(out, "%s\n", buffer);
    close_stream(in);
    if (close_stream(out) != 0) show_message("ファイルを開けません。");
    return true;
}

} // namespace

// Draws in pieces, each ending at the nearest colour mark or highlight match. With L a valid
// colour letter, "ab[[[[L|cd|ef" puts "ab" in white at column 0, "cd" in L's colour at 2 and "ef"
// in white at 4. The highlight must be in lower case.
void draw_viewer_line(const char* text, int row, const char* highlight) {
    const term_record* t = current_term;
    if (!t || !text) return;
    const int width = t->width;
    const bool highlighting = highlight && highlight[0];
    std::string lowered = text;
    if (highlighting) sjis_lowercase_in_place(lowered.data());
    const int highlight_length = highlighting ? static_cast<int>(std::strlen(highlight)) : 0;
    uint8_t colour = colour_white;
    char terminator = '\0'; // inside a coloured run: the byte that ends it
    int x = 0;
    const char* p = text;
    // x advances by bytes, so a two-byte character takes two columns. Pieces starting past the
    // right edge are dropped.
    auto draw = [&](const char* from, int n, uint8_t attr) {
        if (n <= 0 || x >= width) return;
        term_put_string_at(x, row, n, attr, from);
        x += n;
    };
    while (*p) {
        const int offset = static_cast<int>(p - text);
        const char* end = p + std::strlen(p);
        // Inside a run only its terminator counts, so a further switch there is drawn as text. A
        // run without a terminator lasts to the end of the line.
        const char* mark = terminator ? sjis_find_char(p, terminator) : next_colour_switch(p);
        const char* lit = nullptr;
        if (highlighting) {
            const char* h = sjis_find_substring(lowered.c_str() + offset, highlight);
            // Lowering in place is taken to keep byte positions, so an offset in the lowered copy
            // is valid in the original text.
            if (h) lit = text + (h - lowered.c_str());
        }
        if (mark && mark < end) end = mark;
        // A match starting at or before the mark wins, and its bytes are drawn as they stand,
        // including a mark inside it.
        if (lit && lit <= end) end = lit;
        draw(p, static_cast<int>(end - p), colour);
        p = end;
        if (lit && lit == end) {
            draw(p, highlight_length, colour_yellow);
            p += highlight_length;
        } else if (mark && mark == end) {
            if (terminator) {
                terminator = '\0';
                colour = colour_white;
                p += 1;
            } else {
                colour = static_cast<uint8_t>(colour_letter_to_index(p[4]));
                terminator = p[5];
                p += 6;
            }
        }
    }
    if (x < width) term_erase_cells(x, row, width - x);
}

bool view_text_file(const char* name, const char* caption, int, int) {
    if (!name) return true;
    std::string file = name;
    std::string tag;
    // "a.txt#b" opens "a.txt" at anchor "b". The first anchor with exactly that name is used; an
    // unknown one leaves the view at the top.
    const char* hash = sjis_find_char(name, '#');
    if (hash) {
        file.assign(name, hash - name);
        tag = hash + 1;
    }
    viewer_state v;
    if (!open_viewer_file(v, file.c_str(), caption)) {
        show_message_fmt("'%s'をオープンできません。", path_for_display(file.c_str()).text);
        show_message(nullptr);
        return true;
    }
    if (!tag.empty())
        for (const viewer_anchor& a : v.anchors)
            if (tag == a.name) {
                v.top = a.line;
                break;
            }
    const int size = static_cast<int>(v.lines.size());
    bool keep_top = false; // a found line stays the first row for one pass
    for (;;) {
        const term_record* t = current_term;
        if (!t) return true;
        const int height = t->height;
        // At height 24 a page is 20 rows, 2 to 21, with the header on row 0 and the prompt on row
        // 23. The minimum of 1 also keeps the division for the End key valid.
        v.page = height - 4 > 1 ? height - 4 : 1;
        if (!keep_top) {
            // The order matters: 5 lines with a page of 20 give -15 first, which the second test
            // raises to 0.
            if (v.top > size - v.page) v.top = size - v.page;
            if (v.top < 0) v.top = 0;
        }
        keep_top = false;
        term_clear_screen();
        for (int row = 0; row < v.page; ++row) {
            const int i = v.top + row;
            if (i < size) draw_viewer_line(v.lines[i].c_str(), row + 2, v.highlight);
            else term_erase_cells(0, row + 2, t->width);
        }
        char header[1400];
        format_into(header, sizeof header, "[%s %d.%d.%d, %s, %d/%d]", "Quorvelinth", 1, 0, 1, v.caption, v.top,
                    size);
        term_put_string_at(0, 0, -1, colour_white, header);
        if (v.is_menu) term_put_string_at(0, height - 1, -1, colour_white, "[ 番号を入力して下さい( ESCで終了 ) ]");
        else if (size > v.page)
            term_put_string_at(1, height - 1, -1, colour_white,
                               "[キー:(RET/スペース)↓ (-)↑ (?)ヘルプ使用法 (ESC)戻る]");
        else term_put_string_at(0, height - 1, -1, colour_white, "[ ESC で終了 ]");
        const int key = read_key_with_special_keys(1);
        const int page = v.page;
        switch (key) {
        case '\n': case '\r': case '2': case special_key_down:
            v.top += 1;
            break;
        case '8': case special_key_up:
            v.top = v.top > 0 ? v.top - 1 : 0;
            break;
        case ' ': case special_key_page_down:
            v.top += page;
            break;
        case special_key_page_up:
            v.top = v.top - page > 0 ? v.top - page : 0;
            break;
        case '-':
            v.top = v.top - page / 2 > 0 ? v.top - page / 2 : 0;
            break;
        case special_key_home:
            v.top = 0;
            break;
        case special_key_end:
            // With 105 lines and a page of 20 this gives 100, which the clamp lowers to 85, so the
            // last page is shown full.
            v.top = size > 0 ? (size - 1) / page * page : 0;
            break;
        case '#': {
            char text[edit_text_max + 1] = "0";
            // Takes the same zero-based number the header shows. Text that is no number gives 0,
            // and values out of range are clamped.
            if (edit_on_row(height - 1, "行: ", text)) v.top = std::atoi(text);
            break;
        }
        case '/': case 0x13: {
            char text[edit_text_max + 1];
            copy_text_bounded(text, v.search, sizeof text);
            if (!edit_on_row(height - 1, "検索: ", text)) break;
            if (!text[0]) {
                v.highlight[0] = '\0';
                break;
            }
            sjis_lowercase_in_place(text);
            copy_text_bounded(v.search, text, sizeof v.search);
            copy_text_bounded(v.highlight, text, sizeof v.highlight);
            int found = -1;
            for (int i = v.top + 1; i < size && found < 0; ++i)
                if (line_contains(v.lines[i], v.search)) found = i;
            if (found < 0) error_bell();
            else {
                v.top = found;
                keep_top = true;
            }
            break;
        }
        case '=': {
            char text[edit_text_max + 1];
            copy_text_bounded(text, v.highlight, sizeof text);
            if (!edit_on_row(height - 1, "強調: ", text)) break;
            sjis_lowercase_in_place(text);
            copy_text_bounded(v.highlight, text, sizeof v.highlight);
            break;
        }
        case '%': {
            char text[edit_text_max + 1] = "jhelp.hlp";
            if (edit_on_row(height - 1, "ファイル・ネーム: ", text) && !view_text_file(text, nullptr, 0, 0))
                return false;
            break;
        }
        case '?':
            // Keeps the key help from opening on top of itself.
            if (std::strcmp(file.c_str(), "jhelpinfo.txt") != 0 && !view_text_file("jhelpinfo.txt", nullptr, 0, 0))
                return false;
            break;
        case '|':
            // A file that could not be opened closes this viewer only, and the one below carries
            // on.
            if (!save_viewer_copy(v, caption)) return true;
            break;
        case 27: case '<':
            return true;
        case 'q': case 0x11:
            return false;
        default:
            // Reached only by keys without a case above, so '2', '8' and 'q' keep their viewer
            // meaning even in a menu file.
            if (v.is_menu && !(key & special_key_bits)) {
                const int slot = menu_slot(key);
                if (slot >= 0 && v.menu[slot][0] && !view_text_file(v.menu[slot], nullptr, 0, 0)) return false;
            }
            break;
        }
    }
}

void help_command() {
    show_message(nullptr);
    push_screen();
    // The result is ignored because there is no outer viewer left to close.
    view_text_file("jhelp.hlp", nullptr, 0, 0);
    show_message(nullptr);
    pop_screen();
}
