// The special-power command: the powers of the character's class, race and
// patron, chosen by letter, rolled against a stat and paid in mana (the
// rest in hit points), and the power routines of their own.
#pragma once
#include <cstdint>

struct object_record;

constexpr int power_name_size = 40;
constexpr int power_list_capacity = 36;

// Effect codes of a power: whose power it is.
constexpr int power_of_race = -1;
constexpr int power_of_class_first = -3;
constexpr int power_of_class_second = -4;
constexpr int power_of_patron_first = -10;
constexpr int power_of_patron_second = -11;

struct power_record {
    char name[power_name_size];
    int32_t level;      // the least character level
    int32_t cost;       // mana
    int32_t stat;       // the stat the roll uses, 0 STR .. 5 CHR
    int32_t difficulty; // 0: always works
    int32_t effect;     // one of the codes above
    uint8_t usable_confused;
};

// Copies the name (cut to the field) and the numbers; the power is not
// usable while confused. Returns the record.
power_record* fill_power_record(const char* name, int level, power_record* record, int cost, int stat, int difficulty,
                                int effect);

// The character's powers in the order class, race, patron; their count.
int list_character_powers(power_record* list);

// Percent 0..100 that the roll of the power succeeds now.
int power_success_chance(const power_record& power);
// 1 success; -1 failure (the turn and the mana are spent); 0 refused, at no
// cost.
int roll_power_use(const power_record& power);
// The effect of the code for the character; false when the power's own
// prompt was cancelled or it could not be used.
bool run_power_effect(int effect);

bool shield_bash();
bool clear_mind();
bool identify_missile_power();
bool arrow_rain();
bool is_unknown_missile(const object_record* object);
bool is_arrow(const object_record* object);

// The 'U' command.
void special_power_command();
