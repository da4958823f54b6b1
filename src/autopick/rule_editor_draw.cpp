/*
 * Paints the rule editor from its state: status on row 0, the text window below it, a separator,
 * then three rows about the cursor line. editor_draw first settles the cursor and the scroll
 * position, then turns size changes, scrolling and the redraw bits into as little drawing as it
 * can. The line states are computed before the text because the row colours and the explanation
 * are both taken from them. Columns are byte offsets, one screen cell to a byte, so each step that
 * cuts a line has to watch for two-byte characters.
 */
#include "autopick/rule_editor_draw.h"

#include <cstring>
#include <initializer_list>

#include "autopick/pickup_rules.h"
#include "autopick/rule_explanation.h"
#include "autopick/rule_registration.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/term.h"

namespace {

constexpr const char* status_text = "(^Q:終了 ^W:セーブして終了, ESC:メニュー, その他:入力)";

// Bytes [from, to) of the line on its row, as far as they are shown.
void draw_segment(const rule_editor_state* s, int row, const char* text, int from, int to, uint8_t attr) {
    // The left edge may fall inside a pair: with left_column 3 and two pairs at bytes 0-1 and 2-3,
    // at runs 0, 2, 4, so drawing starts at byte 4 in screen column 1. On a line shorter than
    // left_column the walk stops at the terminator and the range comes out empty.
    int start = s->left_column;
    // A pair cut by the left edge is not shown; the row starts after it.
    int at = 0;
    while (text[at] && at < start) at += sjis_step_length(text + at);
    start = at;
    if (from < start) from = start;
    const int right = s->left_column + s->width;
    if (to > right) to = right;
    if (from >= to) return;
    char piece[editor_line_max + 1];
    // The right edge is a byte count too and may split a pair, so the length to copy comes from
    // sjis_cut_length instead of from to - from.
    const int n = sjis_cut_length(text + from, to - from);
    std::memcpy(piece, text + from, static_cast<size_t>(n));
    piece[n] = '\0';
    term_put_string_at(from - s->left_column, row, -1, attr, piece);
}

void draw_text_row(const rule_editor_state* s, int line) {
    const int row = line - s->top_line + 1;
    // Erased before the line_count test, so that rows below the last line turn blank when lines
    // are removed.
    term_erase_cells(0, row, s->width);
    if (line >= s->line_count) return;
    const char* text = s->lines[line];
    const uint8_t state = s->line_states[line];
    // The registered state wins over the inactive one when a line has both; describe_line chooses
    // its note in the same order.
    const uint8_t attr = (state & editor_line_registered) ? colour_light_red
                         : (state & editor_line_inactive) ? colour_slate
                                                          : colour_white;
    const int length = static_cast<int>(std::strlen(text));
    int from = 0, to = 0;
    if (s->mark_flag != editor_mark_none) {
        if (s->mark_line != s->cursor_line) {
            const int first = s->mark_line < s->cursor_line ? s->mark_line : s->cursor_line;
            const int last = s->mark_line < s->cursor_line ? s->cursor_line : s->mark_line;
            if (line >= first && line <= last) to = length;
        } else if (line == s->cursor_line) {
            // Within one line the selection runs between the two columns in either direction: mark
            // 7 and cursor 3 give bytes 3 to 6. The mark may lie past the end of the text, hence
            // the cut to length.
            from = s->mark_column < s->cursor_column ? s->mark_column : s->cursor_column;
            to = s->mark_column < s->cursor_column ? s->cursor_column : s->mark_column;
            if (to > length) to = length;
        }
    }
    // Without a selection on this line, or with an empty one, the line is drawn in a single piece.
    if (from >= to) {
        draw_segment(s, row, text, 0, length, attr);
        return;
    }
    draw_segment(s, row, text, 0, from, attr);
    draw_segment(s, row, text, from, to, colour_yellow);
    draw_segment(s, row, text, to, length, attr);
}

// The line's explanation, or what kind of line it is, into text (wrapped
// rows follow one another, an empty row ends them).
void describe_line(const rule_editor_state* s, int line, char* rows, int size) {
    const char* text = s->lines[line];
    const uint8_t state = s->line_states[line];
    const char* state_note = (state & editor_line_registered) ? "この行は後で削除されます。"
                             : (state & editor_line_inactive) ? "この行は現在は無効な状態です。"
                                                              : nullptr;
    char explanation[rule_explanation_size + 128];
    explanation[0] = '\0';
    if (text[0] == '#') {
        copy_text_bounded(explanation, "この行はコメントです。", sizeof explanation);
    } else if (!text[0] || text[1] != ':') {
        // An empty line comes here as well, since the test on text[0] keeps text[1] from being
        // read past the terminator. A line that does not parse leaves the explanation empty, and
        // only a parsed rule has texts to free.
        autopick_rule rule;
        if (parse_pickup_rule(&rule, text, false)) {
            explain_pickup_rule(explanation, &rule);
            free_pickup_rule_texts(&rule);
            if (state_note) append_text_bounded(explanation, state_note, sizeof explanation);
        }
    } else {
        const char* kind = nullptr;
        const char* second = nullptr;
        switch (text[0]) {
        case '?':
            kind = "この行は条件分岐式です。";
            // The inactive bit of a condition line already holds that line's own result, because
            // editor_recompute_line_states evaluates the condition before it stores the state.
            second = (state & editor_line_inactive) ? "現在の式の値は「偽(=0)」です。" : "現在の式の値は「真(=1)」です。";
            break;
        case 'A': kind = "この行はマクロの実行内容を定義します。"; break;
        case 'C': kind = "この行はキー配置を定義します。"; break;
        case 'P': kind = "この行はマクロのトリガー・キーを定義します。"; break;
        default: break;
        }
        // Rows of their own, each ended, the whole ended once more.
        int n = 0;
        // Rows are packed one after another with their terminators: rows of 24 and 30 bytes start
        // at 0 and 25, and the closing empty row is at 56. The 2 in the size test is for the row's
        // own null and that closing one.
        for (const char* row : {kind, second, state_note}) {
            if (!row) continue;
            const int length = static_cast<int>(std::strlen(row));
            if (n + length + 2 > size) break;
            std::memcpy(rows + n, row, static_cast<size_t>(length) + 1);
            n += length + 1;
        }
        rows[n] = '\0';
        return;
    }
    wrap_japanese_text(explanation, 81, rows, size);
}

void draw_info_rows(const rule_editor_state* s) {
    // Row 0 is the status, rows 1 to height the text and height + 1 the separator, so the three
    // info rows start at height + 2.
    const int first_row = s->height + 2;
    for (int row = first_row; row < first_row + 3; ++row) term_erase_cells(0, row, 255);
    char message[256];
    const char* search = s->search_text ? s->search_text : "";
    // A search message takes the place of the explanation; when several bits are set, the first
    // one tested here wins.
    if (s->redraw & editor_redraw_not_found) {
        format_into(message, sizeof message, "パターンが見つかりません: %s", search);
    } else if (s->redraw & editor_redraw_skipped_inactive) {
        format_into(message, sizeof message, "無効状態の行をスキップしました。(%sを検索中)", search);
    } else if (s->redraw & editor_redraw_only_inactive) {
        format_into(message, sizeof message, "無効状態の行だけが見付かりました。(%sを検索中)", search);
    } else if (s->redraw & editor_redraw_no_pattern) {
        format_into(message, sizeof message, "検索するパターンがありません(^S で検索)。");
    } else {
        char rows[1200];
        describe_line(s, s->cursor_line, rows, sizeof rows);
        const char* row = rows;
        // Stops at the empty row or after three rows; each step jumps over the row's terminator to
        // the next one.
        for (int i = 0; i < 3 && *row; ++i) {
            draw_text(row, first_row + i, 0);
            row += std::strlen(row) + 1;
        }
        return;
    }
    draw_text(message, first_row, 0);
}

void draw_status_row(const rule_editor_state* s) {
    draw_line(status_text, 0, 0);
    char position[64];
    // Positions are shown as (column,line), both counted from 0, with the mark before the cursor
    // even when it lies after it.
    if (s->mark_flag != editor_mark_none)
        format_into(position, sizeof position, "(%d,%d)-(%d,%d)", s->mark_column, s->mark_line, s->cursor_column,
                    s->cursor_line);
    else
        format_into(position, sizeof position, "(%d,%d)", s->cursor_column, s->cursor_line);
    draw_text(position, 0, 60);
}

}  // namespace

void editor_recompute_line_states(rule_editor_state* s) {
    uint8_t state = 0;
    for (int i = 0; i < s->line_count; ++i) {
        const char* text = s->lines[i];
        if (!editor_is_condition_line(text)) {
            s->line_states[i] = state;
            continue;
        }
        if (std::strcmp(text, autoregister_marker) == 0) state |= editor_line_registered;
        char expression[editor_line_max + 1];
        // The evaluator takes a pointer to writable text, so it works on a copy, without the two
        // characters that open the line.
        copy_text_bounded(expression, text + 2, sizeof expression);
        char* cursor = expression;
        char delimiter;
        if (std::strcmp(eval_pref_condition(&cursor, &delimiter), "0") == 0) state |= editor_line_inactive;
        else state &= ~editor_line_inactive;
        // The condition bit goes to this line alone and not into state, or the lines below would
        // have it too.
        s->line_states[i] = state | editor_line_condition;
    }
}

void editor_draw(rule_editor_state* s) {
    term_record* t = current_term;
    s->width = t->width;
    s->height = t->height - 5;
    // Must come before the cursor line is read, as the cursor may lie outside the lines after an
    // edit.
    editor_clamp_cursor(s);
    const char* text = s->lines[s->cursor_line];
    for (int at = 0; text[at] && at < s->cursor_column;) {
        const int n = sjis_step_length(text + at);
        if (at + n > s->cursor_column) {
            // A cursor inside a pair moves to one of its ends by parity: for a pair at bytes 4-5,
            // column 5 goes back to 4; for one at 3-4, column 4 goes on to 5.
            s->cursor_column = (s->cursor_column % 2) ? at : at + n;
            break;
        }
        at += n;
    }

    if (s->cursor_line < s->top_line || s->cursor_line >= s->top_line + s->height) {
        s->top_line = s->cursor_line - s->height / 2;
        if (s->top_line < 0) s->top_line = 0;
    }
    // Scrolls sideways before the cursor reaches an edge and puts it two thirds across: at width
    // 80, column 75 gives left_column 75 - 53 = 22. Moving back left, column 31 is the first
    // within 10 of that edge and returns the view to 0.
    if ((s->cursor_column < s->left_column + 10 && s->left_column > 0) ||
        s->cursor_column >= s->left_column + s->width - 5) {
        s->left_column = s->cursor_column - s->width * 2 / 3;
        if (s->left_column < 0) s->left_column = 0;
    }
    if (s->width != s->previous_width || s->height != s->previous_height) s->redraw |= editor_redraw_all;
    if (s->top_line != s->previous_top_line || s->left_column != s->previous_left_column)
        s->redraw |= editor_redraw_text;
    // The tests from here on are in order of dependence: a full redraw adds the text and separator
    // bits, and new states add the text bit, since one changed condition can recolour lines far
    // below it. The text loop therefore comes after them all.
    if (s->redraw & editor_redraw_all) {
        term_clear_screen();
        s->redraw |= editor_redraw_text | editor_redraw_separator;
    }
    if (s->redraw & editor_redraw_separator) {
        char rule[256];
        const int width = s->width < 255 ? s->width : 255;
        std::memset(rule, '-', static_cast<size_t>(width));
        rule[width] = '\0';
        draw_text(rule, s->height + 1, 0);
    }
    if (s->redraw & editor_redraw_states) {
        editor_recompute_line_states(s);
        s->redraw |= editor_redraw_text;
    }
    for (int i = 0; i < s->height; ++i) {
        const int line = s->top_line + i;
        if ((s->redraw & editor_redraw_text) || line == s->line_to_redraw) draw_text_row(s, line);
    }
    if (s->cursor_line != s->previous_cursor_line || s->cursor_line == s->line_to_redraw ||
        (s->redraw & (editor_redraw_text | editor_redraw_not_found | editor_redraw_no_pattern)))
        draw_info_rows(s);
    draw_status_row(s);
    // Erases nothing; the call is there to place the terminal's cursor, and comes last because the
    // drawing above moves it.
    term_erase_cells(s->cursor_column - s->left_column, s->cursor_line - s->top_line + 1, 0);
}
