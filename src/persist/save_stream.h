// The save file's container: the byte chain every body byte passes through,
// the two running sums that close the file, the primitive writers and
// readers every block uses, the reader's text code of stored strings, and
// the progress and error lines of loading.
//
// A body byte b goes to the file as chain_byte XOR b, and that file byte
// becomes the next chain_byte; plain_sum adds up the plain bytes and
// written_sum the file bytes (both wrapping at 32 bits). The four header
// bytes go to the file plainly and are in neither sum.
#pragma once
#include <cstdint>
#include <cstdio>

// The stream the body is written to or read from, and the path it was
// opened from (for the error lines; null when it has none); its callers
// open and close it and set both.
extern std::FILE* save_stream;
extern const char* save_stream_path;

extern uint8_t chain_byte;   // the last byte written to, or read from, the file
extern uint32_t plain_sum;   // of the plain bytes since the header
extern uint32_t written_sum; // of the file bytes since the header

// Text code of the strings being read: 0 not yet known, 2 EUC-JP (each text
// is turned into Shift_JIS), 3 Shift_JIS (as this game writes them).
constexpr uint8_t kanji_code_unknown = 0;
constexpr uint8_t kanji_code_euc = 2;
constexpr uint8_t kanji_code_sjis = 3;
extern uint8_t save_kanji_code;

// Screen row of the next progress or error line of loading, 2..23.
extern int load_progress_row;

// The header of the file being loaded, taken before the body is read.
extern uint8_t save_version[3];
extern uint8_t save_chain_seed;

// Writers. A write error shows in the stream's error state, tested once at
// the end of the file.
void save_put_u8(uint8_t value);
void save_put_u16(uint16_t value);
void save_put_u32(uint32_t value);
// The text's bytes and its terminator.
void save_put_string(const char* text);
// Puts the chain back at seed with both sums at 0: what the header leaves.
void start_save_chain(uint8_t seed);

// Readers. Past the end of the file every byte reads as 0 (so every loop
// over stored data ends) and save_ran_short() turns true.
uint8_t save_get_u8();
void save_get_u16(uint16_t* destination);
void save_get_s16(int16_t* destination);
void save_get_u32(uint32_t* destination);
void save_get_s32(int32_t* destination);
// One stored text into a buffer of size bytes (at least 1): the first
// size - 1 bytes are kept and the rest of the text is read and dropped, so
// that reading stays in step with the file. EUC-JP texts are turned into
// Shift_JIS (the first text with double-byte characters decides the code
// while save_kanji_code is 0), and a character cut in half at the end is
// left out.
void save_get_string(char* buffer, int size);
// Reads and drops n bytes, stopping at the end of the file.
void save_skip_bytes(uint32_t n);

// Starts the reader's count of bytes taken from the file at offset (the
// header's 4 bytes when the body begins) and forgets an earlier end.
void start_save_reading(long offset);
// Whether the file has ended under the reader.
bool save_ran_short();
// Whether the file holds bytes past those the reader has taken; none are
// taken by asking.
bool save_has_more_bytes();

// The reader's code for a file that ends inside a block, and for one that
// goes on past its sums.
constexpr int save_error_short = 12;
constexpr int save_error_trailing = 13;
// Shows one failure line of the reader and returns code.
int save_fault(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The file has ended: shows where ("セーブファイルが途中で終わっている
// (%sの%ldバイト目)", the part being read and the file offset of the first
// missing byte) and returns save_error_short.
int save_short_fault(const char* part);
// After a failure: a line naming the file and the offset of the byte the
// reader would take next, where it stopped.
void show_save_fault_place();

// Shows one progress or error line of loading at load_progress_row in
// white, moves the row on (after row 23 back to row 2) and refreshes.
// Without a terminal the line goes nowhere.
void show_load_line(const char* text);
void show_load_line_fmt(const char* format, ...);
