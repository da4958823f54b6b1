// Moving the player by magic: random and chosen teleports and the recall,
// and the nexus's exchange of two stats. The moves are only entry points so
// far: they move nothing yet.
#pragma once

// To a random grid about the distance away.
void random_teleport_player(int distance);
// A short jump to a grid the player chooses; false when none was chosen.
bool short_chosen_teleport();
// Starts the recall with the delay, or cancels a running one; true.
bool toggle_recall(int delay);
// The same with a delay of 15..35 turns.
bool start_recall_random();
// Exchanges the maxima and current values of two different stats drawn at
// random, and asks for the bonuses again.
void swap_two_stats();
