// The debug tools that other code uses. The wish is only its entry point so
// far: it changes nothing yet.
#pragma once

// Rolls the character's hit points of every level anew into the cumulative
// table: the hit die and three rolls of it for level 1, one roll more for each
// level after, again until level 50's total lies within 5 percent of its
// expected 27 x hit die + 26. With redraw the maximum hit points are worked
// out and shown at once. Level 50's total.
int roll_hit_dice_table(bool redraw);
// A wish for an object (chance: how likely it succeeds, -1 always; confirm:
// ask before making it): the pack slot of the object received, 23 when the
// wish ended without an error, -1 on an error.
int wish_for_object(int chance, bool confirm);
// The kind's name without its leading blanks and "&" and with every "~"
// dropped, into buffer of size bytes (Shift_JIS pairs kept whole); empty for
// a kind outside the table.
void kind_plain_name(char* buffer, int size, int kind);
