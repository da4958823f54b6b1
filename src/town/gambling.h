// The gambling hall: dice and wheel games played for a bet.
#pragma once
#include <cstdint>

// The slot machine's symbols 1..6: lemon, orange, sword, shield, plum, cherry.
constexpr int slot_symbol_count = 6;

// One visit to a game of the hall (codes 12..16); false when the player was
// thrown out before playing. The bet is settled here, not by the building.
// The games draw from the quick sequence started from session_clock.
bool gambling_action(int code);

// Draws a reel showing symbol 0..5 in rows 8..16 of the column.
void draw_slot_reel(int column, int symbol);

// The red die lies strictly between the two black ones.
bool in_between_wins(int black1, int black2, int red);
// What the three reels (symbols 1..6) pay per gold bet; 0 for a loss.
int slot_odds(int first, int second, int third);
// The largest bet the hall takes from a character of the level.
int32_t gambling_table_limit(int level);
