// The seven info tables (terrain, object kinds, artifacts, ego types, monster
// races, vault templates, class magic), their name and text buffers, and the
// byte image of each record in the raw cache.
//
// A name or text field is a byte offset into its file's buffer; offset 0 is the
// buffer's first byte, which is always 0 (no string). Every table is one block
// of records indexed by the number on the record's N: line.
#pragma once
#include <cstdint>

// One terrain feature of f_info.
struct feature_info {
    uint32_t name;           // in feature_info_names
    uint32_t text;           // f_info has no texts: always 0
    uint8_t mimic;           // feature shown instead of this one
    uint8_t spare;
    uint16_t priority;       // display priority on the map
    uint8_t attr[3];         // colour: [0] standard, [1] lit, [2] dark
    char char_[3];           // character in the same three states
    uint8_t display_attr[3]; // what is drawn (preference F lines, visual editor)
    char display_char[3];
};

// One object kind of k_info.
struct kind_info {
    uint32_t name;          // in kind_info_names
    uint32_t text;          // description, in kind_info_texts
    uint32_t flavour_text;  // appearance while unknown, in kind_info_names; 0 none
    uint8_t tval;
    uint8_t sval;
    int16_t pval;
    int16_t to_h;
    int16_t to_d;
    int16_t to_a;
    int16_t ac;
    uint8_t dice;
    uint8_t sides;
    int16_t weight;
    int32_t cost;
    uint32_t flags1;
    uint32_t flags2;
    uint32_t flags3;
    uint32_t flags4;
    uint8_t alloc_depth[4];
    uint8_t alloc_chance[4];
    uint8_t level;
    uint8_t extra;
    uint8_t attr;
    char char_;
    uint8_t display_attr;
    char display_char;
    int16_t flavour;           // kind whose flavour text this kind shows; 0 none
    uint8_t aware_means_known; // fully known once aware
    uint8_t aware;
    uint8_t tried;
    uint8_t spare;
    int32_t activation;
};

// One fixed artifact of a_info.
struct artifact_info {
    uint32_t name;
    uint32_t text;
    uint8_t tval;
    uint8_t sval;
    int16_t pval;
    int16_t to_h;
    int16_t to_d;
    int16_t to_a;
    int16_t ac;
    uint8_t dice;
    uint8_t sides;
    int16_t weight;
    int32_t cost;
    uint32_t flags1;
    uint32_t flags2;
    uint32_t flags3;
    uint32_t flags4;
    uint8_t level;
    uint8_t rarity;
    uint8_t created; // 0 not in the game, 1 created, 2 created and identified
    uint8_t spare;
    int32_t activation;
};

// One ego item type of e_info.
struct ego_info {
    uint32_t name;
    uint32_t text; // e_info has no descriptions: always 0
    uint8_t slot;
    uint8_t rating;
    uint8_t level;
    uint8_t rarity;
    int8_t max_to_h;
    int8_t max_to_d;
    int8_t max_to_a;
    int8_t max_pval;
    int32_t cost;
    uint32_t flags1;
    uint32_t flags2;
    uint32_t flags3;
    uint32_t flags4;
    int32_t activation;
};

// One melee blow of a race; method 0 ends the list.
struct race_blow {
    uint8_t method;
    uint8_t effect;
    uint8_t dice;
    uint8_t sides;
};

// One monster race of r_info.
struct race_info {
    uint32_t name;         // in race_info_names
    uint32_t english_name; // in race_info_names; 0 none
    uint32_t text;         // in race_info_texts
    uint8_t hit_dice;
    uint8_t hit_sides;
    int16_t armour;
    int16_t sleep;
    uint8_t hearing;
    uint8_t speed;
    int32_t exp;
    int16_t extra;
    uint8_t spell_freq;
    uint8_t spell_freq2;
    uint32_t flags1; // race flags
    uint32_t flags2;
    uint32_t flags3;
    uint32_t flags4; // spell words
    uint32_t flags5;
    uint32_t flags6;
    uint32_t flags7; // race flags
    uint32_t flags8;
    uint32_t flags9;
    race_blow blows[4];
    uint8_t level;
    uint8_t rarity;
    uint8_t attr;
    char char_;
    uint8_t display_attr;
    char display_char;
    uint8_t max_alive;
    uint8_t alive_now;
    // Lore, kept by the save file.
    int16_t seen_count;
    int16_t deaths_caused;
    int16_t kills_this_life;
    int16_t kills_all_lives;
    uint8_t wake_seen;
    uint8_t ignore_seen;
    uint8_t spare[2];
    uint8_t gold_drops_seen;
    uint8_t item_drops_seen;
    uint8_t innate_casts_seen;
    uint8_t spell_casts_seen;
    uint8_t blows_seen[4];
    uint32_t known_flags[6]; // learnt bits of flags1..flags6
    uint32_t spare2;
};

// One vault template of v_info.
struct vault_info {
    uint32_t name;
    uint32_t text; // the map: height rows of width characters, joined
    uint8_t type;
    uint8_t rating;
    uint8_t height;
    uint8_t width;
};

// One spell of a class's realm.
struct magic_spell {
    uint8_t level;
    uint8_t mana;
    uint8_t fail;
    uint8_t exp;
};

// The magic of one class (m_info record i is class i).
struct magic_info {
    uint32_t spell_type; // 0 none, 1 spell, 2 prayer, 3 other
    uint32_t spell_stat; // 0 STR .. 5 CHR
    uint32_t spell_flags;
    int32_t spell_first;
    int32_t spell_weight;
    magic_spell spells[2][16]; // [realm][spell]
};

// Bytes per record in the raw cache.
constexpr uint16_t feature_info_image_size = 24;
constexpr uint16_t kind_info_image_size = 72;
constexpr uint16_t artifact_info_image_size = 52;
constexpr uint16_t ego_info_image_size = 40;
constexpr uint16_t race_info_image_size = 136;
constexpr uint16_t vault_info_image_size = 12;
constexpr uint16_t magic_info_image_size = 148;

// How one table's records become cache bytes and back. The cache holds each
// record field by field, little-endian, in the offsets of its image.
struct info_record_codec {
    uint16_t image_size;  // bytes per record in the cache
    uint16_t memory_size; // sizeof the record in memory
    // Writes the image_size bytes of one record; returns the end of what it wrote.
    uint8_t* (*encode)(const void* record, uint8_t* image);
    // Fills one record from its image; returns the end of what it read.
    const uint8_t* (*decode)(const uint8_t* image, void* record);
    // Whether every name and text offset of the record (and a vault's map) lies
    // inside buffers of the given used sizes.
    bool (*offsets_fit)(const void* record, uint32_t name_bytes, uint32_t text_bytes);
};

extern const info_record_codec feature_info_codec;
extern const info_record_codec kind_info_codec;
extern const info_record_codec artifact_info_codec;
extern const info_record_codec ego_info_codec;
extern const info_record_codec race_info_codec;
extern const info_record_codec vault_info_codec;
extern const info_record_codec magic_info_codec;

// The tables; counts are in data/maxima.h.
extern feature_info* feature_info_array;
extern kind_info* kind_info_array;
extern artifact_info* artifact_info_array;
extern ego_info* ego_info_array;
extern race_info* race_info_array;
extern vault_info* vault_info_array;
extern magic_info* magic_info_array;

// Name and text buffers of the tables (f_info and m_info have no texts, m_info
// no names). A buffer with nothing in it is null: read a string with
// info_string.
extern char* feature_info_names;
extern char* kind_info_names;
extern char* kind_info_texts;
extern char* artifact_info_names;
extern char* artifact_info_texts;
extern char* ego_info_names;
extern char* ego_info_texts;
extern char* race_info_names;
extern char* race_info_texts;
extern char* vault_info_names;
extern char* vault_info_texts;

// The string at offset in a name or text buffer; "" when the buffer is null.
inline const char* info_string(const char* buffer, uint32_t offset) {
    return buffer ? buffer + offset : "";
}

// The name of a feature code; "" outside the table or before start-up.
const char* feature_name(int feature);

// The colour index 0..15 of a colour letter of the data files
// (d w s o r g b u D W v y R G B U), or -1 for any other letter.
int colour_letter_to_index(char letter);
