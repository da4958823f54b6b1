/*
 * Turns an object record into the Shift-JIS text shown to the player, with helpers that write
 * pieces of it into a caller's buffer. describe_object gives write_name a scratch buffer;
 * write_name settles what the player knows in a naming record, then choose_pattern fixes the
 * pattern and the later steps append to the same text_cursor. choose_pattern has to run first,
 * because it sets the pattern, named_kind and show flags that the prefix, pattern and combat steps
 * read. The mode flags end the text early at fixed points. The flag tables drive both the ability
 * abbreviations and the exported group helpers.
 */
#include "objects/object_names.h"

#include <cstdio>
#include <cstring>

#include "data/info_records.h"
#include "foundation/options.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "objects/chest_traps.h"
#include "objects/flavours.h"
#include "objects/info_entries.h"
#include "objects/pack.h"
#include "player/launcher_numbers.h"
#include "player/player_record.h"

namespace {

// Appends within [at, end): the text stays terminated, a pair goes whole or
// not at all, and after the first cut nothing more is added.
struct text_cursor {
    // Points at the terminator, so comparing two values of it tells whether, and how many bytes,
    // something was written in between.
    char* at;
    char* end;
    // Stays set once a character did not fit, so a shorter piece that comes later cannot slip in
    // after a gap.
    bool full = false;

    // The buffer holds at least the terminator.
    text_cursor(char* start, char* stop) : at(start), end(stop) { *at = '\0'; }

    text_cursor& put_bytes(const char* text, int length) {
        for (int i = 0; i < length && !full;) {
            const int step = sjis_char_length(text + i);
            if (step == 0 || i + step > length) break; // a lead byte without its pair
            // One byte stays reserved for the terminator. With 4 bytes in all and 2 used, 4 - 2 -
            // 1 = 1 byte is left, so a two-byte character is refused, and a single byte after it
            // too.
            if (end - at - 1 < step) {
                full = true;
                break;
            }
            std::memcpy(at, text + i, static_cast<size_t>(step));
            at += step;
            i += step;
        }
        *at = '\0';
        return *this;
    }
    text_cursor& put(const char* text) { return put_bytes(text, static_cast<int>(std::strlen(text))); }
    text_cursor& put_unsigned(unsigned long long value) {
        // A 64-bit value has at most 20 digits, so 24 bytes hold it with its terminator.
        char text[24];
        return put_bytes(text, std::snprintf(text, sizeof text, "%llu", value));
    }
    text_cursor& put_decimal(long long value) {
        // The negation is done in unsigned arithmetic because the lowest long long has no positive
        // counterpart; -5 becomes 0 - (2^64 - 5) = 5.
        if (value < 0) return put("-").put_unsigned(0ull - static_cast<unsigned long long>(value));
        return put_unsigned(static_cast<unsigned long long>(value));
    }
    // Always with its sign: "+3", "-2", "+0".
    text_cursor& put_signed(long long value) {
        if (value >= 0) put("+");
        return put_decimal(value);
    }
};

const char* kind_name(const kind_info& kind) { return info_string(kind_info_names, kind.name); }
const char* artifact_name(const artifact_info& artifact) { return info_string(artifact_info_names, artifact.name); }
const char* ego_name(const ego_info& ego) { return info_string(ego_info_names, ego.name); }

const char* race_name(int32_t race) {
    // A race outside the table yields an empty text, so callers can append the result without a
    // test.
    const race_info* r = race_entry(race);
    return r ? info_string(race_info_names, r->name) : "";
}

// The length of a text before its first "#" at a character start.
int length_before_hash(const char* text) {
    const char* hash = sjis_find_char(text, '#');
    return hash ? static_cast<int>(hash - text) : static_cast<int>(std::strlen(text));
}

// The inscription's text, or null when the object bears none (an index
// outside the string table counts as none).
const char* inscription_of(const object_record* object) { return interned_string(object->inscription); }

// Writes the number and its Japanese counter word, chosen by tval. Classes without their own word
// use "つ" up to nine and "個" from ten: 3 gives "3つ", 12 gives "12個". The joining "の " is left to
// the caller.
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

// The mask of 0 marks a row without an exception; the code tests the mask before it looks at the
// exception's word.
constexpr object_flag no_flag{0, 0};

// Rows hold the kanji form, the English form, the flag and the exception that silences the row.
// Their order is the order of the output.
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
// An immunity silences the matching resistance: with both RES_ACID and IM_ACID set, acid appears
// in the immunity group alone.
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
// HEAVY_CURSE is silenced by PERMA_CURSE, so a permanently cursed object shows "永呪" without a
// second "呪".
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
    // The mask is tested first because no_flag names word 0, which would otherwise reject a row
    // whose flag lies in another word. The assertion below names the three tables that have
    // exceptions; a table given its first exception has to be added there.
    for (const flag_abbreviation_row& row : rows)
        if (row.exception.mask && row.exception.word != row.flag.word) return false;
    return true;
}
static_assert(exceptions_in_the_same_word(resistance_rows) && exceptions_in_the_same_word(misc_rows) &&
              exceptions_in_the_same_word(slay_rows));

template <int N>
constexpr flag_abbreviation_group group_of(const flag_abbreviation_row (&rows)[N]) {
    // The count comes from the array's own type, so adding a row to a table needs no other change.
    return {rows, N};
}

// A row counts when its flag is set and its exception, if it has one, is not. SLAY_DRAGON together
// with KILL_DRAGON thus yields "龍" and no "竜".
bool row_applies(const flag_abbreviation_row& row, const uint32_t words[3]) {
    return has_object_flag(words, row.flag) && !(row.exception.mask && has_object_flag(words, row.exception));
}

// Lets the caller write a group's marker only when at least one abbreviation will follow it.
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

// Collects the object's flags, takes away the expected ones unless all is set, then writes the
// groups in table order, each led by its marker. SPEED, IM_FIRE, RES_COLD and FREE_ACT give
// "+速*炎r冷;麻" in kanji and "Sp;*Fi;Co;Fa" in English.
void put_ability_abbreviation(text_cursor& out, const object_record* object, bool kanji, bool all, bool marks) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    // Both marks are read before the removal below, so they appear even when the flag comes from
    // the kind, the artifact or the ego type.
    const bool teleports = marks && has_object_flag(words, object_flag_named("TELEPORT"));
    const bool activates = marks && has_object_flag(words, object_flag_named("ACTIVATE"));
    // Without all, whatever the kind, artifact and ego type give by their own records is cleared,
    // which leaves the powers peculiar to this one object. A lookup that finds no entry clears
    // nothing.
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
            // English needs no marker here, since this group comes first and nothing precedes it.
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
        // These two marks depend on their place in the loop and not on the group: "." follows the
        // slays and "!!" the sustains even when the object has none of those.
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
    // Until the object is fully known a "%" stays in the text as typed, so the inscription gives
    // away no hidden power.
    if (!(object->ident & ident_full)) {
        out.put_bytes(text, length);
        return;
    }
    const char* const start = out.at;
    const char* const stop = text + length;
    // Walks whole characters, and every pass either moves p forward or leaves the loop. Output
    // that is full ends it early.
    for (const char* p = text; p < stop && !out.full;) {
        if (*p != '%') {
            const int step = sjis_char_length(p);
            if (step == 0) break;
            out.put_bytes(p, step);
            p += step;
            continue;
        }
        ++p;
        // The limit is tested before an expansion starts and does not cut one short: at 159 bytes
        // a "%" is still expanded in full and may end well past 160.
        if (out.at - start >= inscription_abbreviation_limit) continue; // the "%" alone is dropped
        // A "%" may be followed by a second "%" for English and then by "all" to keep the expected
        // flags: "%", "%%", "%all" and "%%all" are the four forms.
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
        // An expansion that comes out empty leaves a blank in its place.
        if (out.at == before) out.put(" ");
    }
}

// The name of a random artifact written in single quotes, without them, put
// between "『" and "』".
void put_quoted_as_enclosed(text_cursor& out, const char* name) {
    // The caller has checked that the name starts with a quote. The loop then finds the start of
    // the last character, which is dropped whatever it is: 'Foo' becomes 『Foo』, and a lone quote
    // becomes 『』.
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
        // The range is tested before the lookup because pval is negated into a set number: -5 asks
        // for set 5. A set with traps reads as disarmed, one without as unlocked.
        const bool trapped = pval > -chest_trap_set_count && chest_traps_of_set(-pval) != 0;
        out.put(trapped ? "(解除済)" : "(非施錠)");
    } else {
        // The labels match a set that equals one trap constant exactly. Any other nonzero set,
        // such as a combination of traps, falls to the default.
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
    constexpr int bow_slot = equipment_first_slot + 2;
    // Nothing is written without a pack, without a launcher in the slot, or for an object that is
    // not the launcher's ammunition.
    if (!pack_objects) return;
    const object_record& bow = pack_objects[bow_slot];
    if (bow.kind == 0 || object->tval != player.ammo_tval) return;
    // Average damage in tenths, so halves survive integer arithmetic: 1d4 gives 1 x 5 x 10 / 2 =
    // 25, meaning 2.5. Damage bonuses are therefore added times ten, and those of an unidentified
    // launcher or missile are left out so the estimate does not betray them.
    int64_t base = static_cast<int64_t>(object->dice) * (object->sides + 1) * 10 / 2;
    int64_t multiplier = launcher_multiplier(bow.sval);
    const int64_t energy = launcher_shot_energy(bow.sval);
    if (object_is_known(&bow)) base += bow.to_d * 10;
    if (known) base += object->to_d * 10;
    if (player.extra_might) multiplier += 1;
    // The strength entry less 28 acts as a percentage, so 1000 removes both that hundred and the
    // tenths. An entry of 128, a multiplier of 3 and a base of 75 give 100 x 3 x 75 / 1000 = 22,
    // rounded down. A negative result becomes 0.
    int64_t damage = (strength_shot_entry(player.stat_ind[stat_str]) - 28) * multiplier * base / 1000;
    if (damage < 0) damage = 0;
    out.put(" (").put_decimal(damage).put("/");
    // The second test keeps the division below away from a zero divisor. With 2 shots, 22 damage
    // and an energy of 3 the result is 4400 / 300 = 14.
    if (player.shots_per_turn == 0 || energy <= 0) out.put("0");
    else out.put_decimal(player.shots_per_turn * damage * 100 / (energy * 100));
    out.put(")");
}

// What one name is made from: the object as the player knows it.
struct naming {
    const object_record* object;
    const kind_info* kind;
    const artifact_info* artifact; // null when none or outside the table
    const ego_info* ego;
    const char* random_name;       // null when none
    uint32_t words[3];             // every flag, known or not
    bool aware;
    bool known;
    bool show_flavour;
    // The kind whose flavour text is used. It is normally the flavour stored in the kind's record,
    // and the object's own kind when the unaware form is asked for.
    int flavour_kind;
    // The pattern of the name: "%" the kind's name and "#" the flavour.
    const char* pattern;
    const char* flavour = "";
    // Set by choose_pattern so that put_prefix does not write the artifact's name a second time.
    bool named_kind = false;  // an artifact named "$..." is its kind's name
    bool show_weapon = false; // combat bonuses shown whatever their values
    bool show_armour = false;

    bool has(object_flag flag) const { return has_object_flag(words, flag); }
};

// The patterns of the flavoured classes: without the flavour, with it for an
// aware kind, and with it alone for an unaware one.
struct flavoured_pattern {
    uint8_t tval;
    const char* plain;
    const char* aware;
    const char* unaware;
};
// The unaware form has no "%", which keeps the kind's true name out of the text.
constexpr flavoured_pattern flavoured_patterns[] = {
    {40, "%のアミュレット", "%の#アミュレット", "#アミュレット"},
    {45, "%の指輪", "%の#指輪", "#指輪"},
    {55, "%のスタッフ", "%の#スタッフ", "#スタッフ"},
    {65, "%のワンド", "%の#ワンド", "#ワンド"},
    {66, "%のロッド", "%の#ロッド", "#ロッド"},
    {70, "%の巻物", "\"#\"と書かれた%の巻物", "\"#\"と書かれた巻物"},
    {75, "%の薬", "%の#薬", "#薬"},
};

const flavoured_pattern* flavoured_pattern_of(int tval) {
    for (const flavoured_pattern& p : flavoured_patterns)
        if (p.tval == tval) return &p;
    return nullptr;
}

// The pattern and flavour by class; false for gold and classes without a
// name, whose whole text is then written.
bool choose_pattern(text_cursor& out, naming& n) {
    const object_record* o = n.object;
    n.pattern = kind_name(*n.kind);
    if (const flavoured_pattern* p = flavoured_pattern_of(o->tval)) {
        n.flavour = flavour_text_of_kind(n.flavour_kind);
        // An amulet or ring that is an artifact, or whose kind makes one, goes by its kind's name.
        const bool jewel = o->tval == 40 || o->tval == 45;
        if (!(jewel && n.aware && (n.artifact || kind_has_flag(*n.kind, object_flag_named("INSTA_ART"))))) {
            // show_flavour is false only where write_name has aware set, so the plain form, which
            // names the kind, cannot reach an unaware object.
            n.pattern = !n.show_flavour ? p->plain : n.aware ? p->aware : p->unaware;
            // A ring whose kind has no combat bonuses but which carries some itself shows both
            // values: to_h 0 and to_d 5 read "(+0,+5)" once the ring is known.
            if (o->tval == 45 && !n.kind->to_h && !n.kind->to_d && (o->to_h || o->to_d)) n.show_weapon = true;
        }
    } else {
        switch (o->tval) {
        case 1: case 2: case 3: case 5: case 7: case 39: case 77: case 80: break;
        // pval is a race number for these classes. The race's name replaces a "#" in the kind's
        // name, or stands before that name for tval 10.
        case 8: case 9: n.flavour = race_name(o->pval); break;
        case 10:
            n.flavour = race_name(o->pval);
            n.pattern = "#%";
            break;
        case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: n.show_weapon = true; break;
        case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: n.show_armour = true; break;
        case 90: n.pattern = "生命の魔法書%"; break;
        case 91: n.pattern = "仙術の魔法書%"; break;
        // Returning false makes write_name stop at once, so no count, bonuses or inscription
        // follow.
        case 100: out.put(n.pattern); return false;
        default: out.put("(なし)"); return false;
        }
    }
    // The text after "$" becomes the pattern itself, so a "%" or "#" in it is still replaced. This
    // needs a known object, since the artifact's name would otherwise be revealed.
    if (n.known && n.artifact && artifact_name(*n.artifact)[0] == '$') {
        n.pattern = artifact_name(*n.artifact) + 1;
        n.named_kind = true;
    }
    // Skips a leading "&" and the character after it, so "& Foo" becomes "Foo". A lone "&" is
    // skipped by itself, which keeps the pointer from passing the terminator.
    if (n.pattern[0] == '&') n.pattern += n.pattern[1] ? 2 : 1;
    return true;
}

// "%" stands for the kind's name and "#" for the flavour, each once; what
// they stand for goes in as it is.
void put_pattern(text_cursor& out, const naming& n) {
    // For "%の#指輪" with the kind "加速" and the flavour "金の" the result is "加速の金の指輪". The inserted
    // texts are not scanned again, and a repeated "%" or "#" in the pattern is dropped.
    const char* const kind_text = kind_name(*n.kind);
    bool kind_done = false, flavour_done = false;
    for (const char* p = n.pattern; *p && !out.full;) {
        if (*p == '%') {
            if (!kind_done) out.put(kind_text);
            kind_done = true;
            ++p;
        } else if (*p == '#') {
            if (!flavour_done) out.put(n.flavour);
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

// The marks and names before the pattern of a known object.
void put_prefix(text_cursor& out, const naming& n) {
    // The mark follows the artifact first, but the name after it prefers the random name. An
    // object with both gets "★" and its random name.
    if (n.artifact) out.put("★");
    else if (n.random_name) out.put("☆");
    if (n.random_name) {
        // "of Foo" becomes "Fooの" before the pattern. Names opening with "『" or a single quote are
        // skipped here and written by put_suffix, so a name appears once, on one side.
        if (has_prefix(n.random_name, "of ")) out.put(n.random_name + 3).put("の");
        else if (!has_prefix(n.random_name, "『") && !has_prefix(n.random_name, "'")) out.put(n.random_name);
    } else if (n.artifact && !n.named_kind) {
        if (!has_prefix(artifact_name(*n.artifact), "『")) out.put(artifact_name(*n.artifact));
    } else if (n.ego) {
        out.put(ego_name(*n.ego));
    }
}

// The names after the pattern of a known object.
void put_suffix(text_cursor& out, const naming& n) {
    const char* inscription = inscription_of(n.object);
    const char* hash = inscription ? sjis_find_char(inscription, '#') : nullptr;
    // The first source that exists wins, even when its name was already written in front and
    // nothing is added here. An artifact's inscription therefore gives no "『...』" part.
    if (n.random_name) {
        if (has_prefix(n.random_name, "『")) out.put(n.random_name);
        else if (has_prefix(n.random_name, "'")) put_quoted_as_enclosed(out, n.random_name);
    } else if (n.artifact) {
        if (has_prefix(artifact_name(*n.artifact), "『")) out.put(artifact_name(*n.artifact));
    } else if (const char* named = interned_string(n.object->ego_name)) {
        out.put(named);
    } else if (hash) {
        // An inscription "foo#bar" puts 『bar』 into the name, while put_braces later shows "foo".
        out.put("『").put(hash + 1).put("』");
    }
}

// Dice or multiplier, combat bonuses, the launcher estimate and armour.
void put_combat(text_cursor& out, naming& n) {
    const object_record* o = n.object;
    // These flags add to what choose_pattern set. Two nonzero bonuses are written as a pair, and a
    // nonzero armour value brings in the armour brackets.
    if (n.has(object_flag_named("SHOW_MODS")) || (o->to_h && o->to_d)) n.show_weapon = true;
    if (o->ac) n.show_armour = true;
    if (o->tval >= 16 && o->tval <= 23) {
        if (o->tval == 19) {
            const int might = n.has(object_flag_named("XTRA_MIGHT")) ? 1 : 0;
            out.put(" (x").put_decimal(launcher_multiplier(o->sval) + might).put(")");
        } else {
            out.put(" (").put_unsigned(o->dice).put("d").put_unsigned(o->sides).put(")");
        }
    }
    // Bonuses need a known object, while the dice, the multiplier and the base armour are shown
    // regardless. Armour 5 with to_a 3 reads "[5,+3]" when known and "[5]" before that.
    if (n.known) {
        if (n.show_weapon) out.put(" (").put_signed(o->to_h).put(",").put_signed(o->to_d).put(")");
        else if (o->to_h) out.put(" (").put_signed(o->to_h).put(")");
        else if (o->to_d) out.put(" (").put_signed(o->to_d).put(")");
    }
    put_launcher_estimate(out, o, n.known);
    if (n.known) {
        if (n.show_armour) out.put(" [").put_decimal(o->ac).put(",").put_signed(o->to_a).put("]");
        else if (o->to_a) out.put(" [").put_signed(o->to_a).put("]");
    } else if (n.show_armour) {
        out.put(" [").put_decimal(o->ac).put("]");
    }
}

// Charges, recharging, the pval with its word, and a light's fuel, of a
// known object.
void put_charges_and_powers(text_cursor& out, const naming& n) {
    const object_record* o = n.object;
    if (o->tval == 55 || o->tval == 65) {
        out.put(" (");
        if (o->tval == 55 && o->number >= 2) out.put_unsigned(o->number).put("x ");
        out.put_decimal(o->pval).put("回分)");
    } else if (o->tval == 66 && o->timeout) {
        if (o->number >= 2) {
            // The rods of a stack recharge one after another, each taking the kind's pval.
            const int64_t each = n.kind->pval > 0 ? n.kind->pval : 1;
            // Rounds up, so a rod partly through its recharge counts as charging: a timeout of 25
            // at 10 each gives 34 / 10 = 3. A stack of 2 is then held to 2.
            int64_t charging = (static_cast<int64_t>(o->timeout) + each - 1) / each;
            if (charging > o->number) charging = o->number;
            out.put(" (").put_decimal(charging).put("本 充填中)");
        } else {
            out.put("(充填中)");
        }
    }

    constexpr object_flag pval_flags[] = {
        object_flag_named("STR"),           object_flag_named("INT"),     object_flag_named("WIS"),
        object_flag_named("DEX"),           object_flag_named("CON"),     object_flag_named("CHR"),
        object_flag_named("MAGIC_MASTERY"), object_flag_named("STEALTH"), object_flag_named("SEARCH"),
        object_flag_named("INFRA"),         object_flag_named("TUNNEL"),  object_flag_named("SPEED"),
        object_flag_named("BLOWS"),
    };
    struct pval_word {
        object_flag flag;
        const char* text;
    };
    // The order is a priority, as the first match ends the search: a pval of 5 with both SPEED and
    // STEALTH reads "(+5加速)". Flags without a word, such as STR, leave the bare number.
    constexpr pval_word pval_words[] = {
        {object_flag_named("SPEED"), "加速"},   {object_flag_named("BLOWS"), "攻撃"},
        {object_flag_named("STEALTH"), "隠密"}, {object_flag_named("SEARCH"), "探索"},
        {object_flag_named("INFRA"), "赤外線視力"},
    };
    bool has_pval_flag = false;
    for (object_flag f : pval_flags) has_pval_flag = has_pval_flag || n.has(f);
    if (has_pval_flag) {
        out.put(" (").put_signed(o->pval);
        if (!n.has(object_flag_named("HIDE_TYPE"))) {
            for (const pval_word& w : pval_words) {
                if (n.has(w.flag)) {
                    out.put(w.text);
                    break;
                }
            }
        }
        out.put(")");
    }

    if (o->tval == 39 && (o->sval == 0 || o->sval == 1)) out.put("(").put_decimal(o->xtra3).put("ターンの寿命)");
    // Rods are excluded because their recharging was written above.
    if (o->timeout && o->tval != 66) out.put("(充填中)");
}

// Work room for the whole text before it is cut to its buffer.
constexpr int scratch_size = 1024;
// The ability text with the inscription is kept within this.
constexpr int ability_text_limit = 170;

// The note, discount, ability text and inscription, in braces.
void put_braces(text_cursor& out, const naming& n) {
    const object_record* o = n.object;
    char ability_text[ability_text_limit + 1];
    text_cursor abilities(ability_text, ability_text + sizeof ability_text);
    const char* inscription = inscription_of(o);
    // With a "%" in the inscription the player has placed the ability text himself, so it is not
    // added automatically as well.
    if ((abbrev_extra || abbrev_all) && (o->ident & ident_full) && (!inscription || !sjis_find_char(inscription, '%')))
        put_ability_abbreviation(abilities, o, true, abbrev_all != 0, false);
    if (inscription) {
        if (abilities.at != ability_text) abilities.put(", ");
        char expanded[scratch_size];
        // Expanded into its own buffer first, then appended through the cursor, which cuts the sum
        // of both texts at the limit without splitting a character.
        expand_inscription(expanded, sizeof expanded, o);
        abilities.put(expanded);
    }

    char note_text[64];
    text_cursor note(note_text, note_text + sizeof note_text);
    const bool sensed = o->ident & ident_sensed;
    // One state at most is noted, by priority: a feeling hides the curse, and the curse hides the
    // unidentified, empty and tried notes. The range test guards the index into feeling_words.
    if (o->feeling && o->feeling < feeling_count) {
        note.put(feeling_words[o->feeling]);
    } else if ((o->ident & ident_cursed) && (n.known || sensed)) {
        note.put("呪われている");
    } else if ((o->tval == 45 || o->tval == 40 || o->tval == 39 || o->tval == 8) && n.aware && !n.known && !sensed) {
        note.put("未鑑定");
    } else if (!n.known && (o->ident & ident_empty)) {
        note.put("空");
    } else if (!n.aware && n.kind->tried) {
        note.put("未判明");
    }
    // An ability text or inscription crowds out the discount, except on a store item. Otherwise it
    // joins the note, as in "呪われている, 25%引き".
    if (o->discount && (ability_text[0] == '\0' || (o->ident & ident_store_item))) {
        if (note_text[0]) note.put(", ");
        note.put_unsigned(o->discount).put("%引き");
    }

    if (note_text[0] || ability_text[0]) {
        out.put(" {").put(note_text);
        if (note_text[0] && ability_text[0]) out.put(", ");
        out.put(ability_text).put("}");
    }
}

// Works out awareness and knowledge from the kind, the object and the mode, then writes the parts
// from left to right. A null object or one without a kind entry reads "(なし)".
void write_name(text_cursor& out, const object_record* object, int mode) {
    const kind_info* kind = object ? kind_entry(object->kind) : nullptr;
    if (!kind) {
        out.put("(なし)");
        return;
    }
    naming n{};
    n.object = object;
    n.kind = kind;
    n.artifact = artifact_entry(object->name1);
    n.ego = ego_entry(object->name2);
    n.random_name = interned_string(object->random_name);
    n.aware = kind->aware != 0;
    n.known = object_is_known(object);
    n.show_flavour = !(n.aware && ((mode & describe_no_flavour) || plain_descriptions));
    // Store items are described as fully identified whatever the player has learnt.
    if ((mode & describe_as_known) || (object->ident & ident_store_item)) {
        n.show_flavour = false;
        n.aware = true;
        n.known = true;
    }
    n.flavour_kind = kind->flavour;
    // Comes after the block above on purpose: the unaware form wins over describe_as_known and
    // over a store item.
    if (mode & describe_unaware_form) {
        n.aware = false;
        n.known = false;
        n.show_flavour = true;
        n.flavour_kind = object->kind;
    }
    collect_object_flags(object, &n.words[0], &n.words[1], &n.words[2]);

    if (!choose_pattern(out, n)) return;
    // A single object gets no number; three potions start with "3服の ".
    if (!(mode & describe_no_quantity) && object->number >= 2) {
        put_count_with_counter_word(out, object);
        out.put("の ");
    }
    if (n.known) put_prefix(out, n);
    put_pattern(out, n);
    if (n.known) put_suffix(out, n);
    // The three early returns are nested: name only, then name with chest state and bonuses, then
    // everything but the braces.
    if (mode & describe_name_only) return;

    if (object->tval == 7 && n.known) put_chest_state(out, object->pval);
    put_combat(out, n);
    if (mode & describe_name_and_bonuses) return;

    if (n.known) put_charges_and_powers(out, n);
    if (mode & describe_no_inscription) return;

    put_braces(out, n);
}

}  // namespace

// The order must match the abbreviation_ constants, because put_ability_abbreviation uses the
// index both to fetch the group and to choose its marker.
const flag_abbreviation_group flag_abbreviation_groups[abbreviation_group_count] = {
    group_of(plus_rows), group_of(immunity_rows), group_of(resistance_rows), group_of(misc_rows),
    group_of(aura_rows), group_of(brand_rows),    group_of(slay_rows),       group_of(sustain_rows),
};

// The buffer must have room for object_name_size bytes, the bound given to the final copy.
// Composing in scratch lets the parts be joined at full length before that cut.
void describe_object(char* buffer, const object_record* object, int mode) {
    char scratch[scratch_size];
    text_cursor out(scratch, scratch + sizeof scratch);
    write_name(out, object, mode);
    copy_text_bounded(buffer, scratch, object_name_size);
}

// Returns the position of the new terminator, so calls can be chained by passing it back in. A
// start at or past the end is returned untouched, since even an empty text needs one byte.
char* append_count_with_counter_word(char* at, char* end, const object_record* object) {
    if (at >= end) return at;
    text_cursor out(at, end);
    put_count_with_counter_word(out, object);
    return out.at;
}

// Writes the abbreviations alone, without the group's marker, and takes flags the caller has
// already collected.
char* append_flag_abbreviations(const flag_abbreviation_group& group, const uint32_t words[3], bool kanji, char* at,
                                char* end) {
    if (at >= end) return at;
    text_cursor out(at, end);
    put_flag_abbreviations(out, group, words, kanji);
    return out.at;
}

char* ability_abbreviation(char* at, char* end, const object_record* object, bool kanji, bool all, bool marks) {
    if (at >= end) return at;
    text_cursor out(at, end);
    put_ability_abbreviation(out, object, kanji, all, marks);
    return out.at;
}

void expand_inscription(char* buffer, int size, const object_record* object) {
    // A buffer without room is left alone; otherwise it ends up terminated, and empty when the
    // object has no inscription.
    if (size <= 0) return;
    text_cursor out(buffer, buffer + size);
    put_expanded_inscription(out, object);
}
