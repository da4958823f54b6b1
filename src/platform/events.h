// Opening the display, processing window events, waiting and the beep.
#pragma once

// Connects to the display; false when there is none. Call once before any
// window is made. The arguments may be taken and changed by the toolkit.
bool platform_open(int* argc, char*** argv);

// Dispatches one event; with wait, first waits until one arrives.
void events_process_one(bool wait);
// Dispatches every pending event.
void events_process_pending();
bool events_pending();
// Returns after milliseconds have passed, dispatching events meanwhile.
void platform_delay(int milliseconds);
// The desktop's information beep.
void platform_beep();
