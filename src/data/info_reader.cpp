#include "data/info_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/little_endian.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"

info_file_header feature_info_header;
info_file_header kind_info_header;
info_file_header artifact_info_header;
info_file_header ego_info_header;
info_file_header race_info_header;
info_file_header vault_info_header;
info_file_header magic_info_header;

int info_line_number = 0;
int info_last_record = -1;

namespace {

constexpr const char* info_error_texts[] = {
    nullptr,
    "文法エラー",
    "古いファイル",
    "記録ヘッダがない",
    "不連続レコード",
    "おかしなフラグ存在",
    "未定義命令",
    "メモリ不足",
    "座標範囲外",
    "引数不足",
};
constexpr int info_error_text_count = sizeof info_error_texts / sizeof info_error_texts[0];

constexpr uint8_t info_version[4] = {1, 0, 1, 0};

constexpr int path_size = 1024;

// Appends text to the string at *field inside buffer (room bytes, used so far
// in *used, which is where the last string's terminator sits).
bool add_info_string(uint32_t* field, char* buffer, uint32_t* used, uint32_t room,
                     const char* text) {
    if (!buffer) return false;
    size_t n = std::strlen(text);
    uint32_t offset = *field;
    // Only the last string in the buffer can grow in place; an earlier one is
    // moved to the end first, so that it does not run into its neighbour.
    size_t moved = 0;
    if (offset != 0) {
        size_t old = std::strlen(buffer + offset);
        if (offset + old != *used) moved = old + 1;
    }
    if (static_cast<size_t>(*used) + moved + n + 8 > room) return false;
    if (offset == 0 || moved) {
        // A new string starts past the previous one's terminator.
        uint32_t start = *used + 1;
        size_t kept = moved ? moved - 1 : 0;
        if (kept) std::memmove(buffer + start, buffer + offset, kept);
        *field = start;
        *used = start + static_cast<uint32_t>(kept);
    }
    std::memcpy(buffer + *used, text, n + 1);
    *used += static_cast<uint32_t>(n);
    return true;
}

// Reads a decimal integer filling the whole of text (spaces around it allowed).
// 1 read, 0 not a number, -1 a number outside int's range.
int read_record_number(const char* text, int* out) {
    const char* p = text;
    while (*p == ' ') p++;
    const char* start = p;
    if (*p == '-' || *p == '+') p++;
    if (*p < '0' || *p > '9') return 0;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    bool overflow = errno == ERANGE;
    while (*end == ' ') end++;
    if (*end != 0) return 0;
    if (overflow || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return -1;
    }
    *out = static_cast<int>(value);
    return 1;
}

void put16(uint8_t* p, uint16_t v) { put_little_endian(p, v); }
void put32(uint8_t* p, uint32_t v) { put_little_endian(p, v); }
uint16_t get16(const uint8_t* p) { return get_little_endian<uint16_t>(p); }
uint32_t get32(const uint8_t* p) { return get_little_endian<uint32_t>(p); }

// The 40-byte header image. The address fields mean nothing to a later run:
// the first two hold the check of the contents, written after them, and the
// others are 0, so that the same table always gives the same cache.
void encode_header(const info_file_header& h, uint8_t* p) {
    std::memset(p, 0, info_header_size);
    p[0] = h.version_major;
    p[1] = h.version_minor;
    p[2] = h.version_patch;
    p[3] = h.version_extra;
    put16(p + 4, h.record_count);
    put16(p + 6, h.record_size);
    put16(p + 8, h.header_size);
    put16(p + 10, h.reserved);
    put32(p + 12, h.record_bytes);
    put32(p + 16, h.name_bytes);
    put32(p + 20, h.text_bytes);
}

void decode_header(const uint8_t* p, info_file_header* h) {
    h->version_major = p[0];
    h->version_minor = p[1];
    h->version_patch = p[2];
    h->version_extra = p[3];
    h->record_count = get16(p + 4);
    h->record_size = get16(p + 6);
    h->header_size = get16(p + 8);
    h->reserved = get16(p + 10);
    h->record_bytes = get32(p + 12);
    h->name_bytes = get32(p + 16);
    h->text_bytes = get32(p + 20);
}

size_t record_block_size(const info_file_header& h) {
    return h.codec ? static_cast<size_t>(h.record_count) * h.codec->memory_size : 0;
}

// "<base><extension>" in dir; false when the path does not fit.
bool info_path(char* dest, const char* dir, const char* base_name, const char* extension) {
    char name[path_size];
    int n = format_into(name, sizeof name, "%s%s", base_name, extension);
    if (n >= path_size - 1) return false;
    return join_path(dest, path_size, dir, name) == 0;
}

// A used buffer must begin with the empty string and end with a terminator, so
// that every offset inside it reads as a terminated text.
bool buffer_is_sound(const char* buffer, uint32_t used) {
    return used == 0 || (buffer[0] == 0 && buffer[used - 1] == 0);
}

// The block a table's buffer gets after loading: exactly its used size, or
// none (null) when nothing is used.
char* load_buffer_block(uint32_t used, size_t* allocated) {
    *allocated = used;
    return used ? static_cast<char*>(allocate_zeroed(used)) : nullptr;
}

void hand_out(info_file_header* header, void** out_records, char** out_names, char** out_texts) {
    if (out_records) *out_records = header->records;
    if (out_names) *out_names = header->names;
    if (out_texts) *out_texts = header->texts;
}

// The three lines that name the file, the line and the record, then the quit.
[[noreturn]] void quit_on_parse_error(const char* base_name, int code, const char* line) {
    char text[1200];
    format_into(text, sizeof text, "'%s.txt'ファイルの %d 行目にエラー。", base_name,
                info_line_number);
    show_message(text);
    format_into(text, sizeof text, "レコード %d は '%s' エラーがあります。", info_last_record,
                info_error_text(code));
    show_message(text);
    // The message line drops a text over 1000 bytes whole, so a long line is
    // cut rather than lost.
    char shown[message_quote_size];
    copy_text_bounded(shown, line, sizeof shown);
    format_into(text, sizeof text, "構文 '%s'。", shown);
    show_message(text);
    show_message(nullptr);
    quit_formatted("'%s.txt'ファイルにエラー", base_name);
}

} // namespace

// Eight bytes at a time, each mixed in by a multiply and a shift, so that any
// changed byte changes the result; the length goes in first.
uint64_t raw_cache_check(const uint8_t* p, size_t n) {
    constexpr uint64_t prime = 0x100000001B3u;
    uint64_t h = 0x9E3779B97F4A7C15u ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // One load a word, read as little-endian whatever the machine's order.
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        h = (h ^ word) * prime;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    for (size_t k = 0; i + k < n; k++) tail |= uint64_t(p[i + k]) << (8 * k);
    h = (h ^ tail) * prime;
    return h ^ (h >> 32);
}

const char* info_error_text(int code) {
    if (code < 1 || code >= info_error_text_count) return "未知の";
    return info_error_texts[code];
}

int read_info_text_file(FILE* file, char* line_buffer, info_file_header* header,
                        info_line_parser parser) {
    info_last_record = -1;
    info_line_number = 0;
    header->name_bytes = 0;
    header->text_bytes = 0;

    int result = 0;
    for (;;) {
        int r = read_text_line(file, line_buffer, info_line_size);
        if (r == text_line_end) break;
        info_line_number++;
        // A line that does not fit is an error at its number, not a silent end
        // that would drop every record after it.
        if (r == text_line_cut) {
            result = info_error_syntax;
            break;
        }
        if (line_buffer[0] == 0 || line_buffer[0] == '#') continue;
        if (line_buffer[1] != ':') {
            result = info_error_syntax;
            break;
        }
        if (line_buffer[0] == 'V') continue;
        result = parser(line_buffer, header);
        if (result != 0) break;
    }
    if (result == 0 && header->end_check) result = header->end_check(header);

    if (result == 0) {
        line_buffer[0] = 0;
        if (header->name_bytes) header->name_bytes++;
        if (header->text_bytes) header->text_bytes++;
    }
    return result;
}

int begin_info_record(char* data, const info_file_header* header, info_record_order order,
                      int* out_index, char** out_name) {
    char* name = nullptr;
    if (order == info_record_order::number_only) {
        // The number alone; anything after a colon is not read.
        char* colon = sjis_find_char(data, ':');
        if (colon) *colon = 0;
    } else {
        char* colon = sjis_find_char(data, ':');
        if (!colon) return info_error_syntax;
        *colon = 0;
        name = colon + 1;
    }

    int number = 0;
    int read = read_record_number(data, &number);
    if (read == 0) return info_error_syntax;
    if (read < 0 || number < 0 || number >= header->record_count) return info_error_obsolete;

    switch (order) {
    case info_record_order::rising:
    case info_record_order::number_only:
        if (number <= info_last_record) return info_error_out_of_order;
        break;
    case info_record_order::rising_or_same:
        if (number < info_last_record) return info_error_out_of_order;
        break;
    case info_record_order::any:
        break;
    }

    info_last_record = number;
    *out_index = number;
    if (out_name) *out_name = name;
    // An empty name is reported against its record, which is current by now.
    if (name && *name == 0) return info_error_syntax;
    return 0;
}

bool add_info_name(uint32_t* offset_field, info_file_header* header, const char* text) {
    return add_info_string(offset_field, header->names, &header->name_bytes, info_name_room, text);
}

bool add_info_text(uint32_t* offset_field, info_file_header* header, const char* text) {
    return add_info_string(offset_field, header->texts, &header->text_bytes, info_text_room, text);
}

void release_info_tables(info_file_header* header) {
    release_bytes(header->records, record_block_size(*header));
    release_bytes(header->names, header->names_allocated);
    release_bytes(header->texts, header->texts_allocated);
    header->records = nullptr;
    header->names = nullptr;
    header->texts = nullptr;
    header->names_allocated = 0;
    header->texts_allocated = 0;
}

void prepare_info_header(info_file_header* header, uint16_t count,
                         const info_record_codec* codec, info_line_parser parser) {
    release_info_tables(header);
    *header = info_file_header{};
    header->version_major = info_version[0];
    header->version_minor = info_version[1];
    header->version_patch = info_version[2];
    header->version_extra = info_version[3];
    header->record_count = count;
    header->record_size = codec->image_size;
    header->header_size = info_header_size;
    header->record_bytes = static_cast<uint32_t>(count) * codec->image_size;
    header->parser = parser;
    header->codec = codec;
}

int raw_file_is_current(int fd, const char* base_name) {
    char path[path_size];
    if (!info_path(path, edit_dir, base_name, ".txt")) return -1;

    struct stat text_stat;
    if (stat(path, &text_stat) != 0) return 0;

    struct stat raw_stat;
    if (fstat(fd, &raw_stat) != 0) return -1;

    // Equal times count as current.
    const timespec& t = text_stat.st_mtim;
    const timespec& r = raw_stat.st_mtim;
    if (t.tv_sec > r.tv_sec || (t.tv_sec == r.tv_sec && t.tv_nsec > r.tv_nsec)) return -1;
    return 0;
}

int read_raw_info_file(int fd, info_file_header* header) {
    const info_record_codec* codec = header->codec;
    if (!codec || codec->image_size != header->record_size) return -1;

    uint8_t image[info_header_size];
    if (read_fd_block(fd, image, sizeof image) != 0) return -1;

    info_file_header stored{};
    decode_header(image, &stored);
    if (stored.version_major != header->version_major ||
        stored.version_minor != header->version_minor ||
        stored.version_patch != header->version_patch ||
        stored.record_count != header->record_count ||
        stored.record_size != header->record_size ||
        stored.header_size != header->header_size ||
        stored.record_bytes != header->record_bytes) {
        return -1;
    }

    // The sizes from the file must be ones the parse can produce and must add
    // up to the file's length, so that nothing huge reaches the allocator.
    if (stored.name_bytes > info_name_room || stored.text_bytes > info_text_room) return -1;
    struct stat raw_stat;
    if (fstat(fd, &raw_stat) != 0) return -1;
    uint64_t expected_size = static_cast<uint64_t>(info_header_size) + stored.record_bytes +
                             stored.name_bytes + stored.text_bytes;
    if (raw_stat.st_size < 0 || static_cast<uint64_t>(raw_stat.st_size) != expected_size) {
        return -1;
    }

    // The whole of the contents at once, checked before anything is taken.
    const size_t contents_size = size_t(stored.record_bytes) + stored.name_bytes + stored.text_bytes;
    uint8_t* contents = static_cast<uint8_t*>(allocate_bytes(contents_size));
    void* records = allocate_zeroed(record_block_size(*header));
    size_t names_allocated = 0;
    size_t texts_allocated = 0;
    char* names = load_buffer_block(stored.name_bytes, &names_allocated);
    char* texts = load_buffer_block(stored.text_bytes, &texts_allocated);

    bool ok = read_fd_block(fd, contents, contents_size) == 0 &&
              raw_cache_check(contents, contents_size) == get_little_endian<uint64_t>(image + raw_cache_check_offset);
    if (ok) {
        if (names) std::memcpy(names, contents + stored.record_bytes, stored.name_bytes);
        if (texts) std::memcpy(texts, contents + stored.record_bytes + stored.name_bytes, stored.text_bytes);
        ok = buffer_is_sound(names, stored.name_bytes) && buffer_is_sound(texts, stored.text_bytes);
    }

    for (uint32_t i = 0; ok && i < stored.record_count; i++) {
        void* record = static_cast<uint8_t*>(records) + static_cast<size_t>(i) * codec->memory_size;
        codec->decode(contents + static_cast<size_t>(i) * codec->image_size, record);
        ok = codec->offsets_fit(record, stored.name_bytes, stored.text_bytes);
    }
    release_bytes(contents, contents_size);

    if (!ok) {
        release_bytes(records, record_block_size(*header));
        release_bytes(names, names_allocated);
        release_bytes(texts, texts_allocated);
        return -1;
    }

    release_info_tables(header);
    header->version_extra = stored.version_extra;
    header->reserved = stored.reserved;
    header->name_bytes = stored.name_bytes;
    header->text_bytes = stored.text_bytes;
    header->records = records;
    header->names = names;
    header->texts = texts;
    header->names_allocated = names_allocated;
    header->texts_allocated = texts_allocated;
    return 0;
}

int write_raw_info_file(const char* base_name, const info_file_header* header) {
    const info_record_codec* codec = header->codec;
    char raw_path[path_size];
    char temp_path[path_size];
    if (!info_path(raw_path, data_dir, base_name, ".raw")) return -1;
    if (!info_path(temp_path, data_dir, base_name, ".raw.tmp")) return -1;

    // The old cache goes first: whatever happens below, no outdated cache is
    // left to be read back in place of the table just parsed.
    unlink(raw_path);
    if (!codec || (header->name_bytes && !header->names) ||
        (header->text_bytes && !header->texts)) {
        return -1;
    }

    size_t total = static_cast<size_t>(info_header_size) + header->record_bytes +
                   header->name_bytes + header->text_bytes;
    uint8_t* image = static_cast<uint8_t*>(allocate_zeroed(total));
    encode_header(*header, image);
    uint8_t* p = image + info_header_size;
    for (uint32_t i = 0; i < header->record_count; i++) {
        const void* record = static_cast<const uint8_t*>(header->records) +
                             static_cast<size_t>(i) * codec->memory_size;
        codec->encode(record, p + static_cast<size_t>(i) * codec->image_size);
    }
    p += header->record_bytes;
    if (header->name_bytes) std::memcpy(p, header->names, header->name_bytes);
    p += header->name_bytes;
    if (header->text_bytes) std::memcpy(p, header->texts, header->text_bytes);
    put_little_endian(image + raw_cache_check_offset, raw_cache_check(image + info_header_size, total - info_header_size));

    // Written whole under a temporary name and renamed into place, so that a
    // failed write never looks like a cache; what a crash leaves half written
    // fails the check.
    const bool ok = replace_cache_with_bytes(raw_path, temp_path, image, total);
    release_bytes(image, total);
    return ok ? 0 : -1;
}

int load_info_file(const char* base_name, info_file_header* header, void** out_records,
                   char** out_names, char** out_texts) {
    char raw_path[path_size];
    char text_path[path_size];
    info_path(raw_path, data_dir, base_name, ".raw");
    info_path(text_path, edit_dir, base_name, ".txt");

    release_info_tables(header);

    // A current and sound cache is used as it is.
    int fd = open_file_fd(raw_path, O_RDONLY);
    if (fd >= 0) {
        bool ok = raw_file_is_current(fd, base_name) == 0 && read_raw_info_file(fd, header) == 0;
        close_fd(fd);
        if (ok) {
            hand_out(header, out_records, out_names, out_texts);
            return 0;
        }
    }

    // Otherwise parse the text into fresh zeroed buffers, those the caller
    // asks for: a table without a name or text buffer has none to fill.
    header->records = allocate_zeroed(record_block_size(*header));
    if (out_names) {
        header->names = static_cast<char*>(allocate_zeroed(info_name_room));
        header->names_allocated = info_name_room;
    }
    if (out_texts) {
        header->texts = static_cast<char*>(allocate_zeroed(info_text_room));
        header->texts_allocated = info_text_room;
    }
    hand_out(header, out_records, out_names, out_texts);

    FILE* file = open_file_stream(text_path);
    if (!file) quit_formatted("'%s.txt'ファイルをオープンできません。", base_name);

    char line[info_line_size];
    line[0] = 0;
    int error = read_info_text_file(file, line, header, header->parser);
    close_stream(file);
    if (error != 0) quit_on_parse_error(base_name, error, line);

    // A cache that cannot be replaced (a read-only data folder) may still hold
    // the old table: never read that back in place of the text just parsed.
    if (write_raw_info_file(base_name, header) != 0) {
        quit_formatted("'%s.raw'ファイルをロードできません。", base_name);
    }

    // The tables in play are always the ones read back from the cache.
    release_info_tables(header);
    hand_out(header, out_records, out_names, out_texts);
    fd = open_file_fd(raw_path, O_RDONLY);
    if (fd < 0) quit_formatted("'%s.raw'ファイルをロードできません。", base_name);
    if (read_raw_info_file(fd, header) != 0) {
        close_fd(fd);
        quit_formatted("'%s.raw'ファイルを解析できません。", base_name);
    }
    close_fd(fd);
    hand_out(header, out_records, out_names, out_texts);
    return 0;
}
