// An info text file through one table's line parser (QV_FUZZ_INFO_TABLE picks
// which), as start-up reads it; a table the parse accepts must then go through
// its raw cache and back, as load_info_file hands it on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "fuzz/fuzz_support.h"

namespace {

// One row holds what the harness needs to parse a table from text and then read its raw cache
// back.
struct fuzzed_table {
    const char* base_name;
    const info_record_codec* codec;
    info_line_parser parser;
    info_end_check end_check;
    uint16_t count;
    bool names, texts; // the buffers start-up gives the table
};

// The row order is the numbering QV_FUZZ_INFO_TABLE uses: 0 is f_info, 5 is v_info, the one row
// with an end check, and 6 is m_info, which has its own record count and neither buffer.
constexpr fuzzed_table fuzzed_tables[] = {
    {"f_info", &feature_info_codec, parse_feature_line, nullptr, fuzz_table_count, true, false},
    {"k_info", &kind_info_codec, parse_object_kind_line, nullptr, fuzz_table_count, true, true},
    {"a_info", &artifact_info_codec, parse_artifact_line, nullptr, fuzz_table_count, true, true},
    {"e_info", &ego_info_codec, parse_ego_line, nullptr, fuzz_table_count, true, true},
    {"r_info", &race_info_codec, parse_monster_race_line, nullptr, fuzz_table_count, true, true},
    {"v_info", &vault_info_codec, parse_vault_line, finish_vault_record, fuzz_table_count, true, true},
    {"m_info", &magic_info_codec, parse_class_magic_line, nullptr, magic_info_count, false, false},
};
const fuzzed_table& fuzzed = fuzzed_tables[QV_FUZZ_INFO_TABLE];

std::string data_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    // Must be set before the first input: write_raw_info_file is given only a base name, and the
    // cache is looked for in this folder afterwards.
    data_dir = fuzz_folder("data");
    data_folder = data_dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    info_file_header header{};
    prepare_info_header(&header, fuzzed.count, fuzzed.codec, fuzzed.parser);
    header.end_check = fuzzed.end_check;
    // Zeroed, so a record the input never mentions has known contents when the two tables are
    // compared.
    header.records = allocate_zeroed(size_t(fuzzed.count) * fuzzed.codec->memory_size);
    // Without the flag the pointer stays null and the allocated size 0, from the header's zero
    // initialisation.
    if (fuzzed.names) {
        header.names = static_cast<char*>(allocate_zeroed(info_name_room));
        header.names_allocated = info_name_room;
    }
    if (fuzzed.texts) {
        header.texts = static_cast<char*>(allocate_zeroed(info_text_room));
        header.texts_allocated = info_text_room;
    }

    // An empty input opens no stream and counts as a refused parse (-1), so only the release below
    // runs.
    FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : nullptr;
    char line[info_line_size] = {};
    int result = file ? read_info_text_file(file, line, &header, fuzzed.parser) : -1;
    if (file) std::fclose(file);

    if (result == 0) {
        // What the parse accepted, its cache must hold: the table in play is
        // the one read back.
        if (write_raw_info_file(fuzzed.base_name, &header) != 0) std::abort();
        // Starts without records or buffers of its own; read_raw_info_file supplies them from the
        // cache.
        info_file_header back{};
        prepare_info_header(&back, fuzzed.count, fuzzed.codec, fuzzed.parser);
        std::string raw = data_folder + "/" + fuzzed.base_name + ".raw";
        int fd = open(raw.c_str(), O_RDONLY);
        if (fd < 0 || read_raw_info_file(fd, &back) != 0) std::abort();
        close(fd);
        // Compares the records byte for byte, 32 times memory_size for f_info; the name and text
        // buffers are not compared.
        if (std::memcmp(back.records, header.records, size_t(fuzzed.count) * fuzzed.codec->memory_size) != 0)
            std::abort();
        release_info_tables(&back);
    }
    // Reached after refused parses too, so the tables do not pile up from input to input.
    release_info_tables(&header);
    return 0;
}
