#include "data/info_records.h"

feature_info* feature_info_array = nullptr;
kind_info* kind_info_array = nullptr;
artifact_info* artifact_info_array = nullptr;
ego_info* ego_info_array = nullptr;
race_info* race_info_array = nullptr;
vault_info* vault_info_array = nullptr;
magic_info* magic_info_array = nullptr;

char* feature_info_names = nullptr;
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

// The colour letters in index order.
constexpr char colour_letters[16] = {'d', 'w', 's', 'o', 'r', 'g', 'b', 'u',
                                     'D', 'W', 'v', 'y', 'R', 'G', 'B', 'U'};

// Little-endian writers and readers over a moving cursor.
uint8_t* put8(uint8_t* p, uint8_t v) {
    *p = v;
    return p + 1;
}
uint8_t* put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
uint8_t* put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
    return p + 4;
}
uint8_t* put_bytes(uint8_t* p, const uint8_t* v, int n) {
    for (int i = 0; i < n; i++) p[i] = v[i];
    return p + n;
}
uint8_t* put_chars(uint8_t* p, const char* v, int n) {
    for (int i = 0; i < n; i++) p[i] = static_cast<uint8_t>(v[i]);
    return p + n;
}

const uint8_t* get8(const uint8_t* p, uint8_t* v) {
    *v = *p;
    return p + 1;
}
const uint8_t* get8(const uint8_t* p, int8_t* v) {
    *v = static_cast<int8_t>(*p);
    return p + 1;
}
const uint8_t* get8(const uint8_t* p, char* v) {
    *v = static_cast<char>(*p);
    return p + 1;
}
const uint8_t* get16(const uint8_t* p, uint16_t* v) {
    *v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return p + 2;
}
const uint8_t* get16(const uint8_t* p, int16_t* v) {
    *v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    return p + 2;
}
const uint8_t* get32(const uint8_t* p, uint32_t* v) {
    *v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return p + 4;
}
const uint8_t* get32(const uint8_t* p, int32_t* v) {
    uint32_t u;
    p = get32(p, &u);
    *v = static_cast<int32_t>(u);
    return p;
}
const uint8_t* get_bytes(const uint8_t* p, uint8_t* v, int n) {
    for (int i = 0; i < n; i++) v[i] = p[i];
    return p + n;
}
const uint8_t* get_chars(const uint8_t* p, char* v, int n) {
    for (int i = 0; i < n; i++) v[i] = static_cast<char>(p[i]);
    return p + n;
}

uint8_t* put8s(uint8_t* p, int8_t v) { return put8(p, static_cast<uint8_t>(v)); }
uint8_t* put8c(uint8_t* p, char v) { return put8(p, static_cast<uint8_t>(v)); }
uint8_t* put16s(uint8_t* p, int16_t v) { return put16(p, static_cast<uint16_t>(v)); }
uint8_t* put32s(uint8_t* p, int32_t v) { return put32(p, static_cast<uint32_t>(v)); }

// An offset fits when it is 0 (no string) or inside the used part of its buffer.
bool offset_fits(uint32_t offset, uint32_t used) { return offset == 0 || offset < used; }

// feature_info, 24 bytes.
uint8_t* encode_feature(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const feature_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.text);
    p = put8(p, r.mimic);
    p = put8(p, r.spare);
    p = put16(p, r.priority);
    p = put_bytes(p, r.attr, 3);
    p = put_chars(p, r.char_, 3);
    p = put_bytes(p, r.display_attr, 3);
    p = put_chars(p, r.display_char, 3);
    return p;
}
const uint8_t* decode_feature(const uint8_t* p, void* record) {
    auto& r = *static_cast<feature_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.text);
    p = get8(p, &r.mimic);
    p = get8(p, &r.spare);
    p = get16(p, &r.priority);
    p = get_bytes(p, r.attr, 3);
    p = get_chars(p, r.char_, 3);
    p = get_bytes(p, r.display_attr, 3);
    p = get_chars(p, r.display_char, 3);
    return p;
}
bool feature_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const feature_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}

// kind_info, 72 bytes.
uint8_t* encode_kind(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const kind_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.text);
    p = put32(p, r.flavour_text);
    p = put8(p, r.tval);
    p = put8(p, r.sval);
    p = put16s(p, r.pval);
    p = put16s(p, r.to_h);
    p = put16s(p, r.to_d);
    p = put16s(p, r.to_a);
    p = put16s(p, r.ac);
    p = put8(p, r.dice);
    p = put8(p, r.sides);
    p = put16s(p, r.weight);
    p = put32s(p, r.cost);
    p = put32(p, r.flags1);
    p = put32(p, r.flags2);
    p = put32(p, r.flags3);
    p = put32(p, r.flags4);
    p = put_bytes(p, r.alloc_depth, 4);
    p = put_bytes(p, r.alloc_chance, 4);
    p = put8(p, r.level);
    p = put8(p, r.extra);
    p = put8(p, r.attr);
    p = put8c(p, r.char_);
    p = put8(p, r.display_attr);
    p = put8c(p, r.display_char);
    p = put16s(p, r.flavour);
    p = put8(p, r.aware_means_known);
    p = put8(p, r.aware);
    p = put8(p, r.tried);
    p = put8(p, r.spare);
    p = put32s(p, r.activation);
    return p;
}
const uint8_t* decode_kind(const uint8_t* p, void* record) {
    auto& r = *static_cast<kind_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.text);
    p = get32(p, &r.flavour_text);
    p = get8(p, &r.tval);
    p = get8(p, &r.sval);
    p = get16(p, &r.pval);
    p = get16(p, &r.to_h);
    p = get16(p, &r.to_d);
    p = get16(p, &r.to_a);
    p = get16(p, &r.ac);
    p = get8(p, &r.dice);
    p = get8(p, &r.sides);
    p = get16(p, &r.weight);
    p = get32(p, &r.cost);
    p = get32(p, &r.flags1);
    p = get32(p, &r.flags2);
    p = get32(p, &r.flags3);
    p = get32(p, &r.flags4);
    p = get_bytes(p, r.alloc_depth, 4);
    p = get_bytes(p, r.alloc_chance, 4);
    p = get8(p, &r.level);
    p = get8(p, &r.extra);
    p = get8(p, &r.attr);
    p = get8(p, &r.char_);
    p = get8(p, &r.display_attr);
    p = get8(p, &r.display_char);
    p = get16(p, &r.flavour);
    p = get8(p, &r.aware_means_known);
    p = get8(p, &r.aware);
    p = get8(p, &r.tried);
    p = get8(p, &r.spare);
    p = get32(p, &r.activation);
    return p;
}
bool kind_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const kind_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.flavour_text, names) &&
           offset_fits(r.text, texts);
}

// artifact_info, 52 bytes.
uint8_t* encode_artifact(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const artifact_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.text);
    p = put8(p, r.tval);
    p = put8(p, r.sval);
    p = put16s(p, r.pval);
    p = put16s(p, r.to_h);
    p = put16s(p, r.to_d);
    p = put16s(p, r.to_a);
    p = put16s(p, r.ac);
    p = put8(p, r.dice);
    p = put8(p, r.sides);
    p = put16s(p, r.weight);
    p = put32s(p, r.cost);
    p = put32(p, r.flags1);
    p = put32(p, r.flags2);
    p = put32(p, r.flags3);
    p = put32(p, r.flags4);
    p = put8(p, r.level);
    p = put8(p, r.rarity);
    p = put8(p, r.created);
    p = put8(p, r.spare);
    p = put32s(p, r.activation);
    return p;
}
const uint8_t* decode_artifact(const uint8_t* p, void* record) {
    auto& r = *static_cast<artifact_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.text);
    p = get8(p, &r.tval);
    p = get8(p, &r.sval);
    p = get16(p, &r.pval);
    p = get16(p, &r.to_h);
    p = get16(p, &r.to_d);
    p = get16(p, &r.to_a);
    p = get16(p, &r.ac);
    p = get8(p, &r.dice);
    p = get8(p, &r.sides);
    p = get16(p, &r.weight);
    p = get32(p, &r.cost);
    p = get32(p, &r.flags1);
    p = get32(p, &r.flags2);
    p = get32(p, &r.flags3);
    p = get32(p, &r.flags4);
    p = get8(p, &r.level);
    p = get8(p, &r.rarity);
    p = get8(p, &r.created);
    p = get8(p, &r.spare);
    p = get32(p, &r.activation);
    return p;
}
bool artifact_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const artifact_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}

// ego_info, 40 bytes.
uint8_t* encode_ego(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const ego_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.text);
    p = put8(p, r.slot);
    p = put8(p, r.rating);
    p = put8(p, r.level);
    p = put8(p, r.rarity);
    p = put8s(p, r.max_to_h);
    p = put8s(p, r.max_to_d);
    p = put8s(p, r.max_to_a);
    p = put8s(p, r.max_pval);
    p = put32s(p, r.cost);
    p = put32(p, r.flags1);
    p = put32(p, r.flags2);
    p = put32(p, r.flags3);
    p = put32(p, r.flags4);
    p = put32s(p, r.activation);
    return p;
}
const uint8_t* decode_ego(const uint8_t* p, void* record) {
    auto& r = *static_cast<ego_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.text);
    p = get8(p, &r.slot);
    p = get8(p, &r.rating);
    p = get8(p, &r.level);
    p = get8(p, &r.rarity);
    p = get8(p, &r.max_to_h);
    p = get8(p, &r.max_to_d);
    p = get8(p, &r.max_to_a);
    p = get8(p, &r.max_pval);
    p = get32(p, &r.cost);
    p = get32(p, &r.flags1);
    p = get32(p, &r.flags2);
    p = get32(p, &r.flags3);
    p = get32(p, &r.flags4);
    p = get32(p, &r.activation);
    return p;
}
bool ego_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const ego_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.text, texts);
}

// race_info, 136 bytes.
uint8_t* encode_race(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const race_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.english_name);
    p = put32(p, r.text);
    p = put8(p, r.hit_dice);
    p = put8(p, r.hit_sides);
    p = put16s(p, r.armour);
    p = put16s(p, r.sleep);
    p = put8(p, r.hearing);
    p = put8(p, r.speed);
    p = put32s(p, r.exp);
    p = put16s(p, r.extra);
    p = put8(p, r.spell_freq);
    p = put8(p, r.spell_freq2);
    p = put32(p, r.flags1);
    p = put32(p, r.flags2);
    p = put32(p, r.flags3);
    p = put32(p, r.flags4);
    p = put32(p, r.flags5);
    p = put32(p, r.flags6);
    p = put32(p, r.flags7);
    p = put32(p, r.flags8);
    p = put32(p, r.flags9);
    for (const race_blow& b : r.blows) {
        p = put8(p, b.method);
        p = put8(p, b.effect);
        p = put8(p, b.dice);
        p = put8(p, b.sides);
    }
    p = put8(p, r.level);
    p = put8(p, r.rarity);
    p = put8(p, r.attr);
    p = put8c(p, r.char_);
    p = put8(p, r.display_attr);
    p = put8c(p, r.display_char);
    p = put8(p, r.max_alive);
    p = put8(p, r.alive_now);
    p = put16s(p, r.seen_count);
    p = put16s(p, r.deaths_caused);
    p = put16s(p, r.kills_this_life);
    p = put16s(p, r.kills_all_lives);
    p = put8(p, r.wake_seen);
    p = put8(p, r.ignore_seen);
    p = put_bytes(p, r.spare, 2);
    p = put8(p, r.gold_drops_seen);
    p = put8(p, r.item_drops_seen);
    p = put8(p, r.innate_casts_seen);
    p = put8(p, r.spell_casts_seen);
    p = put_bytes(p, r.blows_seen, 4);
    for (uint32_t w : r.known_flags) p = put32(p, w);
    p = put32(p, r.spare2);
    return p;
}
const uint8_t* decode_race(const uint8_t* p, void* record) {
    auto& r = *static_cast<race_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.english_name);
    p = get32(p, &r.text);
    p = get8(p, &r.hit_dice);
    p = get8(p, &r.hit_sides);
    p = get16(p, &r.armour);
    p = get16(p, &r.sleep);
    p = get8(p, &r.hearing);
    p = get8(p, &r.speed);
    p = get32(p, &r.exp);
    p = get16(p, &r.extra);
    p = get8(p, &r.spell_freq);
    p = get8(p, &r.spell_freq2);
    p = get32(p, &r.flags1);
    p = get32(p, &r.flags2);
    p = get32(p, &r.flags3);
    p = get32(p, &r.flags4);
    p = get32(p, &r.flags5);
    p = get32(p, &r.flags6);
    p = get32(p, &r.flags7);
    p = get32(p, &r.flags8);
    p = get32(p, &r.flags9);
    for (race_blow& b : r.blows) {
        p = get8(p, &b.method);
        p = get8(p, &b.effect);
        p = get8(p, &b.dice);
        p = get8(p, &b.sides);
    }
    p = get8(p, &r.level);
    p = get8(p, &r.rarity);
    p = get8(p, &r.attr);
    p = get8(p, &r.char_);
    p = get8(p, &r.display_attr);
    p = get8(p, &r.display_char);
    p = get8(p, &r.max_alive);
    p = get8(p, &r.alive_now);
    p = get16(p, &r.seen_count);
    p = get16(p, &r.deaths_caused);
    p = get16(p, &r.kills_this_life);
    p = get16(p, &r.kills_all_lives);
    p = get8(p, &r.wake_seen);
    p = get8(p, &r.ignore_seen);
    p = get_bytes(p, r.spare, 2);
    p = get8(p, &r.gold_drops_seen);
    p = get8(p, &r.item_drops_seen);
    p = get8(p, &r.innate_casts_seen);
    p = get8(p, &r.spell_casts_seen);
    p = get_bytes(p, r.blows_seen, 4);
    for (uint32_t& w : r.known_flags) p = get32(p, &w);
    p = get32(p, &r.spare2);
    return p;
}
bool race_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const race_info*>(record);
    return offset_fits(r.name, names) && offset_fits(r.english_name, names) &&
           offset_fits(r.text, texts);
}

// vault_info, 12 bytes.
uint8_t* encode_vault(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const vault_info*>(record);
    p = put32(p, r.name);
    p = put32(p, r.text);
    p = put8(p, r.type);
    p = put8(p, r.rating);
    p = put8(p, r.height);
    p = put8(p, r.width);
    return p;
}
const uint8_t* decode_vault(const uint8_t* p, void* record) {
    auto& r = *static_cast<vault_info*>(record);
    p = get32(p, &r.name);
    p = get32(p, &r.text);
    p = get8(p, &r.type);
    p = get8(p, &r.rating);
    p = get8(p, &r.height);
    p = get8(p, &r.width);
    return p;
}
// The vault builder reads height x width map bytes from the text offset, so the
// whole map must lie before the buffer's final terminator.
bool vault_offsets_fit(const void* record, uint32_t names, uint32_t texts) {
    const auto& r = *static_cast<const vault_info*>(record);
    if (!offset_fits(r.name, names) || !offset_fits(r.text, texts)) return false;
    uint32_t map_bytes = static_cast<uint32_t>(r.height) * r.width;
    if (map_bytes == 0) return true;
    return texts > 0 && r.text + map_bytes <= texts - 1;
}

// magic_info, 148 bytes.
uint8_t* encode_magic(const void* record, uint8_t* p) {
    const auto& r = *static_cast<const magic_info*>(record);
    p = put32(p, r.spell_type);
    p = put32(p, r.spell_stat);
    p = put32(p, r.spell_flags);
    p = put32s(p, r.spell_first);
    p = put32s(p, r.spell_weight);
    for (const auto& realm : r.spells) {
        for (const magic_spell& s : realm) {
            p = put8(p, s.level);
            p = put8(p, s.mana);
            p = put8(p, s.fail);
            p = put8(p, s.exp);
        }
    }
    return p;
}
const uint8_t* decode_magic(const uint8_t* p, void* record) {
    auto& r = *static_cast<magic_info*>(record);
    p = get32(p, &r.spell_type);
    p = get32(p, &r.spell_stat);
    p = get32(p, &r.spell_flags);
    p = get32(p, &r.spell_first);
    p = get32(p, &r.spell_weight);
    for (auto& realm : r.spells) {
        for (magic_spell& s : realm) {
            p = get8(p, &s.level);
            p = get8(p, &s.mana);
            p = get8(p, &s.fail);
            p = get8(p, &s.exp);
        }
    }
    return p;
}
bool magic_offsets_fit(const void*, uint32_t, uint32_t) { return true; }

} // namespace

// image size, memory size, has names, has texts, encode, decode, offsets_fit
const info_record_codec feature_info_codec = {
    feature_info_image_size, sizeof(feature_info), true, false,
    encode_feature, decode_feature, feature_offsets_fit};
const info_record_codec kind_info_codec = {
    kind_info_image_size, sizeof(kind_info), true, true,
    encode_kind, decode_kind, kind_offsets_fit};
const info_record_codec artifact_info_codec = {
    artifact_info_image_size, sizeof(artifact_info), true, true,
    encode_artifact, decode_artifact, artifact_offsets_fit};
const info_record_codec ego_info_codec = {
    ego_info_image_size, sizeof(ego_info), true, true,
    encode_ego, decode_ego, ego_offsets_fit};
const info_record_codec race_info_codec = {
    race_info_image_size, sizeof(race_info), true, true,
    encode_race, decode_race, race_offsets_fit};
const info_record_codec vault_info_codec = {
    vault_info_image_size, sizeof(vault_info), true, true,
    encode_vault, decode_vault, vault_offsets_fit};
const info_record_codec magic_info_codec = {
    magic_info_image_size, sizeof(magic_info), false, false,
    encode_magic, decode_magic, magic_offsets_fit};

int colour_letter_to_index(char letter) {
    for (int i = 0; i < 16; i++) {
        if (colour_letters[i] == letter) return i;
    }
    return -1;
}
