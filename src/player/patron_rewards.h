// The patron gods: each character's patron, the stat it favours, and the
// reward it gives at each new highest level.
#pragma once
#include <cstdint>

struct patron_row {
    const char* name;
    int32_t favoured_stat;   // stat_str .. stat_chr
    int32_t reward_codes[5]; // one is drawn for each reward
};

constexpr int patron_count = 14;
extern const patron_row patron_table[patron_count];

// What a reward code says and notes: the voice line with the patron's name,
// the god's words (null for none) and the play-record note (null for none).
struct patron_reward_text {
    const char* voice;
    const char* speech;
    const char* note;
};

constexpr int patron_reward_code_count = 19;
extern const patron_reward_text patron_reward_texts[patron_reward_code_count];

// Set by every reward; while set no further reward is given. The world tick
// clears it, and so does a potion that adds experience.
extern uint8_t patron_reward_guard;

// The character's patron row; null when player.patron lies outside the
// table, as a damaged save could hold.
const patron_row* player_patron_row();

// One reward from the character's patron: one of its five codes at random,
// announced in the god's voice, carried out and noted in the play record.
// Nothing while the guard is set.
void patron_reward();
