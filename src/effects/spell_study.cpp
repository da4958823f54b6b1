#include "effects/spell_study.h"

uint32_t spells_learned[2];
uint32_t spells_worked[2];
uint32_t spells_forgotten[2];
