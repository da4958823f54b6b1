// Arranging which reward a patron gives: the character's patron becomes one
// whose row holds the code, and the numbers are seeded so that the reward's
// first draw picks it.
#pragma once
#include <algorithm>
#include <iterator>

#include "foundation/random.h"
#include "player/patron_rewards.h"
#include "player/player_record.h"

// The seeds tried start at first_seed, so that other seeds give the same
// code with other draws after it. False when no patron's row holds the code.
inline bool arrange_patron_code(int code, uint32_t first_seed = 1) {
    for (int p = 0; p < patron_count; ++p) {
        const auto& codes = patron_table[p].reward_codes;
        if (std::find(std::begin(codes), std::end(codes), code) == std::end(codes)) continue;
        lcg_mode = 0;
        for (uint32_t seed = first_seed; seed < first_seed + 1000; ++seed) {
            seed_random(seed);
            if (codes[random_below(5)] != code) continue;
            seed_random(seed);
            player.patron = static_cast<int16_t>(p);
            patron_reward_guard = 0;
            return true;
        }
    }
    return false;
}
