// How monsters react to the player and to one another: the pain a hit
// shows, the player defences a monster learns, an ally turning hostile and
// whether two monsters fight.
#pragma once
#include <cstdint>

#include "data/info_records.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"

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

// The same for two monsters whose races are at hand. Wild monsters that are
// not pets leave each other alone; good and evil fight; else a monster on
// the player's side and one against him fight, unless either was turned
// against the player. Inline and worked out as bits: the step of every
// monster into another asks it.
inline bool monster_races_hostile(const monster_record& a, const race_info& ra, const monster_record& b,
                                  const race_info& rb) {
    constexpr race_flag wild_town = race_flag_named("WILD_TOWN"), wild_too = race_flag_named("WILD_TOO");
    const auto wild = [](const race_info& r) { return race_has(r, wild_town) | race_has(r, wild_too); };
    const bool both_wild = wild(ra) & wild(rb) & !((a.status | b.status) & status_pet);
    const bool good_and_evil =
        (race_has(ra, race_evil) & race_has(rb, race_good)) | (race_has(ra, race_good) & race_has(rb, race_evil));
    const bool angered = ((a.status | b.status) & status_angered) != 0;
    const bool sides_differ = !(a.status & ally_bits) != !(b.status & ally_bits);
    return !both_wild && (good_and_evil || (!angered && sides_differ));
}
