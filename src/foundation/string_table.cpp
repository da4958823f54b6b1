/*
 * Keeps shared texts once in a growing array and hands out their positions as 16-bit indices.
 * intern_string creates the array on first use, looks for an equal text and otherwise stores a
 * copy, and interned_string turns an index back into the text.
 */
#include "foundation/string_table.h"

#include <cstring>

#include "foundation/memory.h"

namespace {

constexpr int capacity_first = 768;
constexpr int capacity_step = 256;

constexpr const char* start_up_strings[] = {
    "呪われている", "壊れている", "並", "上質", "高級品",
    "無価値", "特別製", "恐ろしい", "呪いなし", "売出中",
};

}  // namespace

char** string_table_entries = nullptr;
int16_t string_table_count = 0;
int string_table_capacity = 0;

bool strings_equal(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

bool has_prefix(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void create_string_table() {
    if (string_table_entries) {
        for (int i = 1; i < string_table_count; i++) free_string(string_table_entries[i]);
        release_records(string_table_entries, string_table_capacity);
    }
    string_table_entries = allocate_records<char*>(capacity_first);
    string_table_capacity = capacity_first;
    string_table_count = 0;
}

void intern_start_up_strings() {
    // Indices follow the order of arrival, so these get 1 to 10 only when the table is still
    // empty.
    for (const char* text : start_up_strings) intern_string(text);
}

int16_t intern_string(const char* text) {
    if (!text) return 0;
    if (!string_table_entries) create_string_table();
    for (int i = 1; i < string_table_count; i++) {
        if (strings_equal(string_table_entries[i], text)) return static_cast<int16_t>(i);
    }
    // An empty table has count 0, so the first text goes to index 1 and leaves the count at 2.
    int index = string_table_count > 0 ? string_table_count : 1;
    // The count is 16 bits; an index past it would wrap to a negative number.
    if (index >= INT16_MAX) return 0;
    if (index >= string_table_capacity) {
        int capacity = string_table_capacity + capacity_step;
        // The array may move, so a saved string_table_entries pointer goes stale; the texts
        // themselves stay where they are.
        string_table_entries = static_cast<char**>(
            reallocate_bytes(string_table_entries, capacity * sizeof(char*)));
        std::memset(string_table_entries + string_table_capacity, 0, capacity_step * sizeof(char*));
        string_table_capacity = capacity;
    }
    string_table_count = static_cast<int16_t>(index + 1);
    string_table_entries[index] = duplicate_string(text);
    return static_cast<int16_t>(index);
}

const char* interned_string(int index) {
    if (!string_table_entries || index < 0 || index >= string_table_count) return nullptr;
    return string_table_entries[index];
}
