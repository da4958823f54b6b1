// Activating worn objects. Only the random aura of the bizarre activation so
// far.
#pragma once

// One of several random outcomes, good or bad, aimed in the direction where
// it is a missile. Does nothing yet.
void apply_random_aura_effect(int direction);
