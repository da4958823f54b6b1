// Loading an info table from its text file against loading it from the raw
// cache, over a generated file of the size of a full object-kind table.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/info_reader.h"
#include "data/info_records.h"
#include "foundation/memory.h"
#include "foundation/paths.h"

namespace {

// The header is prepared for 600 records, but the generated text numbers them from 1 to 599, so
// record 0 is never named by an N line.
constexpr int bench_records = 600;

int bench_current = -1;

// N:number:name, I:tval:sval, D:text; enough to exercise names and texts.
int bench_parse_line(char* line, info_file_header* header) {
    auto* table = static_cast<kind_info*>(header->records);
    // Skips the line's letter and its colon, so the line must hold at least two characters.
    char* data = line + 2;
    if (line[0] == 'N') {
        char* name = nullptr;
        int r = begin_info_record(data, header, info_record_order::rising, &bench_current, &name);
        if (r != 0) return r;
        return add_info_name(&table[bench_current].name, header, name) ? 0 : info_error_no_room;
    }
    if (bench_current < 0) return info_error_no_record;
    kind_info& k = table[bench_current];
    if (line[0] == 'D') return add_info_text(&k.text, header, data) ? 0 : info_error_no_room;
    if (line[0] == 'I') {
        int tval, sval;
        if (std::sscanf(data, "%d:%d", &tval, &sval) != 2) return info_error_syntax;
        // The fields are bytes. The generated values fit: i % 90 stays below 90 and i % 40 below
        // 40, so record 599 gets 59 and 39.
        k.tval = static_cast<uint8_t>(tval);
        k.sval = static_cast<uint8_t>(sval);
        return 0;
    }
    return info_error_undefined;
}

// Redirects the global directory pointers to a temporary tree for the object's lifetime. The
// pointers lead into this object's own strings, so it must outlive every load and must not be
// copied or moved.
struct bench_tree {
    std::string root, edit, data;
    // These initializers run before the constructor's body, so they catch the old pointers before
    // they are replaced.
    char* saved_edit = edit_dir;
    char* saved_data = data_dir;
    bench_tree() {
        char pattern[] = "/tmp/qv-info-bench-XXXXXX";
        root = mkdtemp(pattern);
        edit = root + "/edit";
        data = root + "/data";
        std::filesystem::create_directory(edit);
        std::filesystem::create_directory(data);
        edit_dir = edit.data();
        data_dir = data.data();

        std::FILE* f = std::fopen((edit + "/k_bench.txt").c_str(), "w");
        std::fputs("# generated\n", f);
        for (int i = 1; i < bench_records; i++) {
            std::fprintf(f, "N:%d:品物その%d\nI:%d:%d\n", i, i, i % 90, i % 40);
            std::fprintf(f, "D:これは試験のための品物の説明文で、%d 番目のものである。\n", i);
            // A second D line makes add_info_text run twice for each record, which covers
            // appending to a text already begun.
            std::fprintf(f, "D:Two lines of text make one description.\n");
        }
        std::fclose(f);
    }
    ~bench_tree() {
        // The old pointers go back before the strings are destroyed; otherwise the globals would
        // dangle.
        edit_dir = saved_edit;
        data_dir = saved_data;
        std::filesystem::remove_all(root);
    }
    std::string raw() const { return data + "/k_bench.raw"; }
};

void load_once(info_file_header* header) {
    void* records = nullptr;
    char* names = nullptr;
    char* texts = nullptr;
    bench_current = -1;
    load_info_file("k_bench", header, &records, &names, &texts);
    benchmark::DoNotOptimize(records);
}

// No cache: parse the text, write the cache and read it back.
void BM_InfoLoadFromText(benchmark::State& state) {
    bench_tree tree;
    info_file_header header{};
    prepare_info_header(&header, bench_records, &kind_info_codec, bench_parse_line);
    for (auto _ : state) {
        // The load of the previous iteration left a cache, which would turn this into the other
        // benchmark. On the first pass there is nothing to delete and the failure is ignored. The
        // deletion is part of the measured time.
        unlink(tree.raw().c_str());
        load_once(&header);
    }
    release_info_tables(&header);
}
BENCHMARK(BM_InfoLoadFromText)->Unit(benchmark::kMicrosecond);

// A current cache: read it alone.
void BM_InfoLoadFromCache(benchmark::State& state) {
    bench_tree tree;
    info_file_header header{};
    prepare_info_header(&header, bench_records, &kind_info_codec, bench_parse_line);
    // This untimed load writes the cache that the loop then finds.
    load_once(&header);
    for (auto _ : state) load_once(&header);
    release_info_tables(&header);
}
BENCHMARK(BM_InfoLoadFromCache)->Unit(benchmark::kMicrosecond);

// The parse alone, without any file writes.
void BM_InfoParseOnly(benchmark::State& state) {
    bench_tree tree;
    info_file_header header{};
    prepare_info_header(&header, bench_records, &kind_info_codec, bench_parse_line);
    // load_info_file is bypassed here, so the tables the parser fills have to be allocated by
    // hand, with their sizes noted in the header.
    header.records = allocate_zeroed(bench_records * sizeof(kind_info));
    header.names = static_cast<char*>(allocate_zeroed(info_name_room));
    header.names_allocated = info_name_room;
    header.texts = static_cast<char*>(allocate_zeroed(info_text_room));
    header.texts_allocated = info_text_room;
    char line[info_line_size];
    std::string path = tree.edit + "/k_bench.txt";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        // Each pass starts from blank tables, as a first parse would. Opening the file and this
        // clearing are inside the measured time.
        std::memset(header.records, 0, bench_records * sizeof(kind_info));
        std::memset(header.names, 0, info_name_room);
        std::memset(header.texts, 0, info_text_room);
        bench_current = -1;
        benchmark::DoNotOptimize(read_info_text_file(f, line, &header, bench_parse_line));
        std::fclose(f);
    }
    release_info_tables(&header);
}
BENCHMARK(BM_InfoParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
