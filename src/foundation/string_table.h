// String tests and the string table: texts that many objects share, kept once
// and named by a 16-bit index. Index 0 means none.
#pragma once
#include <cstdint>

bool strings_equal(const char* a, const char* b);
// An empty prefix always matches.
bool has_prefix(const char* text, const char* prefix);

// Entry 0 is never used. Texts are the table's own copies and stay for the
// rest of the run.
extern char** string_table_entries;
// Entries in use counting entry 0; 0 while the table is empty.
extern int16_t string_table_count;
// Entries allocated: 768 at creation, then 256 more at a time.
extern int string_table_capacity;

// Makes the empty table (releasing an earlier one).
void create_string_table();
// Interns the ten texts every run starts with, as indices 1 to 10.
void intern_start_up_strings();
// The index of an equal text, adding a copy when there is none. A null text,
// or a new text when all 32767 indices are taken, gives 0.
int16_t intern_string(const char* text);
// The text of an index, or null (no text) for 0 and any index outside the table.
const char* interned_string(int index);
