/*
 * Checks the string comparison helpers and the table that gives each distinct text a small index.
 * The fixture creates the table before each of its tests, which then read its state through the
 * globals string_table_count, string_table_capacity and string_table_entries. intern_string turns
 * a text into its index and interned_string turns an index back into text, with index 0 standing
 * for no text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/memory.h"
#include "foundation/string_table.h"

TEST(StringTests, EqualAndPrefix) {
    struct {
        const char* a;
        const char* b;
        bool equal;
        bool prefix;  // a begins with b
    } cases[] = {
        {"", "", true, true},
        {"orc", "", false, true},
        {"orc", "orc", true, true},
        {"orcs", "orc", false, true},
        {"orc", "orcs", false, false},
        {"Orc", "orc", false, false},
        {"呪われている", "呪われ", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings_equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(has_prefix(c.a, c.b), c.prefix) << c.a << " / " << c.b;
    }
}

class StringTable : public testing::Test {
protected:
    void SetUp() override { create_string_table(); }
};

TEST_F(StringTable, EqualTextsShareOneIndex) {
    EXPECT_EQ(string_table_count, 0);
    EXPECT_EQ(string_table_capacity, 768);
    // Slot 0 is reserved, so the first text gets 1 and the count goes from 0 straight to 2.
    EXPECT_EQ(intern_string("鋭い"), 1);
    EXPECT_EQ(string_table_count, 2);
    EXPECT_EQ(intern_string("重い"), 2);
    EXPECT_EQ(intern_string("鋭い"), 1);
    // The empty text is a text like the others and takes its own index; null alone gives 0 here.
    EXPECT_EQ(intern_string(""), 3);
    EXPECT_EQ(string_table_count, 4);
    EXPECT_STREQ(interned_string(2), "重い");
    EXPECT_EQ(intern_string(nullptr), 0);
}

TEST_F(StringTable, StartUpTextsTakeOneToTen) {
    intern_start_up_strings();
    EXPECT_EQ(string_table_count, 11);
    EXPECT_STREQ(interned_string(1), "呪われている");
    EXPECT_EQ(intern_string("並"), 3);
    EXPECT_STREQ(interned_string(10), "売出中");
}

TEST_F(StringTable, IndicesOutsideTheTableHaveNoText) {
    intern_string("a");
    EXPECT_EQ(interned_string(-1), nullptr);
    EXPECT_EQ(interned_string(0), nullptr);
    // The count is one past the highest used index: after one text it is 2, and slot 2 is empty.
    EXPECT_EQ(interned_string(string_table_count), nullptr);
    EXPECT_EQ(interned_string(40000), nullptr);
}

TEST_F(StringTable, GrowsBy256KeepingEveryText) {
    char text[16];
    // Texts 1 to 767 plus the reserved slot 0 fill the 768 slots exactly, so growth must wait for
    // the next text.
    for (int i = 1; i < 768; i++) {
        std::snprintf(text, sizeof text, "t%d", i);
        ASSERT_EQ(intern_string(text), i);
    }
    EXPECT_EQ(string_table_count, 768);
    EXPECT_EQ(string_table_capacity, 768);
    EXPECT_EQ(intern_string("new"), 768);
    EXPECT_EQ(string_table_capacity, 1024);
    EXPECT_EQ(string_table_count, 769);
    for (int i = 1; i < 768; i++) {
        std::snprintf(text, sizeof text, "t%d", i);
        ASSERT_STREQ(interned_string(i), text);
    }
    EXPECT_STREQ(interned_string(768), "new");
    for (int i = 769; i < 1024; i++) ASSERT_EQ(string_table_entries[i], nullptr);
}

// Texts from save files and preference lines may keep coming; the 16-bit
// count must not wrap.
TEST_F(StringTable, FullTableGivesNone) {
    // The old array has to go with its old capacity, before the capacity is overwritten below.
    release_records(string_table_entries, string_table_capacity);
    string_table_capacity = 32768;
    string_table_entries = allocate_records<char*>(string_table_capacity);
    char* shared = duplicate_string("x");
    // Slots 1 to 32766 share one pointer, so a search for "x" stops at index 1.
    for (int i = 1; i < 32767; i++) string_table_entries[i] = shared;
    string_table_count = 32767;
    EXPECT_EQ(intern_string("y"), 0);
    EXPECT_EQ(intern_string("x"), 1);
    EXPECT_EQ(string_table_count, 32767);
    string_table_count = 2;  // the shared copy is released once
}
