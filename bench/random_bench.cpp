/*
 * Times the random number functions one call per iteration, in normal and quick mode, with each
 * benchmark starting its generator from 1 so that repeated runs begin at the same point.
 */
#include <benchmark/benchmark.h>

#include "foundation/random.h"

namespace {

void BM_RandomBelowNormalMode(benchmark::State& state) {
    lcg_mode = 0;
    seed_random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random_below(100));
}
BENCHMARK(BM_RandomBelowNormalMode);

void BM_RandomBelowQuickMode(benchmark::State& state) {
    lcg_mode = 1;
    lcg_state = 1;
    for (auto _ : state) benchmark::DoNotOptimize(random_below(100));
    // The mode is a global that outlives this benchmark, and BM_RandomDrawNormalInline, registered
    // next, does not set it.
    lcg_mode = 0;
}
BENCHMARK(BM_RandomBelowQuickMode);

void BM_RandomDrawNormalInline(benchmark::State& state) {
    seed_random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random_draw_normal());
}
BENCHMARK(BM_RandomDrawNormalInline);

void BM_RollDice(benchmark::State& state) {
    lcg_mode = 0;
    seed_random(1);
    for (auto _ : state) benchmark::DoNotOptimize(roll_dice(3, 6));
}
BENCHMARK(BM_RollDice);

void BM_RandomNormal(benchmark::State& state) {
    lcg_mode = 0;
    seed_random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random_normal(100, 20));
}
BENCHMARK(BM_RandomNormal);

}  // namespace
