/*
 * Puts new monsters on the level, with put_monster_at as the base step: it tests grid and race,
 * takes a list slot, then fills the record. put_monster_with_company calls it for a leader and
 * then grows packs and escorts round that grid. The random routes call apply_race_filters for the
 * grid before draw_race_for_level, so that the draw fits the place. spawn_distant_monster finds a
 * far grid and hands it to the horde or to the plain random route. The escort filter reads
 * escort_leader_race, which must be set before the filters are applied.
 */
#include "monsters/monster_placement.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/energy_table.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/quest_progress.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/info_entries.h"
#include "objects/object_names.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/warning_item.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

uint8_t shimmer_pending = 0;
int16_t escort_leader_race = 0;
uint8_t skip_terrain_suitability = 0;

namespace {

constexpr race_flag pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag force_maxhp = race_flag_named("FORCE_MAXHP");
constexpr race_flag force_sleep = race_flag_named("FORCE_SLEEP");
constexpr race_flag friends = race_flag_named("FRIENDS");
constexpr race_flag escort = race_flag_named("ESCORT");
constexpr race_flag escorts = race_flag_named("ESCORTS");
constexpr race_flag self_lite_1 = race_flag_named("SELF_LITE_1");
constexpr race_flag self_lite_2 = race_flag_named("SELF_LITE_2");
constexpr race_flag has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag has_lite_2 = race_flag_named("HAS_LITE_2");
constexpr race_flag attr_multi = race_flag_named("ATTR_MULTI");

constexpr uint8_t chasm = 87;
constexpr uint8_t trees = 96;
// The game's ceiling of a monster's hit points.
constexpr int32_t most_hit_points = 30000;

// Off the border, on a row of the cave that is there.
bool in_inner_area(int row, int column) {
    // A row pointer may be null, so it is tested last, once the row number is known to be in
    // range. After this test cave_rows[row][column] can be indexed.
    return grid_inside_border(row, column) && row < cave_row_count && column < cave_column_count && cave_rows[row];
}

// Runes and sigil grids: no monster is placed or summoned onto them.
bool rune_or_sigil(int f) {
    // The second half is a range test: it depends on the numeric order of the features, so a
    // feature numbered between these two bounds is closed to new monsters as well.
    return f == feature_protection_rune || (f >= feature_explosive_rune && f <= feature_no_new_monster);
}

// Nor onto the barrier of nightmare mode.
bool protected_feature(int f) { return rune_or_sigil(f) || f == feature_floor_like_unrevealed; }

// What a wall-passing monster may still not be placed inside.
bool closed_to_wall_passers(int row, int column) {
    // Indexes the cave without a bounds test, so in_inner_area must have passed first. The monster
    // and player tests repeat those of monster_grid_blocked, because a wall passer is let past
    // that whole refusal and could otherwise land on an occupied grid.
    const grid_cell& grid = cave_rows[row][column];
    const int f = grid.cell_feature;
    return (f >= feature_permanent_first && f <= feature_permanent) || f == feature_up_stairs ||
           f == feature_down_stairs || f == feature_up_shaft || f == feature_down_shaft ||
           (f >= feature_building_first && f <= feature_building_last) ||
           (f >= feature_shop_first && f <= feature_shop_last) ||
           (f >= feature_vault_special_first && f <= feature_no_new_monster) || grid.cell_monster != 0 ||
           (row == player_row && column == player_col);
}

int32_t starting_hit_points(const race_info& race) {
    // With FORCE_MAXHP, 10 dice of 8 sides give 80 outright; other races roll the dice. Nightmare
    // mode doubles either result before the clamp, so the ceiling still holds and the value fits
    // the 16-bit hit point fields.
    int32_t hp = race_has(race, force_maxhp) ? int32_t(race.hit_dice) * race.hit_sides
                                             : static_cast<int32_t>(roll_dice_wide(race.hit_dice, race.hit_sides));
    if (ironman_nightmare) hp *= 2;
    // Wide dice must not wrap the field, and a monster needs a hit point.
    return std::clamp<int32_t>(hp, 1, most_hit_points);
}

int16_t starting_sleep(const race_info& race, bool asleep) {
    const int32_t a = race.sleep;
    if (!asleep || a <= 0 || ironman_nightmare) return 0;
    // A race value of 10 gives 21 plus 0 to 99, so 21 to 120. The early return for values of 0 or
    // less also keeps random_below from getting an empty range.
    const int32_t sleep = a * 2 + 1 + static_cast<int32_t>(random_below(a * 10));
    return static_cast<int16_t>(std::min<int32_t>(sleep, INT16_MAX));
}

uint8_t starting_speed(const race_info& race) {
    int speed = race.speed;
    // The spread is a tenth of the energy the speed yields: for an energy of 20 it is 2, and the
    // speed moves by -2 to +2. Uniques keep the exact speed of their race.
    const int spread = energy_for_speed(speed) / 10;
    if (!race_has(race, race_unique) && spread != 0) speed += static_cast<int>(random_below(2 * spread + 1)) - spread;
    return static_cast<uint8_t>(std::clamp(speed, 0, 255));
}

int16_t starting_energy() {
    // Ordinarily 0 to 99, so that monsters made together do not all act at once. Nightmare mode
    // takes off another 0 to 99, so the result can be negative and must stay in a signed type.
    int energy = ironman_velnokar ? random_normal(100, 25) - static_cast<int>(random_below(100))
                                  : static_cast<int>(random_below(100));
    if (ironman_nightmare) energy -= static_cast<int>(random_below(100));
    return static_cast<int16_t>(energy);
}

// Warning equipment glows as a unique arrives, in a colour by how far its
// level lies above the player's.
void warn_of_unique(const race_info& race) {
    const int level = race.level, own = player.level;
    // The tests run from the highest margin down and the first match wins. For a player of level
    // 20, a unique of level 30 fails the tests against 50 and 35 but passes the one against 25,
    // giving the third colour.
    const char* colour = level > own + 30   ? "黒く"
                         : level > own + 15 ? "紫色に"
                         : level > own + 5  ? "ルビー色に"
                         : level > own - 5  ? "赤く"
                         : level > own - 15 ? "ピンク色に"
                                            : "白く";
    // Without a warning item to name, the message speaks of a glow in the mind instead.
    if (const object_record* item = pick_warning_equipment()) {
        char name[object_name_size];
        describe_object(name, item, describe_name_only | describe_no_quantity);
        show_message_fmt("%sは%s光った。", name, colour);
    } else {
        show_message_fmt("%s光る物が頭に浮かんだ。", colour);
    }
}

void note_placement_for_cheats(const race_info& race) {
    if (!cheat_hear) return;
    const char* name = info_string(race_info_names, race.name);
    const bool unique = race_has(race, race_unique);
    // The out-of-depth test comes first, so a deep unique gets the deep wording. A common monster
    // within the current depth is not announced.
    if (race.level > current_depth) {
        show_message_fmt(unique ? "深層のユニーク・モンスター (%s)。" : "深層のモンスター (%s)。", name);
    } else if (unique) {
        show_message_fmt("ユニーク・モンスター (%s)。", name);
    }
}

}  // namespace

bool monster_grid_blocked(int row, int column) {
    // Coordinates outside the cave count as blocked, so callers can pass raw neighbour positions
    // without testing bounds themselves.
    if (row < 0 || row >= cave_row_count || column < 0 || column >= cave_column_count || !cave_rows[row]) return true;
    const grid_cell& grid = cave_rows[row][column];
    const uint8_t f = grid.cell_feature;
    if ((wall_like(f) || f == chasm) && f != trees) return true;
    return grid.cell_monster != 0 || (row == player_row && column == player_col);
}

bool put_monster_at(int row, int column, int race_index, bool asleep, bool friendly, bool pet) {
    // Must come first: the tests below index cave_rows directly.
    if (!in_inner_area(row, column)) return false;
    race_info* race = race_entry(race_index);
    const bool wall_passer = race && race_has(*race, pass_wall);
    // A wall passer may ignore the general refusal, which covers walls and chasms, but then has to
    // pass its own list of closed grids. The race may still be null here; wall_passer is then
    // false and the null test below refuses it.
    if (monster_grid_blocked(row, column) && (!wall_passer || closed_to_wall_passers(row, column))) return false;
    grid_cell& grid = cave_rows[row][column];
    if (protected_feature(grid.cell_feature)) return false;
    if (!race || race->name == 0) return false;
    if (!skip_terrain_suitability && !race_suits_terrain(grid.cell_feature, race_index)) return false;
    if (race_at_its_limit(*race)) return false;
    // A FORCE_DEPTH race of level 40 is refused at depth 35. Nightmare mode lifts this, except for
    // QUESTOR races.
    if (race_has(*race, race_force_depth) && race->level > current_depth &&
        !(ironman_nightmare && !race_has(*race, race_questor)))
        return false;
    note_placement_for_cheats(*race);

    // The refusals above come before this, so none of them uses up a slot. Index 0 means that the
    // list is full; writing it to the grid changes nothing there, as an occupied grid has been
    // refused already.
    const int index = take_monster_slot();
    grid.cell_monster = static_cast<int16_t>(index);
    last_placed_monster = static_cast<int16_t>(index);
    if (index == 0) return false;

    monster_record& monster = monster_list[index];
    // Clears whatever an earlier occupant of the slot left. The status and state bits below are
    // added with |= and count on starting from zero.
    monster = monster_record{};
    monster.race = static_cast<int16_t>(race_index);
    monster.row = static_cast<uint8_t>(row);
    monster.column = static_cast<uint8_t>(column);
    if (pet) {
        // Runs before the pet bit is set, so the quest check is given a record that is not yet
        // marked as a pet.
        check_quest_completion(monster);
        monster.status |= status_pet;
    } else if (friendly || race_has(*race, race_friendly)) {
        monster.status |= status_friendly;
    }
    monster.sleep = starting_sleep(*race, asleep);
    monster.max_hit_points = static_cast<int16_t>(starting_hit_points(*race));
    monster.hit_points = monster.max_hit_points;
    monster.speed = starting_speed(*race);
    monster.energy = starting_energy();
    if (race_has(*race, force_sleep) && !ironman_nightmare) {
        monster.state |= state_hold_spells;
        monster_marks_pending = 1;
    }
    // Marks a monster whose slot lies below that of the monster now acting, as can happen when one
    // is created during another's turn.
    if (index < acting_monster) monster.state |= state_born_this_pass;
    // SELF_LITE races shine even asleep, HAS_LITE races only when awake, so the sleep value must
    // already be set when this is tested.
    if (race_has(*race, self_lite_1) || race_has(*race, self_lite_2) ||
        (monster.sleep == 0 && (race_has(*race, has_lite_1) || race_has(*race, has_lite_2))))
        player.update_flags |= update_monster_light;

    refresh_monster_view(index, true);
    // Counts change only once the monster is really on the grid. The count stops at 255, as
    // wrapping to 0 would make a crowded race look absent.
    if (race->alive_now < UINT8_MAX) ++race->alive_now;
    if (race_has(*race, race_multiply)) ++breeder_count;
    if (race_has(*race, attr_multi)) shimmer_pending = 1;
    if (player.warning && level_ready && race_has(*race, race_unique)) warn_of_unique(*race);
    return true;
}

bool put_monster_with_company(int race_index, bool asleep, bool with_group, bool friendly, bool pet, int row,
                              int column) {
    // From here on the leader stands, so the result stays true even if no companion finds room.
    // The race entry is also known to exist, since put_monster_at refuses a null one.
    if (!put_monster_at(row, column, race_index, asleep, friendly, pet)) return false;
    if (!with_group) return true;
    const race_info* race = race_entry(race_index);
    if (race_has(*race, friends)) place_monster_group(row, column, race_index, asleep, friendly, pet);
    if (race_has(*race, escort)) {
        // Has to be set before the escort filter is applied below, because race_filter_escort gets
        // only a candidate's index and looks up the leader here.
        escort_leader_race = static_cast<int16_t>(race_index);
        // The escort filter admits the same races on every pass: the chances
        // change only with the terrain filter of the grid.
        bool filtered = false;
        race_filter filtered_for = nullptr;
        // Fifty tries, not fifty followers: a try whose grid is blocked or cannot be picked is
        // spent. Grids are picked within 2 of the leader.
        for (int i = 0; i < 50; ++i) {
            int y = row, x = column;
            if (!pick_random_nearby_grid(&y, &x, row, column, 2) || monster_grid_blocked(y, x)) continue;
            const race_filter terrain = race_filter_for_grid(y, x);
            if (!filtered || terrain != filtered_for) apply_race_filters(race_filter_escort, terrain);
            filtered = true;
            filtered_for = terrain;
            const int follower = draw_race_for_level(race->level);
            // No race passes the filters at this level, so the remaining tries are dropped.
            if (follower == 0) break;
            put_monster_at(y, x, follower, asleep, friendly, pet);
            const race_info* kind = race_entry(follower);
            // A follower brings a pack if its own race has FRIENDS, or whatever its race if the
            // leader has ESCORTS.
            if (race_has(*kind, friends) || race_has(*race, escorts))
                place_monster_group(y, x, follower, asleep, friendly, pet);
        }
    }
    return true;
}

void place_monster_group(int row, int column, int race_index, bool asleep, bool friendly, bool pet) {
    const race_info* race = race_entry(race_index);
    if (!race) return;
    // The size includes the leader. It starts at 1 to 13: a race 5 levels too deep loses 1 to 5,
    // while one 20 levels shallower than the depth gains 1 to 12, giving 2 to 25. The clamp keeps
    // at least the leader and no more than the array holds.
    int size = 1 + static_cast<int>(random_below(13));
    const int d = race->level - current_depth;
    if (d > 0) size -= static_cast<int>(random_below(d)) + 1;
    if (d < 0) size += std::min(static_cast<int>(random_below(-d)) + 1, 12);
    size = std::clamp(size, 1, 32);

    struct member {
        int row, column;
    };
    // The array doubles as a queue: placed members are appended, and each is later taken as a
    // centre for up to 8 draws. The pack so spreads outward from the leader, and ends when it is
    // full or no member is left to grow from.
    member members[32] = {{row, column}};
    int count = 1;
    for (int grown = 0; grown < count && count < size; ++grown) {
        for (int draw = 0; draw < 8 && count < size; ++draw) {
            int y = members[grown].row, x = members[grown].column;
            if (!pick_random_nearby_grid(&y, &x, members[grown].row, members[grown].column, 4)) continue;
            if (monster_grid_blocked(y, x) || !put_monster_at(y, x, race_index, asleep, friendly, pet)) continue;
            members[count++] = {y, x};
        }
    }
}

bool race_filter_escort(int race_index) {
    const race_info* leader = race_entry(escort_leader_race);
    const race_info* race = race_entry(race_index);
    if (!leader || !race) return false;
    if (race_has(*race, race_wild_only) != race_has(*leader, race_wild_only)) return false;
    // Same symbol and at most the leader's level: a leader of level 30 admits 30 but not 31.
    if (race->char_ != leader->char_ || race->level > leader->level) return false;
    if (race_has(*race, race_unique) || race_index == escort_leader_race) return false;
    // Only a direct clash of good and evil is refused; a race with neither flag can follow either
    // side.
    if (race_has(*leader, race_evil) && race_has(*race, race_good)) return false;
    if (race_has(*leader, race_good) && race_has(*race, race_evil)) return false;
    return race_has(*race, race_friendly) == race_has(*leader, race_friendly);
}

bool put_random_monster_at(int row, int column, bool asleep) {
    // The draw below uses these filters, so they must be set anew for this grid; an earlier call
    // may have left those of another place or of an escort.
    apply_race_filters(pick_wilderness_race_filter(), race_filter_for_grid(row, column));
    const int race = draw_race_for_level(monster_making_level);
    if (race == 0) return false;
    return put_monster_with_company(race, asleep, true, false, false, row, column);
}

bool put_monster_horde(int row, int column) {
    apply_race_filters(pick_wilderness_race_filter(), race_filter_for_grid(row, column));
    int race_index = 0;
    // Uniques are redrawn, as a horde is many of a kind. The index is reset after each one, so
    // running out of draws ends as 0 and is refused below.
    for (int draw = 0; draw < 999; ++draw) {
        race_index = draw_race_for_level(monster_making_level);
        if (race_index == 0) return false;
        if (!race_has(*race_entry(race_index), race_unique)) break;
        race_index = 0;
    }
    if (race_index == 0) return false;

    bool placed = false;
    for (int attempt = 0; attempt < 999 && !placed; ++attempt)
        placed = put_monster_at(row, column, race_index, false, false, false);
    if (!placed) return false;
    // Read at once, because a later put_monster_at overwrites last_placed_monster.
    const int leader = last_placed_monster;
    summon_kin_symbol = static_cast<uint8_t>(race_entry(race_index)->char_);

    int y = row, x = column;
    // Between 6 and 15 summons. Each step starts from the grid of the step before, so the crowd
    // can trail away from the leader instead of packing round it.
    for (int n = 6 + static_cast<int>(random_below(10)); n > 0; --n) {
        pick_random_nearby_grid(&y, &x, y, x, 5);
        summon_kind_near(leader, y, x, current_depth + 5, summon_kin, true, false, false);
    }
    return true;
}

bool spawn_distant_monster(int minimum_distance, bool asleep) {
    int y = 0, x = 0;
    bool found = false;
    // The number of tries is capped, so a small or crowded level with no suitable grid ends in a
    // refusal and not an endless loop.
    for (int attempt = 0; attempt < 10000 && !found; ++attempt) {
        y = static_cast<int>(random_below(level_height));
        x = static_cast<int>(random_below(level_width));
        found = !monster_grid_blocked(y, x) && grid_distance(y, x, player_row, player_col) > minimum_distance;
    }
    if (!found) {
        if (cheat_xtra || cheat_hear) show_message("警告！新たなモンスターを配置できません。小さい階ですか？");
        return false;
    }
    // The chance grows with depth: at depth 50 it is 50 in 5000, or 1 percent, and at depth 0
    // there is none. A horde that fails is not replaced by a single monster.
    if (static_cast<int>(random_below(5000)) + 1 <= current_depth) {
        if (!put_monster_horde(y, x)) return false;
        if (cheat_hear) show_message("モンスターの大群");
        return true;
    }
    return put_random_monster_at(y, x, asleep);
}

bool find_free_grid_near(int* out_row, int* out_column, int row, int column, int radius) {
    // Out-of-range radii are brought into 0 to 9; 0 leaves just the point itself.
    radius = std::clamp(radius, 0, 9);
    int best = radius + 1, seen = 0;
    for (int y = row - radius; y <= row + radius; ++y) {
        for (int x = column - radius; x <= column + radius; ++x) {
            // The order matters: in_inner_area guards the direct cave_rows access on the next
            // line.
            if (!in_inner_area(y, x) || !grids_in_sight(row, column, y, x) || monster_grid_blocked(y, x)) continue;
            if (rune_or_sigil(cave_rows[y][x].cell_feature)) continue;
            const int d = grid_distance(row, column, y, x);
            if (d > radius || d > best) continue;
            // A nearer grid discards the candidates so far and restarts the count. With distances
            // 3, 2, 2 the first is dropped; the second is taken, and the third replaces it with
            // chance 1 in 2.
            if (d < best) {
                best = d;
                seen = 0;
            }
            // Each grid of the nearest distance ends up chosen with the same chance.
            if (random_below(++seen) == 0) {
                *out_row = y;
                *out_column = x;
            }
        }
    }
    // When nothing was found the outputs are left unwritten, so callers must test the result
    // before using them.
    return seen > 0;
}
