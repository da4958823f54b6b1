// Drawing the rule editor: the text rows with their colours and the
// selection, the separator, the rows that explain the cursor line, the status
// row, and the line states that conditions give.
#pragma once

#include "autopick/pickup_rule_editor.h"

// Draws what changed since the last draw, then the status row, and puts the
// terminal's cursor on the editor's.
void editor_draw(rule_editor_state* state);

// Each line's state from the conditions above it: inactive below a false
// "?:" line, registered below "?:$AUTOREGISTER".
void editor_recompute_line_states(rule_editor_state* state);
