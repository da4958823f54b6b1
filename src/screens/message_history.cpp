#include "screens/message_history.h"

#include <algorithm>
#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"

namespace {

constexpr int edit_text_max = 80;

struct history_view {
    int count;     // messages held
    int page;      // messages shown at once
    int top;       // age of the newest message shown
    int new_count; // the newest this many are new
    char highlight[edit_text_max + 1];
    char search[edit_text_max + 1];
};

int row_width() { return current_term ? current_term->width : 80; }

// Every occurrence of the highlight in the message drawn again in yellow.
void draw_highlight(const char* text, int row, const char* highlight) {
    if (!highlight[0]) return;
    const int length = static_cast<int>(std::strlen(highlight));
    for (const char* p = sjis_find_substring(text, highlight); p; p = sjis_find_substring(p + length, highlight))
        term_put_string_at(static_cast<int>(p - text), row, length, colour_yellow, p);
}

void draw_history(const history_view& v) {
    const int height = current_term->height;
    const int width = row_width();
    int shown = 0;
    for (; shown < v.page && v.top + shown < v.count; ++shown) {
        const int age = v.top + shown;
        const int row = height - 3 - shown;
        const char* text = message_text_by_age(age);
        const uint8_t colour = age < v.new_count || !use_color ? colour_white : colour_slate;
        term_erase_cells(0, row, width);
        term_put_string_at(0, row, -1, colour, text);
        draw_highlight(text, row, v.highlight);
    }
    for (int row = height - 3 - shown; row >= 1; --row) term_erase_cells(0, row, width);
    char heading[96];
    format_into(heading, sizeof heading, "以前のメッセージ %d-%d 全部で(%d)", v.top, v.top + shown - 1, v.count);
    term_erase_cells(0, 0, width);
    term_put_string_at(0, 0, -1, colour_white, heading);
    term_erase_cells(0, height - 1, width);
    term_put_string_at(0, height - 1, -1, colour_white,
                       "[ 'p' で更に古いもの, 'n' で更に新しいもの, '/' で検索, ESC で中断 ]");
}

// Edits text on the bottom row after the label; true when confirmed (the
// text is then the edited one, else it is as it was).
bool edit_on_bottom_row(const char* label, char* text) {
    const int row = current_term->height - 1;
    term_erase_cells(0, row, row_width());
    term_put_string_at(0, row, -1, colour_white, label);
    char edited[edit_text_max + 1];
    copy_text_bounded(edited, text, sizeof edited);
    if (!edit_line(edited, edit_text_max)) return false;
    copy_text_bounded(text, edited, edit_text_max + 1);
    return true;
}

// The age of the first message older than the newest shown that holds the
// search text; the top unchanged when none does.
int find_older(const history_view& v) {
    for (int age = v.top + 1; age < v.count; ++age)
        if (sjis_find_substring(message_text_by_age(age), v.search)) return age;
    return v.top;
}

// The new top for the key; false when the key leaves the history.
bool next_top(history_view& v, int key, int* top, bool* quiet) {
    const int page = v.page;
    switch (key) {
    case '\n': case '\r': case '8': case special_key_up: *top = v.top + 1; break;
    case '2': case special_key_down: *top = v.top - 1; break;
    case 'p': case ' ': case 0x10: case special_key_page_up: *top = v.top + page; break;
    case 'n': case 0x0E: case special_key_page_down: *top = v.top - page; break;
    case '+': *top = v.top + 10; break;
    case '-': *top = v.top - 10; break;
    case special_key_home: *top = v.count - page; break;
    case special_key_end: *top = 0; break;
    case '=':
        // A new highlight shows at once; only a move that goes nowhere rings.
        *quiet = true;
        edit_on_bottom_row("強調: ", v.highlight);
        break;
    case '/': case 0x13: {
        char text[edit_text_max + 1];
        copy_text_bounded(text, v.search, sizeof text);
        if (!edit_on_bottom_row("検索: ", text)) {
            *quiet = true;
            break;
        }
        if (!text[0]) {
            v.search[0] = v.highlight[0] = '\0';
            *quiet = true;
            break;
        }
        copy_text_bounded(v.search, text, sizeof v.search);
        copy_text_bounded(v.highlight, text, sizeof v.highlight);
        *top = find_older(v);
        break;
    }
    case 27: return false;
    default: break;
    }
    return true;
}

} // namespace

void show_last_message() {
    // Drawn, not shown as a message: the log keeps it once.
    if (!current_term) return;
    show_message(nullptr);
    term_erase_cells(0, 0, row_width());
    term_put_string_at(0, 0, -1, colour_white, "> ");
    term_put_string_at(2, 0, -1, colour_white, message_text_by_age(0));
}

void message_log_command(int new_count) {
    if (!current_term) return;
    show_message(nullptr);
    push_screen();
    term_clear_screen();
    history_view v{};
    v.count = message_log_count();
    v.page = std::max(current_term->height - 4, 1);
    v.new_count = new_count;
    for (;;) {
        draw_history(v);
        const int key = read_key_with_special_keys(1);
        int top = v.top;
        bool quiet = false;
        if (!next_top(v, key, &top, &quiet)) break;
        top = std::clamp(top, 0, std::max(v.count - v.page, 0));
        if (top == v.top && !quiet) error_bell();
        v.top = top;
    }
    show_message(nullptr);
    pop_screen();
}
