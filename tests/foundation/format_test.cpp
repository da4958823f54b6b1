/*
 * Drives the text formatter through a guarded stack buffer and compares both the text and the
 * returned byte length, so a cut result must report what was stored and not what was wanted. Later
 * tests cover the shared buffer that grows to fit, log output, and the exit codes derived from
 * quit texts. The conversion, log and quit hooks, the program name and the shared buffer are
 * global state that outlives a call. Tests that install a hook therefore clear it again before
 * they end.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/format.h"
#include "foundation/memory.h"

namespace {

struct formatted {
    std::string text;
    int length;
};

// Fills the buffer with a marker byte first, so that any write at or beyond the given size shows
// up afterwards. The sizes used here stay well below 256, which leaves a guard area behind the
// output.
formatted format_sized(int size, const char* format, ...) {
    char buffer[256];
    std::memset(buffer, 'Z', sizeof buffer);
    va_list args;
    va_start(args, format);
    int length = format_into_va(buffer, size, format, args);
    va_end(args);
    // Nothing past the caller's size may be touched.
    for (int i = size > 0 ? size : 0; i < static_cast<int>(sizeof buffer); i++) {
        // A length of -1 can never equal a strlen result, so an overrun fails the length check as
        // well as the text check.
        if (buffer[i] != 'Z') return {"<wrote past size>", -1};
    }
    return {buffer, length};
}

// A macro keeps the failing line number at the caller, and r_ makes sure the call is evaluated
// only once.
#define EXPECT_FORMATTED(result, expected)                               \
    do {                                                                 \
        formatted r_ = (result);                                         \
        EXPECT_EQ(r_.text, std::string(expected));                       \
        EXPECT_EQ(r_.length, static_cast<int>(std::strlen(expected)));   \
    } while (0)

}  // namespace

TEST(Formatter, StandardConversions) {
    EXPECT_FORMATTED(format_sized(64, "%d/%i/%u", -5, 12, 7u), "-5/12/7");
    EXPECT_FORMATTED(format_sized(64, "%x %X %02X %o", 255, 255, 10, 8), "ff FF 0A 10");
    EXPECT_FORMATTED(format_sized(64, "%c%c", 'o', 'k'), "ok");
    EXPECT_FORMATTED(format_sized(64, "%5.2f", 3.14159), " 3.14");
    EXPECT_FORMATTED(format_sized(64, "%e %g", 1500.0, 0.5), "1.500000e+03 0.5");
    EXPECT_FORMATTED(format_sized(64, "%*d", 4, 7), "   7");
    // A negative star width means left alignment in the absolute width, so -3 pads 7 to three
    // columns on the right.
    EXPECT_FORMATTED(format_sized(64, "%*d|", -3, 7), "7  |");
    // A negative star precision counts as no precision at all, so the second string is printed
    // whole.
    EXPECT_FORMATTED(format_sized(64, "%.*s|%.*s", 2, "abcd", -1, "abcd"), "ab|abcd");
    EXPECT_FORMATTED(format_sized(64, "100%% %-4s|", "hp"), "100% hp  |");
    EXPECT_FORMATTED(format_sized(64, "[%s]", static_cast<const char*>(nullptr)), "[]");
    EXPECT_FORMATTED(format_sized(64, nullptr), "");
}

TEST(Formatter, LongModifierTakesLongArguments) {
    // Both values need more than 32 bits, so reading them as int would lose the upper part.
    EXPECT_FORMATTED(format_sized(64, "%ld %lu", -(1L << 40), 1UL << 41),
                     "-1099511627776 2199023255552");
    EXPECT_FORMATTED(format_sized(64, "%lld %llx", -3LL, 255ULL), "-3 ff");
    // The l changes nothing for f and s: the string is still read as plain chars.
    EXPECT_FORMATTED(format_sized(64, "%lf %ls", 1.5, "abc"), "1.500000 abc");
}

TEST(Formatter, CapitaliseLeavesJapaneseAlone) {
    EXPECT_FORMATTED(format_sized(64, "%^s", "orc"), "Orc");
    EXPECT_FORMATTED(format_sized(64, "%^s", "  orc"), "  Orc");
    // Padding comes to five spaces, and the capital still lands on the first letter after them.
    EXPECT_FORMATTED(format_sized(64, "%^8s|", "orc"), "     Orc|");
    EXPECT_FORMATTED(format_sized(64, "%^s", "オーク"), "オーク");
    // One two-byte character anywhere in the argument turns capitalising off, even for leading
    // ASCII letters.
    EXPECT_FORMATTED(format_sized(64, "%^s", "orcのオーク"), "orcのオーク");
    EXPECT_FORMATTED(format_sized(64, "%^s", ""), "");
    EXPECT_FORMATTED(format_sized(64, "%^c", 'a'), "A");
    // The whole text decides, also the part cut away by the size.
    EXPECT_FORMATTED(format_sized(4, "%^s", "orcのオーク"), "orc");
    EXPECT_FORMATTED(format_sized(4, "%^s", "orcish"), "Orc");
}

TEST(Formatter, LengthDirectiveStoresIntoTheCallersInt) {
    int stored = -1;
    EXPECT_FORMATTED(format_sized(64, "abc%n", &stored), "abc");
    EXPECT_EQ(stored, 3);
    // Still stored once the output is full.
    stored = -1;
    // Size 3 holds two characters, so the %s adds nothing, yet its argument must still be consumed
    // for %n to find its pointer. The stored count is the 2 bytes kept, not the 6 an unlimited
    // buffer would take.
    EXPECT_FORMATTED(format_sized(3, "ab%s%n", "cdef", &stored), "ab");
    EXPECT_EQ(stored, 2);
}

TEST(Formatter, BadSpecsGiveTheEmptyText) {
    const std::string hundred_flags(99, '-');
    const std::string too_long_flags(100, '-');
    const std::string at_limit = "%" + hundred_flags + "d";
    const std::string past_limit = "%" + too_long_flags + "d";
    // A bad spec discards the whole result, including the "hp " in front of it.
    EXPECT_FORMATTED(format_sized(64, "hp %Lf", 1.0), "");
    EXPECT_FORMATTED(format_sized(64, "hp %y", 1), "");
    EXPECT_FORMATTED(format_sized(64, "hp %hd", 1), "");
    EXPECT_FORMATTED(format_sized(64, "hp %5n", 1), "");
    EXPECT_FORMATTED(format_sized(64, "hp %"), "");
    EXPECT_FORMATTED(format_sized(64, "hp %5"), "");
    EXPECT_FORMATTED(format_sized(64, "%2$d", 1, 2), "");
    // With 99 flags the spec is still accepted; one flag more makes it bad.
    EXPECT_FORMATTED(format_sized(64, at_limit.c_str(), 7), "7");
    EXPECT_FORMATTED(format_sized(64, past_limit.c_str(), 7), "");
}

TEST(Formatter, CutAtTheSize) {
    EXPECT_FORMATTED(format_sized(4, "abcdef"), "abc");
    EXPECT_FORMATTED(format_sized(4, "%s", "abcdef"), "abc");
    // The cut may fall inside a converted number: three characters of "ab12345xyz" remain.
    EXPECT_FORMATTED(format_sized(4, "ab%dxyz", 12345), "ab1");
    EXPECT_FORMATTED(format_sized(4, "100%%"), "100");
    EXPECT_FORMATTED(format_sized(1, "abc"), "");
    char untouched[4] = "zzz";
    EXPECT_EQ(format_into(untouched, -1, "abc"), 0);
    EXPECT_STREQ(untouched, "zzz");
}

TEST(Formatter, SizeZeroMeans32767) {
    static char big[40000];
    std::string text(33000, 'a');
    // The implied limit includes the terminator, so 32766 of the 33000 characters are kept.
    EXPECT_EQ(format_into(big, 0, "%s", text.c_str()), 32766);
    EXPECT_EQ(std::strlen(big), 32766u);
    EXPECT_EQ(format_into_large(big, "%s!", "ok"), 3);
    EXPECT_STREQ(big, "ok!");
}

// "メ" is 0x83 0x81: its trail byte also lies in the lead range.
TEST(Formatter, CutNeverLeavesALoneLeadByte) {
    EXPECT_FORMATTED(format_sized(4, "abメ"), "ab");
    EXPECT_FORMATTED(format_sized(4, "%s", "abメ"), "ab");
    EXPECT_FORMATTED(format_sized(4, "メメ"), "メ");
    // The two bytes that fit are a whole pair. Judging by the last byte alone would mistake 0x81
    // for a lead byte and drop it, so pairs have to be followed from the start.
    EXPECT_FORMATTED(format_sized(3, "メメ"), "メ");
    // Only half a pair fits after the a. The freed byte stays empty: the z that follows must not
    // slip into it.
    EXPECT_FORMATTED(format_sized(3, "a%sz", "メメ"), "a");
    EXPECT_FORMATTED(format_sized(4, "a%sz", "メメ"), "aメ");
    EXPECT_FORMATTED(format_sized(5, "%s", "aメメ"), "aメ");
    EXPECT_FORMATTED(format_sized(5, "abメ"), "abメ");
}

TEST(Formatter, StringPrecisionNeverSplitsAPair) {
    // "あ" and "い" are two bytes each.
    EXPECT_FORMATTED(format_sized(64, "%.4s|", "aあい"), "aあ|");
    EXPECT_FORMATTED(format_sized(64, "%.5s|", "aあい"), "aあい|");
    EXPECT_FORMATTED(format_sized(64, "%.1s|", "あい"), "|");
    EXPECT_FORMATTED(format_sized(64, "%.3s|", "abcあ"), "abc|");
    // Precision 4 would split the second pair, so 3 bytes are kept. Width counts bytes too, which
    // gives 3 spaces.
    EXPECT_FORMATTED(format_sized(64, "%-6.4s|", "aあい"), "aあ   |");
    EXPECT_FORMATTED(format_sized(64, "%.*s|", 12, "aあいうえおか"), "aあいうえお|");
    EXPECT_FORMATTED(format_sized(64, "%^.2s|", "orc"), "Or|");
}

namespace {

// The argument list comes by pointer, so taking an int here moves the formatter's own position and
// the next conversion reads the next argument.
int print_count(char* dest, int size, const char* spec, va_list* args) {
    int count = va_arg(*args, int);
    return std::snprintf(dest, size, "%s=%d", spec, count);
}

}  // namespace

TEST(Formatter, UserConversion) {
    int value = 0;
    char expected[64];
    std::snprintf(expected, sizeof expected, "<<%p>>", static_cast<void*>(&value));
    EXPECT_FORMATTED(format_sized(64, "%v", &value), expected);
    EXPECT_FORMATTED(format_sized(64, "%r%v %-3V", print_count, 5, 6), "%v=5 %-3V=6");
    // The hook set by %r in the previous call is still active, and the spec it receives no longer
    // contains the ^.
    EXPECT_FORMATTED(format_sized(64, "%^v", 7), "%v=7");
    EXPECT_FORMATTED(format_sized(6, "%v", 7), "%v=7");
    EXPECT_FORMATTED(format_sized(4, "%v", 7), "%v=");
    // A null hook brings the pointer printer back.
    EXPECT_FORMATTED(format_sized(64, "%r%v", static_cast<format_user_hook_fn>(nullptr), &value),
                     expected);
}

TEST(FormatShared, GrowsByDoublingToHoldTheResult) {
    release_bytes(format_buffer, format_buffer_size);
    format_buffer = nullptr;
    char* fresh = format_shared(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(format_buffer_size, 1024);
    EXPECT_EQ(fresh[0], '\0');

    std::string text(3000, 'x');
    char* result = format_shared("%s", text.c_str());
    // 3000 characters and a terminator exceed 2048, so the size doubles twice from 1024.
    EXPECT_EQ(format_buffer_size, 4096);
    EXPECT_EQ(result, format_buffer);
    EXPECT_EQ(std::string(result), text);
    EXPECT_EQ(format_shared(nullptr), result);
}

TEST(FormatShared, GrowsWhenACutBacksOffALeadByte) {
    release_bytes(format_buffer, format_buffer_size);
    format_buffer = nullptr;
    // 1022 bytes and a pair fill 1024: the cut at 1023 backs off to 1022.
    std::string text = std::string(1022, 'x') + "メ";
    EXPECT_EQ(std::string(format_shared("%s", text.c_str())), text);
    // The first try returns 1022, one less than a full buffer would. Growth must treat that length
    // as a possible cut too, or the last pair would be lost.
    EXPECT_EQ(format_buffer_size, 2048);
}

namespace {
std::string logged;
void capture_log(const char* text) { logged = text; }
}  // namespace

TEST(Log, ThroughTheHookOrStandardError) {
    log_hook = capture_log;
    log_formatted("%d匹の%s", 3, "オーク");
    EXPECT_EQ(logged, "3匹のオーク");
    log_hook = nullptr;

    testing::internal::CaptureStderr();
    log_message("plain");
    program_name = "qv";
    log_message("named");
    program_name = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "???: plain\nqv: named\n");
}

namespace {
void announce_quit(const char* text) { std::fprintf(stderr, "hook:%s\n", text ? text : "(none)"); }
}  // namespace

TEST(QuitDeathTest, ExitCodes) {
    // Numeric text becomes the exit code without any output. Only the low eight bits survive, so
    // -3 is seen as 256 - 3 = 253.
    EXPECT_EXIT(quit_with_message("-3"), testing::ExitedWithCode(253), "^$");
    EXPECT_EXIT(quit_with_message("+4"), testing::ExitedWithCode(4), "^$");
    EXPECT_EXIT(quit_with_message(nullptr), testing::ExitedWithCode(0), "^$");
    // Text that is not a number is logged to standard error and exits with 255.
    EXPECT_EXIT(quit_with_message("broken"), testing::ExitedWithCode(255), "^\\?\\?\\?: broken\n$");
    EXPECT_EXIT(quit_formatted("-%d", 5), testing::ExitedWithCode(251), "^$");
}

TEST(QuitDeathTest, HookSeesTheTextFirst) {
    // The death test's child process inherits this hook, and the exit code still follows from the
    // text after the hook returns.
    quit_hook = announce_quit;
    EXPECT_EXIT(quit_with_message("-3"), testing::ExitedWithCode(253), "^hook:-3\n$");
    EXPECT_EXIT(quit_with_message(nullptr), testing::ExitedWithCode(0), "^hook:\\(none\\)\n$");
    quit_hook = nullptr;
}
