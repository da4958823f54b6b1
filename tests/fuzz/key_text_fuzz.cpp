// Key texts of macros and keymaps: printable text to keys and back, with the
// trigger names a preference file may define, into buffers of any size the
// first byte gives.
#include <cstring>
#include <string>
#include <vector>

#include "data/pref_file.h"
#include "foundation/key_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    // A trigger template and two triggers, as pref files define them.
    char lines[][80] = {"T:&x%s%c&:SC:Shift:Control", "T:F1:\\x3B", "T:Home:\\x47:\\x47"};
    for (char* line : lines) apply_pref_line(line);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int room = data[0] % 64 + 1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str();
    std::vector<char> keys(size_t(room) * 4 + 16);
    printable_to_keys(keys.data(), room, text.c_str());
    std::vector<char> shown(size_t(room) + 1);
    keys_to_printable(shown.data(), room, keys.data());
    keys_to_printable(shown.data(), room, text.c_str());
    return 0;
}
