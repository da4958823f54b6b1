/*
 * Feeds info lines to the parsers for features, object kinds, artifacts, egos, monster races,
 * vaults and class magic, and checks the result code, the filled record and the error message.
 * Most tests build a table, give it an N: line to make a record current, then parse field lines
 * against that record. The current record number and the message are globals shared by all tables,
 * so building a table resets them and the order of lines matters. Later tests walk whole name
 * tables, and two tests go through the file reader to check line numbers and the end of the last
 * record.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "objects/activation_table.h"

namespace {

// One table as the reader sets it up for a parse: zeroed records, empty name
// and text buffers of the parse-time sizes.
template <class Record>
struct table {
    // These three vectors own the storage that the header points into. A copied table would have a
    // header that still points at the first one's storage, so pass tables by reference.
    std::vector<Record> records;
    std::vector<char> names = std::vector<char>(info_name_room);
    std::vector<char> texts = std::vector<char>(info_text_room);
    info_file_header header{};
    info_line_parser parser;

    // The default of 16 records makes 15 the highest valid number. Tests of the upper bound depend
    // on it, as with N:16 in the feature test.
    explicit table(info_line_parser p, int count = 16) : records(count), parser(p) {
        header.record_count = static_cast<uint16_t>(count);
        header.records = records.data();
        header.names = names.data();
        header.texts = texts.data();
        // Parsers keep the current record in this global, not in the header. With -1 a field line
        // before the first N: line is refused, and a number left by an earlier table cannot make
        // N:1 look out of order.
        info_last_record = -1;
        info_parse_message[0] = '\0';
    }

    // The parser takes a writable line, so the text is copied first. A line longer than
    // info_line_size - 1 bytes is cut here without an error, so test lines must stay below that.
    int parse(const std::string& line) {
        char buffer[info_line_size];
        std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
        return parser(buffer, &header);
    }

    // The first non-zero result, or 0.
    int parse_all(std::initializer_list<std::string> lines) {
        // Lines after a refused one are not parsed, so a result of 0 proves that the whole list
        // was accepted.
        for (const std::string& line : lines)
            if (int result = parse(line); result != 0) return result;
        return 0;
    }

    // The index is not checked; it must be below the count given to the constructor.
    Record& operator[](int index) { return records[index]; }
    std::string name(uint32_t offset) const { return names.data() + offset; }
    std::string text(uint32_t offset) const { return texts.data() + offset; }
};

// A single line and the code its parser must return for it.
struct line_case {
    const char* line;
    int result;
};

// Each case on its own record, after the given N: line.
template <class Record>
void expect_results(info_line_parser parser, const char* n_line, std::initializer_list<line_case> cases) {
    // A new table per case keeps a half-read line from affecting the next one. The ASSERT leaves
    // this helper but not the test that called it, so a bad n_line skips the remaining cases while
    // the caller goes on.
    for (const line_case& c : cases) {
        table<Record> t(parser);
        ASSERT_EQ(t.parse(n_line), 0) << n_line;
        EXPECT_EQ(t.parse(c.line), c.result) << c.line;
    }
}

// The bit that a flag name sets: its first place in the table.
template <int rows>
flag_position first_place(const char* const (&names)[rows][32], const char* name) {
    // Rows are searched from 0 and bits from 0 within a row, so a name that occurs twice gives the
    // lower place. An unknown name gives row -1, which callers use as an index without a check;
    // they must pass names taken from the same table.
    for (int row = 0; row < rows; row++)
        for (int bit = 0; bit < 32; bit++)
            if (std::strcmp(names[row][bit], name) == 0) return {row, bit};
    return {-1, 0};
}

}  // namespace

// ---- f_info -------------------------------------------------------------------

TEST(FeatureParser, RecordLines) {
    table<feature_info> t(parse_feature_line);
    // No N: line has been read yet, so there is no record to put the value in.
    EXPECT_EQ(t.parse("M:3"), info_error_no_record);
    EXPECT_EQ(t.parse("N:2:床"), 0);
    // The N: line presets mimic to the record's own number; an M: line can replace it later.
    EXPECT_EQ(t[2].mimic, 2);
    EXPECT_EQ(t.name(t[2].name), "床");
    // Feature numbers must rise strictly. Repeating a number is an error here, while artifacts and
    // races take it as a continuation of the name.
    EXPECT_EQ(t.parse("N:2:二度目"), info_error_out_of_order);
    EXPECT_EQ(t.parse("N:1:戻る"), info_error_out_of_order);
    EXPECT_EQ(t.parse("N:3:"), info_error_syntax);
    EXPECT_EQ(info_last_record, 3); // reported against the record it names
    // The table ends at 15, so 16 is refused for its range, not for its order. The next line has
    // no colon after the number, which is a syntax error even though 4 would be a valid next
    // record.
    EXPECT_EQ(t.parse("N:16:表の外"), info_error_obsolete);
    EXPECT_EQ(t.parse("N:4"), info_error_syntax);
}

// A feature number is a mimic byte: a table larger than 256 cannot name one past it.
TEST(FeatureParser, NumberTooWideForTheMimicByte) {
    // With 300 records, 256 lies inside the table, so the refusal can come only from the byte
    // limit. In a table of 16 it would be reported as obsolete instead.
    table<feature_info> t(parse_feature_line, 300);
    EXPECT_EQ(t.parse("N:255:最後"), 0);
    EXPECT_EQ(t.parse("N:256:外"), info_error_syntax);
}

// E: is accepted without storing anything that is checked here. M is limited to 0..255 and W to
// 0..65535, and each limit is tested on both sides so that a value cannot wrap silently into its
// field.
TEST(FeatureParser, FieldLines) {
    table<feature_info> t(parse_feature_line);
    ASSERT_EQ(t.parse_all({"N:1:扉", "M:5", "W:19", "E:ignored"}), 0);
    EXPECT_EQ(t[1].mimic, 5);
    EXPECT_EQ(t[1].priority, 19);

    expect_results<feature_info>(parse_feature_line, "N:1:x", {
        {"M:255", 0}, {"M:256", info_error_syntax}, {"M:-1", info_error_syntax},
        {"M:", info_error_syntax}, {"M:x", info_error_syntax},
        {"W:65535", 0}, {"W:65536", info_error_syntax}, {"W:-3", info_error_syntax},
        {"W:", info_error_syntax}, {"X:1", info_error_undefined}, {"D:text", info_error_undefined},
    });
}

// A glyph line fills three states. One pair is copied to all three; LIT keeps the character and
// derives two more colours, so w gives 1, 11, 2 and u gives 7, 15, 4. Three pairs set each state
// by itself, where '*' after w gives 11 and '-' gives 1. In "G:::D" the glyph is itself a colon,
// so the character must be taken by position and not by splitting at colons.
TEST(FeatureParser, GlyphForms) {
    struct {
        const char* line;
        uint8_t attr[3];
        char chars[3];
    } cases[] = {
        {"G:#:w", {1, 1, 1}, {'#', '#', '#'}},
        {"G:#:w:LIT", {1, 11, 2}, {'#', '#', '#'}},
        {"G:.:u:LIT", {7, 15, 4}, {'.', '.', '.'}},
        {"G:.:w:.:y:.:-", {1, 11, 1}, {'.', '.', '.'}},
        {"G:.:w:,:*:;:R", {1, 11, 12}, {'.', ',', ';'}},
        {"G:::D", {8, 8, 8}, {':', ':', ':'}},
    };
    for (const auto& c : cases) {
        table<feature_info> t(parse_feature_line);
        ASSERT_EQ(t.parse("N:1:x"), 0);
        ASSERT_EQ(t.parse(c.line), 0) << c.line;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(t[1].attr[i], c.attr[i]) << c.line << " state " << i;
            EXPECT_EQ(t[1].char_[i], c.chars[i]) << c.line << " state " << i;
        }
    }
}

// A line must match one of the three forms to its last byte: LI and LITE are both refused, and so
// is a second '-' at the end. This is stricter than the G: lines of kinds and races, which stop
// reading after the colour letter.
TEST(FeatureParser, BadGlyphs) {
    expect_results<feature_info>(parse_feature_line, "N:1:x", {
        {"G:#", info_error_syntax},          {"G:", info_error_syntax},
        {"G:#:", info_error_syntax},         {"G:#:q", info_error_syntax},
        {"G:#w", info_error_syntax},         {"G:#:wLIT", info_error_syntax},
        {"G:#:w:", info_error_syntax},       {"G:#:w:LI", info_error_syntax},
        {"G:#:w:LITE", info_error_syntax},   {"G:#:w:.:y:.:", info_error_syntax},
        {"G:#:w:.:y:.:--", info_error_syntax}, {"G:#:w:.:q:.:-", info_error_syntax},
        {"G:#:w:.:y:.:q", info_error_syntax}, {"G:#:w:.;y:.:-", info_error_syntax},
    });
}

// ---- k_info -------------------------------------------------------------------

TEST(KindParser, NameAndFlavour) {
    // The part after the second colon is optional. When present it goes to the name buffer, which
    // is why text_bytes stays 0, and when absent its offset stays 0.
    table<kind_info> t(parse_object_kind_line);
    ASSERT_EQ(t.parse("N:3:薬:*syllables*"), 0);
    EXPECT_EQ(t.name(t[3].name), "薬");
    EXPECT_EQ(t.name(t[3].flavour_text), "*syllables*");
    ASSERT_EQ(t.parse("N:4:剣"), 0);
    EXPECT_EQ(t.name(t[4].name), "剣");
    EXPECT_EQ(t[4].flavour_text, 0u);
    EXPECT_EQ(t.header.text_bytes, 0u);
}

// The name before the flavour must not be empty; the record is current by then.
TEST(KindParser, EmptyNameBeforeFlavour) {
    table<kind_info> t(parse_object_kind_line);
    EXPECT_EQ(t.parse("N:3::色"), info_error_syntax);
    EXPECT_EQ(info_last_record, 3);
    // Building u resets the shared record number to -1, so the 5 read back below was set by this
    // line and is not left over from t.
    table<kind_info> u(parse_object_kind_line);
    EXPECT_EQ(u.parse("N:5:"), info_error_syntax);
    EXPECT_EQ(info_last_record, 5);
}

TEST(KindParser, FieldLines) {
    table<kind_info> t(parse_object_kind_line);
    // The values differ within each line so that swapped fields would show. P: runs armour class,
    // dice, to-hit, to-damage, to-armour. The two D: lines are joined with nothing between them,
    // and the one starting with '$' is left out.
    ASSERT_EQ(t.parse_all({"N:1:鎧", "G:(:U", "I:37:2:-3", "W:12:4:250:900", "P:8:1d3:-1:0:12",
                           "E:plain", "D:堅い", "D:$skipped", "D:革"}), 0);
    const kind_info& k = t[1];
    EXPECT_EQ(k.char_, '(');
    EXPECT_EQ(k.attr, 15);
    EXPECT_EQ(k.tval, 37);
    EXPECT_EQ(k.sval, 2);
    EXPECT_EQ(k.pval, -3);
    EXPECT_EQ(k.level, 12);
    EXPECT_EQ(k.extra, 4);
    EXPECT_EQ(k.weight, 250);
    EXPECT_EQ(k.cost, 900);
    EXPECT_EQ(k.ac, 8);
    EXPECT_EQ(k.dice, 1);
    EXPECT_EQ(k.sides, 3);
    EXPECT_EQ(k.to_h, -1);
    EXPECT_EQ(k.to_d, 0);
    EXPECT_EQ(k.to_a, 12);
    EXPECT_EQ(t.text(k.text), "堅い革");
}

TEST(KindParser, BadFields) {
    // Each number is held to the width of its field: 256 is too much for a byte, 40000 for a
    // signed 16-bit value and 3000000000 for a signed 32-bit one. The largest cost, 2147483647,
    // must still pass. A missing field is the same syntax error as a bad one.
    expect_results<kind_info>(parse_object_kind_line, "N:1:x", {
        {"G:!:z", info_error_syntax},    {"G:!", info_error_syntax},      {"G:!:", info_error_syntax},
        {"G:!:dd", 0},  // what follows the colour letter is not read
        {"I:70:5", info_error_syntax},   {"I:a:5:0", info_error_syntax},
        {"I:256:0:0", info_error_syntax}, {"I:-1:0:0", info_error_syntax}, {"I:1:1:40000", info_error_syntax},
        {"W:5:0:30", info_error_syntax},  {"W:256:0:30:1", info_error_syntax},
        {"W:5:0:40000:1", info_error_syntax}, {"W:5:0:30:3000000000", info_error_syntax},
        {"W:5:0:30:2147483647", 0},
        {"P:0:2x5:0:0:0", info_error_syntax}, {"P:0:2d5:0:0", info_error_syntax},
        {"P:0:2d256:0:0:0", info_error_syntax}, {"P:0:2d5:0:0:99999", info_error_syntax},
        {"Q:1", info_error_undefined},   {"C:1:1:1:1", info_error_undefined},
    });
    table<kind_info> t(parse_object_kind_line);
    // The line is well formed, so the missing record is what is reported.
    EXPECT_EQ(t.parse("I:1:1:1"), info_error_no_record);
}

TEST(KindParser, AllocationPairs) {
    // Up to four pairs of depth and rarity, parted by colons. A rarity that is left out or given
    // as 0 is stored as 1: "0/2:39/100:7/0:8" gives depths 0, 39, 7, 8 and chances 2, 100, 1, 1.
    // Pairs that the line does not reach keep chance 0, which tells them apart from a given depth
    // of 0.
    struct {
        const char* line;
        int result;
        uint8_t depth[4];
        uint8_t chance[4];
    } cases[] = {
        {"A:5:10/3", 0, {5, 10, 0, 0}, {1, 3, 0, 0}},
        {"A:0/2:39/100:7/0:8", 0, {0, 39, 7, 8}, {2, 100, 1, 1}},
        {"A:5/2:40", info_error_syntax, {}, {}},
        {"A:1:2:3:4:5", info_error_syntax, {}, {}},  // the record has room for four
        {"A:-1", info_error_syntax, {}, {}},
        {"A:5/256", info_error_syntax, {}, {}},
        {"A:x", info_error_syntax, {}, {}},
        {"A:5/x", info_error_syntax, {}, {}},
        // After each number the rest of its pair is not read; a '/' anywhere
        // before the next ':' starts the rarity.
        {"A:5x", 0, {5, 0, 0, 0}, {1, 0, 0, 0}},
        {"A:5x:10y/3z:7", 0, {5, 10, 7, 0}, {1, 3, 1, 0}},
        {"A:5x/2:9", 0, {5, 9, 0, 0}, {2, 1, 0, 0}},
        {"A:5/0x", 0, {5, 0, 0, 0}, {1, 0, 0, 0}},
        {"A:", 0, {}, {}},
        {"A:12:", 0, {12, 0, 0, 0}, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        table<kind_info> t(parse_object_kind_line);
        ASSERT_EQ(t.parse("N:1:x"), 0);
        ASSERT_EQ(t.parse(c.line), c.result) << c.line;
        // A refused line may have stored some pairs before the error, so only accepted lines have
        // their record compared.
        if (c.result != 0) continue;
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(t[1].alloc_depth[i], c.depth[i]) << c.line << " pair " << i;
            EXPECT_EQ(t[1].alloc_chance[i], c.chance[i]) << c.line << " pair " << i;
        }
    }
}

TEST(KindParser, FlagTokens) {
    table<kind_info> t(parse_object_kind_line);
    // Flags add up over several F: lines. Bars, spaces and empty tokens are skipped, so an empty
    // F: line is accepted and changes nothing.
    ASSERT_EQ(t.parse_all({"N:1:x", "F:SLAY_EVIL | BRAND_FIRE", "F:", "F:  |ACTIVATE|  "}), 0);
    EXPECT_EQ(t[1].flags1, (1u << 17) | (1u << 30));
    EXPECT_EQ(t[1].flags3, 1u << 24);
    EXPECT_EQ(t.parse("F:SLAY_EVIL | SLAY_EVLI | BRAND_COLD"), info_error_bad_flag);
    EXPECT_STREQ(info_parse_message, "未知のアイテム・フラグ 'SLAY_EVLI'。");
    // BRAND_COLD is bit 31 and stands after the misspelt token, so it must not have been set.
    EXPECT_EQ(t[1].flags1 & (1u << 31), 0u);  // the line stops at the first refusal
    // Names are exact.
    EXPECT_EQ(t.parse("F:slay_evil"), info_error_bad_flag);
    EXPECT_EQ(t.parse("F:SLAY_EVIL_"), info_error_bad_flag);
}

// A trail byte of 0x7C ('|') must not cut a pair, so the message shows the token whole.
TEST(KindParser, UnknownFlagWithDoubleByteText) {
    table<kind_info> t(parse_object_kind_line);
    ASSERT_EQ(t.parse("N:1:x"), 0);
    const std::string token = "\x83\x7C" "X";  // a pair whose second byte is '|'
    EXPECT_EQ(t.parse("F:" + token), info_error_bad_flag);
    EXPECT_EQ(std::string(info_parse_message), "未知のアイテム・フラグ '" + token + "'。");
}

TEST(KindParser, Activations) {
    // A value is looked up as a name first and otherwise read as a number from its leading digits,
    // so 17x gives 17. Zero, negative and overflowing numbers are refused and leave the activation
    // at 0, while 300 is stored as given.
    struct {
        const char* line;
        int result;
        int32_t code;
    } cases[] = {
        {"U:SUNLIGHT", 0, 1}, {"U:BA_COLD_300", 0, 17}, {"U:DETECT_MONSTERS", 0, 92},
        {"U:17", 0, 17},      {"U:300", 0, 300},
        {"U:NOPE", info_error_bad_flag, 0}, {"U:0", info_error_bad_flag, 0},
        {"U:-4", info_error_bad_flag, 0},   {"U:17x", 0, 17}, {"U:17abc", 0, 17},
        {"U:", info_error_bad_flag, 0},     {"U:sunlight", info_error_bad_flag, 0},
        {"U:99999999999", info_error_bad_flag, 0},
    };
    for (const auto& c : cases) {
        table<kind_info> t(parse_object_kind_line);
        ASSERT_EQ(t.parse("N:1:x"), 0);
        EXPECT_EQ(t.parse(c.line), c.result) << c.line;
        EXPECT_EQ(t[1].activation, c.code) << c.line;
        if (c.result != 0) {
            // Adding 2 steps over "U:", so the message must quote the whole value as written, even
            // when it is empty.
            EXPECT_EQ(std::string(info_parse_message), std::string("未知の発動・フラグ '") + (c.line + 2) + "'。");
        }
    }
}

TEST(KindParser, FullTextBufferIsError7) {
    table<kind_info> t(parse_object_kind_line);
    ASSERT_EQ(t.parse("N:1:x"), 0);
    // The line has to fit in info_line_size, or parse would shorten it and the count below would
    // change.
    const std::string line = "D:" + std::string(1000, 'a');
    int result = 0;
    int lines = 0;
    // The bound of 200 ends the loop if the buffer is never reported full.
    while (result == 0 && lines < 200) {
        result = t.parse(line);
        lines++;
    }
    EXPECT_EQ(result, info_error_no_room);
    // After 122 lines the buffer holds 122,000 characters and the next thousand no longer fits.
    // The number follows from info_text_room, so changing that size changes it too.
    EXPECT_EQ(lines, 123);
}

// ---- a_info -------------------------------------------------------------------

TEST(ArtifactParser, RecordLines) {
    table<artifact_info> t(parse_artifact_line);
    // The second N:2 adds to the name of the current record instead of starting a new one. The F:
    // and U: lines after it still go to record 2.
    ASSERT_EQ(t.parse_all({"N:2:『炎", "N:2:の剣』", "I:23:4:2", "W:30:12:150:40000",
                           "P:0:3d5:8:9:10", "F:SPEED | RES_FIRE", "U:BO_FIRE", "D:熱い", "E:x"}), 0);
    const artifact_info& a = t[2];
    EXPECT_EQ(t.name(a.name), "『炎の剣』");
    // The F: line names none of these four flags. The N: line sets bits 20 to 23 by itself, so
    // every artifact parsed here has them.
    EXPECT_EQ(a.flags3, 0xFu << 20);  // IGNORE_ACID .. IGNORE_COLD
    EXPECT_EQ(a.tval, 23);
    EXPECT_EQ(a.sval, 4);
    EXPECT_EQ(a.pval, 2);
    EXPECT_EQ(a.level, 30);
    EXPECT_EQ(a.rarity, 12);
    EXPECT_EQ(a.weight, 150);
    EXPECT_EQ(a.cost, 40000);
    EXPECT_EQ(a.dice, 3);
    EXPECT_EQ(a.sides, 5);
    EXPECT_EQ(a.to_a, 10);
    EXPECT_EQ(a.flags1, 1u << 11);
    EXPECT_EQ(a.flags2, 1u << 18);
    EXPECT_EQ(a.activation, 6);
    EXPECT_EQ(t.text(a.text), "熱い");
    // Repeating the current number is allowed, but going back is not.
    EXPECT_EQ(t.parse("N:1:戻る"), info_error_out_of_order);
}

TEST(ArtifactParser, BadFields) {
    // G: and A: lines belong to kinds and are undefined for artifacts, although both parsers share
    // the I:, W:, P:, F: and U: forms.
    expect_results<artifact_info>(parse_artifact_line, "N:1:x", {
        {"W:30:12:150", info_error_syntax}, {"W:30:256:150:1", info_error_syntax},
        {"I:1:2", info_error_syntax},       {"P:1:1d1:1:1", info_error_syntax},
        {"U:NOPE", info_error_bad_flag},    {"G:x:w", info_error_undefined},
        {"A:5", info_error_undefined},
    });
    table<artifact_info> t(parse_artifact_line);
    ASSERT_EQ(t.parse("N:1:x"), 0);
    EXPECT_EQ(t.parse("F:IGNORE_WATER"), info_error_bad_flag);
    // The message speaks of artifacts where the kind parser speaks of items, so each parser must
    // pass its own wording to the flag search.
    EXPECT_STREQ(info_parse_message, "未知の伝説のアイテム・フラグ 'IGNORE_WATER'。");
}

// ---- e_info -------------------------------------------------------------------

TEST(EgoParser, RecordLines) {
    table<ego_info> t(parse_ego_line);
    // The third W: number, 99999, is accepted though it would not fit 16 bits; no field here
    // receives it. C: gives the four maxima as signed bytes in the order to-hit, to-damage,
    // to-armour, pval, and the values include both ends, 127 and -128.
    ASSERT_EQ(t.parse_all({"N:5:耐火の", "X:24:15", "W:10:4:99999:700", "C:5:-3:127:-128",
                           "F:RES_FIRE | IGNORE_FIRE", "U:RESIST_FIRE", "E:x", "N:2:先の"}), 0);
    const ego_info& e = t[5];
    EXPECT_EQ(t.name(e.name), "耐火の");
    EXPECT_EQ(e.slot, 24);
    EXPECT_EQ(e.rating, 15);
    EXPECT_EQ(e.level, 10);
    EXPECT_EQ(e.rarity, 4);
    EXPECT_EQ(e.cost, 700);
    EXPECT_EQ(e.max_to_h, 5);
    EXPECT_EQ(e.max_to_d, -3);
    EXPECT_EQ(e.max_to_a, 127);
    EXPECT_EQ(e.max_pval, -128);
    EXPECT_EQ(e.flags2, 1u << 18);
    EXPECT_EQ(e.flags3, 1u << 22);
    EXPECT_EQ(e.activation, 59);
    EXPECT_EQ(t.name(t[2].name), "先の");  // e numbers may come in any order
}

TEST(EgoParser, BadFields) {
    // C:128 is one above the signed byte range. D: lines are undefined for egos, which unlike
    // kinds and artifacts take no description.
    expect_results<ego_info>(parse_ego_line, "N:1:x", {
        {"X:24", info_error_syntax},        {"X:256:0", info_error_syntax},
        {"W:10:4:1", info_error_syntax},    {"W:10:4:1:3000000000", info_error_syntax},
        {"C:128:0:0:0", info_error_syntax}, {"C:0:0:0", info_error_syntax},
        {"D:text", info_error_undefined},   {"I:1:1:1", info_error_undefined},
    });
    table<ego_info> t(parse_ego_line);
    // A negative number is outside the table and gets the same code as one that is too large.
    EXPECT_EQ(t.parse("N:-1:負"), info_error_obsolete);
    ASSERT_EQ(t.parse("N:1:x"), 0);
    EXPECT_EQ(t.parse("F:BRAND_MUD"), info_error_bad_flag);
    EXPECT_STREQ(info_parse_message, "未知の名のあるアイテム・フラグ 'BRAND_MUD'。");
}

// ---- r_info -------------------------------------------------------------------

TEST(RaceParser, RecordLines) {
    table<race_info> t(parse_monster_race_line);
    // Flag names may be parted by spaces alone, as the second F: line shows. The three spells of
    // the S: line land in three different words, flags4, flags5 and flags6, and 1_IN_3 is kept as
    // a percentage, 100 / 3 = 33.
    ASSERT_EQ(t.parse_all({"N:7:灰色の", "N:7:狼", "E:Grey wolf", "G:C:s", "I:120:10d12:30:40:-5",
                           "W:12:2:0:90", "D:群れで", "D:$skipped", "D:狩る", "F:ANIMAL | FRIENDS",
                           "F:CAN_SWIM WILD_WOOD DROP_CORPSE", "S:1_IN_3 | BLINK | BR_FIRE | BO_COLD"}), 0);
    const race_info& r = t[7];
    EXPECT_EQ(t.name(r.name), "灰色の狼");
    EXPECT_EQ(t.name(r.english_name), "Grey wolf");
    EXPECT_EQ(t.text(r.text), "群れで狩る");
    EXPECT_EQ(r.char_, 'C');
    EXPECT_EQ(r.attr, 2);
    EXPECT_EQ(r.speed, 120);
    EXPECT_EQ(r.hit_dice, 10);
    EXPECT_EQ(r.hit_sides, 12);
    EXPECT_EQ(r.hearing, 30);
    EXPECT_EQ(r.armour, 40);
    EXPECT_EQ(r.sleep, -5);
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.rarity, 2);
    EXPECT_EQ(r.extra, 0);
    EXPECT_EQ(r.exp, 90);
    EXPECT_EQ(r.flags1, 1u << 13);
    EXPECT_EQ(r.flags3, 1u << 7);
    EXPECT_EQ(r.flags7, 1u << 1);
    EXPECT_EQ(r.flags8, 1u << 6);
    EXPECT_EQ(r.flags9, 1u << 0);
    EXPECT_EQ(r.flags4, 1u << 10);
    EXPECT_EQ(r.flags5, 1u << 19);
    EXPECT_EQ(r.flags6, 1u << 4);
    EXPECT_EQ(r.spell_freq, 33);
    EXPECT_EQ(r.spell_freq2, 33);
}

// The English name goes to the name buffer; the text buffer stays empty.
TEST(RaceParser, EnglishNameInTheNameBuffer) {
    table<race_info> t(parse_monster_race_line);
    ASSERT_EQ(t.parse_all({"N:1:鼠", "E:Rat"}), 0);
    EXPECT_EQ(t.header.text_bytes, 0u);
    EXPECT_EQ(t.name(t[1].english_name), "Rat");
}

// A repeated N: number continues the name even after an E: line added another.
TEST(RaceParser, RepeatedNumberAfterEnglishName) {
    table<race_info> t(parse_monster_race_line);
    // Both names share one buffer, so after the first E: line the end of the buffer belongs to
    // "Giant". Adding there blindly would join the new part to the wrong name; each name must
    // still read as one string from its own offset. The space in "E: frog" is kept.
    ASSERT_EQ(t.parse_all({"N:5:大", "E:Giant", "N:5:蛙", "E: frog"}), 0);
    EXPECT_EQ(t.name(t[5].name), "大蛙");
    EXPECT_EQ(t.name(t[5].english_name), "Giant frog");
}

TEST(RaceParser, BadFields) {
    // Sleep is limited to a signed 16-bit value and experience to a signed 32-bit one, so
    // 2147483648 is one too many. Text after the colour letter is ignored, as for kinds.
    expect_results<race_info>(parse_monster_race_line, "N:1:x", {
        {"G:C:x", info_error_syntax},               {"I:110:1d1:20:0", info_error_syntax},
        {"G:C:s:extra", 0},
        {"I:256:1d1:20:0:0", info_error_syntax},    {"I:110:1x1:20:0:0", info_error_syntax},
        {"I:110:1d1:20:0:40000", info_error_syntax}, {"I:110:1d256:20:0:0", info_error_syntax},
        {"W:1:1:0", info_error_syntax},             {"W:1:1:0:2147483648", info_error_syntax},
        {"W:1:1:40000:1", info_error_syntax},       {"U:SUNLIGHT", info_error_undefined},
        {"X:1", info_error_undefined},
    });
}

TEST(RaceParser, Blows) {
    // A blow is method, effect and dice, with the last two optional. An empty effect is code 0, so
    // GAZE::1d4 gives 17, 0, 1, 4. Either side of the 'd' may be missing: "5" means 5 dice with 0
    // sides and "d4" means 0 dice with 4 sides.
    struct {
        const char* line;
        int result;
        race_blow blow;
    } cases[] = {
        {"B:INSULT", 0, {22, 0, 0, 0}},
        {"B:HIT:HURT:2d6", 0, {1, 1, 2, 6}},
        {"B:BITE:POISON", 0, {6, 2, 0, 0}},
        {"B:HIT:HURT:", 0, {1, 1, 0, 0}},
        {"B:HIT:HURT:5", 0, {1, 1, 5, 0}},
        {"B:HIT:HURT:d4", 0, {1, 1, 0, 4}},
        {"B:GAZE::1d4", 0, {17, 0, 1, 4}},
        {"B:SHOW:EXP_VAMP:255d255", 0, {24, 31, 255, 255}},
        {"B:NOPE:HURT:1d1", info_error_syntax, {}},
        {"B::HURT:1d1", info_error_syntax, {}},  // no method is no blow
        {"B:", info_error_syntax, {}},
        {"B:HIT:NOPE:1d1", info_error_syntax, {}},
        {"B:hit", info_error_syntax, {}},
        {"B:HIT:HURT:2d256", info_error_syntax, {}},
        {"B:HIT:HURT:xd4", info_error_syntax, {}},
        {"B:HIT:HURT:1d4x", 0, {1, 1, 1, 4}},  // what follows the sides is not read
        {"B:HIT:HURT:2x", 0, {1, 1, 2, 0}},
        {"B:HIT:HURT:-1d4", info_error_syntax, {}},
    };
    for (const auto& c : cases) {
        table<race_info> t(parse_monster_race_line);
        ASSERT_EQ(t.parse("N:1:x"), 0);
        ASSERT_EQ(t.parse(c.line), c.result) << c.line;
        const race_blow& b = t[1].blows[0];
        // A refused line must leave the slot untouched even if its method was good:
        // "B:HIT:NOPE:1d1" has a known method, yet method stays 0.
        EXPECT_EQ(b.method, c.result == 0 ? c.blow.method : 0) << c.line;
        EXPECT_EQ(b.effect, c.blow.effect) << c.line;
        EXPECT_EQ(b.dice, c.blow.dice) << c.line;
        EXPECT_EQ(b.sides, c.blow.sides) << c.line;
    }
}

TEST(RaceParser, FifthBlowIsRefused) {
    table<race_info> t(parse_monster_race_line);
    ASSERT_EQ(t.parse_all({"N:1:x", "B:HIT:HURT:1d1", "B:BITE:HURT:1d2", "B:CLAW:HURT:1d3",
                           "B:KICK:HURT:1d4"}), 0);
    // The record has four slots. Further blows are refused each time and must not overwrite the
    // last one, which is why its method and sides are read again below.
    EXPECT_EQ(t.parse("B:HIT:HURT:1d5"), info_error_syntax);
    EXPECT_EQ(t.parse("B:HIT:HURT:1d6"), info_error_syntax);
    EXPECT_EQ(t[1].blows[3].method, 4);
    EXPECT_EQ(t[1].blows[3].sides, 4);
    // The next race has its own four.
    ASSERT_EQ(t.parse_all({"N:2:y", "B:HIT:HURT:1d1"}), 0);
    EXPECT_EQ(t[2].blows[0].method, 1);
}

TEST(RaceParser, SpellFrequency) {
    // The stored value is 100 / n in whole numbers, so 1_IN_7 gives 14 and 1_IN_100 gives 1. From
    // 101 on the result would be 0, so such values are refused, as are zero, negative, missing and
    // overflowing ones. Both frequency fields get the same value.
    struct {
        const char* line;
        int result;
        uint8_t freq;
    } cases[] = {
        {"S:1_IN_3", 0, 33},  {"S:1_IN_1", 0, 100},  {"S:1_IN_100", 0, 1}, {"S:1_IN_7", 0, 14},
        {"S:1_IN_0", info_error_bad_flag, 0},   {"S:1_IN_-2", info_error_bad_flag, 0},
        {"S:1_IN_101", info_error_bad_flag, 0}, {"S:1_IN_", info_error_bad_flag, 0},
        {"S:1_IN_99999999999999", info_error_bad_flag, 0},
    };
    for (const auto& c : cases) {
        table<race_info> t(parse_monster_race_line);
        ASSERT_EQ(t.parse("N:1:x"), 0);
        EXPECT_EQ(t.parse(c.line), c.result) << c.line;
        EXPECT_EQ(t[1].spell_freq, c.freq) << c.line;
        EXPECT_EQ(t[1].spell_freq2, c.freq) << c.line;
        if (c.result != 0) {
            // Only the presence of the faulty token is checked here, not the full message.
            EXPECT_NE(std::strstr(info_parse_message, c.line + 2), nullptr) << c.line;
        }
    }
}

TEST(RaceParser, UnknownFlagsAreNamed) {
    table<race_info> t(parse_monster_race_line);
    ASSERT_EQ(t.parse("N:1:x"), 0);
    EXPECT_EQ(t.parse("F:EVIL | EVLI"), info_error_bad_flag);
    EXPECT_STREQ(info_parse_message, "未知のモンスター・フラグ 'EVLI'。");
    // The frequency before the misspelt spell is valid, so the message must name the second token.
    EXPECT_EQ(t.parse("S:1_IN_4 | BR_FIER"), info_error_bad_flag);
    EXPECT_STREQ(info_parse_message, "未知のモンスター・フラグ 'BR_FIER'。");
    // Race flags and spells are separate vocabularies.
    EXPECT_EQ(t.parse("F:BLINK"), info_error_bad_flag);
    EXPECT_EQ(t.parse("S:EVIL"), info_error_bad_flag);
}

// ---- v_info -------------------------------------------------------------------

TEST(VaultParser, RecordLines) {
    table<vault_info> t(parse_vault_line);
    // The X: line gives type, rating, height and width. Rows are stored end to end without a
    // separator, so the width is what divides the text into rows again: 2 rows of 3 make 6 bytes.
    ASSERT_EQ(t.parse_all({"N:1:小部屋", "X:7:10:2:3", "D:#$#", "D:# #"}), 0);
    EXPECT_EQ(t.name(t[1].name), "小部屋");
    EXPECT_EQ(t.text(t[1].text), "#$## #");  // '$' is a map byte here
    EXPECT_EQ(t[1].type, 7);
    EXPECT_EQ(t[1].rating, 10);
    EXPECT_EQ(t[1].height, 2);
    EXPECT_EQ(t[1].width, 3);
    expect_results<vault_info>(parse_vault_line, "N:1:x", {
        {"X:7:10:2", info_error_syntax}, {"X:7:10:256:3", info_error_syntax},
        {"X:7:-1:2:3", info_error_syntax}, {"F:x", info_error_undefined},
    });
    // The helper above built tables of its own and left the shared record number at 1. This
    // table's record is also 1, so the repeated number is refused either way.
    EXPECT_EQ(t.parse("N:1:again"), info_error_out_of_order);
}

// A map must have the rows and columns its X line gives, checked when its
// record ends: at the next N: line, or at the end of the file, so that a
// short map never runs into the next vault's and is reported at its line.
TEST(VaultParser, MapRowsMatchTheSize) {
    struct {
        const char* text;
        int result;
        int line;   // where the reading stopped
        int record; // the vault reported
    } cases[] = {
        {"N:0:a\nX:7:1:2:3\nD:###\nD:#.#\nN:1:b\nX:7:1:1:2\nD:##\n", 0, 7, 1},
        // X after the rows is read as well.
        {"N:0:a\nD:###\nD:#.#\nX:7:1:2:3\n", 0, 4, 0},
        // A short map in a middle record: reported at the next N: line.
        {"N:0:a\nX:7:1:3:3\nD:###\nD:#.#\nN:1:b\nX:7:1:1:2\nD:##\n", info_error_out_of_range, 5, 0},
        // A short last record: reported at the end of the file.
        {"N:0:a\nX:7:1:1:3\nD:###\nN:1:b\nX:7:1:2:2\nD:##\n# end\n", info_error_out_of_range, 7, 1},
        // A row too long, too short, or one row too many: at that row.
        {"N:0:a\nX:7:1:2:3\nD:####\nD:#.#\n", info_error_out_of_range, 3, 0},
        {"N:0:a\nX:7:1:2:3\nD:###\nD:#.\n", info_error_out_of_range, 4, 0},
        {"N:0:a\nX:7:1:1:3\nD:###\nD:#.#\n", info_error_out_of_range, 4, 0},
        // Rows that disagree, found when the X line comes after them.
        {"N:0:a\nD:###\nD:#.\nX:7:1:2:3\n", info_error_out_of_range, 4, 0},
        // Rows without an X line, and an X line without rows.
        {"N:0:a\nD:###\nN:1:b\n", info_error_out_of_range, 3, 0},
        {"N:0:a\nX:7:1:1:3\n", info_error_out_of_range, 2, 0},
        // A record with neither is no map at all.
        {"N:0:a\nN:1:b\nX:7:1:1:1\nD:#\n", 0, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // fmemopen takes a non-const buffer, so the literal is copied into a string that outlives
        // the stream.
        std::string copy = c.text;
        FILE* file = fmemopen(copy.data(), copy.size(), "r");
        ASSERT_NE(file, nullptr);
        table<vault_info> t(parse_vault_line);
        // A parser that sees single lines cannot tell that the last record is over, so the end
        // check is put in the header before the read.
        t.header.end_check = finish_vault_record;
        char line[info_line_size];
        int result = read_info_text_file(file, line, &t.header, parse_vault_line);
        std::fclose(file);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(info_line_number, c.line);
        EXPECT_EQ(info_last_record, c.record);
    }
}

// ---- m_info -------------------------------------------------------------------

TEST(MagicParser, RecordLines) {
    table<magic_info> t(parse_class_magic_line, magic_info_count);
    // R:1:2 selects realm 1 and opens two spell rows, which the T: lines then fill from 0. The
    // flags field is hexadecimal, so 1a is 26.
    ASSERT_EQ(t.parse_all({"N:1", "I:SPELL:INT:1a:1:300", "R:1:2", "T:1:1:22:4", "T:99:0:0:0",
                           "N:2", "I:PRAYER:WIS:0:3:350", "R:0:16"}), 0);
    const magic_info& m = t[1];
    EXPECT_EQ(m.spell_type, 1u);
    EXPECT_EQ(m.spell_stat, 1u);
    EXPECT_EQ(m.spell_flags, 0x1au);
    EXPECT_EQ(m.spell_first, 1);
    EXPECT_EQ(m.spell_weight, 300);
    EXPECT_EQ(m.spells[1][0].level, 1);
    EXPECT_EQ(m.spells[1][0].fail, 22);
    EXPECT_EQ(m.spells[1][0].exp, 4);
    EXPECT_EQ(m.spells[1][1].level, 99);
    // Realm 0 had no R: line, so its rows keep their zeros.
    EXPECT_EQ(m.spells[0][0].level, 0);
    EXPECT_EQ(t[2].spell_type, 2u);
    EXPECT_EQ(t[2].spell_stat, 2u);
    // An N: line holds just a number in this table, so nothing is added to the name buffer.
    EXPECT_EQ(t.header.name_bytes, 0u);
}

TEST(MagicParser, TypeAndStatNames) {
    // Unknown type or stat names count as bad flags, missing or malformed fields as syntax errors.
    // The flags may use all 32 bits: ffffffff passes, while 100000000 needs 33 bits and fails. In
    // the refused I:SPELL:LUCK case the type stays 0 although SPELL is known, so nothing is stored
    // until the line has been read.
    struct {
        const char* line;
        int result;
        uint32_t type;
        uint32_t stat;
    } cases[] = {
        {"I:NONE:STR:0:1:1", 0, 0, 0},     {"I:OTHER:CHR:0:1:1", 0, 3, 5},
        {"I:SPELL:CON:ffffffff:1:1", 0, 1, 4},
        {"I:MAGIC:INT:0:1:1", info_error_bad_flag, 0, 0}, {"I:SPELL:LUCK:0:1:1", info_error_bad_flag, 0, 0},
        {"I:SPELL", info_error_syntax, 0, 0},      {"I:SPELL:INT", info_error_syntax, 0, 0},
        {"I:SPELL:INT:0:1", info_error_syntax, 0, 0}, {"I:SPELL:INT:g:1:1", info_error_syntax, 0, 0},
        {"I:SPELL:INT:100000000:1:1", info_error_syntax, 0, 0},
    };
    for (const auto& c : cases) {
        table<magic_info> t(parse_class_magic_line, magic_info_count);
        ASSERT_EQ(t.parse("N:3"), 0);
        EXPECT_EQ(t.parse(c.line), c.result) << c.line;
        EXPECT_EQ(t[3].spell_type, c.type) << c.line;
        EXPECT_EQ(t[3].spell_stat, c.stat) << c.line;
    }
}

TEST(MagicParser, SpellRows) {
    {
        table<magic_info> t(parse_class_magic_line, magic_info_count);
        EXPECT_EQ(t.parse_all({"N:1", "T:1:1:1:1"}), info_error_syntax);  // before any R
    }
    {
        table<magic_info> t(parse_class_magic_line, magic_info_count);
        EXPECT_EQ(t.parse_all({"N:1", "R:1:0", "T:1:1:1:1"}), info_error_syntax);  // count 0
    }
    {
        table<magic_info> t(parse_class_magic_line, magic_info_count);
        // Record 1 still had 15 free rows, but a new N: line closes them. Without that the second
        // T: line would be accepted for a class that never chose a realm.
        EXPECT_EQ(t.parse_all({"N:1", "R:0:16", "T:1:1:1:1", "N:2", "T:1:1:1:1"}), info_error_syntax);
    }
    table<magic_info> t(parse_class_magic_line, magic_info_count);
    ASSERT_EQ(t.parse_all({"N:1", "R:0:16"}), 0);
    for (int i = 0; i < 16; i++) ASSERT_EQ(t.parse("T:" + std::to_string(i + 1) + ":2:3:4"), 0) << i;
    // All 16 rows of the realm are used, so another one would run past the array; the last row is
    // read again to show that it was kept.
    EXPECT_EQ(t.parse("T:17:2:3:4"), info_error_syntax);
    EXPECT_EQ(t[1].spells[0][15].level, 16);
    // The realm must be 0 or 1, as the record holds two sets of spells, and the row count must be
    // given.
    expect_results<magic_info>(parse_class_magic_line, "N:1", {
        {"R:2:1", info_error_syntax}, {"R:-1:1", info_error_syntax}, {"R:0", info_error_syntax},
        {"X:1", info_error_undefined},
    });
    table<magic_info> u(parse_class_magic_line, magic_info_count);
    EXPECT_EQ(u.parse_all({"N:1", "R:0:4", "T:1:2:3"}), info_error_syntax);
    EXPECT_EQ(u.parse("T:256:2:3:4"), info_error_syntax);
    // The table has six classes, numbered 0 to 5, so 6 falls outside it.
    EXPECT_EQ(u.parse("N:6"), info_error_obsolete);
    EXPECT_EQ(u.parse("N:1"), info_error_out_of_order);
}

// ---- Every name of every table ------------------------------------------------

TEST(FlagTables, EveryObjectFlagNameSetsItsFirstPlace) {
    for (const auto& row : object_flag_names) {
        for (const char* name : row) {
            // A name that stands in several places is expected at its first one, since that is
            // where the search in the parser stops.
            const flag_position at = first_place(object_flag_names, name);
            uint32_t expected[4] = {};
            expected[at.row] = 1u << at.bit;

            table<kind_info> k(parse_object_kind_line);
            ASSERT_EQ(k.parse_all({"N:1:x", std::string("F:") + name}), 0) << name;
            EXPECT_EQ(k[1].flags1, expected[0]) << name;
            // All four words are compared, so a name that also set a bit in a wrong word would be
            // noticed.
            EXPECT_EQ(k[1].flags2, expected[1]) << name;
            EXPECT_EQ(k[1].flags3, expected[2]) << name;
            EXPECT_EQ(k[1].flags4, expected[3]) << name;

            table<artifact_info> a(parse_artifact_line);
            ASSERT_EQ(a.parse_all({"N:1:x", std::string("F:") + name}), 0) << name;
            EXPECT_EQ(a[1].flags1, expected[0]) << name;
            // The artifact's own N: line already set bits 20 to 23. They are combined with OR
            // because some of the names tested are those very bits.
            EXPECT_EQ(a[1].flags3, expected[2] | 0xFu << 20) << name;

            table<ego_info> e(parse_ego_line);
            ASSERT_EQ(e.parse_all({"N:1:x", std::string("F:") + name}), 0) << name;
            // Artifacts are checked on words 1 and 3 and egos on words 2 and 4, so a mix-up in
            // either half shows in one of them.
            EXPECT_EQ(e[1].flags2, expected[1]) << name;
            EXPECT_EQ(e[1].flags4, expected[3]) << name;
        }
    }
    // Shared filler names go to their first place.
    EXPECT_TRUE(first_place(object_flag_names, "XXX1").row == 1 && first_place(object_flag_names, "XXX1").bit == 6);
    // XXX must resolve to row 3, bit 15, the first of its places.
    EXPECT_TRUE(first_place(object_flag_names, "XXX").row == 3 && first_place(object_flag_names, "XXX").bit == 15);
}

TEST(FlagTables, EveryMonsterFlagNameSetsItsWord) {
    for (const auto& row : monster_flag_names) {
        for (const char* name : row) {
            // The row is not the word number here: monster_flag_words translates it, and row 3 for
            // example stands for flags7.
            const flag_position at = first_place(monster_flag_names, name);
            table<race_info> t(parse_monster_race_line);
            ASSERT_EQ(t.parse_all({"N:1:x", std::string("F:") + name}), 0) << name;
            const race_info& r = t[1];
            const uint32_t words[9] = {r.flags1, r.flags2, r.flags3, r.flags4, r.flags5,
                                       r.flags6, r.flags7, r.flags8, r.flags9};
            // Words are counted from 1 as in the field names, hence the w - 1. The words that hold
            // spells are compared too, and an F: name must not reach them unless the row table
            // says so.
            for (int w = 1; w <= 9; w++) {
                uint32_t expected = w == monster_flag_words[at.row] ? 1u << at.bit : 0;
                EXPECT_EQ(words[w - 1], expected) << name << " word " << w;
            }
        }
    }
    EXPECT_EQ(monster_flag_words[3], 7);
    EXPECT_EQ(monster_flag_words[5], 9);
}

TEST(FlagTables, EverySpellNameSetsItsWord) {
    for (const auto& row : monster_spell_flag_names) {
        for (const char* name : row) {
            const flag_position at = first_place(monster_spell_flag_names, name);
            table<race_info> t(parse_monster_race_line);
            ASSERT_EQ(t.parse_all({"N:1:x", std::string("S:") + name}), 0) << name;
            const race_info& r = t[1];
            const uint32_t spells[3] = {r.flags4, r.flags5, r.flags6};
            // Spell rows map straight on: row 0 is flags4, row 1 flags5 and row 2 flags6.
            for (int w = 0; w < 3; w++)
                EXPECT_EQ(spells[w], w == at.row ? 1u << at.bit : 0) << name << " spell word " << w;
            // Joining the other six words with OR shows in one test that a spell name touched none
            // of them.
            EXPECT_EQ(r.flags1 | r.flags2 | r.flags3 | r.flags7 | r.flags8 | r.flags9, 0u) << name;
        }
    }
}

TEST(FlagTables, EveryBlowMethodAndEffect) {
    // Starts at 1 because code 0 is no method, and a blow without a method is refused.
    for (int code = 1; code < blow_method_count; code++) {
        table<race_info> t(parse_monster_race_line);
        ASSERT_EQ(t.parse_all({"N:1:x", std::string("B:") + blow_method_names[code] + ":HURT:1d2"}), 0)
            << blow_method_names[code];
        EXPECT_EQ(t[1].blows[0].method, code);
    }
    // Starts at 0 because an empty effect is valid and has code 0.
    for (int code = 0; code < blow_effect_count; code++) {
        table<race_info> t(parse_monster_race_line);
        ASSERT_EQ(t.parse_all({"N:1:x", std::string("B:HIT:") + blow_effect_names[code] + ":1d2"}), 0)
            << blow_effect_names[code];
        EXPECT_EQ(t[1].blows[0].effect, code);
    }
}

TEST(FlagTables, EveryActivationName) {
    // The table ends with a row whose name is null. A name used by two rows with different codes
    // would fail here, because one name can give just one code.
    for (const activation_row* row = activation_table; row->name != nullptr; row++) {
        table<ego_info> t(parse_ego_line);
        ASSERT_EQ(t.parse_all({"N:1:x", std::string("U:") + row->name}), 0) << row->name;
        EXPECT_EQ(t[1].activation, row->code) << row->name;
    }
}

// ---- Through the reader -------------------------------------------------------

TEST(InfoParsers, WholeFileThroughTheReader) {
    const char text[] =
        "# races\n"
        "V:1.0.1\n"
        "N:1:鼠\n"
        "E:Rat\n"
        "G:r:u\n"
        "I:110:1d3:8:1:10\n"
        "W:1:1:0:1\n"
        "B:BITE:HURT:1d2\n"
        "F:ANIMAL|\tFRIENDS\n"
        "S:1_IN_5 | SHRIEK\n"
        "D:小さい。\n"
        "N:2:蛇\n"
        "F:ANIMAL | HISS\n";
    // The stream is opened for reading, so the text is not written to despite the cast. One is
    // subtracted to keep the closing zero byte out of the file.
    FILE* file = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    ASSERT_NE(file, nullptr);
    table<race_info> t(parse_monster_race_line);
    char line[info_line_size];
    int result = read_info_text_file(file, line, &t.header, parse_monster_race_line);
    std::fclose(file);
    EXPECT_EQ(result, info_error_bad_flag);
    EXPECT_EQ(info_line_number, 13);
    EXPECT_EQ(info_last_record, 2);
    EXPECT_STREQ(info_parse_message, "未知のモンスター・フラグ 'HISS'。");
    // Records finished before the error keep their contents. The S: line of race 1 gives 100 / 5 =
    // 20, and its tab after the bar parts flag names just as a space does.
    EXPECT_EQ(t.name(t[1].english_name), "Rat");
    EXPECT_EQ(t[1].flags1, 1u << 13);
    EXPECT_EQ(t[1].spell_freq, 20);
    EXPECT_EQ(t[1].flags4, 1u);
    EXPECT_EQ(t.text(t[1].text), "小さい。");
}
