// The monster fixture with what monster turns also read and change: the
// movement, disturbance and speech options, the noise flow, the view, the
// play flags, a small kind table for the objects monsters walk onto, and a
// driver of whole game turns in which every monster's energy runs down by
// its speed and the due ones act.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/paths.h"
#include "effects/projection_path.h"
#include "game/level_loop.h"
#include "game/game_state.h"
#include "monster_fixture.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_turn.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "player/pending_work.h"
#include "support/fixture_objects.h"
#include "support/temp_tree.h"
#include "world/field_of_view.h"
#include "world/grid_directions.h"
#include "world/grid_lists.h"
#include "world/light_areas.h"
#include "world/line_of_sight.h"
#include "world/noise_flow.h"

struct MonsterTurnTest : MonsterTest {
    saved_globals turn_options{flow_by_sound, flow_by_smell, stupid_monsters, speak_unique, ignore_unview,
                               disturb_move, disturb_near, disturb_pets, disturb_minor, smart_learn, view_reduce_view,
                               view_perma_grids, view_torch_grids};
    saved_globals turn_state{playing_flag, dead_flag, player_noise, heard_noise_flag, flow_generation,
                             projection_range, file_dir, command_repeat, resting_count, running_count,
                             view_count, player_light_count, monster_light_count, temp_count};
    saved_globals kinds{kind_info_array, kind_info_count, kind_info_names};
    std::vector<kind_info> kind_table = std::vector<kind_info>(1);
    std::vector<char> kind_names = std::vector<char>(1, '\0');
    temp_tree tree;

    void SetUp() override {
        MonsterTest::SetUp();
        flow_by_sound = flow_by_smell = stupid_monsters = speak_unique = ignore_unview = 0;
        disturb_move = disturb_near = disturb_pets = disturb_minor = smart_learn = 0;
        view_reduce_view = view_torch_grids = 0;
        view_perma_grids = 1;
        playing_flag = 1;
        dead_flag = 0;
        projection_range = 0;
        command_repeat = resting_count = running_count = 0;
        player.level = 1; // no monster runs from a beginner
        player.max_hp = player.hp = 300;
        player.skill_stealth = 0; // as loud as can be: every draw wakes
        flow_generation = 0;
        kind_info_array = kind_table.data();
        kind_info_count = 1;
        kind_info_names = kind_names.data();
        tree.use_folder(file_dir, "file");
    }

    // Every monster removed from the level and its race's count, then fresh
    // lists of these capacities.
    void fresh_lists(int monster_capacity, int object_capacity) {
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race != 0) remove_monster_by_index(i);
        use_lists(monster_capacity, object_capacity);
    }

    // A race of the table with its hearing and experience; its index.
    int race_of(const test_race& spec, int hearing = 40, int exp = 10) {
        const int r = add_race(spec);
        races[r].hearing = static_cast<uint8_t>(hearing);
        races[r].exp = exp;
        return r;
    }

    // Draws the level and, with the flow in use, fills it from the player.
    void draw_level(std::initializer_list<std::string_view> drawing) {
        ASSERT_TRUE(draw_fixture_level(drawing));
        clear_flow_costs();
        recompute_flow_costs();
    }

    // The player sees the level as the view and light updates leave it.
    void compute_view() {
        player.update_flags |= update_view | update_light;
        apply_update_flags();
    }

    // Moves the player to the grid drawn with mark and lets the flow follow.
    void move_player_to(char mark) {
        const fixture_position at = fixture_grid(mark);
        player_row = static_cast<int16_t>(at.row);
        player_col = static_cast<int16_t>(at.col);
        player.update_flags |= update_flow | update_monster_distances;
        apply_update_flags();
    }

    // One kind of that class with its name and flag words; its index.
    int kind_of(int tval, std::string_view name, std::initializer_list<std::string_view> flags = {}) {
        kind_info kind{};
        kind.name = static_cast<uint32_t>(kind_names.size());
        kind_names.insert(kind_names.end(), name.begin(), name.end());
        kind_names.push_back('\0');
        kind.tval = static_cast<uint8_t>(tval);
        for (std::string_view flag : flags) {
            const flag_position at = find_flag_name(object_flag_names, flag);
            EXPECT_GE(at.row, 0) << flag;
            if (at.row == 0) kind.flags1 |= 1u << at.bit;
            if (at.row == 1) kind.flags2 |= 1u << at.bit;
            if (at.row == 2) kind.flags3 |= 1u << at.bit;
        }
        kind_table.push_back(kind);
        kind_info_array = kind_table.data();
        kind_info_count = static_cast<uint16_t>(kind_table.size());
        kind_info_names = kind_names.data();
        return static_cast<int>(kind_table.size()) - 1;
    }

    // An object of the kind on top of the pile at the grid drawn with mark.
    int drop(int kind, char mark) {
        const int index = claim_object_slot();
        EXPECT_NE(index, 0);
        object_record& o = object_list[index];
        o.kind = static_cast<int16_t>(kind);
        o.tval = kind_table[kind].tval;
        o.number = 1;
        push_on_fixture_pile(index, fixture_grid(mark));
        return index;
    }

    // Game turns in which nothing but the monsters acts: every energy
    // counter falls by the gain of its speed, the due monsters act, and the
    // updates their turns asked for are carried out.
    void game_turns(int count) {
        for (int turn = 0; turn < count && !dead_flag; ++turn) {
            grant_monster_energy();
            run_monster_turns(0);
            apply_update_flags();
        }
    }

    // Game turns until the predicate holds, at most limit; the turns taken.
    template <class Done>
    int game_turns_until(int limit, Done done) {
        int turns = 0;
        while (turns < limit && !done()) {
            game_turns(1);
            ++turns;
        }
        return turns;
    }

    // One turn of the monster, with acting_monster set as the runner sets it.
    void one_turn(int index) {
        acting_monster = static_cast<int16_t>(index);
        take_one_monster_turn(index);
        acting_monster = 0;
    }

    static fixture_position at(const monster_record& m) { return {m.row, m.column}; }
    static bool same(fixture_position a, fixture_position b) { return a.row == b.row && a.col == b.col; }
    static uint8_t feature_at(char mark) {
        const fixture_position p = fixture_grid(mark);
        return cave_rows[p.row][p.col].cell_feature;
    }

    std::string last_message() const {
        const auto all = logged();
        return all.empty() ? "" : all.back();
    }
};
