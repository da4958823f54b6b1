// Moving the player and monsters by magic: random teleports searched in a
// widening band of distances, the move to a chosen grid, level teleport and
// the recall; nexus with the exchange of two stats, and the disenchantment
// of worn equipment. Every search gives up after a bounded number of tries.
#pragma once

struct monster_record;

// Moves the player to the grid (in the level), redrawing both grids.
void place_player_at(int row, int col);
// Moves the live monster to the empty grid, its distance and sight worked
// out again and both grids redrawn.
void move_monster_to(int index, int row, int col);

// Moves the monster to a random open grid inside the border, from half the
// distance to the distance (at most 200) away, the band widening as it
// fails; never onto the player, a rune or a vault's special grid, nor into a
// vault off quest levels and the arena. False for a free record or when 100
// stages of 500 tries found nothing.
bool send_monster_away(int index, int distance);
// With the chance in percent, moves the monster to an open grid one or two
// away from the player (vaults allowed).
void bring_monster_near_player(int index, int chance);
// To empty open floor (or trees) outside vaults, about the distance (at most
// 200) away; awake teleporting monsters beside the old grid may follow.
// Nothing happens when the search gives up; teleport blocking says so.
void random_teleport_player(int distance);
// To the nearest empty open floor around the grid found by draws in a
// growing square; with no such floor on the level the player stays, told so.
void move_player_near_grid(int row, int col);
// One level up or down through the floor or ceiling, within the dungeon's
// depths; refused in the arena and on fixed quest levels.
void move_player_one_level();
// Starts the recall with the delay, or cancels a running one; on a level
// above the deepest one reached, first asks whether to make it the recall
// depth. True.
bool toggle_recall(int delay);
// The same with a delay of 15..35 turns.
bool start_recall_random();
// Weakens the bonuses of one worn weapon, bow or armour piece drawn at
// random (an artifact resists 71 times in 100); false when the drawn slot is
// empty or has no bonus above 0.
bool disenchant_equipment();
// Exchanges the maxima and current values of two different stats drawn at
// random, and asks for the bonuses again.
void swap_two_stats();
// What a nexus of the caster does to the player: a teleport, a move to the
// caster, or past the saving throw a level teleport or two stats exchanged.
void apply_nexus_to_player(const monster_record* caster);
// A short jump to a grid the player chooses, at the cost of time; it may
// fail into a short random teleport. False when no grid was chosen.
bool short_chosen_teleport();
