// Whether the player sees a monster, with what follows when that changes:
// its grid and health bar redrawn, the race lore, the horror of an eldritch
// face and the interruption of what the player is doing.
#pragma once

struct monster_record;

// Telepathy and sight reach monsters this close; beyond only detection marks
// show one.
constexpr int monster_sense_distance = 20;

// With recompute, the monster's distance to the player becomes the larger
// axis difference plus half the smaller, at most 255; then whether the
// player senses it (detection, telepathy) and sees it directly (clear sight,
// infravision, sight of its grid) is worked out and its visible flag and
// in-view bit follow.
void refresh_monster_view(int index, bool recompute);
// The same for every live monster; the first value is not used.
void refresh_all_monsters(int ignored, bool recompute);

// The sight of an ELDRITCH_HORROR that is not a pet, while a level is in
// play: unless the player saves, fear, and on a second failure the map
// forgotten.
void monster_horror_check(const monster_record& monster);
