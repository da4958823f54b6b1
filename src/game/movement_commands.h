// The commands that take the player between levels or move, stay, search or
// rest: '<', '>', ';' and '-', '.', ',' and 'g', 's', 'S' and 'R'.
#pragma once

void go_up_command();
void go_down_command();

// One step in a direction asked for; step_flag for the second walk key,
// which walks onto known traps and reverses always_pickup.
void walk_command(bool step_flag);

// Starts a run of the typed count of steps (1000 without one).
void run_command();

// Stays on the grid for a turn: searches, handles the objects underfoot
// (picking up as pick_up says), and takes an entrance or the quest exit.
void stay_command(bool pick_up);

void search_command();
void toggle_search_mode_command();
void rest_command();
