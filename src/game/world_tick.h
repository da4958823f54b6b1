// What time does to the world and the character, once per game turn: so far
// only the tick's healing, poison and wounds, and the countdown of the timed
// states, enough for resting and for a state to wear off. The rest of the
// tick (hunger, light fuel, day and night, new monsters, recall, autosave,
// mutations, equipment and the level feeling) is not built yet.
#pragma once

// Step 8 of a game turn; its work happens on every tenth game turn.
void advance_world_state();

// Gains percent/10000 of the maximum (with its fraction) and redraws when
// anything changed; never above the maximum.
void regenerate_hit_points(int percent);
// The same for mana; a negative percent drains it, never below 0.
void regenerate_mana(int percent);

// Every way of leaving a level calls this: the quest being left is recorded
// for the map files, and a taken quest that fails when its level is left
// (flag 0x4, or a random quest) fails, its target race losing QUESTOR.
void fail_level_quest_on_leave();
