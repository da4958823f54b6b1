// Allocation helpers. None reports failure to its caller: when memory runs
// out, out_of_memory ends the program. The hooks let a platform replace the
// allocator; this program installs none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

extern void* (*allocation_hook)(size_t size);
// Receives the size that was allocated.
extern void (*free_hook)(void* block, size_t size);
// Used in place of the heap's re-allocation whenever allocation_hook is set.
extern void* (*reallocate_hook)(void* block, size_t new_size);
// Asked for the memory again after an allocation failed.
extern void* (*out_of_memory_hook)(size_t size);
// Told of the out-of-memory condition before the program ends.
extern void (*core_hook)(const char* text);

// Size 0 gives null and allocates nothing.
void* allocate_bytes(size_t size);
void* allocate_zeroed(size_t size);
// A null block or size 0 releases nothing.
void release_bytes(void* block, size_t size);
// A null block allocates afresh; the contents up to the smaller size are kept.
void* reallocate_bytes(void* block, size_t new_size);

// A copy of text in new memory (null for null); free_string releases it and
// returns 0.
char* duplicate_string(const char* text);
int free_string(char* text);

// "Out of Memory!" to core_hook and the log, then quits with "core() failed".
[[noreturn]] void out_of_memory();

// count zeroed records of a plain type; null for 0.
template <class T>
T* allocate_records(size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "zeroed memory suits plain records only");
    if (count > SIZE_MAX / sizeof(T)) out_of_memory();
    return static_cast<T*>(allocate_zeroed(count * sizeof(T)));
}

template <class T>
void release_records(T* p, size_t count) {
    release_bytes(p, count * sizeof(T));
}
