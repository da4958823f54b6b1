// Bitmap files written by tests: a picture of any size and depth, with its
// rows given top first as packed bytes, or as 0xRRGGBB pixels at 24 bits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline void put16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, size_t at, uint32_t v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

// A bitmap of width x height at bpp bits with colours table entries (info
// header) and the rows given top first as bytes already packed, padded here.
inline std::string bitmap(int width, int height, int bpp, const std::vector<uint32_t>& colours,
                   const std::vector<std::string>& rows, bool core = false) {
    const size_t header = core ? 12 : 40, entry = core ? 3 : 4;
    const size_t stride = ((size_t(bpp) * size_t(width) + 31) / 32) * 4;
    std::string s(14 + header + entry * colours.size(), '\0');
    s[0] = 'B';
    s[1] = 'M';
    put32(s, 10, uint32_t(s.size()));
    put32(s, 14, uint32_t(header));
    if (core) {
        put16(s, 18, uint32_t(width));
        put16(s, 20, uint32_t(height));
        put16(s, 22, 1);
        put16(s, 24, uint32_t(bpp));
    } else {
        put32(s, 18, uint32_t(width));
        put32(s, 22, uint32_t(height));
        put16(s, 26, 1);
        put16(s, 28, uint32_t(bpp));
        put32(s, 34, uint32_t(stride * rows.size()));
        put32(s, 46, uint32_t(colours.size()));
    }
    for (size_t i = 0; i < colours.size(); i++) {
        const size_t at = 14 + header + entry * i;
        s[at] = char(colours[i] & 0xFF);
        s[at + 1] = char((colours[i] >> 8) & 0xFF);
        s[at + 2] = char((colours[i] >> 16) & 0xFF);
    }
    // Bottom row first, as the files store them.
    for (size_t i = rows.size(); i-- > 0;) {
        std::string row = rows[i];
        row.resize(stride, '\0');
        s += row;
    }
    put32(s, 2, uint32_t(s.size()));
    return s;
}

// A 24-bit bitmap of the pixels, width x height, top row first.
inline std::string bitmap_of_pixels(int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++) {
        std::string row;
        for (int x = 0; x < width; x++) {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            row += char(p & 0xFF);
            row += char((p >> 8) & 0xFF);
            row += char((p >> 16) & 0xFF);
        }
        rows.push_back(row);
    }
    return bitmap(width, height, 24, {}, rows);
}
