// Nightmares: the horrors that visit the sleeping player in nightmare mode.
#pragma once

// Races a nightmare is drawn from: eldritch horrors above the player's level.
bool nightmare_monster_filter(int race);

// Beholding a horror of the race in a nightmare; nothing happens yet.
void suffer_nightmare(int race);
