/*
 * Exercises the allocation functions and their replaceable hooks. Counting hooks record the sizes
 * they are handed, and the tests compare these with what the caller asked for. The hooks are
 * global pointers, so the fixture zeroes the counters before each test and takes the hooks out
 * afterwards. Failures that end the program run as death tests in a child process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/format.h"
#include "foundation/memory.h"

namespace {

int hook_allocations = 0;
size_t last_allocated = 0;
size_t last_freed = 0;
int hook_reallocations = 0;

void* counting_allocate(size_t size) {
    hook_allocations++;
    last_allocated = size;
    void* block = std::malloc(size);
    std::memset(block, 0xAA, size);  // so that zeroing shows
    return block;
}

void counting_free(void* block, size_t size) {
    last_freed = size;
    std::free(block);
}

void* counting_reallocate(void* block, size_t size) {
    hook_reallocations++;
    return std::realloc(block, size);
}

void* failing_allocate(size_t) { return nullptr; }
void* spare_memory(size_t size) { return std::calloc(1, size); }
void announce_core(const char* text) { std::fprintf(stderr, "core:%s\n", text); }

class Memory : public testing::Test {
protected:
    void SetUp() override {
        hook_allocations = 0;
        hook_reallocations = 0;
        last_allocated = 0;
        last_freed = 0;
    }
    // A hook left installed would carry over into the next test, which may count on the default
    // path, as the first half of ReallocationKeepsTheContents does.
    void TearDown() override {
        allocation_hook = nullptr;
        free_hook = nullptr;
        reallocate_hook = nullptr;
        out_of_memory_hook = nullptr;
        core_hook = nullptr;
    }
    void install_counting_hooks() {
        allocation_hook = counting_allocate;
        free_hook = counting_free;
        reallocate_hook = counting_reallocate;
    }
};

struct sample_record {
    int16_t a;
    uint8_t b[5];
    int32_t c;
};

}  // namespace

TEST_F(Memory, SizeZeroAllocatesNothing) {
    install_counting_hooks();
    EXPECT_EQ(allocate_bytes(0), nullptr);
    EXPECT_EQ(allocate_zeroed(0), nullptr);
    EXPECT_EQ(allocate_records<sample_record>(0), nullptr);
    EXPECT_EQ(hook_allocations, 0);
    release_bytes(nullptr, 10);
    // The address is not a heap block, so std::free must never get it: a size of 0 has to stop the
    // release before the hook.
    release_bytes(&hook_allocations, 0);
    EXPECT_EQ(last_freed, 0u);
}

TEST_F(Memory, HooksSeeEverySizeAndZeroingFollows) {
    install_counting_hooks();
    auto* bytes = static_cast<uint8_t*>(allocate_zeroed(40));
    EXPECT_EQ(last_allocated, 40u);
    for (int i = 0; i < 40; i++) ASSERT_EQ(bytes[i], 0) << i;
    release_bytes(bytes, 40);
    EXPECT_EQ(last_freed, 40u);

    sample_record* records = allocate_records<sample_record>(3);
    EXPECT_EQ(last_allocated, 3 * sizeof(sample_record));
    EXPECT_EQ(records[2].c, 0);
    EXPECT_EQ(records[1].b[4], 0);
    release_records(records, 3);
    EXPECT_EQ(last_freed, 3 * sizeof(sample_record));
}

TEST_F(Memory, DuplicateAndFreeStrings) {
    install_counting_hooks();
    EXPECT_EQ(duplicate_string(nullptr), nullptr);
    const char* empty = "";
    char* copy = duplicate_string(empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, empty);
    EXPECT_EQ(last_allocated, 1u);
    EXPECT_STREQ(copy, "");
    // free_string is given no size, yet the hook must see the allocated one: the length plus the
    // terminator, here 0 + 1.
    EXPECT_EQ(free_string(copy), 0);
    EXPECT_EQ(last_freed, 1u);

    copy = duplicate_string("オーク");
    // Three characters of two bytes each in Shift-JIS, plus the terminator: 3 * 2 + 1 = 7.
    EXPECT_EQ(last_allocated, 7u);
    EXPECT_STREQ(copy, "オーク");
    EXPECT_EQ(free_string(copy), 0);
    EXPECT_EQ(last_freed, 7u);
    EXPECT_EQ(free_string(nullptr), 0);
}

TEST_F(Memory, ReallocationKeepsTheContents) {
    char* block = static_cast<char*>(reallocate_bytes(nullptr, 4));
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(reallocate_bytes(block, 4000));
    EXPECT_STREQ(block, "abc");
    release_bytes(block, 4000);

    install_counting_hooks();
    block = static_cast<char*>(allocate_bytes(4));
    // Four bytes, so the terminator is copied too and EXPECT_STREQ can read the block after the
    // move.
    std::memcpy(block, "xyz", 4);
    block = static_cast<char*>(reallocate_bytes(block, 64));
    EXPECT_EQ(hook_reallocations, 1);
    EXPECT_STREQ(block, "xyz");
    release_bytes(block, 64);
}

TEST_F(Memory, OutOfMemoryHookSuppliesTheBlock) {
    allocation_hook = failing_allocate;
    out_of_memory_hook = spare_memory;
    void* block = allocate_zeroed(16);
    ASSERT_NE(block, nullptr);
    // The block came from calloc in spare_memory and no free hook is installed, so it goes
    // straight back to std::free.
    std::free(block);
}

TEST_F(Memory, FailedAllocationEndsTheProgram) {
    allocation_hook = failing_allocate;
    core_hook = announce_core;
    // The child inherits the hooks set above, and its exit leaves this process running. The
    // pattern also fixes the order: the core hook's line comes before the two default ones.
    EXPECT_EXIT(allocate_bytes(8), testing::ExitedWithCode(255),
                "^core:Out of Memory!\n\\?\\?\\?: Out of Memory!\n\\?\\?\\?: core\\(\\) failed\n$");
    // A hook that cannot help either must not hand null to the caller.
    out_of_memory_hook = failing_allocate;
    EXPECT_EXIT(allocate_bytes(8), testing::ExitedWithCode(255), "Out of Memory!");
    EXPECT_EXIT(duplicate_string("x"), testing::ExitedWithCode(255), "Out of Memory!");
}

TEST_F(Memory, RecordCountThatOverflowsIsOutOfMemory) {
    // A record takes more than 4 bytes, so SIZE_MAX / 4 of them exceed size_t. A wrapped product
    // must not be taken for the real size.
    EXPECT_EXIT(allocate_records<sample_record>(SIZE_MAX / 4), testing::ExitedWithCode(255),
                "Out of Memory!");
}
