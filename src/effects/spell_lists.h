// The listing of a book's spells that the study and cast commands and the
// object recall show. Only the entry point so far: it draws nothing until
// the spell arithmetic exists.
#pragma once

// Lists count spells (spell numbers 0..15) from row, column for the realm
// index (the realm's number minus 1).
void print_spell(const int* spells, int count, int row, int column, int realm_index);
