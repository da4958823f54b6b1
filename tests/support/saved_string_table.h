// The string table set aside for a test that makes a table of its own
// (create_string_table releases the one it replaces): while the scope lasts
// there is none, and when it ends the test's table is released and the kept
// one comes back with the indices interned into it.
#pragma once
#include <cstddef>

#include "foundation/memory.h"
#include "foundation/string_table.h"
#include "support/saved_globals.h"

struct saved_string_table {
    zeroed_for_scope<decltype(string_table_entries)> entries{string_table_entries};
    zeroed_for_scope<decltype(string_table_count)> count{string_table_count};
    zeroed_for_scope<decltype(string_table_capacity)> capacity{string_table_capacity};

    saved_string_table() = default;
    // The table made while the scope lasted; the members then put back the kept one.
    ~saved_string_table() {
        if (!string_table_entries) return;
        for (int i = 1; i < string_table_count; ++i) free_string(string_table_entries[i]);
        release_records(string_table_entries, static_cast<size_t>(string_table_capacity));
    }
    saved_string_table(const saved_string_table&) = delete;
    saved_string_table& operator=(const saved_string_table&) = delete;
};
