// Drawing on a window's backing surface (window.h). Colours are 0xRRGGBB.
// Rectangles are in client pixels, right and bottom exclusive; everything is
// clipped to the surface.
#pragma once
#include <cstdint>

struct platform_window;
struct platform_font;
struct platform_pattern;

struct pixel_rect {
    int left, top, right, bottom;
};

void surface_fill(platform_window* w, const pixel_rect& r, uint32_t colour);
// A frame one pixel wide just inside the rectangle.
void surface_frame(platform_window* w, const pixel_rect& r, uint32_t colour);
// Fills with the pattern repeated from the client area's top-left corner.
void surface_fill_pattern(platform_window* w, const pixel_rect& r, const platform_pattern* p);
// Exclusive-or with white.
void surface_invert(platform_window* w, const pixel_rect& r);

// Draws length bytes of Shift_JIS text with its top-left corner at (x, y),
// clipped to clip, after filling clip with background unless that is null.
// Each byte takes advance pixels and a pair 2 x advance; control bytes and a
// lead byte without its trail are left blank.
void surface_text(platform_window* w, const platform_font* font, int x, int y,
                  const pixel_rect& clip, uint32_t colour, const uint32_t* background,
                  const char* text, int length, int advance);

// Copies a block of width x height pixels (0xRRGGBB, rows top to bottom) with
// its top-left corner at (x, y).
void surface_put_pixels(platform_window* w, int x, int y, int width, int height, const uint32_t* pixels);

// The colour of one pixel (0 outside the surface).
uint32_t surface_pixel(const platform_window* w, int x, int y);
// Writes the surface to a PNG file; false when it cannot be written.
bool surface_save_png(const platform_window* w, const char* path);

// A pattern of width x height pixels (0xRRGGBB, rows top to bottom); null when
// it cannot be made.
platform_pattern* pattern_create(int width, int height, const uint32_t* pixels);
// Null does nothing.
void pattern_destroy(platform_pattern* p);
