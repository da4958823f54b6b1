/*
 * Holds the global info tables with their name and text buffers, and turns their records into
 * cache bytes and back. For each record type one walk_fields overload names the fields in image
 * order; encode_record drives it with a writer, decode_record with a reader, and both step a byte
 * pointer along as they go. The codec constants at the end bundle these functions with the record
 * sizes and an offset check, so that code handling a cache can treat every table alike through
 * void pointers. The offset checks work on decoded records, so decoding has to come first.
 */
#include "data/info_records.h"

#include <cstddef>
#include <type_traits>

#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/little_endian.h"

// Records hold offsets rather than pointers, so a table and its buffers belong together: replacing
// one without the other leaves the offsets pointing into the wrong strings.
feature_info* feature_info_array = nullptr;
kind_info* kind_info_array = nullptr;
artifact_info* artifact_info_array = nullptr;
ego_info* ego_info_array = nullptr;
race_info* race_info_array = nullptr;
vault_info* vault_info_array = nullptr;
magic_info* magic_info_array = nullptr;

char* feature_info_names = nullptr;

const char* feature_name(int feature) {
    // The null tests come first because the array and the buffer are both null until a table is
    // loaded. A record whose name offset is 0 also yields "", since the buffer's first byte is the
    // terminator.
    if (!feature_info_array || !feature_info_names || feature < 0 || feature >= feature_info_count) return "";
    return feature_info_names + feature_info_array[feature].name;
}
char* kind_info_names = nullptr;
char* kind_info_texts = nullptr;
char* artifact_info_names = nullptr;
char* artifact_info_texts = nullptr;
char* ego_info_names = nullptr;
char* ego_info_texts = nullptr;
char* race_info_names = nullptr;
char* race_info_texts = nullptr;
char* vault_info_names = nullptr;
char* vault_info_texts = nullptr;

namespace {

// A record's cache image is its fields in order, each little-endian at its own
// width. One walk per record type lists the fields; the writer and the reader
// both follow it, so the two directions cannot drift apart.
struct image_writer {
    // Next byte to write. It moves by the field's own width, so the image has no padding, whatever
    // gaps the struct has in memory.
    uint8_t* p;
    template <class T>
    void operator()(const T& v) {
        if constexpr (std::is_array_v<T>) {
            // Arrays go element by element through the same operator: attr[3] gives three single
            // bytes, known_flags[6] six separate little-endian words.
            for (const auto& e : v) (*this)(e);
        } else {
            put_little_endian(p, v);
            p += sizeof(T);
        }
    }
};
struct image_reader {
    const uint8_t* p;
    template <class T>
    void operator()(T& v) {
        if constexpr (std::is_array_v<T>) {
            for (auto& e : v) (*this)(e);
        } else {
            // The type is spelled out because it sets how many bytes are read; it must match the
            // width the writer used for the same field.
            v = get_little_endian<T>(p);
            p += sizeof(T);
        }
    }
};

// feature_info, 24 bytes.
template <class Io>
void walk_fields(Io& io, feature_info& r) {
    // The order of these calls is the cache format. Swapping two fields of equal width keeps the
    // image size at 24, so a size comparison would not notice an older cache; such a change needs
    // a new header version.
    io(r.name);
    io(r.text);
    io(r.mimic);
    io(r.spare);
    io(r.priority);
    io(r.attr);
    io(r.char_);
    io(r.display_attr);
    io(r.display_char);
}

// kind_info, 72 bytes.
template <class Io>
void walk_fields(Io& io, kind_info& r) {
    // Widths add up to the image size: 12 bytes of offsets, 20 up to cost, 16 of flags, 8 of
    // allocation, 6 single bytes, 2 of flavour, 4 more single bytes and 4 of activation make 72. A
    // field added here must also be added to kind_info_image_size.
    io(r.name);
    io(r.text);
    io(r.flavour_text);
    io(r.tval);
    io(r.sval);
    io(r.pval);
    io(r.to_h);
    io(r.to_d);
    io(r.to_a);
    io(r.ac);
    io(r.dice);
    io(r.sides);
    io(r.weight);
    io(r.cost);
    io(r.flags1);
    io(r.flags2);
    io(r.flags3);
    io(r.flags4);
    io(r.alloc_depth);
    io(r.alloc_chance);
    io(r.level);
    io(r.extra);
    io(r.attr);
    io(r.char_);
    io(r.display_attr);
    io(r.display_char);
    io(r.flavour);
    io(r.aware_means_known);
    io(r.aware);
    io(r.tried);
    io(r.spare);
    io(r.activation);
}

// artifact_info, 52 bytes.
template <class Io>
void walk_fields(Io& io, artifact_info& r) {
    io(r.name);
    io(r.text);
    io(r.tval);
    io(r.sval);
    io(r.pval);
    io(r.to_h);
    io(r.to_d);
    io(r.to_a);
    io(r.ac);
    io(r.dice);
    io(r.sides);
    io(r.weight);
    io(r.cost);
    io(r.flags1);
    io(r.flags2);
    io(r.flags3);
    io(r.flags4);
    io(r.level);
    io(r.rarity);
    io(r.created);
    io(r.spare);
    io(r.activation);
}

// ego_info, 40 bytes.
template <class Io>
void walk_fields(Io& io, ego_info& r) {
    io(r.name);
    io(r.text);
    io(r.slot);
    io(r.rating);
    io(r.level);
    io(r.rarity);
    io(r.max_to_h);
    io(r.max_to_d);
    io(r.max_to_a);
    io(r.max_pval);
    io(r.cost);
    io(r.flags1);
    io(r.flags2);
    io(r.flags3);
    io(r.flags4);
    io(r.activation);
}

// race_info, 136 bytes.
template <class Io>
void walk_fields(Io& io, race_info& r) {
    io(r.name);
    io(r.english_name);
    io(r.text);
    io(r.hit_dice);
    io(r.hit_sides);
    io(r.armour);
    io(r.sleep);
    io(r.hearing);
    io(r.speed);
    io(r.exp);
    io(r.extra);
    io(r.spell_freq);
    io(r.spell_freq2);
    io(r.flags1);
    io(r.flags2);
    io(r.flags3);
    io(r.flags4);
    io(r.flags5);
    io(r.flags6);
    io(r.flags7);
    io(r.flags8);
    io(r.flags9);
    // The walkers descend into arrays but not structs, so the members of each blow are listed by
    // hand: 4 blows of 4 bytes, 16 in all.
    for (race_blow& b : r.blows) {
        io(b.method);
        io(b.effect);
        io(b.dice);
        io(b.sides);
    }
    io(r.level);
    io(r.rarity);
    io(r.attr);
    io(r.char_);
    io(r.display_attr);
    io(r.display_char);
    io(r.max_alive);
    // Counters and lore are part of the image too, so decoding a race overwrites whatever the
    // record in memory held for them.
    io(r.alive_now);
    io(r.seen_count);
    io(r.deaths_caused);
    io(r.kills_this_life);
    io(r.kills_all_lives);
    io(r.wake_seen);
    io(r.ignore_seen);
    io(r.spare);
    io(r.gold_drops_seen);
    io(r.item_drops_seen);
    io(r.innate_casts_seen);
    io(r.spell_casts_seen);
    io(r.blows_seen);
    io(r.known_flags);
    io(r.spare2);
}

// vault_info, 12 bytes.
template <class Io>
void walk_fields(Io& io, vault_info& r) {
    io(r.name);
    io(r.text);
    io(r.type);
    io(r.rating);
    io(r.height);
    io(r.width);
}

// magic_info, 148 bytes.
template <class Io>
void walk_fields(Io& io, magic_info& r) {
    io(r.spell_type);
    io(r.spell_stat);
    io(r.spell_flags);
    io(r.spell_first);
    io(r.spell_weight);
    // Realm is the outer index and spell the inner: 2 x 16 spells of 4 bytes are 128, which with
    // the 20 bytes before them gives 148.
    for (auto& realm : r.spells) {
        for (magic_spell& s : realm) {
            io(s.level);
            io(s.mana);
            io(s.fail);
            io(s.exp);
        }
    }
}

// These records hold no string offsets, so there is nothing to bound; the function only fills the
// codec's slot.
bool magic_offsets_fit(const void*, uint32_t, uint32_t) { return true; }

// The writer only reads the record; the walk is shared with the reader.
template <class R>
uint8_t* encode_record(const void* record, uint8_t* p) {
    image_writer w{p};
    walk_fields(w, *const_cast<R*>(static_cast<const R*>(record)));
    // The end pointer lets records be packed back to back. Nothing here checks space: the caller
    // must provide image_size bytes.
    return w.p;
}
// Reads image_size bytes without a bounds check, so the caller must know that many remain. Offsets
// are stored as found and still need the codec's offsets_fit.
template <class R>
const uint8_t* decode_record(const uint8_t* p, void* record) {
    image_reader rd{p};
    walk_fields(rd, *static_cast<R*>(record));
    return rd.p;
}

// An offset fits when it is 0 (no string) or inside the used part of its buffer.
bool offset_fits(uint32_t offset, uint32_t used) { return offset == 0 || offset < used; }

// With 10 used bytes, offset 9 fits and 10 does not; with an empty buffer only offset 0 passes. As
// a buffer ends with a terminator, a string starting inside it also ends inside it.
bool feature_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const feature_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}
bool kind_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const kind_info*>(record);
    // The flavour text is stored in the name buffer, hence the check against names and not texts.
    return offset_fits(r.name, names) && offset_fits(r.flavour_text, names) &&
           offset_fits(r.text, texts);
}
bool artifact_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const artifact_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}
bool ego_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const ego_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}
bool race_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const race_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.english_name, names) &&
           offset_fits(r.text, texts);
}
// whole map must lie before the buffer's final terminator.
bool vault_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const vault_info*>(record);
    if (!offset_fits(r.name, names) || !offset_fits(r.text, texts)) return false;
    // At most 255 x 255 = 65025, so the product cannot overflow.
    uint32_t map_bytes = static_cast<uint32_t>(r.height) * r.width;
    if (map_bytes == 0) return true;
    // The map is read by its dimensions, not up to a terminator, so its start alone proves too
    // little. With 100 text bytes and a map at 1, 7 x 14 = 98 cells end at 99 and pass; 9 x 11 =
    // 99 would reach 100 and fail. Testing texts first keeps texts - 1 from wrapping round at 0.
    return texts > 0 && r.text + map_bytes <= texts - 1;
}

} // namespace

// image size, memory size, encode, decode, offsets_fit
const info_record_codec feature_info_codec = {
    feature_info_image_size, sizeof(feature_info),
    encode_record<feature_info>, decode_record<feature_info>, feature_offsets_fit};
// The initialisers are positional, and both sizes are uint16_t, so the compiler would not catch
// them being swapped.
const info_record_codec kind_info_codec = {
    kind_info_image_size, sizeof(kind_info),
    encode_record<kind_info>, decode_record<kind_info>, kind_offsets_fit};
const info_record_codec artifact_info_codec = {
    artifact_info_image_size, sizeof(artifact_info),
    encode_record<artifact_info>, decode_record<artifact_info>, artifact_offsets_fit};
const info_record_codec ego_info_codec = {
    ego_info_image_size, sizeof(ego_info),
    encode_record<ego_info>, decode_record<ego_info>, ego_offsets_fit};
const info_record_codec race_info_codec = {
    race_info_image_size, sizeof(race_info),
    encode_record<race_info>, decode_record<race_info>, race_offsets_fit};
const info_record_codec vault_info_codec = {
    vault_info_image_size, sizeof(vault_info),
    encode_record<vault_info>, decode_record<vault_info>, vault_offsets_fit};
const info_record_codec magic_info_codec = {
    magic_info_image_size, sizeof(magic_info),
    encode_record<magic_info>, decode_record<magic_info>, magic_offsets_fit};

int colour_letter_to_index(char letter) {
    for (int i = 0; i < colour_code_count; i++) {
        // The match is case-sensitive, so 'b' and 'B' are different colours. Index 0 is a valid
        // result; test for a negative value to detect failure.
        if (colour_letters[i] == letter) return i;
    }
    return -1;
}
