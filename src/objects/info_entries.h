// The info records an object names by index (its kind, fixed artifact, ego
// type and the race of a figure, statue or corpse), looked up with the index
// checked: objects come from save files and map files as well as from the
// makers.
#pragma once

#include "data/info_records.h"
#include "data/maxima.h"

template <class T>
inline T* checked_info_entry(T* table, int count, int index) {
    if (!table || index <= 0 || index >= count) return nullptr;
    return &table[index];
}

// The record, or null for index 0, an index outside the table, or no table.
// Inline: the monster code asks for races in its loops over the race table.
inline kind_info* kind_entry(int kind) { return checked_info_entry(kind_info_array, kind_info_count, kind); }
inline artifact_info* artifact_entry(int artifact) {
    return checked_info_entry(artifact_info_array, artifact_info_count, artifact);
}
inline ego_info* ego_entry(int ego) { return checked_info_entry(ego_info_array, ego_info_count, ego); }
inline race_info* race_entry(int race) { return checked_info_entry(race_info_array, race_info_count, race); }
