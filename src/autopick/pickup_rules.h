// The auto-pickup rule list as the rule files fill it. Until the rule parser
// and matcher exist, each rule is kept as the text of its line.
#pragma once
#include <cstdint>

// Rules in file order; each text is the list's own copy.
extern char** pickup_rule_texts;
extern int32_t pickup_rule_count;

// Adds the line as a rule unless an identical one is held; always 0. The
// preference reader hands it every line of a rule file that is not a
// preference line.
int add_pickup_rule_line(const char* line);
// Releases every rule.
void clear_pickup_rules();

// Action bits of a rule.
constexpr uint8_t pickup_action_pick_up = 0x01;
constexpr uint8_t pickup_action_destroy = 0x02;
constexpr uint8_t pickup_action_show_on_map = 0x04;
constexpr uint8_t pickup_action_leave = 0x08;
constexpr uint8_t pickup_action_ask = 0x20;

// A parsed rule, as far as the map's rule display and the starting outfit
// read it; null until the rules are parsed.
struct autopick_rule {
    uint8_t action;
    char* inscription; // given to a matching object that has none; null for none
};
extern autopick_rule* pickup_rules;

struct object_record;
// Index of the first rule the object matches, -1 when none. No rule is
// parsed yet, so none matches.
int find_pickup_rule(const object_record* object);

// Clears the rules, then reads the character's rule file "picktype-<name>.prf"
// from user_dir, or when it cannot be opened the shared "picktype.prf"; with
// show, says which file was read or that neither could be.
void load_pickup_rules(bool show);

// The rules acting on a carried slot (reference >= 0) or a floor object
// (minus its index) whose knowledge just grew: the inscription of its rule,
// and with apply_destroy the destroy decision for the floor and the pack
// (never for equipment). No rule matches yet, so nothing happens.
void apply_pickup_rules(int reference, bool apply_destroy);

// The destroy command's "Auto" answer: a rule destroying objects like this
// one. Rules are not written from the game yet: none is added (false).
bool register_pickup_rule(const object_record* object);
