#include "monsters/monster_record.h"

monster_record* monster_list = nullptr;
