/*
 * Turns lines of auto-pickup text into rules, turns rules back into text, and keeps the global
 * rule list. Parsing goes in stages: action prefixes, a folded copy of the part before '#',
 * keywords in any order, an artifact or class word, then the name. The formatter writes the same
 * stages in that order, so that its output can be parsed again. The list owns the name and
 * inscription of its rules. Loading empties it down to one built-in rule, then reads the
 * character's file or, when that is missing, the shared one.
 */
#include "autopick/pickup_rules.h"

#include <cstring>

#include "data/pref_file.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "persist/character_name.h"

// The formatter writes keywords in this order. アーティファクト must stay behind all the others but アイテム
// and 武器: the parser looks for it only when no more keywords match, so a keyword written after it
// would be read as part of the name.
const pickup_word pickup_keyword_words[pickup_keyword_word_count] = {
    {"すべての", pickup_all},
    {"収集中の", pickup_collecting},
    {"未判明の", pickup_unaware},
    {"未鑑定の", pickup_unidentified},
    {"鑑定済みの", pickup_identified},
    {"*鑑定*済みの", pickup_fully_identified},
    {"ダイス目の違う", pickup_wanted_dice},
    {"ダイス目", pickup_dice_at_least},
    {"修正値", pickup_bonus_at_least},
    {"読める", pickup_readable},
    {"読めない", pickup_unreadable},
    {"第一領域の", pickup_first_realm},
    {"1冊目の", pickup_book_1},
    {"2冊目の", pickup_book_2},
    {"3冊目の", pickup_book_3},
    {"ユニーク・モンスターの", pickup_unique_corpse},
    {"無価値の", pickup_worthless},
    {"上質の", pickup_good},
    {"無銘の", pickup_nameless},
    {"並の", pickup_average},
    {"レアな", pickup_rare},
    {"ありふれた", pickup_common},
    {"エゴ", pickup_ego},
    {"アーティファクト", pickup_artifact},
    {"アイテム", pickup_items},
    {"武器", pickup_weapons},
};

// The parser takes at most one of these from a line, and the formatter writes only the first one
// whose bit is set, in this order.
const pickup_word pickup_class_words[pickup_class_word_count] = {
    {"得意武器", pickup_class_favourite}, {"防具", pickup_class_armour},     {"矢", pickup_class_missiles},
    {"魔法アイテム", pickup_class_devices}, {"光源", pickup_class_light},     {"がらくた", pickup_class_junk},
    {"死体や骨", pickup_class_corpses},   {"魔法書", pickup_class_books},    {"鈍器", pickup_class_hafted},
    {"盾", pickup_class_shield},          {"弓", pickup_class_bow},          {"指輪", pickup_class_ring},
    {"アミュレット", pickup_class_amulet},  {"鎧", pickup_class_suit},         {"クローク", pickup_class_cloak},
    {"兜", pickup_class_helm},            {"籠手", pickup_class_gloves},     {"靴", pickup_class_boots},
};

// Null until the first clear or append. Once filled, entry 0 is the built-in rule, and only
// entries below the count hold texts to free.
autopick_rule* pickup_rules = nullptr;
int32_t pickup_rule_count = 0;
int32_t pickup_rule_capacity = 0;

namespace {

// Bytes, including the terminator; both the folded name part and a formatted line must fit.
constexpr int rule_text_size = 1024;
constexpr int list_growth = 200;
constexpr const char* dice_word = "ダイス目";
constexpr const char* bonus_word = "修正値";
constexpr const char* at_least_word = "以上の";
constexpr const char* artifact_word = "アーティファクト";
constexpr const char* wide_colon = "：";

// The keywords in the order the parser tries them in each pass.
constexpr uint32_t parse_order[] = {
    pickup_all,         pickup_collecting,  pickup_unaware,      pickup_unidentified, pickup_identified,
    pickup_fully_identified, pickup_wanted_dice, pickup_dice_at_least, pickup_bonus_at_least, pickup_worthless,
    pickup_ego,         pickup_good,        pickup_nameless,     pickup_average,      pickup_rare,
    pickup_common,      pickup_unique_corpse, pickup_readable,   pickup_unreadable,   pickup_first_realm,
    pickup_book_1,      pickup_book_2,      pickup_book_3,
};

const char* keyword_text(uint32_t bit) {
    for (const pickup_word& word : pickup_keyword_words)
        if (word.bit == bit) return word.text;
    return "";
}

// The length of word when text begins with it, else 0.
int starts_with(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 ? static_cast<int>(n) : 0;
}

bool is_preference_command(const char* line) {
    // The first test matters: strchr also finds the terminator, so an empty line would otherwise
    // pass for a command letter.
    return line[0] && line[1] == ':' && std::strchr("%?ACP", line[0]);
}

// The threshold after a "ダイス目" or "修正値" at text[at..]: one or two digits
// after any spaces, then an optional "以上の". The end of it, or 0 when the
// word has no such number (the threshold is then left as it was).
int read_threshold(const char* text, int at, uint8_t* threshold) {
    int p = at;
    while (text[p] == ' ') ++p;
    int digits = 0;
    int value = 0;
    while (text[p] >= '0' && text[p] <= '9') {
        value = value * 10 + (text[p] - '0');
        ++digits;
        ++p;
        // Two digits at most keep the value within 0 to 99, which fits the byte. "ダイス目 12以上の"
        // gives 12, while "ダイス目 123" is no threshold at all and the word stays in the name.
        if (digits > 2) return 0;
    }
    if (digits == 0) return 0;
    *threshold = static_cast<uint8_t>(value);
    if (const int n = starts_with(text + p, at_least_word)) {
        p += n;
        if (text[p] == ' ') ++p;
    }
    return p;
}

// One keyword tried at text[*at]: true when it matched and was skipped.
bool take_keyword(autopick_rule* rule, const char* text, int* at, uint32_t bit) {
    const char* word = keyword_text(bit);
    const int n = starts_with(text + *at, word);
    if (!n) return false;
    int end = *at + n;
    if (bit == pickup_dice_at_least || bit == pickup_bonus_at_least) {
        uint8_t* threshold = bit == pickup_dice_at_least ? &rule->dice_threshold : &rule->bonus_threshold;
        end = read_threshold(text, end, threshold);
        // Nothing has been changed yet, so the word can still be read as the start of the name.
        if (!end) return false;
    } else if (text[end] == ' ') {
        ++end;
    }
    rule->keywords |= bit;
    *at = end;
    return true;
}

// The name part folded into out (lower-case ASCII, pairs kept whole, a lead
// byte without its second byte dropped); the inscription is what follows the
// first '#' outside a pair, or null.
void fold_name_part(const char* text, char* out, const char** inscription) {
    int n = 0;
    *inscription = nullptr;
    for (const char* p = text; *p;) {
        const int length = sjis_char_length(p);
        // Since the loop has ruled out the terminator, a length of 0 here means a lead byte with
        // nothing after it.
        if (length == 0) break;
        if (length == 1 && *p == '#') {
            *inscription = p + 1;
            break;
        }
        // Characters that don't fit are dropped, but the scan goes on so that a later '#' is still
        // found.
        if (n + length < rule_text_size) {
            out[n] = *p;
            // The second byte of a pair can have the value of an ASCII capital; folding it would
            // turn the pair into another character.
            if (length == 2) out[n + 1] = p[1];
            else if (out[n] >= 'A' && out[n] <= 'Z') out[n] = static_cast<char>(out[n] - 'A' + 'a');
            n += length;
        }
        p += length;
    }
    out[n] = '\0';
}

// A copy of the text without a last lead byte that lost its second byte.
char* copy_whole_characters(const char* text) {
    char* copy = duplicate_string(text);
    int n = 0;
    for (int length; (length = sjis_char_length(copy + n)) != 0;) n += length;
    copy[n] = '\0';
    return copy;
}

// Whether some word of the table begins the text.
bool begins_with_any(const char* text, const pickup_word* words, int count) {
    for (int i = 0; i < count; ++i)
        if (starts_with(text, words[i].text)) return true;
    return false;
}

// Whether a name written straight after what came before it would be read
// as something else: a keyword or class word, a separator or a blank the
// parser skips, or with nothing before it a prefix or a command.
bool name_needs_colon(const char* name, bool words_before) {
    // The parser drops one blank after most words and takes one colon as the separator, so a name
    // starting with either would lose it. With a colon in front, ":x" is written "::x" and comes
    // back whole.
    if (name[0] == ' ' || name[0] == ':' || starts_with(name, wide_colon)) return true;
    if (begins_with_any(name, pickup_keyword_words, pickup_keyword_word_count)) return true;
    if (begins_with_any(name, pickup_class_words, pickup_class_word_count)) return true;
    // '%' and '?' count because "%:" and "?:" at the start of a line make it a preference command.
    // The name must not be empty, since strchr would match its terminator.
    return !words_before && std::strchr("!~;(%?", name[0]);
}

// Appends text while the line stays shorter than limit bytes, pairs kept whole.
void append_below(char* line, int* n, const char* text, int limit) {
    // The terminator may land on line[limit], so limit must be less than the size of the buffer.
    for (const char* p = text; *p && *n < limit;) {
        const int length = sjis_char_length(p);
        if (length == 0 || *n + length > limit) break;
        std::memcpy(line + *n, p, static_cast<size_t>(length));
        *n += length;
        p += length;
    }
    line[*n] = '\0';
}

// Action and inscription are left out on purpose of the comparison: two rules that select the same
// objects but treat them differently count as the same. Both names must be non-null, as the parser
// leaves them.
bool same_condition(const autopick_rule& a, const autopick_rule& b) {
    return std::strcmp(a.name, b.name) == 0 && a.keywords == b.keywords && a.classes == b.classes &&
           a.dice_threshold == b.dice_threshold && a.bonus_threshold == b.bonus_threshold;
}

}  // namespace

// On failure the rule is left untouched and nothing has been allocated. On success the caller owns
// the two strings, until it frees them or appends the rule to the list.
bool parse_pickup_rule(autopick_rule* rule, const char* line, bool allow_empty) {
    if (is_preference_command(line)) return false;
    autopick_rule parsed{};
    parsed.action = pickup_action_pick_up | pickup_action_show_on_map;
    const char* p = line;
    for (;;) {
        // Only one action prefix is taken, because it clears the pick-up bit tested here. '(' may
        // stand before or after it. In "!~x" the rule destroys and the name is "~x".
        if (parsed.action & pickup_action_pick_up) {
            const uint8_t chosen = *p == '!' ? pickup_action_destroy
                                   : *p == '~' ? pickup_action_leave
                                   : *p == ';' ? pickup_action_ask
                                               : 0;
            if (chosen) {
                parsed.action = static_cast<uint8_t>((parsed.action & ~pickup_action_pick_up) | chosen);
                ++p;
                continue;
            }
        }
        if ((parsed.action & pickup_action_show_on_map) && *p == '(') {
            parsed.action &= static_cast<uint8_t>(~pickup_action_show_on_map);
            ++p;
            continue;
        }
        break;
    }

    char text[rule_text_size];
    const char* inscription;
    fold_name_part(p, text, &inscription);
    // A line with only prefixes, such as "!", is refused unless allow_empty is set; one with only
    // an inscription is refused either way.
    if (!text[0] && (!allow_empty || inscription)) return false;

    int at = 0;
    for (bool matched = true; matched;) {
        matched = false;
        // The call stands before "|| matched" so that it is made for each keyword even after a
        // match. Passes repeat until one matches nothing, which lets keywords come in any order;
        // each match moves forward, so the loop ends.
        for (uint32_t bit : parse_order) matched = take_keyword(&parsed, text, &at, bit) || matched;
    }

    // The class position: "アーティファクト", then one class word.
    int artifact_at = -1, class_at = -1;
    uint32_t class_keyword = 0, class_bit = 0;
    if (const int n = starts_with(text + at, artifact_word)) {
        parsed.keywords |= pickup_artifact;
        artifact_at = at;
        at += n;
        if (text[at] == ' ') ++at;
    }
    int n = 0;
    if ((n = starts_with(text + at, keyword_text(pickup_items)))) class_keyword = pickup_items;
    else if ((n = starts_with(text + at, keyword_text(pickup_weapons)))) class_keyword = pickup_weapons;
    else {
        for (const pickup_word& word : pickup_class_words) {
            if ((n = starts_with(text + at, word.text))) {
                class_bit = word.bit;
                break;
            }
        }
    }
    if (n) {
        parsed.keywords |= class_keyword;
        parsed.classes |= class_bit;
        class_at = at;
        at += n;
        if (text[at] == ' ') ++at;
    }

    int name_at = at;
    // A class word counts only when a colon or the end follows. "武器:剣" is a weapon rule with the
    // name "剣", but "武器庫" takes the class back and has the name "武器庫".
    if (text[at] == ':') {
        name_at = at + 1;
    } else if (const int w = starts_with(text + at, wide_colon)) {
        name_at = at + w;
    } else if (!text[at]) {
    } else if (class_at >= 0) {
        // The class word begins the name after all.
        parsed.keywords &= ~class_keyword;
        parsed.classes &= ~class_bit;
        name_at = class_at;
    } else if (artifact_at >= 0) {
        parsed.keywords &= ~pickup_artifact;
        name_at = artifact_at;
    }

    // Keywords alone apply to every kind of object. An empty name after a
    // colon is the same rule, and is written back the same way.
    if (!text[name_at] && artifact_at < 0 && class_at < 0) parsed.keywords |= pickup_items;
    parsed.name = duplicate_string(text + name_at);
    parsed.inscription = inscription ? copy_whole_characters(inscription) : nullptr;
    *rule = parsed;
    return true;
}

// Returns a new string that the caller must free. Picking up has no prefix, being what the parser
// assumes.
char* format_pickup_rule(const autopick_rule* rule) {
    char line[rule_text_size];
    int n = 0;
    line[0] = '\0';
    if (!(rule->action & pickup_action_show_on_map)) line[n++] = '(';
    if (rule->action & pickup_action_ask) line[n++] = ';';
    if (rule->action & pickup_action_destroy) line[n++] = '!';
    if (rule->action & pickup_action_leave) line[n++] = '~';
    line[n] = '\0';

    bool words_before = false;
    bool class_position = false;
    for (const pickup_word& word : pickup_keyword_words) {
        if (!(rule->keywords & word.bit) || word.bit == pickup_items || word.bit == pickup_weapons) continue;
        char number[16] = "";
        if (word.bit == pickup_dice_at_least) format_into(number, sizeof number, "%d", rule->dice_threshold);
        if (word.bit == pickup_bonus_at_least) format_into(number, sizeof number, "%d", rule->bonus_threshold);
        append_below(line, &n, word.text, rule_text_size - 1);
        // Filled only for the two threshold keywords, and a threshold of 0 is written too. The
        // word after the number also keeps it apart from a name that starts with a digit.
        if (number[0]) {
            append_below(line, &n, number, rule_text_size - 1);
            append_below(line, &n, at_least_word, rule_text_size - 1);
        }
        words_before = true;
        if (word.bit == pickup_artifact) class_position = true;
    }
    const char* class_word = nullptr;
    if (rule->keywords & pickup_items) class_word = keyword_text(pickup_items);
    else if (rule->keywords & pickup_weapons) class_word = keyword_text(pickup_weapons);
    else {
        for (const pickup_word& word : pickup_class_words) {
            if (rule->classes & word.bit) {
                class_word = word.text;
                break;
            }
        }
    }
    if (class_word) {
        append_below(line, &n, class_word, rule_text_size - 1);
        words_before = class_position = true;
    }

    if (rule->name && rule->name[0]) {
        // After an artifact or class word the colon is required, or the parser would make that
        // word part of the name. The limit of 1021 leaves room for the '#' below, so a long name
        // can't push out the start of the inscription.
        if (class_position || name_needs_colon(rule->name, words_before)) append_below(line, &n, ":", 1021);
        append_below(line, &n, rule->name, 1021);
    }
    if (rule->inscription) {
        append_below(line, &n, "#", 1022);
        append_below(line, &n, rule->inscription, 1022);
    }
    return duplicate_string(line);
}

void free_pickup_rule_texts(autopick_rule* rule) {
    if (rule->name) free_string(rule->name);
    if (rule->inscription) free_string(rule->inscription);
    rule->name = nullptr;
    rule->inscription = nullptr;
}

void clear_pickup_rules() {
    // The list must exist before the append at the end, because append calls back here when it is
    // null.
    if (!pickup_rules) {
        pickup_rules = allocate_records<autopick_rule>(list_growth);
        pickup_rule_capacity = list_growth;
    }
    for (int32_t i = 0; i < pickup_rule_count; ++i) free_pickup_rule_texts(&pickup_rules[i]);
    pickup_rule_count = 0;
    // An object inscribed "=g" is always picked up.
    autopick_rule built_in;
    if (parse_pickup_rule(&built_in, "(:=g", true)) append_pickup_rule(&built_in);
}

// Takes over the strings of the rule: only the pointers are copied, so the caller must not free
// them afterwards.
void append_pickup_rule(const autopick_rule* rule) {
    if (!pickup_rules) clear_pickup_rules();
    if (pickup_rule_count >= pickup_rule_capacity) {
        const int32_t capacity = pickup_rule_capacity + list_growth;
        autopick_rule* grown = allocate_records<autopick_rule>(static_cast<size_t>(capacity));
        // Every old entry is in use at this point. Their strings move along with the pointers, so
        // only the old block is released, and with its old capacity, before that is updated.
        std::memcpy(static_cast<void*>(grown), pickup_rules, sizeof(autopick_rule) * pickup_rule_capacity);
        release_records(pickup_rules, static_cast<size_t>(pickup_rule_capacity));
        pickup_rules = grown;
        pickup_rule_capacity = capacity;
    }
    pickup_rules[pickup_rule_count++] = *rule;
}

// Returns 0 in every case, whether the line was added, refused or a duplicate.
int add_pickup_rule_line(const char* line) {
    if (!line) return 0;
    char text[rule_text_size];
    copy_text_bounded(text, line, sizeof text);
    // Cuts the line at the first tab or line break, stepping by whole characters; blanks stay.
    for (char* p = text; *p;) {
        const int length = sjis_char_length(p);
        if (length == 0) break;
        if (length == 1 && *p != ' ' && std::strchr("\t\n\v\f\r", *p)) {
            *p = '\0';
            break;
        }
        p += length;
    }
    autopick_rule rule;
    if (!parse_pickup_rule(&rule, text, false)) return 0;
    // The earlier rule wins, and the built-in one is first: a line "!=g" has the same condition as
    // it and is dropped.
    for (int32_t i = 0; i < pickup_rule_count; ++i) {
        if (same_condition(pickup_rules[i], rule)) {
            free_pickup_rule_texts(&rule);
            return 0;
        }
    }
    append_pickup_rule(&rule);
    return 0;
}

void character_rule_file_name(char* out, int size) {
    char name[80];
    format_into(name, sizeof name, "%s-%s.prf", "picktype", player_base_name);
    copy_text_bounded(out, name, size);
}

void load_pickup_rules(bool show) {
    clear_pickup_rules();
    char name[80];
    character_rule_file_name(name, sizeof name);
    int result = load_pref_file_user(name);
    // Only a missing file leads to the shared one; with any other result the character's file
    // stands alone and the two are not merged. name follows the file tried last, for the message
    // below.
    if (result == pref_file_missing) {
        copy_text_bounded(name, shared_rule_file_name, sizeof name);
        result = load_pref_file_user(name);
    }
    if (!show) return;
    if (result == pref_file_missing) show_message("自動拾い設定ファイルの読み込みに失敗しました。");
    else show_message_fmt("%sを読み込みました。", name);
}
