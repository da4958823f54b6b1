/*
 * Checks the low-level file helpers against real files in a temporary folder: joining and vetting
 * paths, reading text lines, moving blocks through descriptors, showing paths in messages and
 * picking random lines. Plain literals are Shift_JIS and u8 literals are UTF-8, so the expected
 * bytes depend on which kind is used. The Files fixture makes its folder the file_dir, where the
 * random-line pickers look names up. Tests with random picks seed the generator first, so their
 * results repeat.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// A fresh folder of fixture files, made as file_dir for the random-line tests.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        // The file names given to the random-line pickers are looked up in this folder, so
        // write_file has to put its files in the same place.
        dir_ = tree_.use_folder(file_dir, "file");
    }

    std::string write_file(const char* name, const std::string& bytes)
    {
        return tree_.write(std::string("file/") + name, bytes);
    }

    // Every read_text_line result of a file, with the text read.
    std::vector<std::pair<int, std::string>> read_all(const std::string& path, int size)
    {
        std::vector<std::pair<int, std::string>> lines;
        FILE* f = std::fopen(path.c_str(), "r");
        EXPECT_NE(f, nullptr);
        if (!f) return lines;
        // The buffer has exactly the size that the reader is told, so small sizes test the cutting
        // of lines.
        std::vector<char> buffer(size);
        int r;
        while ((r = read_text_line(f, buffer.data(), size)) != text_line_end) {
            lines.emplace_back(r, buffer.data());
            // A reader that did not report the end would loop forever. After 101 lines the loop
            // gives up, and the comparison in the test fails instead.
            if (lines.size() > 100) break;
        }
        EXPECT_EQ(buffer[0], '\0'); // the end leaves an empty buffer
        std::fclose(f);
        return lines;
    }

    temp_tree tree_;
    // The section test installs its own race_has_sex_flag, which must not stay behind for other
    // tests.
    saved_globals kept_{race_has_sex_flag};
    std::string dir_;
};

// The bytes stay as they are and only the type changes. The tests need UTF-8 input next to plain
// literals, which are Shift_JIS.
std::string utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// The count is of whole strings and not of bytes: 600 times a Shift_JIS pair gives 1200 bytes.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

TEST(Paths, JoinPath)
{
    struct Case {
        const char* dir;
        const char* name;
        int size;
        int result;
        const char* expected;
    };
    // The last two cases sit on the limit. "lib/file/abc" is 12 bytes and fits 13 with its
    // terminator, while "lib/file/abcd" needs 14 and gives -1 with an empty result.
    const Case cases[] = {
        {"lib/file", "news_j.txt", 64, 0, "lib/file/news_j.txt"},
        {"lib/", "file", 64, 0, "lib/file"},
        {"", "news_j.txt", 64, 0, "news_j.txt"},
        {nullptr, "news_j.txt", 64, 0, "news_j.txt"},
        {"lib/user", "/etc/x.prf", 64, 0, "/etc/x.prf"},
        {"lib/user", "~/x.prf", 64, 0, "~/x.prf"},
        {"lib/file", "abc", 13, 0, "lib/file/abc"},
        {"lib/file", "abcd", 13, -1, ""}, // never a shortened path
    };
    for (const Case& c : cases) {
        // The buffer starts with other text, so a failure that left it untouched would not pass as
        // an empty string.
        char dest[64] = "junk";
        EXPECT_EQ(join_path(dest, c.size, c.dir, c.name), c.result) << c.name;
        EXPECT_STREQ(dest, c.expected) << c.name;
    }
}

TEST(Paths, SafeRelativeNameStaysInTheFolder)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots are refused when they are a whole part of the path, as in "a/..", and accepted
    // inside a longer name, as in "a..b". A backslash is refused as a character of its own but not
    // as the second half of a pair.
    const Case cases[] = {
        {"user.prf", true},        {"pref/font.prf", true},   {"a..b", true},
        {"..x", true},             {"表示.prf", true}, // second byte 0x5C
        {nullptr, false},          {"", false},               {"/etc/passwd", false},
        {"~/x.prf", false},        {"..", false},             {"../x.prf", false},
        {"a/../../x", false},      {"a/..", false},           {"a\\b.prf", false},
        {"\x81/../x", false},      // a lead byte does not hide the '/'
    };
    for (const Case& c : cases) {
        // A null pointer must not be streamed into the message as a string, so it is replaced by a
        // word.
        EXPECT_EQ(is_safe_relative_name(c.name), c.safe) << (c.name ? c.name : "(null)");
    }
}

TEST_F(Files, ReadTextLineCleansLines)
{
    // The file mixes UTF-8 and Shift_JIS lines, so the encoding has to be judged line by line. The
    // literal is split after "\x81" because a hex escape would otherwise take the digit 1 as part
    // of itself.
    std::string bytes = "plain\r\n" + utf8(u8"日本語の行\n") + "表示\n" + "a\tb\n" +
                        "12345678\tx\n" + "bell\x07 mark\n" + "\xB1\xB2\xB3\n" + "\n" +
                        "\x81" "1 lead\n" + "half\x81\n" + "last without newline";
    auto lines = read_all(write_file("lines.txt", bytes), 1024);
    // Tabs fill up to the next multiple of 8: after "a" that is 7 spaces, and after eight
    // characters it is 8 more. The carriage return and the bell byte simply vanish.
    const std::vector<std::pair<int, std::string>> expected = {
        {text_line_read, "plain"},
        {text_line_read, "日本語の行"}, // UTF-8 arrives as Shift_JIS
        {text_line_read, "表示"},
        {text_line_read, "a       b"},
        {text_line_read, "12345678        x"},
        {text_line_read, "bell mark"},
        {text_line_read, "\xB1\xB2\xB3"}, // half-width katakana kept
        {text_line_read, ""},
        {text_line_read, "\x81" "1 lead"}, // a lead byte takes the byte after it
        {text_line_cut, "half"},            // and one that ends the line cuts it
        {text_line_read, "last without newline"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Files, OverLongLinesAreCutAndTheRestIsRead)
{
    const std::string kanji = "漢";      // one Shift_JIS pair
    const std::string sun = utf8(u8"日"); // three UTF-8 bytes
    // The buffer of 1024 leaves 1023 bytes for text. The prefixes "ab" and "a" shift the
    // three-byte characters, so the cut leaves one byte of a split character in the first case and
    // two in the second.
    std::string bytes = repeat("x", 2000) + "\n" + "after ascii\n" + repeat(kanji, 600) + "\n" +
                        "after sjis\n" + "ab" + repeat(sun, 400) + "\n" + "after utf8\n" + "a" +
                        repeat(sun, 400) + "\n" + "end\n";
    auto lines = read_all(write_file("long.txt", bytes), 1024);
    // The limit applies to the bytes as read, before conversion: 2 + 340 * 3 is 1022, and the next
    // character does not fit into 1023. As Shift_JIS the same text takes only 682 bytes. The lines
    // between show that the rest of a long line is skipped.
    const std::vector<std::pair<int, std::string>> expected = {
        {text_line_cut, repeat("x", 1023)},
        {text_line_read, "after ascii"},
        {text_line_cut, repeat(kanji, 511)}, // the lone lead byte at the cut is dropped
        {text_line_read, "after sjis"},
        {text_line_cut, "ab" + repeat("日", 340)}, // the split UTF-8 character is dropped
        {text_line_read, "after utf8"},
        {text_line_cut, "a" + repeat("日", 340)},
        {text_line_read, "end"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Files, LinesLongerThanTheBufferAreCutAtACharacter)
{
    std::string path = write_file("small.txt", "abcdefghij\nab漢字\nabcdef漢\nabcd\tc\nabcdefg\nok");
    // Size 8 leaves 7 bytes for text. "ab" with two pairs takes 6 and fits, "abcdef" with a pair
    // would take 8, and "abcdefg" fills the 7 exactly and so counts as read, not cut.
    auto lines = read_all(path, 8);
    const std::vector<std::pair<int, std::string>> expected = {
        {text_line_cut, "abcdefg"},
        {text_line_read, "ab漢字"},
        {text_line_cut, "abcdef"}, // a pair is never split
        {text_line_cut, "abcd"},   // the tab's spaces do not fit
        {text_line_read, "abcdefg"},
        {text_line_read, "ok"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Files, FdBlocksMoveMoreThanOnePiece)
{
    std::string path = dir_ + "/block.raw";
    std::vector<unsigned char> data(40000);
    // i * 7 alone would repeat every 256 bytes. The second term breaks that pattern, so a piece
    // written twice or at the wrong place shows up in the comparison.
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<unsigned char>(i * 7 + i / 251);

    int fd = open_file_fd(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write_fd_block(fd, data.data(), data.size()), 0);
    EXPECT_EQ(close_fd(fd), 0);

    // The extra byte gives the later request for 40001 bytes room in the buffer.
    std::vector<unsigned char> back(data.size() + 1);
    fd = open_file_fd(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The block calls return 0 when the whole size was moved, 1 when the file ended early and -1
    // on an error.
    EXPECT_EQ(read_fd_block(fd, back.data(), data.size()), 0);
    EXPECT_EQ(std::memcmp(back.data(), data.data(), data.size()), 0);
    EXPECT_EQ(read_fd_block(fd, back.data(), 1), 1); // nothing left: a short read
    EXPECT_EQ(close_fd(fd), 0);

    // The file is opened again so that reading starts at its beginning. Here the data runs out
    // within the request, whereas above nothing was left at all.
    fd = open_file_fd(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_fd_block(fd, back.data(), data.size() + 1), 1);
    EXPECT_EQ(close_fd(fd), 0);

    EXPECT_EQ(read_fd_block(-1, back.data(), 1), -1);
    EXPECT_EQ(write_fd_block(-1, data.data(), 1), -1);
    EXPECT_EQ(close_fd(-1), -1);
    EXPECT_EQ(close_stream(nullptr), -1);
    EXPECT_EQ(open_file_fd((dir_ + "/missing").c_str(), O_RDONLY), -1);
    // A name of 1100 bytes is refused as well.
    EXPECT_EQ(open_file_fd(repeat("a", 1100).c_str(), O_RDONLY), -1);
}

// The list lives outside the test because the log hook is a plain function and cannot carry state
// of its own.
std::vector<std::string> logged;
void capture_log(const char* text) { logged.push_back(text ? text : ""); }

// Only regular files open, and a FIFO never makes open wait for a writer
// (the child is stopped by its alarm if it does); each refusal is logged
// with the name. The random-line reader goes through the same door.
TEST_F(Files, OnlyRegularFilesOpen)
{
    std::string fifo = dir_ + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string folder = tree_.make_folder("file/folder.txt");
    write_file("plain.txt", "N:*\nline\n");
    // The block runs in a child process, so its alarm and log hook do not touch the test program.
    // Its findings come back through the exit code alone: 42 if the four refusals were logged and
    // the regular file still opened and gave its line, 43 otherwise.
    EXPECT_EXIT(
        {
            alarm(10);
            log_hook = capture_log;
            char out[64];
            bool refused = open_file_fd(fifo.c_str(), O_RDONLY) == -1 && errno == EINVAL &&
                           open_file_fd(folder.c_str(), O_RDONLY) == -1 &&
                           open_file_stream(fifo.c_str()) == nullptr &&
                           pick_random_text_line("fifo.txt", 0, out, sizeof out) == -1;
            bool named = logged.size() == 4 && logged[0] == "'" + fifo + "'は通常のファイルではありません。" &&
                         logged[1] == "'" + folder + "'は通常のファイルではありません。";
            FILE* plain = open_file_stream((dir_ + "/plain.txt").c_str());
            bool opened = plain && pick_random_text_line("plain.txt", 0, out, sizeof out) == 0 &&
                          std::strcmp(out, "line") == 0;
            _exit(refused && named && opened ? 42 : 43);
        },
        testing::ExitedWithCode(42), "");
    logged.clear();
    EXPECT_EQ(open_file_stream((dir_ + "/missing").c_str()), nullptr);
    EXPECT_TRUE(logged.empty()); // a missing file is no refusal
}

// A path as the desktop gives it (UTF-8) shows as Shift_JIS; what has no
// Shift_JIS form shows as '?', a byte at a time for broken UTF-8.
TEST(PathForDisplay, ConvertsForMessagesOnly)
{
    // The two columns differ in encoding: the paths are UTF-8 or broken bytes, and the shown text
    // is Shift_JIS.
    struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/home/a/lib/edit", "/home/a/lib/edit"},
        {utf8(u8"/home/太郎/日本語 フォルダ/lib/"), "/home/太郎/日本語 フォルダ/lib/"},
        {"\x81", "?"},                       // a stray byte swallows nothing after it
        {"a\x81]b", "a?]b"},
        {"\xE6\x97x", "??x"},               // a character cut short
        {utf8(u8"x\U0001F600y"), "x?y"},    // no Shift_JIS form
        {"tab\there\n", "tab?here?"},       // control bytes
        {utf8(u8"ｶﾀｶﾅ"), "ｶﾀｶﾅ"},            // half-width katakana
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(std::string(path_for_display(c.path.c_str()).text), c.shown);
    }
    EXPECT_STREQ(path_for_display(nullptr).text, "");
    // Cut to fit, never inside a pair.
    std::string long_path = "/" + repeat(utf8(u8"あ"), 600);
    std::string shown = path_for_display(long_path.c_str()).text;
    // The limit counts converted bytes: "/" and 511 pairs make 1023. A cut at 1023 bytes of the
    // UTF-8 input would have kept just 340 characters.
    EXPECT_EQ(shown, "/" + repeat("あ", 511));
}

// Stands in for the game's own lookup: race 7 answers to 'M' and race 8 to 'F', and no other race
// has a sex.
bool test_race_sex(int race_index, char sex)
{
    return (race_index == 7 && sex == 'M') || (race_index == 8 && sex == 'F');
}

TEST_F(Files, RandomLineSections)
{
    // Headers that follow each other share the lines below them, so races 1 and 2 get the same
    // text. The N:* section comes last because the first matching header decides.
    write_file("sections.txt",
               "# names\n"
               "N:0\n"
               "only line\n"
               "\n"
               "N:1\n"
               "N:2\n"
               "# a comment in the section\n"
               "shared line\n"
               "\n"
               "N:M\n"
               "he\n"
               "\n"
               "N:F\n"
               "she\n"
               "\n"
               "N:4\n"
               "\n"
               "N:*\n"
               "any race\n");
    struct Case {
        int race;
        int result;
        const char* line;
    };
    // Until the hook is set below, the M and F sections match nobody and race 7 falls through to
    // N:*. Race 4 does not fall through: its own section matches first and is empty, so the result
    // is -1.
    const Case without_flags[] = {
        {0, 0, "only line"}, {1, 0, "shared line"}, {2, 0, "shared line"},
        {7, 0, "any race"},  {4, -1, ""}, // the first match has no line
        {9, 0, "any race"},
    };
    char out[64];
    for (const Case& c : without_flags) {
        // Each section has a single line, so repeated picks must agree whatever the generator
        // gives.
        for (int pick = 0; pick < 5; pick++) {
            EXPECT_EQ(pick_random_text_line("sections.txt", c.race, out, sizeof out), c.result)
                << c.race;
            EXPECT_STREQ(out, c.line) << c.race;
        }
    }
    // With the hook in place the N:M and N:F sections match before N:* is reached. Race 0 is still
    // found by its number.
    race_has_sex_flag = test_race_sex;
    EXPECT_EQ(pick_random_text_line("sections.txt", 7, out, sizeof out), 0);
    EXPECT_STREQ(out, "he");
    EXPECT_EQ(pick_random_text_line("sections.txt", 8, out, sizeof out), 0);
    EXPECT_STREQ(out, "she");
    EXPECT_EQ(pick_random_text_line("sections.txt", 0, out, sizeof out), 0);
    EXPECT_STREQ(out, "only line");
}

TEST_F(Files, RandomLineFailures)
{
    // This file has no N:* section, so a race that is not listed has nothing to fall back on.
    write_file("numbered.txt", "N:M\nhe\n\nN:1\none\n\nN:2\ntwo\n");
    write_file("empty_header.txt", "N:1\none\n\nN:\nlost\n");
    char out[64] = "junk";
    EXPECT_EQ(pick_random_text_line("numbered.txt", 3, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    // "N:M" is no race number, not even for race 0.
    EXPECT_EQ(pick_random_text_line("numbered.txt", 0, out, sizeof out), -1);
    EXPECT_EQ(pick_random_text_line("missing.txt", 1, out, sizeof out), -1);
    EXPECT_EQ(pick_random_text_line("empty_header.txt", 1, out, sizeof out), 0);
    EXPECT_STREQ(out, "one");
    // The line under the bare "N:" is not handed to a race without a section, and the output is
    // emptied rather than left with the "one" from the call before.
    EXPECT_EQ(pick_random_text_line("empty_header.txt", 2, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
}

TEST_F(Files, RandomLineIsBoundedByTheOutput)
{
    write_file("long_lines.txt", "N:*\n" + repeat("w", 900) + "\n");
    write_file("kanji.txt", "N:*\n漢字漢字\n");
    // A line too long for the output is shortened and still counts as a success: 8 bytes hold
    // seven letters and the terminator.
    char out[8];
    EXPECT_EQ(pick_random_text_line("long_lines.txt", 3, out, sizeof out), 0);
    EXPECT_STREQ(out, "wwwwwww");
    // Five bytes are free for text here. Two pairs take 4, and the odd byte stays unused.
    char small[6];
    EXPECT_EQ(pick_random_text_line("kanji.txt", 3, small, sizeof small), 0);
    EXPECT_STREQ(small, "漢字"); // the third pair does not fit whole
}

// Draws from the seeded normal generator for the length of a test.
struct NormalDraws {
    // Declared as a member so that lcg_mode is saved before the constructor body changes it.
    saved_globals kept{lcg_mode};
    NormalDraws() { lcg_mode = 0; }
};

TEST_F(Files, RandomLinesAreAllReachedWithAFixedSeed)
{
    // The second N:* section matches as well, but the first match decides, so its line must not
    // turn up.
    write_file("three.txt", "N:*\nfirst\nsecond\nthird\n\nN:*\nnever\n");
    NormalDraws normal;
    seed_random(12345);
    std::set<std::string> seen;
    char out[64];
    // With three lines, 200 picks make it practically certain that each one comes up, and the
    // fixed seed gives the same picks on every run.
    for (int pick = 0; pick < 200; pick++) {
        ASSERT_EQ(pick_random_text_line("three.txt", 5, out, sizeof out), 0);
        seen.insert(out);
    }
    // Comparing whole sets checks two things at once: no line of the section is missing, and
    // nothing from outside it was returned.
    EXPECT_EQ(seen, (std::set<std::string>{"first", "second", "third"}));
}

TEST_F(Files, JapaneseLinePreferredButAsciiStillReturns)
{
    // Neither line of this file is Japanese, so the picker has to fall back to one of them instead
    // of failing.
    write_file("ascii.txt", "N:0\nalpha\nbeta\n");
    write_file("mixed.txt", "N:*\nascii\n日本の噂\n");
    NormalDraws normal;
    seed_random(777);
    char out[64];
    // Twenty picks in a row must give the Japanese line although an ASCII line stands in the same
    // section, which an even choice between the two would hardly do.
    for (int pick = 0; pick < 20; pick++) {
        ASSERT_EQ(pick_random_jp_line("ascii.txt", out, sizeof out), 0);
        EXPECT_TRUE(std::string(out) == "alpha" || std::string(out) == "beta") << out;
        ASSERT_EQ(pick_random_jp_line("mixed.txt", out, sizeof out), 0);
        EXPECT_STREQ(out, "日本の噂");
    }
    EXPECT_EQ(pick_random_jp_line("missing.txt", out, sizeof out), -1);
}

} // namespace
