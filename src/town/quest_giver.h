// Quest givers in the towns and the entrances to quest maps.
#pragma once

// The quest-giving building action: offers the quest of the building's grid,
// or takes the report of one completed or failed.
void castle_quest_action();

// The quest entrance under the player: asks to enter the quest's map.
void query_quest_entrance();

// The text of quest q as its giver tells it, from row 5.
void show_quest_info(int q);
