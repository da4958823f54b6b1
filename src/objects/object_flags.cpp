/*
 * Gathers an object's three flag words from several tables into words the caller supplies. The
 * kind's words come first, an artifact's words overwrite them, and ego and extra words are ORed in
 * last, since the overwriting would wipe out anything added before it. The known variant draws on
 * the same sources but returns as soon as it meets something the player has not learned.
 */
#include "objects/object_flags.h"

#include "objects/info_entries.h"

namespace {

// STR..CHR: the stat flags among an object's extra words that identifying it
// shows.
constexpr uint32_t stat_flags_mask = 0x3F;
// The mask 0x3F covers bits 0 to 5 of word 0, so STR and CHR must sit at its two ends; moving
// either name in the table stops the build.
static_assert(object_flag_named("STR").word == 0 && object_flag_named("STR").mask == 0x01);
static_assert(object_flag_named("CHR").word == 0 && object_flag_named("CHR").mask == 0x20);

void or_ego_words(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3) {
    if (const ego_info* ego = ego_entry(object->name2)) {
        *word1 |= ego->flags1;
        *word2 |= ego->flags2;
        *word3 |= ego->flags3;
    }
}

void or_extra_words(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3) {
    *word1 |= object->extra_flags[0];
    *word2 |= object->extra_flags[1];
    *word3 |= object->extra_flags[2];
}

}  // namespace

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
    or_ego_words(object, word1, word2, word3);
    or_extra_words(object, word1, word2, word3);
}

void collect_known_object_flags(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3) {
    *word1 = *word2 = *word3 = 0;
    // Tested ahead of the kind, so even an unaware kind can report its curse.
    if (object->ident & ident_cursed) *word3 |= object_flag_named("CURSED").mask;
    const kind_info* kind = kind_entry(object->kind);
    if (!kind || !kind->aware) return;
    *word1 |= kind->flags1;
    *word2 |= kind->flags2;
    *word3 |= kind->flags3;
    if (!object_is_known(object)) return;
    or_ego_words(object, word1, word2, word3);
    *word1 |= object->extra_flags[0] & stat_flags_mask;
    if (!(object->ident & ident_full)) return;
    // A fully known artifact shows its own words, which drop a curse that only
    // the object's ident recorded.
    if (const artifact_info* artifact = artifact_entry(object->name1)) {
        *word1 = artifact->flags1;
        *word2 = artifact->flags2;
        *word3 = artifact->flags3;
    }
    // An artifact's words have just replaced everything gathered above, so the ego's words go in
    // again; without an artifact this repeat changes nothing.
    or_ego_words(object, word1, word2, word3);
    or_extra_words(object, word1, word2, word3);
}
