// State of the play session that the base reads; the floors above set it.
#pragma once
#include <cstdint>

// Set once the character exists and play begins (the play session sets it):
// messages are logged, the screen's pending work is carried out and the
// front end's save and help commands are offered only then.
extern uint8_t game_under_way;

// Interrupt presses since the key reader last went idle.
extern int16_t interrupt_count;

// The command being read and run.
extern int16_t command_code;        // the command key; a space is a cancelled command
extern int16_t command_count_typed; // the count typed before it, 0 none
extern int16_t command_direction;   // a direction given with it, 0 none
extern int16_t queued_command;      // a command key to run next, 0 none

// Set by a successful save; the key reader clears it once it waits for a key.
extern uint8_t save_is_current;
