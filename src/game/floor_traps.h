// What a trap on the floor does to the player who steps on it.
#pragma once

// Whether a trap's dart or blade hits: 5 in 100 always, 5 in 100 never,
// otherwise against the player's armour.
bool trap_hits_player();

// The trap of the player's grid goes off.
void apply_trap_effect();

// Whether the trap feature can hurt this player, so that the walk command
// tries to disarm it rather than walking on (pits and trap doors do nothing
// to a levitating player, and so on).
bool trap_can_hurt_player(int feature);
