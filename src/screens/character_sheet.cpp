#include "screens/character_sheet.h"

void draw_equipment_glyph_row() {}
