#include "game/activation_command.h"

void apply_random_aura_effect(int) {}
