// The map and configuration language of misc.txt, the quest, town and
// wilderness files and the maps they include: "?:" conditions, "%:" includes,
// table maxima (M), quests (Q), buildings (B), map letters (F), map rows (D),
// the player's position (P) and wilderness lines (W).
#pragma once
#include <cstdint>

// Which kinds of lines take effect; the caller sets it before each file.
constexpr uint32_t map_mode_quest_texts = 0x01;   // Q:n:T and Q:n:N
constexpr uint32_t map_mode_quest_records = 0x02; // Q:n:Q and Q:n:N
constexpr uint32_t map_mode_player = 0x04;        // P lines
constexpr uint32_t map_mode_features_only = 0x08; // D lines set only features
constexpr uint32_t map_mode_no_map = 0x10;        // D and F lines are ignored
extern uint32_t map_file_mode;

// Bits of map_letter::random: the field was given as "*".
constexpr int32_t map_random_feature = 0x01;
constexpr int32_t map_random_monster = 0x02;
constexpr int32_t map_random_object = 0x04;
constexpr int32_t map_random_ego = 0x08;
constexpr int32_t map_random_artifact = 0x10;
constexpr int32_t map_random_trap = 0x20;

// What a letter of a D line puts on its grid (F lines).
struct map_letter {
    int32_t feature;
    int32_t monster;  // race; negative: that race as a clone; with the random bit a level boost
    int32_t object;   // kind; with the random bit a level boost
    int32_t ego;      // kept, not placed
    int32_t artifact;
    int32_t trap;     // kept; only the random bit is used
    int32_t info;     // grid info bits (low 16 bits)
    int32_t special;  // grid special value
    int32_t random;
};
extern map_letter map_letter_table[256];

// A quest's text lines (Q:n:T), cleared by the caller before reading them.
constexpr int quest_text_line_max = 10;
constexpr int quest_text_line_size = 80; // 79 bytes and the terminator
extern char quest_text_lines[quest_text_line_max][quest_text_line_size];
extern int quest_text_line_count;

// Includes nested at most this deep; a deeper one is an error of its line,
// and so is the include of a file that is being read already.
constexpr int map_include_depth_max = 20;

// The W lines of the wilderness file: the whole line, the start column and
// column limit, and the current row and column. 0 or an error code. Filled by
// the surface builder; while null W lines are passed over.
using wilderness_line_fn = int (*)(char* line, int start_col, int col_limit, int* row, int* col);
extern wilderness_line_fn wilderness_line_hook;

// Reads name from edit_dir: 0, -1 when it cannot be opened (or the name could
// reach outside the folder), or the first error code, which has then been
// shown with the file and line. Map rows go to the grid from (start_row,
// start_col), cut at col_limit; a row at or past row_limit (or the grid's 66
// rows) is an error.
// D and F lines take effect in every mode without map_mode_no_map, the quest
// modes too: to read a quest's texts, name or definition from the quest file
// without drawing its map over the current level, pass a column limit of 0
// (bounds 0, 0, 0, 0), so that its rows place nothing.
int process_map_file(const char* name, int start_row, int start_col, int row_limit, int col_limit);

// One line (changed in place) with the current row and column: 0 or an error
// code (data/info_reader.h).
int process_map_file_line(char* line, int start_row, int start_col, int row_limit, int col_limit,
                          int* row, int* col);

// One condition term from *cursor, with the map variables; the byte that
// ended it goes to *delimiter.
const char* evaluate_map_expression(char** cursor, char* delimiter);

// A decimal number as the data files write them (sign, digits; what follows
// is ignored, and no digits at all is 0). False when it does not fit 32 bits.
bool read_map_number(const char* text, int32_t* out);

// The data of an F line (after "F:"): 0, or an error code.
int parse_map_letter_definition(char* data);
// The data of a B line (after "B:"): 0, or an error code.
int parse_building_line(char* data);
