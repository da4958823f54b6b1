// The energy an actor gains per game turn at each speed: 10 at the normal
// speed 110, one action of 100 energy every 10 game turns.
#pragma once
#include <array>
#include <cstdint>

namespace energy_table_detail {
constexpr uint8_t gain_at(int speed) {
    struct band {
        int last_speed;
        uint8_t gain;
    };
    constexpr band bands[] = {
        {69, 1},   {86, 2},   {94, 3},   {99, 4},   {103, 5},  {105, 6},  {107, 7},  {108, 8},  {109, 9},
        {139, 37}, {141, 38}, {143, 39}, {146, 40}, {149, 41}, {152, 42}, {155, 43}, {159, 44}, {164, 45},
        {169, 46}, {174, 47}, {179, 48}, {199, 49},
    };
    // 110..136 gain speed - 100; 137 gains no more than 136.
    if (speed >= 110 && speed <= 136) return static_cast<uint8_t>(speed - 100);
    if (speed == 137) return 36;
    for (const band& b : bands)
        if (speed <= b.last_speed) return b.gain;
    return 49;
}
constexpr std::array<uint8_t, 200> make_table() {
    std::array<uint8_t, 200> table{};
    for (int speed = 0; speed < 200; ++speed) table[speed] = gain_at(speed);
    return table;
}
}  // namespace energy_table_detail

// Indexed by speed 0..199.
inline constexpr std::array<uint8_t, 200> energy_by_speed = energy_table_detail::make_table();

// The gain of any speed: above 199 counts as 199, below 0 as 0.
constexpr uint8_t energy_for_speed(int speed) {
    return energy_by_speed[speed < 0 ? 0 : speed > 199 ? 199 : speed];
}

static_assert(energy_by_speed[110] == 10 && energy_by_speed[120] == 20 && energy_by_speed[136] == 36);
static_assert(energy_by_speed[0] == 1 && energy_by_speed[69] == 1 && energy_by_speed[70] == 2);
static_assert(energy_by_speed[109] == 9 && energy_by_speed[137] == 36 && energy_by_speed[138] == 37);
static_assert(energy_by_speed[199] == 49 && energy_by_speed[175] == 48);
