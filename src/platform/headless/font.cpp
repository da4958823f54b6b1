/*
 * Makes fonts that are only a description and a cell size; the caller owns each until
 * font_destroy.
 */
#include <cstdlib>

#include "platform/headless/headless_platform.h"

std::string headless_missing_face;

platform_font* font_create(const font_description& d) {
    if (!headless_missing_face.empty() && headless_missing_face == d.face) return nullptr;
    auto* f = new platform_font{};
    f->description = d;
    f->cell_height = d.height == 0 ? 15 : std::abs(d.height);
    // Without a width the cell is half its height, rounded up: height 0 becomes 15 and gives width
    // 8, height -17 becomes 17 and gives 9.
    f->cell_width = d.width > 0 ? d.width : (f->cell_height + 1) / 2;
    return f;
}

void font_destroy(platform_font* f) { delete f; }

void font_cell_size(const platform_font* f, int* width, int* height) {
    *width = f->cell_width;
    *height = f->cell_height;
}
