#include "objects/object_flags.h"

#include "objects/info_entries.h"

void collect_object_flags(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3) {
    *word1 = *word2 = *word3 = 0;
    if (const kind_info* kind = kind_entry(object->kind)) {
        *word1 = kind->flags1;
        *word2 = kind->flags2;
        *word3 = kind->flags3;
    }
    if (const artifact_info* artifact = artifact_entry(object->name1)) {
        *word1 = artifact->flags1;
        *word2 = artifact->flags2;
        *word3 = artifact->flags3;
    }
    if (const ego_info* ego = ego_entry(object->name2)) {
        *word1 |= ego->flags1;
        *word2 |= ego->flags2;
        *word3 |= ego->flags3;
    }
    *word1 |= object->extra_flags[0];
    *word2 |= object->extra_flags[1];
    *word3 |= object->extra_flags[2];
}
