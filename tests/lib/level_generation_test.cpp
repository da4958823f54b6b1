// Levels made from the shipped data: a thousand dungeon levels over seeds
// and depths are walled in, the player starts on open ground and can walk to
// a way on, and every monster and object has a grid of its own; quest maps,
// the arena and the surface; and the driver's retries, which end at a plain
// level however stingy the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/level_feeling.h"

#include "data/info_init.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/saved_game.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/temp_tree.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/new_level.h"
#include "world/grid_directions.h"
#include "world/level_state.h"

namespace {

// Makes levels from fixed seeds and checks the result by walking the grid and the monster and
// object lists. frame_fault and crowding_fault return the first thing wrong as text, empty for a
// sound level, so that a loop over a thousand levels can report seed and depth with it.
// player_reaches floods the level from the player's grid. The fixture's make_level empties the
// lists, seeds the generator and asks for a level; at depth 0 the player's quest and arena fields
// decide what is built. The tables that generation changes are put back after each test.
constexpr race_flag pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag kill_wall = race_flag_named("KILL_WALL");

// What the player crosses on foot: open ground, doors, rubble and trees.
bool walkable(uint8_t f) {
    // Doors, rubble and trees are let through even where wall_like calls them walls. The range
    // takes in every feature numbered from the closed door to rubble, so it depends on the order
    // of the feature codes.
    return !wall_like(f) || (f >= feature_closed_door && f <= feature_rubble) || f == feature_trees;
}

// Whether the player can walk from the start to a grid of either feature.
bool player_reaches(uint8_t a, uint8_t b) {
    // A breadth-first flood. The vector serves as the queue: entries are never removed, and the
    // index i runs after the growing end until no new grid turns up.
    std::vector<char> seen(level_height * level_width, 0);
    std::vector<std::pair<int, int>> queue{{player_row, player_col}};
    seen[player_row * level_width + player_col] = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
        // A copy, not a reference, because push_back below may move the vector's storage.
        const auto [y, x] = queue[i];
        const uint8_t f = cave_rows[y][x].cell_feature;
        // A grid is tested when its turn comes, so the wanted feature must be walkable itself to
        // be found. The start counts too.
        if (f == a || f == b) return true;
        // All eight neighbours are tried, so the player may slip diagonally between two walls.
        for (int d = 0; d < 8; ++d) {
            const int ny = y + neighbour_dy[d], nx = x + neighbour_dx[d];
            // The bounds are tested first, since the index into seen and the grid row are valid
            // just for grids of the level.
            if (!grid_in_level(ny, nx) || seen[ny * level_width + nx]) continue;
            if (!walkable(cave_rows[ny][nx].cell_feature)) continue;
            // Marked when queued, not when visited, so no grid enters the queue twice.
            seen[ny * level_width + nx] = 1;
            queue.push_back({ny, nx});
        }
    }
    return false;
}

// A grid adds at most 1, even when both arguments are the same feature.
int count_features(uint8_t a, uint8_t b) {
    int n = 0;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) n += cave_rows[y][x].cell_feature == a || cave_rows[y][x].cell_feature == b;
    return n;
}

std::string at(int y, int x) { return " at " + std::to_string(y) + "," + std::to_string(x); }

// The first fault of the level's frame: its border and the player's start.
std::string frame_fault() {
    // Goes over the whole level, but faults only the outermost grids, each of which must be
    // permanent rock.
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x)
            if (!grid_inside_border(y, x) && cave_rows[y][x].cell_feature != feature_permanent)
                return "border open" + at(y, x);
    const grid_cell& start = cave_rows[player_row][player_col];
    if (!grid_inside_border(player_row, player_col) || !walkable(start.cell_feature) || start.cell_monster != 0)
        return "player on a bad grid" + at(player_row, player_col);
    return "";
}

// The first monster or object that shares a grid it may not, or stands
// where it may not.
std::string crowding_fault() {
    // Compares lists and grid from both sides. Each live monster must be named by its own grid and
    // each grid must name a live monster; likewise for piles and the objects on the floor. The two
    // pairs of totals at the end catch what the single checks cannot, such as an object that no
    // pile reaches.
    int live = 0;
    for (int i = 1; i < monster_high_water; ++i) {
        const monster_record& m = monster_list[i];
        // A race of 0 marks a free slot below the high-water mark.
        if (m.race == 0) continue;
        ++live;
        // Must come before the grid is read, as the monster's position is used as an index.
        if (!grid_inside_border(m.row, m.column)) return "monster outside" + at(m.row, m.column);
        const grid_cell& g = cave_rows[m.row][m.column];
        if (g.cell_monster != i) return "monster not on its grid" + at(m.row, m.column);
        if (m.row == player_row && m.column == player_col) return "monster on the player";
        const race_info& race = race_info_array[m.race];
        // Trees are open to every monster; in other wall-like grids a monster needs one of the two
        // wall flags.
        if (wall_like(g.cell_feature) && g.cell_feature != feature_trees && !race_has(race, pass_wall) &&
            !race_has(race, kill_wall))
            return "monster in a wall" + at(m.row, m.column);
    }
    int on_grids = 0, piled = 0;
    for (int y = 0; y < level_height; ++y) {
        for (int x = 0; x < level_width; ++x) {
            const grid_cell& g = cave_rows[y][x];
            if (g.cell_monster != 0) {
                ++on_grids;
                if (g.cell_monster >= monster_high_water || monster_list[g.cell_monster].race == 0)
                    return "grid names no monster" + at(y, x);
            }
            int steps = 0;
            // A pile is a chain through next_object that ends at 0. A chain that loops would never
            // end, so more steps than the list has slots counts as broken.
            for (int o = g.cell_object; o != 0; o = object_list[o].next_object) {
                if (o < 0 || o >= object_list_end || ++steps > object_list_capacity) return "broken pile" + at(y, x);
                const object_record& object = object_list[o];
                // A floor object must know its own grid and have no holder. A non-zero holder
                // would mean that it is not lying on the floor.
                if (object.kind == 0 || object.row != y || object.column != x || object.holder != 0)
                    return "pile holds a stranger" + at(y, x);
                // Unlike for monsters, there is no exception for trees here.
                if (wall_like(g.cell_feature)) return "object in a wall" + at(y, x);
                ++piled;
            }
        }
    }
    // Each live monster was found on its own grid above, so a higher count on the grids means that
    // one monster is named by two of them.
    if (on_grids != live) return "monsters and grids disagree";
    int lying = 0;
    for (int o = 1; o < object_list_end; ++o)
        if (object_list[o].kind != 0 && object_list[o].holder == 0) ++lying;
    // An object with no holder claims to lie on the floor. If fewer are found through the piles,
    // one of them can never be seen or picked up.
    if (lying != piled) return "an object lies on no pile";
    return "";
}

// Keeps what generation may change: sizes, position, options, the random state and the limits of
// races. A unique placed on one level could otherwise be missing from the levels of the next test.
struct ShippedLevels : ::testing::Test {
    static void SetUpTestSuite() {
        started_lib::get();
        // The session reads the vault templates before the first level.
        if (!vault_info_array) {
            ASSERT_EQ(init_vault_info(), 0);
        }
    }
    saved_globals level{player,         level_height,       level_width,   player_row,    player_col,
                        current_depth,  generation_depth,   monster_making_level, object_making_level,
                        level_ready,    game_turn,          level_start_turn, edit_dir};
    // The two capacities are kept as well, since one test lowers them to make the lists overflow.
    saved_globals lists{monster_high_water, live_monster_count, breeder_count, object_list_end, object_count,
                        object_list_capacity, monster_list_capacity};
    saved_globals options{auto_scum, ironman_autoscum, cheat_room, cheat_hear, cheat_peek, cheat_xtra,
                          ironman_downward, view_perma_grids};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    saved_messages messages;
    // The levels made here mark artifacts and kinds, fill the lists and the
    // grid: the games of the tests after start from the lib as it was.
    saved_game game;
    std::vector<uint8_t> max_alive_kept;
    std::vector<quest_record> quests_kept;
    int guardian = 0; // the unique race guarding random quest 40

    void SetUp() override {
        ASSERT_NE(monster_list, nullptr);
        ASSERT_NE(quest_list, nullptr);
        ASSERT_GT(quest_count, 44);
        // Copied before the limits are reset on the next line; otherwise TearDown would put back
        // the reset values.
        for (int r = 0; r < race_info_count; ++r) max_alive_kept.push_back(race_info_array[r].max_alive);
        set_race_limits_as_birth_does();
        quests_kept.assign(quest_list, quest_list + quest_count);
        player = player_record{};
        player.level = 20;
        lcg_mode = 0;
        // Every option that repeats levels or adds messages starts off. A test turns on what it
        // needs, and the tests that expect no message depend on this.
        auto_scum = ironman_autoscum = cheat_room = cheat_hear = cheat_peek = cheat_xtra = ironman_downward = 0;
        // Random quest 40 (depth 6) guarded by a shallow unique.
        read_quests_as_birth_does();
        // Stops at the first unique of level 4 to 10 that is not bound to the wilderness, so that
        // it suits the quest at depth 6.
        for (int r = 1; r < race_info_count && guardian == 0; ++r) {
            const race_info& info = race_info_array[r];
            if (race_has(info, race_unique) && info.level >= 4 && info.level <= 10 && !race_has(info, race_wild_only))
                guardian = r;
        }
        ASSERT_NE(guardian, 0);
        // Has to follow the reading of the quests, which would otherwise overwrite the chosen race
        // and status.
        quest_list[40].race = static_cast<int16_t>(guardian);
        quest_list[40].status = quest_status_taken;
        clear_level_objects();
        clear_monster_list();
        // Drops the messages of the set-up, so that a test reads just those of its own levels.
        started_lib::get().take_messages();
    }
    void TearDown() override {
        clear_level_objects();
        clear_monster_list();
        apply_race_filters(nullptr, nullptr);
        for (int r = 0; r < race_info_count; ++r) race_info_array[r].max_alive = max_alive_kept[r];
        std::copy(quests_kept.begin(), quests_kept.end(), quest_list);
        started_lib::get().take_messages();
    }

    // The level for the depth from the seed, as the session asks for it.
    void make_level(uint32_t seed, int depth) {
        // Objects and monsters of the level before are removed first, and the seed is set last
        // before generation, so nothing else draws random numbers in between.
        clear_level_objects();
        clear_monster_list();
        seed_random(seed);
        current_depth = static_cast<int16_t>(depth);
        generate_new_level();
    }

    int messages_saying(const char* text) {
        // Taking the messages also removes them, so this can be asked once per level and answers
        // for all made since the last call. The text must match in full.
        const std::vector<std::string> shown = started_lib::get().take_messages();
        return static_cast<int>(std::count(shown.begin(), shown.end(), std::string(text)));
    }
};

TEST_F(ShippedLevels, AThousandLevelsAreWalledInReachableAndUncrowded) {
    int faults = 0;
    for (int i = 0; i < 1000; ++i) {
        // Depth 38 is the first fixed quest's level every other time.
        quest_list[1].status = i % 2 ? quest_status_taken : 0;
        // Runs through depths 1 to 39 again and again: i = 0 gives 1, i = 38 gives 39 and i = 39
        // gives 1 once more.
        const int depth = 1 + i % 39;
        make_level(static_cast<uint32_t>(i) * 7919u + 11u, depth);
        std::string fault = frame_fault();
        if (fault.empty()) fault = crowding_fault();
        if (fault.empty() && (level_height != 44 || level_width != 132)) fault = "not a dungeon level";
        if (fault.empty()) {
            // A way down is expected unless this is the deepest level or a quest is set here.
            // Where none is expected there must be no stairs or shaft down at all, and the way up
            // has to be in reach instead.
            const bool way_down = depth < deepest_dungeon_level && (depth <= 1 || level_quest_index(depth) == 0);
            if (way_down && !player_reaches(feature_down_stairs, feature_down_shaft)) fault = "no way down in reach";
            if (!way_down && !player_reaches(feature_up_stairs, feature_up_shaft)) fault = "no way up in reach";
            if (!way_down && count_features(feature_down_stairs, feature_down_shaft) != 0) fault = "a way down";
            // A way up must exist on each level, but its reach is checked only where it is the
            // sole way on.
            if (count_features(feature_up_stairs, feature_up_shaft) == 0) fault = "no way up";
        }
        // Each faulty level is counted, but only the first five are printed, so a general failure
        // does not flood the output.
        if (!fault.empty() && ++faults <= 5) ADD_FAILURE() << "level " << i << " at depth " << depth << ": " << fault;
    }
    EXPECT_EQ(faults, 0);
}

// At the depths of cave and lake levels: every level is walled in, reachable
// and uncrowded, and caves, lakes, destroyed levels and vaults all turn up.
TEST_F(ShippedLevels, CaveLakeAndVaultLevelsAreWalledInReachableAndUncrowded) {
    int caves = 0, lakes = 0, destroyed = 0, vaults = 0, faults = 0;
    for (int i = 0; i < 600; ++i) {
        quest_list[1].status = i % 2 ? quest_status_taken : 0;
        const int depth = 30 + i % 10;
        make_level(static_cast<uint32_t>(i) * 104729u + 3u, depth);
        // Still describes the level just made, so it tells which kind of level this was without
        // guessing from the grid.
        const generation_state& g = *generation_state_ptr;
        caves += g.cave;
        lakes += g.lake_type != 0;
        destroyed += g.destroyed;
        bool vault = false;
        // Looks for a single grid marked as part of a vault; both loops stop at the first one.
        for (int y = 0; y < level_height && !vault; ++y)
            for (int x = 0; x < level_width && !vault; ++x) vault = cave_rows[y][x].cell_info & grid_in_vault;
        vaults += vault;
        std::string fault = frame_fault();
        if (fault.empty()) fault = crowding_fault();
        if (fault.empty()) {
            const bool way_down = depth < deepest_dungeon_level && level_quest_index(depth) == 0;
            if (way_down && !player_reaches(feature_down_stairs, feature_down_shaft)) fault = "no way down in reach";
            if (!way_down && !player_reaches(feature_up_stairs, feature_up_shaft)) fault = "no way up in reach";
        }
        if (!fault.empty() && ++faults <= 5) ADD_FAILURE() << "level " << i << " at depth " << depth << ": " << fault;
    }
    EXPECT_EQ(faults, 0);
    // Without these lower bounds the test would pass even if no cave, lake, destroyed level or
    // vault were ever made. They are set low, as the seeds are fixed but the share of each kind is
    // not.
    EXPECT_GT(caves, 5);
    EXPECT_GT(lakes, 5);
    EXPECT_GT(destroyed, 5);
    EXPECT_GT(vaults, 30);
}

// Depth 6 is the level of random quest 40, whose guardian SetUp chose. Exactly one must be there
// for each seed, with no way down that the player could take.
TEST_F(ShippedLevels, QuestMonstersGuardTheirLevelFarFromTheStart) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        make_level(seed, 6);
        int guardians = 0;
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race == guardian) ++guardians;
        EXPECT_EQ(guardians, 1) << seed;
        EXPECT_FALSE(player_reaches(feature_down_stairs, feature_down_shaft)) << seed; // a quest level
    }
    // A guardian already at its limit finishes the quest instead.
    race_info_array[guardian].max_alive = 0;
    make_level(99, 6);
    EXPECT_EQ(quest_list[40].status, 4);
}

TEST_F(ShippedLevels, QuestMapsAreWalledInWithTheirExitInReach) {
    for (int q = 3; q <= 9; ++q) {
        // The quest index, not the depth, selects the map. make_level passes 0, and generation
        // must then set the depth to the quest's own level.
        player.current_quest_index = static_cast<int16_t>(q);
        quest_list[q].status = quest_status_taken;
        make_level(static_cast<uint32_t>(q), 0);
        EXPECT_EQ(current_depth, quest_list[q].level) << q;
        EXPECT_EQ(frame_fault(), "") << q;
        EXPECT_EQ(crowding_fault(), "") << q;
        // The exit is a single feature, so it is passed for both arguments.
        EXPECT_TRUE(player_reaches(feature_quest_exit, feature_quest_exit)) << q;
        EXPECT_TRUE(level_ready);
    }
    // One check for all seven maps: reading any of them must not have produced a message.
    EXPECT_EQ(started_lib::get().take_messages(), std::vector<std::string>{});
}

// A quest file whose map is taller than the grid, in a folder of its own.
TEST_F(ShippedLevels, AQuestMapTallerThanTheGridIsRefusedByFileAndLine) {
    temp_tree tree;
    std::string map = "F:#:63\nF:.:1\n?:[EQU $QUEST_NUMBER 3]\n";
    for (int row = 0; row < 70; ++row) map += "D:#..#\n";
    map += "P:2:2\n";
    // edit_dir is one of the saved globals, so pointing it at the temporary folder lasts for this
    // test alone.
    tree.use_folder(edit_dir, "edit");
    tree.write("edit/q_info.txt", map);
    player.current_quest_index = 3;
    quest_list[3].level = 5;
    make_level(5, 0);
    const std::vector<std::string> shown = started_lib::get().take_messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front().find("line 70 of 'q_info.txt'"), std::string::npos) << shown.front();
    // The plain level instead, with its way back up.
    EXPECT_EQ(frame_fault(), "");
    EXPECT_TRUE(player_reaches(feature_up_stairs, feature_up_stairs));
    EXPECT_FALSE(player_reaches(feature_down_stairs, feature_down_stairs));
}

// The progress picks the opponent. Values past the last one, below zero or far out of range must
// give an empty arena and not a read outside the table; race 0 stands for no opponent expected.
TEST_F(ShippedLevels, TheArenaHoldsTheNextOpponent) {
    struct { int progress, race; } cases[] = {{0, 30}, {5, 149}, {28, 641}, {29, 0}, {30, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        player.in_arena = 1;
        player.arena_progress = static_cast<int16_t>(c.progress);
        // As when a game saved in the arena is loaded: no level, no size yet.
        level_height = level_width = 0;
        // The size was set to 0 before, so the checks below prove that the arena sets it by
        // itself.
        make_level(7, 0);
        EXPECT_EQ(level_height, 66);
        EXPECT_EQ(level_width, 198);
        EXPECT_EQ(player_row, 29);
        // Column 99 is the middle of the 198 columns. A building entrance lies on the grid above
        // the player, and the opponent waits five rows below.
        EXPECT_EQ(player_col, 99);
        EXPECT_EQ(cave_rows[28][99].cell_feature, feature_building_first + 2);
        const int m = cave_rows[34][99].cell_monster;
        if (c.race == 0) {
            EXPECT_EQ(m, 0) << c.progress;
        } else {
            ASSERT_NE(m, 0) << c.progress << " race " << c.race;
            EXPECT_EQ(monster_list[m].race, c.race);
            // The opponent has to be awake from the start.
            EXPECT_EQ(monster_list[m].sleep, 0);
        }
        EXPECT_EQ(crowding_fault(), "");
    }
}

TEST_F(ShippedLevels, TheArenaFloorIsLitByDayOnly) {
    view_perma_grids = 1;
    player.in_arena = 1;
    // The light changes every 50000 turns: 49999 is the last turn of the first day, 50000 the
    // first of the night, and at 100000 the next day begins.
    struct { uint32_t turn; bool lit; } cases[] = {{49999, true}, {50000, false}, {100000, true}};
    for (const auto& c : cases) {
        game_turn = c.turn;
        make_level(3, 0);
        EXPECT_EQ((cave_rows[33][99].cell_info & grid_glowing) != 0, c.lit) << c.turn;
        // With view_perma_grids on, the player also remembers the floor while it is lit, so both
        // flags follow the same rule.
        EXPECT_EQ((cave_rows[33][99].cell_info & grid_memorised) != 0, c.lit) << c.turn;
        EXPECT_TRUE(cave_rows[10][10].cell_info & grid_glowing);
    }
}

TEST_F(ShippedLevels, TheSurfaceHasItsOwnSizeAndAWayDown) {
    make_level(1, 0);
    EXPECT_EQ(level_height, 66);
    EXPECT_EQ(level_width, 198);
    EXPECT_EQ(frame_fault(), "");
    EXPECT_TRUE(player_reaches(feature_down_stairs, feature_down_stairs));
    // The smaller size must be set again after the surface, as both sizes are kept in the same
    // shared variables.
    make_level(1, 1);
    EXPECT_EQ(level_height, 44);
    EXPECT_EQ(level_width, 132);
}

TEST_F(ShippedLevels, SpecialValuesOfGridsSurviveTheWipe) {
    cave_rows[20][40].cell_special = 7;
    make_level(1, 3);
    EXPECT_EQ(cave_rows[20][40].cell_special, 7);
    // Put back by hand because, as just shown, making a new level would not clear it.
    cave_rows[20][40].cell_special = 0;
}

// A level that feels boring to auto-scumming (at depth 5 the dullest
// feeling, 10) is made again, a hundred times at most, so a level kept
// before the hundredth retry is never boring; shallower levels and quest
// levels are kept as they come.
TEST_F(ShippedLevels, BoringLevelsAreRetriedAHundredTimesAtMost) {
    auto_scum = 1;
    // Makes the generator report each retry; the test counts those messages.
    cheat_room = 1;
    int retried = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        make_level(seed, 5);
        const int retries = messages_saying("生成やり直し(退屈な階)");
        EXPECT_LE(retries, 100) << seed;
        // Fewer than a hundred retries means that the level was kept on its merits, so its feeling
        // must be below 10. After the hundredth it is kept whatever it feels like, and nothing can
        // be said.
        if (retries < 100) {
            EXPECT_LT(compute_level_danger_feeling(), 10) << seed;
        }
        EXPECT_TRUE(level_ready);
        retried += retries;
    }
    // At least one retry must occur over the twelve seeds, or the limit above would be tested by
    // nothing.
    EXPECT_GT(retried, 0);

    // The first case is one level too shallow for auto-scumming. The second has the right depth,
    // but the player is on quest 3.
    struct { int depth, quest; } kept[] = {{4, 0}, {5, 3}};
    for (const auto& c : kept) {
        player.current_quest_index = static_cast<int16_t>(c.quest);
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            make_level(seed, c.depth);
            EXPECT_EQ(messages_saying("生成やり直し(退屈な階)"), 0) << c.depth;
            EXPECT_TRUE(level_ready);
        }
    }
}

TEST_F(ShippedLevels, FullListsAreRetriedUntilThePlainLevel) {
    cheat_room = 1;
    // Each case names the capacity to lower and the message that its overflow must give.
    struct { uint16_t* capacity; const char* retry; } cases[] = {
        {&object_list_capacity, "生成やり直し(アイテムが多すぎる)"},
        {&monster_list_capacity, "生成やり直し(モンスターが多すぎる)"},
    };
    for (const auto& c : cases) {
        // The capacity is lowered to 1 for this one level. Slot 0 is never used, so not a single
        // object or monster fits and every ordinary try fails.
        const uint16_t kept = *c.capacity;
        *c.capacity = 1;
        make_level(1, 12);
        *c.capacity = kept;
        const std::vector<std::string> shown = started_lib::get().take_messages();
        // One message for each failed try, then a last one saying that a plain level was made.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(c.retry)), generation_try_limit);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "200回生成に失敗したので、単純な階を作った。");
        EXPECT_EQ(frame_fault(), "");
        // No quest stands in the way at depth 12, so the plain level must offer both ways.
        EXPECT_TRUE(player_reaches(feature_down_stairs, feature_down_stairs));
        EXPECT_TRUE(player_reaches(feature_up_stairs, feature_up_stairs));
        EXPECT_TRUE(level_ready);
    }
}

}  // namespace
