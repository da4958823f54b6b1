#include "world/wilderness.h"

#include "foundation/memory.h"

int32_t wilderness_width = 0;
int32_t wilderness_height = 0;
wilderness_cell** wilderness_map = nullptr;

namespace {

wilderness_cell* wilderness_block = nullptr;
size_t block_cells = 0;
size_t row_count = 0;

}  // namespace

int allocate_wilderness_map() {
    release_records(wilderness_block, block_cells);
    release_records(wilderness_map, row_count);
    const size_t width = wilderness_width > 0 ? static_cast<size_t>(wilderness_width) : 0;
    const size_t height = wilderness_height > 0 ? static_cast<size_t>(wilderness_height) : 0;
    if (width != 0 && height > SIZE_MAX / width) out_of_memory();
    block_cells = width * height;
    row_count = height;
    wilderness_block = allocate_records<wilderness_cell>(block_cells);
    wilderness_map = allocate_records<wilderness_cell*>(row_count);
    for (size_t y = 0; y < height; ++y) wilderness_map[y] = wilderness_block + y * width;
    return 0;
}
