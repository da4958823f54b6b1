/*
 * Checks the dispatcher that turns pending bits in the player's notice, update, redraw and window
 * words into calls of routines. The real tables are first compared with the expected rows. Copies
 * of them, whose routines only record their position, then go through carry_out_pending_rows to
 * show order, waiting and bits set during a pass. The later tests call the real apply functions on
 * a small level and on headless terminals. The recorders share file-level state, which the fixture
 * clears and its run method prepares before each pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "autopick/auto_destroy.h"
#include "data/quests.h"
#include "foundation/shared_flags.h"
#include "monsters/monster_visibility.h"
#include "objects/pack.h"
#include "player/derived_maxima.h"
#include "player/pending_work.h"
#include "player/player_bonuses.h"
#include "player/side_panel.h"
#include "player_fixture.h"
#include "screens/character_sheet.h"
#include "support/fixture_level.h"
#include "world/field_of_view.h"
#include "world/light_areas.h"
#include "world/map_drawing.h"
#include "world/noise_flow.h"

namespace {

// The row a table should have at the same position. A row that needs the screen keeps its bit
// while it has to wait, and also_clears names bits of other rows that are dropped when this one
// runs.
struct expected_row {
    uint32_t bit;
    void (*routine)();
    bool needs_screen;
    uint32_t also_clears;
};

// The bit 0x400, the equipment glyph row, is not among these, so that row is still drawn
// separately after the side panel.
constexpr uint32_t side_panel_lines = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 |
                                      0x800 | 0x8000;
// The bit 0x8000 is in this mask and in the side panel's. Its own row stands before the status
// line's, so with no side panel pending the timed-state line is drawn by itself first, and this
// mask cannot drop it.
constexpr uint32_t status_fields = 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x100000 | 0x200000 | 0x400000;

// Position decides the order, not the value of the bit: marked items are destroyed before stacks
// are merged, and sorting comes last so that it works on what the other two left.
const std::vector<expected_row> notice_order = {
    {0x4, destroy_marked_items, false, 0},
    {0x1, merge_pack_stacks, false, 0},
    {0x2, sort_pack, false, 0},
};
// The five calculations that do not need the screen come first. The bonuses lead, so a later
// calculation they ask for can still run in the same pass.
const std::vector<expected_row> update_order = {
    {0x1, compute_player_bonuses, false, 0},
    {0x2, compute_light_radius, false, 0},
    {0x10, compute_max_hit_points, false, 0},
    {0x20, compute_max_mana, false, 0},
    {0x40, compute_learnable_spells, false, 0},
    {0x20000, redraw_light_grids, true, 0},
    {0x10000, clear_view_and_redraw, true, 0},
    {0x100000, recompute_field_of_view, true, 0},
    {0x200000, recompute_player_light_area, true, 0},
    {0x10000000, recompute_flow_costs, true, 0},
    {0x2000000, refresh_monsters_with_distances, true, 0},
    {0x400000, recompute_monster_light_area, true, 0},
    {0x1000000, refresh_monsters_in_place, true, 0},
};
// The wipe and the map come before what is drawn over them. A row that covers others has to stand
// before them, or the parts would already be drawn by the time their bits are dropped.
const std::vector<expected_row> redraw_order = {
    {0x8000000, wipe_main_screen, true, 0},
    {0x4000000, redraw_map, true, 0},
    {0x2000000, draw_side_panel_and_time, true, side_panel_lines},
    {0x400, draw_equipment_glyph_row, true, 0},
    {0x1, draw_race_and_class, true, 0},
    {0x2, draw_title_line, true, 0},
    {0x4, draw_level_line, true, 0},
    {0x8, draw_experience_line, true, 0},
    {0x10, draw_all_stat_lines, true, 0},
    {0x8000, draw_timed_state_line, true, 0},
    {0x20, draw_armour_line, true, 0},
    {0x40, draw_hit_point_line, true, 0},
    {0x80, draw_mana_line, true, 0},
    {0x100, draw_gold_line, true, 0},
    {0x200, draw_depth_field, true, 0},
    {0x800, draw_monster_health_bar, true, 0},
    {0x1000000, draw_status_line, true, status_fields},
    {0x1000, draw_cut_field, true, 0},
    {0x2000, draw_stun_field, true, 0},
    {0x4000, draw_hunger_field, true, 0},
    {0x100000, draw_state_field, true, 0},
    {0x200000, draw_speed_field, true, 0},
    {0x400000, draw_study_field, true, 0},
};
// No row here needs the main screen, so sub-windows are refreshed even while it is borrowed.
const std::vector<expected_row> window_order = {
    {0x1, refresh_pack_windows, false, 0},
    {0x2, refresh_equipment_windows, false, 0},
    {0x4, refresh_spell_windows, false, 0},
    {0x8, refresh_character_sheet_windows, false, 0},
    {0x10, refresh_character_abilities_windows, false, 0},
    {0x40, refresh_message_windows, false, 0},
    {0x80, refresh_overhead_windows, false, 0},
    {0x400, refresh_dungeon_windows, false, 0},
    {0x100, refresh_monster_recall_windows, false, 0},
    {0x200, refresh_object_recall_windows, false, 0},
    {0x1000, refresh_floor_item_windows, false, 0},
};

void expect_rows(const pending_work_row* rows, int count, const std::vector<expected_row>& expected) {
    // A wrong count ends the comparison here, before the loop could index past the expected rows.
    ASSERT_EQ(size_t(count), expected.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << " bit 0x" << std::hex << expected[i].bit);
        EXPECT_EQ(rows[i].bit, expected[i].bit);
        // The addresses of the real routines are compared, so two swapped routines fail even when
        // their bits and flags are right.
        EXPECT_EQ(rows[i].routine, expected[i].routine);
        EXPECT_EQ(rows[i].needs_screen, expected[i].needs_screen);
        EXPECT_EQ(rows[i].also_clears, expected[i].also_clears);
    }
}

TEST(PendingWorkRows, EachWordRunsItsRoutinesInTheFixedOrder) {
    expect_rows(notice_work_rows, notice_work_row_count, notice_order);
    expect_rows(update_work_rows, update_work_row_count, update_order);
    expect_rows(redraw_work_rows, redraw_work_row_count, redraw_order);
    expect_rows(window_work_rows, window_work_row_count, window_order);
}

// A copy of a word's rows whose routines record which row ran (by its
// position in the real table) and may set bits of the word as they run.
std::vector<int> calls;
// With this a test imitates a routine that asks for more work while the dispatcher is still going
// through the rows.
std::map<int, uint32_t> sets_when_run; // row -> bits its routine sets
// The word being carried out, set by run before each pass, since a recorder takes no arguments and
// could not know it otherwise.
uint32_t* recorded_word = nullptr;

// A table row holds a plain function pointer without arguments, so the row number has to be part
// of the function itself. Each number makes its own function.
template <int I>
void record() {
    calls.push_back(I);
    // The bits go straight into the word the dispatcher is working through, as a real routine's
    // requests would.
    if (auto it = sets_when_run.find(I); it != sets_when_run.end()) *recorded_word |= it->second;
}

// Everything but the routine is copied from the real row, so order, gates and covered bits are
// those of the game. The index sequence supplies one recorder for each position from 0 to N - 1.
template <int N, int... I>
std::array<pending_work_row, N> recorders_for(const pending_work_row (&rows)[N], std::integer_sequence<int, I...>) {
    return {{{rows[I].bit, rows[I].also_clears, rows[I].needs_screen, record<I>}...}};
}
template <int N>
std::array<pending_work_row, N> recorders_for(const pending_work_row (&rows)[N]) {
    return recorders_for(rows, std::make_integer_sequence<int, N>{});
}

// The recorders' state is global and would carry over from one test to the next, so it is emptied
// here.
struct PendingWork : PlayerTest {
    void SetUp() override {
        PlayerTest::SetUp();
        calls.clear();
        sets_when_run.clear();
    }
    // The word is taken by reference so that the caller can look afterwards at the bits still
    // pending. The calls are cleared first, so the result holds this pass alone.
    template <size_t N>
    std::vector<int> run(uint32_t& word, const std::array<pending_work_row, N>& rows) {
        calls.clear();
        recorded_word = &word;
        carry_out_pending_rows(word, rows.data(), int(N));
        return calls;
    }
};

TEST_F(PendingWork, RoutinesRunInRowOrderWhateverOrderTheirBitsWereSet) {
    screen_borrowed = 0;
    const auto rows = recorders_for(update_work_rows);
    // Hit points are asked for before bonuses, yet row 0 runs before row 2.
    player.update_flags = update_hit_points;
    player.update_flags |= update_bonuses;
    EXPECT_EQ(run(player.update_flags, rows), (std::vector<int>{0, 2}));

    // The bits are set from the last row to the first, and all 13 rows still run from first to
    // last.
    for (int i = update_work_row_count - 1; i >= 0; --i) player.update_flags |= update_work_rows[i].bit;
    EXPECT_EQ(run(player.update_flags, rows), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(player.update_flags, 0u);

    player.update_flags = 0;
    EXPECT_TRUE(run(player.update_flags, rows).empty());
}

// The bonus calculation runs at once, whatever holds the screen; the view,
// light, flow and monster updates wait, keeping their bits, until a game is
// under way and the screen is given back.
TEST_F(PendingWork, ScreenWorkWaitsForTheGameAndTheScreen) {
    const auto rows = recorders_for(update_work_rows);
    // The pair 0 and 0 shows that a free screen is not enough: a game must be under way as well.
    struct { uint8_t under_way, borrowed; bool screen; } gates[] = {{1, 1, false}, {0, 0, false}, {0, 3, false},
                                                                     {1, 0, true}};
    for (const auto& g : gates) {
        SCOPED_TRACE(testing::Message() << int(g.under_way) << " " << int(g.borrowed));
        game_under_way = g.under_way;
        screen_borrowed = g.borrowed;
        player.update_flags = update_view | update_bonuses | update_monsters;
        if (g.screen) {
            // Rows 7 and 12 are the view and the monsters in place, which waited in the other
            // cases.
            EXPECT_EQ(run(player.update_flags, rows), (std::vector<int>{0, 7, 12}));
            EXPECT_EQ(player.update_flags, 0u);
        } else {
            EXPECT_EQ(run(player.update_flags, rows), std::vector<int>{0});
            EXPECT_EQ(player.update_flags, update_view | update_monsters);
        }
    }

    const auto redraws = recorders_for(redraw_work_rows);
    screen_borrowed = 1;
    player.redraw_flags = redraw_map_area | redraw_hit_points | redraw_wipe;
    // Each redraw row needs the screen, so nothing runs and the whole word is kept. Once the
    // screen is free the same bits run as rows 0, 1 and 11.
    EXPECT_TRUE(run(player.redraw_flags, redraws).empty());
    EXPECT_EQ(player.redraw_flags, redraw_map_area | redraw_hit_points | redraw_wipe);
    screen_borrowed = 0;
    EXPECT_EQ(run(player.redraw_flags, redraws), (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(player.redraw_flags, 0u);
}

// A bit is cleared before its routine runs: a bit set again by a routine is
// kept; one of a later row runs in the same pass, one of an earlier row at
// the next call.
TEST_F(PendingWork, BitsSetByARoutineAreKept) {
    screen_borrowed = 0;
    const auto rows = recorders_for(update_work_rows);
    // Row 0 asks for mana, row 3, which is still ahead and runs in this pass. Row 3 asks for the
    // bonuses, already passed, and row 7 asks for itself, so those two bits remain for the next
    // call.
    sets_when_run[0] = update_mana;         // a later row
    sets_when_run[3] = update_bonuses;      // an earlier row
    sets_when_run[7] = update_view;         // its own row
    player.update_flags = update_bonuses | update_view;
    EXPECT_EQ(run(player.update_flags, rows), (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(player.update_flags, update_bonuses | update_view);
    sets_when_run.clear();
    EXPECT_EQ(run(player.update_flags, rows), (std::vector<int>{0, 7}));
    EXPECT_EQ(player.update_flags, 0u);
}

// The whole side panel covers its lines (and drops a pending timed-state
// line, which it does not draw); the status line covers its fields and
// draws the timed-state line itself.
TEST_F(PendingWork, ThePanelAndTheStatusLineCoverTheirParts) {
    screen_borrowed = 0;
    const auto rows = recorders_for(redraw_work_rows);
    // These are positions in the redraw table counted from 0, as the recorders report them.
    constexpr int side_panel = 2, timed_line = 9, level = 6, status_line = 16, cut = 17, map = 1;

    player.redraw_flags = redraw_side_panel | redraw_level | redraw_timed_states | redraw_map_area;
    // The level and timed-state bits are gone without their rows having run, because the side
    // panel dropped them. The map is not covered and runs first.
    EXPECT_EQ(run(player.redraw_flags, rows), (std::vector<int>{map, side_panel}));
    EXPECT_EQ(player.redraw_flags, 0u);

    player.redraw_flags = redraw_side_panel | redraw_timed_states | redraw_status_line | redraw_cut | redraw_level;
    // The side panel takes the level and the timed states, and the status line takes the cut.
    EXPECT_EQ(run(player.redraw_flags, rows), (std::vector<int>{side_panel, status_line}));

    // Without a covering row the same bits run their own rows, the timed states between the level
    // and the cut.
    player.redraw_flags = redraw_timed_states | redraw_cut | redraw_level;
    EXPECT_EQ(run(player.redraw_flags, rows), (std::vector<int>{level, timed_line, cut}));
}

// The real dispatcher on a level: the view waits for the screen while the
// bonus calculation runs at once.
TEST_F(PendingWork, TheViewIsWorkedOutOnceTheScreenReturns) {
    saved_globals level{level_height, level_width, player_row, player_col, current_depth, view_reduce_view};
    current_depth = 1;
    ASSERT_TRUE(draw_fixture_level({"#######",
                                    "#a.@..#",
                                    "#######"}));
    // This floor grid lies two columns from the player with nothing between, so a worked-out view
    // must include it.
    const fixture_position a = fixture_grid('a');
    player.update_flags = update_view | update_bonuses;
    apply_update_flags();
    // The fixture starts with the screen borrowed, so only the view bit is left after this call.
    EXPECT_EQ(player.update_flags, update_view);
    EXPECT_FALSE(cave_rows[a.row][a.col].cell_info & grid_in_view);

    screen_borrowed = 0;
    apply_update_flags();
    EXPECT_EQ(player.update_flags, 0u);
    EXPECT_TRUE(cave_rows[a.row][a.col].cell_info & grid_in_view);

    // Forgetting the view takes the mark off the grid, and nothing marks it again because no new
    // view was asked for.
    player.update_flags = update_forget_view;
    apply_update_flags();
    EXPECT_FALSE(cave_rows[a.row][a.col].cell_info & grid_in_view);
}

TEST_F(PendingWork, NoticesRunInTheirOrder) {
    const auto rows = recorders_for(notice_work_rows);
    // The bits are named in the reverse of the order in which their rows run.
    player.notice_flags = notice_reorder | notice_combine | notice_auto_destroy;
    EXPECT_EQ(run(player.notice_flags, rows), (std::vector<int>{0, 1, 2}));
}

TEST_F(PendingWork, ScreenWorkLeavesNoticesToTheGameLoop) {
    player.notice_flags = notice_combine | notice_reorder;
    player.update_flags = update_bonuses | update_view;
    player.redraw_flags = redraw_hit_points;
    player.window_flags = window_pack;
    // This call handles the update, redraw and window words but must not touch notices, which wait
    // for apply_notice_flags.
    apply_pending_screen_work();
    EXPECT_EQ(player.notice_flags, notice_combine | notice_reorder);
    EXPECT_EQ(player.update_flags, update_view); // the screen is borrowed
    EXPECT_EQ(player.redraw_flags, redraw_hit_points);
    EXPECT_EQ(player.window_flags, 0u); // no terminal shows the pack
    apply_notice_flags();
    EXPECT_EQ(player.notice_flags, 0u);
}

// Sub-windows: a content is drawn into every terminal that exists and shows
// it, in terminal order, the main window included; the terminal that was
// current is current again afterwards. A content no terminal shows is
// dropped.
struct SubWindows : PendingWork {
    headless_scope one{20, 5}, two{20, 5};
    // The drawing routine is passed as a plain function, so its counter has to be static. SetUp
    // resets it for each test.
    static inline int drawn = 0;

    void SetUp() override {
        PendingWork::SetUp();
        window_terms[0] = &main_window->term;
        window_terms[1] = &one->term;
        window_terms[2] = &two->term;
        term_make_current(&main_window->term);
        drawn = 0;
    }
    // Writes the number of earlier draws as one digit in the corner of the current terminal, so
    // the digits on the screens tell who was drawn and in what order. One digit is enough for ten
    // draws.
    static void mark() {
        char text[] = "0";
        text[0] = static_cast<char>('0' + drawn++);
        term_put_string_at(0, 0, -1, 1, text);
    }
};

TEST_F(SubWindows, AContentGoesToEachTerminalShowingItInOrder) {
    // Terminals 0 and 2 show messages, so they get 0 and 1, and terminal 1 between them stays
    // empty.
    subwindow_masks[0] = window_messages;
    subwindow_masks[1] = window_pack;
    subwindow_masks[2] = window_messages | window_pack;
    refresh_windows_showing(window_messages, mark);
    EXPECT_EQ(headless_row(main_window, 0), "0");
    EXPECT_EQ(headless_row(two, 0), "1");
    EXPECT_EQ(headless_row(one, 0), "");
    EXPECT_EQ(current_term, &main_window->term);

    // A window that is closed is passed over, whatever its mask says.
    window_terms[2] = nullptr;
    refresh_windows_showing(window_pack, mark);
    EXPECT_EQ(headless_row(one, 0), "2");
    // The closed terminal keeps its old digit, which shows that the second refresh did not reach
    // it.
    EXPECT_EQ(headless_row(two, 0), "1");
}

TEST_F(SubWindows, OnlyContentsSomeTerminalShowsAreRefreshed) {
    // Two masks that must do no harm: one includes a content without a routine, the other belongs
    // to a slot without a terminal.
    subwindow_masks[1] = window_overhead | window_snapshot; // nothing draws the snapshot
    subwindow_masks[3] = window_messages;                   // no such window
    headless_clear_log(one);
    headless_clear_log(two);
    player.window_flags = window_messages | window_overhead | window_snapshot;
    apply_window_flags();
    EXPECT_EQ(player.window_flags, 0u);
    // Making a terminal current leaves an activate entry in its log, which shows that it was
    // chosen for drawing even when the picture itself is not checked.
    EXPECT_NE(headless_log(one, false).find("activate 1"), std::string::npos);
    EXPECT_EQ(headless_log(two, false).find("activate"), std::string::npos);
    EXPECT_EQ(current_term, &main_window->term);

    // A terminal showing only the abilities page is not drawn for the sheet.
    subwindow_masks[1] = window_character_abilities;
    headless_clear_log(one);
    player.window_flags = window_character;
    apply_window_flags();
    EXPECT_EQ(headless_log(one, false).find("activate"), std::string::npos);
    player.window_flags = window_character_abilities;
    apply_window_flags();
    EXPECT_NE(headless_log(one, false).find("activate 1"), std::string::npos);
}

TEST_F(PendingWork, RandomQuestsAreThoseTakenAmongTheLastFive) {
    saved_globals kept{quest_list, quest_count};
    // With 46 records the random quests are at indexes 40 to 44, so the taken ones at 39 and 45
    // lie just outside on either side.
    std::vector<quest_record> quests(46);
    quest_list = quests.data();
    quest_count = static_cast<uint16_t>(quests.size());
    EXPECT_EQ(count_random_quests(), 0);
    quests[1].status = quests[39].status = quests[45].status = 1; // not random quests
    quests[40].status = 1;
    // Status 3 counts as taken too, just as 1 does.
    quests[42].status = 3;
    quests[44].status = 1;
    EXPECT_EQ(count_random_quests(), 3);
    // Only indexes up to 42 are left, so 40 and 42 count and 44 does not, although its record is
    // still in memory.
    quest_count = 43; // a short quest list holds fewer
    EXPECT_EQ(count_random_quests(), 2);
    // With no list and a count of 0 the answer must be 0, without any record being read.
    quest_list = nullptr;
    quest_count = 0;
    EXPECT_EQ(count_random_quests(), 0);
}

} // namespace
