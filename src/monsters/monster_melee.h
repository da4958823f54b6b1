// A monster's blows on the player.
#pragma once

// The blows of the monster on the player, one for each blow of its race.
// False, doing nothing, for a NEVER_BLOW race, a pet or a friend. Only the
// refusals so far: the blows themselves land nothing yet.
bool monster_blows_on_player(int index);
