// What the fuzz harnesses share: hooks that keep a run quiet and make an
// unexpected quit a crash, a scratch folder of the process's own, and small
// game tables behind the globals the readers check indices against.
//
// Each harness is a LLVMFuzzerTestOneInput over one reader. The fuzz build
// (tools/fuzz) links it with afl-fuzz's driver; every other build links it
// with replay_main.cpp, which runs it over the files of its corpus folder
// (tests/fuzz/corpus/<harness>), as CTest does in every build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Logs and messages go nowhere; a quit is reported and aborts, since no input
// may make a reader end the program.
void fuzz_quiet_hooks();

// A folder of this process's own for files a reader must open (on tmpfs when
// there is one), made on first use and emptied at exit; root() + "/" + name.
std::string fuzz_path(const char* name);
// The folder fuzz_path(name), made, as a text that lives as long as the
// process: for pointing a folder global (edit_dir, pref_dir) at.
char* fuzz_folder(const char* name);
// Writes the bytes to the file; false when it cannot.
bool fuzz_write_file(const std::string& path, const uint8_t* data, size_t size);

// Calls line_fn with each line of the input (split at line feeds, without
// them), cut to at most 1023 bytes as a preference line is, in a buffer the
// function may change.
void fuzz_each_line(const uint8_t* data, size_t size, void (*line_fn)(char* line));

// Makes t an 80 x 24 terminal that draws nothing and finds key queued at
// every wait for a key, and makes it current: for readers that show what
// they read.
struct term_record;
void fuzz_silent_terminal(term_record* t, char key);

// Small zeroed tables for features, kinds, races, artifacts, egos and quests,
// with their counts set, and the cave rows: made once.
void fuzz_small_tables();
constexpr int fuzz_table_count = 32;
