// The auto-pickup rules set aside for a test that loads or clears rules:
// while the scope lasts there is no rule list at all (as in a program that
// has loaded none), and when it ends the list the test made is released and
// the kept one comes back. clear_pickup_rules() alone would leave the
// built-in "=g" rule loaded, and the map and the pickup code would then take
// rules to be loaded for the tests after.
#pragma once
#include "autopick/pickup_rules.h"
#include "foundation/memory.h"
#include "support/saved_globals.h"

struct saved_pickup_rules {
    zeroed_for_scope<decltype(pickup_rules)> rules{pickup_rules};
    zeroed_for_scope<decltype(pickup_rule_count)> count{pickup_rule_count};
    zeroed_for_scope<decltype(pickup_rule_capacity)> capacity{pickup_rule_capacity};

    saved_pickup_rules() = default;
    // The list made while the scope lasted; the members then put back the kept one.
    ~saved_pickup_rules() {
        for (int32_t i = 0; i < pickup_rule_count; ++i) free_pickup_rule_texts(&pickup_rules[i]);
        release_records(pickup_rules, static_cast<size_t>(pickup_rule_capacity));
    }
    saved_pickup_rules(const saved_pickup_rules&) = delete;
    saved_pickup_rules& operator=(const saved_pickup_rules&) = delete;
};
