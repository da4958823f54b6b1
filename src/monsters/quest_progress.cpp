/*
 * Credits one monster to at most one quest and carries that quest through to its end.
 * check_quest_completion lets quest_for pick the quest, then hands it to one of three handlers by
 * type: kills of a race, a plain count, or a cleared level. The handlers change the record in
 * quest_list directly, mark it completed or finished, and write the note and messages; only the
 * kill handler goes on to a staircase and a reward. They read the monster's race, status and
 * position, so its record must still be intact.
 */
#include "monsters/quest_progress.h"

#include <algorithm>

#include "data/info_records.h"
#include "data/quests.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "persist/play_record.h"
#include "player/pending_work.h"
#include "player/place_music.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// Steps of the staircase's walk away from grids it may not replace.
constexpr int staircase_steps = 1000;

// Used only while quest_for searches the list; a quest found through the player's current index
// has not passed this test.
bool counts(const quest_record& q, int race) {
    switch (q.type) {
    case quest_type_kill:
    case quest_type_kill_number:
    case quest_type_random: return q.race == race;
    case quest_type_kill_any:
    case quest_type_kill_all: return true;
    default: return false;
    }
}

int quest_for(int race) {
    // The level's own quest is returned whatever its type or race, which is why the kill and count
    // handlers compare races again. A result of 0 means no quest.
    if (player.current_quest_index != 0) return player.current_quest_index;
    for (int i = quest_count - 1; i >= 1; --i) {
        const quest_record& q = quest_list[i];
        if (q.status != quest_status_taken || (q.flags & quest_flag_not_the_levels_own)) continue;
        if (q.level != current_depth && q.type != quest_type_kill_number) continue;
        if (counts(q, race)) return i;
    }
    return 0;
}

void note_completion(const char* text) {
    if (take_notes && record_quest) log_play_event(text, 'Q');
}

// A kill quest's end also changes the music: the level is no quest level now.
void announce_completion(const quest_record& q, bool choose_music = false) {
    if (q.flags & quest_flag_silent) return;
    show_message("クエストを達成した！");
    if (choose_music) choose_place_music();
    play_sound(sound_level);
    show_message(nullptr);
}

void complete(quest_record& q) {
    q.status = quest_status_completed;
    // The field is one byte, so the player's level is held to 0 to 255 instead of wrapping.
    q.completion_level = static_cast<uint8_t>(std::clamp<int>(player.level, 0, UINT8_MAX));
}

// Grids a staircase may not replace: permanent walls, stairs and shafts,
// building and shop entrances, special vault grids and grids with objects.
bool keeps_its_grid(const grid_cell& grid) {
    const uint8_t f = grid.cell_feature;
    return (f >= feature_permanent_first && f <= feature_permanent) || f == feature_up_stairs ||
           f == feature_down_stairs || f == feature_up_shaft || f == feature_down_shaft ||
           (f >= feature_building_first && f <= feature_building_last) ||
           (f >= feature_shop_first && f <= feature_shop_last) ||
           (f >= feature_vault_special_first && f <= feature_no_new_monster) || grid.cell_object != 0;
}

grid_cell* cave_grid(int row, int column) {
    if (row < 0 || row >= cave_row_count || column < 0 || column >= cave_column_count || !cave_rows[row])
        return nullptr;
    return &cave_rows[row][column];
}

// A down staircase at the grid or near it; false, with the grid left as it
// was, when the walk found no grid it may replace.
bool open_magic_staircase(int* row, int* column) {
    int y = *row, x = *column;
    // Each step starts from the grid the last one reached, so the staircase can end up well away
    // from the monster. The test comes before the step limit: up to 1000 moves, 1001 grids looked
    // at. A grid outside the cave counts as one that can't be replaced, and the walk goes on.
    for (int step = 0;; ++step) {
        const grid_cell* grid = cave_grid(y, x);
        if (grid && !keeps_its_grid(*grid)) break;
        if (step == staircase_steps) return false;
        pick_random_nearby_grid(&y, &x, y, x, 1);
    }
    show_message("魔法の階段が現れた...");
    cave_grid(y, x)->cell_feature = feature_down_stairs;
    remember_seen_grid(y, x);
    redraw_grid(y, x);
    // The new feature may change what blocks sight and movement, so everything worked out from the
    // terrain is marked for renewal.
    player.update_flags |= update_view | update_light | update_monster_light | update_monsters | update_flow;
    *row = y;
    *column = x;
    return true;
}

// Good and great objects, more of them deeper down.
void drop_random_quest_reward(int row, int column) {
    // Depth 5 gives 1, raised to 2; depth 20 gives 3 and depth 50 gives 6. A failed creation is
    // not retried, so fewer may drop.
    const int count = std::max(2, current_depth / 10 + 1);
    for (int i = 0; i < count; ++i) {
        object_record object{};
        if (create_random_object(&object, true, true)) drop_object_near_grid(&object, -1, row, column);
    }
}

// Hostile monsters on the level's grids other than this one.
int other_hostile_monsters(const monster_record& monster) {
    int count = 0;
    for (int y = 0; y < level_height && y < cave_row_count; ++y) {
        if (!cave_rows[y]) continue;
        for (int x = 0; x < level_width && x < cave_column_count; ++x) {
            // The monster itself is still on its grid and is left out by address, so the caller
            // must pass the record in the monster list and not a copy.
            const monster_record* other = live_monster(cave_rows[y][x].cell_monster);
            if (other && other != &monster && !(other->status & ally_bits)) ++count;
        }
    }
    return count;
}

void advance_kill_quest(int index, quest_record& q, const monster_record& monster) {
    if (q.race != monster.race) return;
    // With a wanted count of 3, the first two kills return here and the third completes the quest.
    if (++q.current_count < q.wanted_count) return;
    complete(q);
    const bool own_quest = !(q.flags & quest_flag_not_the_levels_own);
    // Cleared before announce_completion, which chooses the music for a level that no longer has a
    // quest.
    if (own_quest) player.current_quest_index = 0;

    const race_info* target = race_entry(q.race);
    const char* name = target ? info_string(race_info_names, target->name) : "";
    char note[160];
    if (target && race_has(*target, race_unique)) format_into(note, sizeof note, "（%s）", name);
    else format_into(note, sizeof note, "（%d体の%s）", q.wanted_count, name);
    note_completion(note);
    announce_completion(q, true);
    // These quests pass straight from completed to finished; complete has already recorded the
    // player's level.
    if (index == 1 || index == 2 || q.type == quest_type_random) q.status = quest_status_finished;

    // The staircase moves these to its own grid, so a reward falls there; without a staircase it
    // falls at the monster's grid.
    int row = monster.row, column = monster.column;
    if (own_quest) open_magic_staircase(&row, &column);
    if (q.type == quest_type_random) drop_random_quest_reward(row, column);
}

void advance_count_quest(quest_record& q, const monster_record& monster) {
    // A count of one race counts that race only, even on the level of its own.
    if (q.type == quest_type_kill_number && q.race != monster.race) return;
    ++q.current_count;
    // The two types keep their goal in different fields: wanted_count for one race, monster_count
    // for monsters of any race.
    if (q.current_count < (q.type == quest_type_kill_number ? q.wanted_count : q.monster_count)) return;
    complete(q);
    char note[160];
    format_into(note, sizeof note, "「%s」", q.name);
    note_completion(note);
    announce_completion(q);
    q.current_count = 0;
}

void advance_clearing_quest(quest_record& q, const monster_record& monster) {
    // The end of an ally does not clear a level, so a monster being turned into a pet must be
    // reported before its ally bits are set.
    if (monster.status & ally_bits) return;
    if (other_hostile_monsters(monster) > 0) return;
    // A silent quest skips the completed state: no note, no message and no completion level.
    if (q.flags & quest_flag_silent) {
        q.status = quest_status_finished;
        return;
    }
    char note[160];
    format_into(note, sizeof note, "「%s」", q.name);
    note_completion(note);
    complete(q);
    announce_completion(q);
}

}  // namespace

void check_quest_completion(const monster_record& monster) {
    if (!quest_list) return;
    const int index = quest_for(monster.race);
    if (index <= 0 || index >= quest_count) return;
    quest_record& q = quest_list[index];
    // quest_for checks the status only in its search, so the level's own quest may arrive here
    // already completed; it must not be counted again.
    if (q.status != quest_status_taken) return;
    switch (q.type) {
    case quest_type_kill:
    case quest_type_random: advance_kill_quest(index, q, monster); break;
    case quest_type_kill_number:
    case quest_type_kill_any: advance_count_quest(q, monster); break;
    case quest_type_kill_all: advance_clearing_quest(q, monster); break;
    default: break;
    }
}
