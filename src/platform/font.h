// Fonts for the text of a window.
#pragma once
#include <cstdint>

constexpr uint8_t font_charset_shift_jis = 128;
constexpr uint8_t font_pitch_fixed = 1;

// What is asked of a font. A face that is not installed falls back to the
// Japanese monospace font of the desktop.
struct font_description {
    char face[32];  // Shift_JIS, terminated
    int32_t height; // pixels of a character cell; 0 for the face's default (15)
    int32_t width;  // pixels of an average character; 0 to follow the height
    int32_t weight; // 0 normal, else 1..1000 (400 normal, 700 bold)
    uint8_t charset;
    uint8_t pitch;
};

struct platform_font;

// Null when no font can be made from the description.
platform_font* font_create(const font_description& description);
// Null does nothing.
void font_destroy(platform_font* font);
// The font's average character width and its cell height, in pixels (at least 1).
void font_cell_size(const platform_font* font, int* width, int* height);
