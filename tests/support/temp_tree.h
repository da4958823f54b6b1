// A folder of the test's own under the temporary directory, removed with all
// it holds when the scope ends: for a small data tree written in the test, or
// a copy of a fixture tree. The game's folder globals can be pointed into it
// for the length of the scope.
//
//   temp_tree tree;                                   // /tmp/qv-XXXXXX
//   tree.use_folder(edit_dir, "edit");                // edit_dir points there until the end
//   tree.write("edit/f_info.txt", "N:0:なにもない\n");
//   std::string lib = tree.copy("lib", QV_FIXTURE_DIR "/startup_lib");
#pragma once
#include <sys/types.h>

#include <deque>
#include <string>

#include "support/saved_globals.h"

class temp_tree {
public:
    temp_tree();
    ~temp_tree();
    temp_tree(const temp_tree&) = delete;
    temp_tree& operator=(const temp_tree&) = delete;

    // The folder, without a trailing '/'; empty (and the test failed) when it
    // could not be made.
    const std::string& root() const { return root_; }
    // root()/relative ("" for the folder itself).
    std::string path(const std::string& relative) const;
    // Makes the folder with its parents; its path.
    std::string make_folder(const std::string& relative) const;
    // Writes the whole file (its folders made first); its path.
    std::string write(const std::string& relative, const std::string& text) const;
    // Copies the file or tree at source to relative; its path.
    std::string copy(const std::string& relative, const std::string& source) const;
    // Makes the folder and points the global at its path until the scope ends,
    // when the global gets back the value it had.
    std::string use_folder(char*& global, const std::string& relative);

private:
    std::string root_;
    // A death test's child ends through exit(), which runs the destructors
    // of static trees too: only the process that made the tree removes it.
    pid_t owner_;
    std::deque<std::string> folder_paths_; // what the pointed globals hold
    saved_globals globals_;
};

// The whole file's bytes; empty when it cannot be read.
std::string read_whole_file(const std::string& path);
