// The gambling hall: dice and wheel games played for a bet.
#pragma once

// One visit to a game of the hall (codes 12..16); false when the player was
// thrown out before playing. The bet is settled here, not by the building.
bool gambling_action(int code);
