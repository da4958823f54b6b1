/*
 * Writes and rebuilds the current level: header fields, four run-length planes, objects, then
 * monsters. Reading depends on that order, since the size bounds the planes, the planes precede
 * the things standing on them, and carried objects are hung on monster records that are filled
 * afterwards. Links between grids, objects and monsters are remade from positions and holder
 * indices, which works only if each record gets back the index it had when written. Both readers
 * therefore compare the claimed slot with the loop index. A failure returns at once and leaves
 * what was already read in place.
 */
#include "persist/saved_level.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "persist/save_blocks.h"
#include "persist/save_field_io.h"
#include "persist/save_stream.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// Bits of the info plane that play recomputes: the player-lit, in-view and
// monster-lit grids.
constexpr uint16_t info_kept_on_reading =
    static_cast<uint16_t>(~(grid_lit_by_player | grid_in_view | grid_lit_by_monster));
// A run's count is stored in one byte, so a longer stretch has to be split.
constexpr int longest_run = 255;

template <class T>
void put_plane_value(T value) {
    if constexpr (sizeof(T) == 1) save_put_u8(value);
    else save_put_u16(value);
}

template <class T>
T get_plane_value() {
    if constexpr (sizeof(T) == 1) {
        return save_get_u8();
    } else {
        uint16_t value;
        save_get_u16(&value);
        return value;
    }
}

// One plane as runs of {count, value} in row-major order, at most 255 cells
// a run; the first run is {0, 0} when the first cell is not 0.
template <class T>
void put_plane(T grid_cell::*field) {
    int count = 0;
    T previous = 0;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            const T value = cave_rows[y][x].*field;
            // 300 cells of value 7 from the start of the plane come out as {0,0}, {255,7}, {45,7}:
            // the first cell differs from the initial 0, and the 256th finds its run full.
            if (value == previous && count != longest_run) {
                ++count;
                continue;
            }
            save_put_u8(static_cast<uint8_t>(count));
            put_plane_value(previous);
            previous = value;
            count = 1;
        }
    }
    // The loop writes a run only when the next one begins, so the last run is still pending here.
    if (count != 0) {
        save_put_u8(static_cast<uint8_t>(count));
        put_plane_value(previous);
    }
}

// Fills the plane from its runs; the rest of the run that fills the last
// row is dropped. False when the file ends first.
template <class T>
bool get_plane(T grid_cell::*field, T mask) {
    int y = 0, x = 0;
    while (y < level_height) {
        const int count = save_get_u8();
        // The mask strips bits that must not survive loading; the planes read with a mask of all
        // ones keep each bit.
        const T value = static_cast<T>(get_plane_value<T>() & mask);
        // This test is what ends the loop on a cut file: past the end each count reads as 0, so y
        // would never reach level_height.
        if (save_ran_short()) return false;
        // Runs ignore row ends. With a width of 100, a run of 150 starting at column 0 fills one
        // row and 50 cells of the next.
        for (int i = 0; i < count && y < level_height; ++i) {
            cave_rows[y][x].*field = value;
            if (++x == level_width) {
                x = 0;
                ++y;
            }
        }
    }
    return true;
}

// The order of these calls is the file layout for both directions, so adding, removing or moving a
// field changes the format. first_object is left out because get_objects has already set it by the
// time the monsters are read.
template <class IO>
void walk_monster(IO& io, monster_record& m) {
    io(m.race);
    io(m.row);
    io(m.column);
    io(m.hit_points);
    io(m.max_hit_points);
    io(m.sleep);
    io(m.speed);
    io(m.energy);
    io(m.fast);
    io(m.slow);
    io(m.stunned);
    io(m.confused);
    io(m.afraid);
    io(m.invulnerable);
    io(m.status);
    io(m.hurt_by_row);
    io(m.hurt_by_column);
    io(m.reserved);
    io.spare(1);
}

// Reads the object list and links each object into a floor pile or a monster's load. The stored
// number is one past the last index, so 1 means no objects and index 0 is never read.
int get_objects() {
    // Carried objects are chained onto the records the monsters take next.
    for (int i = monster_high_water; i < monster_list_capacity; ++i) monster_list[i] = monster_record{};
    uint16_t stored;
    save_get_u16(&stored);
    // Widening the unsigned value keeps a stored 65535 as 65535, which the capacity test then
    // refuses, instead of letting it turn negative.
    const int count = stored;
    if (count > object_list_capacity) return save_fault(level_error_objects, "アイテムの配列が大きすぎる(%d)！", count);
    for (int h = 1; h < count; ++h) {
        // The list must be empty on entry, or the claimed slot differs from h and loading stops.
        const int slot = claim_object_slot();
        if (slot != h) return save_fault(level_error_object_slot, "アイテム配置エラー (%d <> %d)", h, slot);
        object_record& object = object_list[slot];
        object = object_record{};
        const bool kind_known = save_get_object(&object);
        // Tested before the object is judged, so that a cut file is reported as short and not as a
        // bad object made of zero bytes.
        if (save_ran_short()) return save_short_fault("ダンジョンのアイテム");
        // A holder names a monster of the list that is read next.
        const bool placed = object.holder == 0 ? grid_in_level(object.row, object.column)
                                               : object.holder > 0 && object.holder < monster_list_capacity;
        if (!kind_known || object.kind == 0 || !placed)
            return save_fault(level_error_object, "アイテム%dの種類か場所がおかしい(%d; %d,%d; %d)", h, object.kind,
                              object.row, object.column, object.holder);
        // Holder 0 means the object lies on the floor. The new object goes to the front of its
        // chain, so objects 1, 2 and 3 on one grid end up linked 3, 2, 1. The position or holder
        // must have passed the check above, because it is used here as an index.
        int16_t& head = object.holder ? monster_list[object.holder].first_object
                                      : cave_rows[object.row][object.column].cell_object;
        object.next_object = static_cast<uint16_t>(head);
        head = static_cast<int16_t>(slot);
    }
    return 0;
}

// Reads the monsters into the slots matching their indices and marks their grids. It must run
// after get_objects, whose carried loads already hang on these records.
int get_monsters() {
    uint16_t stored;
    save_get_u16(&stored);
    const int count = stored;
    if (count > monster_list_capacity) return save_fault(level_error_monsters, "モンスターの配列が大きすぎる(%d)！", count);
    for (int v = 1; v < count; ++v) {
        const int slot = take_monster_slot();
        if (slot != v) return save_fault(level_error_monster_slot, "モンスター配置エラー (%d <> %d)", v, slot);
        monster_record& monster = monster_list[slot];
        save_get_monster(&monster);
        if (save_ran_short()) return save_short_fault("ダンジョンのモンスター");
        // The bounds test comes first because the cell lookup after it indexes the cave with the
        // same row and column. The player's own grid counts as taken.
        const bool free_grid = grid_in_level(monster.row, monster.column) &&
                               cave_rows[monster.row][monster.column].cell_monster == 0 &&
                               !(monster.row == player_row && monster.column == player_col);
        if (monster.race <= 0 || monster.race >= race_info_count || !free_grid) {
            const int race = monster.race;
            monster.race = 0; // no live record stands for it
            return save_fault(level_error_monster, "モンスター%dの種族か場所がおかしい(%d; %d,%d)", v, race,
                              monster.row, monster.column);
        }
        cave_rows[monster.row][monster.column].cell_monster = static_cast<int16_t>(slot);
        // The level block holds no count of living monsters per race, so each monster read adds
        // itself.
        ++race_info_array[monster.race].alive_now;
    }
    // Every carried object's holder came back.
    for (int i = 1; i < object_list_end; ++i) {
        const object_record& object = object_list[i];
        // Could not be checked while the objects were read, since no monster existed yet. With a
        // count of 5, holders 1 to 4 are possible; a larger one is refused before the race of its
        // record is looked at.
        if (object.kind != 0 && object.holder != 0 && (object.holder >= count || monster_list[object.holder].race == 0))
            return save_fault(level_error_object, "アイテム%dを持つモンスター(%d)がいない", i, object.holder);
    }
    return 0;
}

} // namespace

void save_put_level() {
    squeeze_object_list(0);
    shrink_monster_list(0);
    save_field_writer out;
    out(current_depth);
    out(generation_depth);
    out(breeder_count);
    out(player_row);
    out(player_col);
    out(level_height);
    out(level_width);
    out.spare(4);
    put_plane(&grid_cell::cell_info);
    put_plane(&grid_cell::cell_feature);
    put_plane(&grid_cell::cell_mimic);
    put_plane(&grid_cell::cell_special);

    // One past the last index is stored: objects 1 to 7 give 8, and the reader's loop stops at the
    // same bound.
    save_put_u16(static_cast<uint16_t>(object_list_end));
    for (int i = 1; i < object_list_end; ++i) save_put_object(&object_list[i]);
    save_put_u16(static_cast<uint16_t>(monster_high_water));
    for (int i = 1; i < monster_high_water; ++i) save_put_monster(&monster_list[i]);
}

int save_get_level() {
    // Comes before anything is read, because the object chains and monster references are built
    // onto what the cells already hold.
    clear_cave_grids();
    save_field_reader in;
    in(current_depth);
    generation_depth = current_depth;
    in(generation_depth);
    in(breeder_count);
    in(player_row);
    in(player_col);
    in(level_height);
    in(level_width);
    in.spare(4);
    if (save_ran_short()) return save_short_fault("ダンジョン");
    // The planes are written straight into cave_rows up to these sizes, so a value beyond the
    // cave's dimensions must be stopped before the first plane.
    if (level_height < 1 || level_height > cave_row_count || level_width < 1 || level_width > cave_column_count)
        return save_fault(level_error_size, "ダンジョンの大きさがおかしい(%d/%d)！", level_height, level_width);
    // Row or column 0 marks a file without a level, so such a position passes here and leaves
    // level_ready false below.
    if ((player_row != 0 && player_col != 0) && !grid_in_level(player_row, player_col))
        return save_fault(level_error_player, "プレイヤーの位置がおかしい(%d,%d)！", player_row, player_col);

    // The calls run left to right and stop at the first failure, in the order save_put_level wrote
    // the planes.
    if (!get_plane<uint16_t>(&grid_cell::cell_info, info_kept_on_reading) ||
        !get_plane<uint8_t>(&grid_cell::cell_feature, 0xFF) || !get_plane<uint8_t>(&grid_cell::cell_mimic, 0xFF) ||
        !get_plane<uint16_t>(&grid_cell::cell_special, 0xFFFF))
        return save_short_fault("ダンジョンの地形");

    if (int code = get_objects()) return code;
    if (int code = get_monsters()) return code;
    level_ready = player_row != 0 && player_col != 0;
    return 0;
}

void save_put_monster(monster_record* monster) {
    save_field_writer out;
    walk_monster(out, *monster);
}

void save_get_monster(monster_record* monster) {
    save_field_reader in;
    walk_monster(in, *monster);
}
