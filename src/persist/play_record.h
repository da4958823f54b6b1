// The play record, the diary of the character's notable events. Only the
// entry points so far: they write nothing yet.
#pragma once

// Appends one event line of the kind ('L' a level reached, 'r' a patron's
// reward, ...) with the text.
void log_play_event(const char* text, char kind);

// Appends a block of session lines with the date: kind 1 the birth of a
// character, 2 a victory.
void log_session_event(int kind);

// Appends the text to the play record as it stands.
void append_play_record(const char* text);
