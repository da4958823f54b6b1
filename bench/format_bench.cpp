/*
 * Times format_into, which writes into a buffer the caller supplies, and format_shared, which is
 * given no buffer and returns a pointer to its text. Each iteration makes one call, and
 * DoNotOptimize keeps the compiler from dropping results nobody reads.
 */
#include <benchmark/benchmark.h>

#include "foundation/format.h"

// A typical message line: a name and a number.
static void BM_FormatIntoMessage(benchmark::State& state) {
    char buffer[160];
    int damage = 0;
    for (auto _ : state) {
        // The mask keeps the number within 0 to 255, so its printed width varies from one to three
        // digits.
        int length = format_into(buffer, sizeof buffer, "%^sは%dのダメージを受けた。", "オーク",
                                 damage++ & 255);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatIntoMessage);

// With no directive in the format, this is the baseline cost of passing text through.
static void BM_FormatIntoPlainText(benchmark::State& state) {
    char buffer[160];
    for (auto _ : state) {
        int length = format_into(buffer, sizeof buffer, "-続く-");
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatIntoPlainText);

static void BM_FormatIntoWideLine(benchmark::State& state) {
    char buffer[160];
    for (auto _ : state) {
        int length = format_into(buffer, sizeof buffer, "%-20s %5d %6ld %3d%% %c", "ロングソード", 1234,
                                 98765L, 42, 'a');
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatIntoWideLine);

static void BM_FormatShared(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        char* text = format_shared("%s: %d", "ゲームターン", turn++);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatShared);
