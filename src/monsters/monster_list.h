// The operations on the level's monster list: taking a free record,
// deleting monsters, moving a record, compaction and clearing.
#pragma once
#include <cstdint>

// A free record: monster_high_water while it is below the capacity (which
// then rises: the list grows at its top first), else the lowest free record.
// 0 when the list is full, with "モンスターが多すぎる！" while a level is ready.
// live_monster_count rises with a take.
uint16_t take_monster_slot();

// Deletes a live monster: its race's counts, the target and health bar when
// they name it, its grid and every object it carries. monster_high_water
// stays; the gap waits to be reused or closed.
void remove_monster_by_index(int index);

// The same for the monster on a grid; grids on the level's outer border and
// outside it are left alone.
void remove_monster_at_grid(int row, int column);

// Moves a live record to a free index, renumbering its grid, its carried
// objects, the target and the health bar.
void move_monster_record(int from, int to);

// Deletes monsters (far, shallow, non-unique ones first) until count records
// were freed or none is left, then closes every gap; with 0 it only closes
// the gaps.
void shrink_monster_list(int count);

// Empties the list. Carried objects are left to the object list's own wipe.
void clear_monster_list();
