// The background music for where the player is: a taken quest's level, a
// quest, the depth or the town.
#pragma once

void choose_place_music();
