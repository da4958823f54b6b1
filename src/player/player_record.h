// The one character's record, the values kept beside it, and the wipe that
// resets a character before birth.
//
// Fields are in declared order. "saved" marks what the save file stores
// (in the save writer's own order); the rest is recomputed or reset after
// loading. Timed counters change only through the setters of
// player/timed_states.h, and the derived block only in the bonus calculation.
#pragma once
#include <cstdint>

struct magic_info;
struct player_race_info;
struct player_class_info;
struct player_sex_info;

// Stats, in the order of every stat array: STR, INT, WIS, DEX, CON, CHR. Base
// values use 3..18, then 19..117 for 18/01..18/99 and 118 for 18/100; values
// with bonuses go above.
enum : int { stat_str, stat_int, stat_wis, stat_dex, stat_con, stat_chr, stat_count };

constexpr int building_reward_count = 39; // one per building action code

struct player_record {
    int16_t surface_row; // where the player reappears when the surface is rebuilt; saved
    int16_t surface_col;

    uint8_t sex;    // row of player_sex_table: 0 female, 1 male; saved
    uint8_t race;   // row of player_race_table; saved
    uint8_t class_; // row of player_class_table and of magic_info; saved
    uint8_t realm1; // magic realms (realm_names), 0 none; saved
    uint8_t realm2;
    uint8_t hit_die;     // race hit die + class hit die; saved
    uint16_t exp_factor; // experience needed, percent of the experience table; saved
    int16_t age;         // years; saved
    int16_t height;      // inches; saved
    int16_t weight;      // pounds; saved
    int16_t social_class; // 1..100; saved
    int32_t gold;    // saved
    int32_t max_exp; // highest experience; drained experience returns up to it; saved
    int32_t exp;     // 0..99999999; saved
    uint16_t exp_frac; // 1/65536 of a point; saved
    int16_t level;     // 1..50; saved
    int16_t current_town_index;  // town the player is in or last visited; saved
    int16_t arena_progress;      // arena fights won, index of the next opponent; saved
    int16_t in_arena;            // non-zero inside the arena; saved
    int16_t current_quest_index; // quest whose level the player is on, 0 none; saved
    // Per building action: non-zero once its reward was paid; saved with the count.
    uint16_t building_rewards_taken[building_reward_count];
    int32_t wilderness_x; // the player's square of the wilderness map; saved with it
    int32_t wilderness_y;
    int16_t max_hp;    // saved
    int16_t hp;        // below 0 is death; saved
    uint16_t hp_frac;  // saved
    int16_t max_mana;  // saved
    int16_t mana;      // saved
    uint16_t mana_frac; // saved
    int16_t max_level; // highest level reached; saved
    int16_t max_depth; // deepest dungeon level reached; saved
    int16_t stat_max[stat_count]; // undrained values; saved
    int16_t stat_cur[stat_count]; // current values, at most stat_max; saved

    // Timed counters: world ticks left, 0..10000 (cut and stun are amounts); saved.
    int16_t timed_fast;
    int16_t timed_slow;
    int16_t timed_blind;
    int16_t timed_paralyzed;
    int16_t timed_confused;
    int16_t timed_afraid;
    int16_t timed_image;
    int16_t timed_poisoned;
    int16_t cut_amount;
    int16_t stun_amount;
    int16_t timed_prot_evil;
    int16_t timed_invuln;
    int16_t timed_hero;
    int16_t timed_berserk;
    int16_t timed_stoneskin;
    int16_t timed_magic_resist;
    int16_t timed_resist_all;
    int16_t timed_blessed;
    int16_t timed_see_invisible;
    int16_t timed_infravision;
    int16_t timed_regen;
    int16_t timed_fire_aura;
    int16_t timed_elec_aura;
    int16_t timed_cold_aura;
    int16_t timed_oppose_acid;
    int16_t timed_oppose_elec;
    int16_t timed_oppose_fire;
    int16_t timed_oppose_cold;
    int16_t timed_oppose_pois;
    int16_t timed_telepathy;
    int16_t timed_wraith_form;
    int16_t timed_magic_defence; // shown by the status line; nothing sets it
    int16_t timed_clear_sight;
    int16_t timed_strength_boost;
    int16_t timed_spare_a; // only saved and loaded
    int16_t timed_spare_b;
    int16_t timed_weapon_glow;
    uint32_t weapon_glow_kinds; // glow kinds in force while the glow runs; saved

    int16_t patron;      // row of the patron table, 0..13; saved
    uint32_t mutations;  // one bit per mutation; saved
    int16_t word_recall; // turns until recall takes effect, 0 none; saved
    int16_t energy;      // the turn loop's energy counter; saved
    int16_t food;        // nourishment 0..20000; saved
    int32_t total_weight; // of everything carried, tenths of a pound
    uint8_t confusing_touch; // the next melee hit confuses; saved
    uint8_t search_mode;     // saved
    int16_t health_tracked_monster; // whose health bar is shown, 0 none
    int16_t recall_tracked_race;    // race of the monster recall sub-window
    int16_t recall_tracked_kind;    // kind of the object recall sub-window
    int16_t spells_left_to_learn;
    int16_t spells_left_shown; // the count last announced

    // The warning states at the last recalculation, so that a change is told once.
    uint8_t previous_armour_hampers_casting;
    uint8_t previous_gloves_hamper_casting;
    uint8_t previous_weapon_too_heavy;
    uint8_t previous_bow_too_heavy;
    uint8_t previous_weapon_unsuitable;
    int16_t previous_light_radius;
    uint8_t armour_hampers_casting;
    uint8_t gloves_hamper_casting;
    uint8_t weapon_too_heavy;
    uint8_t bow_too_heavy;
    uint8_t weapon_unsuitable;
    int16_t light_radius;

    // Pending work (bits and dispatchers in player/pending_work.h).
    uint32_t notice_flags;
    uint32_t update_flags;
    uint32_t redraw_flags;
    uint32_t window_flags;

    // The derived block, written only by the bonus calculation; infravision
    // alone is also saved.
    int16_t stat_use[stat_count]; // current values with all bonuses
    int16_t stat_top[stat_count]; // maxima with all bonuses
    int16_t stat_add[stat_count]; // summed bonuses, in steps
    int16_t stat_ind[stat_count]; // index 0..37 of stat_use into the stat tables
    uint8_t immune_acid;
    uint8_t immune_elec;
    uint8_t immune_fire;
    uint8_t immune_cold;
    uint8_t resist_acid;
    uint8_t resist_elec;
    uint8_t resist_fire;
    uint8_t resist_cold;
    uint8_t resist_poison;
    uint8_t resist_confusion;
    uint8_t resist_sound;
    uint8_t resist_light;
    uint8_t resist_dark;
    uint8_t resist_chaos;
    uint8_t resist_disenchant;
    uint8_t resist_shards;
    uint8_t resist_nexus;
    uint8_t resist_blindness;
    uint8_t resist_nether;
    uint8_t resist_fear;
    uint8_t reflects;
    uint8_t aura_fire;
    uint8_t aura_elec;
    uint8_t aura_cold;
    uint8_t anti_magic;
    uint8_t anti_teleport;
    uint8_t sustain_str;
    uint8_t sustain_int;
    uint8_t sustain_wis;
    uint8_t sustain_dex;
    uint8_t sustain_con;
    uint8_t sustain_chr;
    uint8_t aggravates;
    uint8_t random_teleport;
    uint8_t drains_exp;
    uint8_t feather_fall;
    uint8_t carries_light;
    uint8_t free_action;
    uint8_t see_invisible;
    uint8_t regenerates;
    uint8_t hold_life;
    uint8_t wraith_form;
    uint8_t telepathy;
    uint8_t slow_digestion;
    uint8_t blessed_weapon;
    uint8_t extra_might;
    uint8_t impact;
    uint8_t decreased_mana;
    uint8_t warning;
    // Walking through walls, and turning them to floor on the way: the
    // movement rules test them, but nothing in this game grants either.
    uint8_t pass_wall;
    uint8_t kill_wall;
    int16_t shown_to_h; // bonuses as the player knows them
    int16_t shown_bow_to_h;
    int16_t shown_to_d;
    int16_t shown_to_a;
    int16_t shown_ac;
    int16_t total_to_h; // true bonuses
    int16_t bow_to_h;
    int16_t total_to_d;
    int16_t total_to_a;
    int16_t total_ac;
    int16_t infravision; // range; saved
    int16_t skill_disarm;
    int16_t skill_device;
    int16_t skill_save;
    int16_t skill_stealth;
    int16_t skill_search;
    int16_t skill_search_freq;
    int16_t skill_melee;
    int16_t skill_shoot;
    int16_t skill_throw;
    int16_t skill_dig;
    int16_t blows_per_turn[2]; // main weapon, second weapon
    int16_t shots_per_turn;    // x100
    uint8_t ammo_tval;         // of the wielded launcher
    int16_t current_speed;     // 110 normal

    uint8_t traps_detected_here;  // trap detection covers the player's surroundings
    uint8_t autoregister_present; // the auto-pickup file has a registered section; saved
    uint8_t level_feeling;        // saved
    int32_t feeling_turn;         // game turn the level feeling counts from; saved
    int16_t pet_follow_distance;  // saved with the pet settings
    uint8_t pets_open_doors;
    uint8_t pets_pick_up_items;
    uint8_t arena_fight_done; // 1 while no arena fight is pending; saved
    uint8_t leaving;          // the level ends after this turn
    uint8_t leaving_dungeon;  // came up from the dungeon onto the surface
    int32_t alignment;        // written by the bonus calculation
    uint8_t skip_more_prompts;       // more-prompts are skipped until the next command
    uint16_t messages_since_command; // messages logged since the last command
};

extern player_record player;

// Beside the record; saved with it unless said otherwise.
constexpr int player_name_size = 32;
constexpr int died_from_size = 80;
constexpr int history_line_count = 4;
constexpr int history_line_size = 60;
constexpr int player_hp_table_size = 50;
constexpr int spell_learn_order_size = 64;
constexpr uint8_t spell_learn_order_empty = 99;

extern char player_name[player_name_size]; // also the base of per-character file names
extern char died_from[died_from_size];
extern char player_history[history_line_count][history_line_size];

// The birth values of the last finished character, offered again by quick start.
struct quick_start_values {
    uint8_t sex, race, class_, realm1, realm2;
    int16_t age, height, weight, social_class;
    int32_t gold;
    int16_t stats[stat_count];
    uint16_t hp_rolls[player_hp_table_size];
    int16_t patron;
    char history[history_line_count][history_line_size];
    uint8_t quest_count; // extra random quests chosen
    uint8_t valid;       // 1: quick start may use it
};
extern quick_start_values quick_start_record;

// Hit points of each level from the rolls so far, cumulative (index level - 1):
// the maximum at a level is its entry plus the constitution bonus.
extern uint16_t player_hp_table[player_hp_table_size];
extern uint8_t spell_learn_order[spell_learn_order_size]; // spells in the order learned
extern int16_t winner_flag;
extern int16_t emergency_save_flag;
extern uint16_t not_scoring_flags;
extern uint8_t dead_flag;
extern uint32_t game_turn;
extern uint32_t play_time_seconds;
// Real time in seconds when play time was last added up; not saved.
extern int64_t play_time_mark;
extern uint32_t flavour_seed;
// Percent of regeneration and life-drain healing; recomputed, not saved.
extern int32_t mutation_heal_percent;
// The character's rows; set at birth and after loading, not saved.
extern const player_race_info* player_race_ptr;
extern const player_class_info* player_class_ptr;
extern const player_sex_info* player_sex_ptr;
extern const magic_info* player_magic_ptr;
extern uint8_t wizard_mode; // not saved

// Resets the character before each birth pass: the record, the history, the
// quests' progress, the carried objects, artifacts made, kinds known, races'
// live counts, the spell lists and the cheat options.
void wipe_player_record();

// Points the four row pointers at the character's rows; false (pointers left
// null) when sex, race or class is outside its table, as a damaged save
// could hold.
bool set_player_row_pointers();

// The cause of death, cut to the field without splitting a pair; with unsure
// (the player was hallucinating) "(?)" follows it, also within the field.
void set_died_from(const char* cause, bool unsure);
// One background line, cut to the line's size; a line outside 0..3 is ignored.
void set_history_line(int line, const char* text);
