// A map file (a town, quest or wilderness map, misc.txt) read into the level
// grid and the wilderness map from the edit folder, where its includes look
// too, over the small tables made once; the first byte picks the map mode.
#include <cstring>

#include "data/map_file.h"
#include "data/maxima.h"
#include "data/paths.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "player/player_record.h"
#include "fuzz/fuzz_support.h"
#include "world/wilderness.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    // The wilderness of the shipped misc.txt, whose W lines now reach their parser.
    wilderness_width = 64;
    wilderness_height = 32;
    allocate_wilderness_map();
    town_count = 3;
    town_list = allocate_records<town_record>(town_count);
    edit_dir = fuzz_folder("edit");
    path = fuzz_path("edit/fuzz.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    std::memset(map_letter_table, 0, sizeof map_letter_table);
    map_file_mode = data[0] & 0x1F;
    quest_text_line_count = 0;
    player.wilderness_x = player.wilderness_y = 0;
    process_map_file("fuzz.txt", 0, 0, 66, 198);
    return 0;
}
