#include <benchmark/benchmark.h>

#include "foundation/term.h"

// The terminal layer alone: the default hooks draw nothing, so the time is the
// comparison of the planes and the gathering of runs.
namespace {

struct bench_term {
    term_record term;
    explicit bench_term(bool high_tiles) {
        term_prepare(&term, 80, 24, 1024);
        term.high_tiles = high_tiles;
        term.soft_cursor = 1;
        term.blank_attr = 1;
        term_make_current(&term);
        term_clear_screen();
        term_refresh();
    }
    ~bench_term() { term_discard(&term); }
};

// Every cell changes: two screens of mixed colours and Shift_JIS text in turn.
void fill_screen(int phase) {
    static const char* const texts[2] = {"洞窟の奥で何かが光った。 abc 123 ", "ゲームを続けますか？ [y/n] xyz 789"};
    for (int y = 0; y < 24; y++) {
        term_put_string_at(0, y, -1, uint8_t(1 + (y + phase) % 15), texts[phase]);
        term_add_string(-1, uint8_t(1 + (y + phase + 3) % 15), texts[phase]);
        term_add_string(-1, uint8_t(1 + (y + phase + 7) % 15), texts[phase]);
    }
}

void BM_TermRefreshFullScreen(benchmark::State& state) {
    bench_term b(state.range(0) != 0);
    int phase = 0;
    for (auto _ : state) {
        state.PauseTiming();
        phase ^= 1;
        fill_screen(phase);
        state.ResumeTiming();
        benchmark::DoNotOptimize(term_refresh());
    }
}
BENCHMARK(BM_TermRefreshFullScreen)->Arg(0)->Arg(1)->ArgName("high_tiles");

// One cell changes between refreshes (the cell write is timed too; it is a few stores).
void BM_TermRefreshOneCell(benchmark::State& state) {
    bench_term b(state.range(0) != 0);
    fill_screen(0);
    term_refresh();
    char ch = 'a';
    for (auto _ : state) {
        ch = ch == 'a' ? 'b' : 'a';
        term_queue_cell(40, 12, 1, ch, 0, 0);
        benchmark::DoNotOptimize(term_refresh());
    }
}
BENCHMARK(BM_TermRefreshOneCell)->Arg(0)->Arg(1)->ArgName("high_tiles");

} // namespace
