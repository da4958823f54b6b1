#include "monsters/monster_record.h"

monster_record* monster_list = nullptr;
int16_t monster_high_water = 1;
uint8_t monster_marks_pending = 0;
