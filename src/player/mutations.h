// The mutations a character may carry: one bit each of player.mutations.
// Only the bits other code tests so far; the table of mutations with their
// messages joins with the mutation code.
#pragma once
#include <cstdint>

constexpr uint32_t mutation_vulnerability = 0x04000000;   // elements hurt twice as much
constexpr uint32_t mutation_time_protection = 0x10000000; // time attacks hurt less
