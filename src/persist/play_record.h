// The play record, the diary of the character's notable events:
// "playrecord-<save file name>.txt" in the user folder, Shift_JIS text that
// only grows, opened for each text and closed again. Callers test take_notes
// (and their own option) before they log.
#pragma once

// The record's path for the save file name (at most 40 bytes of it); empty
// when the name would leave the user folder.
void play_record_path(char* path, int size);

// Appends the text as it stands; 0 when the file cannot be opened (the
// caller goes on without it).
int append_play_record(const char* text);

// Appends one event line of the kind: 'A' an artifact found, 'D' a new day,
// 'L' a level reached, 'Q' a quest completed, 'U' a unique defeated, 'W' a
// character that can no longer score, 'd' the death, 'r' a patron's reward,
// anything else a note of the player's. Lines are cut at 254 bytes.
void log_play_event(const char* text, char kind);

// Appends a block of session lines with the real date: 1 the birth, 2 the
// victory, 3 a session end, 4 a session start, 5 an aborted session.
void log_session_event(int kind);

// The real date as the play record writes it, "%Y年%m月%d日 %H:%M:%S".
void play_record_date(char* out, int size);
