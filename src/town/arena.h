// The arena: a fixed line of opponents fought one at a time.
#pragma once

// The arena's building actions: 8 the challenge, 9 its rules, 10 entering.
void arena_action(int code);

// A fighter enters the arena without the effects he brought along.
void clear_timed_states_for_arena();

// The race the player fights at this arena progress: 0 when the progress is
// past the line of opponents (or before it) or the race file lacks the race.
int arena_opponent_race(int progress);
