// The line reader on a file of any bytes into a buffer of the size the first
// byte gives, and the random-line picker on the same file.

#include <cstdio>
#include <vector>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    file_dir = fuzz_folder("file");
    path = fuzz_path("file/lines.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int room = data[0] + 1;
    if (FILE* f = size > 1 ? fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r") : nullptr) {
        std::vector<char> buffer(static_cast<size_t>(room));
        int lines = 0;
        while (read_text_line(f, buffer.data(), room) != text_line_end && ++lines < 100000) {
        }
        std::fclose(f);
    }
    if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
    char out[200];
    pick_random_text_line("lines.txt", data[0] % 4, out, data[0] % 2 ? 200 : 7);
    return 0;
}
