// Digging through rubble, veins, granite and trees, and the alter command,
// which does what fits the grid in a direction. Each attempt returns true
// when it failed harmlessly and may be tried again.
#pragma once
#include <cstdint>

void tunnel_command(); // 'T'
void alter_command();  // '+'

// Turns a wall-like grid into the new feature, forgotten until seen again;
// false for any other grid.
bool remove_wall_at(int row, int column, uint8_t new_feature);
bool tunnel_at(int row, int column);
