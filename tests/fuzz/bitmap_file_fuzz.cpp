// A bitmap file (wallpaper or tile set) read whole from memory; a picture
// accepted must have exactly the pixels its sizes say.
#include <cstdio>
#include <cstdlib>

#include "frontend/dib_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    tile_bitmap_record picture{};
    dib_error why{};
    const int read = read_dib_file(file, &picture, &why);
    std::fclose(file);
    if (read) {
        const long rows = std::labs(static_cast<long>(picture.pixel_height));
        if (static_cast<long>(picture.pixels.size()) != picture.pixel_width * rows) __builtin_trap();
    } else if (!why.reason) {
        __builtin_trap();
    }
    return 0;
}
