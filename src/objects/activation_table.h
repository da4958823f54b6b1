// The activations that objects can carry: each row's name (the data files'
// word for it), code, level, value, chance and recharge, and its description.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

struct activation_row {
    const char* name;     // null in the row that ends the table
    int32_t code;
    int32_t level;
    int32_t value;        // added to the value of a random artifact carrying it
    int32_t chance;       // for a random activation: 101 always taken, 0 never
    int32_t recharge_base;  // timeout after use; negative leaves it untouched
    int32_t recharge_dice;  // when above 0, plus 1 + random_below(dice)
    const char* description;
};

inline constexpr int activation_row_count = 75;

// In the game's order, which is not quite the order of the codes; the row
// after the last has no name.
extern const activation_row activation_table[activation_row_count + 1];

// The row with this code, or null when none has it.
const activation_row* find_activation_row(int32_t code);

// The activation code an object carries, first match winning: its fixed
// artifact's, its ego's (each only with ACTIVATE), a random artifact's xtra2,
// its kind's (with ACTIVATE), else xtra2.
int32_t activation_of_object(const object_record* object);
