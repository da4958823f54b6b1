// The level's object list: claiming a record, taking an object out of its
// floor pile or carried chain, deleting objects, compaction with renumbering,
// and clearing the list for a new level.
//
// Every live record with holder 0 lies on the chain that starts at its
// grid's cell_object; every one with a holder on the chain that starts at
// that monster's first_object; chains run through next_object and end with
// 0, and records at or beyond object_list_end are free.
#pragma once
#include <cstdint>

// A free index: object_list_end while it is below the capacity (which then
// rises), else the lowest free record. 0 when the list is full, with
// "アイテムが多すぎる！" while a level is in play. object_count rises with a claim.
int16_t claim_object_slot();

// Takes the object out of its pile or carried chain; its next_object becomes
// 0 and the record stays. An object not on its chain is left as it is.
void unlink_object_from_owner(int index);

// Unlinks the object, redraws its grid when it lay on the floor, and frees
// the record.
void remove_object_by_index(int index);

// Deletes the whole pile of a grid; grids on the level's outer edge and
// outside it are left alone.
void remove_objects_at_grid(int row, int column);

// Deletes at least wanted objects (distant, shallow ones first; carried ones
// and artifacts last), then closes the gaps of the list. With 0 nothing is
// deleted. It stops early when no object is left to delete.
void squeeze_object_list(int wanted);

// Moves a live record to another index, repairing the pile head, carried
// chain head and next_object link that named it.
void move_object_record(int from, int to);

// Deletes every level object. While no level is ready, or under
// preserve_mode, a fixed artifact the player does not know becomes creatable
// again.
void clear_level_objects();
