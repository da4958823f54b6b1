// The '/' command: what a map symbol means, and a browse through the recall
// of the known races drawn with it (or all, the uniques, the others, or those
// whose names hold a text). A building's service uses the variant that shows
// any race.
#pragma once
#include <cstdint>

// "c:description" texts, then a null.
constexpr int symbol_text_count = 92;
extern const char* const symbol_descriptions[symbol_text_count + 1];

void identify_symbol_command();
// True when a full recall was shown (the service charges only then).
bool query_monster_symbol();

// The sort hooks over an array of race indices (int16_t).
bool compare_race_indices(const void* indices, const void* mode, int a, int b);
void swap_race_indices(void* indices, void* unused, int a, int b);
