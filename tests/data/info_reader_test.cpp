#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "support/ordinary_user.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// A small parser of the shape the real ones have, over kind records:
//   N:number:name   D:text   I:tval:sval   F:GOOD   (anything else: 6)
info_record_order test_order = info_record_order::rising;
int test_current = -1;

int test_parse_line(char* line, info_file_header* header) {
    auto* table = static_cast<kind_info*>(header->records);
    char* data = line + 2;
    if (line[0] == 'N') {
        char* name = nullptr;
        int r = begin_info_record(data, header, test_order, &test_current, &name);
        if (r != 0) return r;
        if (name && !add_info_name(&table[test_current].name, header, name)) {
            return info_error_no_room;
        }
        return 0;
    }
    if (test_current < 0) return info_error_no_record;
    kind_info& k = table[test_current];
    switch (line[0]) {
    case 'D':
        return add_info_text(&k.text, header, data) ? 0 : info_error_no_room;
    case 'I': {
        int tval, sval;
        if (std::sscanf(data, "%d:%d", &tval, &sval) != 2) return info_error_syntax;
        if (!store_info_value(&k.tval, tval) || !store_info_value(&k.sval, sval)) {
            return info_error_syntax;
        }
        return 0;
    }
    case 'F':
        if (std::strcmp(data, "GOOD") != 0) return info_error_bad_flag;
        k.flags1 |= 1;
        return 0;
    default:
        return info_error_undefined;
    }
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void set_mtime(const std::string& path, time_t seconds, long nanoseconds = 0) {
    timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The kind table of a header as plain values, for comparing two loads.
struct table_copy {
    std::string records; // the record block's bytes
    std::string names;
    std::string texts;
    bool operator==(const table_copy&) const = default;
};

table_copy copy_table(const info_file_header& h) {
    table_copy c;
    c.records.assign(static_cast<const char*>(h.records), h.record_count * h.codec->memory_size);
    if (h.names) c.names.assign(h.names, h.name_bytes);
    if (h.texts) c.texts.assign(h.texts, h.text_bytes);
    return c;
}

const char* kind_name(const info_file_header& h, int index) {
    return info_string(h.names, static_cast<const kind_info*>(h.records)[index].name);
}
const char* kind_text(const info_file_header& h, int index) {
    return info_string(h.texts, static_cast<const kind_info*>(h.records)[index].text);
}

// What a quit must say, checked inside a death test by the quit hook.
const char* expected_quit_text = nullptr;
std::vector<std::string> expected_messages;

void checking_quit_hook(const char* text) {
    bool ok = text && expected_quit_text && std::strcmp(text, expected_quit_text) == 0;
    int n = static_cast<int>(expected_messages.size());
    for (int i = 0; ok && i < n; i++) {
        ok = expected_messages[i] == message_text_by_age(n - 1 - i);
    }
    // _exit: nothing else runs in the child, leak checks included.
    _exit(ok ? 42 : 43);
}

class InfoReader : public testing::Test {
protected:
    void SetUp() override {
        root = tree.root();
        edit = tree.make_folder("edit");
        data = tree.make_folder("data");
        edit_dir = edit.data();
        data_dir = data.data();
        test_order = info_record_order::rising;
        test_current = -1;
        prepare_info_header(&header, 10, &kind_info_codec, test_parse_line);
    }

    void TearDown() override {
        release_info_tables(&header);
    }

    // Parses text as read_info_text_file does inside load_info_file.
    int parse(const std::string& text) {
        release_info_tables(&header);
        header.records = allocate_zeroed(header.record_count * sizeof(kind_info));
        header.names = static_cast<char*>(allocate_zeroed(info_name_room));
        header.names_allocated = info_name_room;
        header.texts = static_cast<char*>(allocate_zeroed(info_text_room));
        header.texts_allocated = info_text_room;
        test_current = -1;
        std::string copy = text;
        FILE* f = fmemopen(copy.data(), copy.size(), "r");
        int r = read_info_text_file(f, line, &header, test_parse_line);
        std::fclose(f);
        return r;
    }

    // Loads k_test, asking for the name and text buffers unless told not to.
    int load(bool with_names = true, bool with_texts = true) {
        void* records = nullptr;
        char* names = nullptr;
        char* texts = nullptr;
        test_current = -1;
        int r = load_info_file("k_test", &header, &records, with_names ? &names : nullptr,
                               with_texts ? &texts : nullptr);
        EXPECT_EQ(records, header.records);
        if (with_names) {
            EXPECT_EQ(names, header.names);
        }
        if (with_texts) {
            EXPECT_EQ(texts, header.texts);
        }
        return r;
    }

    std::string text_path() const { return edit + "/k_test.txt"; }
    std::string raw_path() const { return data + "/k_test.raw"; }

    temp_tree tree;
    saved_globals kept{edit_dir, data_dir};
    std::string root, edit, data;
    info_file_header header{};
    char line[info_line_size] = {};
};

const char sample_file[] =
    "# object kinds for the tests\n"
    "V:1.0.1\n"
    "\n"
    "N:1:短剣\n"
    "I:23:4\n"
    "D:よく切れる\n"
    "D:短い剣。\n"
    "N:3:torch\n"
    "F:GOOD\n"
    "I:1:2\n";

TEST_F(InfoReader, ParsesRecordsNamesAndTexts) {
    ASSERT_EQ(parse(sample_file), 0);
    EXPECT_EQ(info_line_number, 10);
    EXPECT_EQ(info_last_record, 3);
    EXPECT_EQ(line[0], 0);
    auto* k = static_cast<kind_info*>(header.records);
    EXPECT_STREQ(kind_name(header, 1), "短剣");
    EXPECT_STREQ(kind_text(header, 1), "よく切れる短い剣。"); // D lines join with nothing between
    EXPECT_EQ(k[1].tval, 23);
    EXPECT_STREQ(kind_name(header, 3), "torch");
    EXPECT_EQ(k[3].flags1, 1u);
    EXPECT_EQ(k[3].text, 0u);
    // Unnamed records stay zero with the empty name.
    EXPECT_EQ(k[2].name, 0u);
    EXPECT_STREQ(kind_name(header, 2), "");
    // Offset 1 for the first string; used sizes cover the last terminator.
    EXPECT_EQ(k[1].name, 1u);
    EXPECT_EQ(header.name_bytes, 1 + std::strlen("短剣") + 1 + std::strlen("torch") + 1);
    EXPECT_EQ(header.text_bytes, 1 + std::strlen("よく切れる短い剣。") + 1);
}

// Each broken file is reported with its code, the line it broke on and the
// record the report names.
TEST_F(InfoReader, ErrorCodesFromBrokenFiles) {
    struct broken {
        const char* text;
        int code;
        int line;
        int record;
    } cases[] = {
        {"N1:x\n", info_error_syntax, 1, -1},             // no colon after the letter
        {"N:1\n", info_error_syntax, 1, -1},              // no colon after the number
        {"N:5:\n", info_error_syntax, 1, 5},              // empty name, record 5 current
        {"N:one:x\n", info_error_syntax, 1, -1},          // not a number
        {"N:1x:x\n", info_error_syntax, 1, -1},           // not only a number
        {"N:10:x\n", info_error_obsolete, 1, -1},         // not below the count of 10
        {"N:-1:x\n", info_error_obsolete, 1, -1},         // negative
        {"N:99999999999:x\n", info_error_obsolete, 1, -1}, // beyond any int
        {"# c\nD:text\n", info_error_no_record, 2, -1},   // before the first N line
        {"N:2:a\nN:1:b\n", info_error_out_of_order, 2, 2},
        {"N:1:a\nF:BAD\n", info_error_bad_flag, 2, 1},
        {"N:1:a\nZ:what\n", info_error_undefined, 2, 1},
        {"N:1:a\nI:300:1\n", info_error_syntax, 2, 1},   // does not fit the byte field
        {"N:1:a\nI:-1:1\n", info_error_syntax, 2, 1},
        // A lead byte that ends a line has lost its second byte: the line is
        // not read whole, an error at its number rather than a quiet end.
        {"N:1:a\nD:ab\x81\nD:c\n", info_error_syntax, 2, 1},
    };
    for (const broken& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text), c.code);
        EXPECT_EQ(info_line_number, c.line);
        EXPECT_EQ(info_last_record, c.record);
    }
}

TEST_F(InfoReader, BufferOverflowIsNoRoom) {
    // Names: 40960 bytes of room, each add needs its length + 8 beyond the used size.
    std::string file;
    std::string name(99, 'a');
    int lines = 0;
    test_order = info_record_order::any;
    for (; lines < 500; lines++) file += "N:1:" + name + "\n";
    EXPECT_EQ(parse(file), info_error_no_room);
    // Record 1's name grows by 99 per line; it stops once used + 99 + 8 > 40960.
    EXPECT_EQ(info_line_number, (info_name_room - 8 - 1) / 99 + 1);
    EXPECT_LE(header.name_bytes, info_name_room);

    std::string texts = "N:1:a\n";
    std::string row(999, 'b');
    for (int i = 0; i < 200; i++) texts += "D:" + row + "\n";
    EXPECT_EQ(parse(texts), info_error_no_room);
    EXPECT_EQ(info_line_number, 1 + static_cast<int>((info_text_room - 8 - 1) / 999) + 1);
}

TEST_F(InfoReader, OrderRules) {
    struct order_case {
        info_record_order order;
        const char* text;
        int code;
    } cases[] = {
        {info_record_order::rising, "N:1:a\nN:2:b\n", 0},
        {info_record_order::rising, "N:1:a\nN:1:b\n", info_error_out_of_order},
        {info_record_order::rising, "N:2:a\nN:1:b\n", info_error_out_of_order},
        {info_record_order::rising_or_same, "N:1:a\nN:1:b\n", 0},
        {info_record_order::rising_or_same, "N:2:a\nN:1:b\n", info_error_out_of_order},
        {info_record_order::any, "N:5:a\nN:1:b\nN:5:c\n", 0},
        {info_record_order::number_only, "N:0\nN:9\n", 0},
        {info_record_order::number_only, "N:3\nN:3\n", info_error_out_of_order},
        {info_record_order::number_only, "N:10\n", info_error_obsolete},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.text);
        test_order = c.order;
        EXPECT_EQ(parse(c.text), c.code);
    }

    // A repeated number continues the record's name.
    test_order = info_record_order::rising_or_same;
    ASSERT_EQ(parse("N:1:Ring of \nN:1:Power\n"), 0);
    EXPECT_STREQ(kind_name(header, 1), "Ring of Power");
}

// A string that is not the last in its buffer is moved before it grows, so it
// never runs into the strings added after it.
TEST_F(InfoReader, AppendingToAnEarlierStringKeepsItsNeighbour) {
    test_order = info_record_order::any;
    ASSERT_EQ(parse("N:5:ab\nN:1:cd\nN:5:ef\nN:1:gh\n"), 0);
    EXPECT_STREQ(kind_name(header, 5), "abef");
    EXPECT_STREQ(kind_name(header, 1), "cdgh");
}

TEST_F(InfoReader, LineHandling) {
    // A last line without a line feed is still a line; CR and tabs as the line reader does.
    ASSERT_EQ(parse("N:1:a\r\nD:x\ty\r\nI:7:8"), 0);
    EXPECT_STREQ(kind_text(header, 1), "x     y"); // the tab in column 3: five spaces
    EXPECT_EQ(static_cast<kind_info*>(header.records)[1].tval, 7);
    EXPECT_EQ(info_line_number, 3);

    // A line too long for the buffer is an error at its number, not a quiet end.
    std::string file = "N:1:a\nD:" + std::string(1100, 'c') + "\nD:more\n";
    EXPECT_EQ(parse(file), info_error_syntax);
    EXPECT_EQ(info_line_number, 2);

    // A UTF-8 data line arrives as Shift_JIS: "剣" is 0x8C 0x95.
    ASSERT_EQ(parse("N:1:\xE5\x89\xA3\n"), 0);
    EXPECT_STREQ(kind_name(header, 1), "剣");

    // A lead byte is copied with the byte after it, whatever that byte is.
    ASSERT_EQ(parse("N:1:a\nD:\x81" "1x\n"), 0);
    EXPECT_STREQ(kind_text(header, 1), "\x81" "1x");
}

TEST(InfoReaderValues, StoreChecksTheFieldWidth) {
    uint8_t u8 = 9;
    int8_t s8 = 9;
    int16_t s16 = 9;
    int32_t s32 = 9;
    EXPECT_TRUE(store_info_value(&u8, 255));
    EXPECT_EQ(u8, 255);
    EXPECT_FALSE(store_info_value(&u8, 256));
    EXPECT_FALSE(store_info_value(&u8, -1));
    EXPECT_EQ(u8, 255);
    EXPECT_TRUE(store_info_value(&s8, -128));
    EXPECT_FALSE(store_info_value(&s8, 128));
    EXPECT_TRUE(store_info_value(&s16, -32768));
    EXPECT_FALSE(store_info_value(&s16, 40000));
    EXPECT_TRUE(store_info_value(&s32, 2147483647LL));
    EXPECT_FALSE(store_info_value(&s32, 2147483648LL));
}

TEST(InfoReaderValues, ErrorTexts) {
    EXPECT_STREQ(info_error_text(1), "文法エラー");
    EXPECT_STREQ(info_error_text(2), "古いファイル");
    EXPECT_STREQ(info_error_text(7), "メモリ不足");
    EXPECT_STREQ(info_error_text(9), "引数不足");
    EXPECT_STREQ(info_error_text(0), "未知の");
    EXPECT_STREQ(info_error_text(10), "未知の");
    EXPECT_STREQ(info_error_text(-4), "未知の");
}

// parse -> write -> read gives the same table, and writing what was read gives
// the same file byte for byte.
TEST_F(InfoReader, CacheRoundTripsByteForByte) {
    ASSERT_EQ(parse(sample_file), 0);
    auto* k = static_cast<kind_info*>(header.records);
    k[3].cost = -123456;
    k[3].activation = 77;
    k[1].alloc_depth[3] = 200;
    table_copy parsed = copy_table(header);

    ASSERT_EQ(write_raw_info_file("k_test", &header), 0);
    std::string first = read_file(raw_path());
    EXPECT_EQ(first.size(), 40 + 10 * 72 + header.name_bytes + header.text_bytes);
    EXPECT_FALSE(std::filesystem::exists(raw_path() + ".tmp"));

    info_file_header again{};
    prepare_info_header(&again, 10, &kind_info_codec, test_parse_line);
    int fd = open(raw_path().c_str(), O_RDONLY);
    ASSERT_EQ(read_raw_info_file(fd, &again), 0);
    close(fd);
    EXPECT_EQ(copy_table(again), parsed);
    // After loading each buffer is exactly its used size.
    EXPECT_EQ(again.names_allocated, header.name_bytes);
    EXPECT_EQ(again.texts_allocated, header.text_bytes);

    ASSERT_EQ(write_raw_info_file("k_test", &again), 0);
    EXPECT_EQ(read_file(raw_path()), first);
    release_info_tables(&again);
}

TEST_F(InfoReader, LoadParsesOnceThenUsesTheCache) {
    write_file(text_path(), sample_file);
    set_mtime(text_path(), 1000000);
    ASSERT_EQ(load(), 0);
    table_copy parsed = copy_table(header);
    ASSERT_TRUE(std::filesystem::exists(raw_path()));
    EXPECT_EQ(kind_info_codec.image_size, header.record_size);
    EXPECT_STREQ(kind_name(header, 1), "短剣");

    // The cache is now current: a broken text of the same time is not read.
    write_file(text_path(), "N:1:x\nZ:broken\n");
    set_mtime(text_path(), 1000000);
    set_mtime(raw_path(), 1000000);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(copy_table(header), parsed);

    // Without the text file the cache stays in use.
    std::filesystem::remove(text_path());
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(copy_table(header), parsed);
}

TEST_F(InfoReader, NewerTextReplacesTheCache) {
    write_file(text_path(), sample_file);
    set_mtime(text_path(), 1000000);
    ASSERT_EQ(load(), 0);
    set_mtime(raw_path(), 1000000);

    // A nanosecond newer is newer.
    write_file(text_path(), "N:4:新しい\n");
    set_mtime(text_path(), 1000000, 1);
    ASSERT_EQ(load(), 0);
    EXPECT_STREQ(kind_name(header, 4), "新しい");
    EXPECT_EQ(static_cast<kind_info*>(header.records)[1].name, 0u);
    // The new cache is current again.
    int fd = open(raw_path().c_str(), O_RDONLY);
    EXPECT_EQ(raw_file_is_current(fd, "k_test"), 0);
    close(fd);
}

// A new maximum from misc.txt no longer matches the cache, which is rebuilt.
TEST_F(InfoReader, ChangedCountRebuildsTheCache) {
    write_file(text_path(), sample_file);
    set_mtime(text_path(), 1000000);
    ASSERT_EQ(load(), 0);
    prepare_info_header(&header, 12, &kind_info_codec, test_parse_line);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(header.record_count, 12);
    EXPECT_STREQ(kind_name(header, 3), "torch");
    EXPECT_EQ(read_file(raw_path()).size(), 40 + 12 * 72 + header.name_bytes + header.text_bytes);
}

TEST_F(InfoReader, Freshness) {
    write_file(text_path(), "N:1:a\n");
    write_file(raw_path(), "x");
    int fd = open(raw_path().c_str(), O_RDONLY);
    set_mtime(raw_path(), 2000);
    set_mtime(text_path(), 1999);
    EXPECT_EQ(raw_file_is_current(fd, "k_test"), 0);
    set_mtime(text_path(), 2000);
    EXPECT_EQ(raw_file_is_current(fd, "k_test"), 0); // equal times are current
    set_mtime(text_path(), 2001);
    EXPECT_EQ(raw_file_is_current(fd, "k_test"), -1);
    EXPECT_EQ(raw_file_is_current(-1, "k_test"), -1);
    EXPECT_EQ(raw_file_is_current(fd, "no_such_file"), 0);
    close(fd);
}

// Patches of a sound cache that must make it rejected (and rebuilt by the load).
struct corruption {
    const char* what;
    void (*apply)(std::string& raw);
};

void put32_at(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) s[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t get32_at(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    }
    return v;
}

const corruption corruptions[] = {
    {"truncated", [](std::string& s) { s.resize(s.size() - 1); }},
    {"trailing byte", [](std::string& s) { s.push_back(0); }},
    {"header only", [](std::string& s) { s.resize(40); }},
    {"short header", [](std::string& s) { s.resize(20); }},
    {"empty", [](std::string& s) { s.clear(); }},
    {"version", [](std::string& s) { s[2] = 2; }},
    {"count", [](std::string& s) { s[4] = 11; }},
    {"record size", [](std::string& s) { s[6] = 73; }},
    {"header size", [](std::string& s) { s[8] = 41; }},
    {"record bytes", [](std::string& s) { put32_at(s, 12, 10 * 72 + 1); }},
    {"huge name bytes", [](std::string& s) { put32_at(s, 16, 0xFFFFFFF0u); }},
    {"huge text bytes", [](std::string& s) { put32_at(s, 20, 0x7FFFFFFFu); }},
    {"sizes moved between buffers",
     [](std::string& s) {
         put32_at(s, 16, get32_at(s, 16) + 1);
         put32_at(s, 20, get32_at(s, 20) - 1);
     }},
    {"name offset past the names", [](std::string& s) { put32_at(s, 40 + 72 * 1, 5000); }},
    {"text offset past the texts", [](std::string& s) { put32_at(s, 40 + 72 * 1 + 4, 5000); }},
    {"texts without terminator", [](std::string& s) { s[s.size() - 1] = 'x'; }},
    {"names not starting empty",
     [](std::string& s) { s[40 + 10 * 72] = 'x'; }},
    // What a crash can leave of a cache that was never forced onto the disk:
    // every shape right, some bytes never written.
    {"a record's field changed", [](std::string& s) { s[40 + 72 * 1 + 8] ^= 0x10; }},
    {"a name's byte changed", [](std::string& s) { s[40 + 10 * 72 + 1] ^= 0x01; }},
    {"the records zeroed", [](std::string& s) { std::fill(s.begin() + 40, s.begin() + 40 + 10 * 72, '\0'); }},
    {"the texts zeroed", [](std::string& s) { std::fill(s.end() - 8, s.end(), '\0'); }},
    {"the check changed", [](std::string& s) { s[24] ^= 0x01; }},
};

TEST_F(InfoReader, UnsoundCacheIsRejectedAndRebuilt) {
    write_file(text_path(), sample_file);
    set_mtime(text_path(), 1000000);
    ASSERT_EQ(load(), 0);
    table_copy parsed = copy_table(header);
    const std::string sound = read_file(raw_path());

    for (const corruption& c : corruptions) {
        SCOPED_TRACE(c.what);
        std::string raw = sound;
        c.apply(raw);
        write_file(raw_path(), raw);
        set_mtime(raw_path(), 2000000);

        info_file_header probe{};
        prepare_info_header(&probe, 10, &kind_info_codec, test_parse_line);
        int fd = open(raw_path().c_str(), O_RDONLY);
        EXPECT_EQ(read_raw_info_file(fd, &probe), -1);
        close(fd);
        EXPECT_EQ(probe.records, nullptr);
        EXPECT_EQ(probe.name_bytes, 0u);

        ASSERT_EQ(load(), 0);
        EXPECT_EQ(copy_table(header), parsed);
        EXPECT_EQ(read_file(raw_path()), sound);
    }
}

// A buffer with nothing in it is absent after loading, from the parse as from
// the cache; its strings read as empty through info_string.
TEST_F(InfoReader, EmptyBuffersAreAbsent) {
    write_file(text_path(), "N:2:a\n");
    set_mtime(text_path(), 1000000);
    for (int pass = 0; pass < 2; pass++) { // parsed, then from the cache
        SCOPED_TRACE(pass);
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(header.text_bytes, 0u);
        EXPECT_EQ(header.texts, nullptr);
        EXPECT_EQ(header.texts_allocated, 0u);
        ASSERT_NE(header.names, nullptr);
        EXPECT_STREQ(kind_name(header, 2), "a");
        EXPECT_STREQ(kind_text(header, 2), "");
    }
}

// Which buffers a table has follows what the caller asks for: without a text
// buffer a D: line has nowhere to go.
TEST_F(InfoReader, BuffersFollowTheCallersPointers) {
    write_file(text_path(), "N:2:a\n");
    ASSERT_EQ(load(true, false), 0);
    EXPECT_EQ(header.texts, nullptr);
    EXPECT_STREQ(kind_name(header, 2), "a");
    write_file(text_path(), "N:2:a\nD:b\n");
    // Newer than the cache even within the file system's clock tick.
    set_mtime(raw_path(), 1000000000);
    set_mtime(text_path(), 1000000100);
    expected_quit_text = "'k_test.txt'ファイルにエラー";
    expected_messages = {
        "'k_test.txt'ファイルの 2 行目にエラー。",
        "レコード 2 は 'メモリ不足' エラーがあります。",
        "構文 'D:b'。",
    };
    EXPECT_EXIT(
        {
            game_under_way = 1;
            clear_message_log();
            quit_hook = checking_quit_hook;
            load(true, false);
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

// A write that fails part way leaves no cache at all, neither the old one nor
// the partial new one.
TEST_F(InfoReader, FailedWriteLeavesNoCache) {
    ASSERT_EQ(parse(sample_file), 0);
    ASSERT_EQ(write_raw_info_file("k_test", &header), 0);
    std::string tmp = raw_path() + ".tmp";
    auto write_past_the_limit = [&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 100; // the cache is far longer
        setrlimit(RLIMIT_FSIZE, &limit);
        int r = write_raw_info_file("k_test", &header);
        bool gone = !std::filesystem::exists(raw_path()) && !std::filesystem::exists(tmp);
        _exit(r == -1 && gone ? 42 : 43);
    };
    EXPECT_EXIT(write_past_the_limit(), testing::ExitedWithCode(42), "");
}

TEST_F(InfoReader, UnwritableDataFolderIsReported) {
    write_file(text_path(), sample_file);
    // A file where the folder should be: nothing can be created in it, even by root.
    std::string blocked = root + "/blocked";
    write_file(blocked, "");
    data = blocked;
    data_dir = data.data();
    expected_quit_text = "'k_test.raw'ファイルをロードできません。";
    expected_messages.clear();
    EXPECT_EXIT(
        {
            quit_hook = checking_quit_hook;
            load();
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

TEST_F(InfoReader, MissingTextWithoutCacheIsReported) {
    expected_quit_text = "'k_test.txt'ファイルをオープンできません。";
    expected_messages.clear();
    EXPECT_EXIT(
        {
            quit_hook = checking_quit_hook;
            load();
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

// An error on the seventh line names the file, the line, the record and its
// error, and shows the line.
TEST_F(InfoReader, ParseErrorIsReportedWithFileAndLine) {
    write_file(text_path(), "N:1:a\nD:b\n#\n\nN:2:c\nI:1:1\nF:BAD\nN:3:d\n");
    expected_quit_text = "'k_test.txt'ファイルにエラー";
    expected_messages = {
        "'k_test.txt'ファイルの 7 行目にエラー。",
        "レコード 2 は 'おかしなフラグ存在' エラーがあります。",
        "構文 'F:BAD'。",
    };
    EXPECT_EXIT(
        {
            game_under_way = 1;
            clear_message_log();
            quit_hook = checking_quit_hook;
            load();
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
    EXPECT_FALSE(std::filesystem::exists(raw_path()));
}

// A line too long for the buffer is still shown, cut, in the third message:
// the message line would drop the whole text.
void long_line_quit_hook(const char* text) {
    bool ok = text && std::strcmp(text, "'k_test.txt'ファイルにエラー") == 0;
    bool shown = false;
    for (int age = 0; age < message_log_count(); age++) {
        if (std::strncmp(message_text_by_age(age), "構文 'D:ccc", 11) == 0) shown = true;
    }
    _exit(ok && shown ? 42 : 43);
}

TEST_F(InfoReader, ParseErrorOnALongLineStillShowsTheLine) {
    write_file(text_path(), "N:1:a\nD:" + std::string(1100, 'c') + "\n");
    EXPECT_EXIT(
        {
            game_under_way = 1;
            clear_message_log();
            quit_hook = long_line_quit_hook;
            load();
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

// The cache of an edited text that cannot be replaced (a read-only data
// folder) holds the old table: start-up stops with the cache's report rather
// than play with it.
TEST_F(InfoReader, AnOldCacheThatCannotBeReplacedIsNeverUsed) {
    write_file(text_path(), "N:1:old\n");
    ASSERT_EQ(load(), 0);
    write_file(text_path(), "N:1:new\n");
    set_mtime(raw_path(), 1000000000);
    set_mtime(text_path(), 1000000100);
    chmod(edit.c_str(), 0755);
    chmod(data.c_str(), 0555);
    expected_quit_text = "'k_test.raw'ファイルをロードできません。";
    expected_messages.clear();
    EXPECT_EXIT(
        {
            run_as_ordinary_user(root);
            quit_hook = checking_quit_hook;
            load();
            // The old table came back.
            _exit(std::strcmp(kind_name(header, 1), "old") == 0 ? 44 : 46);
        },
        testing::ExitedWithCode(42), "");
    chmod(data.c_str(), 0755);
}

std::vector<std::string> logged;
void capture_log(const char* text) { logged.push_back(text ? text : ""); }

// A FIFO (or any file that is not a regular one) where a cache or text file
// belongs is refused at once with its name, instead of holding start-up.
TEST_F(InfoReader, AFifoIsRefusedWithoutWaiting) {
    write_file(text_path(), sample_file);
    ASSERT_EQ(mkfifo(raw_path().c_str(), 0644), 0);
    EXPECT_EXIT(
        {
            alarm(10);
            logged.clear();
            log_hook = capture_log;
            load();
            bool named = logged.size() == 1 && logged[0] == "'" + raw_path() + "'は通常のファイルではありません。";
            // The cache is the game's own: it is rebuilt as a file.
            struct stat st {};
            bool rebuilt = stat(raw_path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                           std::strcmp(kind_name(header, 3), "torch") == 0;
            _exit(named && rebuilt ? 42 : 43);
        },
        testing::ExitedWithCode(42), "");

    std::filesystem::remove(raw_path());
    std::filesystem::remove(text_path());
    ASSERT_EQ(mkfifo(text_path().c_str(), 0644), 0);
    expected_quit_text = "'k_test.txt'ファイルをオープンできません。";
    expected_messages.clear();
    EXPECT_EXIT(
        {
            alarm(10);
            quit_hook = checking_quit_hook;
            load();
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

// A vault map shorter than its X line is reported at the text file and line
// where its record ends, the last record's too.
TEST_F(InfoReader, AShortVaultMapIsReportedAtItsLine) {
    prepare_info_header(&header, 4, &vault_info_codec, parse_vault_line);
    header.end_check = finish_vault_record;
    write_file(edit + "/v_test.txt", "N:0:a\nX:7:1:1:2\nD:##\nN:1:b\nX:7:1:3:2\nD:##\nD:##\n");
    expected_quit_text = "'v_test.txt'ファイルにエラー";
    expected_messages = {
        "'v_test.txt'ファイルの 7 行目にエラー。",
        "レコード 1 は '座標範囲外' エラーがあります。",
        "構文 ''。",
    };
    EXPECT_EXIT(
        {
            game_under_way = 1;
            clear_message_log();
            quit_hook = checking_quit_hook;
            void* records = nullptr;
            char* names = nullptr;
            char* texts = nullptr;
            load_info_file("v_test", &header, &records, &names, &texts);
            _exit(44);
        },
        testing::ExitedWithCode(42), "");
}

// Tables of every shape load from their cache: the header follows the codec.
TEST_F(InfoReader, HeaderFollowsTheCodec) {
    prepare_info_header(&header, 6, &magic_info_codec, nullptr);
    EXPECT_EQ(header.version_major, 1);
    EXPECT_EQ(header.version_minor, 0);
    EXPECT_EQ(header.version_patch, 1);
    EXPECT_EQ(header.record_size, 148);
    EXPECT_EQ(header.header_size, 40);
    EXPECT_EQ(header.record_bytes, 6u * 148);

    // A table without names or texts round-trips through its cache too.
    header.records = allocate_zeroed(6 * sizeof(magic_info));
    static_cast<magic_info*>(header.records)[5].spells[1][3].mana = 9;
    ASSERT_EQ(write_raw_info_file("m_test", &header), 0);
    info_file_header again{};
    prepare_info_header(&again, 6, &magic_info_codec, nullptr);
    int fd = open((data + "/m_test.raw").c_str(), O_RDONLY);
    ASSERT_EQ(read_raw_info_file(fd, &again), 0);
    close(fd);
    EXPECT_EQ(again.names, nullptr);
    EXPECT_EQ(again.texts, nullptr);
    EXPECT_EQ(static_cast<magic_info*>(again.records)[5].spells[1][3].mana, 9);
    release_info_tables(&again);
}

} // namespace
