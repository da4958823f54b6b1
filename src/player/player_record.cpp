#include "player/player_record.h"

player_record player{};
char player_name[player_name_size];
uint8_t wizard_mode = 0;
uint32_t game_turn = 0;
