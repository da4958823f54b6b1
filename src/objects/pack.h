// The carried objects: the pack in its order, the overflow slot and the
// twelve equipment slots; carrying, merging, reordering, quantities, taking
// off and dropping, and the slot of each worn class with its label and phrase.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

constexpr int pack_slot_count = 23;     // slots 0..22 in pack order
constexpr int pack_overflow_slot = 23;  // an object that did not fit, until the game loop drops it
constexpr int equipment_first_slot = 24; // 24..35
constexpr int carried_slot_count = 36;

// Equipment slots.
constexpr int slot_weapon = 24;
constexpr int slot_arm = 25; // a shield or a second weapon
constexpr int slot_bow = 26;
constexpr int slot_right_ring = 27;
constexpr int slot_left_ring = 28;
constexpr int slot_neck = 29;
constexpr int slot_light = 30;
constexpr int slot_body = 31;
constexpr int slot_cloak = 32;
constexpr int slot_head = 33;
constexpr int slot_hands = 34;
constexpr int slot_feet = 35;

// carried_slot_count records, zero-filled at start-up. Pack objects fill
// slots 0..pack_count - 1 without gaps; slot 23 is used only while 0..22 are
// full.
extern object_record* pack_objects;

extern int16_t pack_count;      // objects in slots 0..23
extern int16_t equipment_count; // filled equipment slots

// Carries a copy of the object: into the first pack stack that takes all of
// it, else at its place in pack order, else into the overflow slot. The slot,
// or -1 (nothing changes) when the overflow slot is taken too.
int put_object_into_pack(const object_record* object);

// Fewer than 23 pack objects, or a pack stack takes the whole object.
bool pack_has_room_for(const object_record* object);

// Whether the object, worth value as the player knows it, belongs before the
// one in a pack slot (an empty slot: always).
bool pack_order_before(const object_record* object, int32_t value, const object_record* slot_object);

// The pack passes of the pending work: stacks that may share a slot are
// combined ("ザックの中のアイテムをまとめ直した。" when one was absorbed whole),
// and the pack is put back in order ("ザックの中のアイテムを並べ直した。").
void merge_pack_stacks();
void sort_pack();

// The same passes over any list of length records (the home's stock): each
// later stack goes into the first earlier one with room, repeated while any
// stack moved; one absorbed whole is removed, the records after it closing up,
// and counted in *absorbed. True when anything changed.
bool combine_object_stacks(object_record* objects, int length, int* absorbed);
// Each object moves up before the first it precedes in pack order; true when
// any moved.
bool sort_objects_in_pack_order(object_record* objects, int length);

// Changes a carried stack's number (held within 0..255) and the carried
// weight. Out-of-range slots are ignored.
void adjust_pack_quantity(int slot, int change);

// Removes a carried object whose number has reached 0; the pack closes up.
void prune_empty_pack_slot(int slot);

// The messages of what is left of a carried staff's or wand's charges (when
// known) and of a carried stack.
void report_pack_charges(int slot);
// The charge message of a known staff or wand, after prefix.
void report_charges_left(const object_record* object, const char* prefix);
void report_pack_quantity(int slot);

// Moves up to quantity items of an equipped object into the pack and says so.
// The pack slot, or -1 (nothing changes) for an empty or non-equipment slot
// or a pack with its overflow slot taken.
int take_off_equipment(int slot, int quantity);

// Drops up to quantity items of a carried or worn object at the player's
// grid; a second weapon takes the first hand when the first one was dropped.
void drop_from_pack(int slot, int quantity);

// False for fixed and random artifacts, which an unknown one gives away:
// its feeling is sensed on the way.
bool can_destroy_object(object_record* object);

// The equipment slot an object's class is worn in (a ring: the right hand
// unless it is taken), -1 for classes that are not worn.
int equip_slot_for(const object_record* object);

// The list letter of a carried slot: "a" + slot in the pack, "a" + (slot - 24)
// in the equipment.
char slot_letter(int slot);

// The slot's short label (padded as listings show it) and the phrase telling
// how it is worn; a too heavy weapon or bow is only carried. "" outside 0..35.
const char* equip_slot_short_name(int slot);
const char* equip_slot_phrase(int slot);
