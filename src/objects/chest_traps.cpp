/*
 * Turns a chest's trap set number into its trap bits by table lookup; the range test also covers
 * the negative numbers of disarmed chests, which yield no traps.
 */
#include "objects/chest_traps.h"

const uint8_t chest_trap_table[chest_trap_set_count] = {
    0,  4,  1,  2,  1,  2,  0,  4,   // 0
    4,  1,  2,  4,  3,  3,  3,  32,  // 8
    0,  1,  2,  8,  3,  32, 8,  1,   // 16
    2,  16, 0,  5,  6,  3,  48, 8,   // 24
    36, 32, 16, 48, 0,  32, 16, 48,  // 32
    48, 12, 16, 48, 48, 12, 0,  3,   // 40
    3,  13, 14, 7,  7,  15, 12, 12,  // 48
    48, 48, 48, 48, 48, 48, 48, 48,  // 56
};

uint8_t chest_traps_of_set(int32_t set) {
    if (set < 0 || set >= chest_trap_set_count) return 0;
    return chest_trap_table[set];
}
