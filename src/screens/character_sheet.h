// The character sheet: three full-screen pages (identity, stats and the
// combat and skill numbers; the background story and where the character is
// or died; the stat table and the ability matrix of the worn objects, the
// character and its timed effects), the 'C' command that shows them, and the
// side panel's row of equipment symbols.
#pragma once
#include <cstdint>

// One labelled field of the sheet. A width above 0 right-aligns the value
// in (width - label length) bytes after the label; -1 writes it as it is.
struct sheet_field {
    int column, row, width;
    const char* label;
};
constexpr int sheet_field_count = 43;
extern const sheet_field sheet_field_table[sheet_field_count];

// The label in white, then the value in the given colour (whatever
// use_color says); nothing when the field's place lies outside the terminal.
void draw_sheet_field(int field, const char* value, uint8_t colour);

// A skill's rating: "最低" for a negative value, else by value / divisor (a
// divisor of 0 or less counts as 1).
struct skill_rating {
    char text[24];
    uint8_t colour;
};
skill_rating skill_rating_text(int value, int divisor);

// Clears the current terminal and draws page 0, 1 or 2; another page draws
// only the clearing.
void draw_character_sheet(int page);
// Parts of the pages.
void draw_combat_numbers();
void draw_skill_ratings();
void draw_stat_table();
void draw_ability_matrix();

// One row of the ability matrix: the label at (column, row), then a cell per
// equipment slot and one for the character, marking ability bit f (and
// immunity bit g) of flag word w (1..3). immunities[0..2] and the
// vulnerability mask decide whether the row counts as a vulnerability.
void draw_ability_row(int row, int column, const char* label, int w, uint32_t f, uint32_t g,
                      const uint32_t immunities[3], uint32_t vulnerability);

// The character's own abilities (flag words 1..3 as words[0..2]) from class,
// race, mutations and patron; and those its timed effects give.
void intrinsic_ability_flags(uint32_t words[3]);
void timed_ability_flags(uint32_t words[3]);
// The acid, lightning, fire and cold immunities the player knows the worn
// objects to give, as the bits 0x10000, 0x20000, 0x40000, 0x80000.
uint32_t known_equipment_immunities();

// The 'C' command: the pages until ESC, with renaming and writing the dump;
// it takes no game time.
void character_sheet_command();

// Row 7 of the side panel: the symbol of each equipped object, a blank for
// an empty slot.
void draw_equipment_glyph_row();
