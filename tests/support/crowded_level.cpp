/*
 * Builds a full-size level packed with monsters and plays it without anyone at the keys, so that
 * the same options give the same run. start lays the rooms, resets the player and places the
 * monsters from a seeded generator; play then walks the player along a fixed route while the
 * monsters act, and digest folds the outcome into one number. The level lives in the game's
 * globals, and the monster, object and race tables point into this object's vectors. The object
 * must therefore outlive their use, start has to come before play, and one level at a time can be
 * in use.
 */
#include "support/crowded_level.h"

#include <cstring>
#include <string_view>

#include "data/maxima.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "game/level_loop.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_runner.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "support/fingerprint.h"
#include "support/race_flag_names.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"
#include "world/noise_flow.h"

namespace {

// Flags a race does not need stay empty views and are skipped when the race is built.
struct crowd_race {
    std::string_view name;
    std::string_view flags[3];
    int speed;
    int hearing;
};
// The spell caster has a bolt and casts as often as the options say (by
// default never: then it only seeks grids to shoot from, in the mode that
// lets it).
constexpr crowd_race crowd_races[] = {
    {"歩哨", {}, 110, 255},
    {"盗人", {"OPEN_DOOR", "TAKE_ITEM"}, 110, 255},
    {"大鬼", {"BASH_DOOR"}, 110, 255},
    {"山犬", {"FRIENDS", "ANIMAL"}, 120, 255},
    {"群兵", {"FRIENDS", "OPEN_DOOR"}, 110, 255},
    {"蝙蝠", {"RAND_50", "CAN_FLY"}, 130, 255},
    {"亡霊", {"PASS_WALL", "RAND_25"}, 110, 255},
    {"岩喰い", {"KILL_WALL"}, 100, 255},
    {"騎士", {"OPEN_DOOR", "BASH_DOOR", "MOVE_BODY"}, 115, 255},
    {"術士", {"BO_FIRE", "OPEN_DOOR"}, 110, 30},
    {"見張り", {}, 105, 20},
};

// Race 0 is a blank entry, so a race's index is its place in the table plus one: the tenth row,
// crowd_races[9], is race 10. The assertion stops the build if the rows are reordered without
// changing this number.
constexpr int spell_caster = 10;  // race index of 術士
static_assert(crowd_races[spell_caster - 1].name == "術士");

constexpr int room_rows = 4, room_columns = 9;

// height and width count floor grids only; the walls are at top - 1, top + height, left - 1 and
// left + width.
struct room {
    int top, left, height, width;
    int centre_row() const { return top + height / 2; }
    int centre_col() const { return left + width / 2; }
};

// Computed from the indices alone, so start and play can work a room out again without storing it.
// Heights are 7 to 10 and widths 11 to 17, inside a pitch of 16 by 21, so at least 6 rows or 4
// columns of rock lie between neighbours. Room (1, 4) starts at row 18, column 86, is 9 high and
// 17 wide, and has its centre at (22, 94).
room room_at(int ry, int rx) {
    return {2 + ry * 16, 2 + rx * 21, 7 + (rx + 2 * ry) % 4, 11 + (3 * rx + ry) % 7};
}

// The player's square, walked round one grid every ten game turns, in the
// middle of a room.
constexpr int step_dy[4] = {0, 0, 1, 1};
// Read in pairs with the rows above: (0,0), (0,1), (1,1), (1,0). Each step, and the one from the
// last back to the first, moves one grid along one axis.
constexpr int step_dx[4] = {0, 1, 1, 0};

// Whatever a corridor meets first when it leaves its room, by link number.
uint8_t corridor_mouth(int link) {
    switch (link % 6) {
    case 1: return feature_closed_door;
    // The second remainder varies the kind of locked door: link 2 gives offset 2, link 8 offset 1
    // and link 14 offset 0.
    case 2: return static_cast<uint8_t>(feature_locked_door_first + link % 7);
    case 3: return feature_secret_door;
    case 4: return feature_open_door;
    case 5: return feature_rubble;
    default: return feature_floor;
    }
}

// An L of floor from one grid to another, rows first or columns first; the
// first wall it breaks gets the mouth.
void dig_corridor(int y1, int x1, int y2, int x2, bool rows_first, uint8_t mouth) {
    bool first = true;
    auto dig = [&](int y, int x) {
        grid_cell& grid = cave_rows[y][x];
        // Only granite is dug, so room floors, the permanent border and the doors of earlier
        // corridors stay as they are. A pillar is granite too, so one in the way can be the first
        // wall broken and get the mouth.
        if (grid.cell_feature != feature_granite) return;
        grid.cell_feature = first ? mouth : feature_floor;
        first = false;
    };
    // Both walks share y and x, so the second leg goes on from the corner where the first one
    // stopped.
    int y = y1, x = x1;
    auto walk_rows = [&] {
        for (; y != y2; y += y2 > y ? 1 : -1) dig(y, x);
    };
    auto walk_cols = [&] {
        for (; x != x2; x += x2 > x ? 1 : -1) dig(y, x);
    };
    if (rows_first) {
        walk_rows();
        walk_cols();
    } else {
        walk_cols();
        walk_rows();
    }
    // Each walk stops short of its goal, so the final grid is still to be dug.
    dig(y, x);
}

}  // namespace

// Entry 0 of the races and offset 0 of the names are blanks, so index 0 can stand for no race and
// offset 0 for an empty name.
crowded_level::crowded_level(int monster_capacity) : races(1), names(1, '\0') {
    for (const crowd_race& c : crowd_races) {
        race_info race{};
        // A name is kept as an offset and not as a pointer, because names is still growing and may
        // move. The offset is taken before the text is added: the first is 1, and after a name of
        // four bytes and its end mark the next is 6.
        race.name = static_cast<uint32_t>(names.size());
        names.insert(names.end(), c.name.begin(), c.name.end());
        names.push_back('\0');
        race.level = 10;
        race.hit_dice = 10;
        race.hit_sides = 10;
        race.speed = static_cast<uint8_t>(c.speed);
        race.hearing = static_cast<uint8_t>(c.hearing);
        race.exp = 20;
        race.max_alive = 255;
        for (std::string_view flag : c.flags)
            if (!flag.empty()) set_race_flag(race, flag);
        races.push_back(race);
    }
    // The 32 extra slots cover slot 0, which holds no monster, and leave some to spare. The sizes
    // are settled here because the game later gets plain pointers to the elements.
    monsters.resize(static_cast<size_t>(monster_capacity) + 32);
    objects.resize(64);
}

// Rooms the player roams to in turn: across the level and back.
int crowded_level::next_home() const { return (home_room + 13) % (room_rows * room_columns); }

// The order matters: solid granite first, then rooms cut into it, then corridors, which change
// only what is still granite and so leave the rooms' floors alone.
void crowded_level::lay_rooms() {
    // A row is allocated only the first time and used again by later levels; the reference stores
    // the new pointer in the global table.
    for (grid_cell*& row : cave_rows)
        if (!row) row = allocate_records<grid_cell>(cave_column_count);
    level_height = cave_row_count;
    level_width = cave_column_count;
    for (int y = 0; y < cave_row_count; ++y) {
        for (int x = 0; x < cave_column_count; ++x) {
            const bool border = y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1;
            // The whole cell is reset, so no monster, light or flow mark of an earlier level is
            // left behind.
            cave_rows[y][x] = grid_cell{};
            cave_rows[y][x].cell_feature = border ? feature_permanent : feature_granite;
        }
    }
    for (int ry = 0; ry < room_rows; ++ry) {
        for (int rx = 0; rx < room_columns; ++rx) {
            const room r = room_at(ry, rx);
            // Lit and dark rooms alternate like a chessboard, and every third diagonal has
            // pillars. For room (1, 4) the sum is 5: dark and without pillars.
            const bool lit = (rx + ry) % 2 == 0, pillars = (rx + ry) % 3 == 1;
            // A lit room's walls glow with it.
            for (int y = r.top - 1; y <= r.top + r.height; ++y)
                for (int x = r.left - 1; x <= r.left + r.width; ++x)
                    if (lit) cave_rows[y][x].cell_info |= grid_glowing;
            for (int y = r.top; y < r.top + r.height; ++y) {
                for (int x = r.left; x < r.left + r.width; ++x) {
                    grid_cell& grid = cave_rows[y][x];
                    // Pillars stand three rows and four columns apart, starting at offset (1, 2),
                    // so the room's first row and first two columns stay clear.
                    const bool pillar = pillars && (y - r.top) % 3 == 1 && (x - r.left) % 4 == 2;
                    grid.cell_feature = pillar ? feature_granite : feature_floor;
                    // Added with |=, because a plain assignment would wipe the glow that was just
                    // set.
                    grid.cell_info |= grid_in_room;
                }
            }
        }
    }
    // One count runs through both directions, so the mouths depend only on the loop order. Each
    // room links to the right and downwards, which joins each pair of neighbours once: 4 * 8 + 3 *
    // 9 = 59 corridors.
    int link = 0;
    for (int ry = 0; ry < room_rows; ++ry) {
        for (int rx = 0; rx < room_columns; ++rx) {
            const room a = room_at(ry, rx);
            if (rx + 1 < room_columns) {
                const room b = room_at(ry, rx + 1);
                dig_corridor(a.centre_row(), a.centre_col(), b.centre_row(), b.centre_col(), false,
                             corridor_mouth(link++));
            }
            if (ry + 1 < room_rows) {
                const room b = room_at(ry + 1, rx);
                dig_corridor(a.centre_row(), a.centre_col(), b.centre_row(), b.centre_col(), true,
                             corridor_mouth(link++));
            }
        }
    }
}

// Empties the vectors in place and points the game's tables at them. The pointers hold only while
// the vectors are neither resized nor destroyed, and the sizes must fit in 16 bits. Both lists
// begin at 1, leaving slot 0 unused.
void use_level_lists(std::vector<monster_record>& monsters, std::vector<object_record>& objects,
                     std::vector<race_info>& races, std::vector<char>& names) {
    monsters.assign(monsters.size(), monster_record{});
    objects.assign(objects.size(), object_record{});
    monster_list = monsters.data();
    monster_list_capacity = static_cast<uint16_t>(monsters.size());
    monster_high_water = 1;
    live_monster_count = breeder_count = 0;
    object_list = objects.data();
    object_list_capacity = static_cast<uint16_t>(objects.size());
    object_list_end = 1;
    object_count = 0;
    race_info_array = races.data();
    race_info_count = static_cast<uint16_t>(races.size());
    race_info_names = names.data();
    // The races are kept from one level to the next, so their living counts must start again at 0.
    for (race_info& race : races) race.alive_now = 0;
}

void crowded_level::place_monsters(const crowd_options& options) {
    use_level_lists(monsters, objects, races, names);
    races[spell_caster].spell_freq = races[spell_caster].spell_freq2 = static_cast<uint8_t>(options.caster_frequency);

    // Seeded before the first draw, so positions, races and the later play all follow from the
    // seed.
    seed_random(options.seed);
    int placed = 0;
    // The limit of 100 tries per monster ends the loop on a level with too little room; fewer
    // monsters are then placed than asked for.
    for (int tries = 0; placed < options.monsters && tries < 100 * options.monsters; ++tries) {
        // The 1 added and the 2 taken off keep the draw inside the permanent border. The race is
        // drawn in the same way, past the blank entry 0.
        const int y = 1 + static_cast<int>(random_below(level_height - 2));
        const int x = 1 + static_cast<int>(random_below(level_width - 2));
        const int race = 1 + static_cast<int>(random_below(races.size() - 1));
        if (cave_rows[y][x].cell_feature != feature_floor) continue;
        // The number this monster will have if it is placed; a failed try leaves it for the next
        // one. Being a pet goes before being friendly: with pets every 4 and friends every 6,
        // number 12 is a pet. An option of 0 turns its kind off and is tested first, so nothing is
        // divided by zero.
        const int number = placed + 1;
        const bool pet = options.pet_every > 0 && number % options.pet_every == 0;
        const bool friendly = !pet && options.friend_every > 0 && number % options.friend_every == 0;
        if (!put_monster_at(y, x, race, false, friendly, pet)) continue;
        monster_record& placed_monster = monster_list[last_placed_monster];
        // These three tests are independent, so one monster can be afraid, hasted and slowed at
        // once.
        if (options.afraid_every > 0 && number % options.afraid_every == 0) placed_monster.afraid = 200;
        if (options.hasted_every > 0 && number % options.hasted_every == 0) placed_monster.fast = 150;
        if (options.slowed_every > 0 && number % options.slowed_every == 0) placed_monster.slow = 150;
        ++placed;
    }
}

void crowded_level::start(const crowd_options& options) {
    lay_rooms();
    current_depth = 10;
    game_turn = 1;
    player = player_record{};
    player.skip_more_prompts = 1;
    player.level = static_cast<int16_t>(options.player_level);
    player.max_hp = player.hp = 500;
    player.skill_stealth = 3;
    player.pet_follow_distance = 6;
    player.light_radius = 2;
    roam_every = options.roam_every;
    step_every = options.step_every;
    // 9 + 4 = 13 is the index of room (1, 4), where the player is put just below; the two have to
    // agree.
    home_room = room_columns + 4;
    const room home = room_at(1, 4);
    player_row = static_cast<int16_t>(home.centre_row());
    player_col = static_cast<int16_t>(home.centre_col());
    steps_taken = 0;
    // The grids these lists named were wiped with the old level, so the lists have to start empty
    // too.
    view_count = player_light_count = monster_light_count = temp_count = 0;
    flow_generation = 0;

    place_monsters(options);
    // The player and the monsters are in place by now, so the first view, light, flow and
    // distances are worked out for the real positions before any turn is played.
    player.update_flags |= update_view | update_light | update_flow | update_monster_distances | update_monsters;
    apply_update_flags();
}

// Each pass is one game turn: the monsters gain energy, the player may step, the monsters act, and
// then the marked updates and redraws are done.
void crowded_level::play(int game_turns) {
    for (int turn = 0; turn < game_turns; ++turn) {
        grant_monster_energy();
        if (step_every > 0 && game_turn % step_every == 0) {
            // Round the square, and now and then on to another room, so
            // that the hunt starts again.
            const bool roam = roam_every > 0 && game_turn % roam_every == 0;
            // Roaming is looked at only on a step turn, so with steps every 10 and roaming every
            // 15 it happens every 30 turns. A move to another room starts again at the first
            // corner of the square.
            const int next = roam ? 0 : (steps_taken + 1) % 4;
            // next_home adds 13 and wraps at 36. The two share no factor, so all 36 rooms come up
            // before one repeats: 13, 26, 3 and so on.
            const int room_index = roam ? next_home() : home_room;
            const room to = room_at(room_index / room_columns, room_index % room_columns);
            const int y = to.centre_row() + step_dy[next], x = to.centre_col() + step_dx[next];
            // If a monster or anything but floor is in the way, the player stays and neither the
            // corner nor the room is changed, so the next ordinary step tries the same corner
            // again.
            if (cave_rows[y][x].cell_monster == 0 && cave_rows[y][x].cell_feature == feature_floor) {
                player_row = static_cast<int16_t>(y);
                player_col = static_cast<int16_t>(x);
                steps_taken = next;
                home_room = room_index;
                player.update_flags |= update_view | update_light | update_flow | update_monster_distances;
            }
        }
        run_monster_turns(0);
        apply_update_flags();
        apply_redraw_flags();
        ++game_turn;
    }
}

uint64_t crowded_level::digest() const {
    fingerprint f;
    // Walks the slots in order up to the high-water mark, so a monster that ends up in another
    // slot can change the result as well.
    for (int i = 1; i < monster_high_water; ++i) {
        const monster_record& m = monster_list[i];
        f.mix(m.race), f.mix(m.row), f.mix(m.column), f.mix(m.hit_points), f.mix(m.max_hit_points);
        f.mix(m.sleep), f.mix(m.speed), f.mix(m.energy), f.mix(m.fast), f.mix(m.slow), f.mix(m.stunned);
        f.mix(m.confused), f.mix(m.afraid), f.mix(m.invulnerable), f.mix(m.distance), f.mix(m.state);
        f.mix(m.visible), f.mix(m.first_object), f.mix(m.status);
    }
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            const grid_cell& g = cave_rows[y][x];
            f.mix(g.cell_info), f.mix(g.cell_feature), f.mix(g.cell_monster), f.mix(g.flow_cost);
            f.mix(g.flow_stamp);
        }
    }
    f.mix(monster_high_water), f.mix(live_monster_count), f.mix(player.hp), f.mix(player_row);
    f.mix(player_col), f.mix(game_turn), f.mix(flow_generation);
    // The generator's state shows a difference in the number of draws even when monsters and map
    // came out alike.
    f.mix_bytes(random_state, sizeof random_state);
    return f.h;
}
