// The mutations a character may carry: one bit each of player.mutations, the
// draws that gain and lose them with their messages, the list of those the
// character has, and the healing they cost.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr uint32_t mutation_berserk_fits = 0x00000001;
constexpr uint32_t mutation_cowardice = 0x00000002;
constexpr uint32_t mutation_hallucination = 0x00000004;
constexpr uint32_t mutation_normality = 0x00000008;
constexpr uint32_t mutation_wasting = 0x00000010;
constexpr uint32_t mutation_paranoia = 0x00000020;
constexpr uint32_t mutation_hyper_strength = 0x00000040;
constexpr uint32_t mutation_puny = 0x00000080;
constexpr uint32_t mutation_hyper_intellect = 0x00000100;
constexpr uint32_t mutation_moronic = 0x00000200;
constexpr uint32_t mutation_limber = 0x00000400;
constexpr uint32_t mutation_arthritis = 0x00000800;
constexpr uint32_t mutation_precise_motion = 0x00001000;
constexpr uint32_t mutation_resilient = 0x00002000;
constexpr uint32_t mutation_fat = 0x00004000;
constexpr uint32_t mutation_albino = 0x00008000;
constexpr uint32_t mutation_rotting_flesh = 0x00010000;
constexpr uint32_t mutation_silly_voice = 0x00020000;
constexpr uint32_t mutation_illusion = 0x00040000;
constexpr uint32_t mutation_extra_eyes = 0x00080000;
constexpr uint32_t mutation_extra_legs = 0x00100000;
constexpr uint32_t mutation_short_legs = 0x00200000;
constexpr uint32_t mutation_scales = 0x00400000;
constexpr uint32_t mutation_iron_skin = 0x00800000;
constexpr uint32_t mutation_electricity = 0x01000000;
constexpr uint32_t mutation_fire_body = 0x02000000;
constexpr uint32_t mutation_vulnerability = 0x04000000;   // elements hurt twice as much
constexpr uint32_t mutation_fearless = 0x08000000;
constexpr uint32_t mutation_time_protection = 0x10000000; // time attacks hurt less
constexpr uint32_t mutation_wings = 0x20000000;
constexpr uint32_t mutation_regeneration = 0x40000000;
constexpr uint32_t mutation_telepathy = 0x80000000;

constexpr int mutation_count = 32;
// Gains are drawn from 1..mutation_gain_draws, losses from 0..mutation_loss_draws - 1.
constexpr int mutation_gain_draws = 65;
constexpr int mutation_loss_draws = 75;

// One mutation: its bit, the draws that pick it (inclusive ranges), what the
// player is told on gaining and losing it, and its line of the list.
struct mutation_row {
    uint32_t bit;
    uint8_t gain_first, gain_last;
    const char* gain_message;
    uint8_t loss_first, loss_last;
    const char* loss_message;
    const char* list_line;
};

// In bit order; the draw ranges of the rows cover 1..65 and 0..74 without overlap.
extern const mutation_row mutation_table[mutation_count];
// The bits in the order the list writes them.
extern const uint32_t mutation_list_order[mutation_count];

// The row whose gain (or loss) draws hold n; null outside them.
const mutation_row* mutation_by_gain_draw(int n);
const mutation_row* mutation_by_loss_draw(int n);

// mutation_heal_percent from the mutations held: 100 with none, 10 less for
// each, at least 10.
void recompute_mutation_heal_percent();

// Gains mutation number n (1..65), or with 0 one of twenty random draws the
// character lacks, removing its opposites; false with "普通になった気がする。"
// when nothing was gained.
bool acquire_mutation(int number);
// Loses one held mutation out of twenty random draws; false, silently, when
// none of the draws hit one.
bool shed_mutation();
// One line per held mutation, in list order; nothing for a null file.
void write_mutation_list(FILE* file);
// The list in the text viewer, through a temporary file made safely and
// removed afterwards.
void show_mutation_list();
