// The traps of a chest: its pval names a trap set (negative once disarmed,
// 0 when empty), and each set holds some of the trap bits below.
#pragma once
#include <cstdint>

constexpr uint8_t chest_lose_str = 0x01;   // a needle that drains strength
constexpr uint8_t chest_lose_con = 0x02;   // a needle that drains constitution
constexpr uint8_t chest_poison = 0x04;     // poison gas
constexpr uint8_t chest_paralyze = 0x08;   // paralysing gas
constexpr uint8_t chest_explode = 0x10;
constexpr uint8_t chest_summon = 0x20;     // summoning runes

constexpr int chest_trap_set_count = 64;
extern const uint8_t chest_trap_table[chest_trap_set_count];

// The trap bits of a trap set; none for a set outside the table (a chest from
// a damaged save or map file).
uint8_t chest_traps_of_set(int32_t set);
