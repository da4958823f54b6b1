/*
 * Runs the look and target commands, the single-key prompts that move over the map panel, and the
 * choice of a map location. Both commands share one loop: it collects the panel's interesting
 * grids into the global temp_rows, temp_cols and temp_count, sorts them, describes one grid at a
 * time on the top line and acts on the key that ends the description. The loop switches between
 * stepping through that list and a free cursor, and a scrolled panel means the list must be
 * collected again before an index into it is used. The result is left in target_index, target_row
 * and target_column, where 0 means no target, -1 a bare grid and a positive value a monster. On
 * leaving, the list is emptied and the panel, floor window and map go back to the player.
 */
#include "game/looking.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/buildings.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "effects/projection_path.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/callback_sort.h"
#include "game/targeting.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "monsters/race_lore.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"

namespace {

// Upper bound for the nearest-entry search of the free cursor: an entry must be closer than this
// to be found.
constexpr int no_entry_distance = 999;

bool hallucinating() { return player.timed_image != 0; }

// Null covers an empty grid, a record without a race and a monster the player does not see, so
// callers need a single test.
const monster_record* visible_monster_at(int row, int column) {
    const monster_record* monster = monster_at_grid(row, column);
    return monster && monster->race != 0 && monster->visible ? monster : nullptr;
}

// Null when the race table is not loaded or the race index lies outside 1..race_info_count - 1;
// callers must check it.
const race_info* race_of(const monster_record& monster) {
    if (!race_info_array || monster.race <= 0 || monster.race >= race_info_count) return nullptr;
    return &race_info_array[monster.race];
}

// Walks the grid's object chain through next_object. An index of 0 or one outside the object list
// ends the walk.
bool has_seen_object(int row, int column) {
    for (int i = cave_rows[row][column].cell_object; i > 0 && i < object_list_end; i = object_list[i].next_object)
        if (object_list[i].marks & mark_seen) return true;
    return false;
}

// The look's own notion of sight: the player's, with walls counted only
// when the grid one step toward the player is lit.
bool look_sees_grid(int row, int column) {
    // With expand_look on, sight is not asked for at all, so remembered grids out of view are
    // listed too.
    if (expand_look) return true;
    return player_sees_grid(row, column);
}

// Twice the longer axis plus the shorter one, which orders grids by rough distance without
// fractions. For dy 3 and dx 4 it gives 3 + 8 = 11, while 5 straight steps give 10.
int distance_key(int row, int column) {
    const int dy = std::abs(row - player_row);
    const int dx = std::abs(column - player_col);
    return dx > dy ? dy + 2 * dx : dx + 2 * dy;
}

// Sort callback: u holds the columns and v the rows, a and b index both, and true means that a may
// stay ahead of b. Equal distances also give true.
bool compare_grids_by_distance(const void* u, const void* v, int a, int b) {
    const int16_t* cols = static_cast<const int16_t*>(u);
    const int16_t* rows = static_cast<const int16_t*>(v);
    return distance_key(rows[a], cols[a]) <= distance_key(rows[b], cols[b]);
}

// Sort order for looking: the player's own grid, then visible monsters, then grids with objects,
// then terrain by priority. Each test decides only when the two grids differ in it, and distance
// settles what remains.
bool compare_grids_by_interest(const void* u, const void* v, int a, int b) {
    const int16_t* cols = static_cast<const int16_t*>(u);
    const int16_t* rows = static_cast<const int16_t*>(v);
    const int ya = rows[a], xa = cols[a], yb = rows[b], xb = cols[b];
    if (ya == player_row && xa == player_col) return true;
    if (yb == player_row && xb == player_col) return false;

    const monster_record* ma = visible_monster_at(ya, xa);
    const monster_record* mb = visible_monster_at(yb, xb);
    const race_info* ra = ma ? race_of(*ma) : nullptr;
    const race_info* rb = mb ? race_of(*mb) : nullptr;
    if (ra && !rb) return true;
    if (rb && !ra) return false;
    if (ra && rb) {
        const bool ua = race_has(*ra, race_unique), ub = race_has(*rb, race_unique);
        if (ua != ub) return ua;
        const bool ka = ra->kills_all_lives != 0, kb = rb->kills_all_lives != 0;
        if (ka != kb) return !ka;
        if (ka && kb && ra->level != rb->level) return ra->level > rb->level;
        if (ma->race != mb->race) return ma->race > mb->race;
    }

    // Tests for an object at all, marked as seen or not, unlike grid_is_interesting, which asks
    // for the seen mark.
    const bool pa = cave_rows[ya][xa].cell_object != 0, pb = cave_rows[yb][xb].cell_object != 0;
    if (pa != pb) return pa;
    if (feature_info_array) {
        const int fa = feature_info_array[cave_rows[ya][xa].cell_feature].priority;
        const int fb = feature_info_array[cave_rows[yb][xb].cell_feature].priority;
        if (fa != fb) return fa > fb;
    }
    return compare_grids_by_distance(u, v, a, b);
}

// Columns and rows are parallel arrays, so both halves of an entry must move together or the
// coordinates of two grids would mix.
void swap_grid_entries(void* u, void* v, int a, int b) {
    int16_t* cols = static_cast<int16_t*>(u);
    int16_t* rows = static_cast<int16_t*>(v);
    const int16_t c = cols[a], r = rows[a];
    cols[a] = cols[b];
    rows[a] = rows[b];
    cols[b] = c;
    rows[b] = r;
}

// The comparison and swap reach the sort through global hooks, which must be set before the call.
// Columns go first and rows second, as the callbacks expect, and the last index is inclusive.
void sort_grid_list(sort_compare_fn compare) {
    sort_compare_hook = compare;
    sort_swap_hook = swap_grid_entries;
    sort_with_callbacks(temp_cols, temp_rows, 0, temp_count - 1);
}

void empty_grid_list() { temp_count = 0; }

void show_top_line(const char* text) {
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, 1, text);
}

// The cursor is placed after the text is written, so that it rests on the described grid while the
// next key is awaited.
void show_top_line_at_grid(const char* text, int row, int column) {
    show_top_line(text);
    move_cursor_to_grid(row, column);
}

// Sets the flags first and then applies them at once, so the map is up to date before the next key
// is read.
void request_map_refresh() {
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead;
    apply_pending_screen_work();
}

// Points the floor-items sub-window at the grid under the cursor. The look puts it back to the
// player's grid when it ends.
void follow_floor_list(int row, int column) {
    floor_window_row = row;
    floor_window_col = column;
    player.window_flags |= window_floor_items;
    apply_pending_screen_work();
}

// The quest's name as its file has it, read without touching the level.
void quest_name_and_level(int quest, char* name, int size, int* level) {
    *level = 0;
    // Level 0 and an empty name are what the caller gets for a quest index outside 1..quest_count
    // - 1.
    name[0] = '\0';
    if (!quest_list || quest <= 0 || quest >= quest_count) return;
    const int16_t kept_quest = player.current_quest_index;
    const uint32_t kept_mode = map_file_mode;
    const int kept_lines = quest_text_line_count;
    player.current_quest_index = static_cast<int16_t>(quest);
    // The reader takes its quest and mode from globals, so they are lent to it for this call and
    // put back afterwards, together with the line count of the quest texts. The mode asks for the
    // texts without the map.
    map_file_mode = map_mode_quest_texts | map_mode_no_map;
    process_map_file("q_info.txt", 0, 0, 0, 0);
    map_file_mode = kept_mode;
    quest_text_line_count = kept_lines;
    player.current_quest_index = kept_quest;
    // Copied only after the file has been processed, and cut to the caller's buffer size.
    std::snprintf(name, static_cast<size_t>(size), "%s", quest_list[quest].name);
    *level = quest_list[quest].level;
}

bool is_enter(int key) { return key == '\r' || key == '\n'; }

// The panel back where it stood before a key scrolled it.
void restore_panel(int top, int left) {
    panel_top_row = static_cast<int16_t>(top);
    panel_left_column = static_cast<int16_t>(left);
    // The panel's other bounds follow from its top row and left column, so they must be recomputed
    // before the map is redrawn.
    recompute_panel_bounds();
    request_map_refresh();
}

// The free cursor's move for a direction key; an upper-case key jumps half
// a screen unless one_step. False when the key gives no direction.
bool move_free_cursor(int key, int* row, int* column, int mode, bool bell, bool one_step = false) {
    // The key goes through the player's keymap, so any key bound to a direction works, not only
    // digits.
    const int d = keymap_action_digit(static_cast<uint8_t>(key));
    if (d == 0) {
        if (bell) error_bell();
        return false;
    }
    int dy = direction_dy[d];
    int dx = direction_dx[d];
    const int map_rows = panel_row_count();
    const int map_cols = panel_column_count();
    int y = *row, x = *column;
    // Half a panel per jump: with 66 columns shown, an upper-case direction key moves the cursor
    // 33 columns.
    if (key >= 'A' && key <= 'Z' && !one_step) {
        x += dx * map_cols / 2;
        y += dy * map_rows / 2;
    } else {
        x += dx;
        y += dy;
    }
    // The panel scrolls along an axis only when the cursor has passed its middle in the direction
    // of the move. A diagonal step over the top edge in the left half of the panel, heading right,
    // thus scrolls up but not sideways.
    const int middle_col = panel_left_column + map_cols / 2;
    const int middle_row = panel_top_row + map_rows / 2;
    if ((dx > 0 && x < middle_col) || (dx < 0 && x > middle_col)) dx = 0;
    if ((dy > 0 && y < middle_row) || (dy < 0 && y > middle_row)) dy = 0;
    if (y < panel_top_row || y > panel_bottom_row || x < panel_left_column || x > panel_right_column) {
        // The list covers only the grids on the panel, so it is collected again as soon as the
        // panel has moved.
        if (scroll_panel(dy, dx)) collect_interesting_grids(mode);
    }
    // Keeps the cursor off the level's outermost rows and columns: 1..level_width - 2 and
    // 1..level_height - 2.
    if (x < 1) x = 1;
    if (x > level_width - 2) x = level_width - 2;
    if (y < 1) y = 1;
    if (y > level_height - 2) y = level_height - 2;
    *row = y;
    *column = x;
    follow_floor_list(y, x);
    return true;
}

// Takes the monster index from the grid and makes the same monster the one whose health is
// tracked, so the health bar follows the new target.
void target_monster_at(const monster_record* monster, int row, int column) {
    target_index = cave_rows[row][column].cell_monster;
    target_row = static_cast<int16_t>(row);
    target_column = static_cast<int16_t>(column);
    player.health_tracked_monster = target_index;
    player.redraw_flags |= redraw_monster_health;
    (void)monster;
}

} // namespace

// Builds level, health and, when asked, attitude in the shared format buffer, so a caller that
// formats again must copy the text first. A dead index or unknown race gives an empty string.
const char* monster_health_words(int index, bool with_attitude) {
    const monster_record* monster = live_monster(index);
    if (!monster) return format_shared("");
    const race_info* race = race_of(*monster);
    if (!race) return format_shared("");
    // Races with any of these three flag bits are described by damage taken, the others by wounds.
    const bool damage_words = (race->flags3 & (0x10 | 0x20 | 0x800)) != 0;
    // A maximum of at least 1 keeps the percentage from dividing by zero.
    const int max_hp = monster->max_hit_points > 0 ? monster->max_hit_points : 1;
    const int pct = monster->hit_points * 100 / max_hp;
    const char* health;
    // Compares hit points, not the percentage, which is rounded down. At 29 of 50 the percentage
    // is 58, below 60 but at least 25, which picks the third pair of words.
    if (monster->hit_points >= monster->max_hit_points) health = damage_words ? "無ダメージ" : "無傷";
    else if (pct >= 60) health = damage_words ? "小ダメージ" : "軽傷";
    else if (pct >= 25) health = damage_words ? "中ダメージ" : "負傷";
    else if (pct >= 10) health = damage_words ? "大ダメージ" : "重傷";
    else health = damage_words ? "倒れかけ" : "半死半生";
    const char* attitude = "";
    if (with_attitude) {
        if (monster->status & status_pet) attitude = ", ペット";
        else if (monster->status & status_friendly) attitude = ", 友好的";
    }
    const char* clone = (monster->status & status_clone) ? ", clone" : "";
    if (race->kills_all_lives) return format_shared("レベル%d, %s%s%s", race->level, health, attitude, clone);
    return format_shared("レベル???, %s%s%s", health, attitude, clone);
}

void kills_to_level_text(char* out, int index) {
    std::strcpy(out, "[??]");
    const monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_of(*monster) : nullptr;
    if (player.level >= player_max_level) {
        std::strcpy(out, "[**]");
        return;
    }
    if (!race || race->kills_all_lives == 0) return;

    // Fixed point with a 16-bit fraction, as the Windows game counted.
    const uint64_t top = player.max_level > 0 ? static_cast<uint64_t>(player.max_level) : 1;
    // Experience for one kill is race level times race experience over the player's highest level.
    // The whole part and the remainder are shifted separately. A level 10 race worth 30 gives 300,
    // and at level 20 that is 15.0 per kill.
    const uint64_t worth = static_cast<uint64_t>(race->level) * static_cast<uint64_t>(race->exp > 0 ? race->exp : 0);
    const int64_t k = static_cast<int64_t>((worth / top) << 16 | (((worth % top) << 16) / top));
    // Table entries start at level 1, hence the minus one; a level past the table uses its last
    // entry.
    const int entry = static_cast<int>(top) - 1 < player_exp_table_size ? static_cast<int>(top) - 1
                                                                          : player_exp_table_size - 1;
    const uint64_t t = player_exp_table[entry];
    const uint64_t factor = player.exp_factor;
    const int64_t need_whole = static_cast<int64_t>(t * factor / 100);
    // Only t % 100 can leave a fraction after the division by 100, so the fraction is worked out
    // from that part alone, keeping the product small.
    const int64_t need_fraction = static_cast<int64_t>(((t % 100) * factor * 65536 / 100) % 65536);
    const int64_t n = (need_whole << 16) + need_fraction -
                      ((static_cast<int64_t>(player.exp) << 16) + player.exp_frac);
    // Also true when nothing more is needed and n is zero or negative, so the count never falls
    // below one kill.
    if (k >= n) {
        std::strcpy(out, "[01]");
        return;
    }
    // A kill worth nothing must be caught here, before the division below. Counts too large for
    // three digits are capped as well.
    if (k == 0 || n >= 1000 * k) {
        std::strcpy(out, "[999]");
        return;
    }
    // Rounds up, since a part of a kill does not exist: 100 points at 15 a kill is 6.67 and shows
    // as [007].
    std::snprintf(out, 8, "[%03d]", static_cast<int>((n + k - 1) / k));
}

// Monsters and seen objects count wherever the player notices them, terrain only when the grid is
// memorised. The tests run in order: the player's own grid counts even while hallucinating, but
// hallucination rules out all the others.
bool grid_is_interesting(int row, int column) {
    if (!grid_inside_border(row, column)) return false;
    if (row == player_row && column == player_col) return true;
    if (hallucinating()) return false;
    if (visible_monster_at(row, column)) return true;
    if (has_seen_object(row, column)) return true;
    const grid_cell& cell = cave_rows[row][column];
    if (!(cell.cell_info & grid_memorised)) return false;
    const uint8_t f = cell.cell_feature;
    if ((f >= feature_protection_rune && f <= feature_stairs_last) || f == feature_up_shaft || f == feature_down_shaft)
        return true;
    if (f >= feature_closed_door && f <= feature_jammed_door_last) return true;
    if (f == feature_rubble || f == feature_magma_treasure || f == feature_quartz_treasure) return true;
    if (f >= feature_explosive_rune && f <= feature_shop_last) return true;
    if (f >= feature_building_first && f <= feature_building_last) return true;
    return feature_is_trap(f);
}

// Refills the global list from the visible panel and sorts it: nearest first for TM_MONSTERS, most
// interesting first otherwise. Indices from an earlier list mean nothing afterwards.
void collect_interesting_grids(int mode) {
    temp_count = 0;
    for (int y = panel_top_row; y <= panel_bottom_row; ++y) {
        for (int x = panel_left_column; x <= panel_right_column; ++x) {
            if (!grid_in_level(y, x)) continue;
            if (!look_sees_grid(y, x)) continue;
            if (!grid_is_interesting(y, x)) continue;
            if (mode & TM_MONSTERS) {
                const monster_record* monster = visible_monster_at(y, x);
                if (!monster || hallucinating()) continue;
                path_grid path[projection_path_capacity];
                // A monster is listed only if the projection path from the player ends exactly on
                // its grid. A path that is empty or stops short, at a wall or at the end of the
                // range, drops it.
                const int n = trace_projection_path(path, projection_range ? projection_range : 18, player_row,
                                                    player_col, y, x, 0);
                if (n == 0 || path[n - 1].row != y || path[n - 1].column != x) continue;
            }
            // Leaves out grids with pets and friendly monsters; grids without a monster pass.
            if (mode & TM_HOSTILE_ONLY) {
                const monster_record* monster = monster_at_grid(y, x);
                if (monster && monster->race && (monster->status & (status_pet | status_friendly))) continue;
            }
            // A very large window may show more than the list holds: the
            // rest of the panel is left out.
            if (!append_grid(temp_rows, temp_cols, temp_count, y, x)) goto full;
        }
    }
full:
    // Reached both when the panel is done and when the list is full, so a cut list is still
    // sorted.
    sort_grid_list((mode & TM_MONSTERS) ? compare_grids_by_distance : compare_grids_by_interest);
}

// Index of the nearest listed grid in the given direction, or -1. A diagonal needs both offsets to
// point that way; a straight direction takes the grids within 45 degrees of it. Going right, an
// offset of 5 columns and 2 rows qualifies at cost 12, but 4 columns and 6 rows does not.
int pick_grid_in_direction(int row, int column, int dy, int dx) {
    int best = -1;
    int best_cost = 0;
    for (int i = 0; i < temp_count; ++i) {
        const int oy = temp_rows[i] - row;
        const int ox = temp_cols[i] - column;
        if (dx != 0 && ox * dx <= 0) continue;
        if (dy != 0 && oy * dy <= 0) continue;
        const int ay = std::abs(oy), ax = std::abs(ox);
        if (dx == 0 && ax > ay) continue;
        if (dy == 0 && ay > ax) continue;
        const int cost = ax <= ay ? ax + 2 * ay : ay + 2 * ax;
        // On equal cost the earlier entry stays, so the order of the sorted list breaks ties.
        if (best < 0 || cost < best_cost) {
            best = i;
            best_cost = cost;
        }
    }
    return best;
}

// Shows one text after another for a grid: monster, what it carries, objects, terrain. Keys
// accepted by go_on move to the next text; others are returned at once for the caller to act on.
// Enter after the last text starts over from the top.
int describe_grid_for_look(int row, int column, int mode, const char* help) {
    const bool look = (mode & TM_LOOK) != 0;
    // Space moves on only when looking. When targeting it is returned at once and takes the caller
    // to the next grid.
    auto go_on = [look](int key) { return key == '\r' || key == '\n' || key == 'x' || (look && key == ' '); };

    int16_t pile[floor_pile_max];
    int floor_count = 0;
    // The pile stays empty without easy_floor, and the objects are then shown singly further down.
    if (easy_floor) collect_floor_pile(pile, &floor_count, row, column, pile_seen_only);
    const char* floor_prefix = floor_count > 0 ? "x床上 " : "";

    for (;;) {
        // The sentence is put together from subject, particle and verb. They are reset on every
        // pass, because later texts change them for what follows.
        const char* s1 = "";
        const char* s2 = "";
        const char* s3 = "";
        if (row == player_row && column == player_col) {
            s1 = "あなたは";
            s2 = "の上";
            s3 = "にいる";
        }
        bool described = false;
        int key = 0;

        // Comes before everything else, so that a hallucinating player learns nothing about the
        // real contents of the grid.
        if (hallucinating()) {
            show_top_line_at_grid(format_shared("%s%s%s%s [%s]", s1, "何か奇妙な物", s2, s3, help), row, column);
            key = wait_key();
            if (is_enter(key)) continue;
            return key;
        }

        if (const monster_record* monster = visible_monster_at(row, column)) {
            const int index = cave_rows[row][column].cell_monster;
            char name[monster_name_size];
            describe_monster_name(name, *monster, name_no_pet_prefix);
            player.recall_tracked_race = monster->race;
            player.window_flags |= window_monster_recall;
            player.health_tracked_monster = static_cast<int16_t>(index);
            player.redraw_flags |= redraw_monster_health;
            apply_pending_screen_work();

            char badge[8];
            kills_to_level_text(badge, index);
            char health[160];
            // Copied out of the shared buffer before format_shared is called again for the top
            // line.
            std::snprintf(health, sizeof health, "%s", monster_health_words(index, true));
            bool recall = false;
            // The r key switches between the one-line description and the race lore; any other key
            // ends the loop.
            for (;;) {
                if (!recall) {
                    show_top_line_at_grid(format_shared("%s%s%s(%s)%s%s[r思 %s%s]", badge, s1, name, health, s2, s3,
                                                        floor_prefix, help),
                                          row, column);
                    key = wait_key();
                } else {
                    // The lore covers the map, so the screen is saved here and brought back once
                    // the key has been read.
                    push_screen();
                    show_message(nullptr);
                    term_erase_cells(0, 1, 255);
                    term_put_string_at(0, 1, -1, 1, "");
                    write_race_lore(monster->race, false);
                    write_race_lore_title(monster->race);
                    term_add_string(-1, 1, format_shared("  [r思 %s%s]", floor_prefix, help));
                    key = wait_key();
                    pop_screen();
                }
                if (key != 'r') break;
                recall = !recall;
            }
            if (!go_on(key)) return key;

            const race_info* race = race_of(*monster);
            // From here on the subject is the monster, she, he or it by two race flags, for the
            // objects it carries and the ground it stands on.
            s1 = race && (race->flags1 & 0x8) ? "彼女は" : race && (race->flags1 & 0x4) ? "彼は" : "それは";
            bool first = true;
            for (int i = monster->first_object; i > 0 && i < object_list_end; i = object_list[i].next_object) {
                char object_name[object_name_size];
                describe_object(object_name, &object_list[i], 0);
                show_top_line_at_grid(
                    format_shared("%s%s%s%s[%s]", s1, object_name, first ? "を" : "をまた", "持っている", help), row,
                    column);
                first = false;
                key = wait_key();
                if (!go_on(key)) return key;
            }
            s2 = "の上";
            s3 = "にいる";
            described = true;
        }

        // A pile ends the description: both branches return a key, so the single objects and the
        // terrain are not shown after it.
        if (floor_count > 0) {
            // The roguelike key set uses l as a direction, so the list opens with x there.
            const int list_key = rogue_like_commands ? 'x' : 'l';
            if (floor_count == 1) {
                char object_name[object_name_size];
                describe_object(object_name, &object_list[pile[0]], 0);
                show_top_line_at_grid(format_shared("%s%s%s%s[%s]", s1, object_name, s2, s3, help), row, column);
                return wait_key();
            }
            show_top_line_at_grid(format_shared("%s %d個のアイテム%s%s ['%c'で一覧, %s]", s1, floor_count, s2, s3,
                                                list_key, help),
                                  row, column);
            key = wait_key();
            if (key != list_key && key != ' ') return key;
            for (;;) {
                push_screen();
                list_floor_menu(row, column);
                show_top_line(
                    format_shared("%s %d個のアイテム%s%s [Enterで次へ, %s]", s1, floor_count, s2, s3, help));
                key = wait_key();
                pop_screen();
                // Enter turns the pile over by one object and lists it again; any other key goes
                // back to the caller.
                if (!is_enter(key)) return key;
                // The first object of the pile goes to its end.
                grid_cell& cell = cave_rows[row][column];
                const int first = cell.cell_object;
                // A chain of a single object has nothing to turn over.
                if (first <= 0 || first >= object_list_end || object_list[first].next_object == 0) continue;
                cell.cell_object = static_cast<int16_t>(object_list[first].next_object);
                int last = cell.cell_object;
                while (object_list[last].next_object != 0) last = object_list[last].next_object;
                // Links the old first object behind the last and then ends the chain at it. A
                // chain of 5, 8, 3 becomes 8, 3, 5. Without the zero below, the chain would run in
                // a circle and the walks over it would not end.
                object_list[last].next_object = static_cast<uint16_t>(first);
                object_list[first].next_object = 0;
            }
        }

        for (int i = cave_rows[row][column].cell_object; i > 0 && i < object_list_end;
             i = object_list[i].next_object) {
            const object_record& object = object_list[i];
            if (!(object.marks & mark_seen)) continue;
            char object_name[object_name_size];
            describe_object(object_name, &object, 0);
            show_top_line_at_grid(format_shared("%s%s%s%s[%s]", s1, object_name, s2, s3, help), row, column);
            described = true;
            key = wait_key();
            if (!go_on(key)) return key;
            // After the first object the subject becomes it or they, by the object's number, so
            // the terrain text reads as a continuation.
            s1 = object.number == 1 ? "それは" : "それらは";
            s2 = "の上";
            s3 = "に見える";
        }

        const grid_cell& cell = cave_rows[row][column];
        // The terrain is named by its appearance: the grid's own mimic first, then the one of its
        // feature. A grid neither memorised nor in sight counts as 0, unknown.
        int f = cell.cell_mimic;
        if (!f && feature_info_array) f = feature_info_array[cell.cell_feature].mimic;
        if (!(cell.cell_info & grid_memorised) && !player_sees_grid(row, column)) f = 0;
        // Once something has been described, terrain of 2 or below adds no text of its own, and
        // the key already read is used instead of waiting for another.
        if (described && f <= 2) {
            if (is_enter(key)) continue;
            return key;
        }

        char quest_name[64];
        const char* name;
        if (f >= feature_building_first && f <= feature_building_last) {
            name = building_list[f - feature_building_first].name;
        } else if (f == feature_quest_entrance) {
            int level = 0;
            quest_name_and_level(cell.cell_special, quest_name, sizeof quest_name, &level);
            // Static, so the text outlives this block; name points to it until the line is shown.
            static char entrance[160];
            std::snprintf(entrance, sizeof entrance, "クエスト「%s」(%d階相当)", quest_name, level);
            name = entrance;
        } else if (f == 0) {
            name = "未知の地形";
        } else {
            name = feature_info_names && feature_info_array ? feature_info_names + feature_info_array[f].name : "";
        }
        const char* particle = s2;
        // Without a preceding subject the terrain is simply named, so a particle is chosen only
        // when the sentence has one. Entrances get theirs below in either case.
        if (s2[0]) {
            if (f >= feature_explosive_rune && f <= feature_no_new_monster) particle = "の上";
            else if (f >= feature_closed_door && f <= feature_permanent) particle = "の中";
        }
        if ((f >= feature_shop_first && f <= feature_shop_last) ||
            (f >= feature_building_first && f <= feature_building_last) || f == feature_quest_entrance)
            particle = "の入口";
        const char* verb = (f == feature_floor || f == feature_floor_like_a) ? "" : s3;
        if (wizard_mode)
            show_top_line_at_grid(format_shared("%s%s%s%s [%s] (%d:%d)", s1, name, particle, verb, help, row, column),
                                  row, column);
        else
            show_top_line_at_grid(format_shared("%s%s%s%s[%s]", s1, name, particle, verb, help), row, column);
        key = wait_key();
        if (is_enter(key)) continue;
        return key;
    }
}

// Drops the old target at once, so leaving without a choice leaves none. Returns true when a
// monster or a grid was chosen.
bool choose_target_interactive(int mode) {
    target_index = 0;
    collect_interesting_grids(mode);
    int current = 0;
    int y = player_row;
    int x = player_col;
    bool list_mode = true;
    bool done = false;

    while (!done) {
        // An empty list falls through to the free cursor, even in list mode.
        if (list_mode && temp_count > 0) {
            // The list may have become shorter since the index was set.
            if (current >= temp_count) current = 0;
            y = temp_rows[current];
            x = temp_cols[current];
            if (!(mode & TM_LOOK)) draw_target_path(y, x);
            const monster_record* monster = visible_monster_at(y, x);
            // Decides only whether the help text offers t; the key itself is checked again below.
            const bool targetable = monster && !hallucinating() &&
                                    has_clear_projection(player_row, player_col, y, x);
            const char* help = targetable ? "q止 t決 p自 o現 +次 -前" : "q止 p自 o現 +次 -前";
            const int key = describe_grid_for_look(y, x, mode, help);
            switch (key) {
            case key_escape:
            case 'q':
                done = true;
                break;
            case ' ':
            case '*':
            case '+':
                // Stepping past either end of the list finishes the look, unless expand_list makes
                // it wrap around.
                if (++current >= temp_count) {
                    if (expand_list) current = 0;
                    else done = true;
                }
                break;
            case '-':
                if (--current < 0) {
                    if (expand_list) current = temp_count - 1;
                    else done = true;
                }
                break;
            case '.':
            case '0':
            case '5':
            case 't': {
                const int index = cave_rows[y][x].cell_monster;
                // Only a targetable monster is accepted; otherwise the bell sounds and the same
                // grid is described again.
                if (index > 0 && monster_is_targetable(index)) {
                    target_monster_at(monster, y, x);
                    done = true;
                } else {
                    error_bell();
                }
                break;
            }
            case 'p':
                // The panel moves first and the list is collected second, since it has to match
                // the new panel.
                keep_player_in_panel();
                request_map_refresh();
                collect_interesting_grids(mode);
                list_mode = false;
                y = player_row;
                x = player_col;
                break;
            case 'o':
                list_mode = false;
                break;
            case 'm':
                break;
            default: {
                const int d = keymap_action_digit(static_cast<uint8_t>(key));
                if (d == 0) {
                    error_bell();
                    break;
                }
                const int dy = direction_dy[d];
                const int dx = direction_dx[d];
                const int from_y = y, from_x = x;
                int j = pick_grid_in_direction(from_y, from_x, dy, dx);
                // When nothing listed lies that way, the panel is scrolled and searched again from
                // the same starting grid, until an entry turns up or the panel scrolls no further.
                while (j < 0) {
                    const int top = panel_top_row, left = panel_left_column;
                    if (scroll_panel(dy, dx)) {
                        collect_interesting_grids(mode);
                        list_mode = true;
                        j = pick_grid_in_direction(from_y, from_x, dy, dx);
                        continue;
                    }
                    restore_panel(top, left);
                    collect_interesting_grids(mode);
                    list_mode = false;
                    // With no entry to jump to, the cursor becomes free and takes one step, even
                    // for an upper-case key.
                    move_free_cursor(key, &y, &x, mode, false, true);
                    break;
                }
                if (j >= 0) {
                    current = j;
                    follow_floor_list(temp_rows[j], temp_cols[j]);
                }
                break;
            }
            }
        } else {
            if (!(mode & TM_LOOK)) draw_target_path(y, x);
            // TM_LOOK is added so that space pages through the texts of the grid here too.
            const int key = describe_grid_for_look(y, x, mode | TM_LOOK, "q止 t決 p自 m近 +次 -前");
            switch (key) {
            case key_escape:
            case 'q':
                done = true;
                break;
            case 'p':
                keep_player_in_panel();
                request_map_refresh();
                collect_interesting_grids(mode);
                y = player_row;
                x = player_col;
                break;
            case ' ':
            case '*':
            case '+':
            case '-':
            // Back to the list at the entry nearest to the cursor; the earlier entry wins a tie.
            // An empty list leaves the cursor free.
            case 'm': {
                int best = -1;
                int best_distance = no_entry_distance;
                for (int i = 0; i < temp_count; ++i) {
                    const int d = grid_distance(y, x, temp_rows[i], temp_cols[i]);
                    if (d < best_distance) {
                        best = i;
                        best_distance = d;
                    }
                }
                if (best >= 0) {
                    current = best;
                    list_mode = true;
                } else {
                    list_mode = false;
                }
                break;
            }
            case '.':
            case '0':
            case '5':
            case 't':
                // A bare grid as target: -1 says that the coordinates count and not a monster.
                target_index = -1;
                target_row = static_cast<int16_t>(y);
                target_column = static_cast<int16_t>(x);
                done = true;
                break;
            case 'o':
                break;
            default:
                move_free_cursor(key, &y, &x, mode, true);
                break;
            }
        }
    }

    // Runs however the loop ended. The redraw also removes the path drawn on the map.
    empty_grid_list();
    floor_window_row = player_row;
    floor_window_col = player_col;
    term_erase_cells(0, 0, 255);
    keep_player_in_panel();
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_floor_items | window_overhead;
    apply_pending_screen_work();
    return target_index != 0;
}

// Lets the player pick a grid with the free cursor. The last cursor position is written out in any
// case, so callers must use the return value to tell a choice from an escape.
bool choose_map_location(int* column, int* row) {
    int y = player_row;
    int x = player_col;
    int index = 0;
    temp_count = 0;
    if (expand_list) {
        append_grid(temp_rows, temp_cols, temp_count, player_row, player_col);
        // With expand_list on, the list holds the player's grid and the remembered stairs and
        // shafts of the whole level, not just the panel. A hallucinating player gets only the own
        // grid.
        if (!hallucinating()) {
            for (int gy = 1; gy < level_height - 1; ++gy) {
                for (int gx = 1; gx < level_width - 1; ++gx) {
                    const grid_cell& cell = cave_rows[gy][gx];
                    if (!(cell.cell_info & grid_memorised)) continue;
                    const uint8_t f = cell.cell_feature;
                    if ((f >= feature_up_stairs && f <= feature_stairs_last) || f == feature_up_shaft ||
                        f == feature_down_shaft)
                        if (!append_grid(temp_rows, temp_cols, temp_count, gy, gx)) break;
                }
            }
        }
        sort_grid_list(compare_grids_by_distance);
    }
    show_message("場所を選んでスペースキーを押して下さい。");
    message_on_top_line = 0;

    bool chosen = false;
    for (;;) {
        move_cursor_to_grid(y, x);
        const int key = wait_key();
        if (key == key_escape) break;
        if (key == ' ' || key == '.' || key == '0' || key == '5' || key == 't') {
            // The player's own grid is not a valid choice; the prompt simply waits on.
            if (y == player_row && x == player_col) continue;
            chosen = true;
            break;
        }
        if ((key == '<' || key == '>') && expand_list && temp_count > 0) {
            // Each of the two keys skips its own set of features, so the cursor stops only at the
            // entries left over.
            auto passed = [key](uint8_t f) {
                if (key == '<') return f == 7 || f == 9 || f == 11 || f == 14;
                return f == 6 || f == 8 || f == 10 || f == 13;
            };
            // Steps on before testing, so the search starts behind the current entry; entry 0 is a
            // grid at distance zero, the player's.
            ++index;
            while (index < temp_count && passed(cave_rows[temp_rows[index]][temp_cols[index]].cell_feature)) ++index;
            // Past the last entry the cursor returns to the player and the round can begin again.
            if (index >= temp_count) {
                y = player_row;
                x = player_col;
                index = 0;
                keep_player_in_panel();
                request_map_refresh();
            } else {
                y = temp_rows[index];
                x = temp_cols[index];
                const int map_rows = panel_row_count() > 0 ? panel_row_count() : 1;
                const int map_cols = panel_column_count() > 0 ? panel_column_count() : 1;
                // Distance from the panel's middle in half panels, rounded toward zero. With 20
                // rows and the middle at 30, row 38 gives 16 / 20 = 0 and no scroll, row 45 gives
                // 30 / 20 = 1.
                const int sy = (y - (panel_top_row + panel_bottom_row) / 2) * 2 / map_rows;
                const int sx = (x - (panel_left_column + panel_right_column) / 2) * 2 / map_cols;
                if (sy || sx) scroll_panel(sy, sx);
            }
            continue;
        }
        move_free_cursor(key, &y, &x, 0, false);
    }

    empty_grid_list();
    term_erase_cells(0, 0, 255);
    keep_player_in_panel();
    request_map_refresh();
    *column = x;
    *row = y;
    return chosen;
}

// Reports both outcomes, since leaving the prompt without a choice also clears the former target.
void target_command() {
    show_message(choose_target_interactive(TM_MONSTERS) ? "ターゲット決定。" : "ターゲット解除。");
}

// Stays silent when no target was set, as a look usually ends that way.
void look_command() {
    if (choose_target_interactive(TM_LOOK)) show_message("ターゲット決定。");
}
