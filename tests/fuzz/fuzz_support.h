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

#include "support/saved_key_tables.h"
#include "support/saved_pickup_rules.h"
#include "support/saved_string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Logs and messages go nowhere; a quit is reported and aborts, since no input
// may make a reader end the program. What the game sets up on first use is
// set up here, before the first input.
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
// The small tables, their counts and the cave rows zeroed again as
// fuzz_small_tables made them, with the list sizes a map file may set.
void fuzz_clear_small_tables();

// What a preference file or line may leave behind, made fresh for one input
// and released after it, so that every input is read as the first one is: the
// macros, triggers and keymaps, the string table and the pickup rules start
// empty, the options are at their defaults, the message log is empty and no
// action of an earlier "A:" line is held.
struct fuzz_fresh_preferences {
    saved_key_tables keys;
    saved_string_table strings;
    saved_pickup_rules rules;
    fuzz_fresh_preferences();
};

// What the harness made of the input, in a few words and numbers (the reader's
// results, what it left in the tables and the level): the replay keeps it for
// each input, runs every input again after all the others and checks that it
// comes to the same. Only the replay keeps outcomes (and empties the outcome
// before each input); under afl-fuzz nothing is noted or worked out, so that
// every input takes the same way through the notes. Notes past a few
// kilobytes are dropped.
extern bool fuzz_outcomes_kept;
void fuzz_note(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* fuzz_outcome();
void fuzz_clear_outcome();
// Notes how many macros, triggers, keymaps, strings and pickup rules there are.
void fuzz_note_preferences();
// Notes a digest of the cave grid's cells, the wilderness map, the towns and
// the small tables' records.
void fuzz_note_level();
