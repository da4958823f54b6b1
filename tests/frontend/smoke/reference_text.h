// What a run of text in a game window must look like, for the smoke tests that
// check the glyphs on screen: the same text drawn by the same font into a
// reference surface, and the cells where a picture of the window differs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct platform_font;

// Pixels 0xRRGGBB, rows top to bottom.
struct pixel_image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // 0 outside the image.
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

// How a window lays out a text run: its cell, its font's cell, and whether it
// draws one character per cell.
struct run_layout {
    int cell_width, cell_height;
    int font_cell_width, font_cell_height;
    bool bizarre;
};

// The run's cells (one per byte of text, Shift_JIS) as the window must show
// them, drawn in colour on black with the platform's text output alone, not
// through the windows' drawing: one output over the run when the window is
// not bizarre and its cell is the font's, else one glyph per character,
// centred in its cells (halves rounded down) and clipped to its font cells, a
// pair taking two. An empty image when no surface can be made.
pixel_image reference_run(const platform_font* font, const run_layout& layout, const char* text,
                          uint32_t colour);

// The columns (counted from the run's first cell; a pair at its first) of the
// characters whose cells differ between shown, read from the pixel (left, top),
// and reference.
std::vector<int> differing_cells(const pixel_image& shown, int left, int top,
                                 const pixel_image& reference, const run_layout& layout,
                                 const char* text);

// The colour of an attribute's text on a display of true colour, without gamma.
uint32_t attribute_colour(uint8_t attr);

// Pixels of the rectangle (right and bottom exclusive) that are not black.
int lit_pixels(const pixel_image& image, int left, int top, int right, int bottom);

// The columns as a text for a report: "3 4 12".
std::string column_list(const std::vector<int>& columns);
