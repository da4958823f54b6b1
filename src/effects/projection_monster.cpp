#include "effects/projection_monster.h"

#include <algorithm>

#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_turn.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

namespace {

// A death this close to the player is told or heard.
constexpr int known_distance = 20;

// The damage of the type to the race: none from the types that only frighten
// or lull, nor from a drain of life that finds none.
int damage_of_type(const race_info& race, int damage, int type) {
    if (type == effect_type_named("GF_TURN_ALL") || type == effect_type_named("GF_OLD_SLEEP")) return 0;
    if (type == effect_type_named("GF_OLD_DRAIN") && race_is_lifeless(race)) return 0;
    return damage;
}

// A monster's harm to another: it wakes, and below 0 hit points it dies,
// told when near the player as the caster is seen, heard otherwise.
void hurt_by_monster(const monster_record& by, int index, int d) {
    monster_record* target = &monster_list[index];
    race_info* race = race_entry(target->race);
    const bool caster_seen = monster_is_seen(by);
    const bool known = target->distance <= known_distance;
    char name[monster_name_size];
    describe_monster_name(name, *target, 0);

    if (race_spared_by_monsters(*race)) d = std::min<int>(d, target->hit_points);
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
    target->sleep = 0;
    if (race_has(*race, race_flag_named("HAS_LITE_1")) || race_has(*race, race_flag_named("HAS_LITE_2")))
        player.update_flags |= update_monster_light;
    const int left = target->hit_points - d;
    target->hit_points = static_cast<int16_t>(std::max(left, INT16_MIN));
    if (left >= 0) {
        if (caster_seen) say_monster_pain(index, d);
        return;
    }
    const bool sad = (target->status & status_pet) && !target->visible;
    handle_monster_death(index, false);
    remove_monster_by_index(index);
    if (known) {
        if (caster_seen) show_message_fmt("%s%s", name, race_is_lifeless(*race) ? "を倒した。" : "は死んだ。");
        else heard_noise_flag = 1;
    }
    if (sad) show_message("少し悲しい気分がした。");
}

}  // namespace

bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t) {
    if (!grid_in_level(row, col) || r < 0) return false;
    const int index = cave_rows[row][col].cell_monster;
    monster_record* target = live_monster(index);
    const monster_record* by = caster > 0 ? live_monster(caster) : nullptr;
    race_info* race = target ? race_entry(target->race) : nullptr;
    if ((caster > 0 && !by) || !race || index == caster || target->hit_points < 0) return false;
    const bool seen = monster_is_seen(*target);
    const int d = damage_of_type(*race, (damage + r) / (r + 1), type);

    if (by) {
        hurt_by_monster(*by, index, d);
    } else {
        // The player's harm goes through the kill's own path.
        bool fear = false;
        if (!damage_monster(index, d, &fear, nullptr)) say_monster_pain(index, d);
    }
    redraw_grid(row, col);
    ++monsters_hit_count;
    last_monster_hit_row = row;
    last_monster_hit_col = col;
    return seen;
}
