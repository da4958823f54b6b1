// The bell, sound and music requests the game sends through the current
// terminal's general hook.
#pragma once

// Sound numbers of the sound configuration's events, as the game requests
// them.
enum : int {
    sound_hit = 1,
    sound_miss = 2,
    sound_flee = 3,
    sound_drop = 4,
    sound_kill = 5,
    sound_level = 6,
    sound_death = 7,
    sound_study = 8,
    sound_teleport = 9,
    sound_shoot = 10,
    sound_quaff = 11,
    sound_zap_rod = 12,
    sound_teleport_other = 14,
    sound_hitwall = 15,
    sound_eat = 16,
    sound_store1 = 17,
    sound_store2 = 18, // also a chest trap set off
    sound_store3 = 19,
    sound_store4 = 20,
    sound_dig = 21,
    sound_opendoor = 22,
    sound_shutdoor = 23,
    sound_tplevel = 24,
    sound_bell = 25,
    sound_nothing_to_open = 26,
    sound_lockpick_fail = 27,
    sound_stairs_down = 28,
    sound_hitpoint_warn = 29,
    sound_act_artifact = 30,
    sound_use_staff = 31,
    sound_destroy = 32,
    sound_recover = 52,
    sound_blind = 53,
    sound_confused = 54,
    sound_poisoned = 55,
    sound_afraid = 56,
    sound_paralyzed = 57,
    sound_drugged = 58,
    sound_speed = 59,
    sound_slow = 60,
    sound_shield = 61,
    sound_blessed = 62,
    sound_hero = 63,
    sound_prot_evil = 65,
    sound_invuln = 66,
    sound_see_invis = 67,
    sound_infrared = 68,
    sound_res_acid = 69,
    sound_res_elec = 70,
    sound_res_fire = 71,
    sound_res_cold = 72,
    sound_res_pois = 73,
    sound_stun = 74,
    sound_cut = 75,
    sound_stairs_up = 76,
    sound_money1 = 80,
    sound_money2 = 81,
    sound_money3 = 82,
    sound_shoot_hit = 83,
    sound_store5 = 84,
    sound_lockpick = 85,
    sound_disarm = 86,
    sound_identify_bad = 87,
    sound_identify_ego = 88,
    sound_identify_art = 89,
    sound_breathe_frost = 91,
    sound_breathe_elec = 92,
    sound_breathe_acid = 93,
    sound_breathe_gas = 94,
    sound_breathe_fire = 95, // also objects burning in lava
    sound_wield = 124,
    sound_cursed = 125,
    sound_hungry = 127,
    sound_notice = 128,
    sound_hit_good = 139,
    sound_hit_great = 140,
    sound_hit_superb = 141,
    sound_hit_hi_great = 142,
    sound_hit_hi_superb = 143,
    sound_cast_spell = 144,
    sound_kill_unique = 146,
    sound_kill_king = 147,
    sound_drain_stat = 148,
    sound_multiply = 149,
};

// Music entries of the front end's music configuration.
enum : int {
    music_town = 1,
    music_store = 2,
    music_building = 3,
    music_dungeon = 4,
    music_abyss = 5,
    music_quest = 6,
    music_zairos = 7,
    music_gorzath = 8,
    music_winner = 9,
    music_death = 10,
};

// Refreshes, rings the bell when ring_bell is on and discards pending keys.
void error_bell();
// Sound request through the current terminal when sound is active: the hook's
// result, 1 when nothing was sent.
int play_sound(int sound_number);
void play_music(int music_number);
// The background music for where the player is.
void choose_place_music();
