// Spells that act on objects: fetching an object from afar, runes,
// alchemy, identification, uncursing, enchanting with its failure table,
// proofing, making an artifact, making an object plain, recharging with its
// backfire, blessing a weapon and a potion's shattering. An object reference
// is a carried slot (0 and up) or minus a floor object's index.
#pragma once
#include <cstdint>

struct object_record;

// The item testers of these spells.
bool is_missile_or_weapon(const object_record* object); // tval 16..23
bool is_blessable_weapon(const object_record* object);  // tval 19..23
bool is_armour(const object_record* object);            // tval 30..38
bool needs_identify(const object_record* object);       // not known
bool needs_full_identify(const object_record* object);  // not known, or not fully
bool is_rechargeable_device(const object_record* object); // staffs (not sval 30), wands, rods

// The chance in a thousand that raising a bonus of the value fails: 0 for
// 0 and below, every time from 15 up.
int enchant_failure_chance(int bonus);

// Pulls the top object of the first pile in the direction (or at the
// target, when it is in view and outside a vault), 18 grids at most and not
// through walls, to the player's empty grid; one over fifty pounds stays.
void fetch_item_to_player(int direction);
// A rune on the player's grid when its floor is empty; true when placed.
bool place_protection_rune();
bool place_blast_rune();

// Identifies the object: its kind becomes aware; an artifact is written to
// the play record the first time when the options ask for it. Whether it
// was identified before.
bool identify_one_item(object_record* object);
// The sound of what was identified and the message naming it with its
// place: an equipment slot, a pack letter or the floor (reference below 0).
void tell_where_identified(int reference, const object_record* object);
// The inscription of the object's pickup rule, when it has none of its own.
void inscribe_from_pickup_rule(object_record* object);
// Identifies everything carried, each given its pickup rule's inscription
// when it has none.
void identify_all_carried();
// Identify, or fully identify, a chosen object and say where it is; false
// when cancelled.
bool identify_prompt();
bool full_identify_prompt();

// Removes the light curses of the equipment, and the heavy ones too with
// heavy, never a permanent one; how many objects were uncursed.
int uncurse_equipment(bool heavy);
// A chosen object (or part of a stack) becomes gold worth a third of its
// value, at most 30000; true when done.
bool item_to_gold();

// Raises the object's bonuses count times (which: 0x1 to-hit, 0x2 to-dam,
// 0x4 armour, 0x8 without failure rolls); a stack resists by its size, and a
// raised bonus of 0 or more may break a curse. True when any rose.
constexpr int enchant_bit_to_hit = 0x1;
constexpr int enchant_bit_to_dam = 0x2;
constexpr int enchant_bit_armour = 0x4;
constexpr int enchant_bit_forced = 0x8;
bool enchant_item_bonus(object_record* object, int count, int which);
// Enchants a chosen weapon (armour when armour_count is not 0); false when
// cancelled.
bool enchant_prompt(int to_hit_count, int to_dam_count, int armour_count);
// A chosen weapon or armour ignores the four elements; false when cancelled.
bool rustproof_prompt();
// A chosen plain weapon or armour becomes a random artifact (a stack loses
// all but one); false when cancelled or already named.
bool name_as_artifact_prompt();
// A chosen object becomes a plain object of its kind; false when cancelled.
bool make_item_mundane();
// Recharges a chosen device, which may backfire; false when cancelled.
bool recharge_prompt();
// A recharge gone wrong on the object the reference names: it loses its
// charges, or one or all of the stack break, by class and device.
void recharge_backfire(int reference);
// Blesses a chosen weapon, lifting a light curse first; an artifact may
// refuse and lose bonuses. False when cancelled.
bool bless_chosen_weapon();

// The potion of the kind breaking on the grid, released by the caster (0
// the player, else a monster index); true when that angered a pet or a
// friendly monster there.
bool shattered_potion_effect(int caster, int row, int col, int kind);
