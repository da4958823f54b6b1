/*
 * Prints timing lines from the monotonic clock when environment variables ask for them, measuring
 * each step from the first one noted.
 */
#include "foundation/start_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int64_t first_step_time = 0;

} // namespace

int64_t start_trace_clock() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    // For example, 2 s and 3500000 ns give 2003500 microseconds.
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void note_start_step(const char* step) {
    if (!std::getenv("QV_START_TRACE")) return;
    const int64_t now = start_trace_clock();
    if (first_step_time == 0) first_step_time = now;
    std::fprintf(stderr, "start-trace: %lld %8.3f %s\n", static_cast<long long>(now),
                 double(now - first_step_time) / 1000.0, step ? step : "");
}

bool prompt_stamp_wanted() { return std::getenv("QV_PROMPT_STAMP") != nullptr; }

void report_prompt_shown() {
    const int64_t now = start_trace_clock();
    note_start_step("prompt on the display");
    std::printf("prompt-shown: %lld\n", static_cast<long long>(now));
    // _exit does not flush the standard streams, so both are flushed by hand or the line could be
    // lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // No shutdown: the settings file and everything else stay as they were.
    _exit(0);
}
