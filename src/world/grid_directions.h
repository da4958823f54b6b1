// Neighbour and keypad-direction steps shared by every subsystem. Rows grow
// southwards and columns eastwards.
#pragma once
#include <cstdint>

// The eight neighbours south, north, east, west, south-east, south-west,
// north-east, north-west; entry 8 is the grid itself.
inline constexpr int16_t neighbour_dy[9] = {1, -1, 0, 0, 1, 1, -1, -1, 0};
inline constexpr int16_t neighbour_dx[9] = {0, 0, 1, -1, 1, -1, 1, -1, 0};

// Row and column step of keypad direction 0..9.
inline constexpr int16_t direction_dy[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
inline constexpr int16_t direction_dx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};

// Keypad direction of each neighbour index.
inline constexpr int16_t neighbour_direction[10] = {2, 8, 6, 4, 3, 1, 9, 7, 5, 0};
