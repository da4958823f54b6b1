/*
 * Reads preference files line by line and applies them to global tables of glyphs, colours,
 * keymaps, macros, triggers and options. read_pref_file opens a file and enters it in the list of
 * files being read; read_open_pref_file then lets conditions switch sections on or off, sends
 * includes back through the loaders and hands other lines to apply_pref_line, which picks a
 * handler by the first letter. Order matters: an A line fills macro_action_buffer for the C and P
 * lines after it. Lines are cut up in place, so the reader keeps a copy of each.
 */
#include "data/pref_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "autopick/pickup_rules.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "foundation/command_reader.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/front_end_services.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "game/game_state.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "screens/colours.h"
#include "screens/option_table.h"
#include "world/grid_glyphs.h"

int pref_include_depth = 0;
// Keeps its text from line to line and from file to file until the next A line, so one action can
// be bound to several keys.
char macro_action_buffer[macro_action_buffer_size];
// Cleared by a refused A line, so that a bad line leaves nothing half set for
// the lines after it to use; reading goes on with the next line.
static bool macro_action_usable = true;
uint8_t tval_attr[tval_attr_count];

const char* system_name = "";
const char* keyboard_name = "";
const char* graphics_name = "";

namespace {

// Buffers for text taken out of a line have this size too, so a trigger name from a line read here
// fits its buffer.
constexpr int pref_line_size = 1024;

bool is_blank(uint8_t b) {
    return b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r';
}

// ---- Fields ---------------------------------------------------------------------

// The end of the field starting at s: its separator, or the terminator.
char* find_separator(char* s, int flags) {
    char* t = s;
    while (*t) {
        if (*t == ':' || *t == '/') return t;
        // With ':':5 the first colon is stepped over as the quoted byte, the second quote is
        // passed, and the field ends at the second colon.
        if ((flags & 1) && *t == '\'') {
            ++t;
            if (*t == '\\' && t[1]) ++t;
            if (!*t) return t;
            ++t; // the quoted byte
            if (!*t) return t; // a quote at the end is not closed over the terminator
            // The byte here is overwritten even when it is a separator: 'a:5 becomes 'a'5 and
            // stays one field.
            if (*t != '\'') *t = '\'';
            ++t;
            continue;
        }
        // The protected byte is skipped too, but never the terminator.
        if (*t == '\\' && t[1]) ++t;
        ++t;
    }
    return t;
}

// A number with automatic base (0x hexadecimal, leading 0 octal).
long read_number(const char* text) {
    // Text that does not start with a number gives 0 and anything after the digits is ignored, so
    // a malformed field is not refused here. Callers check the range where the value is an index.
    return std::strtol(text, nullptr, 0);
}

// The glyph rule of K, R and F lines.
void apply_glyph_rule(uint8_t* attr, char* chr, long colour_value, long char_value) {
    // Only the low byte of each value counts, so 0x100 acts as zero. A zero field leaves its half
    // of the glyph as it was, except that a zero colour with a character from 1 to 127 sets the
    // attribute to 0: the values 0 and 0x41 store attribute 0 with 'A', while 0 and 0x85 change
    // the character alone.
    uint8_t colour = static_cast<uint8_t>(colour_value);
    uint8_t character = static_cast<uint8_t>(char_value);
    if (colour) {
        *attr = colour;
    } else if (character && character < 128) {
        *attr = 0;
    }
    if (character) *chr = static_cast<char>(character);
}

// ---- Lines ------------------------------------------------------------------------

int apply_keymap_line(char* data) {
    if (!macro_action_usable) return 1;
    char* f[3];
    // With a limit of two the second field keeps the rest of the line, so a separator can itself
    // be the key text: 0:: gives the fields 0 and a colon.
    if (split_pref_fields(data, 2, f, 1) != 2) return 1;
    long keyset = read_number(f[0]);
    if (keyset != 0 && keyset != 1) return 1;
    char key[pref_line_size];
    if (!printable_to_keys(key, sizeof key, f[1])) return 1;
    // The table is indexed by one byte, so key text that converts to nothing or to several bytes
    // is refused.
    if (std::strlen(key) != 1) return 1;
    // The table owns its strings. The old action is released first, and the new one has to be a
    // duplicate because the next A line overwrites macro_action_buffer.
    char*& entry = keymap_tables[keyset][static_cast<uint8_t>(key[0])];
    free_string(entry);
    entry = duplicate_string(macro_action_buffer);
    return 0;
}

// The whole rest of the line is the pattern; it is not split, so colons and slashes belong to it.
int apply_macro_line(const char* data) {
    if (!macro_action_usable) return 1;
    char pattern[pref_line_size];
    if (!printable_to_keys(pattern, sizeof pattern, data)) return 1;
    return define_macro(pattern, macro_action_buffer) == 0 ? 0 : 1;
}

int apply_class_colour_line(char* data) {
    char* f[3];
    // The limit is one above the two fields wanted, so a surplus field shows in the count and the
    // line is refused instead of the surplus joining the last field. The K, R, U, S and V handlers
    // do the same.
    if (split_pref_fields(data, 3, f, 1) != 2) return 1;
    long tval = read_number(f[0]);
    // A negative class would index before the table.
    if (tval < 0) return 1;
    uint8_t colour = static_cast<uint8_t>(read_number(f[1]));
    // Class numbers wrap at the table size, so 130 sets entry 2. A zero colour leaves the entry
    // alone.
    if (colour) tval_attr[tval % tval_attr_count] = colour;
    return 0;
}

// The field count picks the form: 3 gives one glyph for the three display states, 4 with LIT at
// the end derives the other states from the first, and 7 gives a colour and character pair for
// each state. The form and the index are checked before anything is changed.
int apply_feature_line(char* data) {
    char* f[8];
    int n = split_pref_fields(data, 8, f, 1);
    if (n != 3 && n != 4 && n != 7) return 1;
    long index = read_number(f[0]);
    // The index is compared as a long, before any narrowing, so a huge number cannot wrap round
    // into the table. The line is also refused while the table does not exist.
    if (!feature_info_array || index < 0 || index >= feature_info_count) return 1;
    if (n == 4 && std::strcmp(f[3], "LIT") != 0) return 1;
    feature_info& feature = feature_info_array[index];
    apply_glyph_rule(&feature.display_attr[0], &feature.display_char[0], read_number(f[1]),
                     read_number(f[2]));
    if (n == 3) {
        // Copies what state 0 ended up with instead of applying the rule again, so the three
        // states match even when a zero field kept an old value.
        for (int state = 1; state < 3; ++state) {
            feature.display_attr[state] = feature.display_attr[0];
            feature.display_char[state] = feature.display_char[0];
        }
    } else if (n == 4) {
        derive_lighting_glyphs(feature.display_attr, feature.display_char);
    } else {
        for (int state = 1; state < 3; ++state) {
            // State 1 takes fields 3 and 4, state 2 takes fields 5 and 6. A zero field here keeps
            // that state's own old value, not the one of state 0.
            apply_glyph_rule(&feature.display_attr[state], &feature.display_char[state],
                             read_number(f[1 + 2 * state]), read_number(f[2 + 2 * state]));
        }
    }
    return 0;
}

int apply_kind_line(char* data) {
    char* f[4];
    if (split_pref_fields(data, 4, f, 1) != 3) return 1;
    long index = read_number(f[0]);
    if (!kind_info_array || index < 0 || index >= kind_info_count) return 1;
    kind_info& kind = kind_info_array[index];
    apply_glyph_rule(&kind.display_attr, &kind.display_char, read_number(f[1]), read_number(f[2]));
    return 0;
}

int apply_race_line(char* data) {
    char* f[4];
    if (split_pref_fields(data, 4, f, 1) != 3) return 1;
    long index = read_number(f[0]);
    if (!race_info_array || index < 0 || index >= race_info_count) return 1;
    race_info& race = race_info_array[index];
    apply_glyph_rule(&race.display_attr, &race.display_char, read_number(f[1]), read_number(f[2]));
    return 0;
}

// Unlike a K line, this changes attr and char_ of each kind with the given tval, not the display
// fields; restore_default_visuals copies the one to the other. A zero field leaves its part alone,
// and a tval that no kind has is accepted without effect.
int apply_class_glyph_line(char* data) {
    char* f[4];
    if (split_pref_fields(data, 4, f, 1) != 3) return 1;
    long tval = read_number(f[0]);
    uint8_t colour = static_cast<uint8_t>(read_number(f[1]));
    char character = static_cast<char>(read_number(f[2]));
    if (!kind_info_array) return 0;
    for (int k = 0; k < kind_info_count; ++k) {
        kind_info& kind = kind_info_array[k];
        if (kind.tval != tval) continue;
        if (colour) kind.attr = colour;
        if (character) kind.char_ = character;
    }
    return 0;
}

int apply_bolt_glyph_line(char* data) {
    char* f[4];
    if (split_pref_fields(data, 4, f, 1) != 3) return 1;
    long index = read_number(f[0]);
    if (index < 0) return 1;
    index %= bolt_glyph_count;
    // Zero is stored like any other value here, unlike in the glyph rule of K and R lines.
    bolt_glyph_attrs[index] = static_cast<uint8_t>(read_number(f[1]));
    bolt_glyph_chars[index] = static_cast<char>(read_number(f[2]));
    return 0;
}

int apply_palette_line(char* data) {
    char* f[6];
    if (split_pref_fields(data, 6, f, 1) != 5) return 1;
    long index = read_number(f[0]);
    if (index < 0) return 1;
    // The index wraps at colour_count instead of being refused, and each component keeps only its
    // low byte, so 256 is stored as 0.
    colour_entry& entry = colour_table[index % colour_count];
    entry.kind = static_cast<uint8_t>(read_number(f[1]));
    entry.red = static_cast<uint8_t>(read_number(f[2]));
    entry.green = static_cast<uint8_t>(read_number(f[3]));
    entry.blue = static_cast<uint8_t>(read_number(f[4]));
    return 0;
}

// One field is accepted without effect. Two or three define a trigger: its name, its keys and
// optionally its keys with shift. Four or more set the template: the template text, the modifier
// letters, then one name for each letter.
int apply_trigger_line(char* data) {
    char* f[14];
    // Flag 0 makes a quote an ordinary byte, so only a backslash keeps a separator inside a field.
    int n = split_pref_fields(data, 14, f, 0);
    if (n == 1) return 0;
    if (n <= 3) {
        if (trigger_count >= trigger_max) {
            show_message("マクロトリガーの設定が多すぎます!");
            return 1;
        }
        // The name loses its backslashes; the byte after each is kept as it is.
        char name[pref_line_size];
        int length = 0;
        for (const char* s = f[0]; *s; ++s) {
            if (*s == '\\') {
                // Without this test the skip would step over the terminator.
                if (!s[1]) break;
                ++s;
            }
            name[length++] = *s;
        }
        name[length] = '\0';
        trigger_names[trigger_count] = duplicate_string(name);
        trigger_keys[trigger_count] = duplicate_string(f[1]);
        // Without a third field the shifted trigger gets the plain keys, as a separate duplicate
        // because free_triggers releases both pointers.
        trigger_shift_keys[trigger_count] = duplicate_string(n == 3 ? f[2] : f[1]);
        ++trigger_count;
        return 0;
    }
    // A template line starts the set over, and the old set is gone even when the new line is
    // refused below. Trigger lines therefore have to follow the template line they belong to.
    free_triggers();
    // An empty template only clears: T:::: splits into four empty fields and ends here with no
    // triggers left.
    if (!*f[0]) return 0;
    int letters = static_cast<int>(std::strlen(f[1]));
    // With the letters NSA there must be 3 + 2 = 5 fields. This is tested before anything is
    // stored, so a refused line leaves no partial template.
    if (letters > trigger_modifier_max || n != letters + 2) return 1;
    trigger_template = duplicate_string(f[0]);
    // The extra byte copies the terminator.
    std::memcpy(trigger_modifier_chars, f[1], letters + 1);
    for (int i = 0; i < letters; ++i) trigger_modifier_names[i] = duplicate_string(f[2 + i]);
    return 0;
}

// Takes the whole line, letter included, so that the message below can quote it. A name that
// matches no option is accepted without effect.
int apply_option_line(const char* line, bool on) {
    const option_entry* option = find_option_by_name(line + 2);
    if (!option) return 0;
    // Birth options are locked while either flag is set, unless wizard_mode is on. The result is
    // still 0, since the message here already tells the player and the file reader would otherwise
    // report the line again.
    if (option->page == option_page_birth && (playing_flag || level_entry_recalc_flag) &&
        !wizard_mode) {
        show_message_fmt("初期オプションは変更できません! '%s'", line);
        show_message(nullptr);
        return 0;
    }
    set_option_value(option, on);
    return 0;
}

int apply_effect_colour_line(char* data) {
    char* colon = sjis_find_char(data, ':');
    if (!colon) return 1;
    *colon = '\0';
    int type = effect_type_by_name(data);
    // The type indexes effect_colour_strings, so a result outside 1 to effect_type_max is refused.
    if (type <= 0 || type > effect_type_max) return 1;
    // The table keeps a 16-bit string number, not a pointer into the line, whose buffer is reused
    // for the next line.
    effect_colour_strings[type] = static_cast<uint16_t>(intern_string(colon + 1));
    return 0;
}

// ---- Conditions -------------------------------------------------------------------

bool is_term_byte(uint8_t b) {
    // Bytes 0xA1 to 0xDF are the single-byte katakana of Shift-JIS. Two-byte characters are
    // stepped over by the caller before it asks about a byte.
    if (b == ' ' || b == '[' || b == ']') return false;
    return (b > 0x20 && b < 0x7F) || (b >= 0xA1 && b <= 0xDF);
}

const char* condition_truth(bool value) {
    return value ? "1" : "0";
}

// ---- Files ------------------------------------------------------------------------

// The files being read, innermost last, so that none is read inside itself.
struct open_pref_file {
    // Device and inode together identify a file, so the same file reached by another path or
    // through a link is still recognised.
    dev_t device;
    ino_t inode;
};
// This makes 28 entries: up to 21 nested includes, and 7 for files opened other than by an
// include.
constexpr int open_pref_file_max = pref_include_depth_max + 8;
open_pref_file open_pref_files[open_pref_file_max];
int open_pref_file_count = 0;

bool is_being_read(const struct stat& st) {
    for (int i = 0; i < open_pref_file_count; ++i) {
        if (open_pref_files[i].device == st.st_dev && open_pref_files[i].inode == st.st_ino) return true;
    }
    return false;
}

void report_bad_line(const char* path, int line_number, int code, const char* line) {
    show_message_fmt("ファイル'%s'の%d行でエラー番号%dのエラー.", path_for_display(path).text, line_number,
                     code);
    // The message line drops a text too long for it, so a long line is cut.
    char shown[message_quote_size];
    copy_text_bounded(shown, line, sizeof shown);
    show_message_fmt("('%s'を解析中)", shown);
    show_message(nullptr);
}

// An include line: 0, or 1 when the name is refused.
int include_pref_file(const char* name, int mode) {
    if (!is_safe_relative_name(name)) return 1;
    // Deeper includes are passed over; the files around them go on.
    if (pref_include_depth > pref_include_depth_max) return 0;
    ++pref_include_depth;
    // An include keeps the mode of the file around it, so a rule file's includes come from
    // user_dir alone and are read as rules too.
    int result = mode == pref_mode_pickup_rules ? load_pref_file_user(name)
                                                : load_pref_file_pref_then_user(name);
    --pref_include_depth;
    // Errors inside the included file were reported there with their own line numbers, and a
    // missing file is no error, so only a file already being read makes the include line itself
    // bad.
    return result == pref_file_already_open ? 1 : 0;
}

int read_open_pref_file(FILE* file, const char* path, int mode) {
    char line[pref_line_size];
    char copy[pref_line_size];
    int line_number = 0;
    // Conditions do not nest: each one replaces the last, so a section runs to the next condition
    // and ?:1 switches reading back on. An included file starts with its own flag.
    bool skipping = false;
    int result = 0;
    int read;
    while ((read = read_text_line(file, line, sizeof line)) != text_line_end) {
        ++line_number;
        int code = 0;
        // The handlers and the condition reader write terminators into line; error reports and
        // pickup rules need the text as it was read.
        std::memcpy(copy, line, std::strlen(line) + 1);
        const bool condition = line[0] == '?' && line[1] == ':';
        // Conditions are still evaluated while skipping, since nothing else can end the section.
        if (skipping && !condition) continue;
        if (read == text_line_cut) {
            // Half a line would be taken for another. A condition that cannot be
            // read switches its section off rather than leaving the last one on.
            code = 1;
            if (condition) skipping = true;
        } else if (!line[0] || is_blank(static_cast<uint8_t>(line[0])) || line[0] == '#') {
            continue;
        } else if (condition) {
            char* cursor = line + 2;
            char delimiter;
            // Only the exact text 0 hides the section. An unknown variable or operator gives
            // ?o?o?, which leaves it on.
            skipping = std::strcmp(eval_pref_condition(&cursor, &delimiter), "0") == 0;
            continue;
        } else if (line[0] == '%') {
            // The name starts after the second byte. A lone % has no second byte, so it passes the
            // empty text at its terminator instead of a pointer beyond it.
            code = include_pref_file(line[1] ? line + 2 : line + 1, mode);
        } else {
            code = apply_pref_line(line);
            // In a rule file a line that apply_pref_line refuses is taken as a pickup rule, with
            // no error report.
            if (code != 0 && mode == pref_mode_pickup_rules) {
                add_pickup_rule_line(copy);
                continue;
            }
        }
        if (code == 0) continue;
        report_bad_line(path, line_number, code, copy);
        if (result == 0) result = code;
    }
    return result;
}

// Reads dir/name; pref_file_missing without a folder or when the path does not fit.
int read_pref_file_in(const char* dir, const char* name, int mode) {
    if (!dir) return pref_file_missing;
    char path[1024];
    if (join_path(path, sizeof path, dir, name) != 0) return pref_file_missing;
    return read_pref_file(path, mode);
}

}  // namespace

// Each pointer is set to null after its release, so a template line refused after this call leaves
// no pointer to released text behind.
void free_triggers() {
    free_string(trigger_template);
    trigger_template = nullptr;
    for (char*& name : trigger_modifier_names) {
        free_string(name);
        name = nullptr;
    }
    trigger_modifier_chars[0] = '\0';
    for (int i = 0; i < trigger_count; ++i) {
        free_string(trigger_names[i]);
        free_string(trigger_keys[i]);
        free_string(trigger_shift_keys[i]);
        trigger_names[i] = trigger_keys[i] = trigger_shift_keys[i] = nullptr;
    }
    // Reset last, because the loop above needs the count to reach each trigger.
    trigger_count = 0;
}

int split_pref_fields(char* text, int max_fields, char** fields, int flags) {
    int count = 0;
    char* s = text;
    // One slot is held back for the rest of the text, so max_fields must be at least 1 and even an
    // empty text gives one field. With a limit of 2, a:b:c gives a and b:c.
    while (count < max_fields - 1) {
        char* t = find_separator(s, flags);
        if (!*t) break;
        *t = '\0';
        fields[count++] = s;
        s = t + 1;
    }
    fields[count++] = s;
    return count;
}

int apply_pref_line(char* line) {
    if (!line) return 1;
    uint8_t letter = static_cast<uint8_t>(line[0]);
    if (!letter || is_blank(letter) || letter == '#') return 0;
    // Tested before data is formed, so a line of a single letter is refused and no handler starts
    // reading beyond its terminator.
    if (line[1] != ':') return 1;
    char* data = line + 2;
    switch (letter) {
    case 'A':
        // An action cut short would run other keys than written: after a refused
        // A line the keymap and macro lines that would bind it are refused too.
        macro_action_usable = printable_to_keys(macro_action_buffer, macro_action_buffer_size, data);
        if (!macro_action_usable) macro_action_buffer[0] = '\0';
        return macro_action_usable ? 0 : 1;
    case 'C':
        return apply_keymap_line(data);
    case 'P':
        return apply_macro_line(data);
    case 'E':
        return apply_class_colour_line(data);
    case 'F':
        return apply_feature_line(data);
    case 'K':
        return apply_kind_line(data);
    case 'R':
        return apply_race_line(data);
    case 'U':
        return apply_class_glyph_line(data);
    case 'S':
        return apply_bolt_glyph_line(data);
    case 'V':
        return apply_palette_line(data);
    case 'T':
        return apply_trigger_line(data);
    case 'X':
        return apply_option_line(line, false);
    case 'Y':
        return apply_option_line(line, true);
    case 'Z':
        return apply_effect_colour_line(data);
    default:
        return 1;
    }
}

// Calls itself for each operand of a bracket, with s as the shared cursor and inner as the byte
// that ended the last operand. In [EQU a a] the first call returns EQU, the next two return a, and
// the last of them sets inner to the closing bracket, which ends the loop with 1. A returned word
// points into the caller's text, so it lasts only as long as that buffer.
const char* evaluate_condition_term(char** cursor, char* delimiter, condition_variable_fn variable) {
    char* s = *cursor;
    while (*s && is_blank(static_cast<uint8_t>(*s))) ++s;
    const char* value;

    if (*s == '[') {
        ++s;
        char inner = '\0';
        auto next = [&]() { return evaluate_condition_term(&s, &inner, variable); };
        auto more = [&]() { return *s && inner != ']'; };
        const char* op = next();
        if (std::strcmp(op, "IOR") == 0) {
            // The operators read their operands to the end even when the answer is settled,
            // because the cursor has to reach the closing bracket for the term around this one.
            bool any = false;
            while (more()) {
                const char* t = next();
                if (*t && std::strcmp(t, "0") != 0) any = true;
            }
            value = condition_truth(any);
        } else if (std::strcmp(op, "AND") == 0) {
            bool all = true;
            while (more()) {
                const char* t = next();
                // Blanks before the closing bracket, as in [AND 1 ], produce an empty term, which
                // is passed over. Any word other than 0 counts as true, ?o?o? included.
                if (*t && std::strcmp(t, "0") == 0) all = false;
            }
            value = condition_truth(all);
        } else if (std::strcmp(op, "NOT") == 0) {
            // With several operands this is true only when none of them is true.
            bool none = true;
            while (more()) {
                const char* t = next();
                if (*t && std::strcmp(t, "0") != 0) none = false;
            }
            value = condition_truth(none);
        } else if (std::strcmp(op, "EQU") == 0) {
            bool equal = false;
            if (more()) {
                const char* first = next();
                // Each later operand is compared with the first, and one match is enough: [EQU a b
                // a] gives 1.
                while (more()) {
                    if (std::strcmp(first, next()) == 0) equal = true;
                }
            }
            value = condition_truth(equal);
        } else if (std::strcmp(op, "LEQ") == 0 || std::strcmp(op, "GEQ") == 0) {
            // The sign strcmp gives for a pair in the wrong order. The comparison is by text, not
            // by number, and runs between neighbours: at level 9, [LEQ 05 $LEVEL 20] compares 05
            // with 09 and 09 with 20 and gives 1.
            const int wrong_sign = op[0] == 'L' ? 1 : -1;
            bool ordered = true;
            const char* previous = nullptr;
            while (more()) {
                const char* t = next();
                if (!*t) continue;
                if (previous) {
                    int order = std::strcmp(previous, t);
                    if (order * wrong_sign > 0) ordered = false;
                }
                previous = t;
            }
            value = condition_truth(ordered);
        } else {
            while (more()) next();
            value = "?o?o?";
        }
        // The text ran out before the bracket closed, so whatever the operator worked out is
        // discarded.
        if (inner != ']') value = "?x?x?";
    } else {
        char* start = s;
        for (;;) {
            uint8_t b = static_cast<uint8_t>(*s);
            // The second byte of a Shift-JIS character can have the value of a square bracket, so
            // the pair is passed as a whole. A lead byte right before the terminator is not, which
            // keeps s inside the text.
            if (is_sjis_lead(b) && s[1]) {
                s += 2;
                continue;
            }
            if (!is_term_byte(b)) break;
            ++s;
        }
        *delimiter = *s;
        // Ends the word inside the caller's buffer. At the end of the text s stays on the
        // terminator, so a further call reads an empty term.
        if (*s) *s++ = '\0';
        *cursor = s;
        if (*start != '$') return start;
        return variable ? variable(start + 1) : "?o?o?";
    }

    *delimiter = *s;
    // The byte after the closing bracket is this term's delimiter. In [NOT [EQU a b]] it is the
    // outer bracket's own close, which is how the outer loop learns that it is done.
    if (*s) *s++ = '\0';
    *cursor = s;
    return value;
}

const char* pref_variable_value(const char* name) {
    // Static because the result is returned by pointer; the next request for the same variable
    // overwrites it.
    static char player_text[player_name_size];
    static char level_text[16];
    if (std::strcmp(name, "SYS") == 0) return system_name ? system_name : "";
    if (std::strcmp(name, "KEYBOARD") == 0) return keyboard_name ? keyboard_name : "";
    if (std::strcmp(name, "GRAF") == 0) return graphics_name ? graphics_name : "";
    if (std::strcmp(name, "MONOCHROME") == 0) return "OFF";
    // RACE, CLASS and the realms check the player's number against the table size first, and give
    // the unknown-variable word when it lies outside.
    if (std::strcmp(name, "RACE") == 0) {
        return player.race < player_race_count ? player_race_table[player.race].name : "?o?o?";
    }
    if (std::strcmp(name, "CLASS") == 0) {
        return player.class_ < player_class_count ? player_class_table[player.class_].name : "?o?o?";
    }
    if (std::strcmp(name, "REALM1") == 0) {
        return player.realm1 < realm_count ? realm_names[player.realm1] : "?o?o?";
    }
    if (std::strcmp(name, "REALM2") == 0) {
        return player.realm2 < realm_count ? realm_names[player.realm2] : "?o?o?";
    }
    if (std::strcmp(name, "PLAYER") == 0) {
        int i = 0;
        for (const char* p = player_name; *p && i < player_name_size - 1;) {
            int n = sjis_char_length(p);
            if (n == 0) break;
            if (n == 2) {
                // A two-byte character that no longer fits is dropped whole instead of being cut
                // in half.
                if (i + 2 > player_name_size - 1) break;
                player_text[i++] = p[0];
                player_text[i++] = p[1];
            } else {
                char c = *p;
                // A space or bracket would end a word in a condition, so a name containing one
                // could never be matched. A file writes Two_Words for the name Two Words.
                player_text[i++] = (c == ' ' || c == '[' || c == ']') ? '_' : c;
            }
            p += n;
        }
        player_text[i] = '\0';
        return player_text;
    }
    if (std::strcmp(name, "LEVEL") == 0) {
        // Padded because LEQ and GEQ compare text: 05 sorts before 10, while a bare 5 would sort
        // after it.
        format_into(level_text, sizeof level_text, "%02d", player.level);
        return level_text;
    }
    if (std::strcmp(name, "AUTOREGISTER") == 0) return player.autoregister_present ? "1" : "0";
    return "?o?o?";
}

const char* eval_pref_condition(char** cursor, char* delimiter) {
    return evaluate_condition_term(cursor, delimiter, pref_variable_value);
}

int read_pref_file(const char* path, int mode) {
    FILE* file = path ? open_file_stream(path) : nullptr;
    if (!file) return pref_file_missing;
    struct stat st {};
    // When fstat fails the file is read without the check for being open already, and is entered
    // as device 0 and inode 0.
    bool known = fstat(fileno(file), &st) == 0;
    if (known && is_being_read(st)) {
        std::fclose(file);
        return pref_file_already_open;
    }
    if (open_pref_file_count >= open_pref_file_max) {
        std::fclose(file);
        return pref_file_missing;
    }
    // Entered before reading, because includes are read inside the next call and must find this
    // file in the list. The list works as a stack, so each entry has to be removed once its
    // reading ends.
    open_pref_files[open_pref_file_count++] = {known ? st.st_dev : 0, known ? st.st_ino : 0};
    int result = read_open_pref_file(file, path, mode);
    --open_pref_file_count;
    std::fclose(file);
    return result;
}

int load_pref_file_pref_then_user(const char* name) {
    if (!is_safe_relative_name(name)) return pref_file_missing;
    int first = read_pref_file_in(pref_dir, name, pref_mode_preferences);
    // Only error codes are positive. Missing and already open are negative, so the user copy is
    // still tried after them.
    if (first >= 1) return first;
    // Read second, so that the user's lines override those from pref_dir.
    int second = read_pref_file_in(user_dir, name, pref_mode_preferences);
    if (second >= 1) return second;
    if (first == pref_file_already_open || second == pref_file_already_open) {
        return pref_file_already_open;
    }
    return first == 0 || second == 0 ? 0 : pref_file_missing;
}

int load_pref_file_user(const char* name) {
    if (!is_safe_relative_name(name)) return pref_file_missing;
    return read_pref_file_in(user_dir, name, pref_mode_pickup_rules);
}

void restore_default_visuals() {
    if (feature_info_array) {
        for (int f = 0; f < feature_info_count; ++f) {
            feature_info& feature = feature_info_array[f];
            for (int state = 0; state < 3; ++state) {
                feature.display_attr[state] = feature.attr[state];
                feature.display_char[state] = feature.char_[state];
            }
        }
    }
    if (kind_info_array) {
        for (int k = 0; k < kind_info_count; ++k) {
            kind_info_array[k].display_attr = kind_info_array[k].attr;
            kind_info_array[k].display_char = kind_info_array[k].char_;
        }
    }
    if (race_info_array) {
        for (int r = 0; r < race_info_count; ++r) {
            race_info_array[r].display_attr = race_info_array[r].attr;
            race_info_array[r].display_char = race_info_array[r].char_;
        }
    }
    // Loaded after the reset because a zero field in a glyph line keeps the current value, which
    // is now the data files' glyph and not one left from an earlier file.
    load_pref_file_pref_then_user(graphics_mode ? "graf.prf" : "font.prf");
}
