// What a new character starts with: food, torches, an Archer's arrows and
// three objects of its class, known and carried, worn where they go.
#pragma once
#include <cstdint>

#include "objects/object_record.h"
#include "player/player_tables.h"

// One object of a class's kit. A book entry means the first book of the
// character's first realm.
struct starting_kit_entry {
    uint8_t tval;
    uint8_t sval;
};
constexpr uint8_t starting_kit_first_book = 91;
constexpr int starting_kit_size = 3;
extern const starting_kit_entry starting_kit[player_class_count][starting_kit_size];

// Gives the character its starting objects, each made known and carried.
void give_starting_outfit();

// Makes the object's kind known and the object fully known as a store's,
// carries it, gives it the inscription of the first auto-pickup rule it
// matches when it has none, and wears what can be worn.
void hand_over_starting_item(object_record* object);

// Every pack object whose equipment slot (other than the light's) is empty
// gives one piece to that slot. Lights stay in the pack.
void wield_starting_equipment();
