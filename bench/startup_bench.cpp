// The whole start-up sequence on the small test data tree: once parsing
// every info file from its text, once reading every table from its cache.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/pref_file.h"
#include "data/startup.h"
#include "foundation/paths.h"
#include "support/headless_term.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* cached_tables[] = {"f_info", "k_info", "a_info", "e_info", "r_info", "m_info"};

// A copy of the tree in a folder of its own, set as the lib folder, with a
// headless main window for the news and the notes.
struct bench_lib {
    std::string root, lib;
    headless_window* window = nullptr;

    bench_lib() {
        char pattern[] = "/tmp/qv-startup-bench-XXXXXX";
        root = mkdtemp(pattern) ? pattern : "";
        lib = root + "/lib";
        fs::copy(QV_FIXTURE_DIR "/startup_lib", lib, fs::copy_options::recursive);
        init_directory_paths((lib + "/").c_str());
        system_name = "win";
        window = headless_open(80, 24);
    }
    ~bench_lib() {
        headless_close(window);
        fs::remove_all(root);
    }

    void remove_caches() {
        for (const char* base : cached_tables) fs::remove(lib + "/data/" + base + ".raw");
    }
};

void BM_StartUpFromText(benchmark::State& state) {
    bench_lib tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.remove_caches();
        state.ResumeTiming();
        init_game_data();
    }
}
BENCHMARK(BM_StartUpFromText)->Unit(benchmark::kMicrosecond);

void BM_StartUpFromCache(benchmark::State& state) {
    bench_lib tree;
    init_game_data(); // writes the caches
    for (auto _ : state) init_game_data();
}
BENCHMARK(BM_StartUpFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
