/*
 * Storage for the folder paths; null means not set, and read_pref_file_in then reports the file
 * missing.
 */
#include "data/paths.h"

char* lib_dir = nullptr;
char* apex_dir = nullptr;
char* bone_dir = nullptr;
char* data_dir = nullptr;
char* edit_dir = nullptr;
char* script_dir = nullptr;
char* file_dir = nullptr;
char* help_dir = nullptr;
char* info_dir = nullptr;
char* pref_dir = nullptr;
char* save_dir = nullptr;
char* user_dir = nullptr;
char* xtra_dir = nullptr;
