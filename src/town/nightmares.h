// Nightmares: beholding an eldritch horror, in a dream at the inn, by a trap
// or face to face, and what it does to the mind.
#pragma once

// Races a nightmare is drawn from: eldritch horrors above the player's level.
bool nightmare_monster_filter(int race);

// The sight of a horror of the race: a saving throw against its power, and
// for each further throw failed a worse fate (confusion and hallucination,
// drained wits, a smashed brain, lost sanity, amnesia), and when every later
// throw is made, a lasting madness. A race outside the table does nothing.
void suffer_nightmare(int race);

// The power a saving throw is made against: level + 10, doubled for a
// unique, halved for a race that comes in groups.
int nightmare_power(int race);
