// A raw cache file read against each table's expected header. The first byte
// picks the table; in the second, bit 0 says what follows: the whole file
// (0), or patches to a good cache of that table (1), each three bytes: a
// 16-bit offset into the file and the byte to put there. Bit 1 has the check
// of the contents made again for the patched file, so that the reader's
// other tests are reached too.
//
// QV_FUZZ_WRITE_SEEDS=<folder> writes each table's good cache there as a
// whole-file input, for the corpus.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/little_endian.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "fuzz/fuzz_support.h"

namespace {

struct cached_table {
    const char* base_name;
    const info_record_codec* codec;
    info_line_parser parser;
    uint16_t count;
    const char* text; // parsed once for the good cache
};

constexpr cached_table cached_tables[] = {
    {"f_info", &feature_info_codec, parse_feature_line, 4, "N:1:床\nW:5\nG:.:w:LIT\nN:3:壁\nG:#:W\n"},
    {"k_info", &kind_info_codec, parse_object_kind_line, 4,
     "N:1:骨\nG:~:W\nI:1:0:0\nW:0:0:20:0\nA:0/3:10/3\nD:誰かの骨。\nN:2:瓶\nG:!:w\nI:2:0:0\n"},
    {"a_info", &artifact_info_codec, parse_artifact_line, 4,
     "N:1:『白夜』\nI:39:3:0\nW:5:5:10:6000\nP:0:0d0:0:0:0\nF:ACTIVATE | RES_DARK\nU:LIGHT\nD:硝子玉。\n"},
    {"e_info", &ego_info_codec, parse_ego_line, 4,
     "N:2:雷除けの\nX:31:16\nW:0:2:0:400\nC:0:0:10:0\nF:RES_ELEC\nN:1:酸除けの\nX:31:16\n"},
    {"r_info", &race_info_codec, parse_monster_race_line, 4,
     "N:1:鼠\nE:Rat\nG:r:u\nI:110:1d3:8:1:10\nW:1:1:0:1\nB:BITE:HURT:1d2\nF:ANIMAL\nD:小さい。\n"},
    {"v_info", &vault_info_codec, parse_vault_line, 4, "N:0:小部屋\nX:7:1:2:3\nD:###\nD:#.#\nN:2:柱\nX:7:2:1:1\nD:#\n"},
    {"m_info", &magic_info_codec, parse_class_magic_line, magic_info_count,
     "N:1\nI:SPELL:INT:1a:1:300\nR:1:2\nT:1:1:22:4\nT:3:2:25:4\n"},
};
constexpr int cached_table_total = sizeof cached_tables / sizeof cached_tables[0];

std::vector<uint8_t> good_caches[cached_table_total];

void prepare(const cached_table& t, info_file_header* header) {
    prepare_info_header(header, t.count, t.codec, t.parser);
}

// The table parsed from its text and written as the game writes it.
std::vector<uint8_t> make_good_cache(const cached_table& t) {
    info_file_header header{};
    prepare(t, &header);
    header.records = allocate_zeroed(size_t(t.count) * t.codec->memory_size);
    header.names = static_cast<char*>(allocate_zeroed(info_name_room));
    header.names_allocated = info_name_room;
    header.texts = static_cast<char*>(allocate_zeroed(info_text_room));
    header.texts_allocated = info_text_room;
    std::string text = t.text;
    FILE* f = fmemopen(text.data(), text.size(), "r");
    char line[info_line_size];
    if (read_info_text_file(f, line, &header, t.parser) != 0) std::abort();
    std::fclose(f);
    if (write_raw_info_file(t.base_name, &header) != 0) std::abort();
    release_info_tables(&header);
    std::ifstream in(std::string(data_dir) + "/" + t.base_name + ".raw", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int memory_file = -1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    data_dir = fuzz_folder("data");
    for (int i = 0; i < cached_table_total; i++) good_caches[i] = make_good_cache(cached_tables[i]);
    memory_file = memfd_create("qv-raw-cache", 0);
    if (memory_file < 0) std::abort();
    if (const char* seeds = std::getenv("QV_FUZZ_WRITE_SEEDS")) {
        for (int i = 0; i < cached_table_total; i++) {
            std::vector<uint8_t> input = {uint8_t(i), 0};
            input.insert(input.end(), good_caches[i].begin(), good_caches[i].end());
            fuzz_write_file(std::string(seeds) + "/" + cached_tables[i].base_name + ".raw", input.data(),
                            input.size());
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const cached_table& t = cached_tables[data[0] % cached_table_total];
    std::vector<uint8_t> file;
    if (data[1] & 1) {
        file = good_caches[&t - cached_tables];
        for (size_t at = 2; at + 3 <= size; at += 3) {
            size_t offset = data[at] | (data[at + 1] << 8);
            if (offset < file.size()) file[offset] = data[at + 2];
        }
        if ((data[1] & 2) && file.size() >= size_t(info_header_size))
            put_little_endian(file.data() + raw_cache_check_offset,
                              raw_cache_check(file.data() + info_header_size, file.size() - info_header_size));
    } else {
        file.assign(data + 2, data + size);
    }
    if (ftruncate(memory_file, 0) != 0 || pwrite(memory_file, file.data(), file.size(), 0) != ssize_t(file.size()) ||
        lseek(memory_file, 0, SEEK_SET) != 0)
        std::abort();

    info_file_header header{};
    prepare(t, &header);
    if (read_raw_info_file(memory_file, &header) == 0) {
        // What the reader accepts, the game may read: every name and text
        // offset of every record lies inside its buffer.
        for (uint32_t i = 0; i < header.record_count; i++) {
            const void* record = static_cast<const uint8_t*>(header.records) + size_t(i) * t.codec->memory_size;
            if (!t.codec->offsets_fit(record, header.name_bytes, header.text_bytes)) std::abort();
        }
        if (header.name_bytes && (!header.names || header.names[header.name_bytes - 1] != 0)) std::abort();
        if (header.text_bytes && (!header.texts || header.texts[header.text_bytes - 1] != 0)) std::abort();
    }
    release_info_tables(&header);
    return 0;
}
