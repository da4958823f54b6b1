// How monsters react to the player and to one another: the pain a hit
// shows, the player defences a monster learns, an ally turning hostile and
// whether two monsters fight.
#pragma once
#include <cstdint>

struct monster_record;

// The monster's reaction to damage just taken, by its race's symbol and the
// share of hit points left.
void say_monster_pain(int index, int damage);

// Player defence codes a monster may learn (1..16 elements and resistances,
// 30 free action, 31 no mana, 32 reflection; 17..29 teach nothing).
enum : int {
    defence_acid = 1,
    defence_elec = 2,
    defence_fire = 3,
    defence_cold = 4,
    defence_poison = 5,
    defence_nether = 6,
    defence_light = 7,
    defence_dark = 8,
    defence_fear = 9,
    defence_confusion = 10,
    defence_chaos = 11,
    defence_disenchant = 12,
    defence_blindness = 13,
    defence_nexus = 14,
    defence_sound = 15,
    defence_shards = 16,
    defence_free_action = 30,
    defence_no_mana = 31,
    defence_reflection = 32,
};

// With smart_learn or ironman_velnokar, a monster that is not STUPID (one
// that is not SMART half of the time) notes whether the player has the
// defence now.
void note_player_defence(int index, int code);

// The defences the player has now, as the bits a monster's status word
// learns them by.
uint32_t player_defence_bits();

// A pet or friendly monster turns hostile, saying so.
void provoke_ally(monster_record& monster);

// Whether the two monsters fight each other.
bool monsters_hostile_to_each_other(const monster_record& a, const monster_record& b);
