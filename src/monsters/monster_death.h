// What a monster's death does on the level: the arena win, an exploding
// monster's blast, quest progress, its load and treasure, the artifacts of
// chosen races, and the final victory.
#pragma once

// Carries out the death of a live monster, before its record is removed;
// killed_by_player tells the player's kills from the others.
void handle_monster_death(int index, bool killed_by_player);

// Kind filters of the drops of monsters drawn as '|' and '('.
bool kind_is_drop_sword(int kind);
bool kind_is_cloak(int kind);
