// Reading image files back into pixels.
#pragma once
#include <cstdint>
#include <vector>

// The pixels (0xRRGGBB, rows top to bottom) of a PNG file; false, with nothing
// set, when it cannot be read.
bool image_read_png(const char* path, int* width, int* height, std::vector<uint32_t>* pixels);
