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
