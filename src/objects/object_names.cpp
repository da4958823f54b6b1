#include "objects/object_names.h"

#include <cstring>

#include "data/info_records.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "objects/chest_traps.h"
#include "objects/flavours.h"
#include "objects/info_entries.h"
#include "objects/pack.h"
#include "player/launcher_numbers.h"
#include "player/player_record.h"
#include "screens/options.h"

namespace {

// Appends within [at, end): the text stays terminated, a pair goes whole or
// not at all, and after the first cut nothing more is added.
struct text_cursor {
    char* at;
    char* end;
    bool full = false;

    // The buffer holds at least the terminator.
    text_cursor(char* start, char* stop) : at(start), end(stop) { *at = '\0'; }

    void put_bytes(const char* text, int length) {
        for (int i = 0; i < length && !full;) {
            const int step = sjis_char_length(text + i);
            if (step == 0 || i + step > length) break; // a lead byte without its pair
            if (end - at - 1 < step) {
                full = true;
                break;
            }
            std::memcpy(at, text + i, static_cast<size_t>(step));
            at += step;
            i += step;
        }
        *at = '\0';
    }
    void put(const char* text) { put_bytes(text, static_cast<int>(std::strlen(text))); }
    void put_unsigned(unsigned long long value) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        char text[24];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        put_bytes(text, n);
    }
    void put_decimal(long long value) {
        if (value < 0) {
            put("-");
            put_unsigned(0ull - static_cast<unsigned long long>(value));
        } else {
            put_unsigned(static_cast<unsigned long long>(value));
        }
    }
    // Always with its sign: "+3", "-2", "+0".
    void put_signed(long long value) {
        if (value >= 0) put("+");
        put_decimal(value);
    }
};

const char* kind_name(const kind_info& kind) { return info_string(kind_info_names, kind.name); }
const char* artifact_name(const artifact_info& artifact) { return info_string(artifact_info_names, artifact.name); }
const char* ego_name(const ego_info& ego) { return info_string(ego_info_names, ego.name); }

const char* race_name(int32_t race) {
    const race_info* r = race_entry(race);
    return r ? info_string(race_info_names, r->name) : "";
}

// Part of a text before the first "#" at a character start; its length.
int length_before_hash(const char* text) {
    const char* hash = sjis_find_char(text, '#');
    return hash ? static_cast<int>(hash - text) : static_cast<int>(std::strlen(text));
}

// The inscription's text, or null when the object bears none (an index
// outside the string table counts as none).
const char* inscription_of(const object_record* object) { return interned_string(object->inscription); }

void put_count_with_counter_word(text_cursor& out, const object_record* object) {
    out.put_unsigned(object->number);
    switch (object->tval) {
    case 17: case 18: case 20: case 22: case 55: case 65: case 66: out.put("本"); break;
    case 19: case 21: case 23: out.put("振"); break;
    case 30: out.put("足"); break;
    case 35: case 36: case 37: case 38: out.put("着"); break;
    case 70: out.put("巻"); break;
    case 75: out.put("服"); break;
    case 90: case 91: out.put("冊"); break;
    default: out.put(object->number >= 10 ? "個" : "つ"); break;
    }
}

constexpr object_flag no_flag{0, 0};

constexpr flag_abbreviation_row plus_rows[] = {
    {"攻", "At", object_flag_named("BLOWS"), no_flag},
    {"速", "Sp", object_flag_named("SPEED"), no_flag},
    {"腕", "St", object_flag_named("STR"), no_flag},
    {"知", "In", object_flag_named("INT"), no_flag},
    {"賢", "Wi", object_flag_named("WIS"), no_flag},
    {"器", "Dx", object_flag_named("DEX"), no_flag},
    {"耐", "Cn", object_flag_named("CON"), no_flag},
    {"魅", "Ch", object_flag_named("CHR"), no_flag},
    {"具", "Sl", object_flag_named("MAGIC_MASTERY"), no_flag},
    {"隠", "Sl", object_flag_named("STEALTH"), no_flag},
    {"探", "Sr", object_flag_named("SEARCH"), no_flag},
    {"赤", "If", object_flag_named("INFRA"), no_flag},
    {"掘", "Dg", object_flag_named("TUNNEL"), no_flag},
};
constexpr flag_abbreviation_row immunity_rows[] = {
    {"酸", "Ac", object_flag_named("IM_ACID"), no_flag},
    {"電", "El", object_flag_named("IM_ELEC"), no_flag},
    {"炎", "Fi", object_flag_named("IM_FIRE"), no_flag},
    {"冷", "Co", object_flag_named("IM_COLD"), no_flag},
};
constexpr flag_abbreviation_row resistance_rows[] = {
    {"酸", "Ac", object_flag_named("RES_ACID"), object_flag_named("IM_ACID")},
    {"電", "El", object_flag_named("RES_ELEC"), object_flag_named("IM_ELEC")},
    {"炎", "Fi", object_flag_named("RES_FIRE"), object_flag_named("IM_FIRE")},
    {"冷", "Co", object_flag_named("RES_COLD"), object_flag_named("IM_COLD")},
    {"毒", "Po", object_flag_named("RES_POIS"), no_flag},
    {"閃", "Li", object_flag_named("RES_LITE"), no_flag},
    {"暗", "Dk", object_flag_named("RES_DARK"), no_flag},
    {"破", "Sh", object_flag_named("RES_SHARDS"), no_flag},
    {"盲", "Bl", object_flag_named("RES_BLIND"), no_flag},
    {"乱", "Cf", object_flag_named("RES_CONF"), no_flag},
    {"轟", "So", object_flag_named("RES_SOUND"), no_flag},
    {"獄", "Nt", object_flag_named("RES_NETHER"), no_flag},
    {"因", "Nx", object_flag_named("RES_NEXUS"), no_flag},
    {"沌", "Ca", object_flag_named("RES_CHAOS"), no_flag},
    {"劣", "Di", object_flag_named("RES_DISEN"), no_flag},
    {"恐", "Fe", object_flag_named("RES_FEAR"), no_flag},
};
constexpr flag_abbreviation_row misc_rows[] = {
    {"魔力", "Ma", object_flag_named("DEC_MANA"), no_flag},
    {"投", "Th", object_flag_named("THROW"), no_flag},
    {"反", "Rf", object_flag_named("REFLECT"), no_flag},
    {"麻", "Fa", object_flag_named("FREE_ACT"), no_flag},
    {"視", "Si", object_flag_named("SEE_INVIS"), no_flag},
    {"経", "Hl", object_flag_named("HOLD_LIFE"), no_flag},
    {"感", "Esp", object_flag_named("TELEPATHY"), no_flag},
    {"遅", "Sd", object_flag_named("SLOW_DIGEST"), no_flag},
    {"活", "Rg", object_flag_named("REGEN"), no_flag},
    {"浮", "Lv", object_flag_named("FEATHER"), no_flag},
    {"明", "Xl", object_flag_named("LITE"), no_flag},
    {"警", "Wr", object_flag_named("WARNING"), no_flag},
    {"倍", "Xm", object_flag_named("XTRA_MIGHT"), no_flag},
    {"射", "Xs", object_flag_named("XTRA_SHOTS"), no_flag},
    {"瞬", "Te", object_flag_named("TELEPORT"), no_flag},
    {"怒", "Ag", object_flag_named("AGGRAVATE"), no_flag},
    {"祝", "Bs", object_flag_named("BLESSED"), no_flag},
    {"永呪", "Pc", object_flag_named("PERMA_CURSE"), no_flag},
    {"呪", "Cu", object_flag_named("HEAVY_CURSE"), object_flag_named("PERMA_CURSE")},
    {"忌", "Oc", object_flag_named("OLD_CURSE"), no_flag},
};
constexpr flag_abbreviation_row aura_rows[] = {
    {"炎", "F", object_flag_named("SH_FIRE"), no_flag},
    {"電", "E", object_flag_named("SH_ELEC"), no_flag},
    {"冷", "C", object_flag_named("SH_COLD"), no_flag},
    {"魔", "M", object_flag_named("NO_MAGIC"), no_flag},
    {"瞬", "T", object_flag_named("NO_TELE"), no_flag},
};
constexpr flag_abbreviation_row brand_rows[] = {
    {"酸", "A", object_flag_named("BRAND_ACID"), no_flag},
    {"電", "E", object_flag_named("BRAND_ELEC"), no_flag},
    {"焼", "F", object_flag_named("BRAND_FIRE"), no_flag},
    {"凍", "Co", object_flag_named("BRAND_COLD"), no_flag},
    {"毒", "P", object_flag_named("BRAND_POIS"), no_flag},
    {"沌", "Ca", object_flag_named("CHAOTIC"), no_flag},
    {"吸", "V", object_flag_named("VAMPIRIC"), no_flag},
    {"震", "Q", object_flag_named("IMPACT"), no_flag},
    {"切", "S", object_flag_named("VORPAL"), no_flag},
};
constexpr flag_abbreviation_row slay_rows[] = {
    {"邪", "*", object_flag_named("SLAY_EVIL"), no_flag},
    {"龍", "DD", object_flag_named("KILL_DRAGON"), no_flag},
    {"竜", "D", object_flag_named("SLAY_DRAGON"), object_flag_named("KILL_DRAGON")},
    {"オ", "o", object_flag_named("SLAY_ORC"), no_flag},
    {"ト", "T", object_flag_named("SLAY_TROLL"), no_flag},
    {"巨", "P", object_flag_named("SLAY_GIANT"), no_flag},
    {"デ", "U", object_flag_named("SLAY_DEMON"), no_flag},
    {"死", "L", object_flag_named("SLAY_UNDEAD"), no_flag},
    {"動", "Z", object_flag_named("SLAY_ANIMAL"), no_flag},
    {"人", "h", object_flag_named("SLAY_HUMAN"), no_flag},
};
constexpr flag_abbreviation_row sustain_rows[] = {
    {"腕", "St", object_flag_named("SUST_STR"), no_flag},
    {"知", "In", object_flag_named("SUST_INT"), no_flag},
    {"賢", "Wi", object_flag_named("SUST_WIS"), no_flag},
    {"器", "Dx", object_flag_named("SUST_DEX"), no_flag},
    {"耐", "Cn", object_flag_named("SUST_CON"), no_flag},
    {"魅", "Ch", object_flag_named("SUST_CHR"), no_flag},
};

template <int N>
constexpr bool exceptions_in_the_same_word(const flag_abbreviation_row (&rows)[N]) {
    for (const flag_abbreviation_row& row : rows)
        if (row.exception.mask && row.exception.word != row.flag.word) return false;
    return true;
}
static_assert(exceptions_in_the_same_word(resistance_rows) && exceptions_in_the_same_word(misc_rows) &&
              exceptions_in_the_same_word(slay_rows));

template <int N>
constexpr flag_abbreviation_group group_of(const flag_abbreviation_row (&rows)[N]) {
    return {rows, N};
}

bool row_applies(const flag_abbreviation_row& row, const uint32_t words[3]) {
    return has_object_flag(words, row.flag) && !(row.exception.mask && has_object_flag(words, row.exception));
}

bool any_row_applies(const flag_abbreviation_group& group, const uint32_t words[3]) {
    for (int i = 0; i < group.count; ++i)
        if (row_applies(group.rows[i], words)) return true;
    return false;
}

void put_flag_abbreviations(text_cursor& out, const flag_abbreviation_group& group, const uint32_t words[3],
                            bool kanji) {
    for (int i = 0; i < group.count; ++i) {
        const flag_abbreviation_row& row = group.rows[i];
        if (row_applies(row, words)) out.put(kanji ? row.kanji : row.english);
    }
}

void put_ability_abbreviation(text_cursor& out, const object_record* object, bool kanji, bool all, bool marks) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    const bool teleports = marks && has_object_flag(words, object_flag_named("TELEPORT"));
    const bool activates = marks && has_object_flag(words, object_flag_named("ACTIVATE"));
    if (!all) {
        auto remove = [&words](uint32_t w1, uint32_t w2, uint32_t w3) {
            words[0] &= ~w1;
            words[1] &= ~w2;
            words[2] &= ~w3;
        };
        if (const kind_info* kind = kind_entry(object->kind)) remove(kind->flags1, kind->flags2, kind->flags3);
        if (const artifact_info* a = artifact_entry(object->name1)) remove(a->flags1, a->flags2, a->flags3);
        if (const ego_info* e = ego_entry(object->name2)) remove(e->flags1, e->flags2, e->flags3);
    }
    const char* const start = out.at;
    const char* separator = start; // just after the last ";" of the immunities or resistances
    for (int g = 0; g < abbreviation_group_count; ++g) {
        const flag_abbreviation_group& group = flag_abbreviation_groups[g];
        if (any_row_applies(group, words)) {
            switch (g) {
            case abbreviation_plus:
                if (kanji) out.put("+");
                break;
            case abbreviation_immunity:
                if (!kanji && out.at > start) {
                    out.put(";");
                    separator = out.at;
                }
                out.put("*");
                break;
            case abbreviation_resistance:
                if (kanji) {
                    out.put("r");
                } else if (out.at > separator) {
                    out.put(";");
                    separator = out.at;
                }
                break;
            case abbreviation_misc:
                if (out.at > separator) out.put(";");
                break;
            case abbreviation_aura: out.put("["); break;
            case abbreviation_brand: out.put("|"); break;
            case abbreviation_slay: out.put("/"); break;
            case abbreviation_sustain: out.put("("); break;
            }
            put_flag_abbreviations(out, group, words, kanji);
        }
        if (g == abbreviation_slay && teleports) out.put(".");
        if (g == abbreviation_sustain && activates) out.put("!!");
    }
}

// The inscription as shown: what comes before its first "#", with each "%"
// of a fully known object's inscription replaced by the ability text.
constexpr int inscription_abbreviation_limit = 160;

void put_expanded_inscription(text_cursor& out, const object_record* object) {
    const char* text = inscription_of(object);
    if (!text) return;
    const int length = length_before_hash(text);
    if (!(object->ident & ident_full)) {
        out.put_bytes(text, length);
        return;
    }
    const char* const start = out.at;
    const char* const stop = text + length;
    for (const char* p = text; p < stop && !out.full;) {
        if (*p != '%') {
            const int step = sjis_char_length(p);
            if (step == 0) break;
            out.put_bytes(p, step);
            p += step;
            continue;
        }
        ++p;
        if (out.at - start >= inscription_abbreviation_limit) continue; // the "%" alone is dropped
        bool kanji = true;
        bool all = false;
        if (p < stop && *p == '%') {
            kanji = false;
            ++p;
        }
        if (stop - p >= 3 && std::strncmp(p, "all", 3) == 0) {
            all = true;
            p += 3;
        }
        const char* before = out.at;
        put_ability_abbreviation(out, object, kanji, all, true);
        if (out.at == before) out.put(" ");
    }
}

// The name of a random artifact written in single quotes, without them, put
// between "『" and "』".
void put_quoted_as_enclosed(text_cursor& out, const char* name) {
    const char* body = name + 1;
    const char* last = nullptr;
    for (const char* p = body; *p;) {
        const int step = sjis_char_length(p);
        if (step == 0) break;
        last = p;
        p += step;
    }
    out.put("『");
    if (last) out.put_bytes(body, static_cast<int>(last - body));
    out.put("』");
}

// The chest's state: its trap set in pval, negative once disarmed.
void put_chest_state(text_cursor& out, int32_t pval) {
    if (pval == 0) {
        out.put("(空)");
    } else if (pval < 0) {
        const bool trapped = pval > -chest_trap_set_count && chest_traps_of_set(-pval) != 0;
        out.put(trapped ? "(解除済)" : "(非施錠)");
    } else {
        switch (chest_traps_of_set(pval)) {
        case 0: out.put("(施錠)"); break;
        case chest_lose_str:
        case chest_lose_con: out.put("(毒針)"); break;
        case chest_poison:
        case chest_paralyze: out.put("(ガス・トラップ)"); break;
        case chest_explode: out.put("(爆発装置)"); break;
        case chest_summon: out.put("(召喚のルーン)"); break;
        default: out.put("(マルチ・トラップ)"); break;
        }
    }
}

// The damage and the damage per turn of ammunition shot from the launcher in
// the bow slot, as " (damage/per turn)".
void put_launcher_estimate(text_cursor& out, const object_record* object, bool known) {
    if (!pack_objects) return;
    const object_record& bow = pack_objects[equipment_first_slot + 2];
    if (bow.kind == 0 || object->tval != player.ammo_tval) return;
    int64_t base = static_cast<int64_t>(object->dice) * (object->sides + 1) * 10 / 2;
    int64_t multiplier = launcher_multiplier(bow.sval);
    const int64_t energy = launcher_shot_energy(bow.sval);
    if (object_is_known(&bow)) base += bow.to_d * 10;
    if (known) base += object->to_d * 10;
    if (player.extra_might) multiplier += 1;
    int64_t damage = (strength_shot_entry(player.stat_ind[stat_str]) - 28) * multiplier * base / 1000;
    if (damage < 0) damage = 0;
    out.put(" (");
    out.put_decimal(damage);
    out.put("/");
    if (player.shots_per_turn == 0 || energy <= 0) out.put("0");
    else out.put_decimal(player.shots_per_turn * damage * 100 / (energy * 100));
    out.put(")");
}

// The pattern of a name, the flavour that fills its "#", and whether the
// combat bonuses and the armour are shown whatever their values.
struct name_template {
    const char* text = "";
    const char* flavour = "";
    bool show_weapon = false;
    bool show_armour = false;
};

// "%" stands for the kind's name and "#" for the flavour, each once.
void put_template(text_cursor& out, const char* text, const char* kind_text, const char* flavour) {
    bool kind_done = false, flavour_done = false;
    for (const char* p = text; *p && !out.full;) {
        if (*p == '%') {
            if (!kind_done) out.put(kind_text);
            kind_done = true;
            ++p;
        } else if (*p == '#') {
            if (!flavour_done) out.put(flavour);
            flavour_done = true;
            ++p;
        } else {
            const int step = sjis_char_length(p);
            if (step == 0) break;
            out.put_bytes(p, step);
            p += step;
        }
    }
}

const char* choose_flavoured(bool show_flavour, bool aware, const char* plain, const char* both, const char* unaware) {
    if (!show_flavour) return plain;
    return aware ? both : unaware;
}

bool is_weapon_tval(int tval) { return tval >= 16 && tval <= 23; }

// Work room for the whole text before it is cut to its buffer.
constexpr int scratch_size = 1024;
// The ability text and inscription in braces are kept within this.
constexpr int ability_text_limit = 170;

void write_name(text_cursor& out, const object_record* object, int mode) {
    const kind_info* kind = object ? kind_entry(object->kind) : nullptr;
    if (!kind) {
        out.put("(なし)");
        return;
    }

    bool aware = kind->aware != 0;
    bool known = object_is_known(object);
    bool show_flavour = !(aware && ((mode & describe_no_flavour) || plain_descriptions));
    if ((mode & describe_as_known) || (object->ident & ident_store_item)) {
        show_flavour = false;
        aware = true;
        known = true;
    }
    int flavour_kind = kind->flavour;
    if (mode & describe_unaware_form) {
        aware = false;
        known = false;
        show_flavour = true;
        flavour_kind = object->kind;
    }

    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);

    const char* const kind_text = kind_name(*kind);
    const artifact_info* artifact = artifact_entry(object->name1);
    const ego_info* ego = ego_entry(object->name2);
    name_template t;
    t.text = kind_text;
    switch (object->tval) {
    case 1: case 2: case 3: case 5: case 7: case 39: case 77: case 80: break;
    case 8: case 9: t.flavour = race_name(object->pval); break;
    case 10:
        t.flavour = race_name(object->pval);
        t.text = "#%";
        break;
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: t.show_weapon = true; break;
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: t.show_armour = true; break;
    case 40:
    case 45: {
        t.flavour = flavour_text_of_kind(flavour_kind);
        const bool ring = object->tval == 45;
        if (aware && (artifact || kind_has_flag(*kind, object_flag_named("INSTA_ART")))) break;
        t.text = ring ? choose_flavoured(show_flavour, aware, "%の指輪", "%の#指輪", "#指輪")
                      : choose_flavoured(show_flavour, aware, "%のアミュレット", "%の#アミュレット", "#アミュレット");
        if (ring && !kind->to_h && !kind->to_d && (object->to_h || object->to_d)) t.show_weapon = true;
        break;
    }
    case 55:
        t.flavour = flavour_text_of_kind(flavour_kind);
        t.text = choose_flavoured(show_flavour, aware, "%のスタッフ", "%の#スタッフ", "#スタッフ");
        break;
    case 65:
        t.flavour = flavour_text_of_kind(flavour_kind);
        t.text = choose_flavoured(show_flavour, aware, "%のワンド", "%の#ワンド", "#ワンド");
        break;
    case 66:
        t.flavour = flavour_text_of_kind(flavour_kind);
        t.text = choose_flavoured(show_flavour, aware, "%のロッド", "%の#ロッド", "#ロッド");
        break;
    case 70:
        t.flavour = flavour_text_of_kind(flavour_kind);
        t.text = choose_flavoured(show_flavour, aware, "%の巻物", "\"#\"と書かれた%の巻物", "\"#\"と書かれた巻物");
        break;
    case 75:
        t.flavour = flavour_text_of_kind(flavour_kind);
        t.text = choose_flavoured(show_flavour, aware, "%の薬", "%の#薬", "#薬");
        break;
    case 90: t.text = "生命の魔法書%"; break;
    case 91: t.text = "仙術の魔法書%"; break;
    case 100: out.put(kind_text); return;
    default: out.put("(なし)"); return;
    }

    // An artifact named "$..." is a kind of its own: its name is the template.
    bool named_kind = false;
    if (known && artifact && artifact_name(*artifact)[0] == '$') {
        t.text = artifact_name(*artifact) + 1;
        named_kind = true;
    }
    if (t.text[0] == '&') t.text += t.text[1] ? 2 : 1;

    if (!(mode & describe_no_quantity) && object->number >= 2) {
        put_count_with_counter_word(out, object);
        out.put("の ");
    }

    const char* const random_name = interned_string(object->random_name);
    if (known) {
        if (artifact) out.put("★");
        else if (random_name) out.put("☆");
        if (random_name) {
            if (has_prefix(random_name, "of ")) {
                out.put(random_name + 3);
                out.put("の");
            } else if (!has_prefix(random_name, "『") && !has_prefix(random_name, "'")) {
                out.put(random_name);
            }
        } else if (artifact && !named_kind) {
            if (!has_prefix(artifact_name(*artifact), "『")) out.put(artifact_name(*artifact));
        } else if (ego) {
            out.put(ego_name(*ego));
        }
    }

    put_template(out, t.text, kind_text, t.flavour);

    if (known) {
        const char* inscription = inscription_of(object);
        const char* hash = inscription ? sjis_find_char(inscription, '#') : nullptr;
        if (random_name) {
            if (has_prefix(random_name, "『")) out.put(random_name);
            else if (has_prefix(random_name, "'")) put_quoted_as_enclosed(out, random_name);
        } else if (artifact) {
            if (has_prefix(artifact_name(*artifact), "『")) out.put(artifact_name(*artifact));
        } else if (const char* named = interned_string(object->ego_name)) {
            out.put(named);
        } else if (hash) {
            out.put("『");
            out.put(hash + 1);
            out.put("』");
        }
    }
    if (mode & describe_name_only) return;

    if (object->tval == 7 && known) put_chest_state(out, object->pval);

    if (has_object_flag(words, object_flag_named("SHOW_MODS")) || (object->to_h && object->to_d))
        t.show_weapon = true;
    if (object->ac) t.show_armour = true;

    if (is_weapon_tval(object->tval)) {
        if (object->tval == 19) {
            out.put(" (x");
            out.put_decimal(launcher_multiplier(object->sval) +
                            (has_object_flag(words, object_flag_named("XTRA_MIGHT")) ? 1 : 0));
            out.put(")");
        } else {
            out.put(" (");
            out.put_unsigned(object->dice);
            out.put("d");
            out.put_unsigned(object->sides);
            out.put(")");
        }
    }
    if (known) {
        if (t.show_weapon) {
            out.put(" (");
            out.put_signed(object->to_h);
            out.put(",");
            out.put_signed(object->to_d);
            out.put(")");
        } else if (object->to_h) {
            out.put(" (");
            out.put_signed(object->to_h);
            out.put(")");
        } else if (object->to_d) {
            out.put(" (");
            out.put_signed(object->to_d);
            out.put(")");
        }
    }

    put_launcher_estimate(out, object, known);

    if (known) {
        if (t.show_armour) {
            out.put(" [");
            out.put_decimal(object->ac);
            out.put(",");
            out.put_signed(object->to_a);
            out.put("]");
        } else if (object->to_a) {
            out.put(" [");
            out.put_signed(object->to_a);
            out.put("]");
        }
    } else if (t.show_armour) {
        out.put(" [");
        out.put_decimal(object->ac);
        out.put("]");
    }
    if (mode & describe_name_and_bonuses) return;

    if (known) {
        if (object->tval == 55 || object->tval == 65) {
            out.put(" (");
            if (object->tval == 55 && object->number >= 2) {
                out.put_unsigned(object->number);
                out.put("x ");
            }
            out.put_decimal(object->pval);
            out.put("回分)");
        } else if (object->tval == 66 && object->timeout) {
            if (object->number >= 2) {
                // Rods of a stack recharge in turn; each needs the kind's pval.
                const int64_t each = kind->pval > 0 ? kind->pval : 1;
                int64_t charging = (static_cast<int64_t>(object->timeout) + each - 1) / each;
                if (charging > object->number) charging = object->number;
                out.put(" (");
                out.put_decimal(charging);
                out.put("本 充填中)");
            } else {
                out.put("(充填中)");
            }
        }

        constexpr object_flag pval_flags[] = {
            object_flag_named("STR"),     object_flag_named("INT"),    object_flag_named("WIS"),
            object_flag_named("DEX"),     object_flag_named("CON"),    object_flag_named("CHR"),
            object_flag_named("MAGIC_MASTERY"), object_flag_named("STEALTH"), object_flag_named("SEARCH"),
            object_flag_named("INFRA"),   object_flag_named("TUNNEL"), object_flag_named("SPEED"),
            object_flag_named("BLOWS"),
        };
        bool has_pval_flag = false;
        for (object_flag f : pval_flags) has_pval_flag = has_pval_flag || has_object_flag(words, f);
        if (has_pval_flag) {
            out.put(" (");
            out.put_signed(object->pval);
            if (!has_object_flag(words, object_flag_named("HIDE_TYPE"))) {
                struct pval_word {
                    object_flag flag;
                    const char* text;
                };
                constexpr pval_word pval_words[] = {
                    {object_flag_named("SPEED"), "加速"},   {object_flag_named("BLOWS"), "攻撃"},
                    {object_flag_named("STEALTH"), "隠密"}, {object_flag_named("SEARCH"), "探索"},
                    {object_flag_named("INFRA"), "赤外線視力"},
                };
                for (const pval_word& w : pval_words) {
                    if (has_object_flag(words, w.flag)) {
                        out.put(w.text);
                        break;
                    }
                }
            }
            out.put(")");
        }

        if (object->tval == 39 && (object->sval == 0 || object->sval == 1)) {
            out.put("(");
            out.put_decimal(object->xtra3);
            out.put("ターンの寿命)");
        }
        if (object->timeout && object->tval != 66) out.put("(充填中)");
    }
    if (mode & describe_no_inscription) return;

    char ability_text[ability_text_limit + 1];
    text_cursor abilities(ability_text, ability_text + sizeof ability_text);
    const char* inscription = inscription_of(object);
    if ((abbrev_extra || abbrev_all) && (object->ident & ident_full) &&
        (!inscription || !sjis_find_char(inscription, '%')))
        put_ability_abbreviation(abilities, object, true, abbrev_all != 0, false);
    if (inscription) {
        if (abilities.at != ability_text) abilities.put(", ");
        char expanded[scratch_size];
        expand_inscription(expanded, sizeof expanded, object);
        abilities.put(expanded);
    }

    char note_text[64];
    text_cursor note(note_text, note_text + sizeof note_text);
    if (object->feeling && object->feeling < feeling_count) {
        note.put(feeling_words[object->feeling]);
    } else if ((object->ident & ident_cursed) && (known || (object->ident & ident_sensed))) {
        note.put("呪われている");
    } else if ((object->tval == 45 || object->tval == 40 || object->tval == 39 || object->tval == 8) && aware &&
               !known && !(object->ident & ident_sensed)) {
        note.put("未鑑定");
    } else if (!known && (object->ident & ident_empty)) {
        note.put("空");
    } else if (!aware && kind->tried) {
        note.put("未判明");
    }

    if (object->discount && (ability_text[0] == '\0' || (object->ident & ident_store_item))) {
        if (note_text[0]) note.put(", ");
        note.put_unsigned(object->discount);
        note.put("%引き");
    }

    if (note_text[0] || ability_text[0]) {
        out.put(" {");
        out.put(note_text);
        if (note_text[0] && ability_text[0]) out.put(", ");
        out.put(ability_text);
        out.put("}");
    }
}

}  // namespace

const flag_abbreviation_group flag_abbreviation_groups[abbreviation_group_count] = {
    group_of(plus_rows), group_of(immunity_rows), group_of(resistance_rows), group_of(misc_rows),
    group_of(aura_rows), group_of(brand_rows),    group_of(slay_rows),       group_of(sustain_rows),
};

void describe_object(char* buffer, const object_record* object, int mode) {
    char scratch[scratch_size];
    text_cursor out(scratch, scratch + sizeof scratch);
    write_name(out, object, mode);
    copy_text_bounded(buffer, scratch, object_name_size);
}

char* append_count_with_counter_word(char* at, char* end, const object_record* object) {
    text_cursor out(at, end);
    put_count_with_counter_word(out, object);
    return out.at;
}

char* append_flag_abbreviations(const flag_abbreviation_group& group, const uint32_t words[3], bool kanji, char* at,
                                char* end) {
    text_cursor out(at, end);
    put_flag_abbreviations(out, group, words, kanji);
    return out.at;
}

char* ability_abbreviation(char* at, char* end, const object_record* object, bool kanji, bool all, bool marks) {
    text_cursor out(at, end);
    put_ability_abbreviation(out, object, kanji, all, marks);
    return out.at;
}

void expand_inscription(char* buffer, int size, const object_record* object) {
    if (size <= 0) return;
    text_cursor out(buffer, buffer + size);
    put_expanded_inscription(out, object);
}
