#include "effects/spell_lists.h"

#include "foundation/screen_text.h"

void print_spell(const int*, int, int, int, int) {}

void draw_spell_list_window() { erase_rows_from(0); }
