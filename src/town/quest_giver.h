// Quest givers in the towns and the entrances to quest maps.
#pragma once

// The quest-giving building action.
void castle_quest_action();

// The quest entrance under the player: asks to enter the quest's map.
void query_quest_entrance();

// The text of a quest as its giver tells it.
void show_quest_info(int q);
