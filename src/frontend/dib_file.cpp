/*
 * Reads an uncompressed BMP file into a record and expands it to 0xRRGGBB pixels. read_dib_path
 * opens and closes the stream around read_dib_file, which reads the headers, checks sizes and
 * offsets against the file's length, loads the colour table and the image bits, and passes the
 * record to make_device_bitmap. The record is built in a local and moved to the caller once all of
 * that has succeeded. Refusals go through one helper that notes an offset and a reason.
 */
#include "frontend/dib_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "foundation/files.h"

namespace {

constexpr long file_header_size = 14;
constexpr long info_header_size = 40;
constexpr long core_header_size = 12;
constexpr long chunk_size = 32768;
// Far beyond any tile set or wallpaper, and small enough that no size below
// overflows: 32768 x 32768 pixels of 32 bits.
constexpr int32_t largest_side = 32768;

// Puts the little-endian value together byte by byte, so neither the host's byte order nor the
// alignment of p matters.
uint16_t u16_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before its shift; a top byte of 128 or more shifted by 24 as a plain int
// would reach the sign bit.
uint32_t u32_at(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Returns false so that a caller can report and leave in one statement; in the functions returning
// int it becomes 0. why may be null.
bool refuse(dib_error* why, long offset, const char* reason) {
    if (why) *why = {offset, reason};
    return false;
}

// Gives -1 for a failed fstat or anything but a regular file, since the later checks need a fixed
// length to compare with.
long file_length(std::FILE* file) {
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return long(st.st_size);
}

bool read_exactly(std::FILE* file, uint8_t* buffer, long n) { return long(std::fread(buffer, 1, size_t(n), file)) == n; }

// Reads the file header, then just the first 12 bytes of the information header, whose size field
// tells which layout follows. The short layout is complete with those 12 bytes; a longer one is
// read again from its start as 40.
bool read_headers(std::FILE* file, long length, tile_bitmap_record* r, dib_error* why, long* table_at,
                  bool* core, uint32_t* bits_offset) {
    uint8_t head[file_header_size];
    if (!read_exactly(file, head, file_header_size)) return refuse(why, 0, "ファイルのヘッダが途中で切れています");
    if (head[0] != 'B' || head[1] != 'M') return refuse(why, 0, "BMP ファイルではありません");
    *bits_offset = u32_at(head + 10);

    uint8_t info[info_header_size] = {};
    if (!read_exactly(file, info, core_header_size))
        return refuse(why, file_header_size, "情報ヘッダが途中で切れています");
    const uint32_t size = u32_at(info);
    *core = size == uint32_t(core_header_size);
    if (*core) {
        r->width = u16_at(info + 4);
        r->height = u16_at(info + 6);
        r->planes = u16_at(info + 8);
        r->bits_per_pixel = u16_at(info + 10);
        // The short layout lacks these fields. 0 makes read_dib_file derive the colour count from
        // the depth and skip the image size check.
        r->compression = r->image_size = r->colours_used = 0;
        *table_at = file_header_size + core_header_size;
        return true;
    }
    if (size < uint32_t(info_header_size) || long(size) > length - file_header_size)
        return refuse(why, file_header_size, "情報ヘッダの大きさが合いません");
    if (std::fseek(file, file_header_size, SEEK_SET) != 0 || !read_exactly(file, info, info_header_size))
        return refuse(why, file_header_size, "情報ヘッダが途中で切れています");
    r->width = int32_t(u32_at(info + 4));
    r->height = int32_t(u32_at(info + 8));
    r->planes = u16_at(info + 12);
    r->bits_per_pixel = u16_at(info + 14);
    r->compression = u32_at(info + 16);
    r->image_size = u32_at(info + 20);
    r->colours_used = u32_at(info + 32);
    // A later, longer header keeps its colour table after all of itself.
    *table_at = file_header_size + long(size);
    return true;
}

} // namespace

long read_file_chunked(std::FILE* file, uint8_t* buffer, long n) {
    long done = 0;
    while (done < n) {
        // 70000 bytes are read as pieces of 32768, 32768 and 4464.
        const long piece = n - done > chunk_size ? chunk_size : n - done;
        if (!read_exactly(file, buffer + done, piece)) return 0;
        done += piece;
    }
    return n;
}

int make_device_bitmap(tile_bitmap_record* r) {
    const int32_t w = r->width, h = r->height < 0 ? -r->height : r->height;
    const int bpp = r->bits_per_pixel;
    // Rounds a row up to whole 4-byte words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const size_t stride = ((size_t(bpp) * size_t(w) + 31) / 32) * 4;
    // This check is what keeps the row reads below inside bits; it comes before pixels is touched.
    if (r->bits.size() < stride * size_t(h)) return 0;
    r->pixels.assign(size_t(w) * size_t(h), 0);
    r->pixel_width = w;
    r->pixel_height = h;
    for (int32_t y = 0; y < h; y++) {
        // Rows are stored bottom first unless the height is negative.
        const uint8_t* row = r->bits.data() + stride * size_t(r->height < 0 ? y : h - 1 - y);
        uint32_t* out = r->pixels.data() + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; x++) {
            uint32_t index = 0;
            switch (bpp) {
            // The leftmost pixel sits in the highest bits: at depth 1, x = 0 shifts by 7; at depth
            // 4, an even x takes the upper half of the byte.
            case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
            case 8: index = row[x]; break;
            case 16: {
                const uint16_t v = u16_at(row + 2 * x);
                // Five bits for each component, scaled so that 31 becomes 255; 16 becomes 16 * 255
                // / 31 = 131.
                const uint32_t red = (v >> 10) & 31, green = (v >> 5) & 31, blue = v & 31;
                out[x] = (red * 255 / 31) << 16 | (green * 255 / 31) << 8 | blue * 255 / 31;
                continue;
            }
            // The bytes are stored blue, green, red. continue goes on to the next pixel and so
            // passes over the colour table lookup below the switch.
            case 24: out[x] = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x]; continue;
            default: out[x] = uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x]; continue;
            }
            // An index beyond the colour table shows black rather than whatever follows it.
            out[x] = index < r->colours.size() ? r->colours[index] : 0;
        }
    }
    return 1;
}

int read_dib_file(std::FILE* file, tile_bitmap_record* out, dib_error* why) {
    *out = tile_bitmap_record{};
    tile_bitmap_record r{};
    const long length = file ? file_length(file) : -1;
    if (length < 0) return refuse(why, -1, "普通のファイルではありません");
    long table_at = 0;
    bool core = false;
    uint32_t bits_offset = 0;
    if (!read_headers(file, length, &r, why, &table_at, &core, &bits_offset)) return 0;

    const long sizes_at = file_header_size + 4;
    // The lower bound on the height also keeps the negation further down defined, as the smallest
    // int32_t has no positive counterpart.
    if (r.width <= 0 || r.height == 0 || r.width > largest_side || r.height > largest_side ||
        r.height < -largest_side)
        return refuse(why, sizes_at, "幅か高さが正しくありません");
    // The offset reported depends on the layout: width and height take 2 bytes each in the core
    // header and 4 in the longer one.
    if (r.planes != 1) return refuse(why, sizes_at + (core ? 4 : 8), "面の数が 1 ではありません");
    const int bpp = r.bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return refuse(why, sizes_at + (core ? 6 : 10), "この色の深さは読めません");
    if (r.compression != 0) return refuse(why, file_header_size + 16, "圧縮されたビットマップは読めません");

    uint32_t count = r.colours_used & 0xFFFF;
    // No count given means a full table for the depth, 16 colours for 4 bits and 256 for 8, and no
    // table for deeper pixels.
    if (count == 0) count = bpp <= 8 ? 1u << bpp : 0;
    if (count > 256) return refuse(why, file_header_size + 32, "色の表が 256 色を越えています");
    r.colour_count = count;
    if (r.colours_used == 0) r.colours_used = count;

    const int32_t rows = r.height < 0 ? -r.height : r.height;
    const long stride = long(((int64_t(bpp) * r.width + 31) / 32) * 4);
    const long needed = stride * long(rows);
    // A size in the header smaller than the picture would leave rows unread;
    // a larger one (some writers doubled it) is not needed.
    if (r.image_size != 0 && long(r.image_size) < needed)
        return refuse(why, file_header_size + 20, "画像の大きさが幅と高さに足りません");

    const long entry = core ? 3 : 4;
    // With a 40-byte header and 256 colours the table runs from 54 to 54 + 4 * 256 = 1078.
    const long table_end = table_at + entry * long(count);
    if (table_end > length) return refuse(why, table_at, "色の表が途中で切れています");
    if (std::fseek(file, table_at, SEEK_SET) != 0) return refuse(why, table_at, "色の表が読めません");
    r.colours.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        uint8_t c[4] = {};
        if (!read_exactly(file, c, entry)) return refuse(why, table_at + entry * long(i), "色の表が途中で切れています");
        r.colours[i] = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }

    long bits_at = table_end;
    // With an offset of 0 the bits are taken to follow the table directly. A gap after the table
    // is accepted, an overlap with it is not.
    if (bits_offset != 0) {
        if (long(bits_offset) < table_end) return refuse(why, 10, "画像の位置がヘッダか色の表の中を指しています");
        bits_at = long(bits_offset);
    }
    // bits_at is compared first, so length - bits_at cannot be negative. Passing this test also
    // limits the allocation below to the size of the file.
    if (bits_at > length || needed > length - bits_at) return refuse(why, bits_at, "画像がファイルの終わりを越えています");
    if (std::fseek(file, bits_at, SEEK_SET) != 0) return refuse(why, bits_at, "画像が読めません");
    r.bits.resize(size_t(needed));
    if (read_file_chunked(file, r.bits.data(), needed) != needed)
        return refuse(why, bits_at, "画像が途中で切れています");
    r.image_size = uint32_t(needed);
    if (!make_device_bitmap(&r)) return refuse(why, bits_at, "画像が途中で切れています");
    *out = std::move(r);
    return 1;
}

int read_dib_path(const char* path, tile_bitmap_record* out, dib_error* why) {
    // Never a FIFO or a device, which could hold the game up for ever.
    std::FILE* file = open_file_stream(path);
    // read_dib_file, which otherwise clears out, is not reached on this path, so it is cleared
    // here.
    if (!file) {
        *out = tile_bitmap_record{};
        return refuse(why, -1, "ファイルを開けません");
    }
    const int ok = read_dib_file(file, out, why);
    std::fclose(file);
    return ok;
}
