#include "effects/element_damage.h"

#include <algorithm>
#include <cstdint>

#include "player/hit_points.h"
#include "player/mutations.h"
#include "player/player_record.h"

namespace {

int32_t harm_by_element(int32_t damage, const char* cause, bool immune, bool resists, bool resists_for_now) {
    if (immune || damage <= 0) return 0;
    int64_t d = damage;
    if (player.mutations & mutation_vulnerability) d *= 2;
    if (resists) d = (d + 2) / 3;
    if (resists_for_now) d = (d + 2) / 3;
    return damage_player(static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX)), cause);
}

}  // namespace

bool give_bolts_fire_brand() { return true; }

int32_t acid_harm_player(int32_t damage, const char* cause) {
    return harm_by_element(damage, cause, player.immune_acid, player.resist_acid, player.timed_oppose_acid);
}

int32_t shock_harm_player(int32_t damage, const char* cause, bool) {
    return harm_by_element(damage, cause, player.immune_elec, player.resist_elec, player.timed_oppose_elec);
}

int32_t fire_harm_player(int32_t damage, const char* cause, bool) {
    return harm_by_element(damage, cause, player.immune_fire, player.resist_fire, player.timed_oppose_fire);
}

int32_t cold_harm_player(int32_t damage, const char* cause, bool) {
    return harm_by_element(damage, cause, player.immune_cold, player.resist_cold, player.timed_oppose_cold);
}

bool reshape_monster_at(int, int) { return false; }
