// The player's damage to a monster: its hit points, waking and fear, and a
// kill with its messages, bounty, experience and lore.
#pragma once

struct monster_record;
struct race_info;

// Hurts the monster. On death (hit points below 0): the kill message (the
// note, when given, follows the name in its place), the experience, the
// death's consequences and the record removed; true. A living monster may
// recover from fear or be frightened: *fear (may be null) is set when it
// becomes afraid and cleared when it recovers or dies.
bool damage_monster(int index, int damage, bool* fear, const char* note);

// A wound of damage may break the monster's fear, by a draw of 1..damage
// against it; then a race that knows fear may take fright: left with a tenth
// of its hit points or less, by a draw under 11 less its percent left (a
// wound from the player) or under that percent (from a monster) in 10, else
// 80 times in 100 when dealt at least what it had left. *fear (may be null)
// is set when it becomes afraid and cleared when it recovers.
void take_fright(monster_record& monster, const race_info& race, int damage, bool* fear, bool by_player);

// What gets through a monster's invulnerability: the damage one time in
// 13, else 0.
int damage_past_invulnerability(int damage);
