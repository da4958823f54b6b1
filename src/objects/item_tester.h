// The item tester: which objects a command's listings and item prompt offer.
// A command sets it before it asks for an object; the item prompt clears the
// class and the hook when it returns.
#pragma once
#include <cstdint>

#include "objects/object_classes.h"
#include "objects/object_record.h"

// As item_tester_tval: a spell book of the player's first realm.
constexpr uint8_t tester_own_books = 90;

extern uint8_t item_tester_tval;                          // 0 any class; 90 or 91 own books
extern bool (*item_tester_hook)(const object_record* object); // null: no further test
extern uint8_t item_tester_accept_all;                   // every record passes, empty ones too
extern uint8_t item_tester_include_gold;                 // gold may pass (the look command's pile)

// Whether an object is offered under the tester.
bool item_passes_tester(const object_record* object);

// The class of the player's own books: 89 + the first realm for a class with
// spells, else 89, which no book has.
int own_realm_book_tval();
bool book_of_own_realm(int tval);

// A carried slot 0..35 whose object passes the tester.
bool carried_slot_passes_tester(int slot);

// Some carried object, or a seen object of the player's pile, passes.
bool any_object_passes_filter();

// Clears the class and the hook, as every item prompt does when it returns.
void clear_item_tester();

// Testers that several commands share by name.
bool is_weapon_or_armour(const object_record* object); // tval 16..23 or 30..38
bool is_figure_amulet_or_ring(const object_record* object); // tval 8, 40, 45
