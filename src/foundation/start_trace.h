// A wall-clock trace of the program's start, for finding where its time goes
// and for timing it against other programs. Both are off unless the
// environment asks for them.
#pragma once
#include <cstdint>

// The clock of the trace: the monotonic clock in microseconds, the one a
// script that starts the program reads too.
int64_t start_trace_clock();

// With QV_START_TRACE set in the environment, one line on standard error:
// "start-trace: <clock> <ms since the first step> <step>". Nothing otherwise.
void note_start_step(const char* step);

// Whether QV_PROMPT_STAMP is set in the environment: the program is being
// timed up to the idle prompt and ends as soon as it is on the display.
bool prompt_stamp_wanted();

// For a timed start, once the frame holding the idle prompt has reached the
// display: "prompt-shown: <clock>" on standard output, then the program ends
// at once with status 0, leaving every file as it was.
[[noreturn]] void report_prompt_shown();
