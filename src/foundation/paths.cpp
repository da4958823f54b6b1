/*
 * Builds the directory strings: a root text that ends in '/' unless it is empty, and twelve folder
 * texts, each the root with a fixed name joined on. All of them are heap texts held by the
 * globals, so a repeat call releases the old set before it builds the new one.
 */
#include "foundation/paths.h"

#include <cstring>

#include "foundation/memory.h"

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

namespace {

struct lib_folder {
    char** dir;
    const char* name;
};

constexpr lib_folder lib_folders[] = {
    {&apex_dir, "apex"}, {&bone_dir, "bone"}, {&data_dir, "data"}, {&edit_dir, "edit"},
    {&script_dir, "script"}, {&file_dir, "file"}, {&help_dir, "help"}, {&info_dir, "info"},
    {&pref_dir, "pref"}, {&save_dir, "save"}, {&user_dir, "user"}, {&xtra_dir, "xtra"},
};

// The two texts joined in new memory.
char* joined_text(const char* first, const char* second) {
    const size_t a = std::strlen(first), b = std::strlen(second);
    char* text = static_cast<char*>(allocate_bytes(a + b + 1));
    std::memcpy(text, first, a);
    // The extra byte carries the terminator over.
    std::memcpy(text + a, second, b + 1);
    return text;
}

}  // namespace

void init_directory_paths(const char* lib_path) {
    free_string(lib_dir);
    for (const lib_folder& folder : lib_folders) {
        free_string(*folder.dir);
        *folder.dir = nullptr;
    }
    const size_t length = std::strlen(lib_path);
    // An empty path counts as ended, so "apex" stays relative instead of becoming "/apex", and
    // index -1 is never read.
    const bool has_separator = length == 0 || lib_path[length - 1] == '/';
    lib_dir = joined_text(lib_path, has_separator ? "" : "/");
    for (const lib_folder& folder : lib_folders) *folder.dir = joined_text(lib_dir, folder.name);
}
