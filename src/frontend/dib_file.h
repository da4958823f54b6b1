// Bitmap files (BMP): the file read into its information header, colour table
// and bits, and the picture made from them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct tile_bitmap_record {
    // The information header as read (a short core header widened to it).
    int32_t width, height; // height negative: rows stored top first
    uint16_t planes, bits_per_pixel;
    uint32_t compression, image_size, colours_used;
    uint32_t colour_count;        // entries of the colour table
    std::vector<uint32_t> colours; // 0x00RRGGBB each
    std::vector<uint8_t> bits;     // the image bits, rows padded to 4 bytes
    // The picture: 0xRRGGBB, top row first, width x |height|.
    std::vector<uint32_t> pixels;
    int32_t pixel_width, pixel_height;
    uint8_t tile_width, tile_height; // set by load_tiles
};

// Why a file was refused: the offset in the file where the fault lies (-1
// when the file could not be read at all), and what it is (Shift_JIS).
struct dib_error {
    long offset;
    const char* reason;
};

// Reads an open bitmap file into out and makes its picture; 1, or 0 with out
// cleared and why set when the file is not a bitmap this reader takes (not
// "BM", cut short, sizes, depths or offsets that do not fit the file, or
// compressed). Nothing past the file's end is read; the file stays open.
int read_dib_file(std::FILE* file, tile_bitmap_record* out, dib_error* why);
// Reads n bytes in pieces of 32768: n, or 0 when any piece is short.
long read_file_chunked(std::FILE* file, uint8_t* buffer, long n);
// The picture of the header, colours and bits: 1, or 0 when the bits are too
// few for the header's sizes.
int make_device_bitmap(tile_bitmap_record* record);
// Reads the bitmap file at path; as read_dib_file, with "cannot be opened"
// when it cannot.
int read_dib_path(const char* path, tile_bitmap_record* out, dib_error* why);
