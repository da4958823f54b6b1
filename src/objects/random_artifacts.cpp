#include "objects/random_artifacts.h"

#include <cstdint>

#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "objects/activations.h"
#include "objects/info_entries.h"
#include "objects/object_description.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/object_value.h"
#include "objects/random_names.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"

int artifact_bias = bias_none;

namespace {

// Draws that make an adder run again, and the loops that grow a count while
// a chance holds, stop after this many rounds: far beyond anything the
// chances reach, so only a table that can give nothing more ends there.
constexpr int rerun_limit = 100;
constexpr int growth_limit = 1000;
// Draws of add_random_ego_ability before it gives up on an object that
// already has every ability it could draw.
constexpr int ego_ability_tries = 200;

constexpr int name_answer_size = 80;

// Classes of object by tval.
constexpr int tval_bow = 19;
constexpr int tval_polearm = 22;
constexpr int tval_sword = 23;
constexpr int tval_soft_armour = 36;
constexpr int tval_light = 39;
constexpr int tval_amulet = 40;
constexpr int tval_ring = 45;
constexpr int tval_first_armour = 30; // below it: weapons, launchers and ammunition
constexpr int tval_last_armour = 38;
constexpr int thrall_ring_sval = 53;

consteval object_flag flag(const char* name) { return object_flag_named(name); }

int below(int n) { return static_cast<int>(random_below(n)); }

bool has(const object_record* object, object_flag f) { return has_object_flag(object->extra_flags, f); }
void give(object_record* object, object_flag f) {
    if (f.mask) object->extra_flags[f.word] |= f.mask;
}

bool is_armour(const object_record* o) { return o->tval >= tval_first_armour && o->tval <= tval_last_armour; }
// Cloaks, soft and hard body armour: those that can carry an aura.
bool is_tough_armour(const object_record* o) { return o->tval >= 35 && o->tval <= 37; }
// Helms, shields, cloaks and hard armour take reflection.
bool takes_reflection(const object_record* o) {
    return o->tval == 32 || o->tval == 34 || o->tval == 35 || o->tval == 37;
}

// A bias's own power, offered before the adder's table: passed over when
// present; once added the adder ends one time in two. True when it ends.
bool offer(object_record* object, object_flag f) {
    if (has(object, f)) return false;
    give(object, f);
    return one_in(2);
}

// The powers a theme offers first, in order.
struct theme_offer {
    int bias;
    object_flag flags[3];
};

// Offers the theme's powers of the table; true when the adder ends.
template <int N>
bool offer_theme(object_record* object, const theme_offer (&table)[N]) {
    for (const theme_offer& theme : table) {
        if (theme.bias != artifact_bias) continue;
        for (object_flag f : theme.flags)
            if (f.mask && offer(object, f)) return true;
        return false;
    }
    return false;
}

// One step of a bias a power may set: in `in` of `of` it sets `bias`,
// otherwise the next step is tried. of 0 ends the steps.
struct lean_step {
    uint8_t in, of, bias;
};

// What a row of an adder's table needs of the object; without it the
// adder runs again.
enum need : uint8_t {
    need_nothing,
    need_one_in_12,      // the immunities come one time in twelve
    need_tough_armour,
    need_reflecting_armour,
    need_sword,
};

// A row of an adder's random table: the draws from..to give the flags (a
// second one added with the first, when set) and may set a bias.
struct power_row {
    uint8_t from, to;
    object_flag flag;
    object_flag also;
    need needs;
    lean_step lean[3];
};

constexpr object_flag none{0, 0};

constexpr lean_step sets(int bias) { return {1, 1, static_cast<uint8_t>(bias)}; }
constexpr lean_step chance(int in, int of, int bias) {
    return {static_cast<uint8_t>(in), static_cast<uint8_t>(of), static_cast<uint8_t>(bias)};
}

constexpr power_row row(int from, int to, object_flag f, lean_step a = {}, lean_step b = {}, lean_step c = {}) {
    return {static_cast<uint8_t>(from), static_cast<uint8_t>(to), f, none, need_nothing, {a, b, c}};
}
constexpr power_row row_if(int from, int to, object_flag f, need n, lean_step a = {}) {
    return {static_cast<uint8_t>(from), static_cast<uint8_t>(to), f, none, n, {a, {}, {}}};
}

// The bias of the power just added, only while there is none yet.
void lean_by(const power_row& r) {
    if (artifact_bias != bias_none) return;
    for (const lean_step& step : r.lean) {
        if (step.of == 0) return;
        if (below(step.of) < step.in) {
            artifact_bias = step.bias;
            return;
        }
    }
}

bool meets(const object_record* o, need n) {
    switch (n) {
    case need_nothing: return true;
    case need_one_in_12: return one_in(12);
    case need_tough_armour: return is_tough_armour(o);
    case need_reflecting_armour: return takes_reflection(o);
    case need_sword: return o->tval == tval_sword;
    }
    return true;
}

// Adds the row the draw falls in; false when the object lacks what the row
// needs and the adder is to run again. A draw no row holds adds nothing.
template <int N>
bool add_from_table(object_record* o, const power_row (&table)[N], int draw) {
    for (const power_row& r : table) {
        if (draw < r.from || draw > r.to) continue;
        if (!meets(o, r.needs)) return false;
        give(o, r.flag);
        give(o, r.also);
        lean_by(r);
        return true;
    }
    return true;
}

// Runs one pass of an adder until it is done, at most rerun_limit times.
void run_adder(object_record* o, bool (*pass)(object_record*)) {
    for (int i = 0; i < rerun_limit; i++)
        if (pass(o)) return;
}

// add_random_plus; draws 22 and 23 are handled before the table.
constexpr power_row plus_table[] = {
    row(0, 1, flag("STR"), chance(12, 13, bias_strength), chance(1, 7, bias_warrior)),
    row(2, 3, flag("INT"), chance(12, 13, bias_intelligence), chance(1, 7, bias_mage)),
    row(4, 5, flag("WIS"), chance(12, 13, bias_wisdom), chance(1, 7, bias_priestly)),
    row(6, 7, flag("DEX"), chance(12, 13, bias_dexterity), chance(1, 7, bias_rogue)),
    row(8, 9, flag("CON"), chance(12, 13, bias_constitution), chance(1, 9, bias_ranger)),
    row(10, 11, flag("CHR"), chance(12, 13, bias_charisma)),
    row(12, 13, flag("STEALTH"), chance(1, 3, bias_rogue)),
    row(14, 15, flag("SEARCH"), chance(1, 9, bias_ranger)),
    row(16, 17, flag("INFRA")),
    row(18, 18, flag("SPEED"), chance(1, 11, bias_rogue)),
    row(19, 19, flag("MAGIC_MASTERY"), chance(1, 11, bias_mage)),
    row(20, 21, flag("TUNNEL")),
    row(22, 23, flag("BLOWS"), chance(1, 11, bias_warrior)),
};

constexpr theme_offer plus_themes[] = {
    {bias_strength, {flag("STR")}},
    {bias_intelligence, {flag("INT")}},
    {bias_mage, {flag("INT")}},
    {bias_wisdom, {flag("WIS")}},
    {bias_priestly, {flag("WIS")}},
    {bias_dexterity, {flag("DEX")}},
    {bias_constitution, {flag("CON")}},
    {bias_charisma, {flag("CHR")}},
    {bias_rogue, {flag("STEALTH"), flag("SEARCH")}},
    {bias_warrior, {flag("STR"), flag("CON"), flag("DEX")}},
    {bias_ranger, {flag("CON"), flag("DEX"), flag("STR")}},
};

bool plus_pass(object_record* o) {
    if (offer_theme(o, plus_themes)) return true;
    // Robes of the spellcasting themes may ease the cost of spells.
    if ((artifact_bias == bias_priestly || artifact_bias == bias_mage) && o->tval == tval_soft_armour &&
        o->sval == 2 && !has(o, flag("DEC_MANA")) && one_in(3)) {
        give(o, flag("DEC_MANA"));
        if (one_in(2)) return true;
    }
    const int draw = below(o->tval < tval_first_armour ? 24 : 20);
    // A launcher has no use for more blows.
    if (draw >= 22 && o->tval == tval_bow) return false;
    return add_from_table(o, plus_table, draw);
}

constexpr power_row resistance_table[] = {
    row_if(1, 1, flag("IM_ACID"), need_one_in_12, sets(bias_acid)),
    row_if(2, 2, flag("IM_ELEC"), need_one_in_12, sets(bias_lightning)),
    row_if(3, 3, flag("IM_COLD"), need_one_in_12, sets(bias_cold)),
    row_if(4, 4, flag("IM_FIRE"), need_one_in_12, sets(bias_fire)),
    row(5, 6, flag("RES_ACID"), sets(bias_acid)),
    row(7, 8, flag("RES_ELEC"), sets(bias_lightning)),
    row(9, 10, flag("RES_FIRE"), sets(bias_fire)),
    row(11, 12, flag("RES_COLD"), sets(bias_cold)),
    row(13, 13, flag("RES_ACID"), sets(bias_acid)),
    row(14, 14, flag("RES_ELEC"), sets(bias_lightning)),
    row(15, 15, flag("RES_FIRE"), sets(bias_fire)),
    row(16, 16, flag("RES_COLD"), sets(bias_cold)),
    row(17, 18, flag("RES_POIS"), chance(3, 4, bias_poison), chance(1, 2, bias_necromantic),
        chance(1, 2, bias_rogue)),
    row(19, 20, flag("RES_FEAR"), chance(1, 3, bias_warrior)),
    row(21, 22, flag("RES_DARK")),
    row(23, 24, flag("RES_BLIND")),
    row(25, 26, flag("RES_CONF")),
    row(27, 28, flag("RES_SOUND")),
    row(29, 30, flag("RES_NETHER"), chance(1, 3, bias_necromantic)),
    row_if(31, 31, flag("SH_ELEC"), need_tough_armour, sets(bias_lightning)),
    row_if(32, 32, flag("SH_FIRE"), need_tough_armour, sets(bias_fire)),
    row_if(33, 33, flag("REFLECT"), need_reflecting_armour),
    row_if(34, 34, flag("SH_COLD"), need_tough_armour, sets(bias_cold)),
    // 35: nothing.
};

constexpr theme_offer resistance_themes[] = {
    {bias_poison, {flag("RES_POIS")}},
    {bias_necromantic, {flag("RES_NETHER"), flag("RES_POIS"), flag("RES_DARK")}},
};

// An element theme's resistance, its aura on tough armour, and rarely its
// immunity.
bool offer_element(object_record* o, object_flag resistance, object_flag aura, object_flag immunity) {
    if (offer(o, resistance)) return true;
    if (aura.mask && is_tough_armour(o) && offer(o, aura)) return true;
    return one_in(20) && offer(o, immunity);
}

bool resistance_pass(object_record* o) {
    switch (artifact_bias) {
    case bias_lightning:
        if (offer_element(o, flag("RES_ELEC"), flag("SH_ELEC"), flag("IM_ELEC"))) return true;
        break;
    case bias_fire:
        if (offer_element(o, flag("RES_FIRE"), flag("SH_FIRE"), flag("IM_FIRE"))) return true;
        break;
    case bias_cold:
        if (offer_element(o, flag("RES_COLD"), flag("SH_COLD"), flag("IM_COLD"))) return true;
        break;
    case bias_acid:
        if (offer_element(o, flag("RES_ACID"), none, flag("IM_ACID"))) return true;
        break;
    case bias_warrior:
        if (below(3) < 2 && offer(o, flag("RES_FEAR"))) return true;
        if (one_in(3) && offer(o, flag("NO_MAGIC"))) return true;
        break;
    }
    if (offer_theme(o, resistance_themes)) return true;
    return add_from_table(o, resistance_table, 1 + below(35));
}

constexpr power_row misc_table[] = {
    row(0, 0, flag("SUST_STR"), sets(bias_strength)),
    row(1, 1, flag("SUST_INT"), sets(bias_intelligence)),
    row(2, 2, flag("SUST_WIS"), sets(bias_wisdom)),
    row(3, 3, flag("SUST_DEX"), sets(bias_dexterity)),
    row(4, 4, flag("SUST_CON"), sets(bias_constitution)),
    row(5, 5, flag("SUST_CHR"), sets(bias_charisma)),
    row(6, 7, flag("FREE_ACT")),
    row(8, 8, flag("HOLD_LIFE"), chance(1, 5, bias_priestly), chance(1, 6, bias_necromantic)),
    row(9, 10, flag("LITE")),
    row(11, 12, flag("FEATHER")),
    row(13, 13, flag("FREE_ACT")),
    row(14, 16, flag("SEE_INVIS")),
    row(17, 17, flag("TELEPATHY"), chance(1, 9, bias_mage)),
    row(18, 19, flag("SLOW_DIGEST")),
    row(20, 21, flag("REGEN")),
    row(22, 22, flag("TELEPORT")),
    // 23..28 change bonuses, below.
    row(29, 29, flag("NO_MAGIC")),
    row(30, 30, flag("NO_TELE")),
};

constexpr object_flag stat_flags[] = {flag("STR"), flag("INT"), flag("WIS"),
                                      flag("DEX"), flag("CON"), flag("CHR")};

constexpr theme_offer misc_themes[] = {
    {bias_strength, {flag("SUST_STR")}},     {bias_intelligence, {flag("SUST_INT")}},
    {bias_wisdom, {flag("SUST_WIS")}},       {bias_dexterity, {flag("SUST_DEX")}},
    {bias_constitution, {flag("SUST_CON")}}, {bias_charisma, {flag("SUST_CHR")}},
    {bias_ranger, {flag("SUST_CON")}},
};

int16_t add_to(int16_t value, int amount) { return static_cast<int16_t>(value + amount); }

bool misc_pass(object_record* o) {
    // Free: the adder goes on.
    if (artifact_bias == bias_fire) give(o, flag("LITE"));
    if (offer_theme(o, misc_themes)) return true;
    const int draw = below(31);
    switch (draw) {
    case 23: case 24: case 25:
        if (is_armour(o)) return false;
        o->to_a = static_cast<int16_t>(5 + below(11));
        return true;
    case 26:
        give(o, flag("SHOW_MODS"));
        o->to_h = add_to(o->to_h, roll_dice(2, 6) + 5);
        return true;
    case 27:
        give(o, flag("SHOW_MODS"));
        o->to_d = add_to(o->to_d, roll_dice(2, 6) + 5);
        return true;
    case 28:
        give(o, flag("SHOW_MODS"));
        o->to_h = add_to(o->to_h, roll_dice(2, 4) + 2);
        o->to_d = add_to(o->to_d, roll_dice(2, 4) + 2);
        return true;
    }
    return add_from_table(o, misc_table, draw);
}

// The five brands, as the melee table and the launcher table give them.
constexpr power_row brand_rows[] = {
    row(0, 1, flag("BRAND_FIRE"), sets(bias_fire)),
    row(2, 3, flag("BRAND_COLD"), sets(bias_cold)),
    row(4, 5, flag("BRAND_ELEC"), sets(bias_lightning)),
    row(6, 7, flag("BRAND_ACID"), sets(bias_acid)),
    row(8, 9, flag("BRAND_POIS"), chance(2, 3, bias_poison), chance(5, 6, bias_rogue), sets(bias_necromantic)),
};

constexpr power_row slay_table[] = {
    row(0, 1, flag("SLAY_ANIMAL")),
    row(2, 3, flag("SLAY_EVIL"), chance(1, 2, bias_law), chance(1, 9, bias_priestly)),
    row(4, 5, flag("SLAY_UNDEAD"), chance(1, 9, bias_priestly)),
    row(6, 7, flag("SLAY_DEMON"), chance(1, 9, bias_priestly)),
    row(8, 9, flag("SLAY_ORC")),
    row(10, 11, flag("SLAY_TROLL")),
    row(12, 13, flag("SLAY_GIANT")),
    row(14, 15, flag("SLAY_DRAGON")),
    row(16, 16, flag("KILL_DRAGON")),
    row_if(17, 18, flag("VORPAL"), need_sword, chance(1, 9, bias_warrior)),
    row(19, 19, flag("IMPACT")),
    // 20..29: brand_rows, 20 on.
    row(30, 31, flag("VAMPIRIC"), sets(bias_necromantic)),
    {32, 33, flag("SLAY_HUMAN"), flag("CHAOTIC"), need_nothing, {}},
    row(34, 35, flag("CHAOTIC")),
};
constexpr int slay_brands_from = 20;

constexpr power_row launcher_table[] = {
    row(0, 2, flag("XTRA_MIGHT"), chance(1, 9, bias_ranger)),
    row(3, 5, flag("XTRA_SHOTS"), chance(1, 9, bias_ranger)),
};

constexpr theme_offer slay_themes[] = {
    {bias_lightning, {flag("BRAND_ELEC")}},
    {bias_poison, {flag("BRAND_POIS")}},
    {bias_fire, {flag("BRAND_FIRE")}},
    {bias_cold, {flag("BRAND_COLD")}},
    {bias_acid, {flag("BRAND_ACID")}},
    {bias_law, {flag("SLAY_EVIL"), flag("SLAY_UNDEAD"), flag("SLAY_DEMON")}},
    {bias_ranger, {flag("SLAY_ANIMAL")}},
};

bool slay_pass(object_record* o) {
    const bool bow = o->tval == tval_bow;
    // The law and ranger themes offer melee slays, which a launcher cannot use.
    if (!(bow && (artifact_bias == bias_law || artifact_bias == bias_ranger))) {
        if (offer_theme(o, slay_themes)) return true;
        switch (artifact_bias) {
        case bias_priestly:
            // Free: the adder goes on.
            if (o->tval == tval_polearm || o->tval == tval_sword) give(o, flag("BLESSED"));
            break;
        case bias_necromantic:
            if (!bow && offer(o, flag("VAMPIRIC"))) return true;
            if (one_in(2) && offer(o, flag("BRAND_POIS"))) return true;
            break;
        case bias_rogue:
            if (((o->tval == tval_sword && o->sval == 4) || (o->tval == tval_polearm && o->sval == 2)) &&
                offer(o, flag("THROW")))
                return true;
            if (one_in(2) && offer(o, flag("BRAND_POIS"))) return true;
            break;
        }
    }
    if (bow) {
        const int draw = below(artifact_bias == bias_none ? 9 : 6);
        if (draw < 6) return add_from_table(o, launcher_table, draw);
        return add_from_table(o, brand_rows, below(10));
    }
    const int draw = below(36);
    if (draw >= slay_brands_from && draw < slay_brands_from + 10)
        return add_from_table(o, brand_rows, draw - slay_brands_from);
    return add_from_table(o, slay_table, draw);
}

// The stat-like amount of an object that has just gained such a power: one
// more at a time while the chance holds, from `pval`.
void grow_pval(object_record* o) {
    for (int i = 0; i < growth_limit && (o->pval < 1 + below(5) || one_in(o->pval)); i++) o->pval++;
}

// The amount of extra blows: one or two, now and then three on a weapon of
// little damage.
void set_blows_pval(object_record* o) {
    o->pval = 1 + below(2);
    if (one_in(3) && o->dice * (o->sides + 1) < 15) o->pval++;
}

// Amounts above 4 are kept only one time in twelve.
void cap_pval(object_record* o) {
    if (o->pval > 4 && !one_in(12)) o->pval = 4;
}

// A count of powers that grows while any of three chances holds.
int grow_powers(int powers) {
    for (int i = 0; i < growth_limit && (one_in(powers) || one_in(7) || one_in(10)); i++) powers++;
    return powers;
}

// The bonus an artifact adds to a bonus that is not already high.
int16_t raise_bonus(int16_t value) {
    return add_to(value, 1 + below(value >= 20 ? 1 : 20 - value));
}

void copy_kind_flags(object_record* o) {
    const kind_info* kind = kind_entry(o->kind);
    o->extra_flags[0] = kind ? kind->flags1 : 0;
    o->extra_flags[1] = kind ? kind->flags2 : 0;
    o->extra_flags[2] = kind ? kind->flags3 : 0;
}

void give_ignore_flags(object_record* o) {
    give(o, flag("IGNORE_ACID"));
    give(o, flag("IGNORE_ELEC"));
    give(o, flag("IGNORE_FIRE"));
    give(o, flag("IGNORE_COLD"));
}

// The theme a scroll's artifact may take from the class of its maker, and
// how often a class's artifact takes the warrior's theme instead (percent).
struct class_theme {
    int bias;
    int warrior_chance;
};
constexpr class_theme class_themes[player_class_count] = {
    {bias_warrior, 0},  // Warrior
    {bias_mage, 0},     // Mage
    {bias_priestly, 0}, // Priest
    {bias_ranger, 30},  // Archer
    {bias_priestly, 40}, // Paladin
    {bias_mage, 40},    // Warrior-Mage
};

void add_one_power(object_record* o, int draw, bool* has_pval) {
    switch (draw) {
    case 0: case 1:
        add_random_plus(o);
        *has_pval = true;
        break;
    case 2: case 3:
        add_random_resistance(o);
        break;
    case 4:
        add_random_misc(o);
        break;
    case 5: case 6:
        add_random_slay_or_brand(o);
        break;
    }
}

// Every flag the object has, from its kind, artifact, ego and its own words.
struct all_flags {
    uint32_t words[3];
};
all_flags flags_of(const object_record* o) {
    all_flags f{};
    collect_object_flags(o, &f.words[0], &f.words[1], &f.words[2]);
    return f;
}

void make_generated_name(const object_record* o, char* name, int size) {
    if (o->tval == tval_light || o->tval == tval_amulet || o->tval == tval_ring)
        make_random_name_japanese(name, size);
    else
        make_random_name_syllables(name, size);
}

// The scroll's question: the player names the artifact after seeing all it
// does; no answer gives a made name. The artifact is then fully known.
void ask_artifact_name(object_record* o, char* name, int size) {
    describe_object_fully(o, true);
    o->ident |= ident_store_item;
    show_message(nullptr);
    char answer[name_answer_size + 1] = "";
    if (prompt_text("このアーティファクトを何と名付けますか？", answer, name_answer_size) && answer[0])
        format_into(name, size, "《%s》という名の", answer);
    else
        make_generated_name(o, name, size);
    if (kind_info* kind = kind_entry(o->kind)) kind->aware = 1;
    o->ident |= ident_known | ident_full;
    o->ident &= static_cast<uint8_t>(~(ident_sensed | ident_empty));
    o->feeling = feeling_none;
}

void show_bias_note() {
    if (!cheat_xtra) return;
    if (artifact_bias != bias_none) show_message_fmt("運の偏ったアーティファクト: %d。", artifact_bias);
    else show_message("アーティファクトに運の偏りなし。");
}

void set_random_name(object_record* o, const char* name) {
    o->random_name = static_cast<uint16_t>(intern_string(name));
    player.window_flags |= window_pack | window_equipment;
}

}  // namespace

void add_random_plus(object_record* object) { run_adder(object, plus_pass); }
void add_random_resistance(object_record* object) { run_adder(object, resistance_pass); }
void add_random_misc(object_record* object) { run_adder(object, misc_pass); }
void add_random_slay_or_brand(object_record* object) { run_adder(object, slay_pass); }

void curse_random_artifact(object_record* object) {
    if (object->pval) object->pval = -(object->pval + 1 + below(4));
    if (object->to_a) object->to_a = static_cast<int16_t>(-(object->to_a + 1 + below(4)));
    if (object->to_h) object->to_h = static_cast<int16_t>(-(object->to_h + 1 + below(4)));
    if (object->to_d) object->to_d = static_cast<int16_t>(-(object->to_d + 1 + below(4)));
    give(object, flag("CURSED"));
    give(object, flag("HEAVY_CURSE"));
    if (one_in(4)) give(object, flag("PERMA_CURSE"));
    if (one_in(3)) give(object, flag("OLD_CURSE"));
    if (one_in(2)) give(object, flag("AGGRAVATE"));
    if (one_in(3)) give(object, flag("DRAIN_EXP"));
    if (one_in(2)) give(object, flag("TELEPORT"));
    else if (one_in(3)) give(object, flag("NO_TELE"));
    if (player.class_ != 0 && one_in(3)) give(object, flag("NO_MAGIC"));
    object->ident |= ident_cursed;
}

bool create_artifact(object_record* object, bool made_by_scroll) {
    int powers = 2 + below(5);
    const int table_size = object->tval < tval_first_armour ? 7 : 5;
    object->name1 = 0;
    object->name2 = 0;
    copy_kind_flags(object);
    artifact_bias = bias_none;
    bool has_pval = object->pval != 0;
    bool cursed = false;

    if (made_by_scroll) {
        if (one_in(4) && player.class_ < player_class_count) {
            const class_theme& theme = class_themes[player.class_];
            artifact_bias = theme.bias;
            if (below(100) + 1 <= theme.warrior_chance) artifact_bias = bias_warrior;
        }
    } else if (one_in(13)) {
        cursed = true;
    }

    powers = grow_powers(powers);
    if (cursed) powers /= 2;
    else if (one_in(12)) powers *= 2;
    for (int i = 0; i < powers; i++) add_one_power(object, below(table_size), &has_pval);

    if (object->tval < tval_first_armour) {
        if (!cursed && one_in(object->dice / 2 + 2)) object->dice++;
        while (object->dice < 9 && one_in(object->dice * 10)) object->dice++;
        if (object->dice > 9) object->dice = 9;
    }

    if (has_pval) {
        if (has(object, flag("BLOWS"))) set_blows_pval(object);
        else grow_pval(object);
        cap_pval(object);
    }

    if (is_armour(object)) {
        object->to_a = raise_bonus(object->to_a);
    } else if (object->tval <= tval_sword) {
        object->to_h = raise_bonus(object->to_h);
        object->to_d = raise_bonus(object->to_d);
    }

    give_ignore_flags(object);
    if (cheat_peek) show_message_fmt("%ld", static_cast<long>(ability_flag_value(object, object->pval)));

    if (cursed) curse_random_artifact(object);

    if (object->tval == tval_light && object->sval == 2) {
        artifact_bias = bias_none;
        object->xtra2 = 0;
        give_random_activation(object);
    } else if (!cursed && one_in(object->tval < tval_first_armour ? 3 : 6)) {
        object->xtra2 = 0;
        give_random_activation(object);
    }

    char name[object_name_size];
    if (made_by_scroll) ask_artifact_name(object, name, sizeof name);
    else make_generated_name(object, name, sizeof name);

    show_bias_note();
    set_random_name(object, name);
    return true;
}

bool add_random_ego_ability(object_record* object) {
    const int tval = object->tval;
    if (!((tval >= 11 && tval <= 15) || (tval >= tval_bow && tval <= tval_last_armour))) return false;
    const object_record before = *object;
    const all_flags flags = flags_of(object);
    const bool had_blows = has_object_flag(flags.words, flag("BLOWS"));
    const bool had_activation = has_object_flag(flags.words, flag("ACTIVATE"));

    // A power the kind or the ego already gives is no new ability.
    bool changed = false;
    bool pval_ability = false;
    for (int tries = 0; tries < ego_ability_tries && !changed; tries++) {
        artifact_bias = bias_none;
        pval_ability = false;
        add_one_power(object, below(tval < tval_first_armour ? 7 : 5), &pval_ability);
        const all_flags now = flags_of(object);
        for (int w = 0; w < 3; w++) changed = changed || now.words[w] != flags.words[w];
    }
    if (!changed) {
        // Nothing it could draw was new: the ego stays as it was.
        *object = before;
        return false;
    }

    bool pval_set = false;
    if (pval_ability && object->pval == 0) {
        object->pval = 2;
        grow_pval(object);
        pval_set = true;
    }
    if (!had_blows && has_object_flag(flags_of(object).words, flag("BLOWS"))) {
        set_blows_pval(object);
        pval_set = true;
    }
    // Only an amount set here is cut back: an ego's own pval stays whole.
    if (pval_set) cap_pval(object);

    if (tval < tval_first_armour) {
        object->to_h = add_to(object->to_h, below(5));
        object->to_d = add_to(object->to_d, below(5));
    } else {
        object->to_a = add_to(object->to_a, below(5));
    }

    if (!had_activation && one_in(7)) {
        artifact_bias = bias_none;
        object->xtra2 = 0;
        give_random_activation(object);
    }

    char name[object_name_size];
    make_random_name_japanese(name, sizeof name);
    object->ego_name = static_cast<uint16_t>(intern_string(name));
    return true;
}

bool create_thrall_ring(object_record* object) {
    if (object->tval != tval_ring || object->sval != thrall_ring_sval) return false;
    int powers = 2 + below(3);
    switch (below(3)) {
    case 0: artifact_bias = bias_necromantic; break;
    case 1: artifact_bias = bias_mage; break;
    default: artifact_bias = bias_none; break;
    }
    object->name1 = 0;
    object->name2 = 0;
    copy_kind_flags(object);

    powers = grow_powers(powers);
    if (one_in(12)) powers *= 2;
    for (int i = 0; i < powers; i++) {
        switch (below(3)) {
        case 0: add_random_plus(object); break;
        case 1: add_random_resistance(object); break;
        default: add_random_misc(object); break;
        }
    }

    give(object, flag("SEE_INVIS"));
    give(object, flag("SHOW_MODS"));
    give(object, flag("HIDE_TYPE"));
    constexpr object_flag blows = flag("BLOWS");
    object->extra_flags[blows.word] &= ~blows.mask;
    for (object_flag stat : stat_flags) give(object, stat);
    if (one_in(12)) give(object, flag("SPEED"));
    object->pval = one_in(5) ? 2 : 1;
    object->to_a = 0;
    object->to_h = object->to_d = static_cast<int16_t>(10 + below(3));
    give_ignore_flags(object);
    give_random_activation(object);

    if (below(3) < 2) give(object, flag("HEAVY_CURSE"));
    else give(object, flag("PERMA_CURSE"));
    object->ident |= ident_cursed;
    give(object, flag("DRAIN_EXP"));
    if (one_in(3)) give(object, flag("AGGRAVATE"));
    if (one_in(5)) give(object, flag("OLD_CURSE"));
    if (one_in(10)) give(object, flag("NO_TELE"));
    if (one_in(666)) give(object, flag("WRAITH"));

    char name[object_name_size];
    make_random_ring_name(name, sizeof name);
    set_random_name(object, name);
    return true;
}
