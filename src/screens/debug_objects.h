// The debug command's object tools: making an object of a chosen kind, and
// the object editor with its details screen, rarity graph, tweaks, rerolls,
// roll statistics and quantity.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// The object types of the kind menu, in menu order.
struct object_type_choice {
    uint8_t tval;
    const char* title;
};
constexpr int object_type_choice_count = 36;
extern const object_type_choice object_type_choices[object_type_choice_count];
// The letters that choose an entry of the two menus, in order.
extern const char debug_choice_letters[];

// The two menus: a type, then one of its kinds; the kind's index, 0 when
// nothing was chosen.
int choose_object_kind();
// Makes an object of a chosen kind and drops it at the player's feet.
void create_object_by_choice();

// Edits an object of the equipment, pack or floor on a copy that is written
// back only when accepted.
void play_with_object();
// The details screen of the object, from column 11 of rows 1..23.
void show_object_details(const object_record* object);
// How often the kind of the tval and sval is made at each depth: a band of
// stars for each five levels from row 2, under its rarity label on row 1.
void draw_rarity_graph(int tval, int sval);
// The stars of each band of the graph, the largest brought down to 10, and
// the label's rarity grade (0 common .. 3 very rare).
void rarity_graph_stars(int tval, int sval, int stars[22], int* grade, int* kind_level);
