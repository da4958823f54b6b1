// The interrupt and crash signals. The handlers themselves only record what
// arrived (or end a process that has nothing to lose); the game acts on an
// interrupt or a termination request at its next safe point: each game turn
// and whenever the key reader starts to wait. A fault (segment violation,
// floating-point error, illegal instruction) cannot wait: its handler writes
// the emergency save at once, and a second fault during that save ends the
// process there and then.
#pragma once

#include <csignal>

// Interrupts the handler has recorded, counted from the start.
extern volatile sig_atomic_t interrupts_received;
// A termination request waiting for the safe point, 0 none.
extern volatile sig_atomic_t pending_termination_signal;

// The interrupt signal: one does nothing visible, the second and third ring
// the bell, the fourth warns, the fifth kills the character. Before the
// character exists or right after a save the process ends at once.
void quit_signal_handler(int signal_number);
// The termination signal and the faults: the character is saved in an
// emergency save and the program ends, after a fault with the bug's report,
// after a termination quietly with status 0. With nothing to save a
// termination ends at once and a fault takes its default course.
void crash_signal_handler(int signal_number);

// Installs both for their signals, as the front end does at start-up, and
// turns the file-size signal off so that such a write simply fails.
void install_signal_handlers();

// The safe point: carries out what the recorded signals ask for.
void act_on_pending_signals();
