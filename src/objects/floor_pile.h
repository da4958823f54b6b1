// Quantities and charges of objects lying on the floor: the messages of what
// is left, changing a stack's number and removing an emptied object.
#pragma once

// "この床上のアイテムは、..." with the charges left on a known staff or wand.
void report_floor_charges(int index);
// "床上には、まだ %sがある。" or "床上には、もう%sはない。".
void report_floor_quantity(int index);
// Changes the number, held within 0..255; nothing else.
void adjust_floor_quantity(int index, int change);
// Removes the object when its number is 0: out of its pile or carried chain,
// its grid redrawn when it lay on the floor, the record freed.
void prune_empty_floor_object(int index);
