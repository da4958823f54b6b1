#include <gtest/gtest.h>
#include <cstring>

// Every source is compiled so that its literals are Shift_JIS at run time.
TEST(Charset, LiteralsAreShiftJis) {
    const char* more = "-続く-";
    const unsigned char expected[] = {0x2D, 0x91, 0xB1, 0x82, 0xAD, 0x2D, 0x00};
    ASSERT_EQ(std::strlen(more), 6u);
    EXPECT_EQ(std::memcmp(more, expected, sizeof expected), 0);
}
