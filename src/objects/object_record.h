// One object instance (on the floor, carried by a monster, in the pack or a
// store), its identification and mark bits, the feeling codes, the one rule
// for whether an object counts as known, and the level's object list.
#pragma once
#include <cstdint>

struct object_record {
    int16_t kind;      // kind_info index; 0 marks a free record
    uint8_t row;       // map grid of a floor object
    uint8_t column;
    uint8_t tval;      // copied from the kind
    uint8_t sval;
    int32_t pval;      // bonus, charges, chest traps or a race, by class
    uint8_t discount;  // percent, 0..100
    uint8_t number;    // items in the stack, 1..99
    int16_t wgt;       // weight of one item, in tenths of a pound
    uint8_t name1;     // fixed artifact, 0 none
    uint8_t name2;     // ego type, 0 none
    uint8_t xtra1;     // no maker sets it; non-zero forbids stacking
    uint8_t xtra2;     // own activation code of a random artifact or named ego, 0 none
    int16_t xtra3;     // fuel turns of a light
    int16_t to_h;
    int16_t to_d;
    int16_t to_a;
    int16_t ac;
    uint8_t dice;
    uint8_t sides;
    int32_t timeout;   // recharge counter, 0 ready
    uint8_t ident;     // identification bits (ident_ below)
    uint8_t marks;     // player-interaction marks (mark_ below)
    uint16_t inscription; // string-table index, 0 none
    uint16_t random_name; // string-table index of a random artifact's name; non-zero makes one
    uint16_t ego_name;    // string-table index of a named ego's name
    uint8_t feeling;      // sensed feeling code 0..10 (feeling_ below)
    uint32_t extra_flags[3]; // added to the kind's flag words 1..3
    uint16_t next_object;    // next of the same pile or carried chain, 0 last
    int16_t holder;          // carrying monster, 0 on the floor
};

// ident bits.
constexpr uint8_t ident_sensed = 0x01;      // a feeling was sensed; feeling is valid
constexpr uint8_t ident_fixed_price = 0x02; // the price was agreed in a store
constexpr uint8_t ident_empty = 0x04;       // known to have no charges left
constexpr uint8_t ident_known = 0x08;       // identified
constexpr uint8_t ident_store_item = 0x10;  // named as aware and identified, without flavour
constexpr uint8_t ident_full = 0x20;        // every ability shown
constexpr uint8_t ident_cursed = 0x40;
constexpr uint8_t ident_broken = 0x80;      // worthless

// A fixed artifact, or an object made a random one (it has its name).
constexpr bool object_is_artifact(const object_record& object) {
    return object.name1 != 0 || object.random_name != 0;
}

// marks bits.
constexpr uint8_t mark_seen = 0x01;          // the player has seen the object
constexpr uint8_t mark_no_room_told = 0x02;  // the pickup rules said the pack has no room
constexpr uint8_t mark_declined = 0x04;      // the player declined a pickup rule's offer
constexpr uint8_t mark_auto_destroy = 0x08;
constexpr uint8_t mark_handled = 0x10;       // identified, sensed by psychometry or worn

// Feeling codes.
constexpr uint8_t feeling_none = 0;
constexpr uint8_t feeling_broken = 1;
constexpr uint8_t feeling_terrible = 2;
constexpr uint8_t feeling_worthless = 3;
constexpr uint8_t feeling_cursed = 4;
constexpr uint8_t feeling_uncursed = 5;
constexpr uint8_t feeling_average = 6;
constexpr uint8_t feeling_good = 7;
constexpr uint8_t feeling_excellent = 8;
constexpr uint8_t feeling_special = 9;
constexpr uint8_t feeling_no_magic = 10;
constexpr int feeling_count = 11;

// The word shown for each feeling code; entry 0 holds none.
inline constexpr const char* feeling_words[feeling_count] = {
    "",     "壊れている", "恐ろしい", "無価値", "呪われている", "上質以上",
    "並",   "上質",       "高級品",   "特別製", "no magic"};

// Identified, or of a kind that is easy-know and aware. Value, stacking,
// naming and sensing all go by this.
bool object_is_known(const object_record* object);

// object_list_capacity records (data/maxima.h), zero-filled at start-up;
// record 0 is never used.
extern object_record* object_list;
// One past the highest index in use; 1 when the list is empty.
extern int16_t object_list_end;
// Live records.
extern int16_t object_count;
