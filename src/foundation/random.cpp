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

uint32_t random_below_quick(uint32_t n) {
    // Above 2^28 the divisor would be 0; 1 still yields a value below n.
    uint32_t d = (1u << 28) / n;
    if (d == 0) d = 1;
    uint32_t s = lcg_state;
    uint32_t r;
    do {
        s = s * 1103515245u + 12345u;
        r = (s >> 4) / d;
    } while (r >= n);
    lcg_state = s;
    return r;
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

int16_t random_normal(int mean, int deviation) {
    uint32_t r = random_below(32768u);
    int low = 0;
    int high = 256;
    while (low < high) {
        int mid = (low + high) / 2;
        if (normal_table[mid] < r) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    int64_t offset = static_cast<int64_t>(deviation) * low / 64;
    int64_t value = random_below(100u) < 50 ? mean - offset : mean + offset;
    return static_cast<int16_t>(value);
}
