// A rule said as a Japanese sentence, for the rule editor's help rows.
#pragma once

#include "autopick/pickup_rules.h"

// Room for the longest explanation.
constexpr int rule_explanation_size = 1024;

// Writes what the rule does into out (rule_explanation_size bytes): the
// objects it takes, the inscription it gives, its action and whether the
// full map shows what it applies to.
void explain_pickup_rule(char* out, const autopick_rule* rule);
