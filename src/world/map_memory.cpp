/*
 * Decides what the player remembers of a grid and which glyph that grid shows now.
 * remember_seen_grid turns a moment of seeing into lasting marks, on the grid and on its objects;
 * grid_glyph later reads those marks and paints in layers, terrain first, then object, monster and
 * player, each over the one before. The map_ globals carry requests and answers around grid_glyph,
 * so a caller sets them before the call and reads them after it.
 */
#include "world/map_memory.h"

#include <cstring>

#include "autopick/rule_matching.h"
#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/front_end_services.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_glyphs.h"
#include "world/level_state.h"

// Request and answer share this variable: grid_glyph overwrites the -1 with a priority, so a
// caller has to set -1 again before the next grid.
int32_t map_glyph_priority = 0;
uint8_t map_pickup_filter = 0;
// An empty pile leaves this and map_pickup_object untouched, so a caller that reads them resets
// both before each grid.
int32_t map_pickup_rule = -1;
int16_t map_pickup_object = 0;

namespace {

// Features memorised by the floor rules.
constexpr bool memorised_as_floor(uint8_t f) { return floor_like(f) || f == feature_floor_like_unrevealed; }

constexpr flag_position unique_at = find_flag_name(monster_flag_names, "UNIQUE");
constexpr flag_position char_clear_at = find_flag_name(monster_flag_names, "CHAR_CLEAR");
constexpr flag_position attr_clear_at = find_flag_name(monster_flag_names, "ATTR_CLEAR");
constexpr flag_position attr_multi_at = find_flag_name(monster_flag_names, "ATTR_MULTI");
constexpr flag_position shapechanger_at = find_flag_name(monster_flag_names, "SHAPECHANGER");
constexpr flag_position attr_any_at = find_flag_name(monster_flag_names, "ATTR_ANY");
// has_flag looks at the bit alone, so these checks tie row 0 to flags1 and row 1 to flags2. A flag
// that moved to another row stops the build instead of being tested in the wrong word.
static_assert(unique_at.row == 0 && char_clear_at.row == 0 && attr_clear_at.row == 0 && attr_multi_at.row == 0,
              "race flags 1");
static_assert(shapechanger_at.row == 1 && attr_any_at.row == 1, "race flags 2");

constexpr bool has_flag(uint32_t word, flag_position at) { return (word >> at.bit) & 1; }

// The colours a many-coloured monster cycles through.
constexpr uint8_t multi_colours[7] = {4, 12, 1, 13, 6, 8, 5};

// A feature code outside the table draws as nothing.
const feature_info& feature_record(int f) {
    // Static, because the function hands out a reference that must outlive the call.
    static const feature_info none{};
    return f < feature_info_count ? feature_info_array[f] : none;
}

// Both bytes need the high bit: attr 0x85 with char 0x41 does not count as a tile.
bool glyph_is_tile(uint8_t attr, char ch) { return (attr & 0x80) && (static_cast<uint8_t>(ch) & 0x80); }

// The light level a feature is drawn at: lit under a light with
// view_yellow_lite, dark while blind or out of every light.
int light_level(uint16_t info, bool floor, int y, int x) {
    // Blindness comes first, so that light flags still set on the grid cannot brighten it.
    if (player.timed_blind != 0) return light_level_dark;
    if (info & (grid_lit_by_player | grid_lit_by_monster))
        return view_yellow_lite ? light_level_lit : light_level_standard;
    // A glowing floor out of view is dimmed only with view_bright_lite; one without glow is dark
    // either way.
    if (floor) {
        if (!(info & grid_glowing)) return light_level_dark;
        if (info & grid_in_view) return light_level_standard;
        return view_bright_lite ? light_level_dark : light_level_standard;
    }
    if (!view_bright_lite) return light_level_standard;
    if (!(info & grid_in_view) || !(info & grid_glowing)) return light_level_dark;
    // A wall shows its glow only when the side facing the player glows too.
    return (grid_towards_player(y, x).cell_info & grid_glowing) ? light_level_standard : light_level_dark;
}

// The top object of the pile that is to be drawn, 0 none; in the
// auto-pickup display mode only one whose rule asks for the map and the
// filter's action.
int shown_object(const grid_cell& grid) {
    int steps = 0;
    for (int i = grid.cell_object; i > 0 && i < object_list_capacity && steps < object_list_capacity; ++steps) {
        const object_record& object = object_list[i];
        const int next = object.next_object;
        // An unseen object is passed over, not the end of the search: a seen one deeper in the
        // pile can still be shown.
        if (!(object.marks & mark_seen)) {
            i = next;
            continue;
        }
        if (map_pickup_filter) {
            map_pickup_rule = find_pickup_rule(&object);
            // A negative index means that no rule matched; it must not reach pickup_rules.
            if (map_pickup_rule < 0) {
                i = next;
                continue;
            }
            const uint8_t action = pickup_rules[map_pickup_rule].action;
            if (!(action & pickup_action_show_on_map) || !(action & map_pickup_filter)) {
                // Forgets the refused rule, so that a pile ending without a match leaves -1 and
                // not the last rule tried.
                map_pickup_rule = -1;
                i = next;
                continue;
            }
            map_pickup_object = static_cast<int16_t>(i);
        }
        return i;
    }
    return 0;
}

// Works on a glyph that already holds the terrain. An object whose kind is 0 or outside the table
// leaves it as it is, so the ground shows; the hallucination test stands before that check and
// needs no valid kind.
void object_glyph(const object_record& object, uint8_t* attr, char* ch) {
    if (player.timed_image != 0) {
        random_object_glyph(attr, ch);
        return;
    }
    if (object.kind <= 0 || object.kind >= kind_info_count) return;
    const kind_info* kind = &kind_info_array[object.kind];
    // An unaware kind shows the look its flavour gave it.
    if (kind->flavour > 0 && kind->flavour < kind_info_count) kind = &kind_info_array[kind->flavour];
    *attr = kind->display_attr;
    *ch = kind->display_char;
}

// On entry attr and ch hold what lies beneath the monster, which the clear case relies on. The
// cases are tried in order and the first match wins, so a tile ignores the colour flags and
// ATTR_MULTI hides the clear flags. Colours by index run from 1 to 15: index 15 gives 1, index 17
// gives 3.
void monster_glyph(int index, const race_info& race, uint8_t* attr, char* ch) {
    const uint8_t a = race.display_attr;
    const char c = race.display_char;
    if ((c == '"' || c == '!' || c == '=') && !has_flag(race.flags1, unique_at)) {
        // Monsters that look like objects are told apart by colour.
        *ch = c;
        *attr = static_cast<uint8_t>(index % 15 + 1);
    } else if (glyph_is_tile(a, c)) {
        *attr = a;
        *ch = c;
    } else if (has_flag(race.flags1, attr_multi_at)) {
        // A shapechanger borrows a random symbol at each drawing. The race is picked from 1 up, as
        // record 0 supplies the player's glyph.
        if (!has_flag(race.flags2, shapechanger_at)) {
            *ch = c;
        } else if (graphics_mode && race_info_count > 1) {
            *ch = race_info_array[1 + random_below(race_info_count - 1)].display_char;
        } else {
            *ch = random_monster_symbol();
        }
        *attr = has_flag(race.flags2, attr_any_at) ? static_cast<uint8_t>(random_below(15) + 1)
                                                   : multi_colours[random_below(7)];
    } else if ((has_flag(race.flags1, char_clear_at) || has_flag(race.flags1, attr_clear_at)) &&
               !(*attr & 0x80) && !(static_cast<uint8_t>(*ch) & 0x80)) {
        // A clear monster takes what lies beneath it.
        if (!has_flag(race.flags1, char_clear_at)) *ch = c;
        // The two flags act apart: with CHAR_CLEAR alone the symbol beneath takes the monster's
        // colour, with ATTR_CLEAR alone the monster's symbol takes the colour beneath, and with
        // both nothing changes. Over a tile this case is skipped, since half a tile's pair would
        // make no glyph.
        if (!has_flag(race.flags1, attr_clear_at)) *attr = a;
    } else {
        *attr = a;
        *ch = c;
    }
    // Last, so that hallucination replaces the result of whichever case ran.
    if (player.timed_image != 0) random_monster_glyph(attr, ch);
}

}  // namespace

// Each comparison pair yields -1, 0 or 1: for row 12 and a player in row 10, dy is 0 - 1 = -1, so
// row 11 is read. The step can be diagonal, and it stays inside the level as long as both ends do.
const grid_cell& grid_towards_player(int y, int x) {
    const int dy = (player_row > y) - (player_row < y), dx = (player_col > x) - (player_col < x);
    return cave_rows[y + dy][x + dx];
}

bool player_notices_grid(int y, int x) {
    if (player.timed_blind != 0) return false;
    const uint16_t info = cave_rows[y][x].cell_info;
    if (info & grid_lit_by_player) return true;
    return (info & grid_in_view) && (info & (grid_glowing | grid_lit_by_monster));
}

void mark_pile_seen(int y, int x) {
    // At most one pass through the list, so that a broken chain cannot hold us.
    int steps = 0;
    for (int i = cave_rows[y][x].cell_object; i > 0 && i < object_list_capacity && steps < object_list_capacity;
         ++steps) {
        // shown_object skips objects without this mark, so this is what lets a pile appear on the
        // map.
        object_list[i].marks |= mark_seen;
        i = object_list[i].next_object;
    }
}

void remember_seen_grid(int y, int x) {
    if (!player_notices_grid(y, x)) return;
    // Done before the memorised test below, so that objects which arrived on an already remembered
    // grid are noticed too.
    mark_pile_seen(y, x);
    grid_cell& grid = cave_rows[y][x];
    if (grid.cell_info & grid_memorised) return;
    const uint16_t info = grid.cell_info;
    const bool torch_lit = info & (grid_lit_by_player | grid_lit_by_monster);
    bool remember;
    if (memorised_as_floor(grid.cell_feature)) {
        // With both options off a floor is not memorised here; grid_glyph still shows it while it
        // is seen.
        remember = (view_torch_grids && torch_lit) || (view_perma_grids && (info & grid_glowing));
    } else if (!wall_like(grid.cell_feature)) {
        remember = true;
    } else {
        // A wall noticed without torch light glows itself, but that may come from its far side.
        // The outer wall of a lit room, seen from a dark corridor, is therefore not remembered.
        remember = torch_lit || (grid_towards_player(y, x).cell_info & grid_glowing);
    }
    if (remember) grid.cell_info |= grid_memorised;
}

void grid_glyph(int y, int x, uint8_t* attr, char* ch, uint8_t* terrain_attr, char* terrain_char) {
    const grid_cell& grid = cave_rows[y][x];
    const uint16_t info = grid.cell_info;
    // Read once at the start, because the first priority stored below replaces the -1.
    const bool keep_priority = map_glyph_priority == -1;

    // The grid's own mimic beats its feature's. From here on the tests use this appearance and not
    // the real feature.
    int f = grid.cell_mimic ? grid.cell_mimic : feature_record(grid.cell_feature).mimic;
    bool shown;
    if (floor_like(static_cast<uint8_t>(f))) {
        shown = (info & grid_memorised) ||
                (player.timed_blind == 0 &&
                 ((info & (grid_lit_by_player | grid_lit_by_monster)) ||
                  ((info & grid_glowing) && (info & grid_in_view))));
    } else {
        // Seeing is not enough for anything but floor: remember_seen_grid has to run first, or a
        // wall just come into view stays blank.
        shown = info & grid_memorised;
    }
    if (!shown) f = (view_unsafe_grids && (info & grid_trap_undetected)) ? feature_unknown_unsafe : feature_nothing;

    const feature_info& feature = feature_record(f);
    int level = light_level_standard;
    if (shown) {
        const bool floor = floor_like(static_cast<uint8_t>(f));
        const bool varies = floor ? view_special_lite : view_granite_lite;
        // Without new_ascii_graphics the glyph follows the light only if the option for its group
        // is on, and in text mode only if the feature's first attr is 1.
        if (new_ascii_graphics || (varies && (feature.display_attr[0] == 1 || graphics_mode)))
            level = light_level(info, floor, y, x);
    }
    *attr = *terrain_attr = feature.display_attr[level];
    *ch = *terrain_char = feature.display_char[level];
    if (keep_priority) map_glyph_priority = feature.priority;

    // Not tied to shown: an object once marked seen is drawn even where the terrain is blank.
    if (const int object = shown_object(grid)) {
        object_glyph(object_list[object], attr, ch);
        if (keep_priority) map_glyph_priority = map_priority_object;
    }

    const int m = grid.cell_monster;
    // Index 0 means no monster. The pickup display leaves monsters out, as they would cover the
    // objects it is meant to show.
    if (m > 0 && m < monster_list_capacity && monster_list[m].visible && !map_pickup_filter) {
        const int race = monster_list[m].race;
        if (race > 0 && race < race_info_count) {
            monster_glyph(m, race_info_array[race], attr, ch);
            if (keep_priority) map_glyph_priority = map_priority_monster;
        }
    }

    // The player comes last and covers the other layers; record 0 of the race table holds the
    // glyph.
    if (y == player_row && x == player_col) {
        if (keep_priority) map_glyph_priority = map_priority_player;
        if (race_info_count > 0) {
            *attr = race_info_array[0].display_attr;
            *ch = race_info_array[0].display_char;
        }
        // The old tile sets draw the player by class (row) and race (column).
        if (graphics_mode && player_symbols && std::strcmp(graphics_name ? graphics_name : "", "new") != 0) {
            *attr = static_cast<uint8_t>(164 + player.class_);
            *ch = static_cast<char>(128 + player.race);
        }
    }
}
