// The string table set aside for a test that makes a table of its own
// (create_string_table releases the one it replaces): while the scope lasts
// there is none, and when it ends the test's table is released and the kept
// one comes back with the indices interned into it.
#pragma once
#include <cstddef>

#include "foundation/memory.h"
#include "foundation/string_table.h"

struct saved_string_table {
    char** entries = string_table_entries;
    int16_t count = string_table_count;
    int capacity = string_table_capacity;

    saved_string_table() {
        string_table_entries = nullptr;
        string_table_count = 0;
        string_table_capacity = 0;
    }
    ~saved_string_table() {
        if (string_table_entries) {
            for (int i = 1; i < string_table_count; ++i) free_string(string_table_entries[i]);
            release_records(string_table_entries, static_cast<size_t>(string_table_capacity));
        }
        string_table_entries = entries;
        string_table_count = count;
        string_table_capacity = capacity;
    }
    saved_string_table(const saved_string_table&) = delete;
    saved_string_table& operator=(const saved_string_table&) = delete;
};
