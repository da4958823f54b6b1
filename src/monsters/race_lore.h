// The monster recall: what the player has learnt of a race, written as
// flowing text into the current terminal, each piece in its own colour.
#pragma once

#include "data/info_flags.h"

// The verb of each blow method (20 has none) and of each blow effect (0 has
// none), in dictionary form.
extern const char* const blow_method_words[blow_method_count];
extern const char* const blow_effect_words[blow_effect_count];

// The recall text of the race from the cursor on, wrapping at the
// terminal's width. With cheat_know the race is first given full lore; that
// stays in the race record only when keep_knowledge is true. An index
// outside the race table writes nothing.
void write_race_lore(int race_index, bool keep_knowledge);

// Row 0: the race's name, its symbol from the race file and the symbol
// drawn for it (and its number in wizard mode).
void write_race_lore_title(int race_index);

// Blanks the current terminal and writes the recall from row 1, then the
// title on row 0.
void show_tracked_race_lore(int race_index);
