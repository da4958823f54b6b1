// What a monster's death, or its turning into a pet, does for the quests.
// So far only the counting: completion, its messages, the staircase and the
// rewards join with the quest code.
#pragma once

struct monster_record;

// Counts the monster for the quest it belongs to: the quest of the level the
// player is on, else the highest taken quest of the current depth (or of
// any depth for type 2) that counts monsters of any race or of its race.
void check_quest_completion(const monster_record& monster);
