// A preference file (first byte even) or an auto-pickup rule file (odd) read
// from the pref folder, where its includes look too.

#include "data/paths.h"
#include "data/pref_file.h"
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
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    read_pref_file(path.c_str(), data[0] & 1 ? pref_mode_pickup_rules : pref_mode_preferences);
    return 0;
}
