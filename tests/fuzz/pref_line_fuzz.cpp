// Preference lines as a player's file gives them, one per input line, and the
// conditions of "?:" lines, over small tables of features, kinds and races;
// each input from the preferences as a fresh start has them.
#include "data/pref_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    return 0;
}

namespace {
void try_line(char* buffer) {
    if (buffer[0] == '?' && buffer[1] == ':') {
        char* cursor = buffer + 2;
        char delimiter;
        fuzz_note("?%.8s ", eval_pref_condition(&cursor, &delimiter));
    } else {
        fuzz_note("%d ", apply_pref_line(buffer));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_fresh_preferences fresh;
    fuzz_each_line(data, size, try_line);
    fuzz_note_preferences();
    return 0;
}
