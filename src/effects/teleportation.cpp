#include "effects/teleportation.h"

void random_teleport_player(int) {}

bool short_chosen_teleport() { return false; }

bool toggle_recall(int) { return true; }

bool start_recall_random() { return true; }
