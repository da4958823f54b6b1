// The save-file reader over small game tables. The first byte of an input
// says what follows: 0 a whole file as the game writes it; 1 a plain body
// (after the four header bytes, without the sums), which the harness chains
// behind a header whose seed is the second byte and closes with correct
// sums, so that a change reaches the blocks' checks rather than the sums;
// 2 a plain level block alone.
//
// QV_FUZZ_WRITE_SEEDS=<folder> writes a small saved game there in each of
// the three forms, for the corpus.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/info_records.h"
#include "data/level_arrays.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/string_table.h"
#include "fuzz/fuzz_support.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/save_blocks.h"
#include "persist/save_stream.h"
#include "persist/saved_level.h"
#include "player/player_record.h"
#include "support/save_file_bytes.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

constexpr int fuzz_quest_count = 48; // the random quests 40..44 among them

// Puts the level's lists, the cave and the races' live counts back to a
// level not yet loaded.
void empty_level() {
    for (int i = 0; i < object_list_capacity; ++i) object_list[i] = object_record{};
    for (int i = 0; i < monster_list_capacity; ++i) monster_list[i] = monster_record{};
    object_list_end = monster_high_water = 1;
    object_count = live_monster_count = 0;
    for (int r = 0; r < race_info_count; ++r) race_info_array[r].alive_now = 0;
    clear_cave_grids();
    level_ready = 0;
    dead_flag = 0;
}

// A small game: a walled level with a pile, a monster carrying an object,
// a pack and a worn object, a stocked store.
void make_small_game() {
    empty_level();
    level_height = 6;
    level_width = 10;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            const bool edge = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
            cave_rows[y][x].cell_feature = edge ? feature_granite : feature_floor;
            cave_rows[y][x].cell_info = edge ? grid_memorised : grid_glowing;
        }
    player_row = 2;
    player_col = 3;
    current_depth = generation_depth = 3;
    breeder_count = 0;
    for (int i = 1; i <= 3; ++i) {
        object_record& o = object_list[object_list_end++];
        o.kind = static_cast<int16_t>(i);
        o.number = 1;
        o.row = 3;
        o.column = 5;
        o.next_object = static_cast<uint16_t>(cave_rows[3][5].cell_object);
        cave_rows[3][5].cell_object = static_cast<int16_t>(i);
    }
    monster_record& m = monster_list[monster_high_water++];
    m.race = 2;
    m.row = 4;
    m.column = 7;
    m.hit_points = m.max_hit_points = 9;
    cave_rows[4][7].cell_monster = 1;
    object_record& held = object_list[object_list_end++];
    held.kind = 4;
    held.number = 1;
    held.holder = 1;
    m.first_object = 4;
    object_count = 4;
    live_monster_count = 1;

    wipe_player_record();
    std::strcpy(player_name, "fuzz");
    player.level = 5;
    player.max_level = 5;
    for (int slot : {0, 1, slot_weapon}) {
        pack_objects[slot].kind = static_cast<int16_t>(5 + slot % 7);
        pack_objects[slot].number = 1;
    }
    pack_count = 2;
    equipment_count = 1;
    store_record& store = town_list[1].stores[0];
    store.owner_index = 3;
    store.stock_count = 2;
    store.stock[0].kind = 6;
    store.stock[1].kind = 7;
    quest_list[1].status = 1;
    quest_list[1].race = 3;
    quest_list[40].type = quest_type_random;
    quest_list[40].race = 5;
    for (const char* text : {"最初の知らせ", "second"}) add_to_message_log(text);
}

uint8_t header_with(uint8_t seed, uint8_t out[4]) {
    out[0] = 1, out[1] = 0, out[2] = 1, out[3] = seed;
    return seed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    release_records(quest_list, quest_count);
    quest_count = fuzz_quest_count;
    quest_list = allocate_records<quest_record>(quest_count);
    town_count = 3;
    init_towns_and_stores();
    wilderness_width = 4;
    wilderness_height = 3;
    allocate_wilderness_map();
    object_list_capacity = 64;
    monster_list_capacity = 32;
    init_other_arrays();
    for (int a = 1; a < 8; ++a) artifact_info_array[a].name = 1;
    for (int e = 1; e < 8; ++e) ego_info_array[e].name = 1;
    for (int r = 1; r < race_info_count; ++r) {
        race_info_array[r].rarity = 1;
        race_info_array[r].level = static_cast<uint8_t>(r - 1);
        if (r % 4 == 0) race_info_array[r].flags1 |= 0x1; // a few uniques for the random quests
    }
    kind_info_array[1].alloc_chance[0] = 1; // the town has an object to make
    init_allocation_tables();

    if (const char* seeds = std::getenv("QV_FUZZ_WRITE_SEEDS")) {
        make_small_game();
        const save_bytes file = write_save_to_memory();
        const save_bytes plain = plain_save_body(file);
        save_bytes whole = {0};
        whole.insert(whole.end(), file.begin(), file.end());
        save_bytes body = {1, file[3]};
        body.insert(body.end(), plain.begin(), plain.end() - 8);
        // The level block: from its header to the ghost's text after it.
        const save_bytes level_start = {3, 0, 3, 0, 0, 0, 2, 0, 3, 0, 6, 0, 10, 0};
        const long at = find_in_plain(plain, level_start);
        if (at < 0) std::abort();
        save_bytes level = {2};
        level.insert(level.end(), plain.begin() + at, plain.end() - 8);
        // The seeds are games the reader takes whole.
        empty_level();
        if (read_save_from_memory(file) != 0) std::abort();
        for (const auto& [name, input] : {std::pair{"game.sav", whole}, std::pair{"body.bin", body},
                                          std::pair{"level.bin", level}})
            fuzz_write_file(std::string(seeds) + "/" + name, input.data(), input.size());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    empty_level();
    load_progress_row = 2;
    const save_bytes rest(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        read_save_from_memory(rest);
        break;
    case 1: {
        uint8_t header[4];
        header_with(data[1], header);
        save_bytes plain(data + 2, data + size);
        plain.resize(plain.size() + 8);
        read_save_from_memory(save_file_from_plain(header, plain));
        break;
    }
    default: {
        save_bytes file;
        uint8_t chain = 0;
        for (uint8_t b : rest) file.push_back(chain ^= b);
        std::FILE* stream = fmemopen(file.empty() ? nullptr : file.data(), file.size(), "rb");
        if (!stream) return 0;
        save_stream = stream;
        start_save_chain(0);
        start_save_reading(0);
        save_get_level();
        std::fclose(stream);
        save_stream = nullptr;
        break;
    }
    }
    // What the reader accepts, play may walk: every pile and load ends on
    // the level's live objects, and every monster stands on its own grid.
    for (int y = 0; y < cave_row_count; ++y)
        for (int x = 0; x < cave_column_count; ++x) {
            int steps = 0;
            for (int o = cave_rows[y][x].cell_object; o; o = object_list[o].next_object)
                if (o >= object_list_end || object_list[o].kind == 0 || ++steps > object_list_capacity) std::abort();
            const int m = cave_rows[y][x].cell_monster;
            if (m && (m >= monster_high_water || monster_list[m].row != y || monster_list[m].column != x)) std::abort();
        }
    save_stream = nullptr;
    return 0;
}
