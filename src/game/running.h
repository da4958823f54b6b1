// Running: the run command's steps. Not built yet: a run takes one step in
// its direction and stops there.
#pragma once

// With a direction, the run's first step that way; with 0, the next step of
// a run under way. The caller has set running_count.
void run_step(int direction);
