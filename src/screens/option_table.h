// The option table: every yes/no option's variable, default, menu page and
// the bit it holds in the saved option words; the side tables of the cheat
// and autosave options.
#pragma once
#include <cstdint>

struct option_entry {
    uint8_t* variable;     // null ends the table
    uint8_t default_value;
    uint8_t page;          // menu page 1..10; 0 on no page; 255 in the side tables
    uint8_t word;          // option word 0..7 (cheat table: the no-score value >> 8)
    uint8_t bit;           // bit 0..31 within the word
    const char* name;      // as in preference lines and "pref-opt.prf"
    const char* description;
};

constexpr int option_word_count = 8;
constexpr int option_table_rows = 113;
constexpr uint8_t option_page_birth = 6;

// Rows in table order (pages 1..10, then 0), then the ending row.
extern const option_entry option_table[option_table_rows + 1];
extern const option_entry cheat_option_table[6 + 1];
extern const option_entry autosave_option_table[2 + 1];

// Bit `bit` of word `word` mirrors an option where the save file needs it.
extern uint32_t option_words[option_word_count];
// The bits of every option in the table (set at start-up).
extern uint32_t option_masks[option_word_count];

// The row named exactly name, null when none.
const option_entry* find_option_by_name(const char* name);
// Sets the option's variable and its bit in option_words.
void set_option_value(const option_entry* option, bool on);
// option_masks gets every row's bit and option_words each row's default.
void init_option_words();
