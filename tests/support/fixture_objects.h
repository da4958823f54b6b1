// Objects on a fixture level: a record of the object list put on top of a
// grid's pile, as the game's own drop would leave it.
#pragma once
#include <cstdint>
#include <vector>

#include "data/maxima.h"
#include "objects/object_record.h"
#include "support/fixture_level.h"
#include "world/cave_grid.h"

inline void push_on_fixture_pile(int index, fixture_position at) {
    object_record& o = object_list[index];
    o.row = static_cast<uint8_t>(at.row);
    o.column = static_cast<uint8_t>(at.col);
    grid_cell& grid = cave_rows[at.row][at.col];
    o.next_object = static_cast<uint16_t>(grid.cell_object);
    grid.cell_object = static_cast<int16_t>(index);
}

// Makes records the level's object list: capacity zeroed records, none in use.
inline void use_fixture_object_list(std::vector<object_record>& records, int capacity) {
    records.assign(capacity, object_record{});
    object_list = records.data();
    object_list_capacity = static_cast<uint16_t>(capacity);
    object_list_end = 1;
    object_count = 0;
}
