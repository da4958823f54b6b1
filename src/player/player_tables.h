// The fixed tables of player races, classes, sexes and realms: what each
// choice at birth brings to a character.
#pragma once
#include <cstdint>

// Skill columns, in the order of both tables: disarming, devices, saving
// throw, stealth, searching, search frequency, melee, shooting.
constexpr int player_skill_count = 8;

struct player_race_info {
    const char* name;
    const char* english_name;
    int16_t stat_adjustments[6]; // STR INT WIS DEX CON CHR
    int16_t skill_adjustments[player_skill_count]; // added to the class's base skills
    uint8_t hit_die;    // added to the class's
    uint8_t exp_factor; // percent, added to the class's
    uint8_t base_age, age_spread; // age = base + 1..spread
    uint8_t male_height, male_height_spread; // inches
    uint8_t male_weight, male_weight_spread; // pounds
    uint8_t female_height, female_height_spread;
    uint8_t female_weight, female_weight_spread;
    uint8_t infravision;
    uint8_t spare;
    uint16_t class_mask; // bit c: class c suits the race (others still selectable)
    uint8_t selectable;  // offered in the birth menu
};

struct player_class_info {
    const char* name;
    const char* english_name;
    int16_t stat_adjustments[6];
    int16_t base_skills[player_skill_count];
    int16_t skill_gains[player_skill_count]; // per ten levels
    int16_t hit_die;
    int16_t exp_factor; // percent
    // Pet upkeep is the pets' total level less the player's level x 80 / this.
    int32_t pet_upkeep_divisor;
    // The blow formula: at most max_blows, weapons weigh at least
    // min_weapon_weight, and the strength table's value is multiplied by
    // blow_multiplier.
    int32_t max_blows;
    int32_t min_weapon_weight;
    int32_t blow_multiplier;
    uint16_t bonus_parameters[4]; // further values of the bonus calculation
};

struct player_sex_info {
    const char* name;
    const char* english_name;
    const char* winner_title;
};

// Rows of the race and class tables that rules name.
enum : int {
    race_human, race_half_elf, race_elf, race_fenlet, race_dwarf, race_half_orc, race_orvaran, race_high_elf,
    race_barbarian
};
enum : int { class_warrior, class_mage, class_priest, class_archer, class_paladin, class_warrior_mage };

constexpr int player_race_count = 9;
constexpr int player_class_count = 6;
constexpr int player_sex_count = 2;
constexpr int realm_count = 6;

extern const player_race_info player_race_table[player_race_count];
extern const player_class_info player_class_table[player_class_count];
extern const player_sex_info player_sex_table[player_sex_count];
// By realm number; 0 is no magic.
extern const char* const realm_names[realm_count];
// Per class, bit r - 1: realm r may be the first (or second) realm.
extern const uint8_t class_realm_masks[player_class_count];
extern const uint8_t class_second_realm_masks[player_class_count];
