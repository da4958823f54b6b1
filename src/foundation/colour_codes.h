// The sixteen colour codes of a text attribute, in the order the data files'
// colour letters name them: d w s o r g b u D W v y R G B U.
#pragma once
#include <cstdint>

constexpr uint8_t colour_dark = 0;
constexpr uint8_t colour_white = 1;
constexpr uint8_t colour_slate = 2;
constexpr uint8_t colour_orange = 3;
constexpr uint8_t colour_red = 4;
constexpr uint8_t colour_green = 5;
constexpr uint8_t colour_blue = 6;
constexpr uint8_t colour_umber = 7;
constexpr uint8_t colour_light_dark = 8;
constexpr uint8_t colour_light_white = 9;
constexpr uint8_t colour_violet = 10;
constexpr uint8_t colour_yellow = 11;
constexpr uint8_t colour_light_red = 12;
constexpr uint8_t colour_light_green = 13;
constexpr uint8_t colour_light_blue = 14;
constexpr uint8_t colour_light_umber = 15;
constexpr int colour_code_count = 16;
// The letter of each code, in code order, as data files and dumps write them.
constexpr char colour_letters[colour_code_count + 1] = "dwsorgbuDWvyRGBU";
