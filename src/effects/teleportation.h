// Moving the player and monsters by magic: random and chosen teleports, the
// move to a grid, a monster sent away, and the recall; the nexus's exchange
// of two stats and its other effects, and the disenchantment of worn
// equipment. The player's moves are only entry points so far: they move
// nothing yet, but for the move to a grid, which takes the grid itself when
// the player may stand there.
#pragma once

struct monster_record;

// To a random grid about the distance away.
void random_teleport_player(int distance);
// To a grid near the one given; for now onto that grid when it is open
// ground inside the level's border with no monster, else nowhere.
void move_player_near_grid(int row, int col);
// What a nexus of the caster does to the player; nothing yet.
void apply_nexus_to_player(const monster_record* caster);
// A short jump to a grid the player chooses; false when none was chosen.
bool short_chosen_teleport();
// Starts the recall with the delay, or cancels a running one; true.
bool toggle_recall(int delay);
// The same with a delay of 15..35 turns.
bool start_recall_random();
// Exchanges the maxima and current values of two different stats drawn at
// random, and asks for the bonuses again.
void swap_two_stats();

// Moves the monster to a random empty grid at most the distance (up to 200)
// and at least half of it away, widening the search as it fails; false for
// a free record or when no grid was found.
bool send_monster_away(int index, int distance);

// Weakens the bonuses of one worn weapon, bow or armour piece drawn at
// random (an artifact resists 71 times in 100); false when the drawn slot is
// empty or has no bonus above 0.
bool disenchant_equipment();
