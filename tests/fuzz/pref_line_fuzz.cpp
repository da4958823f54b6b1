// Preference lines as a player's file gives them, one per input line, and the
// conditions of "?:" lines, over small tables of features, kinds and races.
#include <cstring>
#include <vector>

#include "data/pref_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    fuzz_small_tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    for (char* line = text.data(); line < text.data() + size;) {
        char* end = static_cast<char*>(std::memchr(line, '\n', size_t(text.data() + size - line)));
        if (!end) end = text.data() + size;
        *end = '\0';
        char buffer[1024];
        size_t n = std::min<size_t>(std::strlen(line), sizeof buffer - 1);
        std::memcpy(buffer, line, n);
        buffer[n] = '\0';
        if (buffer[0] == '?' && buffer[1] == ':') {
            char* cursor = buffer + 2;
            char delimiter;
            eval_pref_condition(&cursor, &delimiter);
        } else {
            apply_pref_line(buffer);
        }
        line = end + 1;
    }
    return 0;
}
