// The character's level following its experience.
#pragma once

// Brings the level in line with the experience. Nothing is gained or lost
// yet.
void check_player_level();
