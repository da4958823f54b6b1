// Small commands that only tell the player something.
#pragma once
#include <cstdio>

// Ctrl-F: the feeling of the current level, or what kind of place a quest
// level or the surface is.
void level_feeling_command();

// V: the product name and version.
void show_version_command();

// ':': a note of up to 60 characters, shown and, with take_notes, written to
// the play record. An empty note or one beginning with a blank is dropped.
void write_note_command();

// Ctrl-Q: the recall depth and the quests, on a borrowed screen.
void show_quest_recall_screen();

// Ctrl-T: the day and the clock, then a line of the time files for the hour.
void tell_time_of_day();
// Reads the time file's lines for the clock value hour x 100 + minute: "S:"
// starts a span of an hour, "E:" ends it, each "D:" in the span is equally
// likely to replace chosen. False, chosen left as it was, when none fits.
bool pick_time_of_day_line(FILE* stream, int clock, char* chosen, int size);
