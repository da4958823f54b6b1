// The data directories under lib, set once at start-up; each is null until set.
#pragma once

extern char* lib_dir;    // the lib path, ending in '/'
extern char* apex_dir;   // score file
extern char* bone_dir;
extern char* data_dir;   // raw caches
extern char* edit_dir;   // info and map files
extern char* script_dir;
extern char* file_dir;   // news, rumours, names, speech
extern char* help_dir;
extern char* info_dir;
extern char* pref_dir;   // shipped preference files
extern char* save_dir;
extern char* user_dir;   // the player's files
extern char* xtra_dir;

// Sets lib_dir to lib_path (a '/' is added to a non-empty path that does not
// end in one) and the twelve folders under it, releasing the texts of an
// earlier call. The caller's text is only read.
void init_directory_paths(const char* lib_path);
