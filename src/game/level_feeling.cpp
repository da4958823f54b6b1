/*
 * Turns the monsters and objects of a level into one sum and the sum into a feeling code.
 * compute_level_danger_feeling adds monster_danger and object_worth, then compares the total with
 * falling limits. update_level_feeling calls it once the delay since player.feeling_turn has
 * passed, and tells the player only when the code differs from the stored one. Each score s counts
 * as s * (s + 50), so one great threat or find outweighs many small ones.
 */
#include "game/level_feeling.h"

#include <cstdint>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/options.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "objects/object_value.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/information_commands.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

constexpr race_flag race_friends = race_flag_named("FRIENDS");

// Fixed quests 1 and 2 and the random quests keep the feeling; other fixed
// quests tell it only without flag 0x2.
constexpr uint8_t quest_flag_no_feeling = 0x2;
constexpr int random_quest_first = 40;
constexpr int random_quest_last = 44;

struct special_kind {
    uint8_t tval, sval;
    int score;
};
// Kinds that make a level feel richer whatever their magic.
constexpr special_kind special_kinds[] = {
    {34, 6, 50}, {31, 3, 50}, {30, 4, 50}, {32, 7, 50}, {37, 35, 50}, {45, 48, 50}, {40, 8, 250}, {40, 22, 250},
};
constexpr uint8_t tval_ring = 45;
constexpr uint8_t ring_sval_special = 31;
constexpr uint8_t tval_big_find = 38;

// A level 35 unique at depth 30 scores (5 + 10) * 20 = 300 and adds 300 * 350 = 105000; an
// ordinary monster of that level scores 50 and adds 5000. Pets are left out.
int64_t monster_danger() {
    int64_t sum = 0;
    for (int i = 1; i < monster_high_water && i < monster_list_capacity; ++i) {
        const monster_record& monster = monster_list[i];
        if (monster.race <= 0 || monster.race >= race_info_count || (monster.status & status_pet)) continue;
        const race_info& race = race_info_array[monster.race];
        int64_t score = 0;
        if (race_has(race, race_unique)) {
            if (race.level + 10 > current_depth) score = (race.level - current_depth + 10) * 20;
        } else if (race.level > current_depth) {
            score = (race.level - current_depth) * 10;
        }
        // Company adds a single point, but that lifts a monster scoring 0 to 1 * 51 = 51. Races
        // marked FRIENDS need five neighbours instead of two.
        if (count_adjacent_monsters(i) >= (race_has(race, race_friends) ? 5 : 2)) ++score;
        sum += score * (score + 50);
    }
    return sum;
}

// False when a fixed artifact lies on the level outside preserve mode,
// which gives the special feeling at once.
bool object_worth(int64_t* sum) {
    for (int i = 1; i < object_list_end && i < object_list_capacity; ++i) {
        const object_record& object = object_list[i];
        if (object.kind <= 0 || object.kind >= kind_info_count) continue;
        // Objects the player has sensed, or both identified and handled, no longer count, so the
        // feeling can fade as he examines his finds.
        if (object.ident & ident_sensed) continue;
        if (object_is_known(&object) && (object.marks & mark_handled)) continue;
        int64_t score = 0;
        if (object.name2 && object.name2 < ego_info_count) score += 10 * ego_info_array[object.name2].rating;
        if (object.name1) {
            // The sum is left half done here, which does no harm because the caller then returns 1
            // without using it.
            if (!preserve_mode) return false;
            score += 100;
            if (true_value_of_object(&object) > 50000) score += 100;
        }
        if (object.random_name) score += 400;
        if (object.tval == tval_big_find) score += 300;
        for (const special_kind& k : special_kinds)
            if (object.tval == k.tval && object.sval == k.sval) score += k.score;
        const bool cursed = (object.ident & ident_cursed) != 0;
        if (object.tval == tval_ring && object.sval == ring_sval_special && !cursed) score += 250;
        const int kind_level = kind_info_array[object.kind].level;
        if (!cursed && !(object.ident & ident_broken) && kind_level > current_depth)
            score += 10 * (kind_level - current_depth);
        *sum += score * (score + 50);
    }
    return true;
}

} // namespace

int count_adjacent_monsters(int index) {
    const monster_record* monster = live_monster(index);
    if (!monster) return 0;
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        const int y = monster->row + neighbour_dy[i];
        const int x = monster->column + neighbour_dx[i];
        if (grid_inside_border(y, x) && cave_rows[y][x].cell_monster) ++count;
    }
    return count;
}

int compute_level_danger_feeling() {
    if (current_depth == 0) return 0;
    int64_t sum = monster_danger();
    if (!object_worth(&sum)) return 1;
    // The limits are strict and tested from the highest down: 105000 exactly gives 7, not 6. Only
    // a sum of 0 gives 10.
    if (sum > 1050000) return 2;
    if (sum > 680000) return 3;
    if (sum > 390000) return 4;
    if (sum > 180000) return 5;
    if (sum > 105000) return 6;
    if (sum > 50000) return 7;
    if (sum > 15000) return 8;
    if (sum > 0) return 9;
    return 10;
}

void update_level_feeling() {
    if (current_depth == 0) return;
    // At depth 30 with skill_search_freq 50 the delay is 120 * 100 * 10 / 100 = 1200 game turns.
    // Perception counts as at least 10, so a high skill cannot bring the delay to zero or below.
    const int perception = 150 - player.skill_search_freq;
    const int64_t delay = int64_t{150 - current_depth} * (perception > 10 ? perception : 10) * 10 / 100;
    if (!cheat_xtra && int64_t{game_turn} < int64_t{player.feeling_turn} + delay) return;

    const int quest = level_quest_index(current_depth);
    // The checks of quest_list and quest_count stand before the lookup, so the flags are not read
    // without a table or past its end.
    const bool tells = quest == 0 || quest == 1 || quest == 2 ||
                       (quest >= random_quest_first && quest <= random_quest_last) || !quest_list ||
                       quest >= quest_count || !(quest_list[quest].flags & quest_flag_no_feeling);
    if (!tells) return;

    const int feeling = compute_level_danger_feeling();
    // The delay starts again even when the feeling is unchanged, which keeps the whole level from
    // being scored again on the next turn.
    player.feeling_turn = static_cast<int32_t>(game_turn);
    if (feeling == player.level_feeling) return;
    player.level_feeling = static_cast<uint8_t>(feeling);
    level_feeling_command();
    player.redraw_flags |= redraw_depth;
    if (disturb_minor) interrupt_player_activity(false);
}
