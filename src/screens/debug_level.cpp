/*
 * Reshapes the current level for testing: it moves the player, changes terrain, lights the map,
 * and adds or removes monsters. Most tools pick a grid around the player, act through the world
 * and monster routines, and then redraw the grids or set update flags so that sight and light are
 * worked out later. Jumping to another depth only prepares the shared state and marks the level as
 * being left. Counts and races arrive as arguments, except for the jump, which reads the typed
 * count itself.
 */
#include "screens/debug_level.h"


#include "data/maxima.h"
#include "effects/teleportation.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/looking.h"
#include "game/world_tick.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/summoning.h"
#include "objects/object_list.h"
#include "persist/character_save.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"
#include "world/map_reveal.h"

namespace {

constexpr int horde_grid_tries = 999;
constexpr int nearby_monster_distance = 20;

// Excludes the outermost ring of grids, so a caller that checks this never changes the edge of the
// level.
bool inside_level(int y, int x) { return y > 0 && x > 0 && y < level_height - 1 && x < level_width - 1; }

bool open_for_horde(const grid_cell& grid) {
    switch (grid.cell_feature) {
    case feature_floor: case feature_water: case feature_lava: case feature_floor_like_a: case feature_floor_like_b:
        return grid.cell_object == 0 && grid.cell_monster == 0;
    default: return false;
    }
}

void remove_monsters_within(int distance) {
    if (!monster_list) return;
    // Slot 0 is not used for a monster, and a race of 0 marks an empty slot. Both bounds are
    // tested so that the scan stays inside the list.
    for (int i = 1; i < monster_high_water && i < monster_list_capacity; ++i) {
        monster_record& monster = monster_list[i];
        if (monster.race == 0) continue;
        // Measured now: the stored distance waits for the next monster update.
        if (grid_distance(monster.row, monster.column, player_row, player_col) > distance) continue;
        // The position is copied first because the record may no longer hold it once the monster
        // is removed, and the redraw needs it.
        const int y = monster.row, x = monster.column;
        remove_monster_by_index(i);
        redraw_grid(y, x);
    }
    player.update_flags |= update_monster_light;
}

} // namespace

void teleport_to_chosen_grid() {
    int column = 0, row = 0;
    if (!choose_map_location(&column, &row)) return;
    // The bounds must be tested before the grid is read. Landing is then refused on a feature with
    // bit 0x20, on a monster's grid and on the player's own.
    if (row < 0 || column < 0 || row >= level_height || column >= level_width) return;
    const grid_cell& grid = cave_rows[row][column];
    if ((grid.cell_feature & 0x20) || grid.cell_monster != 0 || (row == player_row && column == player_col)) {
        show_message("精霊界から物質界に戻る時うまくいかなかった！");
        random_teleport_player(10);
        return;
    }
    move_player_near_grid(row, column);
}

void place_horde_nearby() {
    // These hold the last grid picked. If 999 tries find no open ground the horde is put at that
    // last pick, or at the player's grid if no pick succeeded.
    int y = player_row, x = player_col;
    for (int tries = 0; tries < horde_grid_tries; ++tries) {
        int ty = y, tx = x;
        if (!pick_random_nearby_grid(&ty, &tx, player_row, player_col, 3)) continue;
        y = ty;
        x = tx;
        if (open_for_horde(cave_rows[y][x])) break;
    }
    put_monster_horde(y, x);
}

void change_nearby_feature(int feature) {
    // The square grows while its grids keep failing; once it covers the
    // whole level and still finds no grid to change, nothing changes.
    const int widest = level_height > level_width ? level_height : level_width;
    // Thirty random grids are tried at radius 3. Each time the tries run out the radius grows by
    // one and the allowance becomes 8 times the new radius, 32 for radius 4.
    int radius = 3, tries_left = 30;
    for (;;) {
        if (tries_left-- == 0) {
            ++radius;
            tries_left = 8 * radius;
            if (radius > widest) return;
        }
        // At radius 3 the draw is 0 to 6, which gives offsets from -3 to 3. The player's own grid
        // and grids outside the inner level are drawn again.
        const int y = player_row + static_cast<int>(random_below(2 * radius + 1)) - radius;
        const int x = player_col + static_cast<int>(random_below(2 * radius + 1)) - radius;
        if (!inside_level(y, x) || (y == player_row && x == player_col)) continue;
        grid_cell& grid = cave_rows[y][x];
        if (grid.cell_feature == feature) continue;

        if (grid.cell_object) remove_object_by_index(grid.cell_object);
        if (grid.cell_monster) remove_monster_by_index(grid.cell_monster);
        // The old terrain's memory is dropped before the byte changes, so that remember_seen_grid
        // decides afresh whether the new terrain is known.
        grid.cell_info &= static_cast<uint16_t>(~grid_memorised);
        grid.cell_feature = static_cast<uint8_t>(feature);
        remember_seen_grid(y, x);
        redraw_grid(y, x);
        // New terrain may block or open sight and light, so view, light and monsters are all
        // marked for updating.
        player.update_flags |= update_view | update_light | update_monster_light | update_monsters;
        return;
    }
}

void light_whole_level() {
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised | grid_glowing;
    reveal_whole_level(0, true);
}

void summon_random_monsters(int count) {
    for (int i = 0; i < count; ++i) {
        int y = 0, x = 0;
        if (!find_free_grid_near(&y, &x, player_row, player_col, 2)) continue;
        // These are shared with other summoning code and may hold values from an earlier call, so
        // they are cleared before the filters are applied.
        summoner_index = 0;
        summon_kind = 0;
        apply_race_filters(summon_kind_filter, race_filter_for_grid(y, x));
        const int race = draw_race_for_level(current_depth + 2);
        // A race of 0 means that nothing could be drawn for this grid; that turn is skipped and
        // not repeated.
        if (race) put_monster_with_company(race, false, true, false, false, y, x);
    }
}

bool summon_named_monster(int race) {
    if (race <= 0 || race >= race_info_count) return false;
    summon_race_near(player_row, player_col, race, true, true, false);
    return true;
}

bool summon_named_pet(int race) {
    if (race <= 0 || race >= race_info_count) return false;
    summon_race_near(player_row, player_col, race, true, true, true);
    return true;
}

void remove_nearby_monsters() { remove_monsters_within(nearby_monster_distance); }

// The sum of the level's greatest height and width is at least as large as any distance on it, so
// the distance test lets every monster through.
void remove_all_monsters() { remove_monsters_within(cave_row_count + cave_column_count); }

void jump_to_level() {
    long depth = command_count_typed;
    // A count of 0 means none was typed, so depth 0 can be reached only by answering the question.
    if (depth <= 0) {
        char prompt[48];
        format_into(prompt, sizeof prompt, "Jump to level (0-%d): ", deepest_dungeon_level);
        if (!ask_debug_number(prompt, current_depth, 10, &depth)) return;
    }
    if (depth < 0) depth = 0;
    // The depth is clamped before it is narrowed to 16 bits below, so a large answer cannot wrap
    // round.
    if (depth > deepest_dungeon_level) depth = deepest_dungeon_level;
    command_count_typed = static_cast<int16_t>(depth);
    show_message_fmt("You jump to dungeon level %d.", static_cast<int>(depth));
    // The save comes before the depth changes, so it records the character still on the old level.
    if (autosave_l) save_game_command(true);
    current_depth = static_cast<int16_t>(depth);
    player.in_arena = 0;
    // This runs before the quest index is cleared, so the quest being left can still be found
    // through it.
    fail_level_quest_on_leave();
    player.current_quest_index = 0;
    player.leaving = 1;
}
