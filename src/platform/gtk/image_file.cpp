/*
 * Reads a PNG through cairo into a packed array of 0xRRGGBB values, row by row from the top; the
 * outputs are written only once the file has been accepted.
 */
#include <cstring>

#include "platform/gtk/gtk_records.h"
#include "platform/image_file.h"

bool image_read_png(const char* path, int* width, int* height, std::vector<uint32_t>* pixels) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path);
    // Cairo hands back a surface even when reading fails, with the error in its status, and that
    // surface has to be destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    pixels->assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t p;
            // Rows lie stride bytes apart, which can be more than w * 4. The top byte, alpha or
            // unused, is masked off below.
            std::memcpy(&p, data + y * stride + x * 4, 4);
            (*pixels)[size_t(y) * size_t(w) + size_t(x)] = p & 0xFFFFFF;
        }
    *width = w;
    *height = h;
    cairo_surface_destroy(s);
    return true;
}
