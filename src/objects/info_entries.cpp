/*
 * Looks up info records by index through one shared template, which turns index 0, an index
 * outside the table or a table not yet loaded into null.
 */
#include "objects/info_entries.h"

#include "data/maxima.h"

namespace {

template <class T>
T* checked_entry(T* table, int count, int index) {
    if (!table || index <= 0 || index >= count) return nullptr;
    return &table[index];
}

}  // namespace

kind_info* kind_entry(int kind) { return checked_entry(kind_info_array, kind_info_count, kind); }
artifact_info* artifact_entry(int artifact) {
    return checked_entry(artifact_info_array, artifact_info_count, artifact);
}
ego_info* ego_entry(int ego) { return checked_entry(ego_info_array, ego_info_count, ego); }
race_info* race_entry(int race) { return checked_entry(race_info_array, race_info_count, race); }
