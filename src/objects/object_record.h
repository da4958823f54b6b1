// One object instance (on the floor, carried by a monster, in the pack or a
// store), and the level's object list.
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
    int16_t wgt;       // weight of one item
    uint8_t name1;     // fixed artifact, 0 none
    uint8_t name2;     // ego type, 0 none
    uint8_t xtra1;     // non-zero forbids stacking
    uint8_t xtra2;     // own activation code, 0 none
    int16_t xtra3;     // fuel turns of a light
    int16_t to_h;
    int16_t to_d;
    int16_t to_a;
    int16_t ac;
    uint8_t dice;
    uint8_t sides;
    int32_t timeout;   // recharge counter, 0 ready
    uint8_t ident;     // identification bits
    uint8_t marks;     // player-interaction marks (mark_ bits)
    uint16_t inscription; // string-table index, 0 none
    uint16_t random_name; // string-table index of a random artifact's name
    uint16_t ego_name;    // string-table index of a named ego's name
    uint8_t feeling;      // sensed feeling code 0..10
    uint32_t extra_flags[3]; // added to the kind's flag words 1..3
    uint16_t next_object;    // next of the same pile or carried chain, 0 last
    int16_t holder;          // carrying monster, 0 on the floor
};

// marks bits.
constexpr uint8_t mark_seen = 0x01; // the player has seen the object

// object_list_capacity records (data/maxima.h), zero-filled at start-up;
// record 0 is never used.
extern object_record* object_list;
// One past the highest index in use; 1 when the list is empty.
extern int16_t object_list_end;
