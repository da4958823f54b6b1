/*
 * Runs a full-screen text editor over the lines of a pickup rule file, then reloads the rules from
 * that file. The main loop draws, reads a key, turns it into a command code and passes it to
 * editor_run_command, which clamps the cursor before and after the command. The commands share one
 * state record holding the lines, cursor, mark, yank buffer and search target. They do not draw
 * the text themselves but collect redraw bits, which the next round of the loop uses. Edits go
 * through a few line helpers that keep the line array null-ended and note the change, so new
 * commands should use those helpers too.
 */
#include "autopick/pickup_rule_editor.h"

#include <cstring>
#include <ctime>

#include "autopick/auto_destroy.h"
#include "autopick/pickup_rules.h"
#include "autopick/rule_editor_draw.h"
#include "autopick/rule_editor_menu.h"
#include "autopick/rule_matching.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/pack_commands.h"
#include "objects/item_prompt.h"
#include "objects/object_names.h"
#include "persist/character_save.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/text_viewer.h"

// The cursor's place when the editor was last left, taken up again when it is next opened.
int editor_saved_column = 0;
int editor_saved_row = 0;
// The game turn of the last save made on opening the editor.
uint32_t editor_autosave_turn = 0;

namespace {

constexpr const char* search_prompt_text = "検索(^I:持ち物 ^L:破壊された物): ";
constexpr int search_text_max = 80;
constexpr int trigger_size = 1024;
constexpr int choose_anywhere = choose_from_equipment | choose_from_pack | choose_from_floor;

// Keeps the low five bits of the letter, as a terminal does for a control key: 'H' is 0x48, which
// gives 0x08.
constexpr uint8_t ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }

// ---- Lines ----

int length_of(const rule_editor_state* s, int line) { return static_cast<int>(std::strlen(s->lines[line])); }

// The buffer must hold at least one line: with none this is -1, and callers use the result as an
// index.
int last_line(const rule_editor_state* s) { return s->line_count - 1; }

// Replaces the line's text, noting the change.
void set_line(rule_editor_state* s, int line, const char* text) {
    char* old = s->lines[line];
    // An edit that leaves the text the same neither counts as a change nor asks for a redraw.
    if (std::strcmp(old, text) == 0) return;
    // Line states depend on the condition lines, so they are worked out again when a condition
    // appears, changes or goes away. A line that is now inactive also asks for it.
    if (editor_is_condition_line(old) || editor_is_condition_line(text) || (s->line_states[line] & editor_line_inactive))
        s->redraw |= editor_redraw_states;
    // The copy is made before the old text is freed, so text may point into the line being
    // replaced.
    s->lines[line] = duplicate_string(text);
    free_string(old);
    s->changed = true;
    s->redraw |= editor_redraw_text;
}

// Callers ask this before inserting; insert_line itself does not check for room.
bool room_for_lines(const rule_editor_state* s, int added) { return s->line_count + added <= editor_line_add_limit; }

// Puts a new line before line at (at == line_count: after the last).
void insert_line(rule_editor_state* s, int at, const char* text) {
    // Moves from the end downwards, so that no entry is overwritten before it has been copied.
    for (int i = s->line_count; i > at; --i) {
        s->lines[i] = s->lines[i - 1];
        s->line_states[i] = s->line_states[i - 1];
    }
    s->lines[at] = duplicate_string(text);
    // The new line takes over the state of the line above it, without the condition bit, until the
    // states are worked out again. A new first line starts from 0.
    s->line_states[at] = at > 0 ? s->line_states[at - 1] & ~editor_line_condition : 0;
    // The array stays ended by a null pointer, since writing and freeing the lines are called
    // without a count.
    s->lines[++s->line_count] = nullptr;
    s->changed = true;
    s->redraw |= editor_redraw_text | editor_redraw_states;
}

void remove_line(rule_editor_state* s, int at) {
    free_string(s->lines[at]);
    // The last step copies the null pointer at line_count down by one, which keeps the array
    // ended.
    for (int i = at; i < s->line_count; ++i) {
        s->lines[i] = s->lines[i + 1];
        s->line_states[i] = s->line_states[i + 1];
    }
    --s->line_count;
    s->changed = true;
    s->redraw |= editor_redraw_text | editor_redraw_states;
}

// An empty line after the last one, unless the last one is empty already or
// the buffer is full. Only where the cursor goes; not a change of the file.
void editor_append_empty_line(rule_editor_state* s) {
    // Because an empty last line stops it, repeated calls add no more than one line.
    if (!s->lines[last_line(s)][0] || !room_for_lines(s, 1)) return;
    s->lines[s->line_count] = duplicate_string("");
    s->line_states[s->line_count] = s->line_states[last_line(s)] & ~editor_line_condition;
    s->lines[++s->line_count] = nullptr;
    s->redraw |= editor_redraw_text;
}

// The text of a line with bytes [from, to) replaced by insert; false, with
// nothing changed, when it would not fit in a line.
bool splice_line(rule_editor_state* s, int line, int from, int to, const char* insert) {
    const char* old = s->lines[line];
    const int length = length_of(s, line);
    const int inserted = static_cast<int>(std::strlen(insert));
    // Counts the length after the change: a line of 10 bytes with 3 replaced by 5 becomes 12.
    // Callers keep 0 <= from <= to <= length.
    if (length - (to - from) + inserted > editor_line_max) return false;
    char text[editor_line_max + 1];
    std::memcpy(text, old, static_cast<size_t>(from));
    std::memcpy(text + from, insert, static_cast<size_t>(inserted));
    // The one extra byte is the terminator of the old line, which ends the new text as well.
    std::memcpy(text + from + inserted, old + to, static_cast<size_t>(length - to + 1));
    // The new text was put together in a local buffer, so insert may itself be one of the buffer's
    // lines, as it is when lines are joined.
    set_line(s, line, text);
    return true;
}

// The next line joined to the end of line; false when there is none or
// the two would not fit in one.
bool join_with_next(rule_editor_state* s, int line) {
    if (line >= last_line(s)) return false;
    // An empty range at the end of the line makes the splice an append. The next line is removed
    // only after this has succeeded, so a join that does not fit loses nothing.
    if (!splice_line(s, line, length_of(s, line), length_of(s, line), s->lines[line + 1])) return false;
    remove_line(s, line + 1);
    return true;
}

void end_selection(rule_editor_state* s) {
    if (s->mark_flag == editor_mark_none) return;
    s->mark_flag = editor_mark_none;
    s->redraw |= editor_redraw_text;
}

// The lines a command acts on: those of the selection, else the cursor line.
void acted_lines(const rule_editor_state* s, int* first, int* last) {
    *first = *last = s->cursor_line;
    // Without a selection both ends stay on the cursor line; otherwise the smaller line number
    // comes first, whichever way the selection was made.
    if (s->mark_flag == editor_mark_none) return;
    *first = s->mark_line < s->cursor_line ? s->mark_line : s->cursor_line;
    *last = s->mark_line < s->cursor_line ? s->cursor_line : s->mark_line;
}

// ---- Yank buffer ----

void clear_yank(rule_editor_state* s) {
    // Only the texts are freed. The pointer array and its capacity stay for the next use, and
    // free_yank releases them.
    for (int i = 0; i < s->yank_count; ++i) free_string(s->yank[i]);
    s->yank_count = 0;
    s->yank_line_end = false;
}

// The text need not end after length bytes: exactly that many are copied and a terminator is
// added, so part of a line can be taken directly.
void add_yank_piece(rule_editor_state* s, const char* text, int length) {
    if (s->yank_count == s->yank_capacity) {
        // Grows by doubling from 16 to 32, 64 and so on, which keeps reallocations few when many
        // lines are copied.
        const int capacity = s->yank_capacity ? s->yank_capacity * 2 : 16;
        s->yank = static_cast<char**>(reallocate_bytes(s->yank, sizeof(char*) * static_cast<size_t>(capacity)));
        s->yank_capacity = capacity;
    }
    char* piece = static_cast<char*>(allocate_bytes(static_cast<size_t>(length) + 1));
    std::memcpy(piece, text, static_cast<size_t>(length));
    piece[length] = '\0';
    s->yank[s->yank_count++] = piece;
}

void free_yank(rule_editor_state* s) {
    clear_yank(s);
    // The release needs the size of the array, so the capacity is cleared only after it.
    release_bytes(s->yank, sizeof(char*) * static_cast<size_t>(s->yank_capacity));
    s->yank = nullptr;
    s->yank_capacity = 0;
}

// ---- Cursor movement ----

void move_left(rule_editor_state* s) {
    if (s->cursor_column > 0) {
        // Steps by whole characters, so the cursor does not stop between the two bytes of a
        // Shift-JIS character.
        s->cursor_column = sjis_previous_char_start(s->lines[s->cursor_line], s->cursor_column);
    } else if (s->cursor_line > 0) {
        --s->cursor_line;
        // From the start of a line the cursor goes to the end of the one above.
        s->cursor_column = length_of(s, s->cursor_line);
    }
}

// False on the last line when no line could be added after it.
bool move_down(rule_editor_state* s) {
    // On the last line an empty line is added first, if allowed, and the second test then tells
    // whether there is a line to go to. The column is left as it is, and editor_run_command clamps
    // it afterwards.
    if (s->cursor_line == last_line(s)) editor_append_empty_line(s);
    if (s->cursor_line == last_line(s)) return false;
    ++s->cursor_line;
    return true;
}

void move_right(rule_editor_state* s) {
    const char* text = s->lines[s->cursor_line];
    if (text[s->cursor_column]) {
        s->cursor_column += sjis_step_length(text + s->cursor_column);
    } else if (move_down(s)) {
        s->cursor_column = 0;
    }
}

// The cursor first goes to the line just above the window, then the window scrolls up until that
// line is its bottom row. With top 40, height 20 and cursor 45, the cursor goes to 39 and the top
// to 20. Near the start of the buffer the top simply stops at 0.
void page_up(rule_editor_state* s) {
    while (s->cursor_line >= s->top_line && s->cursor_line > 0) --s->cursor_line;
    while (s->top_line > 0 && s->cursor_line != s->top_line + s->height - 1) --s->top_line;
}

void page_down(rule_editor_state* s) {
    // The cursor goes to the first line below the window, which then becomes the top: with top 0
    // and height 20 both end at 20. If the buffer ends sooner, its last line becomes the top.
    while (s->cursor_line < s->top_line + s->height)
        if (!move_down(s)) break;
    s->top_line = s->cursor_line;
}

// ---- Selection, cut, copy and paste ----

// Copies the selection (else the cursor line) into the yank buffer and
// returns its extent: lines first..last, and for a range within one line
// the columns [*from, *to); *whole_lines when whole lines were taken.
void copy_selection(rule_editor_state* s, int* first, int* last, int* from, int* to, bool* whole_lines) {
    // Each copy or cut replaces the earlier yank; only repeated line kills add to it.
    clear_yank(s);
    acted_lines(s, first, last);
    *whole_lines = s->mark_flag == editor_mark_none || *first != *last;
    *from = 0;
    *to = length_of(s, *first);
    if (!*whole_lines) {
        *from = s->mark_column < s->cursor_column ? s->mark_column : s->cursor_column;
        *to = s->mark_column < s->cursor_column ? s->cursor_column : s->mark_column;
        // The mark's column may lie beyond the end of the line if the text has become shorter
        // since it was set, so both ends are brought back into the line.
        if (*to > length_of(s, *first)) *to = length_of(s, *first);
        if (*from > *to) *from = *to;
        // A range over the whole line takes the line with its line break.
        if (*from == 0 && *to == length_of(s, *first) && *to > 0) *whole_lines = true;
    }
    if (*whole_lines) {
        for (int i = *first; i <= *last; ++i) add_yank_piece(s, s->lines[i], length_of(s, i));
        // The empty last piece stands for the line break after the last line. Two lines "a" and
        // "b" become the pieces "a", "b" and "", which paste as both lines with a break after
        // each.
        add_yank_piece(s, "", 0);
    } else {
        add_yank_piece(s, s->lines[*first] + *from, *to - *from);
    }
    // The selection ends only now, after its mark has been read for the extent above.
    end_selection(s);
}

void editor_copy_selection(rule_editor_state* s) {
    int first, last, from, to;
    bool whole_lines;
    copy_selection(s, &first, &last, &from, &to, &whole_lines);
    if (whole_lines) {
        // After whole lines the cursor goes to the start of the line below them, so a repeated
        // copy command takes the next line.
        s->cursor_line = last;
        s->cursor_column = 0;
        move_down(s);
    } else {
        s->cursor_line = first;
        s->cursor_column = to;
        // A range that reaches the end of its line also sends the cursor on to the next line, if
        // there is one.
        if (to == length_of(s, first) && move_down(s)) s->cursor_column = 0;
    }
}

void cut_selection(rule_editor_state* s) {
    int first, last, from, to;
    bool whole_lines;
    copy_selection(s, &first, &last, &from, &to, &whole_lines);
    if (!whole_lines) {
        splice_line(s, first, from, to, "");
        s->cursor_line = first;
        s->cursor_column = from;
        return;
    }
    for (int i = first; i <= last; ++i) {
        if (first < last_line(s)) remove_line(s, first);
        else set_line(s, first, "");
    }
    s->cursor_line = first;
    s->cursor_column = 0;
}

// The yanked text at the cursor: its pieces joined by line breaks, a last
// one when the text ends with one. Nothing when a line or the buffer would
// overflow.
void paste_yank(rule_editor_state* s) {
    if (s->yank_count == 0 && !s->yank_line_end) return;
    const int pieces = s->yank_count ? s->yank_count : 1;
    // The number of lines the paste adds equals its line breaks: one between each two pieces, and
    // one more when the text ends with a break.
    const int added = pieces - 1 + (s->yank_line_end ? 1 : 0);
    const char* line = s->lines[s->cursor_line];
    const int head = s->cursor_column;
    const int tail = length_of(s, s->cursor_line) - head;
    auto piece = [&](int i) { return s->yank_count ? s->yank[i] : ""; };
    // The first piece shares its line with the text before the cursor, and the last with the text
    // after it unless a final break sends that text to a line of its own. A single piece can carry
    // both.
    auto fits = [&](int i) {
        int length = static_cast<int>(std::strlen(piece(i)));
        if (i == 0) length += head;
        if (i == pieces - 1 && !s->yank_line_end) length += tail;
        return length <= editor_line_max;
    };
    bool ok = room_for_lines(s, added) && (!s->yank_line_end || tail <= editor_line_max);
    // Everything is checked before the first line is touched, so a refused paste leaves no
    // half-done result.
    for (int i = 0; ok && i < pieces; ++i) ok = fits(i);
    if (!ok) {
        error_bell();
        return;
    }
    char rest[editor_line_max + 1];
    // The text after the cursor is saved now, because set_line frees the line it comes from.
    std::memcpy(rest, line + head, static_cast<size_t>(tail) + 1);
    char text[editor_line_max + 1];
    std::memcpy(text, line, static_cast<size_t>(head));
    text[head] = '\0';
    const int at = s->cursor_line;
    for (int i = 0; i < pieces; ++i) {
        // Only the first piece continues the text before the cursor; later ones start on an empty
        // line.
        if (i > 0) text[0] = '\0';
        append_text_bounded(text, piece(i), sizeof text);
        // Measured before the tail is added, so the cursor ends right after the pasted text.
        // Pasting "X" and "Y" between "ab" and "cd" gives "abX" and "Ycd", with the cursor at
        // column 1 of the second line.
        const int column = static_cast<int>(std::strlen(text));
        if (i == pieces - 1 && !s->yank_line_end) append_text_bounded(text, rest, sizeof text);
        if (i == 0) set_line(s, at, text);
        else insert_line(s, at + i, text);
        s->cursor_line = at + i;
        s->cursor_column = column;
    }
    // With a final break the saved tail becomes a separate line, and the cursor waits at its
    // start.
    if (s->yank_line_end) {
        insert_line(s, at + pieces, rest);
        s->cursor_line = at + pieces;
        s->cursor_column = 0;
    }
}

void select_command(rule_editor_state* s) {
    if (s->mark_flag != editor_mark_none) {
        end_selection(s);
    } else if (s->previous_command == editor_select) {
        const int line = s->mark_line, column = s->mark_column;
        s->mark_line = s->cursor_line;
        s->mark_column = s->cursor_column;
        // The old mark was not tested against the present lines, so its line is limited here and
        // its column by the clamp below.
        s->cursor_line = line < s->line_count ? line : last_line(s);
        s->cursor_column = column;
        editor_clamp_cursor(s);
        s->mark_flag = editor_mark_set;
    } else {
        s->mark_line = s->cursor_line;
        s->mark_column = s->cursor_column;
        s->mark_flag = editor_mark_set;
    }
    s->redraw |= editor_redraw_text;
}

// The killed text goes to the yank buffer as text that the pieces and the
// line-end flag give back exactly when pasted.
void kill_line(rule_editor_state* s) {
    // Only kills in direct succession add up; after another command the buffer starts afresh.
    if (s->previous_command != editor_kill_line) clear_yank(s);
    const int length = length_of(s, s->cursor_line);
    if (s->cursor_column < length) {
        const char* rest = s->lines[s->cursor_line] + s->cursor_column;
        // A new piece begins when the buffer is empty or the last kill took a line break;
        // otherwise the text continues the last piece. Killing from after "a" in "abc", with "de"
        // on the next line, takes "bc", then the break, then "de", leaving the pieces "bc" and
        // "de".
        if (s->yank_line_end || s->yank_count == 0) {
            add_yank_piece(s, rest, length - s->cursor_column);
        } else {
            char joined[2 * editor_line_max + 2];
            copy_text_bounded(joined, s->yank[s->yank_count - 1], sizeof joined);
            append_text_bounded(joined, rest, sizeof joined);
            // The old last piece is freed only after its text has been copied into joined.
            free_string(s->yank[--s->yank_count]);
            add_yank_piece(s, joined, static_cast<int>(std::strlen(joined)));
        }
        // A break taken earlier is now expressed by the boundary between two pieces, so the flag
        // must not count it a second time.
        s->yank_line_end = false;
        splice_line(s, s->cursor_line, s->cursor_column, length, "");
        return;
    }
    // A break with no text before it needs an empty piece to belong to. Two breaks killed in a row
    // from an empty buffer give two empty pieces and the flag, which paste as two breaks.
    if (s->yank_count == 0 || s->yank_line_end) add_yank_piece(s, "", 0);
    s->yank_line_end = true;
    join_with_next(s, s->cursor_line);
}

void delete_char(rule_editor_state* s) {
    const char* text = s->lines[s->cursor_line];
    if (text[s->cursor_column]) {
        splice_line(s, s->cursor_line, s->cursor_column, s->cursor_column + sjis_step_length(text + s->cursor_column),
                    "");
    } else if (s->cursor_line < last_line(s) && !join_with_next(s, s->cursor_line)) {
        // The bell means that the joined line would be too long. At the end of the last line there
        // is nothing to delete and the command stays silent.
        error_bell();
    }
}

void backspace(rule_editor_state* s) {
    if (s->cursor_column > 0) {
        const int start = sjis_previous_char_start(s->lines[s->cursor_line], s->cursor_column);
        splice_line(s, s->cursor_line, start, s->cursor_column, "");
        s->cursor_column = start;
    } else if (s->cursor_line > 0) {
        // The length of the upper line before the join is where the two texts meet, and the cursor
        // goes there.
        const int column = length_of(s, s->cursor_line - 1);
        if (!join_with_next(s, s->cursor_line - 1)) {
            error_bell();
            return;
        }
        --s->cursor_line;
        s->cursor_column = column;
    }
}

void split_line(rule_editor_state* s) {
    end_selection(s);
    // In a full buffer the command does nothing, though the selection has already ended.
    if (!room_for_lines(s, 1)) return;
    char rest[editor_line_max + 1];
    // The tail is copied out before the splice below cuts it from the line.
    copy_text_bounded(rest, s->lines[s->cursor_line] + s->cursor_column, sizeof rest);
    splice_line(s, s->cursor_line, s->cursor_column, length_of(s, s->cursor_line), "");
    insert_line(s, s->cursor_line + 1, rest);
    ++s->cursor_line;
    s->cursor_column = 0;
}

// Typing: a character, a lead byte with the next raw key, at the cursor.
void editor_insert_char(rule_editor_state* s, uint8_t key) {
    char typed[3] = {static_cast<char>(key), '\0', '\0'};
    if (is_sjis_lead(key)) {
        // The second byte of a Shift-JIS character can have the value of an ordinary key such as a
        // backslash, so it is read raw.
        key_raw_mode = 1;
        typed[1] = static_cast<char>(wait_key());
        // A zero byte instead of the second half drops the whole character.
        if (!typed[1]) return;
    }
    if (length_of(s, s->cursor_line) + static_cast<int>(std::strlen(typed)) > editor_line_max ||
        !splice_line(s, s->cursor_line, s->cursor_column, s->cursor_column, typed)) {
        error_bell();
        return;
    }
    // Moves past both bytes of a two-byte character, so the next key goes in after it.
    s->cursor_column += static_cast<int>(std::strlen(typed));
    editor_clamp_cursor(s);
}

// ---- Lines inserted above the cursor ----

// The texts as new lines above the cursor line, the cursor on the one of
// index cursor_at at column; nothing when the buffer has no room.
bool insert_lines_above(rule_editor_state* s, const char* const* texts, int count, int cursor_at, int column) {
    if (!room_for_lines(s, count)) return false;
    // Each text goes one line further down than the one before, so they keep their order while the
    // old cursor line ends up below them all.
    for (int i = 0; i < count; ++i) insert_line(s, s->cursor_line + i, texts[i]);
    s->cursor_line += cursor_at;
    s->cursor_column = column;
    // The mark's line number is not moved along with the inserted lines, so the selection cannot
    // be kept.
    end_selection(s);
    return true;
}

const object_record* choose_object(const char* prompt, const char* error) {
    int reference;
    // A cancelled choice gives a null pointer, which callers test before using the object.
    if (!choose_object_prompt(&reference, prompt, error, choose_anywhere)) return nullptr;
    return object_of_reference(reference);
}

// The caller owns the returned text and gives it back with free_string. The rule's own texts are
// needed only while the line is being formatted.
char* rule_line_of(const object_record* object) {
    autopick_rule rule;
    make_pickup_rule_from_object(&rule, object);
    char* text = format_pickup_rule(&rule);
    free_pickup_rule_texts(&rule);
    return text;
}

void insert_object_rule(rule_editor_state* s) {
    const object_record* object = choose_object("どのアイテムを登録しますか? ", "アイテムを持っていない。");
    // Asked for before the test, because the item prompt has been on the screen even when nothing
    // was chosen.
    s->redraw |= editor_redraw_all;
    if (!object) return;
    char* text = rule_line_of(object);
    const char* texts[] = {text};
    insert_lines_above(s, texts, 1, 0, 0);
    free_string(text);
}

void insert_condition_example(rule_editor_state* s) {
    char condition[256];
    format_into(condition, sizeof condition, "?:[AND [EQU $RACE %s] [EQU $CLASS %s] [GEQ $LEVEL %02d]]",
                pref_variable_value("RACE"), pref_variable_value("CLASS"), player.level);
    // The condition is followed by an always-true one, which ends its effect. The cursor is put on
    // that second line, so what is inserted there falls between the two.
    const char* texts[] = {condition, "?:1"};
    insert_lines_above(s, texts, 2, 1, 0);
}

int cursor_row(const rule_editor_state* s) { return s->cursor_line - s->top_line + 1; }

void insert_two_definitions(rule_editor_state* s, const char* action_keys, const char* second) {
    char action[trigger_size];
    // Two bytes more than the key text, for the "A:" in front of it.
    char first[trigger_size + 2];
    keys_to_printable(action, sizeof action, action_keys ? action_keys : "");
    format_into(first, sizeof first, "A:%s", action);
    const char* texts[] = {first, second};
    // The action line comes first and the cursor stands at column 2, right after its "A:", ready
    // for the action to be edited.
    insert_lines_above(s, texts, 2, 0, 2);
}

void insert_macro_definition(rule_editor_state* s) {
    draw_line_attr(colour_yellow, "P:<トリガーキー>: ", cursor_row(s), 0);
    term_refresh();
    char keys[trigger_size];
    read_raw_key_sequence(keys, sizeof keys);
    s->redraw |= editor_redraw_text;
    // With no keys read, nothing is inserted and only the prompt is cleared by the redraw.
    if (!keys[0]) return;
    char trigger[trigger_size];
    char line[trigger_size + 2];
    keys_to_printable(trigger, sizeof trigger, keys);
    format_into(line, sizeof line, "P:%s", trigger);
    // If the keys already trigger a macro, its present action is filled in; a negative index
    // leaves the action empty.
    const int macro = lookup_macro_pattern(keys);
    insert_two_definitions(s, macro >= 0 ? macro_actions[macro] : nullptr, line);
}

void insert_keymap_definition(rule_editor_state* s) {
    const int keyset = rogue_like_commands ? 1 : 0;
    char prompt[64];
    format_into(prompt, sizeof prompt, "C:%d:<コマンドキー>: ", keyset);
    draw_line_attr(colour_yellow, prompt, cursor_row(s), 0);
    term_refresh();
    // Keys still waiting are dropped before and after the read, so the definition gets one key
    // pressed at this prompt and the rest of a sequence does not reach the editor.
    discard_pending_keys = 1;
    key_raw_mode = 1;
    const char keys[2] = {static_cast<char>(wait_key()), '\0'};
    discard_pending_keys = 1;
    s->redraw |= editor_redraw_text;
    char key_text[32];
    keys_to_printable(key_text, sizeof key_text, keys);
    if (!key_text[0]) return;
    char line[64];
    format_into(line, sizeof line, "C:%d:%s", keyset, key_text);
    // The cast to an unsigned byte keeps keys from 0x80 up from becoming negative indexes. The
    // present keymap action, if there is one, is filled in.
    insert_two_definitions(s, keymap_tables[keyset][static_cast<uint8_t>(keys[0])], line);
}

// ---- Changing rule lines ----

bool has_word(const autopick_rule& rule, int word) {
    // Words 0 to 31 are bits of keywords and those from 32 on are bits of classes: word 35 is
    // class bit 3.
    return word < 32 ? (rule.keywords & (1u << word)) != 0 : (rule.classes & (1u << (word - 32))) != 0;
}

void set_word(autopick_rule* rule, int word, bool on) {
    uint32_t* bits = word < 32 ? &rule->keywords : &rule->classes;
    const uint32_t bit = 1u << (word < 32 ? word : word - 32);
    if (on) *bits |= bit;
    else *bits &= ~bit;
}

// Words of which a rule has at most one: the class position, the four of
// what is known, artifact to average, rare and common.
struct word_group {
    int first, last;
};
// The first group spans both bit sets, with 30 and 31 in keywords and 32 to 49 in classes. Words
// outside these ranges combine freely.
constexpr word_group word_groups[] = {{30, 49}, {1, 4}, {6, 12}, {14, 15}};

void clear_group_of(autopick_rule* rule, int word) {
    for (const word_group& g : word_groups) {
        if (word < g.first || word > g.last) continue;
        // The word itself is cleared along with its group, so the caller sets it afterwards.
        for (int w = g.first; w <= g.last; ++w) set_word(rule, w, false);
    }
}

void replace_with_rule(rule_editor_state* s, int line, const autopick_rule* rule) {
    char* text = format_pickup_rule(rule);
    set_line(s, line, text);
    free_string(text);
}

// Each acted line that is a rule, through change; the first rule line (which
// may be empty) decides with decide.
template <class Decide, class Change>
void change_rule_lines(rule_editor_state* s, Decide decide, Change change) {
    int first, last;
    acted_lines(s, &first, &last);
    bool decided = false;
    bool on = false;
    for (int i = first; i <= last; ++i) {
        autopick_rule rule;
        // An empty line is accepted only until some line has decided. Lines that do not parse are
        // skipped unchanged.
        if (!parse_pickup_rule(&rule, s->lines[i], !decided)) continue;
        if (!decided) {
            // The first rule settles the direction for all the lines, so a mixed selection ends up
            // uniform: if the first lacks the word, the others gain it or keep it.
            on = decide(rule);
            decided = true;
        }
        change(i, &rule, on);
        // The line is written back from the parsed rule, so its spelling may change to the
        // standard form even where the rule itself stayed the same.
        replace_with_rule(s, i, &rule);
        free_pickup_rule_texts(&rule);
    }
}

void editor_toggle_keyword(rule_editor_state* s, int word) {
    change_rule_lines(
        s, [&](const autopick_rule& rule) { return !has_word(rule, word); },
        [&](int, autopick_rule* rule, bool on) {
            // Only switching a word on pushes out its rivals; switching it off leaves the group
            // alone.
            if (on) clear_group_of(rule, word);
            set_word(rule, word, on);
        });
}

void editor_force_book_class(rule_editor_state* s) {
    int first, last;
    acted_lines(s, &first, &last);
    for (int i = first; i <= last; ++i) {
        autopick_rule rule;
        if (!parse_pickup_rule(&rule, s->lines[i], false)) continue;
        // A rule that already names a book class keeps it. Any other class is replaced, since the
        // two keywords and the old class would contradict it.
        if (!(rule.classes & pickup_class_books)) {
            rule.keywords &= ~(pickup_items | pickup_weapons);
            rule.classes = pickup_class_books;
            replace_with_rule(s, i, &rule);
        }
        free_pickup_rule_texts(&rule);
    }
}

// Counts the marks in front of a rule's text: one when it is not shown on the map and one for
// destroy, leave or ask. Destroy without the map gives 2, plain pick-up with the map gives 0.
int prefix_length(uint8_t action) {
    return ((action & pickup_action_show_on_map) ? 0 : 1) +
           ((action & (pickup_action_destroy | pickup_action_leave | pickup_action_ask)) ? 1 : 0);
}

void editor_set_action(rule_editor_state* s, uint8_t bit) {
    change_rule_lines(
        s, [&](const autopick_rule& rule) { return !(rule.action & bit); },
        [&](int line, autopick_rule* rule, bool on) {
            const int before = prefix_length(rule->action);
            // The map bit is independent of the action, so it is kept aside while the action is
            // replaced.
            const uint8_t map = rule->action & pickup_action_show_on_map;
            if (bit == pickup_action_show_on_map)
                rule->action = static_cast<uint8_t>(on ? rule->action | bit : rule->action & ~bit);
            else rule->action = static_cast<uint8_t>((on ? bit : pickup_action_pick_up) | map);
            const int after = prefix_length(rule->action);
            // Keeps the cursor on the same character when a mark is added or removed before it.
            // Going from pick-up to destroy moves column 4 to 5. One step is enough, as a call
            // changes only one of the two marks.
            if (line == s->cursor_line) {
                if (after > before) ++s->cursor_column;
                if (after < before && s->cursor_column > 0) --s->cursor_column;
            }
        });
}

// ---- Search ----

void set_search_text(rule_editor_state* s, const char* text) {
    // The old text is freed first, so text must not be the current search_text itself.
    if (s->search_text) free_string(s->search_text);
    s->search_text = text ? duplicate_string(text) : nullptr;
}

void search_for_object(rule_editor_state* s, const object_record* object) {
    s->has_search_object = true;
    // The object is copied, so the search can be repeated whatever happens to the original.
    s->search_object = *object;
    char name[object_name_size];
    char shown[object_name_size + 3];
    describe_object(name, object, 0);
    format_into(shown, sizeof shown, "<%s>", name);
    set_search_text(s, shown);
}

// The column of a match in the line, -1 when it has none.
int match_in_line(const rule_editor_state* s, int line, const char* folded_name) {
    // An object is tested against the rule as a whole, so a match has no column of its own and
    // gives 0. Lines that are not rules cannot match it.
    if (s->has_search_object) {
        autopick_rule rule;
        if (!parse_pickup_rule(&rule, s->lines[line], false)) return -1;
        const bool matches = pickup_rule_matches(&s->search_object, &rule, folded_name);
        free_pickup_rule_texts(&rule);
        return matches ? 0 : -1;
    }
    const char* at = sjis_find_substring(s->lines[line], s->search_text);
    return at ? static_cast<int>(at - s->lines[line]) : -1;
}

// From the line after (or before) the cursor's: the first match on an
// active line takes the cursor; else the first on an inactive one.
void editor_search_lines(rule_editor_state* s, bool forward) {
    if (!s->has_search_object && (!s->search_text || !s->search_text[0])) {
        s->redraw |= editor_redraw_no_pattern;
        return;
    }
    // The loop below reads the active state of each line, so states made stale by editing are
    // brought up to date first.
    if (s->redraw & editor_redraw_states) editor_recompute_line_states(s);
    char folded_name[object_name_size];
    // Filled only for an object search, the one case in which match_in_line reads it.
    if (s->has_search_object) folded_object_name(folded_name, &s->search_object);
    int inactive_line = -1, inactive_column = 0;
    // The cursor's own line is left out, so repeating the search moves on. It stops at either end
    // of the buffer without wrapping.
    for (int i = s->cursor_line + (forward ? 1 : -1); i >= 0 && i < s->line_count; i += forward ? 1 : -1) {
        const int column = match_in_line(s, i, folded_name);
        if (column < 0) continue;
        // In a text search a condition line counts as active even when its state says otherwise;
        // an object search has no such exception.
        const bool active = !(s->line_states[i] & editor_line_inactive) ||
                            (!s->has_search_object && editor_is_condition_line(s->lines[i]));
        if (active) {
            s->cursor_line = i;
            s->cursor_column = column;
            if (inactive_line >= 0) s->redraw |= editor_redraw_skipped_inactive;
            return;
        }
        // Only the nearest inactive match is remembered, for use when no active one follows.
        if (inactive_line < 0) {
            inactive_line = i;
            inactive_column = column;
        }
    }
    if (inactive_line >= 0) {
        s->cursor_line = inactive_line;
        s->cursor_column = inactive_column;
        s->redraw |= editor_redraw_only_inactive;
        return;
    }
    s->redraw |= editor_redraw_not_found;
}

// Results of the search prompt.
enum : int { search_cancelled, search_forward, search_backward, search_done };

// The search text typed on the top line; an object chosen there is searched
// for at once (search_done).
int editor_search_prompt(rule_editor_state* s) {
    char text[search_text_max + 1];
    // Editing works on a local copy, so cancelling leaves the previous search as it was.
    copy_text_bounded(text, s->search_text ? s->search_text : "", sizeof text);
    // True while the text shown is the name of a search object rather than typed text.
    bool object_target = s->has_search_object;
    bool edited = false;
    int position = static_cast<int>(std::strlen(text));
    const int prompt_width = static_cast<int>(std::strlen(search_prompt_text));
    for (;;) {
        draw_line(search_prompt_text, 0, 0);
        draw_text_attr(object_target ? colour_light_green : edited ? colour_white : colour_yellow, text, 0,
                       prompt_width);
        term_erase_cells(prompt_width + position, 0, 0);
        const int key = read_key_with_special_keys(1);
        // These are the keys that change the text or move in it; the first of them turns an object
        // target into a text search.
        const bool editing = key == special_key_left || key == special_key_right || key == ctrl('B') ||
                             key == ctrl('F') || key == ctrl('D') || key == 0x7F || key == ctrl('H') ||
                             (!(key & special_key_bits) && (is_printable_single_byte(static_cast<uint8_t>(key)) ||
                                                            is_sjis_lead(static_cast<uint8_t>(key))));
        if (editing && object_target) {
            // An object's name is not meant as a search text, so it is cleared before the key is
            // handled.
            object_target = false;
            text[0] = '\0';
            position = 0;
        }
        if (key == key_escape) return search_cancelled;
        if (key == ctrl('I')) {
            const object_record* object = choose_object("どのアイテムを検索しますか? ", nullptr);
            s->redraw |= editor_redraw_all;
            // If no object is chosen, the prompt goes on with its text unchanged.
            if (!object) continue;
            search_for_object(s, object);
            editor_search_lines(s, true);
            return search_done;
        }
        if (key == ctrl('L')) {
            if (!last_destroyed_object.kind) continue;
            search_for_object(s, &last_destroyed_object);
            editor_search_lines(s, true);
            return search_done;
        }
        if (key == '\r' || key == '\n' || key == ctrl('S') || key == ctrl('R')) {
            // An untouched object name keeps the object search, and only the direction is chosen
            // here.
            if (!object_target) {
                s->has_search_object = false;
                // Empty text is stored as null, and the search that follows then reports that
                // there is no pattern.
                set_search_text(s, text[0] ? text : nullptr);
            }
            return key == ctrl('R') ? search_backward : search_forward;
        }
        if (key == special_key_left || key == ctrl('B')) {
            position = sjis_previous_char_start(text, position);
        } else if (key == special_key_right || key == ctrl('F')) {
            if (text[position]) position += sjis_step_length(text + position);
        } else if (key == ctrl('D') || key == 0x7F) {
            const int n = sjis_step_length(text + position);
            // The added one moves the terminator along with the rest of the text.
            std::memmove(text + position, text + position + n, std::strlen(text + position + n) + 1);
        } else if (key == ctrl('H')) {
            const int start = sjis_previous_char_start(text, position);
            std::memmove(text + start, text + position, std::strlen(text + position) + 1);
            position = start;
        } else if (editing) {
            char typed[3] = {static_cast<char>(key), '\0', '\0'};
            if (is_sjis_lead(static_cast<uint8_t>(key))) {
                key_raw_mode = 1;
                typed[1] = static_cast<char>(wait_key());
                if (!typed[1]) continue;
            }
            // The first character typed replaces the old text. If the user first moves or deletes
            // in it, the old text stays and typing inserts.
            if (!edited) {
                text[0] = '\0';
                position = 0;
            }
            const int n = static_cast<int>(std::strlen(typed));
            const int length = static_cast<int>(std::strlen(text));
            if (length + n > search_text_max) {
                error_bell();
                continue;
            }
            // The tail moves up with its terminator to open a gap of one or two bytes.
            std::memmove(text + position + n, text + position, static_cast<size_t>(length - position) + 1);
            std::memcpy(text + position, typed, static_cast<size_t>(n));
            position += n;
        }
        if (editing) edited = true;
    }
}

// ---- Whole-buffer commands ----

void release_buffer(rule_editor_state* s) {
    free_editor_lines(s->lines);
    s->line_count = 0;
}

void revert_all(rule_editor_state* s) {
    if (!ask_yes_no("全ての変更を破棄して元の状態に戻します。よろしいですか？ ")) return;
    // Loaded into a separate array first, so that a failed load leaves the present lines and
    // cursor untouched.
    char* lines[editor_line_slots] = {};
    int count = 0, which_file = 0;
    if (!load_editor_lines(lines, &count, &which_file)) return;
    release_buffer(s);
    // Only pointers are copied: the loaded texts now belong to the state and must not be freed
    // here.
    std::memcpy(s->lines, lines, sizeof lines);
    s->line_count = count;
    s->which_file = which_file;
    s->cursor_line = s->cursor_column = 0;
    // A mark would refer to lines that no longer exist. The yank buffer and the search target
    // survive the revert.
    s->mark_flag = editor_mark_none;
    s->changed = false;
    s->redraw |= editor_redraw_text | editor_redraw_separator | editor_redraw_states;
}

// ---- The editor's life ----

void open_state(rule_editor_state* s) {
    // Zeroing gives null pointers and zero counts, which lets close_state run even if loading
    // fails straight afterwards.
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    // The rule line for the last destroyed object is made once here and is inserted from this copy
    // on request.
    if (last_destroyed_object.kind) s->destroyed_line = rule_line_of(&last_destroyed_object);
}

void close_state(rule_editor_state* s) {
    release_buffer(s);
    set_search_text(s, nullptr);
    if (s->destroyed_line) free_string(s->destroyed_line);
    s->destroyed_line = nullptr;
    free_yank(s);
}

void rule_file_name_of(int which_file, char* name, int size) {
    if (which_file == 1) character_rule_file_name(name, size);
    else copy_text_bounded(name, shared_rule_file_name, size);
}

// Reads keys and runs commands until one leaves: 1 without saving, 2 saved.
int editor_main_loop(rule_editor_state* s) {
    for (;;) {
        editor_draw(s);
        // The layout just drawn is kept for comparison with the next drawing. Clearing the redraw
        // bits after drawing means that those set from here on gather for the next round.
        s->previous_width = s->width;
        s->previous_height = s->height;
        s->previous_cursor_line = s->cursor_line;
        s->previous_top_line = s->top_line;
        s->previous_left_column = s->left_column;
        s->redraw = 0;
        s->line_to_redraw = -1;

        const int key = read_key_with_special_keys(1);
        int code = 0;
        if (key & special_key_bits) {
            // Without the shift and control bits, one table serves for the plain and the modified
            // keys.
            const int base = key & ~(special_key_shift | special_key_control);
            if (key & special_key_shift) {
                // A shifted key starts a selection at the cursor before it moves, and further
                // shifted keys extend it.
                if (s->mark_flag == editor_mark_none) {
                    s->mark_line = s->cursor_line;
                    s->mark_column = s->cursor_column;
                    s->mark_flag = editor_mark_shifted;
                }
            } else if (s->mark_flag == editor_mark_shifted) {
                // Only a selection made with shift ends on an unshifted special key; one set by
                // the select command stays while the cursor moves.
                end_selection(s);
            }
            switch (base) {
            case special_key_down: code = editor_down; break;
            case special_key_left: code = editor_left; break;
            case special_key_right: code = editor_right; break;
            case special_key_up: code = editor_up; break;
            case special_key_page_up: code = editor_page_up; break;
            case special_key_page_down: code = editor_page_down; break;
            case special_key_home: code = editor_first_line; break;
            case special_key_end: code = editor_last_line; break;
            default: break;
            }
            s->redraw |= editor_redraw_text;
        } else if (key == key_escape) {
            code = editor_menu(0, 0);
            s->redraw |= editor_redraw_all;
        } else if (is_printable_single_byte(static_cast<uint8_t>(key)) || is_sjis_lead(static_cast<uint8_t>(key))) {
            // Typing does not replace the selection, it only ends it.
            end_selection(s);
            editor_insert_char(s, static_cast<uint8_t>(key));
            // Typing passes by editor_run_command, so the last command is forgotten here;
            // otherwise a kill after typing would continue the earlier one.
            s->previous_command = 0;
        } else {
            code = editor_command_of_key(key);
        }
        // Keys without a command, typed characters and a menu left without a choice go straight
        // back to drawing.
        if (!code) continue;
        const int result = editor_run_command(s, code);
        if (result == editor_leave) return editor_leave;
        if (result != editor_leave_and_save) continue;
        char name[80];
        rule_file_name_of(s->which_file, name, sizeof name);
        // Saving leaves the loop only if the write succeeded. After a failure the user is told and
        // stays in the editor with the text intact.
        if (write_editor_lines(name, s->lines)) return editor_leave_and_save;
        show_message_fmt("%sに書き込めませんでした。", name);
        show_message(nullptr);
        s->redraw |= editor_redraw_all;
    }
}

}  // namespace

void editor_clamp_cursor(rule_editor_state* s) {
    // The line is settled first, because the limit of the column depends on it. Moves up and down
    // rely on this when they reach a shorter line.
    if (s->cursor_line > last_line(s)) s->cursor_line = last_line(s);
    if (s->cursor_line < 0) s->cursor_line = 0;
    const int length = length_of(s, s->cursor_line);
    if (s->cursor_column > length) s->cursor_column = length;
    if (s->cursor_column < 0) s->cursor_column = 0;
}

int editor_run_command(rule_editor_state* s, int code) {
    editor_clamp_cursor(s);
    int result = editor_go_on;
    switch (code) {
    case editor_quit:
        // Without changes the editor is left at once, with no question.
        if (!s->changed || ask_yes_no("全ての変更を破棄してから終了します。よろしいですか？ ")) result = editor_leave;
        break;
    case editor_save_and_quit: result = editor_leave_and_save; break;
    case editor_revert: revert_all(s); break;
    case editor_help:
        view_text_file("jeditor.txt", nullptr, 0, 0);
        s->redraw |= editor_redraw_all;
        break;
    case editor_new_line: split_line(s); break;
    case editor_left: move_left(s); break;
    case editor_down: move_down(s); break;
    case editor_up:
        if (s->cursor_line > 0) --s->cursor_line;
        break;
    case editor_right: move_right(s); break;
    case editor_line_start: s->cursor_column = 0; break;
    case editor_line_end: s->cursor_column = length_of(s, s->cursor_line); break;
    case editor_page_up: page_up(s); break;
    case editor_page_down: page_down(s); break;
    case editor_first_line: s->cursor_line = 0; break;
    case editor_last_line:
        // Ends on an empty last line, adding one if there is room, so that typing there starts a
        // new entry.
        while (move_down(s)) {
        }
        s->cursor_column = 0;
        break;
    case editor_cut: cut_selection(s); break;
    case editor_copy: editor_copy_selection(s); break;
    case editor_paste: paste_yank(s); break;
    case editor_select: select_command(s); break;
    case editor_kill_line: kill_line(s); break;
    case editor_delete_char: delete_char(s); break;
    case editor_backspace: backspace(s); break;
    case editor_search: {
        const int direction = editor_search_prompt(s);
        // An object chosen in the prompt has been searched for already and gives search_done, so
        // only the two directions start a search here.
        if (direction == search_forward || direction == search_backward) editor_search_lines(s, direction == search_forward);
        s->redraw |= editor_redraw_all;
        break;
    }
    case editor_search_forward: editor_search_lines(s, true); break;
    case editor_search_backward: editor_search_lines(s, false); break;
    case editor_search_object:
        if (const object_record* object = choose_object("どのアイテムを検索しますか? ", "アイテムを持っていない。")) {
            search_for_object(s, object);
            editor_search_lines(s, true);
        }
        s->redraw |= editor_redraw_all;
        break;
    case editor_search_destroyed:
        if (last_destroyed_object.kind) {
            search_for_object(s, &last_destroyed_object);
            editor_search_lines(s, true);
        } else {
            s->redraw |= editor_redraw_no_pattern;
        }
        break;
    case editor_insert_object: insert_object_rule(s); break;
    case editor_insert_destroyed:
        if (s->destroyed_line) {
            const char* texts[] = {s->destroyed_line};
            insert_lines_above(s, texts, 1, 0, 0);
        }
        break;
    case editor_insert_condition: insert_condition_example(s); break;
    case editor_insert_macro: insert_macro_definition(s); break;
    case editor_insert_keymap: insert_keymap_definition(s); break;
    case editor_action_pick_up: editor_set_action(s, pickup_action_pick_up); break;
    case editor_action_destroy: editor_set_action(s, pickup_action_destroy); break;
    case editor_action_leave: editor_set_action(s, pickup_action_leave); break;
    case editor_action_ask: editor_set_action(s, pickup_action_ask); break;
    case editor_action_no_map: editor_set_action(s, pickup_action_show_on_map); break;
    default:
        if (code >= editor_word_first && code <= editor_word_last) {
            const int word = editor_word_of_command(code);
            if (word < 0) break;
            editor_toggle_keyword(s, word);
            // Toggling one of these words, on or off, also gives the acted rules the book class.
            if (word >= 21 && word <= 27) editor_force_book_class(s);
        }
        break;
    }
    // Stored only after the command has run, so that kill_line and select_command can still see
    // the one before it.
    s->previous_command = code;
    editor_clamp_cursor(s);
    return result;
}

void run_pickup_rule_editor() {
    // Saves the game on entry when more than 100 turns have passed since the last such save: after
    // one at turn 5000, turn 5100 does not save and 5101 does.
    if (game_turn > editor_autosave_turn + 100) {
        save_game_command(true);
        editor_autosave_turn = game_turn;
    }
    bring_play_time_up_to_date();

    rule_editor_state* s = static_cast<rule_editor_state*>(allocate_zeroed(sizeof(rule_editor_state)));
    open_state(s);
    if (!load_editor_lines(s->lines, &s->line_count, &s->which_file)) {
        close_state(s);
        release_bytes(s, sizeof *s);
        return;
    }
    // The rules in use are dropped only after the file has loaded, so a failed load leaves them in
    // force.
    clear_pickup_rules();
    // The old place is used only if the file still has that line; otherwise the cursor starts at
    // the top.
    if (editor_saved_row < s->line_count) {
        s->cursor_line = editor_saved_row;
        s->cursor_column = editor_saved_column;
    }
    s->previous_command = 0;
    s->redraw = editor_redraw_text | editor_redraw_separator | editor_redraw_states;

    show_message(nullptr);
    push_screen();
    // The result is not needed, since any saving has been done inside the loop and the steps below
    // are the same for both ways out.
    editor_main_loop(s);
    show_message(nullptr);
    pop_screen();

    editor_saved_column = s->cursor_column;
    editor_saved_row = s->cursor_line;
    char name[80];
    // The file name is worked out while the state still exists, because which_file is released
    // with it.
    rule_file_name_of(s->which_file, name, sizeof name);
    close_state(s);
    release_bytes(s, sizeof *s);

    // Cleared again before loading so that rules are not added twice. The reload also follows a
    // quit without saving, as the rules were dropped on entry.
    clear_pickup_rules();
    load_pref_file_user(name);
    // The mark moves to the present, so time counted from it starts after the editor was closed.
    play_time_mark = static_cast<int64_t>(std::time(nullptr));
}
