// The listings of spells: a book's, that the study and cast commands and the
// object recall show, and the spell-list sub-window. Only the entry points so
// far: until the spell arithmetic exists the book's listing draws nothing and
// the sub-window is only blanked.
#pragma once

// Lists count spells (spell numbers 0..15) from row, column for the realm
// index (the realm's number minus 1).
void print_spell(const int* spells, int count, int row, int column, int realm_index);

// The spell-list sub-window, drawn into the current terminal.
void draw_spell_list_window();
