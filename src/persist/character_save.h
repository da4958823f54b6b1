// Saving the character safely over its old file, loading it at the start of
// a session, and the save command with its autosave form.
//
// A save is written whole to "<save>.new", flushed and synced, and only then
// renamed over the save file in one step, so that a failure at any point
// leaves the last good save loadable. When the save file itself is missing,
// a ".new" (or an ".old") left by an interrupted save stands in for it: it is
// loaded in its place, and never deleted while it may be the only copy; a
// ".new" cut short, whose sums do not close it, is moved to "<save>.bad"
// instead, so that it stands in for nothing.
#pragma once
#include <cstdint>

// A living character was loaded, or has been saved in this session.
extern uint8_t character_loaded;

// Adds up the play time and writes the character safely; false leaves the
// old save as it was.
bool save_character();
// Creates the file at path (it must not exist) and writes the whole save
// into it, flushed and synced; sets save_is_current. False removes what was
// written.
bool write_save_as_new(const char* path);
// Loads the character of savefile_path, or prepares for a new one (no save
// path, or no file there); false after a refusal with its error line.
bool load_character();
// Opens the file to load (savefile_path, or what stands in for it) and reads
// its body: 0, -1 when it cannot be opened or read, or the reader's code.
int load_savefile();
// Whether a save at path can name its copies ("<path>.new" while it is
// written): the file name with the copies' four more bytes within what its
// folder allows. *longest_name is the longest file name that leaves the
// room.
bool save_copies_fit(const char* path, long* longest_name);
// The save command; autosave for the saves made on the way of other work.
// True when the character was written.
bool save_game_command(bool autosave);

// Steps of the writer, for tests that interrupt it: the hook, when set, is
// asked before each step and answers save_step_go, save_step_fail (the step
// fails as a full disk would make it) or save_step_abandon (the program
// stops there, nothing cleaned up).
enum : int {
    save_step_create = 1,   // the .new file is made
    save_step_body,         // the body is written into it
    save_step_sync,         // flushed and synced
    save_step_close,        // closed
    save_step_replace,      // renamed over the save file
    save_step_count = save_step_replace
};
enum : int { save_step_go, save_step_fail, save_step_abandon };
extern int (*save_step_hook)(int step);
