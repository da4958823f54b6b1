/*
 * Picks a random template of the wanted type, turns it, finds space and stamps it on the level.
 * One transform number, 0 to 7, drives both the size calculation and the copy, and the two must be
 * given the same value or the vault lands off centre. The copy reads the map twice, first for
 * walls, doors, traps and loose objects, then for monsters, treasure and special floor. Creature
 * and object levels are raised through globals around single placements.
 */
#include "world/generation/vaults.h"

#include <cstdlib>

#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_placement.h"
#include "objects/object_placement.h"
#include "world/cave_grid.h"
#include "world/generation/rooms.h"
#include "world/level_state.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr int template_draws = 5000;

// The quarter turns of the transform, (x, y) to (-y, x) each, then the
// mirror that negates x.
void turn_point(int* x, int* y, int transform) {
    for (int k = 0; k < transform % 4; ++k) {
        const int old = *x;
        *x = -*y;
        *y = old;
    }
    if (transform >= 4) *x = -*x;
}

// Where template character (i, j) lands, before the centre is added.
void turn_offset(int i, int j, int height, int width, int column_offset, int row_offset, int transform, int* dy,
                 int* dx) {
    // The character is turned about the template's corner, which can make its coordinates
    // negative. The offsets bring them back to start at 0, and half the turned size then centres
    // them. Odd transforms swap height and width, so the halves swap too.
    int x = j, y = i;
    turn_point(&x, &y, transform);
    x += column_offset;
    y += row_offset;
    if (transform % 2 == 0) {
        x -= width / 2;
        y -= height / 2;
    } else {
        x -= height / 2;
        y -= width / 2;
    }
    *dy = y;
    *dx = x;
}

// The making level is a global read by the placement code, so it is raised only for this call. It
// goes back to generation_depth, not to whatever it held before.
void monster_at_bonus(int row, int column, int bonus) {
    monster_making_level = static_cast<int16_t>(generation_depth + bonus);
    put_random_monster_at(row, column, true);
    monster_making_level = generation_depth;
}

void object_at_bonus(int row, int column, int bonus, bool good, bool great) {
    object_making_level = static_cast<int16_t>(generation_depth + bonus);
    put_random_object_at(row, column, good, great);
    object_making_level = generation_depth;
}

void set_shown(int row, int column, uint8_t feature) {
    cave_rows[row][column].cell_feature = feature;
    remember_seen_grid(row, column);
    redraw_grid(row, column);
}

void place_terrain(int row, int column, char c) {
    grid_cell& grid = cave_rows[row][column];
    // Floor is the base for every character, so one that only place_contents knows, or that
    // neither knows, still leaves a floor grid marked as vault and room.
    grid.cell_feature = feature_floor;
    grid.cell_info |= grid_in_vault | grid_in_room;
    switch (c) {
    case '#': grid.cell_feature = feature_inner_wall; break;
    case '%': grid.cell_feature = feature_outer_wall; break;
    case 'X': grid.cell_feature = 61; break; // the vault's permanent wall
    case '+': place_secret_door_at(row, column); break;
    case '*':
        if (random_below(100) < 75) put_random_object_at(row, column, false, false);
        else put_hidden_trap_at(row, column);
        break;
    case '^': put_hidden_trap_at(row, column); break;
    default: break;
    }
}

void place_contents(int row, int column, char c) {
    switch (c) {
    case '&': monster_at_bonus(row, column, 2); break;
    case '@': monster_at_bonus(row, column, 5); break;
    case '9':
        monster_at_bonus(row, column, 3);
        object_at_bonus(row, column, 3, true, false);
        break;
    case '8':
        monster_at_bonus(row, column, 12);
        object_at_bonus(row, column, 8, true, true);
        break;
    case ',':
        // Two separate rolls: a quarter of these grids get both, a quarter get nothing.
        if (random_below(100) < 50) monster_at_bonus(row, column, 2);
        if (random_below(100) < 50) object_at_bonus(row, column, 4, false, false);
        break;
    case 'A': object_at_bonus(row, column, 5, true, false); break;
    case 'p': set_shown(row, column, 65); break;
    case 'a': set_shown(row, column, 66); break;
    case 'b': set_shown(row, column, 67); break;
    case 'c': set_shown(row, column, 68); break;
    case 'd': set_shown(row, column, 69); break;
    case 'P': set_shown(row, column, 70); break;
    case 'B': set_shown(row, column, 72); break;
    default: break;
    }
}

// The map of a usable template: its text holds height x width characters.
const char* template_map(const vault_info& vault) {
    if (!vault_info_texts || vault.height == 0 || vault.width == 0) return nullptr;
    const uint32_t bytes = static_cast<uint32_t>(vault.height) * vault.width;
    // The map must end before the last byte of the texts: 4 x 6 characters at position 100 need
    // text_bytes of at least 125. Zero is tested first because subtracting 1 from it would give no
    // usable limit.
    if (vault_info_header.text_bytes == 0 || vault.text + bytes > vault_info_header.text_bytes - 1) return nullptr;
    return vault_info_texts + vault.text;
}

bool build_vault(int type) {
    const bool large = type == vault_type_large;
    const vault_info* vault = nullptr;
    // Draws over all templates and skips other types, so those of the right type are equally
    // likely. An empty table, or 5000 misses, leaves no vault and the build fails.
    for (int draw = 0; draw < template_draws && vault_info_array && vault_info_count > 0; ++draw) {
        const vault_info& v = vault_info_array[random_below(vault_info_count)];
        if (v.type != type) continue;
        vault = &v;
        break;
    }
    const char* map = vault ? template_map(*vault) : nullptr;
    if (!map) {
        if (cheat_room) show_message(large ? "警告！巨大な地下室を配置できません！" : "警告！小さな地下室を配置できません！");
        return false;
    }

    // Two times in three any of the eight transforms, otherwise always 3, which thus comes up 5
    // times in 12.
    int t = random_below(3) != 0 ? static_cast<int>(random_below(8)) : 3;
    // A template wider than the level is tall is never turned a quarter.
    if (vault->width + 2 > level_height - 2) t &= ~1;
    const vault_turn turn = turn_vault_size(vault->height, vault->width, t);
    const int margin = large ? 2 : 0;
    int cy, cx;
    if (!find_room_space(&cy, &cx, turn.rows + margin, turn.columns + margin)) return false;
    if (cheat_room) {
        const char* name = vault_info_names ? vault_info_names + vault->name : "";
        show_message_fmt(large ? "巨大な地下室(%s)" : "小さな地下室(%s)", name);
    }
    copy_vault_template(cy, cx, vault->height, vault->width, map, turn.column_offset, turn.row_offset, t);
    return true;
}

}  // namespace

vault_turn turn_vault_size(int height, int width, int transform) {
    // The size is turned as if it were a point, and a negative result shows which axis was
    // flipped. Height 4 and width 6 under transform 1 give (-4, 6): 6 rows, 4 columns and a column
    // offset of 3, which moves columns -3..0 to 0..3. The offset is one less than the size because
    // indices start at 0.
    int x = width, y = height;
    turn_point(&x, &y, transform);
    return {std::abs(y), std::abs(x), x < 0 ? -x - 1 : 0, y < 0 ? -y - 1 : 0};
}

bool build_small_vault() { return build_vault(vault_type_small); }

bool build_large_vault() { return build_vault(vault_type_large); }

void copy_vault_template(int centre_row, int centre_column, int height, int width, const char* map,
                         int column_offset, int row_offset, int transform) {
    // Contents wait until all the terrain is down, so nothing is placed beside grids that are
    // still to be overwritten.
    for (int pass = 0; pass < 2; ++pass) {
        const char* c = map;
        for (int i = 0; i < height; ++i) {
            // The map has no row separators, so c must advance for skipped characters as well. It
            // does so in the loop header, which the continue statements still reach.
            for (int j = 0; j < width; ++j, ++c) {
                // A blank leaves the level's own grid showing, which lets a vault have an
                // irregular outline.
                if (*c == ' ') continue;
                int dy, dx;
                turn_offset(i, j, height, width, column_offset, row_offset, transform, &dy, &dx);
                const int row = centre_row + dy, column = centre_column + dx;
                if (!grid_in_level(row, column)) continue;
                if (pass == 0) place_terrain(row, column, *c);
                else place_contents(row, column, *c);
            }
        }
    }
}
