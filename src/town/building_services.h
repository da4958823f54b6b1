// The paid services of the town buildings that work on the player's things:
// enchanting, recharging one device or all of them, comparing two weapons,
// tempering an ego item and mending a broken blade; and their item testers.
#pragma once
#include <cstdint>

struct object_record;

bool is_melee_weapon(const object_record* object); // tval 20..23
bool is_missile(const object_record* object);      // tval 16..18
bool is_bow(const object_record* object);          // tval 19
bool is_temperable(const object_record* object);   // an ego item, not ammunition
bool is_broken_blade(const object_record* object); // tval 23 sval 1 or 2, no fixed artifact

// Raises a chosen item's bonuses, each try by one while that bonus is below
// level / 5, for price per item; true when anything rose and was paid for.
// The tester picks what the building works on.
bool enchant_service(int price, int to_hit_tries, int to_dam_tries, int armour_tries,
                     bool (*tester)(const object_record*));
// Recharges one chosen device for a price by its kind and charges; true
// when paid.
bool recharge_service();
// Recharges every device carried for one price; true when paid.
bool recharge_all_service();
// Two chosen weapons' blows, hit chances and damage side by side, as the
// character would wield each; false when a choice was cancelled.
bool compare_weapons_action();
// Adds one ability to a carried ego item for its value + 100000.
bool temper_item_action();
// Turns a broken blade into a sword of another kind, keeping its magic.
bool repair_broken_blade_action();

// The chance in a hundred, 5..100, to hit armour class ac with the weapon
// in the weapon slot's place.
int melee_hit_chance(const object_record& weapon, int ac);
// The price to recharge everything carried; 0 when nothing needs it.
int32_t recharge_all_price();
