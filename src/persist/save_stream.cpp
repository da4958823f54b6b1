/*
 * Moves body bytes between memory and the save stream. Wider values, texts and skips are all built
 * on save_put_u8 and save_get_u8, so the chain and both sums advance in one place per direction.
 * Writer and reader share chain_byte and the sums, so these must be seeded before body bytes move
 * and two passes cannot be interleaved. start_save_reading resets the position and the end-of-file
 * latch, from which the error lines take their offset.
 */
#include "persist/save_stream.h"

#include <cstdarg>
#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/little_endian.h"
#include "foundation/sjis.h"
#include "foundation/term.h"

std::FILE* save_stream = nullptr;
const char* save_stream_path = nullptr;
uint8_t chain_byte = 0;
uint32_t plain_sum = 0;
uint32_t written_sum = 0;
uint8_t save_kanji_code = kanji_code_unknown;
int load_progress_row = 2;
uint8_t save_version[3];
uint8_t save_chain_seed = 0;

namespace {

constexpr int first_progress_row = 2;
constexpr int last_progress_row = 23;

long bytes_taken = 0; // file offset of the next byte the reader takes
long ran_short_at = -1; // file offset of the first byte the file lacked

// Fixes the byte order in the file whatever the host's, and passes each byte singly through the
// chain.
template <class T>
void put_value(T value) {
    uint8_t bytes[sizeof(T)];
    put_little_endian(bytes, value);
    for (uint8_t b : bytes) save_put_u8(b);
}

template <class T>
T get_value() {
    uint8_t bytes[sizeof(T)];
    for (uint8_t& b : bytes) b = save_get_u8();
    return get_little_endian<T>(bytes);
}

// Where the reader stopped: the first byte the file lacked, or the next one
// it would take.
long stop_offset() { return ran_short_at >= 0 ? ran_short_at : bytes_taken; }

void show_load_line_va(const char* format, va_list args) {
    char line[256];
    format_into_va(line, sizeof line, format, args);
    show_load_line(line);
}

} // namespace

void save_put_u8(uint8_t value) {
    // With chain_byte 0x10, the value 0x03 is written as 0x13; a second 0x03 then becomes 0x10.
    // plain_sum grows by 3 each time, written_sum by 0x13 and then 0x10.
    const uint8_t w = chain_byte ^ value;
    putc_unlocked(w, save_stream);
    chain_byte = w;
    plain_sum += value;
    written_sum += w;
}

void save_put_u16(uint16_t value) { put_value(value); }
void save_put_u32(uint32_t value) { put_value(value); }

void save_put_string(const char* text) {
    // A null text is stored like an empty one, as the terminator alone.
    for (const char* p = text ? text : ""; *p; ++p) save_put_u8(static_cast<uint8_t>(*p));
    save_put_u8(0);
}

void start_save_chain(uint8_t seed) {
    chain_byte = seed;
    plain_sum = 0;
    written_sum = 0;
}

uint8_t save_get_u8() {
    // Once the end is met the stream is not asked again, and the chain, the sums and the offset
    // stay as they were.
    if (ran_short_at >= 0) return 0;
    const int r = getc_unlocked(save_stream);
    if (r == EOF) {
        ran_short_at = bytes_taken;
        return 0;
    }
    ++bytes_taken;
    const uint8_t file_byte = static_cast<uint8_t>(r);
    // Decoding needs the previous file byte, so chain_byte may be replaced only after this XOR.
    const uint8_t b = chain_byte ^ file_byte;
    chain_byte = file_byte;
    plain_sum += b;
    written_sum += file_byte;
    return b;
}

void save_get_u16(uint16_t* destination) { *destination = get_value<uint16_t>(); }
void save_get_s16(int16_t* destination) { *destination = get_value<int16_t>(); }
void save_get_u32(uint32_t* destination) { *destination = get_value<uint32_t>(); }
void save_get_s32(int32_t* destination) { *destination = get_value<int32_t>(); }

void save_get_string(char* buffer, int size) {
    int kept = 0;
    // A missing terminator cannot hang this loop, because bytes past the end of the file read as
    // 0.
    for (;;) {
        const uint8_t b = save_get_u8();
        if (kept < size - 1) buffer[kept++] = static_cast<char>(b);
        if (b == 0) break;
    }
    // With size 4, the text "abcdef" leaves "abc" here, and its remaining bytes and terminator
    // have been consumed.
    buffer[size - 1] = '\0';
    if (kept < size) buffer[kept] = '\0';

    if (save_kanji_code == kanji_code_euc) {
        euc_to_sjis_in_place(buffer);
    } else if (save_kanji_code == kanji_code_unknown) {
        // A result of 0 leaves the code unknown, so the next text is tried in its turn.
        const int code = detect_kanji_code(buffer);
        if (code != 0) save_kanji_code = static_cast<uint8_t>(code);
    }
    // A text cut inside a pair, or stored with a lone lead byte at its end,
    // ends before that half character.
    int at = 0;
    while (buffer[at]) {
        const int n = sjis_char_length(buffer + at);
        if (n == 0) {
            buffer[at] = '\0';
            break;
        }
        at += n;
    }
}

void save_skip_bytes(uint32_t n) {
    // Skipped bytes are still decoded: seeking over them would leave the chain and the sums out of
    // step with the file.
    for (uint32_t i = 0; i < n && ran_short_at < 0; ++i) save_get_u8();
}

void start_save_reading(long offset) {
    bytes_taken = offset;
    ran_short_at = -1;
}

bool save_ran_short() { return ran_short_at >= 0; }

bool save_has_more_bytes() {
    if (ran_short_at >= 0) return false;
    // The byte is pushed back and never counted, so neither the chain nor the offset moves.
    const int r = std::getc(save_stream);
    if (r == EOF) return false;
    std::ungetc(r, save_stream);
    return true;
}

int save_fault(int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    show_load_line_va(format, args);
    va_end(args);
    return code;
}

int save_short_fault(const char* part) {
    return save_fault(save_error_short, "セーブファイルが途中で終わっている(%sの%ldバイト目)", part, stop_offset());
}

void show_save_fault_place() {
    show_load_line_fmt("(%s の %ld バイト目で読み込みを中止)", path_for_display(save_stream_path).text, stop_offset());
}

void show_load_line(const char* text) {
    if (current_term) {
        term_erase_cells(0, load_progress_row, 255);
        term_put_string_at(0, load_progress_row, -1, colour_white, text);
    }
    // The row advances even without a terminal, and after 23 it wraps to 2.
    if (++load_progress_row > last_progress_row) load_progress_row = first_progress_row;
    if (current_term) term_refresh();
}

void show_load_line_fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    show_load_line_va(format, args);
    va_end(args);
}
