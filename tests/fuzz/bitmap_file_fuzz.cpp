// A bitmap file (wallpaper or tile set) read from a file of its own, as the
// game reads one: the reader sizes the file through its descriptor, which a
// stream over memory lacks. A picture accepted must have exactly the pixels
// its sizes say.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/dib_file.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    path = fuzz_path("picture.bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_write_file(path, data, size)) return 0;
    tile_bitmap_record picture{};
    dib_error why{};
    const int read = read_dib_path(path.c_str(), &picture, &why);
    if (read) {
        const long rows = std::labs(static_cast<long>(picture.pixel_height));
        if (static_cast<long>(picture.pixels.size()) != picture.pixel_width * rows) __builtin_trap();
        fuzz_note("%dx%d", picture.pixel_width, picture.pixel_height);
    } else if (!why.reason) {
        __builtin_trap();
    } else {
        fuzz_note("%ld %s", why.offset, why.reason);
    }
    return 0;
}
