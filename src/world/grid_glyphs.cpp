#include "world/grid_glyphs.h"

const uint8_t lighting_colours[16][2] = {
    {8, 0},   // d
    {11, 2},  // w
    {1, 8},   // s
    {11, 7},  // o
    {4, 4},   // r
    {13, 5},  // g
    {6, 6},   // b
    {15, 4},  // u
    {2, 8},   // D
    {1, 2},   // W
    {12, 6},  // v
    {11, 3},  // y
    {12, 12}, // R
    {13, 5},  // G
    {14, 14}, // B
    {11, 7},  // U
};

void derive_lighting_glyphs(uint8_t attr[3], char chars[3]) {
    if (attr[0] & 0x80) {
        attr[1] = attr[0];
        attr[2] = attr[0];
        chars[1] = static_cast<char>(static_cast<uint8_t>(chars[0]) + 2);
        chars[2] = static_cast<char>(static_cast<uint8_t>(chars[0]) + 1);
        return;
    }
    attr[1] = lighting_colours[attr[0] & 15][0];
    attr[2] = lighting_colours[attr[0] & 15][1];
    chars[1] = chars[0];
    chars[2] = chars[0];
}
