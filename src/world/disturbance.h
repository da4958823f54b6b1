// Stopping what the player is doing over several turns when something
// happens that the player should react to.
#pragma once

// Ends a repeated command, resting, running and travel (and search mode
// with stop_searching), requesting the matching redraws and recalculations;
// with flush_disturb on, pending keys are thrown away before the next is read.
void interrupt_player_activity(bool stop_searching);
