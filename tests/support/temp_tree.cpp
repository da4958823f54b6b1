/*
 * Makes a uniquely named folder under the temporary directory, puts files and copies below it, and
 * deletes the tree at the end. Writing and copying go through path() and make_folder(), so parent
 * folders exist first; an error there becomes a test failure and the path is returned all the
 * same.
 */
#include "support/temp_tree.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

temp_tree::temp_tree() : owner_(getpid()) {
    std::string pattern = (fs::temp_directory_path() / "qv-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real name only after success.
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
    } else {
        ADD_FAILURE() << "no temporary folder could be made from " << pattern;
    }
}

temp_tree::~temp_tree() {
    std::error_code ignored;
    if (!root_.empty() && getpid() == owner_) fs::remove_all(root_, ignored);
}

std::string temp_tree::path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

std::string temp_tree::make_folder(const std::string& relative) const {
    const std::string folder = path(relative);
    std::error_code error;
    fs::create_directories(folder, error);
    EXPECT_FALSE(error) << folder << ": " << error.message();
    return folder;
}

std::string temp_tree::write(const std::string& relative, const std::string& text) const {
    const std::string file = path(relative);
    // A bare file name has an empty parent, which makes this the root itself.
    make_folder(fs::path(relative).parent_path().string());
    std::ofstream out(file, std::ios::binary);
    out << text;
    EXPECT_TRUE(out.good()) << file;
    return file;
}

std::string temp_tree::copy(const std::string& relative, const std::string& source) const {
    const std::string target = path(relative);
    make_folder(fs::path(relative).parent_path().string());
    std::error_code error;
    fs::copy(source, target, fs::copy_options::recursive, error);
    EXPECT_FALSE(error) << source << " -> " << target << ": " << error.message();
    return target;
}

std::string temp_tree::use_folder(char*& global, const std::string& relative) {
    globals_.keep(global);
    // A deque leaves its elements in place as it grows, so pointers handed out earlier stay good;
    // short strings in a vector would move.
    folder_paths_.push_back(make_folder(relative));
    global = folder_paths_.back().data();
    return folder_paths_.back();
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file sets only the stream's fail bit, and the result is still "".
    text << in.rdbuf();
    return text.str();
}
