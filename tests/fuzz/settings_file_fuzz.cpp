// The front end's settings file: a few keys read as the profile routines read
// every key, one written back and read again, and for one input in sixteen
// the whole file read into the window records (about a hundred reads of it).
#include <cstring>

#include "frontend/game_windows.h"
#include "frontend/window_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/profile_file.h"

namespace {
std::string path;
constexpr const char* sections[] = {"Dravund", "Term-0", "Term-1", "Term-7"};
constexpr const char* keys[] = {"Font", "NumCols", "PositionX", "Graphics"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    path = fuzz_path("quorvelinth.INI");
    std::strcpy(settings_file_path, path.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    const char* section = sections[data[0] & 3];
    const char* key = keys[(data[0] >> 2) & 3];
    char text[256];
    profile_read_string(path.c_str(), section, key, "", text, data[0] % 2 ? sizeof text : 9);
    int number = profile_read_int(path.c_str(), section, key, -1);
    profile_write_string(path.c_str(), section, key, text);
    profile_write_int(path.c_str(), section, "Bizarre", number);
    if (profile_read_int(path.c_str(), section, "Bizarre", 0) != number) __builtin_trap();
    if ((data[0] >> 4) == 0) {
        set_window_defaults();
        load_settings();
    }
    return 0;
}
