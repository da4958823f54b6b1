// Spells that act on objects: fetching, runes, alchemy, identification,
// recharging, uncursing, enchanting and a potion's shattering. Only the
// entry points that other code calls so far: no prompt is shown yet, so
// each behaves as if the player cancelled.
#pragma once

struct object_record;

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
// Raises the object's bonuses count times (which: 0x1 to-hit, 0x2 to-dam,
// 0x4 armour, 0x8 without failure rolls); true when any rose. None rises yet.
bool enchant_item_bonus(object_record* object, int count, int which);
// The potion of the kind breaking on the grid, released by the caster (0
// the player, else a monster index); true when that angered a pet or a
// friendly monster there. Nothing is released yet.
bool shattered_potion_effect(int caster, int row, int col, int kind);
// Removes the light curses of the equipment, and the heavy ones too with
// heavy; how many objects were uncursed. None yet.
int uncurse_equipment(bool heavy);
