// Eating food, drinking potions and reading scrolls: the effect of each
// sval, learning the kind and using up one item.
#pragma once

// Each takes a pack slot or minus a floor object's index and sets
// energy_used.
void eat_food(int item);
void quaff_potion(int item);
void read_scroll(int item);

// The 'E', 'q' and 'r' commands.
void eat_command();
void quaff_command();
void read_scroll_command();

// The refusal text when the player cannot read now (blind, his grid unlit,
// confused, with the confusion text given), or nullptr.
const char* reading_refusal(const char* confused_text);
