/*
 * Reads a PNG back into pixels in three passes: the file is walked chunk by chunk to take the size
 * and join the IDAT data, the stored blocks in that data are unpacked, and the rows are turned
 * into pixels. It is the counterpart of surface_save_png and refuses compressed blocks and
 * filtered rows.
 */
#include <algorithm>
#include <cstdio>

#include "platform/image_file.h"

namespace {

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

// Only the 8-bit RGB files of stored deflate blocks that the headless backend
// writes: it links no image library.
bool image_read_png(const char* path, int* width, int* height, std::vector<uint32_t>* pixels) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> file;
    unsigned char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + got);
    std::fclose(f);

    // The signature takes 8 bytes and an IHDR chunk 25: length 4, type 4, data 13, CRC 4.
    if (file.size() < 8 + 25) return false;
    size_t at = 8;
    int w = 0, h = 0;
    std::vector<unsigned char> z;
    while (at + 12 <= file.size()) {
        uint32_t n = be32(&file[at]);
        // The loop condition keeps at + 12 within the file, so this subtraction cannot wrap; a
        // length running past the end is refused before its data is touched.
        if (n > file.size() - at - 12) return false;
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = &file[at + 8];
        if (std::equal(type, type + 4, "IHDR")) {
            if (n < 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return false;
            w = int(be32(data));
            h = int(be32(data + 4));
        } else if (std::equal(type, type + 4, "IDAT")) {
            z.insert(z.end(), data, data + n);
        }
        at += 12 + n;
    }
    // A size of 2^31 or more turns negative as an int and is refused here too; the upper limit
    // bounds the products below.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || z.size() < 2) return false;

    std::vector<unsigned char> raw;
    // Starts past the two-byte zlib header.
    size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size() || (z[p] & 6) != 0) return false; // stored blocks only
        last = z[p] & 1;
        // The length has its low byte first; its complement in the next two bytes is stepped over.
        size_t n = size_t(z[p + 1]) | size_t(z[p + 2]) << 8;
        p += 5;
        if (n > z.size() - p) return false;
        raw.insert(raw.end(), z.begin() + long(p), z.begin() + long(p + n));
        p += n;
    }
    // Each row has a filter byte before its pixels, so 2 pixels take 7 bytes.
    size_t row = size_t(w) * 3 + 1;
    if (raw.size() < row * size_t(h)) return false;
    pixels->assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; y++) {
        const unsigned char* r = &raw[size_t(y) * row];
        if (r[0] != 0) return false; // no filters are written
        for (int x = 0; x < w; x++)
            (*pixels)[size_t(y) * size_t(w) + size_t(x)] =
                uint32_t(r[1 + x * 3]) << 16 | uint32_t(r[2 + x * 3]) << 8 | r[3 + x * 3];
    }
    *width = w;
    *height = h;
    return true;
}
