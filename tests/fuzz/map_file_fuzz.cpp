// A map file (a town, quest or wilderness map, misc.txt) read into the level
// grid and the wilderness map from the edit folder, where its includes look
// too, over the small tables made once (and cleared for each input); the
// first byte picks the map mode.
#include <cstring>

#include "data/buildings.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "foundation/paths.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "player/player_record.h"
#include "fuzz/fuzz_support.h"
#include "world/level_state.h"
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
    // Each input over the tables, the grid, the wilderness, the towns, the
    // buildings and the player as they were made, with the same random
    // sequence and an empty message log: the monsters, objects, artifacts,
    // letters, quest marks and sizes an earlier input placed or set are not
    // there.
    fuzz_clear_small_tables();
    std::memset(static_cast<void*>(building_list), 0, sizeof building_list);
    std::memset(static_cast<void*>(wilderness_letter_table), 0, sizeof wilderness_letter_table);
    for (int y = 0; y < wilderness_height; ++y)
        std::memset(static_cast<void*>(wilderness_map[y]), 0, sizeof(wilderness_cell) * size_t(wilderness_width));
    std::memset(static_cast<void*>(town_list), 0, sizeof(town_record) * town_count);
    player = player_record{};
    player_row = player_col = 0;
    level_height = level_width = 0;
    panel_top_row = panel_left_column = 0;
    lcg_mode = 0;
    seed_random(1);
    clear_message_log();
    std::memset(map_letter_table, 0, sizeof map_letter_table);
    map_file_mode = data[0] & 0x1F;
    quest_text_line_count = 0;
    fuzz_note("%d", process_map_file("fuzz.txt", 0, 0, 66, 198));
    fuzz_note(" | %d quest texts, level %dx%d, player %d,%d, surface %d,%d", quest_text_line_count, level_height,
              level_width, player_row, player_col, player.surface_row, player.surface_col);
    fuzz_note_level();
    return 0;
}
