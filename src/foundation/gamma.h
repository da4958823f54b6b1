// The display's gamma table.
#pragma once
#include <cstdint>

// The display gamma from the settings file; 256 means no correction.
extern int gamma_setting;
// The corrected value of each colour intensity.
extern uint8_t gamma_table[256];
// 256 x ln(i / 256), entry 0 being 0.
extern const int16_t gamma_log_table[256];

// Fills gamma_table from gamma_setting. A setting below 1 leaves the colours
// as they are; one above 1024 counts as 1024, where the series still fits.
void make_gamma_table();
