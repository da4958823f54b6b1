// The lib folder globals set aside for a test that points them elsewhere with
// init_directory_paths, which releases the texts it replaces: while the scope
// lasts they start out null, and when it ends the texts the test made are
// released and the kept ones come back.
//
//   saved_paths paths;
//   init_directory_paths(QV_LIB_DIR); // the folders of an earlier start-up return at the end
#pragma once
#include <iterator>

#include "foundation/memory.h"
#include "foundation/paths.h"

// Every folder global init_directory_paths sets, lib_dir first.
inline char** const lib_folder_globals[] = {&lib_dir,    &apex_dir, &bone_dir, &data_dir, &edit_dir,
                                            &script_dir, &file_dir, &help_dir, &info_dir, &pref_dir,
                                            &save_dir,   &user_dir, &xtra_dir};

struct saved_paths {
    char* kept[sizeof lib_folder_globals / sizeof lib_folder_globals[0]];

    saved_paths() {
        for (size_t i = 0; i < std::size(kept); ++i) {
            kept[i] = *lib_folder_globals[i];
            *lib_folder_globals[i] = nullptr;
        }
    }
    ~saved_paths() {
        for (size_t i = 0; i < std::size(kept); ++i) {
            free_string(*lib_folder_globals[i]);
            *lib_folder_globals[i] = kept[i];
        }
    }
    saved_paths(const saved_paths&) = delete;
    saved_paths& operator=(const saved_paths&) = delete;
};
