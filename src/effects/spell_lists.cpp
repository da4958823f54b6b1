#include "effects/spell_lists.h"

void print_spell(const int*, int, int, int, int) {}
