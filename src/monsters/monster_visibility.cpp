/*
 * Works out how the player perceives a monster and acts on what changed. refresh_monster_view
 * joins detection, telepathy and eyesight into two answers, seen and direct, and compares them
 * with the monster's visible flag and in-view bit, so redraws and disturbance come only from a
 * difference. The sensing helpers write race lore as they test, even when the answer stays the
 * same. Distances come from the monster record, so after either side has moved the caller must ask
 * for recompute. The horror check runs after the visible flag is set, because its message depends
 * on it.
 */
#include "monsters/monster_visibility.h"

#include <algorithm>
#include <cstdlib>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/game_state.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/amnesia.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/timed_states.h"
#include "town/nightmares.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

constexpr race_flag race_empty_mind = race_flag_named("EMPTY_MIND");
constexpr race_flag race_weird_mind = race_flag_named("WEIRD_MIND");
constexpr race_flag race_smart = race_flag_named("SMART");
constexpr race_flag race_stupid = race_flag_named("STUPID");
constexpr race_flag race_cold_blood = race_flag_named("COLD_BLOOD");
constexpr race_flag race_invisible = race_flag_named("INVISIBLE");
constexpr race_flag race_eldritch_horror = race_flag_named("ELDRITCH_HORROR");
constexpr race_flag race_friends = race_flag_named("FRIENDS");

// A change the player notices stops what the player is doing, unless it is
// an ally's and allies are not to disturb.
void disturb_for(const monster_record& monster) {
    if (!disturb_move) return;
    if ((monster.status & (status_pet | status_friendly)) && !disturb_pets) return;
    interrupt_player_activity(true);
}

void redraw_monster(int index, const monster_record& monster) {
    redraw_grid(monster.row, monster.column);
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

// Telepathy senses most minds near enough; what it meets teaches the lore.
bool sensed_by_telepathy(int index, race_info& race) {
    // Tested first, so a race with both mind flags is not sensed by telepathy.
    if (race_has(race, race_empty_mind)) {
        learn_race_flag(race, race_empty_mind);
        return false;
    }
    if (race_has(race, race_weird_mind)) {
        // The slot number decides, not chance: slots 5, 15 and 25 are sensed, 26 is not, and a
        // monster gets the same answer as long as it keeps its slot.
        if (index % 10 != 5) return false;
        learn_race_flag(race, race_weird_mind);
        return true;
    }
    if (race_has(race, race_smart)) learn_race_flag(race, race_smart);
    if (race_has(race, race_stupid)) learn_race_flag(race, race_stupid);
    return true;
}

// Seen with the eyes: the grid is in view and the player not blind.
bool seen_directly(const monster_record& monster, race_info& race) {
    // Only a missing row is caught here; refresh_monster_view has checked row and column against
    // the cave's size before the call.
    const grid_cell* grid = cave_rows[monster.row] ? &cave_rows[monster.row][monster.column] : nullptr;
    if (!grid || !(grid->cell_info & grid_in_view) || player.timed_blind > 0) return false;
    bool direct = player.timed_clear_sight > 0;
    // Infravision shows even an INVISIBLE race, since that flag is looked at only in the test
    // after this one.
    if (monster.distance <= player.infravision) {
        if (!race_has(race, race_cold_blood)) direct = true;
        else learn_race_flag(race, race_cold_blood);
    }
    if (player_sees_grid(monster.row, monster.column)) {
        if (!race_has(race, race_invisible)) {
            direct = true;
        } else if (player.see_invisible) {
            learn_race_flag(race, race_invisible);
            direct = true;
        }
    }
    return direct;
}

}  // namespace

void refresh_monster_view(int index, bool recompute) {
    if (!monster_list || index <= 0 || index >= monster_list_capacity) return;
    monster_record& monster = monster_list[index];
    if (monster.race == 0) return;
    if (recompute) {
        const int d = approximate_distance(monster.row - player_row, monster.column - player_col);
        // The field is one byte: without the cap a distance of 300 would be stored as 44 and pass
        // for near.
        monster.distance = static_cast<uint8_t>(std::min(d, 255));
    }
    race_info* race = race_entry(monster.race);
    if (!race || monster.row >= cave_row_count || monster.column >= cave_column_count) return;

    bool seen = (monster.state & state_detected) != 0;
    bool direct = false;
    if (monster.distance <= monster_sense_distance) {
        if (player.telepathy && sensed_by_telepathy(index, *race)) seen = true;
        // Asked even when telepathy has succeeded, because direct sight sets a bit of its own.
        if (seen_directly(monster, *race)) seen = direct = true;
    }

    if (seen && !monster.visible) {
        monster.visible = 1;
        redraw_monster(index, monster);
        if (race->seen_count < INT16_MAX) ++race->seen_count;
        if (race_has(*race, race_eldritch_horror) && level_ready) monster_horror_check(monster);
        disturb_for(monster);
    } else if (!seen && monster.visible) {
        monster.visible = 0;
        redraw_monster(index, monster);
        disturb_for(monster);
    }

    // A monster already sensed by telepathy that steps into sight changes only this bit, and that
    // still disturbs. The toggle gives the new value because the two are known to differ.
    if (direct != ((monster.state & state_in_view) != 0)) {
        monster.state ^= state_in_view;
        disturb_for(monster);
    }
}

void refresh_all_monsters(int, bool recompute) {
    if (!monster_list) return;
    for (int i = 1; i < monster_high_water && i < monster_list_capacity; ++i) {
        if (monster_list[i].race != 0) refresh_monster_view(i, recompute);
    }
}

void monster_horror_check(const monster_record& monster) {
    if (monster.status & status_pet) return;
    race_info* race = race_entry(monster.race);
    if (!race || !race_has(*race, race_eldritch_horror) || !level_in_play) return;

    // Level 30 gives 100, a unique of that level 200, and a unique that also has FRIENDS 100
    // again.
    int power = 3 * race->level + 10;
    if (race_has(*race, race_unique) || race_has(*race, race_unique_7)) power *= 2;
    if (race_has(*race, race_friends)) power /= 2;
    if (saves_against_horror(power)) return;

    const bool hallucinating = player.timed_image > 0;
    if (!monster.visible) {
        show_message("恐ろしい何かが近くにいる！");
    } else {
        char name[monster_name_size];
        describe_monster_name(name, monster, 0);
        show_message_fmt("%s%sの顔を見てしまった！", hallucinating ? random_funny_word() : random_horror_word(),
                         name);
        // A hallucinating player gets a random word and learns nothing of the race.
        if (!hallucinating) learn_race_flag(*race, race_eldritch_horror);
    }
    // The amount passed is 31 to 60.
    change_fear_timer(31 + static_cast<int32_t>(random_below(30)));
    // A second save against the same power: only when it fails is forget_map_and_lore called, and
    // the message needs that call to report true.
    if (!saves_against_horror(power) && forget_map_and_lore())
        show_message("あまりの恐怖に全てのことを忘れてしまった！");
    player.update_flags |= update_bonuses;
    apply_pending_screen_work();
}
