// The play record, the diary of the character's notable events. Only the
// entry point so far: it writes nothing yet.
#pragma once

// Appends one event line of the kind ('L' a level reached, 'r' a patron's
// reward, ...) with the text.
void log_play_event(const char* text, char kind);
