/*
 * Draws the expected picture of a text run into a temporary window, reads it back pixel by pixel,
 * and compares it with a picture of what was shown. The drawing and the comparison both step
 * through the text with for_each_character, so they agree on where a two-byte character starts.
 * Columns are byte indexes, which makes a cell's left edge its index times the cell width.
 */
#include "reference_text.h"

#include <cstring>

#include "foundation/sjis.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "screens/colours.h"

namespace {

constexpr uint32_t black = 0x000000;

// Characters of text one by one: its first byte's index and its bytes.
template <class Visit>
void for_each_character(const char* text, Visit visit) {
    const int length = int(std::strlen(text));
    for (int i = 0; i < length;) {
        // A lead byte that ends the string counts as a single, so i + n never passes length.
        int n = is_sjis_lead(uint8_t(text[i])) && i + 1 < length ? 2 : 1;
        visit(i, n);
        i += n;
    }
}

} // namespace

pixel_image reference_run(const platform_font* font, const run_layout& l, const char* text,
                          uint32_t colour) {
    const int length = int(std::strlen(text));
    pixel_image image;
    platform_window* w = window_create(window_kind_tool, "reference", 0, 0, length * l.cell_width,
                                       l.cell_height, window_handlers{});
    if (!w) return image;
    const pixel_rect run = {0, 0, length * l.cell_width, l.cell_height};
    if (!l.bizarre && l.cell_width == l.font_cell_width && l.cell_height == l.font_cell_height) {
        surface_text(w, font, 0, 0, run, colour, &black, text, length, l.cell_width);
    } else {
        // The glyph calls below pass no background, so the whole run is blackened first.
        surface_fill(w, run, black);
        // A cell 16 wide with a font cell of 8 gives dx = 4.
        const int dx = (l.cell_width - l.font_cell_width) / 2;
        const int dy = (l.cell_height - l.font_cell_height) / 2;
        for_each_character(text, [&](int i, int n) {
            const int x = i * l.cell_width + dx;
            surface_text(w, font, x, dy, {x, dy, x + n * l.font_cell_width, dy + l.font_cell_height},
                         colour, nullptr, text + i, n, l.font_cell_width);
        });
    }
    image.width = run.right;
    image.height = run.bottom;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = surface_pixel(w, x, y);
    // The pixels are read from the window, so it goes only after the copy.
    window_destroy(w);
    return image;
}

std::vector<int> differing_cells(const pixel_image& shown, int left, int top,
                                 const pixel_image& reference, const run_layout& l,
                                 const char* text) {
    std::vector<int> columns;
    for_each_character(text, [&](int i, int n) {
        for (int y = 0; y < l.cell_height; y++) {
            for (int x = i * l.cell_width; x < (i + n) * l.cell_width; x++) {
                // Pixels outside either image read as 0, so they match black.
                if (shown.at(left + x, top + y) != reference.at(x, y)) {
                    columns.push_back(i);
                    // Leaves only this character's visit: it is listed once, and the next is still
                    // compared.
                    return;
                }
            }
        }
    });
    return columns;
}

uint32_t attribute_colour(uint8_t attr) {
    const colour_entry& c = colour_table[attr];
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

int lit_pixels(const pixel_image& image, int left, int top, int right, int bottom) {
    int n = 0;
    // Parts of the rectangle beyond the image add nothing.
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            if (image.at(x, y) != black) n++;
    return n;
}

std::string column_list(const std::vector<int>& columns) {
    std::string list;
    for (int c : columns) list += (list.empty() ? "" : " ") + std::to_string(c);
    return list;
}
