// The fuzz build's coverage for afl-fuzz. GCC's -fsanitize-coverage=trace-pc
// calls this at every basic block; it counts the edge from the previous block
// in afl's shared map, as afl's own instrumentation does. Built without the
// instrumentation itself.
#include <cstdint>

extern "C" uint8_t* __afl_area_ptr;

namespace {
uint32_t previous_block = 0;
constexpr uint32_t map_mask = (1u << 16) - 1; // afl's default map of 64 KiB
} // namespace

extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_pc() {
    auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    uint32_t block = static_cast<uint32_t>((pc ^ (pc >> 15)) * 2654435761u) >> 16;
    __afl_area_ptr[(block ^ previous_block) & map_mask]++;
    previous_block = block >> 1;
}
