// Harm by the elements to the player and the pack, and the fire brand of
// crossbow bolts. The harm reaches the hit points only so far: no stat is
// drained and neither worn armour nor the pack is damaged yet; the brand
// brands nothing yet.
#pragma once
#include <cstdint>

// Gives one stack of plain crossbow bolts in the pack a fire brand; true.
bool give_bolts_fire_brand();

// Acid, lightning, fire and cold on the player: nothing under immunity or
// for no damage; twice as much with the vulnerability mutation; a third
// (rounded up) through the resistance and again through the timed one. The
// damage taken, through damage_player with the cause.
int32_t acid_harm_player(int32_t damage, const char* cause);
int32_t shock_harm_player(int32_t damage, const char* cause, bool spare_pack);
int32_t fire_harm_player(int32_t damage, const char* cause, bool spare_pack);
int32_t cold_harm_player(int32_t damage, const char* cause, bool spare_pack);

// Replaces the monster at the grid with one of a race of similar level; true
// when it was replaced. Nothing is reshaped yet.
bool reshape_monster_at(int row, int column);
