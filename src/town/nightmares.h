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

// The word for a horror's face, and the funny one a hallucinating mind sees
// in its place.
const char* random_horror_word();
const char* random_funny_word();
// The saving throw against a horror of the power: made when a roll below 100
// falls under the saving skill x 100 / power.
bool saves_against_horror(int power);
