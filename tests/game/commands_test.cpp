// The player's commands on small levels drawn as text: the energy each game
// turn grants, the step into walls, trees and chasms, the door commands, the
// stairs, resting, the dispatcher's refusals and the melee multipliers.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/message.h"
#include "foundation/front_end_services.h"
#include "foundation/sound_requests.h"
#include "game/command_dispatch.h"
#include "game/door_commands.h"
#include "game/level_loop.h"
#include "game/melee.h"
#include "game/movement_commands.h"
#include "game/player_action.h"
#include "game/walking.h"
#include "monsters/monster_turn_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "foundation/options.h"
#include "support/headless_term.h"
#include "foundation/shared_flags.h"

namespace {

struct Commands : MonsterTurnTest {
    saved_globals game{energy_used, skip_energy_grant, create_down_stair, create_up_stair, command_code,
                       command_direction, command_count_typed, pack_objects, easy_open, confirm_stairs, autosave_l,
                       dungeon_stair, always_pickup, easy_floor, carry_query_flag};
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        MonsterTurnTest::SetUp();
        pack_objects = carried.data();
        easy_open = confirm_stairs = autosave_l = always_pickup = easy_floor = carry_query_flag = 0;
        dungeon_stair = 1;
        skip_energy_grant = create_down_stair = create_up_stair = 0;
        command_count_typed = 0;
        command_direction = 0;
        player.current_speed = 110;
        player.skill_search_freq = 0;
        player.skill_search = 0;
        player.exp_factor = 100; // a lock's point of experience is no new level
    }
    // The newest message.
    std::string last_message() { return message_log_count() ? message_text_by_age(0) : ""; }
    // A step in the direction as the walk command takes it.
    void step(int direction) {
        energy_used = normal_action;
        step_player(direction, false);
    }
    uint8_t& feature_at(char mark) {
        const fixture_position at = fixture_grid(mark);
        return cave_rows[at.row][at.col].cell_feature;
    }
};

// Every actor's counter falls by the gain of its speed: the table's ends
// clamp, and a hasted monster counts no faster than 199.
TEST_F(Commands, EachGameTurnGrantsTheEnergyOfTheSpeed) {
    draw_level({"#####", "#@.a#", "#####"});
    const int m = place('a', race_of({"歩兵"}));
    struct row {
        int player_speed, monster_speed, monster_fast, player_gain, monster_gain;
    } rows[] = {
        {110, 110, 0, 10, 10}, {200, 195, 1, 49, 49}, {-20, 0, 0, 1, 1},
        {137, 100, 0, 36, 5},  {120, 5, 1, 20, 1},
    };
    for (const row& r : rows) {
        player.current_speed = static_cast<int16_t>(r.player_speed);
        monster_list[m].speed = static_cast<uint8_t>(r.monster_speed);
        monster_list[m].fast = static_cast<uint8_t>(r.monster_fast);
        player.energy = 1000;
        monster_list[m].energy = 1000;
        grant_energy_and_act();
        EXPECT_EQ(player.energy, 1000 - r.player_gain) << r.player_speed;
        EXPECT_EQ(monster_list[m].energy, 1000 - r.monster_gain) << r.monster_speed;
    }
    // A just-loaded game or a staircase: the first game turn grants nothing.
    skip_energy_grant = 1;
    player.energy = 1000;
    grant_energy_and_act();
    EXPECT_EQ(player.energy, 1000);
    EXPECT_EQ(skip_energy_grant, 0);
}

// With equal counters the player acts first: the monster's turn waits for
// the monsters' step of the game turn. A knocked-out player loses the turn
// without a command being read.
TEST_F(Commands, ThePlayerActsBeforeAMonsterOfEqualEnergy) {
    draw_level({"#####", "#@.a#", "#####"});
    move_player_to('@');
    const int m = place('a', race_of({"歩兵"}));
    skip_energy_grant = 1; // both counters stay at 0 in this turn
    player.energy = 0;
    monster_list[m].energy = 0;
    headless_type(main_window, "s");
    grant_energy_and_act();
    EXPECT_EQ(player.energy, normal_action) << "the search was read and done";
    EXPECT_EQ(monster_list[m].energy, 0);

    player.stun_amount = 100;
    player.energy = 0;
    skip_energy_grant = 1;
    grant_energy_and_act();
    EXPECT_EQ(player.energy, normal_action);
    EXPECT_EQ(main_window.w->starved_waits_total, 0) << "no command was asked for";
}

// A known obstacle costs nothing to bump into; an unknown one costs the turn
// and is remembered; trees cost 110; a chasm is refused for free.
TEST_F(Commands, StepsIntoWallsRubbleTreesAndChasms) {
    draw_level({"#########", "#...a...#", "#.:.b.t.#", "#########"});
    compute_view();
    struct row {
        char from;
        int direction;
        uint8_t feature;
        bool memorised;
        int energy;
        const char* message;
        bool moved;
    } rows[] = {
        {'a', 8, feature_granite, true, 0, "壁が行く手をはばんでいる。", false},
        {'a', 8, feature_granite, false, 100, "壁が行く手をはばんでいるようだ。", false},
        {'b', 4, feature_rubble, false, 100, "岩石が行く手をはばんでいるようだ。", false},
        {'b', 4, feature_rubble, true, 0, "岩石が行く手をはばんでいる。", false},
        {'b', 6, feature_trees, true, 110, "", true},
        {'b', 6, 87, true, 0, "裂け目を横切ることはできません。", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.message);
        move_player_to(r.from);
        const int y = player_row + direction_dy[r.direction], x = player_col + direction_dx[r.direction];
        cave_rows[y][x].cell_feature = r.feature;
        cave_rows[y][x].cell_info &= static_cast<uint16_t>(~(grid_memorised | grid_lit_by_player));
        if (r.memorised) cave_rows[y][x].cell_info |= grid_memorised;
        clear_message_log();
        step(r.direction);
        EXPECT_EQ(energy_used, r.energy);
        if (r.message[0]) {
            EXPECT_EQ(last_message(), r.message);
        }
        EXPECT_EQ(player_row == y && player_col == x, r.moved);
        EXPECT_TRUE(cave_rows[y][x].cell_info & grid_memorised) << "remembered after the bump";
    }
}

// Opening and closing by the commands, a locked door's pick and its
// experience, a jammed door, spikes, and easy_open's choice of the one door.
TEST_F(Commands, DoorsOpenCloseAndStayLocked) {
    draw_level({"#####", "#.@a#", "#.b.#", "#####"});
    move_player_to('@');
    feature_at('a') = feature_closed_door;
    command_direction = 6;
    open_command();
    EXPECT_EQ(feature_at('a'), feature_open_door);
    EXPECT_EQ(energy_used, normal_action);

    command_direction = 6;
    close_command();
    EXPECT_EQ(feature_at('a'), feature_closed_door);

    // Nothing there to close.
    command_direction = 4;
    energy_used = 0;
    close_command();
    EXPECT_EQ(last_message(), "そこには閉じるものが見当たらない。");
    EXPECT_EQ(energy_used, 0);

    // A lock of power 7 and no skill: the pick fails (the chance is 2 in 100
    // at least) or, with skill, the lock gives and teaches.
    feature_at('a') = feature_locked_door_last;
    player.skill_disarm = 0;
    int failures = 0;
    for (int i = 0; i < 20 && feature_at('a') != feature_open_door; ++i) {
        command_direction = 6;
        open_command();
        if (feature_at('a') != feature_open_door) ++failures;
    }
    EXPECT_GT(failures, 10);
    feature_at('a') = feature_locked_door_first;
    player.skill_disarm = 2000;
    player.exp = 0;
    command_direction = 6;
    open_command();
    EXPECT_EQ(feature_at('a'), feature_open_door);
    EXPECT_EQ(player.exp, 1);

    feature_at('a') = feature_jammed_door_first;
    command_direction = 6;
    open_command();
    EXPECT_EQ(last_message(), "ドアはがっちりと閉じられているようだ。");
    EXPECT_EQ(feature_at('a'), feature_jammed_door_first);

    // Spikes: none carried costs nothing; one jams a closed door.
    feature_at('a') = feature_closed_door;
    command_direction = 6;
    energy_used = 0;
    spike_command();
    EXPECT_EQ(last_message(), "くさびを持っていない！");
    EXPECT_EQ(energy_used, 0);
    pack_objects[0].kind = 1;
    pack_objects[0].tval = tval_spike;
    pack_objects[0].number = 2;
    command_direction = 6;
    spike_command();
    EXPECT_EQ(feature_at('a'), feature_jammed_door_first + 1);
    EXPECT_EQ(pack_objects[0].number, 1);

    // easy_open: the only remembered closed door is the one opened, with no
    // direction asked.
    feature_at('a') = feature_closed_door;
    feature_at('b') = feature_closed_door;
    for (char mark : {'a', 'b'}) {
        const fixture_position at = fixture_grid(mark);
        cave_rows[at.row][at.col].cell_info |= grid_memorised;
    }
    int row = 0, column = 0;
    auto closed = [](uint8_t f) { return f >= feature_closed_door && f <= feature_jammed_door_last; };
    EXPECT_EQ(count_adjacent_features(&row, &column, closed, false), 2);
    feature_at('b') = feature_floor;
    easy_open = 1;
    command_direction = 0;
    open_command();
    EXPECT_EQ(feature_at('a'), feature_open_door);
    EXPECT_EQ(direction_to_adjacent_grid(player_row + 1, player_col + 1), 3);
    EXPECT_EQ(direction_to_adjacent_grid(player_row + 2, player_col), 0);
}

// The stairs set the next depth, the staircase to make on arrival and the
// free first game turn; the surface keeps where the player went down.
TEST_F(Commands, StairsShaftsAndTrapDoors) {
    draw_level({"#####", "#.@.#", "#####"});
    move_player_to('@');
    uint8_t& here = cave_rows[player_row][player_col].cell_feature;
    struct row {
        uint8_t feature;
        int depth, new_depth, up_stair, down_stair;
        bool down;
    } rows[] = {
        {feature_down_stairs, 3, 4, 1, 0, true}, {feature_down_shaft, 3, 5, 2, 0, true},
        {16, 3, 4, 0, 0, true},                  {feature_up_stairs, 3, 2, 0, 1, false},
        {feature_up_shaft, 3, 1, 0, 2, false},   {feature_up_shaft, 1, 0, 0, 2, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.feature);
        here = r.feature;
        current_depth = static_cast<int16_t>(r.depth);
        player.leaving = 0;
        skip_energy_grant = create_down_stair = create_up_stair = 0;
        if (r.down) go_down_command();
        else go_up_command();
        EXPECT_EQ(current_depth, r.new_depth);
        EXPECT_EQ(create_up_stair, r.up_stair);
        EXPECT_EQ(create_down_stair, r.down_stair);
        EXPECT_EQ(skip_energy_grant, 1);
        EXPECT_EQ(player.leaving, 1);
    }
    here = feature_down_stairs;
    current_depth = 0;
    go_down_command();
    EXPECT_EQ(player.surface_row, player_row);
    EXPECT_EQ(player.surface_col, player_col);

    here = feature_floor;
    player.leaving = 0;
    go_down_command();
    EXPECT_EQ(last_message(), "ここには下り階段が見当たらない。");
    EXPECT_EQ(player.leaving, 0);
}

// A typed count rests that many turns; walking with a count repeats.
TEST_F(Commands, RestingAndCounts) {
    draw_level({"#####", "#.@.#", "#####"});
    move_player_to('@');
    command_count_typed = 20;
    rest_command();
    EXPECT_EQ(resting_count, 20);
    EXPECT_EQ(energy_used, normal_action);

    resting_count = 0;
    command_count_typed = 5;
    command_direction = 6;
    walk_command(false);
    EXPECT_EQ(command_repeat, 4);
    EXPECT_EQ(command_count_typed, 0);
}

// Unknown keys ring the bell with the hint to the help; in the arena magic
// and missiles are refused.
TEST_F(Commands, TheDispatcherRefuses) {
    draw_level({"#####", "#.@.#", "#####"});
    move_player_to('@');
    saved_globals sound{sound_active};
    sound_active = 1;
    main_window.w->sounds.clear();
    command_code = 'Y';
    energy_used = 0;
    dispatch_command();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 0), " '?' でヘルプが表示されます。");
    ASSERT_FALSE(main_window.w->sounds.empty());
    EXPECT_EQ(main_window.w->sounds.back(), sound_bell);

    command_code = 'V';
    dispatch_command();
    EXPECT_EQ(last_message(), "Quorvelinth 1.0.1");
    EXPECT_EQ(energy_used, 0);

    player.in_arena = 1;
    command_code = 'q';
    dispatch_command();
    EXPECT_EQ(last_message(), "アリーナが魔法を吸収した！");
    command_code = 'v';
    dispatch_command();
    EXPECT_EQ(last_message(), "アリーナでは真っ向勝負だ！");
    EXPECT_EQ(energy_used, 0);
}

// A slay multiplies against its race and is learnt; a brand does nothing to
// a race immune to it, which the player learns too.
TEST_F(Commands, SlaysAndBrandsMultiplyTheDamage) {
    draw_level({"#####", "#.@a#", "#####"});
    move_player_to('@');
    const int evil = race_of({"悪漢", 1, 'p', {"EVIL"}});
    const int fiery = race_of({"炎の獣", 1, 'Z', {"IM_FIRE", "ANIMAL"}});
    object_record weapon{};
    weapon.tval = tval_sword;
    weapon.number = 1;
    struct row {
        std::initializer_list<std::string_view> flags;
        int race;
        int damage;
    } rows[] = {
        {{"SLAY_EVIL"}, evil, 20}, {{"SLAY_EVIL"}, fiery, 10}, {{"BRAND_FIRE"}, fiery, 10},
        {{"BRAND_FIRE"}, evil, 25}, {{"BRAND_FIRE", "SLAY_ANIMAL"}, fiery, 25},
    };
    for (const row& r : rows) {
        weapon.kind = static_cast<int16_t>(kind_of(tval_sword, "剣", r.flags));
        const int m = place('a', r.race);
        monster_list[m].visible = 1;
        EXPECT_EQ(apply_slay_multiplier(&weapon, monster_list[m], 10), r.damage);
        remove_monster_by_index(m);
    }
    EXPECT_TRUE(races[fiery].known_flags[2] || races[fiery].known_flags[0] || races[fiery].known_flags[1])
        << "the immunity is learnt";
}

} // namespace
