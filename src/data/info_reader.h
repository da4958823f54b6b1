// The reader of the info text files and their raw cache: the line reader with
// its limits, the record numbering rules and error codes every line parser
// shares, the name and text appenders, and load-or-rebuild.
//
// Raw cache "<base>.raw" in data_dir, all values little-endian:
//   0   40 bytes      info_file_header (layout below)
//   40  record bytes  the records, each in its image (data/info_records.h)
//   ..  name bytes    the used part of the name buffer (byte 0 is 0)
//   ..  text bytes    the used part of the text buffer
// Header: u8 version major 1, minor 0, patch 1, extra 0; u16 record count,
// record size, header size 40, reserved 0; u32 record bytes, name bytes, text
// bytes; four u32 fields (buffer and parser addresses in the writing run) that
// are written as 0 and never read.
#pragma once
#include <cstdint>
#include <cstdio>
#include <limits>

#include "data/info_records.h"

struct info_file_header;

// A file's line parser: one line ("X:data", in the 1024-byte line buffer, which
// it may change) and the table's header -> 0 or an info error code.
using info_line_parser = int (*)(char* line, info_file_header* header);
// A table's check of the record the file ends with -> 0 or an info error code.
using info_end_check = int (*)(info_file_header* header);

struct info_file_header {
    uint8_t version_major;
    uint8_t version_minor;
    uint8_t version_patch;
    uint8_t version_extra;
    uint16_t record_count;
    uint16_t record_size;  // bytes per record image
    uint16_t header_size;
    uint16_t reserved;
    uint32_t record_bytes; // record_count x record_size
    uint32_t name_bytes;   // used size of the name buffer with its last terminator
    uint32_t text_bytes;   // likewise for the text buffer
    // The table itself: records (record_count records of the codec's memory
    // size), names and texts (null where the table has none, or nothing in it).
    void* records;
    char* names;
    char* texts;
    info_line_parser parser;
    // In memory only.
    const info_record_codec* codec;
    info_end_check end_check; // run at the end of the text file; null: none
    size_t names_allocated; // bytes of the blocks above, for their release
    size_t texts_allocated;
};

extern info_file_header feature_info_header;
extern info_file_header kind_info_header;
extern info_file_header artifact_info_header;
extern info_file_header ego_info_header;
extern info_file_header race_info_header;
extern info_file_header vault_info_header;
extern info_file_header magic_info_header;

constexpr int info_header_size = 40;
constexpr int info_line_size = 1024;     // the line buffer
constexpr uint32_t info_name_room = 40960;  // name buffer while parsing
constexpr uint32_t info_text_room = 122880; // text buffer while parsing

// Error codes of the line parsers and the map-file interpreter.
enum : int {
    info_error_syntax = 1,       // missing colon, empty name, field count, colour, over-long line
    info_error_obsolete = 2,     // record number negative or not below the count
    info_error_no_record = 3,    // a line before the first N: line
    info_error_out_of_order = 4, // record number out of order
    info_error_bad_flag = 5,     // unknown flag, activation or type name
    info_error_undefined = 6,    // unknown line letter
    info_error_no_room = 7,      // name or text buffer full
    info_error_out_of_range = 8, // position out of range
    info_error_too_few = 9,      // too few fields
};
// The text of an error code; "未知の" for any code outside 1..9.
const char* info_error_text(int code);

// Lines read so far in the current file; number of the last N: record (-1 at
// the start of a file).
extern int info_line_number;
extern int info_last_record;

// How an N: line's number may follow the previous one.
enum class info_record_order : uint8_t {
    rising,         // f, k, v: greater than the last
    rising_or_same, // a, r: the same number again continues the record's name
    any,            // e: any order
    number_only,    // m: "N:<number>" alone, rising, no name
};

// Reads the file line by line into line_buffer (info_line_size bytes) and hands
// each line to parser; comments ('#'), blank lines and "V:" lines are skipped.
// At the end of the file the header's end_check, when set, checks the last
// record; its error is reported at the last line read.
// Sets info_line_number, info_last_record and the header's used sizes. Returns
// 0 (the line buffer is then emptied) or the first error code; a line too long
// for the buffer is info_error_syntax at its line number.
int read_info_text_file(FILE* file, char* line_buffer, info_file_header* header,
                        info_line_parser parser);

// The shared N: line rules. data is the text after "N:". For all but
// number_only a colon must follow the number (else info_error_syntax, checked
// first). Checks the number (decimal, optional sign; anything else is
// info_error_syntax), that it is 0 <= number < record_count (else
// info_error_obsolete) and the order rule (else info_error_out_of_order).
// Then sets info_last_record and *out_index, and points *out_name at the name
// (null for number_only); an empty name is then info_error_syntax, with the
// record current. The caller adds the name with add_info_name.
int begin_info_record(char* data, const info_file_header* header, info_record_order order,
                      int* out_index, char** out_name);

// Appends text to the string at *offset_field in the name (text) buffer, or
// starts a new string there when the field is 0. False when the buffer is
// absent or has no room; nothing is then changed.
bool add_info_name(uint32_t* offset_field, info_file_header* header, const char* text);
bool add_info_text(uint32_t* offset_field, info_file_header* header, const char* text);

// Stores a number read from a data line into a narrower field: false (the
// parser's info_error_syntax) when the value does not fit the field's width.
template <class T>
bool store_info_value(T* field, long long value) {
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max())) {
        return false;
    }
    *field = static_cast<T>(value);
    return true;
}

// Fills a header for a table of count records (version 1.0.1.0, sizes from
// the codec), first releasing any table it still holds.
void prepare_info_header(info_file_header* header, uint16_t count,
                         const info_record_codec* codec, info_line_parser parser);
// Releases the header's records, names and texts and clears the pointers.
void release_info_tables(info_file_header* header);

// 0 when the cache on fd may be used: "<base_name>.txt" in edit_dir is missing
// or not newer than the cache. -1 when it is newer or fd cannot be examined.
int raw_file_is_current(int fd, const char* base_name);

// Reads a whole cache from fd (at its start) against the expected header. 0
// with the table loaded into the header (the used sizes come from the file;
// a buffer of size 0 is null); -1 with the header unchanged when the version, shape or file size differs, a
// read fails, the contents fail their check, an offset lies outside its
// buffer, or a buffer does not begin and end with a terminator.
int read_raw_info_file(int fd, info_file_header* header);

// The check of a cache's contents (the n bytes after its header), which the
// header holds little-endian at byte raw_cache_check_offset, in place of two
// of the address fields that mean nothing to a later run. The cache is not
// forced onto the disk when written: one that a crash left cut short or
// partly unwritten fails its check.
constexpr int raw_cache_check_offset = 24;
uint64_t raw_cache_check(const uint8_t* contents, size_t n);

// Writes the header's table to "<base_name>.raw" in data_dir through a
// temporary file renamed into place. 0 when written; -1 (no cache is then left
// under the name) when anything failed.
int write_raw_info_file(const char* base_name, const info_file_header* header);

// Loads "<base_name>" from its cache when that is current and sound, else
// parses "<base_name>.txt" in edit_dir with the header's parser, rewrites the
// cache and loads the table from it. A null out pointer means the table has no
// such buffer: the parse gets none to fill (adding to it is info_error_no_room).
// A buffer with nothing in it is null after loading. Hands the records, names
// and texts out through the pointers given. During the parse the parser finds
// the zeroed record block in header->records. Returns 0; on any failure shows
// its report and quits.
int load_info_file(const char* base_name, info_file_header* header, void** out_records,
                   char** out_names, char** out_texts);
