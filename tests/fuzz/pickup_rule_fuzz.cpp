// Auto-pickup rule lines, one per input line: each is parsed with and
// without empty names, written back and parsed again, which must give the
// same rule; the rule is matched against a few plain objects, and the line
// goes to the rule list as a rule file's line would.
#include <cstdlib>
#include <cstring>

#include "autopick/pickup_rules.h"
#include "autopick/rule_matching.h"
#include "foundation/memory.h"
#include "fuzz/fuzz_support.h"
#include "objects/object_record.h"

namespace {

bool same_rule(const autopick_rule& a, const autopick_rule& b) {
    const bool inscriptions = (!a.inscription && !b.inscription) ||
                              (a.inscription && b.inscription && std::strcmp(a.inscription, b.inscription) == 0);
    return std::strcmp(a.name, b.name) == 0 && inscriptions && a.keywords == b.keywords && a.classes == b.classes &&
           a.action == b.action && a.dice_threshold == b.dice_threshold && a.bonus_threshold == b.bonus_threshold;
}

void try_line(const char* line, bool allow_empty) {
    autopick_rule rule;
    if (!parse_pickup_rule(&rule, line, allow_empty)) return;
    char* text = format_pickup_rule(&rule);
    // A line cut to fit the formatter's buffer cannot read back whole.
    if (std::strlen(text) < 1000) {
        autopick_rule again;
        if (!parse_pickup_rule(&again, text, true) || !same_rule(rule, again)) std::abort();
        free_pickup_rule_texts(&again);
    }
    free_string(text);
    for (int tval : {1, 10, 23, 38, 45, 75, 90}) {
        object_record object{};
        object.kind = 1;
        object.tval = static_cast<uint8_t>(tval);
        object.number = 1;
        object.ident = static_cast<uint8_t>(tval);
        pickup_rule_matches(&object, &rule, "^abc 名前 {keep}");
    }
    free_pickup_rule_texts(&rule);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clear_pickup_rules();
    fuzz_each_line(data, size, [](char* line) {
        try_line(line, false);
        try_line(line, true);
        add_pickup_rule_line(line);
    });
    return 0;
}
