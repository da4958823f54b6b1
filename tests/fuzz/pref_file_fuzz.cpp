// A preference file (first byte even) or an auto-pickup rule file (odd) read
// from the pref folder, where its includes look too; each input from the
// preferences as a fresh start has them.

#include "data/pref_file.h"
#include "foundation/paths.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    pref_dir = user_dir = fuzz_folder("pref");
    path = fuzz_path("pref/fuzz.prf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_fresh_preferences fresh;
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    fuzz_note("%d", read_pref_file(path.c_str(), data[0] & 1 ? pref_mode_pickup_rules : pref_mode_preferences));
    fuzz_note_preferences();
    return 0;
}
