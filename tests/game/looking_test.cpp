// Looking and targeting on a fixture level with scripted keys: the order of
// the interesting grids, stepping to the next target, the free cursor, a
// monster out of sight refused; the health and kill-count words; the sort
// the list goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "effects/projection_path.h"
#include "foundation/command_reader.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "game/callback_sort.h"
#include "game/looking.h"
#include "game/targeting.h"
#include "monsters/monster_fixture.h"
#include "player/level_gain.h"
#include "support/fixture_level.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

namespace {

// Runs looking and targeting with keys queued beforehand on a small drawn level, then checks the
// globals they leave. Monsters are placed and marked visible, and collect_interesting_grids fills
// temp_rows, temp_cols and temp_count, which the directional pick reads. A choice ends in
// target_index, or in target_row and target_column with an index of -1 for a place. The list is
// shared, so tests that call the collector directly set temp_count back to 0. The sort is tested
// apart from the level, on integer arrays with its compare and swap hooks set by hand.
struct Looking : MonsterTest {
    saved_globals look_state{keymap_tables, expand_look, expand_list, easy_floor, use_old_target, panel_top_row,
                             panel_left_column, panel_bottom_row, panel_right_column, panel_row_shift,
                             panel_column_shift, command_direction, projection_range, repeat_queue,
                             display_path, ring_bell};
    int kobold = 0;

    void SetUp() override {
        MonsterTest::SetUp();
        // Static, because the keymap tables are given these strings and go on using them after
        // SetUp returns. Each digit maps to itself, so a typed 6 means direction 6.
        static char digits[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int set = 0; set < keyset_count; ++set)
            for (int d = 1; d <= 9; ++d) keymap_tables[set]['0' + d] = digits[d];
        expand_look = 1;
        expand_list = 0;
        easy_floor = use_old_target = display_path = 0;
        ring_bell = 1;
        command_direction = 0;
        projection_range = 0;
        repeat_queue = repeat_queue_record{};
        player.telepathy = 1;
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%",
            "%@...a...b.%",
            "%..........%",
            "%....c.....%",
            "%%%%%%%%%%%%",
        }));
        // The panel is made to cover the whole level, its bottom and right edges inclusive, so no
        // grid is left out for being off the panel.
        panel_top_row = 0;
        panel_left_column = 0;
        panel_bottom_row = static_cast<int16_t>(level_height - 1);
        panel_right_column = static_cast<int16_t>(level_width - 1);
        kobold = add_race({"kobold", 3, 'k'});
    }

    // Visibility is set by hand because targeting refuses a monster that is not visible, as
    // AMonsterOutOfSightIsRefused shows.
    int seen_at(char mark, int race) {
        const int index = place(mark, race);
        monster_list[index].visible = 1;
        return index;
    }
};

// With a maximum of 100, the hit points are the percentage: 10 still reads as the better word and
// 9 drops to the next. Undead get words of their own. The attitude flag governs only the pet and
// friendly words, so the last row leaves out the pet status but still names the clone.
TEST_F(Looking, HealthWordsByShareAndKind) {
    const int undead = add_race({"ghoul", 5, 'z', {"UNDEAD"}});
    struct { int race, hp; bool attitude; uint32_t status; const char* words; } cases[] = {
        {kobold, 100, false, 0, "レベル???, 無傷"},
        {kobold, 60, false, 0, "レベル???, 軽傷"},
        {kobold, 30, false, 0, "レベル???, 負傷"},
        {undead, 30, false, 0, "レベル???, 中ダメージ"},
        {kobold, 10, false, 0, "レベル???, 重傷"},
        {kobold, 9, false, 0, "レベル???, 半死半生"},
        {undead, 1, false, 0, "レベル???, 倒れかけ"},
        {kobold, 100, true, status_pet, "レベル???, 無傷, ペット"},
        {kobold, 100, true, status_friendly, "レベル???, 無傷, 友好的"},
        {kobold, 100, false, status_pet | status_clone, "レベル???, 無傷, clone"},
    };
    const int index = seen_at('a', kobold);
    for (const auto& c : cases) {
        monster_list[index].race = static_cast<int16_t>(c.race);
        monster_list[index].max_hit_points = 100;
        monster_list[index].hit_points = static_cast<int16_t>(c.hp);
        monster_list[index].status = c.status;
        EXPECT_STREQ(monster_health_words(index, c.attitude), c.words) << c.hp;
    }
    // Once kills are recorded for the race, its real level, 3, replaces the question marks.
    races[kobold].kills_all_lives = 2;
    monster_list[index].race = static_cast<int16_t>(kobold);
    monster_list[index].status = 0;
    EXPECT_STREQ(monster_health_words(index, false), "レベル3, 無傷");
}

// A kill is worth race exp x race level / player level. With race exp 1 that is 1 x 3 / 1 = 3, so
// the 10 points needed take 4 kills. A race worth nothing gives 999, so no division by zero is
// reached.
TEST_F(Looking, KillsToTheNextLevel) {
    const int index = seen_at('a', kobold);
    player.level = player.max_level = 1;
    player.exp_factor = 100;
    player.exp = 0;
    char badge[8];
    kills_to_level_text(badge, index);
    EXPECT_STREQ(badge, "[??]");
    races[kobold].kills_all_lives = 1;
    struct { int32_t race_exp; const char* badge; } cases[] = {
        {4, "[01]"},   // 3 x 4 = 12 against the 10 of level 2
        {1, "[004]"},  // 3 a kill: 10 / 3 rounded up
        {0, "[999]"},
    };
    for (const auto& c : cases) {
        races[kobold].exp = c.race_exp;
        kills_to_level_text(badge, index);
        EXPECT_STREQ(badge, c.badge) << c.race_exp;
    }
    // The race's exp is still 0 from the last case, which would give 999; the level 50 answer
    // takes precedence.
    player.level = 50;
    kills_to_level_text(badge, index);
    EXPECT_STREQ(badge, "[**]");
}

TEST_F(Looking, TheListPutsThePlayerThenMonstersThenTheRest) {
    const fixture_position door = fixture_grid('c');
    cave_rows[door.row][door.col].cell_feature = feature_closed_door;
    cave_rows[door.row][door.col].cell_info |= grid_memorised;
    const int unique = add_race({"chieftain", 2, 'k', {"UNIQUE"}});
    seen_at('a', kobold);
    seen_at('b', unique);
    collect_interesting_grids(TM_LOOK);
    ASSERT_EQ(temp_count, 4);
    const fixture_position b = fixture_grid('b'), a = fixture_grid('a');
    EXPECT_EQ(temp_rows[0], player_row);
    EXPECT_EQ(temp_cols[0], player_col);
    EXPECT_EQ(temp_cols[1], b.col); // a unique before others, however far
    EXPECT_EQ(temp_cols[2], a.col);
    EXPECT_EQ(temp_cols[3], door.col);
    // Targeting lists only the monsters, nearest first.
    collect_interesting_grids(TM_MONSTERS);
    ASSERT_EQ(temp_count, 2);
    // Here the unique at b comes second: distance alone decides when targeting, 4 columns against
    // 8.
    EXPECT_EQ(temp_cols[0], a.col);
    EXPECT_EQ(temp_cols[1], b.col);
    temp_count = 0;
}

// The list starts at the nearest monster; + and - step through it and t takes the current one. The
// cases share target_index, so the 0 after "++" also shows that a call without a choice drops the
// target set by the case before.
TEST_F(Looking, NextTargetAndChoosingIt) {
    const int near = seen_at('a', kobold);
    const int far = seen_at('b', kobold);
    struct { const char* keys; int16_t target; bool set; } cases[] = {
        {"t", static_cast<int16_t>(near), true},
        {"+t", static_cast<int16_t>(far), true},
        {"+-t", static_cast<int16_t>(near), true},
        {"++", 0, false}, // past the last without expand_list
        {"\x1b", 0, false},
    };
    for (const auto& c : cases) {
        headless_type(main_window, c.keys);
        EXPECT_EQ(choose_target_interactive(TM_MONSTERS), c.set) << c.keys;
        EXPECT_EQ(target_index, c.target) << c.keys;
        EXPECT_EQ(temp_count, 0);
        if (c.set) {
            EXPECT_TRUE(target_is_valid());
        }
    }
    // The first grid's line: the badge, the name, its health, the keys.
    headless_type(main_window, "\x1b");
    choose_target_interactive(TM_MONSTERS);
    // The screen as it stood at the last wait for a key; with only ESC queued, that is the prompt
    // for the first grid.
    const std::string& seen = main_window->screens_at_waits.back();
    EXPECT_EQ(seen.substr(0, seen.find('\n')), std::string("[??]kobold(レベル???, 無傷)[r思 q止 t決 p自 o現 +次 -前]"));
}

TEST_F(Looking, AMonsterOutOfSightIsRefused) {
    const int index = seen_at('a', kobold);
    target_index = static_cast<int16_t>(index);
    EXPECT_TRUE(target_is_valid());
    monster_list[index].visible = 0;
    EXPECT_FALSE(monster_is_targetable(index));
    EXPECT_FALSE(target_is_valid());
    EXPECT_EQ(target_index, index); // never cleared here

    // The aiming prompt will not aim '5' at it: the bell, then ESC.
    const int bells = main_window->bell_count;
    // The 5 is refused without ending the prompt, which waits on until ESC makes it return false.
    headless_type(main_window, "5\x1b");
    int dir = -1;
    // Set to a value other than 0 to show that the prompt resets it even when cancelled.
    projection_range = 7;
    EXPECT_FALSE(ask_aim_direction(&dir));
    EXPECT_EQ(main_window->bell_count, bells + 1);
    EXPECT_EQ(projection_range, 0);

    // A direction key is taken, and kept for the repeat.
    headless_type(main_window, "6");
    EXPECT_TRUE(ask_aim_direction(&dir));
    EXPECT_EQ(dir, 6);
    EXPECT_EQ(command_direction, 6);
}

TEST_F(Looking, FreeLookMovesTheCursorAndTargetsAPlace) {
    // Nothing of interest but the player: free mode from the player's grid;
    // 'o' and 'p' are free-mode keys, two steps east and a location target.
    headless_type(main_window, "66t");
    EXPECT_TRUE(choose_target_interactive(TM_LOOK));
    EXPECT_EQ(target_index, -1);
    EXPECT_EQ(target_row, player_row);
    EXPECT_EQ(target_column, player_col + 2);
    EXPECT_TRUE(target_is_valid()); // a location stays valid

    // From the list, 'o' leaves it for the free cursor on the same grid.
    seen_at('a', kobold);
    // The player's own grid heads the list, so the space steps on to the kobold. Then o frees the
    // cursor there, 2 moves it one row down and t takes that place, not the monster.
    headless_type(main_window, " o2t");
    EXPECT_TRUE(choose_target_interactive(TM_LOOK));
    EXPECT_EQ(target_index, -1);
    EXPECT_EQ(target_row, fixture_grid('a').row + 1);
    EXPECT_EQ(target_column, fixture_grid('a').col);
}

// The pick takes a row, a column and a row and column step, and returns an index into the temp
// arrays or -1. Eastwards from the player, a lies 4 columns off in a straight line and beats both
// b, further along, and c, two rows down. Above a there is only wall, hence -1.
TEST_F(Looking, ThePickInADirectionGoesByTheCheapestEntry) {
    seen_at('a', kobold);
    seen_at('b', kobold);
    seen_at('c', kobold);
    collect_interesting_grids(TM_LOOK);
    const fixture_position a = fixture_grid('a'), c = fixture_grid('c');
    int j = pick_grid_in_direction(player_row, player_col, 0, 1);
    ASSERT_GE(j, 0);
    EXPECT_EQ(temp_cols[j], a.col);
    j = pick_grid_in_direction(a.row, a.col, 1, 0);
    ASSERT_GE(j, 0);
    EXPECT_EQ(temp_cols[j], c.col);
    EXPECT_EQ(pick_grid_in_direction(a.row, a.col, -1, 0), -1);
    temp_count = 0;
}

TEST_F(Looking, AFullPanelNeverOverrunsTheList) {
    // 64 x 196 doors inside the border: far more than the list holds.
    std::vector<std::string> rows(cave_row_count, std::string(cave_column_count, '%'));
    for (int y = 1; y < cave_row_count - 1; ++y)
        for (int x = 1; x < cave_column_count - 1; ++x) rows[y][x] = '+';
    rows[1][1] = '@';
    ASSERT_TRUE(draw_fixture_level(rows));
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised;
    // SetUp sized the panel for its small level; it must be widened again or most of the doors
    // would lie outside it.
    panel_bottom_row = static_cast<int16_t>(level_height - 1);
    panel_right_column = static_cast<int16_t>(level_width - 1);
    collect_interesting_grids(TM_LOOK);
    // The collector stops exactly at the capacity, and the player's entry still comes first in the
    // full list.
    EXPECT_EQ(temp_count, temp_capacity);
    EXPECT_EQ(temp_rows[0], player_row);
    temp_count = 0;
}

// The sort through its hooks, on plain integer keys.
std::vector<int> sort_keys;
// True for equal keys, where keys_below is false. The sort has to give the same result whichever
// way a comparator treats ties.
bool keys_at_most(const void* u, const void*, int a, int b) {
    return static_cast<const int*>(u)[a] <= static_cast<const int*>(u)[b];
}
bool keys_below(const void* u, const void*, int a, int b) {
    return static_cast<const int*>(u)[a] < static_cast<const int*>(u)[b];
}
bool never(const void*, const void*, int, int) { return false; }
// With an answer that never changes, a scan that relied on the comparator to stop it would run
// past the range; the guard entries would show it.
bool always(const void*, const void*, int, int) { return true; }
// Swaps the same two places in both arrays; the later check that v is ten times u depends on it.
void swap_keys(void* u, void* v, int a, int b) {
    std::swap(static_cast<int*>(u)[a], static_cast<int*>(u)[b]);
    std::swap(static_cast<int*>(v)[a], static_cast<int*>(v)[b]);
}

// The bounds are inclusive and start at 1, between the guards. For {2, 1}, u is {-99, 2, 1, 99}
// and the range 1 to 2, giving {-99, 1, 2, 99}. An empty input gives 1 to 0, which must do
// nothing.
TEST(CallbackSort, SortsWithAnyComparatorInsideItsRange) {
    const std::vector<int> inputs[] = {{}, {1}, {2, 1}, {3, 3, 3, 3}, {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
                                       {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
    for (const auto& input : inputs) {
        for (auto compare : {keys_at_most, keys_below}) {
            // One guard entry each side: the sort must leave them alone.
            std::vector<int> u{-99};
            u.insert(u.end(), input.begin(), input.end());
            u.push_back(99);
            std::vector<int> v(u.size());
            for (size_t i = 0; i < v.size(); ++i) v[i] = u[i] * 10;
            // Both hooks are globals that the sort reads, so they must be set before the call.
            sort_compare_hook = compare;
            sort_swap_hook = swap_keys;
            sort_with_callbacks(u.data(), v.data(), 1, static_cast<int>(input.size()));
            std::vector<int> expected = input;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(std::vector<int>(u.begin() + 1, u.end() - 1), expected);
            EXPECT_EQ(u.front(), -99);
            EXPECT_EQ(u.back(), 99);
            for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], u[i] * 10); // the arrays move together
        }
    }
    // Comparators that are no order at all still end, inside the range.
    std::vector<int> u{-99, 4, 2, 7, 1, 99}, v(6);
    for (auto compare : {never, always}) {
        sort_compare_hook = compare;
        sort_swap_hook = swap_keys;
        sort_with_callbacks(u.data(), v.data(), 1, 4);
        EXPECT_EQ(u.front(), -99);
        EXPECT_EQ(u.back(), 99);
    }
}

}  // namespace
