#include "screens/screen_dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/info_records.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/front_end_services.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/colours.h"
#include "screens/player_files.h"
#include "screens/redraw_command.h"

namespace {

constexpr const char* text_dump_name = "dump.txt";
constexpr const char* html_template_name = "htmldump.prf";
constexpr const char* dump_written = "画面(記念撮影)をファイルに書き出しました。";
constexpr const char* dump_loaded = "ファイルに書き出された画面(記念撮影)をロードしました。";
constexpr int html_name_length = 80;
constexpr int template_line_size = 2048;
// A dump line longer than this cannot come from a terminal (at most 255 columns).
constexpr int dump_line_size = 1024;

// What the map and the side panel need to show text symbols again.
constexpr uint32_t every_screen_part = 0xF000400;

constexpr const char* default_html_header[] = {
    "<html><head>\n",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n",
    "</head><body text=\"#ffffff\" bgcolor=\"#000000\">\n",
    "<pre>",
};
constexpr const char* default_html_footer[] = {
    "</pre>\n",
    "</body>\n</html>\n",
};

int term_width() { return current_term ? current_term->width : 0; }
int term_height() { return current_term ? current_term->height : 0; }

// Draws the map with the given tile set and its visuals, carrying out the
// redraw at once.
void show_map_in_mode(uint8_t mode) {
    graphics_mode = mode;
    restore_default_visuals();
    player.redraw_flags |= every_screen_part;
    apply_pending_screen_work();
}

// The letter of a cell's colour in the dump.
char colour_letter(uint8_t attr) { return colour_letters[attr & attr_colour_mask]; }

// Every column of each row, the last one too: the map reaches it, and Windows
// left it out of the text (its dumps, a column short, load all the same).
void write_text_dump(FILE* out) {
    const int width = term_width();
    const int height = term_height();
    uint8_t a = 0;
    char c = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            term_read_cell(x, y, &a, &c);
            std::fputc(c ? c : ' ', out);
        }
        std::fputc('\n', out);
    }
    std::fputc('\n', out);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            term_read_cell(x, y, &a, &c);
            std::fputc(colour_letter(a), out);
        }
        std::fputc('\n', out);
    }
    std::fputc('\n', out);
}

// A dump that cannot be opened (a read-only or missing user folder) is told,
// not passed over in silence.
void tell_not_opened(const char* path) {
    show_message_fmt("ファイル %s を開けませんでした。", path_for_display(path).text);
    show_message(nullptr);
}

// Writes the dump file; false when it could not be made (or the player kept
// an existing one).
bool save_text_dump() {
    char path[1024];
    if (!player_output_path(text_dump_name, path, sizeof path)) return false;
    FILE* out = open_player_output_file(path);
    if (!out) {
        tell_not_opened(path);
        return false;
    }
    push_screen();
    write_text_dump(out);
    const bool written = std::fclose(out) == 0;
    if (written) {
        show_message(dump_written);
        show_message(nullptr);
    } else {
        show_message_fmt("ファイル %s を書き込めませんでした。", path_for_display(path).text);
        show_message(nullptr);
    }
    pop_screen();
    return written;
}

// Copies the template's lines strictly between a line starting with start and
// the next line starting with end (every line to the file's end without one).
// False when the template has no start line.
bool copy_template_section(FILE* tmpl, FILE* out, const char* start, const char* end) {
    if (!tmpl) return false;
    std::rewind(tmpl);
    char line[template_line_size];
    bool inside = false;
    bool found = false;
    int r;
    while ((r = read_text_line(tmpl, line, sizeof line)) != text_line_end) {
        if (!inside) {
            if (std::strncmp(line, start, std::strlen(start)) == 0) inside = found = true;
            continue;
        }
        if (std::strncmp(line, end, std::strlen(end)) == 0) break;
        std::fputs(line, out);
        std::fputc('\n', out);
    }
    return found;
}

void write_html_body(FILE* out) {
    const int width = term_width();
    const int height = term_height();
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        if (y) std::fputc('\n', out);
        for (int x = 0; x < width; ++x) {
            uint8_t a = 0;
            char c = 0;
            term_read_cell(x, y, &a, &c);
            const int colour = a & attr_colour_mask;
            if (colour != previous) {
                const colour_entry& rgb = colour_table[colour];
                std::fprintf(out, "%s<font color=\"#%02x%02x%02x\">", previous < 0 ? "" : "</font>", rgb.red,
                             rgb.green, rgb.blue);
                previous = colour;
            }
            const uint8_t b = static_cast<uint8_t>(c);
            // A pair is written whole, in the colour of its first half; half
            // of one at the right edge is a blank.
            if (is_sjis_lead(b) && x + 1 >= width) {
                std::fputc(' ', out);
                continue;
            }
            if (is_sjis_lead(b)) {
                uint8_t a2 = 0;
                char c2 = 0;
                term_read_cell(x + 1, y, &a2, &c2);
                std::fputc(c, out);
                std::fputc(c2, out);
                ++x;
                continue;
            }
            switch (b) {
            case 0: std::fputc(' ', out); break;
            case 31: std::fputc('.', out); break;
            case '&': std::fputs("&amp;", out); break;
            case '<': std::fputs("&lt;", out); break;
            case '>': std::fputs("&gt;", out); break;
            case 127: std::fputc(a == colour_light_white ? '%' : '#', out); break;
            default: std::fputc(c, out); break;
            }
        }
    }
    std::fputs("</font>", out);
}

// One line of a dump file without its line end; false at the end of the file.
// A line longer than the buffer is cut (and *cut set); the rest is skipped.
bool read_dump_line(FILE* in, std::string& line, bool* cut) {
    line.clear();
    *cut = false;
    int ch = std::fgetc(in);
    if (ch == EOF) return false;
    while (ch != EOF && ch != '\n') {
        if (static_cast<int>(line.size()) < dump_line_size) line += static_cast<char>(ch);
        else *cut = true;
        ch = std::fgetc(in);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Reads a dump into the current screen and notes the first fault found.
struct dump_reader {
    FILE* in;
    int line_number = 0;
    int fault_line = 0;
    const char* fault = nullptr;
    bool ended = false; // the file ended where a line belonged

    void note(const char* what) {
        if (!fault) {
            fault = what;
            fault_line = line_number;
        }
    }
    bool next(std::string& line) {
        bool cut = false;
        if (!read_dump_line(in, line, &cut)) {
            ++line_number;
            ended = true;
            return false;
        }
        ++line_number;
        if (cut) note("行が長すぎます");
        return true;
    }
};

// The text block: one line per row, each as long as the terminal was wide
// (or one less, from Windows), so never empty: an empty line ends it. A dump of a taller
// terminal shows its top rows, one of a shorter one all of them. The number
// of rows read.
int load_text_block(dump_reader& r) {
    const int width = term_width();
    const int height = term_height();
    std::string line;
    int rows = 0;
    for (;;) {
        if (!r.next(line)) {
            r.note("色の部分がありません");
            return rows;
        }
        if (line.empty()) return rows;
        if (rows >= height) {
            ++rows;
            continue;
        }
        const int y = rows++;
        const int n = static_cast<int>(line.size()) < width ? static_cast<int>(line.size()) : width;
        for (int x = 0; x < n; ++x) {
            const uint8_t b = static_cast<uint8_t>(line[x]);
            if (is_sjis_lead(b)) {
                if (x + 1 < n && line[x + 1] != 0) {
                    term_put_string_at(x, y, 2, colour_white, line.c_str() + x);
                    ++x;
                } else {
                    // Half a pair: the rest of it did not fit or is missing.
                    term_queue_cell(x, y, colour_white, ' ', 0, 0);
                }
                continue;
            }
            term_queue_cell(x, y, colour_white, b ? static_cast<char>(b) : ' ', 0, 0);
        }
    }
}

// The colour block: a letter per cell, one line per row of the text block.
void load_colour_block(dump_reader& r, int rows) {
    const int width = term_width();
    const int height = term_height();
    std::string line;
    for (int y = 0; y < rows; ++y) {
        if (!r.next(line)) {
            r.note("色の行が足りません");
            return;
        }
        if (y >= height) continue;
        int colour = 0;
        const int n = static_cast<int>(line.size()) < width ? static_cast<int>(line.size()) : width;
        for (int x = 0; x < n; ++x) {
            const int index = colour_letter_to_index(line[x]);
            if (index >= 0) colour = index;
            else r.note("色でない文字があります");
            uint8_t a = 0;
            char c = 0;
            term_read_cell(x, y, &a, &c);
            if (a & attr_pair_second) continue; // took the colour of its first half
            const uint8_t shown = use_color ? static_cast<uint8_t>(colour) : colour_white;
            if (a & attr_pair_first) {
                char pair[2];
                uint8_t a2 = 0;
                term_read_cell(x, y, &a, &pair[0]);
                term_read_cell(x + 1, y, &a2, &pair[1]);
                term_put_string_at(x, y, 2, shown, pair);
            } else {
                term_queue_cell(x, y, shown, c, 0, 0);
            }
        }
    }
}

} // namespace

void save_screen_dump_command() {
    char key = 0;
    if (!prompt_key("記念撮影しますか？ [(y)es/(h)tml/(n)o] ", &key)) key = 0;
    const bool html_at_once = key == 'h' || key == 'H';
    if (!html_at_once && key != 'y' && key != 'Y') {
        if (current_term) term_erase_cells(0, 0, 255);
        return;
    }
    const uint8_t old_mode = graphics_mode;
    if (old_mode) show_map_in_mode(0);

    if (html_at_once || ask_yes_no("HTMLで出力しますか？")) {
        ask_html_dump_name();
        redraw_all_terms();
    } else {
        save_text_dump();
    }

    if (old_mode) show_map_in_mode(old_mode);
}

void ask_html_dump_name() {
    show_message(nullptr);
    char name[html_name_length + 1] = "screen.html";
    if (!prompt_text("ファイル名: ", name, html_name_length)) return;
    char path[1024];
    if (!player_output_path(name, path, sizeof path)) return;
    show_message(nullptr);
    write_screen_html(path, 1);
}

void write_screen_html(const char* path, int from_game) {
    if (!current_term) return;
    FILE* out = path ? open_player_output_file(path) : nullptr;
    if (!out) {
        if (from_game) tell_not_opened(path);
        return;
    }
    if (from_game) push_screen();

    char template_path[1024];
    FILE* tmpl = nullptr;
    if (user_dir && join_path(template_path, sizeof template_path, user_dir, html_template_name) == 0)
        tmpl = open_file_stream(template_path);

    if (!copy_template_section(tmpl, out, "HEADER_START:", "HEADER_END:"))
        for (const char* line : default_html_header) std::fputs(line, out);
    write_html_body(out);
    if (!copy_template_section(tmpl, out, "FOOTER_START:", "FOOTER_END:"))
        for (const char* line : default_html_footer) std::fputs(line, out);
    std::fputc('\n', out);
    if (tmpl) std::fclose(tmpl);
    const bool written = std::fclose(out) == 0;

    if (from_game) {
        if (written) show_message(dump_written);
        else show_message_fmt("ファイル %s を書き込めませんでした。", path_for_display(path).text);
        show_message(nullptr);
        show_message(nullptr);
        pop_screen();
    }
}

void load_screen_dump_command() {
    if (!current_term || !user_dir) return;
    char path[1024];
    if (join_path(path, sizeof path, user_dir, text_dump_name) != 0) return;
    FILE* in = open_file_stream(path);
    if (!in) return;

    push_screen();
    term_clear_screen();
    dump_reader r{in};
    const int rows = load_text_block(r);
    if (!r.ended) load_colour_block(r, rows);
    std::fclose(in);

    if (r.fault)
        show_message_fmt("'%s'の %d 行目が壊れています(%s)。", text_dump_name, r.fault_line, r.fault);
    show_message(dump_loaded);
    show_message(nullptr);
    show_message(nullptr);
    pop_screen();
}
