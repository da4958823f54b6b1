// The debug tools that other code uses. Only the entry points so far: they
// change nothing yet.
#pragma once

// Rolls the character's hit points of every level anew (with redraw, the
// maxima and the panel follow); the last entry of the table.
int roll_hit_dice_table(bool redraw);
// A wish for an object (chance: how likely it succeeds, -1 always; confirm:
// ask before making it): the pack slot of the object received, 23 when the
// wish ended without an error, -1 on an error.
int wish_for_object(int chance, bool confirm);
