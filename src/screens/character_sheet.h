// The character sheet and the pieces of it other screens show. Only the
// entry point the side panel calls so far: it draws nothing.
#pragma once

// Row 7 of the side panel: the symbol of each equipped object.
void draw_equipment_glyph_row();
