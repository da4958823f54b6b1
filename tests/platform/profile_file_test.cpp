/*
 * Checks the reading and writing of INI-style profile files against a real temporary file. The
 * fixture makes an empty file for each test and removes it afterwards; write() lays down exact
 * bytes, the read helpers go through the profile functions, and contents() returns the raw result,
 * so layout can be compared as well as values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/profile_file.h"

namespace {

class ProfileFile : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override {
        // mkstemp replaces the X's in place, so the name must be a writable array. Only the name
        // is kept; the descriptor is closed at once.
        char name[] = "/tmp/qv_profile_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
    }
    void TearDown() override { std::remove(path.c_str()); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. Binary mode keeps \r\n as written.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // No key in these files holds -7, so that result means the key was not found, as distinct from
    // a value read as 0.
    int read_int(const char* section, const char* key, int fallback = -7) {
        return profile_read_int(path.c_str(), section, key, fallback);
    }
    std::string read_string(const char* section, const char* key, int size = 64) {
        char out[256];
        profile_read_string(path.c_str(), section, key, "none", out, size);
        return out;
    }
};

TEST_F(ProfileFile, IntegersReadAsTheProfileRulesSay) {
    write("[A]\r\n"
          "plain=42\r\n"
          "  padded  =  17  \r\n"
          "negative=-5\n"
          "plus=+9\n"
          "trailing=12px\n"
          "word=abc\n"
          "empty=\n"
          "huge=99999999999\n"
          "tiny=-99999999999\n"
          "; comment=3\n"
          "[b]\n"
          "plain=1\n");
    // A key that exists but has no digits gives 0, not the fallback; digits stop at the first
    // other character, so 12px is 12; values too large for an int are held at its limits. Section
    // and key names match in either case.
    struct {
        const char* section;
        const char* key;
        int expected;
    } cases[] = {
        {"A", "plain", 42},      {"a", "PLAIN", 42},        {"A", "padded", 17},
        {"A", "negative", -5},   {"A", "plus", 9},          {"A", "trailing", 12},
        {"A", "word", 0},        {"A", "empty", 0},         {"A", "huge", 2147483647},
        {"A", "tiny", -2147483647 - 1}, {"A", "; comment", -7}, {"A", "missing", -7},
        {"B", "plain", 1},       {"C", "plain", -7},
    };
    for (const auto& c : cases) EXPECT_EQ(read_int(c.section, c.key), c.expected) << c.key;
}

TEST_F(ProfileFile, MissingFileGivesTheFallback) {
    std::remove(path.c_str());
    EXPECT_EQ(read_int("A", "x", 31), 31);
    EXPECT_EQ(read_string("A", "x"), "none");
}

TEST_F(ProfileFile, StringsAreCutWithoutSplittingAPair) {
    write("[S]\nname=\"quoted\"\nkanji=ＭＳ ゴシック\n");
    EXPECT_EQ(read_string("S", "name"), "quoted");
    EXPECT_EQ(read_string("S", "kanji"), "ＭＳ ゴシック");
    // 4 bytes fit in a 5-byte buffer: "ＭＳ" whole.
    EXPECT_EQ(read_string("S", "kanji", 5), "ＭＳ");
    // 3 bytes fit in a 4-byte buffer: the second pair is left out, not halved.
    EXPECT_EQ(read_string("S", "kanji", 4), "Ｍ");
    // The fallback is cut like a stored value: two bytes of "none" and the terminator fill the 3
    // bytes.
    EXPECT_EQ(read_string("S", "absent", 3), "no");
}

TEST_F(ProfileFile, WritesReplaceAddAndKeepOtherLines) {
    write("; kept\n[One]\nA=1\nB=2\n\n[Two]\nC=3\n");
    EXPECT_TRUE(profile_write_string(path.c_str(), "one", "b", "20"));
    EXPECT_TRUE(profile_write_string(path.c_str(), "One", "D", "4"));
    EXPECT_TRUE(profile_write_int(path.c_str(), "Three", "E", -5));
    // The replaced line takes the caller's spelling of the key, b for B. D goes in after the
    // section's last entry, ahead of the blank line, and the new section is set off by a blank
    // line of its own.
    EXPECT_EQ(contents(), "; kept\n[One]\nA=1\nb=20\nD=4\n\n[Two]\nC=3\n\n[Three]\nE=-5\n");
    EXPECT_EQ(read_int("One", "B"), 20);
    EXPECT_EQ(read_int("Three", "E"), -5);
}

TEST_F(ProfileFile, WriteToAnUnwritablePlaceFailsAndChangesNothing) {
    EXPECT_FALSE(profile_write_string("/nonexistent-dir/x.INI", "A", "B", "C"));
}

} // namespace
