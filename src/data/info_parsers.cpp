/*
 * Turns lines of the info text files into records. Each line parser switches on the first letter,
 * reads the text from the third byte on and returns 0 or an info_error code. An N: line opens a
 * record through begin_info_record, and the lines after it fill the record that info_last_record
 * points at, so N: must come first. Numbers go through scan_numbers and store, flag lists through
 * for_each_token to a grabber that shows the token it refuses. Vault rows and class magic also
 * keep state between lines in variables of this file, so two such files cannot be parsed
 * interleaved.
 */
#include "data/info_parsers.h"

#include <cstdint>
#include <cstring>

#include "data/info_flags.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "objects/activation_table.h"
#include "world/grid_glyphs.h"

// Keeps the text of the latest refusal until another token is refused; a successful line does not
// clear it.
char info_parse_message[info_parse_message_size];

namespace {

// ---- Messages -------------------------------------------------------------

void show_refusal(const char* format, const char* token) {
    format_into(info_parse_message, info_parse_message_size, format, token);
    // show_message may write into the text it is given; keep ours intact.
    char shown[info_parse_message_size];
    std::memcpy(shown, info_parse_message, sizeof shown);
    show_message(shown);
}

// ---- Numbers --------------------------------------------------------------

bool is_blank(char c) {
    // Bytes of Japanese text may be negative as char. Comparing them directly is well defined,
    // where isspace would need a cast first.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The -1 for anything that is not a digit of the base is what ends the loop in read_number.
// Letters count in base 16 alone.
int digit_value(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Beyond every field's range, so that a longer number still reads as too wide.
constexpr long long number_ceiling = 1LL << 40;

// One number as a "%d" or "%x" conversion reads it: white space, a sign,
// (for hexadecimal an optional "0x") and at least one digit.
bool read_number(const char*& p, int base, long long* out) {
    // Works on a copy, so that a failed read leaves both the caller's position and the output as
    // they were.
    const char* s = p;
    while (is_blank(*s)) s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // The prefix is skipped only when a hexadecimal digit follows: "0x1F" reads as 31, while "0xg"
    // reads as 0 and stops at the x.
    if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && digit_value(s[2], 16) >= 0)
        s += 2;
    if (digit_value(*s, base) < 0) return false;
    long long value = 0;
    // Once the value reaches 2^40 it stops growing, but the remaining digits are still consumed so
    // that p ends after the number. The last step starts below 2^40 and multiplies by at most 16,
    // so the value stays below 2^44 and cannot overflow.
    for (int d; (d = digit_value(*s, base)) >= 0; s++)
        if (value < number_ceiling) value = value * base + d;
    p = s;
    *out = negative ? -value : value;
    return true;
}

// Reads text against a pattern as sscanf would: "%d" (also "%ld") and "%x"
// take a number, any other byte must match itself. Returns how many numbers
// were read before the first mismatch.
int scan_numbers(const char* text, const char* pattern, long long* values) {
    // The values array needs room for as many numbers as the pattern asks for. Callers compare the
    // count with that number, which is also what tells them that the entries were filled. Text
    // left over after the end of the pattern is not looked at.
    int count = 0;
    const char* p = text;
    for (const char* f = pattern; *f != '\0'; f++) {
        if (*f == '%') {
            f++;
            if (*f == 'l') f++;
            if (!read_number(p, *f == 'x' ? 16 : 10, &values[count])) return count;
            count++;
        } else if (*p++ != *f) {
            // The end of the text is a mismatch too, since no pattern byte is zero; the scan
            // returns there and does not run past the terminator.
            return count;
        }
    }
    return count;
}

// The number a text begins with, as "%d" reads it (what follows is not read);
// an empty text reads as 0.
bool read_leading_number_or_empty(const char* text, long long* out) {
    *out = 0;
    // Empty is the one text without digits that is accepted; "x" still fails in read_number.
    if (*text == '\0') return true;
    const char* p = text;
    return read_number(p, 10, out);
}

// A false result means that the value was not accepted for a field of this type; the callers turn
// it into info_error_syntax.
template <class T>
bool store(T* field, long long value) {
    return store_info_value(field, value);
}

// ---- Records and tokens ---------------------------------------------------

template <class T>
T* current_record(info_file_header* header) {
    // Null before the first N: line has set info_last_record, or when no records are allocated.
    // The line parsers report that as info_error_no_record, the grabbers as a refused token.
    if (header->records == nullptr || info_last_record < 0 || info_last_record >= header->record_count)
        return nullptr;
    return static_cast<T*>(header->records) + info_last_record;
}

// Does no range check: the index must come from a begin_info_record call that returned 0.
template <class T>
T* record_at(info_file_header* header, int index) {
    return static_cast<T*>(header->records) + index;
}

// Hands each token of data to grab; runs of spaces and '|' separate tokens.
// The first refusal makes the line's result info_error_bad_flag.
template <class Grab>
int for_each_token(const char* data, Grab grab) {
    char token[info_line_size];
    const char* p = data;
    for (;;) {
        while (*p == ' ' || *p == '|') p++;
        // Data that is empty or holds nothing but separators is accepted as a list of no tokens.
        if (*p == '\0') return 0;
        int n = 0;
        // The limit leaves room for a whole pair and the terminator: the last pass may start at n
        // = info_line_size - 3, write two bytes and end at info_line_size - 1, where the zero
        // goes.
        while (*p != '\0' && *p != ' ' && *p != '|' && n < info_line_size - 2) {
            // A trail byte may be '|'; keep a pair whole.
            if (is_sjis_lead(static_cast<uint8_t>(*p)) && p[1] != '\0') token[n++] = *p++;
            token[n++] = *p++;
        }
        token[n] = '\0';
        // Stops at the first refusal, but what the tokens before it have set stays set.
        if (grab(token) != 0) return info_error_bad_flag;
    }
}

// Sets the bit that token names in one of the given words; false when no
// row of the table holds the name.
template <int rows>
bool set_named_flag(const char* const (&table)[rows][32], uint32_t* const (&words)[rows],
                    const char* token) {
    // Row i of the table belongs to words[i], so the caller must list the words in row order.
    // IGNORE_COLD, at row 2 and bit 23, sets 0x00800000 in the third word. The bit is added with
    // OR, so several flag lines for one record add up and a repeated name changes nothing.
    flag_position at = find_flag_name(table, token);
    if (at.row < 0) return false;
    *words[at.row] |= uint32_t{1} << at.bit;
    return true;
}

constexpr flag_position ignore_acid_at = find_flag_name(object_flag_names, "IGNORE_ACID");
static_assert(ignore_acid_at.row == 2 && ignore_acid_at.bit == 20);
// 0xF shifted by 20 is 0x00F00000, bits 20 to 23. This relies on the four names staying next to
// each other in word 3.
constexpr uint32_t ignore_elements_mask = 0xFu << ignore_acid_at.bit;  // acid, elec, fire, cold

// Serves kinds, artifacts and egos alike, since all three have flags1 to flags4. A missing record
// ends in the same message and result as an unknown name.
template <class Record>
int grab_into_object_words(Record* record, const char* token, const char* message) {
    if (record != nullptr) {
        uint32_t* const words[4] = {&record->flags1, &record->flags2, &record->flags3, &record->flags4};
        if (set_named_flag(object_flag_names, words, token)) return 0;
    }
    show_refusal(message, token);
    return 1;
}

// "char:colour" of kind and race G: lines; what follows the colour letter is
// not read.
int read_plain_glyph(const char* data, char* glyph_char, uint8_t* glyph_attr) {
    // The first test keeps data[1] from being read past the end of an empty text. The character
    // itself may be a colon: "::w" is the character ':' with colour letter w.
    if (data[0] == '\0' || data[1] != ':') return info_error_syntax;
    int colour = colour_letter_to_index(data[2]);
    if (colour < 0) return info_error_syntax;
    *glyph_char = data[0];
    *glyph_attr = static_cast<uint8_t>(colour);
    return 0;
}

// D: text of kinds, artifacts and races; text beginning with '$' is skipped.
int add_description(uint32_t* text_field, info_file_header* header, const char* data) {
    // A skipped line counts as accepted, so the load goes on.
    if (data[0] == '$') return 0;
    return add_info_text(text_field, header, data) ? 0 : info_error_no_room;
}

// Also used for flavour texts and the English names of races, which are stored through the same
// add_info_name call.
int add_name(uint32_t* name_field, info_file_header* header, const char* name) {
    return add_info_name(name_field, header, name) ? 0 : info_error_no_room;
}

// U: lines of kinds, artifacts and egos.
int read_activation(const char* data, int32_t* field) {
    int32_t code = activation_index_by_name(data);
    // Code 0 means that the lookup failed and has already shown its message; the field keeps its
    // old value.
    if (code == 0) return info_error_bad_flag;
    *field = code;
    return 0;
}

// I: tval:sval:pval of kinds and artifacts.
template <class Record>
int read_object_identity(const char* data, Record* record) {
    long long v[3];
    if (scan_numbers(data, "%d:%d:%d", v) != 3) return info_error_syntax;
    // The stores run from left to right and stop at the first refusal, so a refused line may leave
    // the earlier fields changed. The same holds for the other chains of store calls that write
    // straight into a record.
    if (!store(&record->tval, v[0]) || !store(&record->sval, v[1]) || !store(&record->pval, v[2]))
        return info_error_syntax;
    return 0;
}

// P: ac:dice"d"sides:to_h:to_d:to_a of kinds and artifacts.
template <class Record>
int read_object_power(const char* data, Record* record) {
    long long v[6];
    // The second d of "%dd%d" is a literal byte between dice and sides: "2:1d6:3:4:0" gives ac 2,
    // dice 1, sides 6, to_h 3, to_d 4 and to_a 0.
    if (scan_numbers(data, "%d:%dd%d:%d:%d:%d", v) != 6) return info_error_syntax;
    if (!store(&record->ac, v[0]) || !store(&record->dice, v[1]) || !store(&record->sides, v[2]) ||
        !store(&record->to_h, v[3]) || !store(&record->to_d, v[4]) || !store(&record->to_a, v[5]))
        return info_error_syntax;
    return 0;
}

// A: up to four allocation pairs depth[/rarity], each depth below 40. A pair
// is the text up to the next ':'; after each number what follows in the pair
// is not read. A depth or rarity without any digits is still an error.
int read_allocation(const char* line, kind_info* kind) {
    // Counts entries by counting bytes, which holds while a depth takes one byte.
    constexpr int pair_room = sizeof kind->alloc_depth;
    // Starts at the colon after the letter, so that the first pair begins with a colon like the
    // others. "A:5/2:20" gives depth 5 with chance 2, then depth 20 with chance 1.
    const char* p = line + 1;
    // A colon with nothing after it ends the list, so "A:" sets no pair and "A:5:" sets one.
    for (int i = 0; p[0] == ':' && p[1] != '\0'; i++) {
        if (i == pair_room) return info_error_syntax;  // the record holds four
        const char* q = p + 1;
        const char* end = std::strchr(q, ':');
        if (end == nullptr) end = q + std::strlen(q);
        long long depth;
        if (!read_number(q, 10, &depth) || depth < 0 || depth >= 40) return info_error_syntax;
        kind->alloc_depth[i] = static_cast<uint8_t>(depth);
        // The chance when the pair has no rarity; it must be set before the slash is looked for.
        kind->alloc_chance[i] = 1;
        // The search ends at the pair's own end. In "5:20/3" an unbounded search would find the
        // slash of the second pair and give its rarity to depth 5.
        const char* slash = static_cast<const char*>(std::memchr(q, '/', end - q));
        if (slash != nullptr) {
            q = slash + 1;
            long long chance;
            if (!read_number(q, 10, &chance)) return info_error_syntax;
            // A rarity of 0 or less leaves the chance at 1, so "5/0" means the same as "5".
            if (chance > 0 && !store(&kind->alloc_chance[i], chance)) return info_error_syntax;
        }
        p = end;
    }
    return 0;
}

// ---- Class magic state ----------------------------------------------------

// The realm that the latest R: line started (-1 none), its spell count and
// the next row to fill; an N: line clears them.
int magic_realm = -1;
long long magic_realm_count = 0;
int magic_next_row = 0;

// Compares exactly, capitals included. The index found is the code that gets stored, so the order
// of a name list is part of the data's meaning.
int find_name(const char* const* names, int count, const char* text) {
    for (int i = 0; i < count; i++)
        if (std::strcmp(names[i], text) == 0) return i;
    return -1;
}

// PRAYER is stored as 2. The lengths 4 and 6 are repeated where these two lists are searched and
// must change together with them.
constexpr const char* spell_type_names[4] = {"NONE", "SPELL", "PRAYER", "OTHER"};
constexpr const char* spell_stat_names[6] = {"STR", "INT", "WIS", "DEX", "CON", "CHR"};

// Copies the text before the next ':' into field (at most size - 1 bytes) and
// returns the text after it, or null when there is no colon.
const char* cut_at_colon(const char* text, char* field, int size) {
    const char* colon = sjis_find_char(text, ':');
    // The field is left unset in this case; a caller that accepts a missing colon must copy the
    // whole text itself.
    if (colon == nullptr) return nullptr;
    int n = static_cast<int>(colon - text);
    // An overlong field is cut, yet the returned pointer still follows the colon, so the next
    // field is read from its proper start. "HIT:HURT:1d6" yields "HIT" and returns "HURT:1d6".
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
    return colon + 1;
}

}  // namespace

// ---- Flag grabbers ----------------------------------------------------------

int grab_object_flag(const char* token, info_file_header* header) {
    return grab_into_object_words(current_record<kind_info>(header), token,
                                  "未知のアイテム・フラグ '%s'。");
}

int grab_artifact_flag(const char* token, info_file_header* header) {
    return grab_into_object_words(current_record<artifact_info>(header), token,
                                  "未知の伝説のアイテム・フラグ '%s'。");
}

int grab_ego_flag(const char* token, info_file_header* header) {
    return grab_into_object_words(current_record<ego_info>(header), token,
                                  "未知の名のあるアイテム・フラグ '%s'。");
}

int grab_monster_flag(const char* token, info_file_header* header) {
    if (race_info* race = current_record<race_info>(header)) {
        // Listed in the row order of monster_flag_names, where words 7, 8 and 9 follow word 3
        // directly. WILD_TOO, in row 4, therefore lands in flags8 at bit 31.
        uint32_t* const words[6] = {&race->flags1, &race->flags2, &race->flags3,
                                    &race->flags7, &race->flags8, &race->flags9};
        if (set_named_flag(monster_flag_names, words, token)) return 0;
    }
    show_refusal("未知のモンスター・フラグ '%s'。", token);
    return 1;
}

int grab_monster_spell_flag(const char* token, info_file_header* header) {
    if (race_info* race = current_record<race_info>(header)) {
        // Row 0 is flags4. BO_ACID, at row 1 and bit 16, sets bit 16 of flags5, which stands for
        // spell 128 + 16 = 144.
        uint32_t* const words[3] = {&race->flags4, &race->flags5, &race->flags6};
        if (set_named_flag(monster_spell_flag_names, words, token)) return 0;
    }
    show_refusal("未知のモンスター・フラグ '%s'。", token);
    return 1;
}

int32_t activation_index_by_name(const char* token) {
    // The table ends at a row with a null name. Names are tried before numbers, so a name that
    // begins with digits would still be found.
    for (const activation_row* row = activation_table; row->name != nullptr; row++)
        if (std::strcmp(row->name, token) == 0) return row->code;
    // Not a name: a code written as a positive number, read as "%d" reads it
    // (what follows the digits is not read).
    long long code = 0;
    const char* p = token;
    // Zero is refused because it is this function's failure value, and the upper limit keeps the
    // cast from changing the number. "12abc" gives 12.
    if (read_number(p, 10, &code) && code > 0 && code <= INT32_MAX) return static_cast<int32_t>(code);
    show_refusal("未知の発動・フラグ '%s'。", token);
    return 0;
}

// ---- f_info -----------------------------------------------------------------

namespace {

// The colour field of the six-field G: form: a letter replaces the derived
// colour, '-' takes state 0's, '*' keeps the derived one.
bool apply_state_colour(char letter, uint8_t* attr, uint8_t standard) {
    if (letter == '-') {
        *attr = standard;
        return true;
    }
    if (letter == '*') return true;
    int colour = colour_letter_to_index(letter);
    // The derived colour is left in place on an unknown letter; the caller refuses the whole line.
    if (colour < 0) return false;
    *attr = static_cast<uint8_t>(colour);
    return true;
}

// Three forms, with w as a colour letter: "#:w" gives all three states the same look, "#:w:LIT"
// derives states 1 and 2, and "#:w:+:-:%:*" names them. In the last, state 1 is '+' in state 0's
// colour and state 2 is '%' in its derived colour.
int read_feature_glyph(const char* data, feature_info* feature) {
    if (data[0] == '\0' || data[1] != ':') return info_error_syntax;
    int colour = colour_letter_to_index(data[2]);
    if (colour < 0) return info_error_syntax;
    const char glyph = data[0];
    const char* rest = data + 3;

    uint8_t attr[3];
    char chars[3];
    attr[0] = static_cast<uint8_t>(colour);
    chars[0] = glyph;
    if (*rest == '\0') {
        attr[1] = attr[2] = attr[0];
        chars[1] = chars[2] = glyph;
    } else if (*rest != ':') {
        return info_error_syntax;
    } else if (std::strcmp(rest + 1, "LIT") == 0) {
        // States 1 and 2 are derived from entry 0, which must be filled before this call.
        derive_lighting_glyphs(attr, chars);
    } else {
        const char* f = rest + 1;
        // The length is tested first, so the fixed positions after it lie inside the text. Seven
        // bytes are two characters and two colour letters with three colons between them.
        if (std::strlen(f) != 7 || f[1] != ':' || f[3] != ':' || f[5] != ':') return info_error_syntax;
        // Needed here as well, because '*' keeps the derived colour. The derived characters are
        // then overwritten in both states.
        derive_lighting_glyphs(attr, chars);
        chars[1] = f[0];
        chars[2] = f[4];
        if (!apply_state_colour(f[2], &attr[1], attr[0]) || !apply_state_colour(f[6], &attr[2], attr[0]))
            return info_error_syntax;
    }
    // Copied at the very end, so a refused line leaves the feature's glyphs untouched.
    std::memcpy(feature->attr, attr, sizeof attr);
    std::memcpy(feature->char_, chars, sizeof chars);
    return 0;
}

}  // namespace

int parse_feature_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::rising, &index, &name);
        if (error != 0) return error;
        feature_info* feature = record_at<feature_info>(header, index);
        // A feature starts out as its own mimic; an M: line further down in the record replaces
        // the index.
        if (!store(&feature->mimic, index)) return info_error_syntax;
        return add_name(&feature->name, header, name);
    }
    feature_info* feature = current_record<feature_info>(header);
    if (feature == nullptr) return info_error_no_record;
    long long v[1];
    switch (line[0]) {
    case 'M':
        if (scan_numbers(data, "%d", v) != 1 || !store(&feature->mimic, v[0])) return info_error_syntax;
        return 0;
    case 'W':
        if (scan_numbers(data, "%d", v) != 1 || !store(&feature->priority, v[0])) return info_error_syntax;
        return 0;
    case 'G':
        return read_feature_glyph(data, feature);
    // Accepted but not stored. Among these parsers the race one alone keeps the text of an E:
    // line.
    case 'E':
        return 0;
    default:
        return info_error_undefined;
    }
}

// ---- k_info -----------------------------------------------------------------

int parse_object_kind_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* text;
        int error = begin_info_record(data, header, info_record_order::rising, &index, &text);
        if (error != 0) return error;
        kind_info* kind = record_at<kind_info>(header, index);
        // name[:flavour text]; the flavour follows the next colon outside a pair.
        char name[info_line_size];
        const char* flavour = cut_at_colon(text, name, sizeof name);
        if (flavour == nullptr) copy_text_bounded(name, text, sizeof name);
        // Tested before anything is added, so ":red", a flavour without a name, leaves no text
        // behind. The reverse, a name without a flavour, is allowed.
        if (name[0] == '\0') return info_error_syntax;
        if ((error = add_name(&kind->name, header, name)) != 0) return error;
        if (flavour != nullptr) return add_name(&kind->flavour_text, header, flavour);
        return 0;
    }
    kind_info* kind = current_record<kind_info>(header);
    if (kind == nullptr) return info_error_no_record;
    long long v[4];
    switch (line[0]) {
    case 'G':
        return read_plain_glyph(data, &kind->char_, &kind->attr);
    case 'I':
        return read_object_identity(data, kind);
    case 'W':
        if (scan_numbers(data, "%d:%d:%d:%ld", v) != 4) return info_error_syntax;
        if (!store(&kind->level, v[0]) || !store(&kind->extra, v[1]) || !store(&kind->weight, v[2]) ||
            !store(&kind->cost, v[3]))
            return info_error_syntax;
        return 0;
    case 'P':
        return read_object_power(data, kind);
    case 'A':
        return read_allocation(line, kind);
    case 'F':
        return for_each_token(data, [&](const char* t) { return grab_object_flag(t, header); });
    case 'U':
        return read_activation(data, &kind->activation);
    case 'D':
        return add_description(&kind->text, header, data);
    case 'E':
        return 0;
    default:
        return info_error_undefined;
    }
}

// ---- a_info -----------------------------------------------------------------

int parse_artifact_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::rising_or_same, &index, &name);
        if (error != 0) return error;
        artifact_info* artifact = record_at<artifact_info>(header, index);
        // Fixed artifacts are never destroyed by the elements.
        artifact->flags3 |= ignore_elements_mask;
        return add_name(&artifact->name, header, name);
    }
    artifact_info* artifact = current_record<artifact_info>(header);
    if (artifact == nullptr) return info_error_no_record;
    long long v[4];
    switch (line[0]) {
    case 'I':
        return read_object_identity(data, artifact);
    case 'W':
        if (scan_numbers(data, "%d:%d:%d:%ld", v) != 4) return info_error_syntax;
        if (!store(&artifact->level, v[0]) || !store(&artifact->rarity, v[1]) ||
            !store(&artifact->weight, v[2]) || !store(&artifact->cost, v[3]))
            return info_error_syntax;
        return 0;
    case 'P':
        return read_object_power(data, artifact);
    case 'F':
        return for_each_token(data, [&](const char* t) { return grab_artifact_flag(t, header); });
    case 'U':
        return read_activation(data, &artifact->activation);
    case 'D':
        return add_description(&artifact->text, header, data);
    case 'E':
        return 0;
    default:
        return info_error_undefined;
    }
}

// ---- e_info -----------------------------------------------------------------

int parse_ego_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::any, &index, &name);
        if (error != 0) return error;
        return add_name(&record_at<ego_info>(header, index)->name, header, name);
    }
    ego_info* ego = current_record<ego_info>(header);
    if (ego == nullptr) return info_error_no_record;
    long long v[4];
    switch (line[0]) {
    case 'X':
        if (scan_numbers(data, "%d:%d", v) != 2) return info_error_syntax;
        if (!store(&ego->slot, v[0]) || !store(&ego->rating, v[1])) return info_error_syntax;
        return 0;
    case 'W': {
        if (scan_numbers(data, "%d:%d:%d:%ld", v) != 4) return info_error_syntax;
        int32_t weight;  // read for the shape of the line, not kept
        // The weight is discarded, but it must still be a number that fits 32 bits, or the line is
        // refused.
        if (!store(&ego->level, v[0]) || !store(&ego->rarity, v[1]) || !store(&weight, v[2]) ||
            !store(&ego->cost, v[3]))
            return info_error_syntax;
        return 0;
    }
    case 'C':
        if (scan_numbers(data, "%d:%d:%d:%d", v) != 4) return info_error_syntax;
        if (!store(&ego->max_to_h, v[0]) || !store(&ego->max_to_d, v[1]) || !store(&ego->max_to_a, v[2]) ||
            !store(&ego->max_pval, v[3]))
            return info_error_syntax;
        return 0;
    case 'F':
        return for_each_token(data, [&](const char* t) { return grab_ego_flag(t, header); });
    case 'U':
        return read_activation(data, &ego->activation);
    case 'E':
        return 0;
    default:
        return info_error_undefined;
    }
}

// ---- r_info -----------------------------------------------------------------

namespace {

// B: method[:effect[:dice"d"sides]] into the first free blow slot.
int read_blow(const char* data, race_info* race) {
    // Method 0 marks a free slot. find_blow_method returns no 0, so a stored blow cannot be
    // mistaken for a free one, and blows fill the slots in the order of their lines.
    race_blow* slot = nullptr;
    for (race_blow& blow : race->blows) {
        if (blow.method == 0) {
            slot = &blow;
            break;
        }
    }
    if (slot == nullptr) return info_error_syntax;  // four blows at most

    char method_name[info_line_size];
    char effect_name[info_line_size];
    // "HIT:HURT:1d6" gives method 1, effect 1, dice 1 and sides 6. "SHOW" alone gives method 24
    // with effect, dice and sides all 0.
    const char* rest = cut_at_colon(data, method_name, sizeof method_name);
    const char* dice_text = "";
    if (rest == nullptr) {
        copy_text_bounded(method_name, data, sizeof method_name);
        effect_name[0] = '\0';
    } else {
        dice_text = cut_at_colon(rest, effect_name, sizeof effect_name);
        // Without a second colon the rest is the effect and there are no dice; the empty dice text
        // later reads as 0 and 0.
        if (dice_text == nullptr) {
            copy_text_bounded(effect_name, rest, sizeof effect_name);
            dice_text = "";
        }
    }
    int method = find_blow_method(method_name);
    int effect = find_blow_effect(effect_name);
    if (method < 0 || effect < 0) return info_error_syntax;

    char dice_part[info_line_size];
    const char* sides_part = "";
    const char* d = std::strchr(dice_text, 'd');
    // Without a d the whole text is the dice count and sides stay 0; "d6" is the opposite case, 0
    // dice with 6 sides.
    if (d == nullptr) {
        copy_text_bounded(dice_part, dice_text, sizeof dice_part);
    } else {
        int n = static_cast<int>(d - dice_text);
        std::memcpy(dice_part, dice_text, n);
        dice_part[n] = '\0';
        sides_part = d + 1;
    }
    long long dice;
    long long sides;
    uint8_t dice_value;
    uint8_t sides_value;
    if (!read_leading_number_or_empty(dice_part, &dice) ||
        !read_leading_number_or_empty(sides_part, &sides) || !store(&dice_value, dice) ||
        !store(&sides_value, sides))
        return info_error_syntax;

    // The slot is written after all parts have passed. Storing the method earlier would make the
    // slot look taken by a blow that was refused.
    slot->method = static_cast<uint8_t>(method);
    slot->effect = static_cast<uint8_t>(effect);
    slot->dice = dice_value;
    slot->sides = sides_value;
    return 0;
}

// One S: token: "1_IN_n" sets the spell frequency, any other names a spell.
int grab_spell_token(const char* token, race_info* race, info_file_header* header) {
    long long n;
    // A token such as "1_IN_x" yields no number, so it is looked up as a spell name and refused
    // there.
    if (scan_numbers(token, "1_IN_%d", &n) != 1) return grab_monster_spell_flag(token, header);
    // 100 / n must be a frequency of at least 1: 0 would divide later.
    if (n < 1 || n > 100) {
        show_refusal("おかしな呪文頻度 '%s'。", token);
        return 1;
    }
    // Whole-number division: "1_IN_3" gives 33, and both "1_IN_60" and "1_IN_100" give 1. A later
    // frequency token replaces an earlier one.
    race->spell_freq = static_cast<uint8_t>(100 / n);
    race->spell_freq2 = race->spell_freq;
    return 0;
}

}  // namespace

int parse_monster_race_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::rising_or_same, &index, &name);
        if (error != 0) return error;
        return add_name(&record_at<race_info>(header, index)->name, header, name);
    }
    race_info* race = current_record<race_info>(header);
    if (race == nullptr) return info_error_no_record;
    long long v[6];
    switch (line[0]) {
    case 'E':
        return add_name(&race->english_name, header, data);
    case 'D':
        return add_description(&race->text, header, data);
    case 'G':
        return read_plain_glyph(data, &race->char_, &race->attr);
    case 'I':
        if (scan_numbers(data, "%d:%dd%d:%d:%d:%d", v) != 6) return info_error_syntax;
        if (!store(&race->speed, v[0]) || !store(&race->hit_dice, v[1]) || !store(&race->hit_sides, v[2]) ||
            !store(&race->hearing, v[3]) || !store(&race->armour, v[4]) || !store(&race->sleep, v[5]))
            return info_error_syntax;
        return 0;
    case 'W':
        if (scan_numbers(data, "%d:%d:%d:%ld", v) != 4) return info_error_syntax;
        if (!store(&race->level, v[0]) || !store(&race->rarity, v[1]) || !store(&race->extra, v[2]) ||
            !store(&race->exp, v[3]))
            return info_error_syntax;
        return 0;
    case 'B':
        return read_blow(data, race);
    case 'F':
        return for_each_token(data, [&](const char* t) { return grab_monster_flag(t, header); });
    case 'S':
        return for_each_token(data, [&](const char* t) { return grab_spell_token(t, race, header); });
    default:
        return info_error_undefined;
    }
}

// ---- v_info -----------------------------------------------------------------

namespace {

// The map rows of the current vault so far: the builder reads height rows of
// width bytes from the joined text, so a short or long row would shift every
// row after it and a missing one would run into the next vault's map.
int vault_rows = 0;
bool vault_rows_even = true; // every row so far as long as the first
// In bytes, not characters, taken from the first row and compared with the width of the X: line.
size_t vault_row_length = 0;
bool vault_sized = false;    // the X line has been read

// 0 when the rows read fit the vault's X line; once the record is complete
// there must be exactly height rows.
int check_vault_rows(const vault_info& vault, bool complete) {
    // Without an X: line there is no size to compare with, so rows are refused only when the
    // record ends. A vault with neither rows nor size passes.
    if (!vault_sized) return complete && vault_rows > 0 ? info_error_out_of_range : 0;
    // Too many rows are an error at once, too few only when the record is complete, since more may
    // follow.
    if (vault_rows > vault.height) return info_error_out_of_range;
    // Comparing one length is enough, because vault_rows_even says whether the other rows match
    // it.
    if (vault_rows > 0 && (!vault_rows_even || vault_row_length != vault.width))
        return info_error_out_of_range;
    if (complete && vault_rows != vault.height) return info_error_out_of_range;
    return 0;
}

}  // namespace

int parse_vault_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        // Must run before begin_info_record moves on to the new record; afterwards the counters of
        // the old vault would be compared with the size of the new one. At the first N: line there
        // is no current record and the call returns 0.
        if (int error = finish_vault_record(header)) return error;
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::rising, &index, &name);
        if (error != 0) return error;
        vault_rows = 0;
        vault_rows_even = true;
        vault_row_length = 0;
        vault_sized = false;
        return add_name(&record_at<vault_info>(header, index)->name, header, name);
    }
    vault_info* vault = current_record<vault_info>(header);
    if (vault == nullptr) return info_error_no_record;
    long long v[4];
    switch (line[0]) {
    case 'D': {
        // Map rows join with nothing between them; '$' is an ordinary map byte.
        if (!add_info_text(&vault->text, header, data)) return info_error_no_room;
        size_t length = std::strlen(data);
        // The first row sets the length that later rows must have. A differing row clears
        // vault_rows_even until the next N: line.
        if (vault_rows == 0) vault_row_length = length;
        vault_rows_even = vault_rows_even && length == vault_row_length;
        vault_rows++;
        return check_vault_rows(*vault, false);
    }
    case 'X':
        if (scan_numbers(data, "%d:%d:%d:%d", v) != 4) return info_error_syntax;
        if (!store(&vault->type, v[0]) || !store(&vault->rating, v[1]) || !store(&vault->height, v[2]) ||
            !store(&vault->width, v[3]))
            return info_error_syntax;
        vault_sized = true;
        // Rows may stand before the X: line, so those already read are checked as soon as the size
        // is known. Height 3 and width 5 then require three rows of five bytes in all.
        return check_vault_rows(*vault, false);
    default:
        return info_error_undefined;
    }
}

// Runs at each following N: line and, as the table's end check, for the last vault. It changes
// nothing, so calling it again does no harm, and a file without records passes.
int finish_vault_record(info_file_header* header) {
    const vault_info* vault = current_record<vault_info>(header);
    return vault ? check_vault_rows(*vault, true) : 0;
}

// ---- m_info -----------------------------------------------------------------

int parse_class_magic_line(char* line, info_file_header* header) {
    char* data = line + 2;
    if (line[0] == 'N') {
        int index;
        char* name;
        int error = begin_info_record(data, header, info_record_order::number_only, &index, &name);
        if (error != 0) return error;
        // Clearing the realm makes a T: line before the record's first R: line an error; otherwise
        // its spell would go into the realm left over from the previous class.
        magic_realm = -1;
        magic_realm_count = 0;
        magic_next_row = 0;
        return 0;
    }
    magic_info* magic = current_record<magic_info>(header);
    if (magic == nullptr) return info_error_no_record;
    long long v[4];
    switch (line[0]) {
    // "PRAYER:WIS:0x3:1:350" gives type 2, stat 2, flags 3, first 1 and weight 350. An unknown
    // type or stat name is a bad flag, a missing field a syntax error. Type and stat are stored
    // last, after the numbers have been accepted.
    case 'I': {
        char type_name[info_line_size];
        char stat_name[info_line_size];
        const char* rest = cut_at_colon(data, type_name, sizeof type_name);
        if (rest == nullptr) return info_error_syntax;
        int type = find_name(spell_type_names, 4, type_name);
        if (type < 0) return info_error_bad_flag;
        rest = cut_at_colon(rest, stat_name, sizeof stat_name);
        if (rest == nullptr) return info_error_syntax;
        int stat = find_name(spell_stat_names, 6, stat_name);
        if (stat < 0) return info_error_bad_flag;
        if (scan_numbers(rest, "%x:%d:%d", v) != 3) return info_error_syntax;
        if (!store(&magic->spell_flags, v[0]) || !store(&magic->spell_first, v[1]) ||
            !store(&magic->spell_weight, v[2]))
            return info_error_syntax;
        magic->spell_type = static_cast<uint32_t>(type);
        magic->spell_stat = static_cast<uint32_t>(stat);
        return 0;
    }
    case 'R':
        // The count is tested first, so v[0] is not looked at unless it was read. The realm must
        // be 0 or 1 because it indexes magic->spells directly.
        if (scan_numbers(data, "%d:%d", v) != 2 || (v[0] != 0 && v[0] != 1)) return info_error_syntax;
        magic_realm = static_cast<int>(v[0]);
        magic_realm_count = v[1];
        magic_next_row = 0;
        return 0;
    case 'T': {
        constexpr int row_room = sizeof magic->spells[0] / sizeof magic->spells[0][0];
        // Refuses a spell without a realm, under a realm announced with no spells, or beyond the
        // last row of the array.
        if (magic_realm < 0 || magic_realm_count <= 0 || magic_next_row >= row_room)
            return info_error_syntax;
        if (scan_numbers(data, "%d:%d:%d:%d", v) != 4) return info_error_syntax;
        magic_spell* spell = &magic->spells[magic_realm][magic_next_row];
        // Filled apart from the record, so a refused line leaves the spell row as it was.
        magic_spell read{};
        if (!store(&read.level, v[0]) || !store(&read.mana, v[1]) || !store(&read.fail, v[2]) ||
            !store(&read.exp, v[3]))
            return info_error_syntax;
        *spell = read;
        // Moves on only after a row is stored. Spells are placed by the order of their lines: the
        // third T: line after "R:1:32" fills spells[1][2].
        magic_next_row++;
        return 0;
    }
    default:
        return info_error_undefined;
    }
}
