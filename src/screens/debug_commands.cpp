#include "screens/debug_commands.h"

#include "player/player_record.h"

int roll_hit_dice_table(bool) { return player_hp_table[player_hp_table_size - 1]; }

int wish_for_object(int, bool) { return 23; }
