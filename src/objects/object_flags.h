// The ability flags of objects: each named flag by its word and bit, and the
// gathering of an object's three flag words from its kind, artifact, ego and
// its own extra words, all of them or only those the player knows.
#pragma once
#include <cstdint>
#include <string_view>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "objects/object_record.h"

// One named flag: word 0..3 stands for flag word 1..4.
struct object_flag {
    int word;
    uint32_t mask;
};

namespace object_flag_detail {
// Not constexpr: reaching it while a flag is looked up at compile time makes
// a misspelt flag name a build error.
inline int no_object_flag_of_that_name() { return -1; }
}  // namespace object_flag_detail

// The flag named as the data files name it (object_flag_names).
consteval object_flag object_flag_named(std::string_view name) {
    const flag_position at = find_flag_name(object_flag_names, name);
    if (at.row < 0) return {object_flag_detail::no_object_flag_of_that_name(), 0};
    return {at.row, 1u << at.bit};
}

// Whether words 1..3 (as an array of three) hold the flag; a word-4 flag is
// never among them.
constexpr bool has_object_flag(const uint32_t words[3], object_flag flag) {
    return flag.word < 3 && (words[flag.word] & flag.mask) != 0;
}

// Gives the object the flag in its extra words; a word-4 flag has no place
// there and is left out.
inline void add_object_flag(object_record* object, object_flag flag) {
    if (flag.word >= 0 && flag.word < 3) object->extra_flags[flag.word] |= flag.mask;
}

// Whether a kind's own words 1..4 hold the flag.
constexpr bool kind_has_flag(const kind_info& kind, object_flag flag) {
    const uint32_t words[4] = {kind.flags1, kind.flags2, kind.flags3, kind.flags4};
    return (words[flag.word] & flag.mask) != 0;
}

// Every flag the object has, known or not: the kind's words (a fixed
// artifact's in their place), the ego's and the object's extra words ORed in.
// An index outside its table adds nothing.
void collect_object_flags(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3);

// The flags the player knows: CURSED once the curse is known; nothing more
// for an unaware kind; the kind's words once aware; the ego's words and the
// stat flags among the extra words once known; with full knowledge the
// artifact's words in place of the kind's, and every extra word. Indices
// outside their tables add nothing.
void collect_known_object_flags(const object_record* object, uint32_t* word1, uint32_t* word2, uint32_t* word3);
