#include "foundation/memory.h"

#include <cstdlib>
#include <cstring>

#include "foundation/format.h"

void* (*allocation_hook)(size_t size) = nullptr;
void (*free_hook)(void* block, size_t size) = nullptr;
void* (*reallocate_hook)(void* block, size_t new_size) = nullptr;
void* (*out_of_memory_hook)(size_t size) = nullptr;
void (*core_hook)(const char* text) = nullptr;

void* allocate_bytes(size_t size) {
    if (size == 0) return nullptr;
    void* block = allocation_hook ? allocation_hook(size) : std::malloc(size);
    if (block) return block;
    // Callers never check, so a hook that cannot help either ends the program.
    if (out_of_memory_hook) block = out_of_memory_hook(size);
    if (!block) out_of_memory();
    return block;
}

void* allocate_zeroed(size_t size) {
    if (size == 0) return nullptr;
    if (!allocation_hook) {
        // Large blocks come as fresh pages that are zero already: calloc leaves
        // them untouched until they are used.
        if (void* block = std::calloc(1, size)) return block;
    }
    void* block = allocate_bytes(size);
    if (block) std::memset(block, 0, size);
    return block;
}

void release_bytes(void* block, size_t size) {
    if (!block || size == 0) return;
    if (free_hook) free_hook(block, size);
    else std::free(block);
}

void* reallocate_bytes(void* block, size_t new_size) {
    if (!block) return allocate_bytes(new_size);
    if (new_size == 0) new_size = 1;
    void* moved;
    if (allocation_hook) {
        // A replaced allocator's blocks must not reach the heap's realloc.
        if (!reallocate_hook) quit_with_message("reallocate_hook is needed beside allocation_hook");
        moved = reallocate_hook(block, new_size);
    } else {
        moved = std::realloc(block, new_size);
    }
    // A fresh block from out_of_memory_hook would lose the contents.
    if (!moved) out_of_memory();
    return moved;
}

char* duplicate_string(const char* text) {
    if (!text) return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(allocate_bytes(size));
    std::memcpy(copy, text, size);
    return copy;
}

int free_string(char* text) {
    if (text) release_bytes(text, std::strlen(text) + 1);
    return 0;
}

void out_of_memory() {
    if (core_hook) core_hook("Out of Memory!");
    log_message("Out of Memory!");
    quit_with_message("core() failed");
}
