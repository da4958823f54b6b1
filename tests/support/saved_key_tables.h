// The macros, the triggers of keys without a character and both keysets'
// keymaps, set aside for a test (or a fuzz input) that defines its own: while
// the scope lasts the tables are empty, and when it ends the texts made in it
// are released and the kept ones come back.
#pragma once
#include <cstring>

#include "data/pref_file.h"
#include "foundation/command_reader.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "support/saved_globals.h"

// Releases every macro, trigger and keymap text and leaves the tables empty.
inline void release_key_tables() {
    for (int i = 0; i < macro_count; ++i) {
        free_string(macro_patterns[i]);
        free_string(macro_actions[i]);
        macro_patterns[i] = macro_actions[i] = nullptr;
    }
    macro_count = 0;
    std::memset(macro_first_keys, 0, sizeof macro_first_keys);
    free_triggers();
    std::memset(trigger_modifier_chars, 0, sizeof trigger_modifier_chars);
    for (auto& keyset : keymap_tables) {
        for (char*& action : keyset) {
            free_string(action);
            action = nullptr;
        }
    }
}

struct saved_key_tables {
    // Set aside, not released: the kept pointers come back at the end.
    zeroed_for_scope<decltype(macro_patterns)> patterns{macro_patterns};
    zeroed_for_scope<decltype(macro_actions)> actions{macro_actions};
    zeroed_for_scope<decltype(macro_count)> count{macro_count};
    zeroed_for_scope<decltype(macro_first_keys)> first_keys{macro_first_keys};
    zeroed_for_scope<decltype(trigger_template)> template_text{trigger_template};
    zeroed_for_scope<decltype(trigger_modifier_chars)> modifier_chars{trigger_modifier_chars};
    zeroed_for_scope<decltype(trigger_modifier_names)> modifier_names{trigger_modifier_names};
    zeroed_for_scope<decltype(trigger_count)> triggers{trigger_count};
    zeroed_for_scope<decltype(trigger_names)> names{trigger_names};
    zeroed_for_scope<decltype(trigger_keys)> keys{trigger_keys};
    zeroed_for_scope<decltype(trigger_shift_keys)> shift_keys{trigger_shift_keys};
    zeroed_for_scope<decltype(keymap_tables)> keymaps{keymap_tables};

    saved_key_tables() = default;
    // The texts made while the scope lasted; the members then put back the kept ones.
    ~saved_key_tables() { release_key_tables(); }
    saved_key_tables(const saved_key_tables&) = delete;
    saved_key_tables& operator=(const saved_key_tables&) = delete;
};
