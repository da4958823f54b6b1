#include "foundation/random.h"

uint32_t random_state[63] = {123456789, 362436069, 521288629, 88675123};
uint8_t lcg_mode = 1;
uint32_t lcg_state = 0;

void seed_random(uint32_t seed) {
    uint32_t s = seed;
    for (uint32_t k = 1; k <= 4; k++) {
        s = (s ^ (s >> 30)) * 1812433253u + k;
        random_state[k - 1] = s;
    }
}

quick_jump quick_jump_of(uint32_t steps) {
    // The jump of 2^i steps, squared up bit by bit.
    quick_jump total{1, 0}, power{quick_step(1) - quick_step(0), quick_step(0)};
    for (; steps != 0; steps >>= 1) {
        if (steps & 1) total = {total.multiplier * power.multiplier, total.increment * power.multiplier + power.increment};
        power = {power.multiplier * power.multiplier, power.increment * (power.multiplier + 1)};
    }
    return total;
}

uint32_t quick_steps_between(uint32_t from, uint32_t to) {
    // Bit by bit from the lowest: a jump of 2^i steps keeps the low i bits
    // of the state and turns bit i, since the low i + 1 bits repeat every
    // 2^(i + 1) steps.
    uint32_t steps = 0, bit = 1;
    quick_jump power{quick_step(1) - quick_step(0), quick_step(0)};
    while (from != to && bit != 0) {
        if ((from ^ to) & bit) {
            from = power.multiplier * from + power.increment;
            steps |= bit;
        }
        power = {power.multiplier * power.multiplier, power.increment * (power.multiplier + 1)};
        bit <<= 1;
    }
    return steps;
}

uint32_t roll_dice_wide(int count, int sides) {
    if (count <= 0) return 0;
    // Unsigned sums wrap without overflow, should a caller ask for that many.
    uint32_t sum = 0;
    if (sides < 2) {
        sum = static_cast<uint32_t>(count);
    } else {
        for (int i = 0; i < count; i++) sum += random_below(static_cast<uint32_t>(sides)) + 1;
    }
    return sum;
}

int16_t roll_dice(int count, int sides) { return static_cast<int16_t>(roll_dice_wide(count, sides)); }

namespace {

// For each block of 64 draws, the first table entry not below the block's
// first draw: where the search for any draw of the block starts.
constexpr int normal_block_shift = 6;
struct normal_starts {
    uint8_t first[32768 >> normal_block_shift];
    constexpr normal_starts() : first{} {
        int index = 0;
        for (int block = 0; block < (32768 >> normal_block_shift); ++block) {
            while (normal_table[index] < static_cast<uint32_t>(block << normal_block_shift)) ++index;
            first[block] = static_cast<uint8_t>(index);
        }
    }
};
constexpr normal_starts normal_block_starts;

}  // namespace

int16_t random_normal(int mean, int deviation) {
    const uint32_t r = random_below(32768u);
    // The first entry not below r (the table ascends, and its last entry is
    // the greatest draw).
    int low = normal_block_starts.first[r >> normal_block_shift];
    while (normal_table[low] < r) ++low;
    const int64_t offset = static_cast<int64_t>(deviation) * low / 64;
    const int64_t value = random_below(100u) < 50 ? mean - offset : mean + offset;
    return static_cast<int16_t>(value);
}
