// The character's temporary conditions: one setter per counter. Each takes
// the new value, clamps it, tells the player when the condition begins or
// ends (for stun, cuts and food: when its grade changes), plays the sound,
// interrupts what the player is doing, queues the work the condition affects
// and carries it out. True when the condition began, ended or changed grade.
#pragma once
#include <cstdint>

#include "player/player_record.h"

constexpr int timed_state_max = 10000;
constexpr int food_max = 20000;

// What one on/off condition says and queues.
struct timed_state_row {
    int16_t player_record::*counter;
    const char* start_message; // null: none
    int start_sound;           // 0: none
    const char* end_message;
    int end_sound;
    uint32_t update_bits; // queued on a change
    uint32_t redraw_bits;
    uint32_t window_bits;
    uint32_t redraw_always; // queued on every call, changed or not
};

// Rows of timed_state_rows, one per on/off setter.
enum timed_state : int {
    timed_state_blind,
    timed_state_confused,
    timed_state_poisoned,
    timed_state_afraid,
    timed_state_paralyzed,
    timed_state_hallucination,
    timed_state_fast,
    timed_state_slow,
    timed_state_stoneskin,
    timed_state_magic_resist,
    timed_state_resist_all,
    timed_state_blessed,
    timed_state_hero,
    timed_state_berserk,
    timed_state_prot_evil,
    timed_state_wraith_form,
    timed_state_invulnerable,
    timed_state_telepathy,
    timed_state_see_invisible,
    timed_state_infravision,
    timed_state_clear_sight,
    timed_state_strength_boost,
    timed_state_regeneration,
    timed_state_weapon_glow,
    timed_state_fire_aura,
    timed_state_elec_aura,
    timed_state_cold_aura,
    timed_state_oppose_acid,
    timed_state_oppose_elec,
    timed_state_oppose_fire,
    timed_state_oppose_cold,
    timed_state_oppose_pois,
    timed_state_count
};
extern const timed_state_row timed_state_rows[timed_state_count];

// The common setter the on/off setters below share.
bool change_timed_state(timed_state state, int32_t value);

bool change_blind_timer(int32_t value);
bool change_confused_timer(int32_t value);
bool change_poison_timer(int32_t value);
bool change_fear_timer(int32_t value);
bool change_paralysis_timer(int32_t value);
bool change_hallucination_timer(int32_t value);
bool change_haste_timer(int32_t value);
bool change_slow_timer(int32_t value);
bool change_stoneskin_timer(int32_t value);
bool change_magic_resist_timer(int32_t value);
bool change_resist_all_timer(int32_t value);
bool change_blessing_timer(int32_t value);
bool change_heroism_timer(int32_t value);
bool change_berserk_timer(int32_t value);
bool change_prot_evil_timer(int32_t value);
bool change_wraith_form_timer(int32_t value); // silent: the bonus calculation tells it
// At its end under ironman_velnokar the player gains some energy.
bool change_invulnerable_timer(int32_t value);
bool change_telepathy_timer(int32_t value);
bool change_see_invisible_timer(int32_t value);
bool change_infravision_timer(int32_t value);
bool change_clear_sight_timer(int32_t value);
bool change_strength_boost_timer(int32_t value);
bool change_regeneration_timer(int32_t value);
// While the new value is above 0 the kind bits join weapon_glow_kinds, even
// when the glow was on already; at 0 the kinds are cleared.
bool change_weapon_glow_timer(int32_t value, uint32_t kinds);
bool change_fire_aura_timer(int32_t value);
bool change_elec_aura_timer(int32_t value);
bool change_cold_aura_timer(int32_t value);
bool change_acid_resist_timer(int32_t value);
bool change_elec_resist_timer(int32_t value);
bool change_fire_resist_timer(int32_t value);
bool change_cold_resist_timer(int32_t value);
bool change_poison_resist_timer(int32_t value);

// Graded amounts. A worse grade of stun may injure the brain (INT, WIS), a
// worse cut may scar (CHR).
bool change_stun_amount(int32_t value);
bool change_cut_amount(int32_t value);
bool change_food_amount(int32_t value); // 0..20000
// Hit points and mana at their maxima, and blindness, confusion, poison,
// fear, paralysis, hallucination, stun and cuts ended.
void restore_vitals_and_end_ailments();

// The grades: stun 0..3 (3 knocked out), cut 0..7 (7 mortal wound), food
// 0..5 (fainting, weak, hungry, normal, full, gorged).
int stun_grade(int amount);
int cut_grade(int amount);
int food_grade(int amount);
