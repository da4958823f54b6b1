// The command table: every command key of the game and its handler.
#pragma once
#include <cstdint>

// Command codes the game makes itself: the front end's save and quit key,
// and the entrances the player stepped onto.
constexpr int16_t command_save_and_quit = 252;
constexpr int16_t command_enter_store = 253;
constexpr int16_t command_enter_building = 254;
constexpr int16_t command_enter_quest = 255;

// The count rule of the repeatable commands: a typed count repeats the
// command count - 1 more times.
void apply_count_rule();
// The count rule, then the direction of a command acting on a neighbouring
// grid; a cancelled prompt interrupts the repetition (false).
bool ask_command_direction(int* direction, bool allow_here);

// Runs the handler of command_code; 'n' first turns into the recorded
// command. An unknown one rings the bell with the hint to the help.
void dispatch_command();
