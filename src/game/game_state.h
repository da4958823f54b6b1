// State of the play session that the lower layers read (what the base reads
// is in foundation/shared_flags.h).
#pragma once
#include <cstdint>

// Activities that last several turns; any of them non-zero keeps it going.
extern int16_t command_repeat;    // repetitions left of the current command
extern int16_t resting_count;     // rest turns left; -1 until HP and mana are full, -2 as needed
extern int16_t running_count;     // steps left in a run
extern int32_t travel_steps_left; // 255 when travel starts, 0 when it ends

// Set by the play session: while either is set (and wizard mode is off),
// preference lines refuse to change birth options.
extern uint8_t playing_flag;
extern uint8_t level_entry_recalc_flag; // 1 only during the first pass on entering a level
// Set while a level's game-turn loop runs, cleared when a level is entered.
extern uint8_t level_in_play;

// The quest level being left, 0 none; read by the map files' conditions.
extern int16_t leaving_quest_number;

// The player's action step is reading a command (the front end's menus and
// close box look at it).
extern uint8_t awaiting_command;
