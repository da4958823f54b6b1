// The names that the info files use for flag bits and blow codes, in bit and
// code order: the position of a name is its bit (or code).
#pragma once
#include <cstdint>
#include <string_view>

// Object flag words 1..4 of kinds, artifacts and egos (flags1..flags4).
inline constexpr const char* object_flag_names[4][32] = {
    {   // word 1
        "STR", "INT", "WIS", "DEX",  // 0
        "CON", "CHR", "MAGIC_MASTERY", "STEALTH",  // 4
        "SEARCH", "INFRA", "TUNNEL", "SPEED",  // 8
        "BLOWS", "CHAOTIC", "VAMPIRIC", "SLAY_HUMAN",  // 12
        "SLAY_ANIMAL", "SLAY_EVIL", "SLAY_UNDEAD", "SLAY_DEMON",  // 16
        "SLAY_ORC", "SLAY_TROLL", "SLAY_GIANT", "SLAY_DRAGON",  // 20
        "KILL_DRAGON", "VORPAL", "IMPACT", "BRAND_POIS",  // 24
        "BRAND_ACID", "BRAND_ELEC", "BRAND_FIRE", "BRAND_COLD",  // 28
    },
    {   // word 2
        "SUST_STR", "SUST_INT", "SUST_WIS", "SUST_DEX",  // 0
        "SUST_CON", "SUST_CHR", "XXX1", "XXX2",  // 4
        "IM_ACID", "IM_ELEC", "IM_FIRE", "IM_COLD",  // 8
        "THROW", "REFLECT", "FREE_ACT", "HOLD_LIFE",  // 12
        "RES_ACID", "RES_ELEC", "RES_FIRE", "RES_COLD",  // 16
        "RES_POIS", "RES_FEAR", "RES_LITE", "RES_DARK",  // 20
        "RES_BLIND", "RES_CONF", "RES_SOUND", "RES_SHARDS",  // 24
        "RES_NETHER", "RES_NEXUS", "RES_CHAOS", "RES_DISEN",  // 28
    },
    {   // word 3
        "SH_FIRE", "SH_ELEC", "XXX1", "SH_COLD",  // 0
        "NO_TELE", "NO_MAGIC", "WRAITH", "OLD_CURSE",  // 4
        "WARNING", "HIDE_TYPE", "SHOW_MODS", "DEC_MANA",  // 8
        "FEATHER", "LITE", "SEE_INVIS", "TELEPATHY",  // 12
        "SLOW_DIGEST", "REGEN", "XTRA_MIGHT", "XTRA_SHOTS",  // 16
        "IGNORE_ACID", "IGNORE_ELEC", "IGNORE_FIRE", "IGNORE_COLD",  // 20
        "ACTIVATE", "DRAIN_EXP", "TELEPORT", "AGGRAVATE",  // 24
        "BLESSED", "CURSED", "HEAVY_CURSE", "PERMA_CURSE",  // 28
    },
    {   // word 4
        "INSTA_ART", "QUESTITEM", "XTRA_POWER", "ONE_SUSTAIN",  // 0
        "XTRA_RES_OR_POWER", "XTRA_H_RES", "XTRA_E_RES", "XTRA_L_RES",  // 4
        "XTRA_D_RES", "XTRA_RES", "FIXED_FLAVOR", "XTRA_PLUS",  // 8
        "XTRA_BRAND", "XTRA_SLAY", "XTRA_ACT", "XXX",  // 12
        "XXX", "XXX", "XXX", "XXX",  // 16
        "XXX", "XXX", "XXX", "XXX",  // 20
        "XXX", "XXX", "XXX", "XXX",  // 24
        "XXX", "XXX", "XXX", "XXX",  // 28
    },
};

// Race flag words 1, 2, 3, 7, 8 and 9, in that order.
inline constexpr const char* monster_flag_names[6][32] = {
    {   // word 1
        "UNIQUE", "QUESTOR", "MALE", "FEMALE",  // 0
        "CHAR_CLEAR", "CHAR_MULTI", "ATTR_CLEAR", "ATTR_MULTI",  // 4
        "FORCE_DEPTH", "FORCE_MAXHP", "FORCE_SLEEP", "FORCE_EXTRA",  // 8
        "FRIEND", "FRIENDS", "ESCORT", "ESCORTS",  // 12
        "NEVER_BLOW", "NEVER_MOVE", "RAND_25", "RAND_50",  // 16
        "ONLY_GOLD", "ONLY_ITEM", "DROP_60", "DROP_90",  // 20
        "DROP_1D2", "DROP_2D2", "DROP_3D2", "DROP_4D2",  // 24
        "DROP_GOOD", "DROP_GREAT", "DROP_USEFUL", "DROP_CHOSEN",  // 28
    },
    {   // word 2
        "STUPID", "SMART", "CAN_SPEAK", "REFLECTING",  // 0
        "INVISIBLE", "COLD_BLOOD", "EMPTY_MIND", "WEIRD_MIND",  // 4
        "MULTIPLY", "REGENERATE", "SHAPECHANGER", "ATTR_ANY",  // 8
        "POWERFUL", "ELDRITCH_HORROR", "AURA_FIRE", "AURA_ELEC",  // 12
        "OPEN_DOOR", "BASH_DOOR", "PASS_WALL", "KILL_WALL",  // 16
        "MOVE_BODY", "KILL_BODY", "TAKE_ITEM", "KILL_ITEM",  // 20
        "BRAIN_1", "BRAIN_2", "BRAIN_3", "BRAIN_4",  // 24
        "BRAIN_5", "BRAIN_6", "BRAIN_7", "QUANTUM",  // 28
    },
    {   // word 3
        "ORC", "TROLL", "GIANT", "DRAGON",  // 0
        "DEMON", "UNDEAD", "EVIL", "ANIMAL",  // 4
        "HUMAN", "GOOD", "AURA_COLD", "NONLIVING",  // 8
        "HURT_LITE", "HURT_ROCK", "HURT_FIRE", "HURT_COLD",  // 12
        "IM_ACID", "IM_ELEC", "IM_FIRE", "IM_COLD",  // 16
        "IM_POIS", "RES_TELE", "RES_NETH", "RES_WATE",  // 20
        "RES_PLAS", "XXX", "RES_DISE", "UNIQUE_7",  // 24
        "NO_FEAR", "NO_STUN", "NO_CONF", "NO_SLEEP",  // 28
    },
    {   // word 7
        "AQUATIC", "CAN_SWIM", "CAN_FLY", "FRIENDLY",  // 0
        "XXX7X4", "XXX7X5", "XXX7X6", "XXX7X7",  // 4
        "HAS_LITE_1", "SELF_LITE_1", "HAS_LITE_2", "SELF_LITE_2",  // 8
        "XXX7X12", "XXX7X13", "XXX7X14", "XXX7X15",  // 12
        "XXX7X16", "XXX7X17", "XXX7X18", "XXX7X19",  // 16
        "XXX7X20", "XXX7X21", "XXX7X22", "XXX7X23",  // 20
        "XXX7X24", "XXX7X25", "XXX7X26", "XXX7X27",  // 24
        "XXX7X28", "XXX7X29", "XXX7X30", "XXX7X31",  // 28
    },
    {   // word 8
        "WILD_ONLY", "WILD_TOWN", "XXX8X02", "WILD_SHORE",  // 0
        "WILD_OCEAN", "WILD_WASTE", "WILD_WOOD", "WILD_VOLCANO",  // 4
        "XXX8X08", "WILD_MOUNTAIN", "WILD_GRASS", "XXX8X11",  // 8
        "XXX8X12", "XXX8X13", "XXX8X14", "XXX8X15",  // 12
        "XXX8X16", "XXX8X17", "XXX8X18", "XXX8X19",  // 16
        "XXX8X20", "XXX8X21", "XXX8X22", "XXX8X23",  // 20
        "XXX8X24", "XXX8X25", "XXX8X26", "XXX8X27",  // 24
        "XXX8X28", "XXX8X29", "WILD_SWAMP", "WILD_TOO",  // 28
    },
    {   // word 9
        "DROP_CORPSE", "DROP_SKELETON", "XXX9X2", "XXX9X3",  // 0
        "XXX9X4", "XXX9X5", "XXX9X6", "XXX9X7",  // 4
        "XXX9X8", "XXX9X9", "XXX9X10", "XXX9X11",  // 8
        "XXX9X12", "XXX9X13", "XXX9X14", "XXX9X15",  // 12
        "XXX9X16", "XXX9X17", "XXX9X18", "XXX9X19",  // 16
        "XXX9X20", "XXX9X21", "XXX9X22", "XXX9X23",  // 20
        "XXX9X24", "XXX9X25", "XXX9X26", "XXX9X27",  // 24
        "XXX9X28", "XXX9X29", "XXX9X30", "XXX9X31",  // 28
    },
};

// The race word (flags1..flags9) behind each row of monster_flag_names.
inline constexpr int monster_flag_words[6] = {1, 2, 3, 7, 8, 9};

// Spell words 4, 5 and 6: bit j of the rows gives spells 96 + j, 128 + j, 160 + j.
inline constexpr const char* monster_spell_flag_names[3][32] = {
    {   // word 4
        "SHRIEK", "THROW", "XXX", "XXX",  // 0
        "ARROW_1", "ARROW_2", "ARROW_3", "ARROW_4",  // 4
        "BR_ACID", "BR_ELEC", "BR_FIRE", "BR_COLD",  // 8
        "BR_POIS", "BR_NETH", "BR_LITE", "BR_DARK",  // 12
        "BR_CONF", "BR_SOUN", "BR_CHAO", "XXX",  // 16
        "XXX", "BR_TIME", "BR_INER", "BR_GRAV",  // 20
        "BR_SHAR", "BR_PLAS", "BR_WALL", "BR_MANA",  // 24
        "XXX", "XXX", "XXX", "BR_DISI",  // 28
    },
    {   // word 5
        "BA_ACID", "BA_ELEC", "BA_FIRE", "BA_COLD",  // 0
        "BA_POIS", "BA_NETH", "BA_WATE", "BA_MANA",  // 4
        "BA_DARK", "DRAIN_MANA", "MIND_BLAST", "BRAIN_SMASH",  // 8
        "CAUSE_1", "CAUSE_2", "CAUSE_3", "CAUSE_4",  // 12
        "BO_ACID", "BO_ELEC", "BO_FIRE", "BO_COLD",  // 16
        "BO_POIS", "BO_NETH", "BO_WATE", "BO_MANA",  // 20
        "BO_PLAS", "BO_ICEE", "MISSILE", "SCARE",  // 24
        "BLIND", "CONF", "SLOW", "HOLD",  // 28
    },
    {   // word 6
        "HASTE", "HAND_DOOM", "HEAL", "INVULNER",  // 0
        "BLINK", "TPORT", "XXX", "XXX",  // 4
        "TELE_TO", "TELE_AWAY", "TELE_LEVEL", "XXX",  // 8
        "DARKNESS", "TRAPS", "FORGET", "XXX",  // 12
        "S_KIN", "XXX", "S_MONSTER", "S_MONSTERS",  // 16
        "S_ANT", "S_SPIDER", "S_HOUND", "S_HYDRA",  // 20
        "S_ANGEL", "S_DEMON", "S_UNDEAD", "S_DRAGON",  // 24
        "S_HI_UNDEAD", "S_HI_DRAGON", "S_HI_DEMON", "S_UNIQUE",  // 28
    },
};

inline constexpr int monster_spell_flag_words[3] = {4, 5, 6};

// Blow methods and effects by code; code 0 is the empty name (no blow).
inline constexpr int blow_method_count = 25;
inline constexpr int blow_effect_count = 32;
inline constexpr const char* blow_method_names[blow_method_count] = {
    "", "HIT", "TOUCH", "PUNCH",  // 0
    "KICK", "CLAW", "BITE", "STING",  // 4
    "SLASH", "BUTT", "CRUSH", "ENGULF",  // 8
    "CHARGE", "CRAWL", "DROOL", "SPIT",  // 12
    "EXPLODE", "GAZE", "WAIL", "SPORE",  // 16
    "XXX4", "BEG", "INSULT", "MOAN",  // 20
    "SHOW",  // 24
};

inline constexpr const char* blow_effect_names[blow_effect_count] = {
    "", "HURT", "POISON", "UN_BONUS",  // 0
    "UN_POWER", "EAT_GOLD", "EAT_ITEM", "EAT_FOOD",  // 4
    "EAT_LITE", "ACID", "ELEC", "FIRE",  // 8
    "COLD", "BLIND", "CONFUSE", "TERRIFY",  // 12
    "PARALYZE", "LOSE_STR", "LOSE_INT", "LOSE_WIS",  // 16
    "LOSE_DEX", "LOSE_CON", "LOSE_CHR", "LOSE_ALL",  // 20
    "SHATTER", "EXP_10", "EXP_20", "EXP_40",  // 24
    "EXP_80", "DISEASE", "TIME", "EXP_VAMP",  // 28
};

// Where a name sits in a flag table: the row (-1 when absent) and the bit.
struct flag_position {
    int row;
    int bit;
};

// Rows are searched first to last and bits 0 to 31, by exact comparison, so a
// filler name that two rows share finds the first.
// The first letters are compared before the whole names: the data files look
// up thousands of flags at a first start.
template <int rows>
constexpr flag_position find_flag_name(const char* const (&table)[rows][32], std::string_view name) {
    if (name.empty()) return {-1, 0};
    for (int row = 0; row < rows; row++)
        for (int bit = 0; bit < 32; bit++)
            if (table[row][bit][0] == name[0] && name == table[row][bit]) return {row, bit};
    return {-1, 0};
}

// The code 1..24 of a blow method, or -1; the empty name is no method.
constexpr int find_blow_method(std::string_view name) {
    for (int code = 1; code < blow_method_count; code++)
        if (name == blow_method_names[code]) return code;
    return -1;
}

// The code 0..31 of a blow effect (the empty name is 0), or -1.
constexpr int find_blow_effect(std::string_view name) {
    for (int code = 0; code < blow_effect_count; code++)
        if (name == blow_effect_names[code]) return code;
    return -1;
}
