// The player's damage to a monster: its hit points, waking and fear, and a
// kill with its messages, bounty, experience and lore.
#pragma once

// Hurts the monster. On death (hit points below 0): the kill message (the
// note, when given, follows the name in its place), the experience, the
// death's consequences and the record removed; true. A living monster may
// recover from fear or be frightened: *fear (may be null) is set when it
// becomes afraid and cleared when it recovers or dies.
bool damage_monster(int index, int damage, bool* fear, const char* note);

// What gets through a monster's invulnerability: the damage one time in
// 13, else 0.
int damage_past_invulnerability(int damage);
