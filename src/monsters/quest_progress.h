// What a monster's death, or its turning into a pet, does for the quests:
// counting, completion with its messages and play-record line, the magic
// staircase out of a finished kill quest and the reward of a random quest.
#pragma once

struct monster_record;

// Counts the monster for the quest it belongs to: the quest of the level the
// player is on, else the highest taken quest of the current depth (or of
// any depth for type 2) that counts monsters of any race or of its race.
// The monster is still on its grid.
void check_quest_completion(const monster_record& monster);
