// Spells that act on objects: fetching, runes, alchemy, identification,
// recharging and uncursing. Only the entry points that other code calls so
// far: no prompt is shown yet, so each behaves as if the player cancelled.
#pragma once

// Pulls the object on the aimed grid to the player.
void fetch_item_to_player(int direction);
// A rune on the player's grid when its floor is empty; true when placed.
bool place_protection_rune();
bool place_blast_rune();
// Turns a chosen item into gold; true when done.
bool item_to_gold();
// Identify, or fully identify, a chosen item; false when cancelled.
bool identify_prompt();
bool full_identify_prompt();
// Recharges a chosen device; false when cancelled.
bool recharge_prompt();
// Removes the light curses of the equipment, and the heavy ones too with
// heavy; how many objects were uncursed. None yet.
int uncurse_equipment(bool heavy);
