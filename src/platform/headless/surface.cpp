/*
 * Draws into a window's pixel array and logs what was asked. A drawing call first adds a
 * headless_draw with the rectangle before clipping, then changes only pixels inside the window, so
 * a call that paints nothing still leaves a record. Indexing rests on the array holding width x
 * height values, row by row. surface_save_png writes that array as a PNG assembled here by hand,
 * in the form image_read_png reads back.
 */
#include <algorithm>
#include <cstdio>

#include "platform/headless/headless_platform.h"
#include "platform/sjis_lead.h"

std::vector<headless_draw> headless_draws;

namespace {

// Right and bottom are exclusive. Rectangles that do not meet give an inverted result, such as 10
// to 5, over which the callers' loops take no steps; hence none of them tests for an empty clip.
pixel_rect intersect(const pixel_rect& a, const pixel_rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void paint(platform_window* w, const pixel_rect& r, uint32_t colour) {
    pixel_rect c = intersect(r, {0, 0, w->width, w->height});
    for (int y = c.top; y < c.bottom; y++)
        for (int x = c.left; x < c.right; x++) w->pixels[size_t(y) * size_t(w->width) + size_t(x)] = colour;
}

headless_draw record(headless_draw_kind kind, const platform_window* w, const pixel_rect& r) {
    headless_draw d{};
    d.kind = kind;
    d.window = w;
    d.rect = r;
    return d;
}

} // namespace

void surface_fill(platform_window* w, const pixel_rect& r, uint32_t colour) {
    headless_draw d = record(headless_draw_fill, w, r);
    d.colour = colour;
    headless_draws.push_back(d);
    paint(w, r, colour);
}

void surface_frame(platform_window* w, const pixel_rect& r, uint32_t colour) {
    headless_draw d = record(headless_draw_frame, w, r);
    d.colour = colour;
    headless_draws.push_back(d);
    // An empty rectangle has no edges; without this return the one-pixel strips below would paint
    // outside it.
    if (r.right <= r.left || r.bottom <= r.top) return;
    paint(w, {r.left, r.top, r.right, r.top + 1}, colour);
    paint(w, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    paint(w, {r.left, r.top, r.left + 1, r.bottom}, colour);
    paint(w, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

void surface_fill_pattern(platform_window* w, const pixel_rect& r, const platform_pattern* p) {
    headless_draws.push_back(record(headless_draw_pattern, w, r));
    if (!p) return;
    // The tile is anchored at the window's corner, not the rectangle's, so neighbouring fills join
    // without a seam: with a tile 8 wide, x = 10 takes column 2 wherever the fill began. Clipping
    // first also keeps x and y from being negative, which % would carry into the index.
    pixel_rect c = intersect(r, {0, 0, w->width, w->height});
    for (int y = c.top; y < c.bottom; y++)
        for (int x = c.left; x < c.right; x++)
            w->pixels[size_t(y) * size_t(w->width) + size_t(x)] =
                p->pixels[size_t(y % p->height) * size_t(p->width) + size_t(x % p->width)];
}

void surface_invert(platform_window* w, const pixel_rect& r) {
    headless_draws.push_back(record(headless_draw_invert, w, r));
    pixel_rect c = intersect(r, {0, 0, w->width, w->height});
    // The same invert applied twice brings the colours back.
    for (int y = c.top; y < c.bottom; y++)
        for (int x = c.left; x < c.right; x++) w->pixels[size_t(y) * size_t(w->width) + size_t(x)] ^= 0xFFFFFF;
}

void surface_text(platform_window* w, const platform_font* font, int x, int y,
                  const pixel_rect& clip, uint32_t colour, const uint32_t* background,
                  const char* text, int length, int advance) {
    headless_draw d = record(headless_draw_text, w, clip);
    d.x = x;
    d.y = y;
    d.colour = colour;
    d.opaque = background != nullptr;
    d.background = background ? *background : 0;
    d.text.assign(text, size_t(std::max(length, 0)));
    d.advance = advance;
    d.font = font;
    headless_draws.push_back(d);

    if (background) paint(w, clip, *background);
    // Without a font the record and the background remain, but no glyphs are drawn.
    if (!font) return;
    for (int i = 0; i < length;) {
        unsigned char b = text[i];
        int n = is_sjis_lead(b) ? 2 : 1;
        // A lead byte whose second byte is cut off draws nothing and ends the text.
        if (n == 2 && i + 1 >= length) break;
        if (b > 0x20 && b != 0x7F) {
            // With an advance of 8 and a cell height of 16 at 0, 0, a one-byte character fills
            // columns 1 to 6 and a two-byte one columns 1 to 14, both in rows 1 to 14. Spaces and
            // control bytes draw no box but still move x.
            pixel_rect box{x + 1, y + 1, x + advance * n - 1, y + font->cell_height - 1};
            paint(w, intersect(box, clip), colour);
        }
        x += advance * n;
        i += n;
    }
}

void surface_put_pixels(platform_window* w, int x, int y, int width, int height, const uint32_t* pixels) {
    headless_draws.push_back(record(headless_draw_pixels, w, {x, y, x + width, y + height}));
    if (width <= 0 || height <= 0) return;
    // Clipping to the window also picks the part of the source: at x = -3, window column 0 reads
    // source column 3.
    pixel_rect c = intersect({x, y, x + width, y + height}, {0, 0, w->width, w->height});
    for (int row = c.top; row < c.bottom; row++)
        for (int col = c.left; col < c.right; col++)
            w->pixels[size_t(row) * size_t(w->width) + size_t(col)] =
                pixels[size_t(row - y) * size_t(width) + size_t(col - x)] & 0xFFFFFF;
}

uint32_t surface_pixel(const platform_window* w, int x, int y) {
    // Outside the window the answer is 0, the same as for a black pixel.
    if (x < 0 || y < 0 || x >= w->width || y >= w->height) return 0;
    return w->pixels[size_t(y) * size_t(w->width) + size_t(x)];
}

namespace {

// The CRC-32 that PNG uses, bit by bit: the subtraction gives a mask of all ones when the low bit
// is set, so the polynomial is applied only then. The final inversion is left to put_chunk.
uint32_t crc_of(const unsigned char* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; i++) {
        crc ^= data[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void put_chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put_u32(out, uint32_t(data.size()));
    // The length counts the data alone, while the CRC covers type and data, so its start is noted
    // after the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc_of(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

} // namespace

// A PNG of stored (uncompressed) deflate blocks: the headless backend links no
// image library.
bool surface_save_png(const platform_window* w, const char* path) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < w->height; y++) {
        // Filter type 0: the row's bytes follow unchanged.
        raw.push_back(0);
        for (int x = 0; x < w->width; x++) {
            uint32_t p = w->pixels[size_t(y) * size_t(w->width) + size_t(x)];
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    // Adler-32 of the uncompressed bytes, modulo the largest prime below 65536; a zlib stream ends
    // with it.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so longer data is split: 70000 bytes make a block of
    // 65535 and a final one of 4465. Each begins with the final flag, then the length and its
    // complement, low byte first.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        if (raw.empty()) break;
    }
    put_u32(z, (b << 16) | a);

    std::vector<unsigned char> header;
    put_u32(header, uint32_t(w->width));
    put_u32(header, uint32_t(w->height));
    // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});

    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes the
    // buffer, so its failure counts as a failed save.
    return std::fclose(f) == 0 && ok;
}

// The pixels are copied, so the caller may drop its own; the result is freed with pattern_destroy.
platform_pattern* pattern_create(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0) return nullptr;
    return new platform_pattern{width, height,
                                std::vector<uint32_t>(pixels, pixels + size_t(width) * size_t(height))};
}

void pattern_destroy(platform_pattern* p) { delete p; }
