// The game's one random-number source: xorshift128, saved with the character,
// and a quick linear congruential mode for choices that must repeat from a seed
// or must leave the saved sequence alone.
#pragma once
#include <concepts>
#include <cstdint>

// Words 0..3 are x, y, z, w; the save file stores all 63 words.
extern uint32_t random_state[63];
// While set, draws come from lcg_state. Set at start so the session knows the
// normal state has been neither seeded nor loaded.
extern uint8_t lcg_mode;
extern uint32_t lcg_state;

// 32768 x P(|Z| < (i + 1/2) / 64) for a standard normal Z, ascending. The last
// entry is 32767 so that every draw of 0..32767 finds an index below 256.
inline constexpr uint16_t normal_table[256] = {
    206, 613, 1022, 1430, 1838, 2245, 2652, 3058, 3463, 3867, 4270, 4673, 5074, 5474, 5873, 6271,
    6667, 7061, 7454, 7845, 8234, 8621, 9006, 9389, 9769, 10148, 10524, 10898, 11269, 11638, 12004, 12367,
    12728, 13085, 13440, 13792, 14141, 14486, 14829, 15168, 15504, 15837, 16166, 16492, 16815, 17134, 17449, 17761,
    18069, 18374, 18675, 18973, 19266, 19556, 19842, 20125, 20403, 20678, 20949, 21216, 21479, 21739, 21994, 22246,
    22493, 22738, 22978, 23214, 23446, 23675, 23899, 24120, 24337, 24550, 24760, 24965, 25167, 25365, 25559, 25750,
    25937, 26121, 26300, 26477, 26649, 26818, 26984, 27146, 27305, 27460, 27612, 27761, 27906, 28048, 28187, 28323,
    28456, 28585, 28712, 28835, 28956, 29073, 29188, 29300, 29409, 29515, 29619, 29720, 29818, 29914, 30007, 30098,
    30187, 30273, 30356, 30437, 30516, 30593, 30668, 30740, 30811, 30879, 30946, 31010, 31073, 31133, 31192, 31249,
    31304, 31358, 31410, 31460, 31509, 31556, 31602, 31646, 31689, 31730, 31770, 31809, 31846, 31882, 31917, 31950,
    31983, 32014, 32045, 32074, 32102, 32129, 32155, 32181, 32205, 32228, 32251, 32273, 32294, 32314, 32333, 32352,
    32370, 32387, 32404, 32420, 32435, 32450, 32464, 32477, 32491, 32503, 32515, 32527, 32538, 32548, 32558, 32568,
    32577, 32586, 32595, 32603, 32611, 32618, 32625, 32632, 32639, 32645, 32651, 32657, 32662, 32667, 32672, 32677,
    32682, 32686, 32690, 32694, 32698, 32702, 32705, 32708, 32711, 32714, 32717, 32720, 32722, 32725, 32727, 32729,
    32731, 32733, 32735, 32737, 32739, 32740, 32742, 32743, 32744, 32746, 32747, 32748, 32749, 32750, 32751, 32752,
    32753, 32754, 32755, 32756, 32756, 32757, 32758, 32758, 32759, 32759, 32760, 32760, 32761, 32761, 32762, 32762,
    32762, 32763, 32763, 32763, 32764, 32764, 32764, 32764, 32765, 32765, 32765, 32766, 32766, 32766, 32766, 32767
};

// Sets x, y, z, w from one number; leaves lcg_mode alone.
void seed_random(uint32_t seed);

// The quick generator: one step of its state, and the draw of 0..n-1 that
// random_below makes of its steps: the top 28 bits of the state divided by
// quick_divisor(n), stepping again while that comes to n or more.
constexpr uint32_t quick_step(uint32_t state) { return state * 1103515245u + 12345u; }
constexpr uint32_t quick_divisor(uint32_t n) {
    // Above 2^28 the divisor would be 0; 1 still yields a value below n.
    const uint32_t d = (1u << 28) / n;
    return d == 0 ? 1 : d;
}
inline uint32_t quick_draw(uint32_t* state, uint32_t n, uint32_t divisor) {
    uint32_t s = *state;
    uint32_t r;
    do {
        s = quick_step(s);
        r = (s >> 4) / divisor;
    } while (r >= n);
    *state = s;
    return r;
}
// The lowest state a step may reach that makes the draw of 0..n-1 step
// again; every state from it up does (2^32 when none does).
constexpr uint64_t quick_redraw_floor(uint32_t n) {
    const uint64_t top = static_cast<uint64_t>(n) * quick_divisor(n);
    return top >= (1u << 28) ? uint64_t{1} << 32 : top << 4;
}

// k steps of the quick generator at once: the state becomes
// multiplier * state + increment.
struct quick_jump {
    uint32_t multiplier, increment;
};
quick_jump quick_jump_of(uint32_t steps);
// The steps from one state to another; the quick generator's states run
// through every 32-bit value once in 2^32 steps.
uint32_t quick_steps_between(uint32_t from, uint32_t to);

// 0..n-1 from the quick generator, for n >= 2.
inline uint32_t random_below_quick(uint32_t n) { return quick_draw(&lcg_state, n, quick_divisor(n)); }

// One step of the normal generator; the new w is the draw. Hot loops that
// must not pay for a call use this, after checking lcg_mode themselves.
inline uint32_t random_draw_normal() {
    uint32_t t = random_state[0] ^ (random_state[0] << 11);
    random_state[0] = random_state[1];
    random_state[1] = random_state[2];
    random_state[2] = random_state[3];
    random_state[3] = random_state[3] ^ (random_state[3] >> 19) ^ t ^ (t >> 8);
    return random_state[3];
}

// 0..n-1 in the current mode; n < 2 gives 0 and draws nothing. Inline: the
// level builders draw tens of thousands of these.
inline uint32_t random_below(uint32_t n) {
    if (n < 2) return 0;
    if (lcg_mode) return random_below_quick(n);
    return random_draw_normal() % n;
}

// Signed callers: a negative n is below 2 and gives 0, rather than turning
// into a huge unsigned bound.
template <std::signed_integral T>
inline uint32_t random_below(T n) {
    if (n < 2) return 0;
    if (static_cast<int64_t>(n) > static_cast<int64_t>(UINT32_MAX)) return random_below(UINT32_MAX);
    return random_below(static_cast<uint32_t>(n));
}

// True one time in n (always for n below 2): the "1 in n" of the game's rules.
inline bool one_in(int n) { return random_below(n) == 0; }

// The sum of count dice of 1..sides; 0 when count <= 0; a die of fewer than
// two sides counts 1 and draws nothing. The sum is kept in 16 bits.
int16_t roll_dice(int count, int sides);
// The same draws with the whole sum, for values that may not fit 16 bits.
uint32_t roll_dice_wide(int count, int sides);

// A value around mean spread by deviation (in 1/64ths of the table's steps),
// kept in 16 bits.
int16_t random_normal(int mean, int deviation);
