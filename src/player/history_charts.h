// The charts the background story of a new character is rolled from: each
// row a piece of text, the highest roll of 1..100 that takes it, the chart
// it belongs to, the chart that goes on (0 ends the story) and what it adds
// to the social class (50 adds nothing).
#pragma once
#include <cstdint>

#include "player/player_tables.h"

struct history_chart_row {
    const char* text;
    uint8_t roll_limit; // the rows of a chart rise to 100
    uint8_t chart;
    uint8_t next_chart;
    uint8_t social_bonus;
};

// The charts the races reach, their rows together in rising roll limits.
constexpr int history_chart_row_count = 99;
extern const history_chart_row history_charts[history_chart_row_count];

// Per race, the chart its story starts from.
extern const uint8_t race_history_start_chart[player_race_count];
