// Flavours: the looks of unidentified rings, amulets, staffs, wands, rods,
// potions and scrolls, dealt at the start of every session from the
// character's flavour seed so that one character always sees the same deal,
// with scroll titles made from random syllables; and which kinds need no
// identification once aware.
#pragma once
#include <cstdint>

// The romanised syllables scroll titles are made of.
constexpr int syllable_count = 164;
extern const char* const syllable_table[syllable_count];

// The longest romanised title, its leading blank counted.
constexpr int scroll_title_romanised_max = 15;

// Deals the flavours from flavour_seed through the seeded generator: every
// kind with a flavour text shows a flavour of its class (a FIXED_FLAVOR kind
// its own), scrolls get new titles, and kinds without a flavour are aware.
void assign_object_flavours();

// Shuffles the flavours among the kinds of one class that have one and lack
// FIXED_FLAVOR; scroll titles are made first.
void shuffle_flavours_of_tval(int tval);

// Makes a katakana title for each listed kind whose flavour text is
// "*syllables*"; no two listed kinds share the first 8 bytes of their titles.
void make_scroll_titles(const int16_t* kinds, int count);

// A romanised title of one or two-syllable words joined by blanks, at most
// scroll_title_romanised_max - 1 characters (the leading blank not kept).
void make_romanised_scroll_title(char* out, int out_size);

// The flavour text a kind carries: its made title for a scroll, else its
// third name field; "" when it has none or the kind is outside the table.
// The name shown for an unaware kind k is flavour_text_of_kind of k's flavour.
const char* flavour_text_of_kind(int kind);

// Kinds known in full once aware: by class (lights only of sval 0 and 1).
bool kind_is_easy_know(int kind);
