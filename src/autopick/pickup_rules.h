// The auto-pickup rules: the rule record, the words of a rule line, the
// parser and the formatter (which agree with each other), the rule list in
// matching order with its built-in first rule, and the rule files read
// through the preference reader in rule mode.
#pragma once
#include <cstdint>

// Action bits of a rule. A parsed rule has exactly one of pick up, destroy,
// leave and ask.
constexpr uint8_t pickup_action_pick_up = 0x01;
constexpr uint8_t pickup_action_destroy = 0x02;
constexpr uint8_t pickup_action_show_on_map = 0x04;
constexpr uint8_t pickup_action_leave = 0x08;
constexpr uint8_t pickup_action_ask = 0x20;

// Keyword bits.
constexpr uint32_t pickup_all = 0x1;
constexpr uint32_t pickup_unaware = 0x2;
constexpr uint32_t pickup_unidentified = 0x4;
constexpr uint32_t pickup_identified = 0x8;
constexpr uint32_t pickup_fully_identified = 0x10;
constexpr uint32_t pickup_collecting = 0x20;
constexpr uint32_t pickup_artifact = 0x40;
constexpr uint32_t pickup_ego = 0x80;
constexpr uint32_t pickup_good = 0x400;
constexpr uint32_t pickup_nameless = 0x800;
constexpr uint32_t pickup_average = 0x1000;
constexpr uint32_t pickup_worthless = 0x2000;
constexpr uint32_t pickup_rare = 0x4000;
constexpr uint32_t pickup_common = 0x8000;
constexpr uint32_t pickup_wanted_dice = 0x10000;
constexpr uint32_t pickup_dice_at_least = 0x20000;
constexpr uint32_t pickup_bonus_at_least = 0x40000;
constexpr uint32_t pickup_unique_corpse = 0x100000;
constexpr uint32_t pickup_readable = 0x200000;
constexpr uint32_t pickup_unreadable = 0x400000;
constexpr uint32_t pickup_first_realm = 0x800000;
constexpr uint32_t pickup_book_1 = 0x2000000;
constexpr uint32_t pickup_book_2 = 0x4000000;
constexpr uint32_t pickup_book_3 = 0x8000000;
// Written and read in the class position, kept among the keywords.
constexpr uint32_t pickup_items = 0x40000000;
constexpr uint32_t pickup_weapons = 0x80000000;

// Class bits, one per word of pickup_class_words.
constexpr uint32_t pickup_class_favourite = 0x1;
constexpr uint32_t pickup_class_armour = 0x2;
constexpr uint32_t pickup_class_missiles = 0x4;
constexpr uint32_t pickup_class_devices = 0x8;
constexpr uint32_t pickup_class_light = 0x10;
constexpr uint32_t pickup_class_junk = 0x20;
constexpr uint32_t pickup_class_corpses = 0x40;
constexpr uint32_t pickup_class_books = 0x80;
constexpr uint32_t pickup_class_hafted = 0x100;
constexpr uint32_t pickup_class_shield = 0x200;
constexpr uint32_t pickup_class_bow = 0x400;
constexpr uint32_t pickup_class_ring = 0x800;
constexpr uint32_t pickup_class_amulet = 0x1000;
constexpr uint32_t pickup_class_suit = 0x2000;
constexpr uint32_t pickup_class_cloak = 0x4000;
constexpr uint32_t pickup_class_helm = 0x8000;
constexpr uint32_t pickup_class_gloves = 0x10000;
constexpr uint32_t pickup_class_boots = 0x20000;

struct pickup_word {
    const char* text;
    uint32_t bit;
};
// The keywords in the order the formatter writes them ("ダイス目" and "修正値"
// without their number and "以上の"); "アーティファクト", "アイテム" and "武器" last.
constexpr int pickup_keyword_word_count = 26;
extern const pickup_word pickup_keyword_words[pickup_keyword_word_count];
// The class words in bit order.
constexpr int pickup_class_word_count = 18;
extern const pickup_word pickup_class_words[pickup_class_word_count];

struct autopick_rule {
    char* name;        // folded to lower case; "^" first: the name must begin with the rest; "" any name
    char* inscription; // given to a matching object that has none; null for none
    uint32_t keywords;
    uint32_t classes;
    uint8_t action;
    uint8_t dice_threshold;  // of "ダイス目N以上の"
    uint8_t bonus_threshold; // of "修正値N以上の"
};

// The rule list in matching order; entry 0 is the built-in rule after every
// clear. Null and 0 until the first clear.
extern autopick_rule* pickup_rules;
extern int32_t pickup_rule_count;
extern int32_t pickup_rule_capacity;

// Fills the rule from one line. False, with nothing allocated, for a
// preference command ("%:", "?:", "A:", "C:", "P:") and for an empty name
// part unless allow_empty (even then not when an inscription follows).
bool parse_pickup_rule(autopick_rule* rule, const char* line, bool allow_empty);
// The rule as a line that parses back into the same rule, at most 1023
// bytes, in new memory (free_string releases it).
char* format_pickup_rule(const autopick_rule* rule);
// Frees the name and the inscription and nulls them.
void free_pickup_rule_texts(autopick_rule* rule);

// Frees every rule and leaves the built-in "=g" rule alone in the list.
void clear_pickup_rules();
// Appends the record; the list takes over its texts.
void append_pickup_rule(const autopick_rule* rule);
// The rule-mode hook of the preference reader: the line, cut at its first
// whitespace other than a plain space, becomes a rule unless it does not
// parse or a rule of the same name, keywords, class and thresholds is held.
// Always 0.
int add_pickup_rule_line(const char* line);

// The character's rule file name, "picktype-<base name>.prf" (at most 79
// bytes), and the shared one.
void character_rule_file_name(char* out, int size);
constexpr const char* shared_rule_file_name = "picktype.prf";

// Clears the rules, then reads the character's rule file from user_dir, or
// when it cannot be opened the shared one; with show, says which file was
// read or that neither could be.
void load_pickup_rules(bool show);
