/*
 * Carries out effects that reach many monsters or grids at once: rousing, obliteration, probing,
 * area destruction and earthquakes. The monster effects walk the list from index 1 to the
 * high-water mark, or back, looking each index up anew because entries may be empty or removed on
 * the way. Destruction handles each grid in one sweep, whereas an earthquake first marks its grids
 * in a quake_map, then moves the player, then the monsters, and only then changes the terrain.
 * Both finish by setting the player's update and redraw flags, which leave the recalculation for
 * later.
 */
#include "effects/mass_effects.h"

#include <algorithm>
#include <cstring>

#include "data/info_records.h"
#include "effects/teleportation.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/term.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/monster_turn.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "monsters/race_lore.h"
#include "objects/info_entries.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/timed_states.h"
#include "screens/redraw_command.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_panel.h"
#include "world/noise_flow.h"

namespace {

constexpr race_flag f_pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag f_kill_wall = race_flag_named("KILL_WALL");
constexpr race_flag f_never_move = race_flag_named("NEVER_MOVE");

// Monsters this close hear a rousing; obliteration nearby reaches this far.
constexpr int rousing_distance = 40;
// Inclusive: a monster at distance exactly 20 is still reached, while a rousing stops short of its
// own limit of 40.
constexpr int nearby_distance = 20;

// What a blast or a quake takes from the grids it covers: the memory, the
// light, the vault and room marks and the undetected-trap mark.
constexpr uint16_t shaken_info_kept = 0xDFF0;

// The name as a probe lists it.
constexpr int name_indefinite = 0x04;

// With this cap the marked grids and their neighbours, at most 13 away, fit inside the map's
// offsets of -16..15.
constexpr int greatest_quake_radius = 12;
// The quake map is centred on the quake: offsets -16..15 around it.
constexpr int quake_map_size = 32;
constexpr int quake_map_centre = 16;

int below(int n) { return static_cast<int>(random_below(n)); }

// Destruction, earthquakes and obliteration leave a fixed quest's level
// alone; destruction and earthquakes also the surface.
bool level_refuses_ruin() { return on_fixed_quest_level() || current_depth == 0; }

// A carried light may count differently once its bearer is awake, so the monster light is marked
// for an update.
void wake_monster(monster_record& monster, const race_info& race) {
    monster.sleep = 0;
    if (race_carries_light(race)) player.update_flags |= update_monster_light;
}

// Rock, vein or floor by the draw: 0..19 granite, ..69 quartz, ..99 magma,
// and the rest of the range floor.
uint8_t rubble_feature(int draw) {
    // The range of the draw sets the mix. From 0..199 half the results are floor, 10 percent
    // granite, 25 quartz and 15 magma; from 0..99 floor never comes up and the shares are 20, 50
    // and 30.
    if (draw < 20) return feature_granite;
    if (draw < 70) return feature_quartz;
    if (draw < 100) return feature_magma;
    return feature_floor;
}

// With ironman_velnokar a blast also breaks what may not be changed
// otherwise, except these.
bool spared_from_velnokar_blast(uint8_t f) {
    return (f >= feature_permanent_first && f <= feature_permanent) || f == feature_up_stairs ||
           f == feature_down_stairs || f == feature_up_shaft || f == feature_down_shaft ||
           (f >= feature_building_first && f <= feature_building_last) ||
           (f >= feature_shop_first && f <= feature_shop_last) ||
           (f >= feature_vault_special_first && f <= feature_no_new_monster);
}

// Unknown fixed artifacts of a blasted pile may be made again.
void release_unknown_artifacts(int row, int col) {
    // The pile is a chain of object indexes ended by 0. It has to be walked before the objects are
    // removed, while the links still stand.
    for (int i = cave_rows[row][col].cell_object; i > 0; i = object_list[i].next_object) {
        const object_record& object = object_list[i];
        if (object_is_known(&object)) continue;
        if (artifact_info* artifact = artifact_entry(object.name1)) artifact->created = 0;
    }
}

struct quake_map {
    uint8_t marked[quake_map_size][quake_map_size];
    int row, col;

    bool covers(int y, int x) const {
        const int dy = y - row + quake_map_centre, dx = x - col + quake_map_centre;
        return dy >= 0 && dx >= 0 && dy < quake_map_size && dx < quake_map_size;
    }
    // Grids beyond the map read as unmarked, so neighbours can be tested without a range check by
    // the caller.
    bool at(int y, int x) const { return covers(y, x) && marked[y - row + quake_map_centre][x - col + quake_map_centre]; }
    void set(int y, int x, bool value) {
        if (covers(y, x)) marked[y - row + quake_map_centre][x - col + quake_map_centre] = value ? 1 : 0;
    }
};

// A neighbour of the grid that a quake spares, drawn evenly among those that
// qualify; false when there is none.
template <typename Safe>
bool pick_safe_neighbour(int row, int col, int* out_row, int* out_col, Safe safe) {
    // Chooses in one pass without storing the candidates: the n-th one replaces the choice with
    // chance 1/n. With three, the first survives with 1/2 * 2/3 = 1/3, the same as the others. The
    // first is taken without fail, since below(1) is 0, and the outputs stay untouched when
    // nothing qualifies.
    int seen = 0;
    for (int k = 0; k < 8; ++k) {
        const int y = row + neighbour_dy[k], x = col + neighbour_dx[k];
        if (!grid_in_level(y, x) || !safe(y, x)) continue;
        ++seen;
        if (below(seen) != 0) continue;
        *out_row = y;
        *out_col = x;
    }
    return seen > 0;
}

// The player under the falling rock: a dodge to a safe neighbour, or the
// full weight of it.
void quake_on_player(quake_map& map, int source) {
    // Needs the finished map, because a refuge must be unmarked as well as open and free of
    // monsters. It runs before the monsters move, so none of them can have taken the last refuge.
    int sy = 0, sx = 0;
    const bool safe = pick_safe_neighbour(player_row, player_col, &sy, &sx, [&](int y, int x) {
        const grid_cell& g = cave_rows[y][x];
        return !wall_like(g.cell_feature) && g.cell_monster == 0 && !map.at(y, x);
    });
    static const char* const shakes[3] = {"ダンジョンの壁が崩れた！", "ダンジョンの床が不自然にねじ曲がった！",
                                          "ダンジョンが揺れた！崩れた岩が頭に降ってきた！"};
    show_message(shakes[below(3)]);
    int damage = 0;
    if (!safe) {
        show_message("あなたはひどい怪我を負った！");
        // With nowhere to go the damage is 151..250, far above the 10..40 or 20..80 of the cases
        // with a refuge.
        damage = 151 + below(100);
    } else {
        switch (below(3)) {
        case 0: show_message("降り注ぐ岩をうまく避けた！"); break;
        case 1:
            show_message("岩石があなたに直撃した!");
            damage = roll_dice(10, 4);
            change_stun_amount(player.stun_amount + 1 + below(50));
            break;
        default:
            show_message("あなたは床と壁との間に挟まれてしまった！");
            damage = roll_dice(20, 4);
            change_stun_amount(player.stun_amount + 1 + below(50));
            break;
        }
        // The player moves in all three cases with a refuge, hurt or not.
        place_player_at(sy, sx);
        keep_player_in_panel();
    }
    // After the move this clears the mark where the player now stands. The grid left behind stays
    // marked and can still be turned to rock; a player who could not move keeps the present
    // terrain underfoot.
    map.set(player_row, player_col, false);
    if (damage <= 0) return;
    char cause[monster_name_size + 32] = "地震";
    // The quake is put down to a monster only if the source index still holds a live one;
    // otherwise the plain cause stands.
    if (const monster_record* by = live_monster(source)) {
        char name[monster_name_size];
        describe_monster_name(name, *by, name_as_seen | name_no_pet_prefix);
        format_into(cause, sizeof cause, "%sの起こした地震", name);
    }
    damage_player(damage, cause);
}

// A monster under the falling rock: crushed in place or hurt and moved to a
// safe neighbour.
void quake_on_monster(quake_map& map, int y, int x) {
    // A monster that finds a refuge lands on an unmarked grid, and this pass only clears marks, so
    // the caller's sweep cannot strike it twice.
    const int index = cave_rows[y][x].cell_monster;
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return;
    if (race_has(*race, race_questor)) {
        // The quest monster stays unhurt, and clearing the mark keeps the last pass from putting
        // rock on it.
        map.set(y, x, false);
        return;
    }
    // Such monsters can be inside rock, so they are left alone while their grid stays marked and
    // may change around them.
    if (race_has(*race, f_pass_wall) || race_has(*race, f_kill_wall)) return;
    int sy = 0, sx = 0;
    bool safe = false;
    // A monster that never moves gets no search for a refuge, so it is treated as trapped.
    if (!race_has(*race, f_never_move)) {
        safe = pick_safe_neighbour(y, x, &sy, &sx, [&](int ny, int nx) {
            const grid_cell& g = cave_rows[ny][nx];
            if (wall_like(g.cell_feature) || g.cell_monster != 0 || map.at(ny, nx)) return false;
            // The player may have just dodged to this grid, and the cell's monster index does not
            // show the player.
            if (ny == player_row && nx == player_col) return false;
            return g.cell_feature != feature_protection_rune &&
                   (g.cell_feature < feature_explosive_rune || g.cell_feature > feature_no_new_monster);
        });
    }
    char name[monster_name_size];
    describe_monster_name(name, *monster, 0);
    show_message_fmt("%^sは苦痛で泣きわめいた！", name);
    // Without a refuge the damage is one more than the hit points, leaving -1 and certain death.
    // With one it is 4..32, and a monster left with exactly 0 survives.
    const int damage = safe ? roll_dice(4, 8) : monster->hit_points + 1;
    wake_monster(*monster, *race);
    const int left = monster->hit_points - damage;
    monster->hit_points = static_cast<int16_t>(std::max<int>(left, INT16_MIN));
    if (left < 0) {
        show_message_fmt("%^sは岩石に埋もれてしまった！", name);
        remove_monster_by_index(index);
        return;
    }
    if (safe) move_monster_to(index, sy, sx);
}

// The view, light and monsters are worked out again after a level changes
// shape.
void request_reshape_work(uint32_t distances_or_monsters) {
    // Only sets flags. The caller adds the monster update it needs: a blast asks for
    // update_monsters, a quake for update_monster_distances.
    player.update_flags |= update_forget_view | update_forget_light | update_view | update_light |
                           update_monster_light | distances_or_monsters | update_flow;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
}

}  // namespace

void rouse_monsters(int source) {
    bool woke = false, hastened = false;
    for (int i = monster_high_water - 1; i >= 1; --i) {
        monster_record* monster = live_monster(i);
        const race_info* race = monster ? race_entry(monster->race) : nullptr;
        if (!race || i == source) continue;
        // Waking and hastening are separate tests: waking goes by distance, even out of view, and
        // hastening by view, even for monsters already awake.
        if (monster->distance < rousing_distance && monster->sleep) {
            wake_monster(*monster, *race);
            if (player.health_tracked_monster == i) player.redraw_flags |= redraw_monster_health;
            woke = true;
        }
        // Speed is raised to ten above the race's own, not by ten each time: 110 becomes 120 and a
        // second rousing leaves it there. A monster already faster keeps its speed.
        if ((cave_rows[monster->row][monster->column].cell_info & grid_in_view) && monster->speed < race->speed + 10) {
            monster->speed = static_cast<uint8_t>(race->speed + 10);
            hastened = true;
        }
    }
    if (hastened) show_message("付近で何かが突如興奮したような感じを受けた！");
    else if (woke) show_message("何かが突如興奮したような騒々しい音が遠くに聞こえた！");
}

// A power of 0 means no cost to the player and no resistance except for uniques and quest
// monsters. The result is true only when the monster was removed, but the cost and the pause come
// either way.
bool obliterate_one_monster(int power, int index, const char* verb) {
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return false;
    const bool seen = monster_is_seen(*monster);
    bool resisted = race_has(*race, race_unique) || race_has(*race, race_questor);
    // The mark left by an earlier failure makes later attempts with power fail as well.
    if (power != 0 && (monster->reserved & reserved_resisted_obliteration)) resisted = true;
    // The draw is 1..power and the race resists when its level is higher: level 40 against power
    // 100 resists on 1..39, or 39 percent. The test for power 0 comes first so that below is not
    // asked for a range of nothing.
    if (power != 0 && ironman_velnokar && !resisted && race->level > below(power) + 1) resisted = true;

    if (resisted) {
        char name[monster_name_size];
        describe_monster_name(name, *monster, 0);
        if (seen) show_message_fmt("%^sには効果がなかった。", name);
        if (monster->sleep) {
            wake_monster(*monster, *race);
            if (seen) show_message_fmt("%^sは目を覚ました。", name);
        }
        // A companion that resists turns hostile, since both marks are dropped as the angered one
        // is set.
        if (monster->status & (status_pet | status_friendly)) {
            monster->status = (monster->status & ~(status_pet | status_friendly)) | status_angered;
            if (seen) show_message_fmt("%^sは怒った！。", name);
        }
        // One failure in 13 leaves the lasting mark, whatever caused the resistance.
        if (below(13) == 0) monster->reserved |= reserved_resisted_obliteration;
    } else {
        remove_monster_by_index(index);
    }

    // Costs 1..3 hit points per monster tried, so a wide obliteration adds up.
    if (power != 0) {
        char cause[80];
        format_into(cause, sizeof cause, "%^sの呪文を唱えた疲労", verb);
        damage_player(1 + below(3), cause);
    }
    // The screen is brought up to date inside the loop, so the losses show monster by monster
    // instead of all at the end.
    move_cursor_to_grid(player_row, player_col);
    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    apply_pending_screen_work();
    term_refresh();
    // The delay grows with the cube of the option: 2 gives 8, 4 gives 64, and 0 skips the pause.
    const int pause = base_delay_factor * base_delay_factor * base_delay_factor;
    if (pause > 0) term_send_request(hook_delay, pause);
    return !resisted;
}

bool obliterate_by_symbol(int power) {
    if (on_fixed_quest_level()) return false;
    show_message(nullptr);
    char symbol = 0;
    // Cancelling the prompt ends the effect before any monster is touched or any cost paid.
    if (!prompt_key("どの種類(文字)のモンスターを抹殺しますか: ", &symbol)) return false;
    bool any = false;
    for (int i = 1; i < monster_high_water; ++i) {
        const monster_record* monster = live_monster(i);
        const race_info* race = monster ? race_entry(monster->race) : nullptr;
        if (!race || race->display_char != symbol) continue;
        if (obliterate_one_monster(power, i, "抹殺")) any = true;
    }
    return any;
}

bool obliterate_nearby(int power) {
    if (on_fixed_quest_level()) return false;
    bool any = false;
    for (int i = 1; i < monster_high_water; ++i) {
        const monster_record* monster = live_monster(i);
        // Distance alone decides; neither sight nor walls matter.
        if (!monster || monster->distance > nearby_distance) continue;
        if (obliterate_one_monster(power, i, "周辺抹殺")) any = true;
    }
    return any;
}

bool probe_monsters_in_view() {
    bool any = false;
    for (int i = 1; i < monster_high_water; ++i) {
        const monster_record* monster = live_monster(i);
        race_info* race = monster ? race_entry(monster->race) : nullptr;
        if (!race || !monster->visible) continue;
        if (!(cave_rows[monster->row][monster->column].cell_info & grid_in_view)) continue;
        if (!any) {
            show_message("調査中...");
            show_message(nullptr);
        }
        any = true;

        char name[monster_name_size];
        describe_monster_name(name, *monster, name_indefinite);
        // The figure is relative to normal speed, 110. Haste adds 10 by subtracting only 100 and
        // slowness takes 10 off, so speed 110 shows +10 when hasted and 0 with both.
        int speed = monster->speed - (monster->fast ? 100 : 110);
        if (monster->slow) speed -= 10;
        char line[160];
        format_into(line, sizeof line, "%s ... HP:%d/%d AC:%d 速度:%s%d ", name, monster->hit_points,
                    monster->max_hit_points, race->armour, speed > 0 ? "+" : "", speed);
        // The trailing space goes.
        const size_t length = std::strlen(line);
        if (length > 0) line[length - 1] = 0;
        // The key hint goes into a second buffer so that the message log receives the line without
        // it.
        char shown[200];
        format_into(shown, sizeof shown, "%s ('r': 思い出)", line);
        term_erase_cells(0, 0, 255);
        term_put_string_at(0, 0, -1, colour_white, shown);
        add_to_message_log(line);
        player.window_flags |= window_messages;

        // Probing teaches the race's flags outright, so the recall keeps them after the effect
        // ends. The words are counted from 1 in race_flag_word but from 0 in known_flags.
        for (int word = 0; word < 3; ++word) race->known_flags[word] = race_flag_word(*race, word + 1);
        if (player.recall_tracked_race == monster->race) player.window_flags |= window_monster_recall;
        move_cursor_to_grid(monster->row, monster->column);

        const uint8_t key = wait_key();
        term_erase_cells(0, 0, 255);
        if (key == 'r') {
            // The lore is written with full knowledge switched on for this one display; the old
            // setting must come back afterwards or every later recall would show everything.
            const uint8_t cheat_was = cheat_know;
            cheat_know = 1;
            show_message(nullptr);
            term_erase_cells(0, 1, 255);
            write_race_lore(monster->race, false);
            write_race_lore_title(monster->race);
            wait_key();
            redraw_all_terms();
            cheat_know = cheat_was;
        }
    }
    if (any) show_message("これで全部です。");
    return any;
}

bool blast_area(int row, int col, int radius) {
    if (level_refuses_ruin()) return false;
    bool player_caught = false;
    for (int y = row - radius; y <= row + radius; ++y) {
        for (int x = col - radius; x <= col + radius; ++x) {
            // The outer border is left out, and the distance test trims the square sweep to a
            // round area.
            if (!grid_inside_border(y, x) || grid_distance(row, col, y, x) > radius) continue;
            grid_cell& grid = cave_rows[y][x];
            grid.cell_info &= shaken_info_kept;
            if (y == player_row && x == player_col) {
                player_caught = true;
                // The player's grid loses its memory and marks but keeps its terrain and objects;
                // the blinding waits until the sweep is done.
                continue;
            }
            // The centre is likewise only forgotten, so whatever stands or lies there survives.
            if (y == row && x == col) continue;
            if (monster_record* monster = monster_at_grid(y, x)) {
                const race_info* race = race_entry(monster->race);
                if (race && race_has(*race, race_questor)) {
                    // A quest monster is healed and sent away instead of removed, up to 31 grids
                    // for a radius of 15. If it cannot be moved its grid is left as it is, or rock
                    // could form on top of it.
                    monster->hit_points = monster->max_hit_points;
                    if (!send_monster_away(grid.cell_monster, 2 * radius + 1)) continue;
                } else {
                    remove_monster_at_grid(y, x);
                }
            }
            if (ironman_velnokar && preserve_mode) release_unknown_artifacts(y, x);
            if (!grid_is_changeable(y, x) && (!ironman_velnokar || spared_from_velnokar_blast(grid.cell_feature)))
                continue;
            remove_objects_at_grid(y, x);
            grid.cell_feature = rubble_feature(below(200));
        }
    }
    if (player_caught) {
        show_message("燃えるような閃光が発生した！");
        // Either resistance prevents the blindness; otherwise 11..20 turns are added to what is
        // already running.
        if (!player.resist_blindness && !player.resist_light)
            change_blind_timer(player.timed_blind + 11 + below(10));
    }
    clear_flow_costs();
    request_reshape_work(update_monsters);
    return true;
}

bool shake_area(int row, int col, int radius, int source) {
    if (level_refuses_ruin()) return false;
    // Larger requests are cut down, so a radius of 20 acts as 12.
    radius = std::min(radius, greatest_quake_radius);
    quake_map map{};
    map.row = row;
    map.col = col;
    bool player_hit = false;
    for (int y = row - radius; y <= row + radius; ++y) {
        for (int x = col - radius; x <= col + radius; ++x) {
            if (!grid_inside_border(y, x) || grid_distance(row, col, y, x) > radius) continue;
            cave_rows[y][x].cell_info &= shaken_info_kept;
            if (y == row && x == col) continue;
            // Each grid has a 15 percent chance of being struck. The centre has been passed over
            // already and is never marked.
            if (below(100) < 85) continue;
            map.set(y, x, true);
            if (y == player_row && x == player_col) player_hit = true;
        }
    }
    // Waits until all marks are set, as the search for a refuge would otherwise trust grids still
    // to be struck.
    if (player_hit) quake_on_player(map, source);

    for (int y = row - radius; y <= row + radius; ++y)
        for (int x = col - radius; x <= col + radius; ++x)
            if (map.at(y, x) && cave_rows[y][x].cell_monster != 0) quake_on_monster(map, y, x);

    for (int y = row - radius; y <= row + radius; ++y) {
        for (int x = col - radius; x <= col + radius; ++x) {
            // Terrain changes last, when everyone able to move has left the marked grids. Changing
            // it earlier would alter which neighbours count as open.
            if (!map.at(y, x) || (y == player_row && x == player_col) || !grid_is_changeable(y, x)) continue;
            remove_objects_at_grid(y, x);
            grid_cell& grid = cave_rows[y][x];
            // Walls open into floor and open grids fill with rock; the draw from 0..99 never gives
            // floor, so every grid changed here swaps between the two.
            grid.cell_feature = wall_like(grid.cell_feature) ? feature_floor : rubble_feature(below(100));
        }
    }
    request_reshape_work(update_monster_distances);
    // The tracked monster may have been hurt or crushed, so its health display is refreshed too.
    player.redraw_flags |= redraw_monster_health;
    return true;
}
