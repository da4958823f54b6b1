// One action of the player: pending work, the end of a rest, a key that
// interrupts a repeated activity, and then commands until one takes time;
// the overflow slot of the pack emptied between actions; the confirmations
// of wizard mode and the debug commands.
#pragma once
#include <cstdint>

// What the current command costs: 100 a normal action, 0 a free or refused
// one. Cleared before each command; the handler sets it.
extern int16_t energy_used;
// The cost of a normal action.
constexpr int16_t normal_action = 100;

// Called whenever the player's energy counter is 0 or less; returns once an
// action took energy, or the level is left, the character died or play
// stopped. The action's cost goes onto the counter.
void run_player_action();

// Drops whatever lies in the pack's overflow slot at the player's feet, with
// its messages.
void shed_pack_overflow();

// Whether wizard mode, or the debug commands, may be used: at once for a
// character no longer scoring, else only with allow_debug_opts and the
// player's yes, which marks the character as not scoring.
bool confirm_wizard_mode();
bool confirm_debug_commands();
