// The Japanese name of an object as every message, list, prompt and dump
// shows it: flavour or true name, quantity with its counter word, bonuses,
// charges, the short ability text, inscription, feeling and discount.
#pragma once
#include <cstdint>

#include "objects/object_flags.h"
#include "objects/object_record.h"

// The buffer a name is written into; the name is at most 159 bytes, never
// ending in half a Shift_JIS pair.
constexpr int object_name_size = 160;

// Mode bits of describe_object; 0 gives the full name.
constexpr int describe_name_only = 0x01;        // the name and its suffix only
constexpr int describe_name_and_bonuses = 0x02; // stop after the armour
constexpr int describe_no_inscription = 0x04;   // nothing in braces
constexpr int describe_no_quantity = 0x08;      // no count in front
constexpr int describe_as_known = 0x20;         // aware and known, no flavour
constexpr int describe_no_flavour = 0x40;       // no flavour for an aware kind
constexpr int describe_unaware_form = 0x80;     // unaware, in the kind's own flavour

// Writes the object's name into buffer (object_name_size bytes).
void describe_object(char* buffer, const object_record* object, int mode);

// Text writers: each appends at `at` within a buffer that ends at `end` (one
// past its last byte), keeps the text terminated, never splits a pair, and
// returns the new end of the text. Once a text is cut nothing more is added
// by that call.

// The quantity in decimal and the counter word of the object's class.
char* append_count_with_counter_word(char* at, char* end, const object_record* object);

// One row of an ability group: its text in kanji and in English, shown when
// the flag is set and the exception flag (none when its mask is 0) is clear.
struct flag_abbreviation_row {
    const char* kanji;
    const char* english;
    object_flag flag;
    object_flag exception;
};

struct flag_abbreviation_group {
    const flag_abbreviation_row* rows;
    int count;
};

// The eight groups in the order they are written.
enum : int {
    abbreviation_plus,
    abbreviation_immunity,
    abbreviation_resistance,
    abbreviation_misc,
    abbreviation_aura,
    abbreviation_brand,
    abbreviation_slay,
    abbreviation_sustain,
    abbreviation_group_count
};
extern const flag_abbreviation_group flag_abbreviation_groups[abbreviation_group_count];

// The text of each row of the group that applies to the flag words, in row
// order.
char* append_flag_abbreviations(const flag_abbreviation_group& group, const uint32_t words[3], bool kanji, char* at,
                                char* end);

// The short ability text: each group's marker and its rows. Unless all is on,
// only the abilities the object has beyond its kind, artifact and ego. With
// marks on, "." tells of random teleportation and "!!" of an activation.
char* ability_abbreviation(char* at, char* end, const object_record* object, bool kanji, bool all, bool marks);

// The inscription as shown inside braces, into buffer of size bytes: up to
// its first "#", and for a fully known object each "%" replaced by the
// ability text ("%%" in English, "%all" or "%%all" with every ability).
void expand_inscription(char* buffer, int size, const object_record* object);
