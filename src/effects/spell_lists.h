// The spell arithmetic of the two realms and their listings: the failure
// chance, whether a spell may be learned or cast, a book's listing with the
// short info text of each spell, and the spell-list sub-window.
#pragma once

struct magic_spell;

// The class's row of the spell for the realm index (the realm's number minus
// 1); null when the class has no magic or the numbers lie outside 0..15 and
// 0..1.
const magic_spell* class_spell_row(int spell, int realm_index);

// Percent 0..95 (94 with the reduced-mana ability) of failing a spell of that
// base failure, level and mana cost.
int spell_fail_rate(int fail, int level, int cost);
// The failure percent of the class's spell; 100 when the class has no magic.
int spell_fail_percent(int spell, int realm_index);

// Within the player's level, not forgotten, and learned exactly when wanted.
bool spell_available(int spell, bool learned, int realm_index);

// The short text of damage, duration, range or healing; empty when the spell
// has none. out has room for out_size bytes.
void spell_info_text(char* out, int out_size, int spell, int realm_index);

// Lists count spells (spell numbers 0..15) from row, column for the realm
// index, with level, mana, failure and the learned state or info text.
void print_spell(const int* spells, int count, int row, int column, int realm_index);

// The spell-list sub-window, drawn into the current terminal.
void draw_spell_list_window();
