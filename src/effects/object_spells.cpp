#include "effects/object_spells.h"

void fetch_item_to_player(int) {}

bool place_protection_rune() { return false; }

bool place_blast_rune() { return false; }

bool item_to_gold() { return false; }

bool identify_prompt() { return false; }

bool full_identify_prompt() { return false; }

bool recharge_prompt() { return false; }

int uncurse_equipment(bool) { return 0; }

bool enchant_item_bonus(object_record*, int, int) { return false; }

bool shattered_potion_effect(int, int, int, int) { return false; }
