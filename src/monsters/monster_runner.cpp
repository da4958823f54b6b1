#include "monsters/monster_runner.h"

#include <algorithm>
#include <cstring>

#include "data/info_records.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "monsters/monster_turn.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

uint32_t player_noise = 1;
uint8_t heard_noise_flag = 0;

namespace {

// What the monster recall window shows of a race's lore and may change
// during a pass.
struct recall_lore {
    uint8_t innate_casts_seen;
    uint8_t spell_casts_seen;
    uint8_t blows_seen[4];
    uint32_t known_flags[6];
};

recall_lore lore_of(const race_info& race) {
    recall_lore lore{race.innate_casts_seen, race.spell_casts_seen, {}, {}};
    std::memcpy(lore.blows_seen, race.blows_seen, sizeof lore.blows_seen);
    std::memcpy(lore.known_flags, race.known_flags, sizeof lore.known_flags);
    return lore;
}

bool same_lore(const recall_lore& a, const recall_lore& b) {
    return a.innate_casts_seen == b.innate_casts_seen && a.spell_casts_seen == b.spell_casts_seen &&
           std::memcmp(a.blows_seen, b.blows_seen, sizeof a.blows_seen) == 0 &&
           std::memcmp(a.known_flags, b.known_flags, sizeof a.known_flags) == 0;
}

// The monster hears, sees or smells the player, or was hurt this game turn.
bool monster_notices_player(const monster_record& monster, const race_info& race) {
    const int d = monster.distance;
    const int hearing = (monster.status & status_pet) ? std::min<int>(race.hearing, 20) : race.hearing;
    if (d <= hearing) return true;
    const grid_cell& grid = cave_rows[monster.row][monster.column];
    if (d <= 20 && (grid.cell_info & grid_in_view)) return true;
    if (d <= 20 && player.aggravates) return true;
    if ((flow_by_sound || ironman_velnokar) && grid.flow_stamp == cave_rows[player_row][player_col].flow_stamp &&
        grid.flow_cost != 0 && grid.flow_cost < race.hearing)
        return true;
    return monster.hurt_by_row != 0;
}

}  // namespace

void run_monster_turns(int threshold) {
    if (!monster_list) return;
    const int recall_race = player.recall_tracked_race;
    const race_info* recalled = race_entry(recall_race);
    const recall_lore before = recalled ? lore_of(*recalled) : recall_lore{};

    heard_noise_flag = 0;
    // The bonus calculation keeps stealth in 0..30; a shift outside it is undefined.
    player_noise = 1u << (30 - std::clamp<int>(player.skill_stealth, 0, 30));

    for (int index = monster_high_water - 1; index >= 1; --index) {
        // Most monsters are not due; those that are not, and have no mark of
        // a birth to clear, are passed over in a loop of their own: nothing
        // runs while it does, so the leaving flag cannot change in it.
        while (index >= 1 && monster_list[index].energy > threshold &&
               !(monster_list[index].state & state_born_this_pass))
            --index;
        if (index < 1 || player.leaving) break;
        monster_record& monster = monster_list[index];
        const race_info* race = race_entry(monster.race);
        if (!race) continue;
        if (monster.state & state_born_this_pass) {
            monster.state &= ~state_born_this_pass;
            continue;
        }
        if (monster.energy > threshold) continue;
        // The energy is spent whether or not the monster then acts.
        const int gain = ironman_velnokar ? random_normal(100, 25) : 100;
        monster.energy = static_cast<int16_t>(std::clamp(monster.energy + gain, INT16_MIN + 0, INT16_MAX + 0));
        if (monster.distance >= 100) continue;
        if (!monster_notices_player(monster, *race)) continue;

        acting_monster = static_cast<int16_t>(index);
        take_one_monster_turn(index);
        monster.hurt_by_row = 0;
        monster.hurt_by_column = 0;
        if (!playing_flag || dead_flag || player.leaving) break;
    }
    acting_monster = 0;

    if (recalled && player.recall_tracked_race == recall_race && !same_lore(before, lore_of(*recalled)))
        player.window_flags |= window_monster_recall;
}
