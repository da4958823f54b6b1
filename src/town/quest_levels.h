// Which quest a dungeon level belongs to: the lookups that the level
// generator, the stairs, the level feeling and level teleport ask.
#pragma once

// The random quests each guard one dungeon level with a unique monster.
constexpr int first_random_quest = 40, last_random_quest = 44;

// The quest of the level: the one the player is on, else the first taken
// fixed quest of that level (type 1, not left out by flag 0x02), else a taken
// random quest (40..44, type 7) of that level; 0 for none.
int level_quest_index(int level);

// The taken random quest of the level (40..44), 0 for none.
int level_random_quest_index(int level);

// The player is on the level of a current quest that is not a random one:
// destruction, earthquakes, obliteration and level changes respect it.
bool on_fixed_quest_level();

// On entering a level: random quests failed by leaving their level are
// closed, their guardian no longer a quest monster.
void close_finished_random_quests();
// Tells the player that the level is guarded by the target of quest q (0:
// nothing).
void announce_level_quest(int q);

struct quest_record;
// The quest is done: completed at the character's level, with its message
// and sound (a found artifact, the exit reached).
void complete_quest(quest_record& quest);
