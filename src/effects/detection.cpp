/*
 * Scans the grids, floor objects or monsters around the player, marks what passes a test and has
 * it redrawn, then reports with a message. Three helpers do the walking, for_grids_in_range,
 * mark_floor_objects and for_monsters_in_range, and the public functions supply the test and the
 * text. Hidden features are changed into their visible form in a pass before the one that
 * remembers them. Detected monsters get state bits, and monster_marks_pending tells later work to
 * clear them. The area attack at the end uses a state bit too, to fix its victims before the first
 * one is hit.
 */
#include "effects/detection.h"

#include <algorithm>
#include <cstdint>

#include "data/maxima.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/generation/tunnels.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

constexpr race_flag race_invisible = race_flag_named("INVISIBLE");

// Calls visit(y, x, distance) for every grid inside the border within range
// of the player. A distance is never below the larger axis difference, so
// the box around the player holds every grid in range.
template <class Visit>
void for_grids_in_range(int range, Visit visit) {
    // The limits drop the outermost rows and columns: with level_height 66, the player on row 60
    // and range 30, rows 30 to 64 are visited.
    const int top = std::max(1, player_row - range), bottom = std::min(level_height - 2, player_row + range);
    const int left = std::max(1, player_col - range), right = std::min(level_width - 2, player_col + range);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // The box's corners can be farther away than range by grid_distance, so each grid is
            // still measured.
            const int d = grid_distance(player_row, player_col, y, x);
            if (d <= range) visit(y, x, d);
        }
    }
}

// Remembers and redraws the grids in range whose feature passes; whether any did.
template <class Wanted>
bool remember_features_in_range(int range, Wanted wanted) {
    bool found = false;
    for_grids_in_range(range, [&](int y, int x, int) {
        // A reference into the map, so the memorised bit is stored in the level itself. It is set
        // before the redraw, which would otherwise show the grid as still unknown.
        grid_cell& grid = cave_rows[y][x];
        if (!wanted(grid.cell_feature)) return;
        grid.cell_info |= grid_memorised;
        redraw_grid(y, x);
        found = true;
    });
    return found;
}

// Calls visit(index, monster, race) for every live monster within range.
template <class Visit>
void for_monsters_in_range(int range, Visit visit) {
    // Slot 0 is never visited, and the end is capped by the list's capacity. It is worked out
    // once, before the first visit.
    const int end = std::min<int>(monster_high_water, monster_list_capacity);
    for (int i = 1; i < end; ++i) {
        monster_record& monster = monster_list[i];
        // Race 0 marks a slot without a live monster. The second test below also drops a race
        // number that has no entry.
        race_info* race = monster.race ? race_entry(monster.race) : nullptr;
        if (!race) continue;
        if (grid_distance(player_row, player_col, monster.row, monster.column) > range) continue;
        // The race is passed as a reference to the shared entry, so what a visitor writes there
        // holds for all monsters of that race.
        visit(i, monster, *race);
    }
}

// The monster is shown by detection until the marks are cleared after the
// player's next action.
void mark_detected(int index) {
    // The bits are set ahead of refresh_monster_view so that the refresh works from the new state.
    monster_list[index].state |= state_detect_keep | state_detected;
    monster_marks_pending = 1;
    refresh_monster_view(index, false);
}

void refresh_recall_of(int race) {
    // Only the race shown in the recall window needs that window redrawn.
    if (race == player.recall_tracked_race) player.window_flags |= window_monster_recall;
}

// Marks the floor objects in range that the test picks as seen; whether any.
template <class Wanted>
bool mark_floor_objects(int range, Wanted wanted) {
    bool found = false;
    // Without an object list the end is 0 and the loop doesn't run.
    const int end = object_list ? std::min<int>(object_list_end, object_list_capacity) : 0;
    for (int i = 1; i < end; ++i) {
        object_record& object = object_list[i];
        // An object with a holder is being carried, so it isn't on the floor and its own row and
        // column aren't consulted.
        if (object.kind == 0 || object.holder != 0 || !wanted(object)) continue;
        if (grid_distance(player_row, player_col, object.row, object.column) > range) continue;
        object.marks |= mark_seen;
        redraw_grid(object.row, object.column);
        found = true;
    }
    return found;
}

bool is_door_feature(uint8_t f) {
    // Relies on the feature numbers from feature_closed_door to feature_jammed_door_last being one
    // unbroken run of doors; open and broken doors lie outside it.
    return (f >= feature_closed_door && f <= feature_jammed_door_last) || f == feature_open_door ||
           f == feature_broken_door;
}

}  // namespace

bool sense_traps_nearby(int range, bool always) {
    bool found = false;
    for_grids_in_range(range, [&](int y, int x, int) {
        // Comes before the grid is tested, because revealing replaces the feature: the check below
        // then sees the actual trap.
        if (cave_rows[y][x].cell_feature == feature_hidden_trap) reveal_trap_kind_at(y, x);
        grid_cell& grid = cave_rows[y][x];
        if (!feature_is_trap(grid.cell_feature)) return;
        // No redraw is needed here, since finding a single trap makes the pass below redraw every
        // grid in range.
        grid.cell_info |= grid_memorised;
        found = true;
    });
    if (found || always) {
        // The edge ring is searched but not inside, so that leaving the
        // detected area can be told one step early.
        for_grids_in_range(range, [&](int y, int x, int d) {
            grid_cell& grid = cave_rows[y][x];
            // With range 30, a grid at distance 30 loses the undetected bit but gains nothing,
            // while one at 29 also becomes detected.
            grid.cell_info &= ~grid_trap_undetected;
            if (d < range) grid.cell_info |= grid_trap_detected;
            redraw_grid(y, x);
        });
    }
    player.traps_detected_here = 1;
    if (found) show_message("トラップの存在を感じとった！");
    return found;
}

bool sense_doors_nearby(int range) {
    // Runs over the whole range first, so that the second pass finds the former secret doors among
    // the ordinary ones.
    for_grids_in_range(range, [](int y, int x, int) {
        if (cave_rows[y][x].cell_feature == feature_secret_door) place_closed_door_at(y, x);
    });
    const bool found = remember_features_in_range(range, is_door_feature);
    if (found) show_message("ドアの存在を感じとった！");
    return found;
}

bool sense_stairs_nearby(int range) {
    const bool found = remember_features_in_range(range, [](uint8_t f) {
        return f == feature_up_stairs || f == feature_down_stairs || f == feature_up_shaft || f == feature_down_shaft;
    });
    if (found) show_message("階段の存在を感じとった！");
    return found;
}

bool sense_buried_gold_nearby(int range) {
    for_grids_in_range(range, [](int y, int x, int) {
        // A reference, so the assignments below change the map. Afterwards the second pass only
        // has to look for the two visible treasure features.
        uint8_t& f = cave_rows[y][x].cell_feature;
        if (f == feature_magma_hidden_treasure) f = feature_magma_treasure;
        else if (f == feature_quartz_hidden_treasure) f = feature_quartz_treasure;
    });
    const bool found = remember_features_in_range(
        range, [](uint8_t f) { return f == feature_magma_treasure || f == feature_quartz_treasure; });
    if (found) show_message("埋蔵された財宝の存在を感じとった！");
    return found;
}

bool sense_gold_nearby(int range) {
    const bool gold = mark_floor_objects(range, [](const object_record& o) { return o.tval == tval_gold; });
    if (gold) show_message("財宝の存在を感じとった！");
    // Stored before the results are combined, because a direct || would skip the monster scan
    // whenever gold had been found. Both parts can show a message of their own.
    const bool monsters = sense_monsters_by_symbol(range, "$");
    return gold || monsters;
}

bool sense_objects_nearby(int range) {
    const bool objects = mark_floor_objects(range, [](const object_record& o) { return o.tval != tval_gold; });
    if (objects) show_message("アイテムの存在を感じとった！");
    // As with gold, the scan runs even when objects were found. The symbols are those of monsters
    // drawn like items.
    const bool monsters = sense_monsters_by_symbol(range, "!=?|/`");
    return objects || monsters;
}

bool sense_monsters_nearby(int range) {
    // Either the lasting or the timed ability is enough to include invisible monsters.
    const bool sees_invisible = player.see_invisible || player.timed_see_invisible;
    bool found = false;
    for_monsters_in_range(range, [&](int index, monster_record&, race_info& race) {
        if (race_has(race, race_invisible) && !sees_invisible) return;
        mark_detected(index);
        found = true;
    });
    if (found) show_message("モンスターの存在を感じとった！");
    return found;
}

bool sense_invisible_nearby(int range) {
    bool found = false;
    for_monsters_in_range(range, [&](int index, monster_record& monster, race_info& race) {
        // Doesn't ask whether the player sees invisible things, so in sense_everything_nearby the
        // same monster may be marked here and again by sense_monsters_nearby.
        if (!race_has(race, race_invisible)) return;
        refresh_recall_of(monster.race);
        mark_detected(index);
        found = true;
    });
    if (found) show_message("透明な生物の存在を感じとった！");
    return found;
}

bool sense_evil_nearby() {
    bool found = false;
    for_monsters_in_range(30, [&](int index, monster_record& monster, race_info& race) {
        if (!race_has(race, race_evil)) return;
        // Learned for the race, not the single monster, and ahead of the recall refresh so that
        // the window can show it.
        learn_race_flag(race, race_evil);
        refresh_recall_of(monster.race);
        mark_detected(index);
        found = true;
    });
    if (found) show_message("邪悪なる生物の存在を感じとった！");
    return found;
}

bool sense_monsters_by_symbol(int range, const char* symbols) {
    bool found = false;
    for_monsters_in_range(range, [&](int index, monster_record& monster, race_info& race) {
        bool match = false;
        for (const char* p = symbols; !match;) {
            // A length of 0 ends the text. The second byte of a Shift_JIS pair can have the same
            // value as an ASCII character such as '|', so stepping byte by byte could match half a
            // character.
            const int length = sjis_char_length(p);
            if (length == 0) break;
            match = length == 1 && *p == race.display_char;
            p += length;
        }
        if (!match) return;
        refresh_recall_of(monster.race);
        mark_detected(index);
        found = true;
    });
    if (found) show_message("モンスターの存在を感じとった！");
    return found;
}

bool sense_everything_nearby(int range) {
    // Every detection runs, whatever the ones before found.
    bool found = sense_traps_nearby(range, true);
    // The call stands to the left of ||; with found first, a true value would keep the detection
    // from running.
    found = sense_doors_nearby(range) || found;
    found = sense_stairs_nearby(range) || found;
    found = sense_buried_gold_nearby(range) || found;
    found = sense_gold_nearby(range) || found;
    found = sense_objects_nearby(range) || found;
    found = sense_invisible_nearby(range) || found;
    found = sense_monsters_nearby(range) || found;
    return found;
}

bool hit_all_visible_monsters(int type, int damage) {
    // Fixed for both loops, so a monster added beyond this end during the attack is neither marked
    // nor hit.
    const int end = std::min<int>(monster_high_water, monster_list_capacity);
    // Marked first: a projection may move or kill the monsters after it.
    for (int i = 1; i < end; ++i) {
        monster_record& monster = monster_list[i];
        if (monster.race && (cave_rows[monster.row][monster.column].cell_info & grid_in_view))
            monster.state |= state_area_mark;
    }
    bool noticed = false;
    for (int i = 1; i < end; ++i) {
        monster_record& monster = monster_list[i];
        if (!(monster.state & state_area_mark)) continue;
        // Cleared before the projection, which may change or remove the monster, so that the bit
        // doesn't linger until a later attack.
        monster.state &= ~state_area_mark;
        // Aimed at the monster's present grid, read now and not when it was marked, with radius 0
        // so that each cast covers one grid.
        if (cast_projection(0, 0, monster.row, monster.column, damage, type,
                            projection_at_target | projection_creatures | projection_hidden))
            noticed = true;
    }
    return noticed;
}
