// A map file (a town, quest or wilderness map, misc.txt) read into the level
// grid from the edit folder, where its includes look too. The first byte
// picks the map mode; the tables the maxima size are small and fixed, so the
// file's own M: lines are read on a copy of the counts and put back.
#include <sys/stat.h>

#include <cstring>

#include "data/map_file.h"
#include "data/maxima.h"
#include "data/paths.h"
#include "data/quests.h"
#include "data/towns.h"
#include "fuzz/fuzz_support.h"
#include "world/wilderness.h"

namespace {
std::string folder, path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    folder = fuzz_path("edit");
    mkdir(folder.c_str(), 0755);
    edit_dir = folder.data();
    path = folder + "/fuzz.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    std::memset(map_letter_table, 0, sizeof map_letter_table);
    map_file_mode = data[0] & 0x1F;
    quest_text_line_count = 0;
    process_map_file("fuzz.txt", 0, 0, 66, 198);
    return 0;
}
