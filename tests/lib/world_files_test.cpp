// The shipped towns, wilderness and quests, read through the map language
// after a full start-up over lib/: every town has its stores and buildings and
// can be walked through, the wilderness is walled and its towns and roads
// agree, and every quest has its definition, its texts and a map that loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/buildings.h"
#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/files.h"
#include "foundation/sjis.h"
#include "lib/started_lib.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

// Towns 1 to 6, the ones drawn below and looked for on the wilderness map; start-up must give a
// town_count of at least 8.
constexpr int surface_towns = 6;

// Looked up at compile time. is_unique reads flags1 alone, so the assertion below stops the build
// if the flag ever moves to another word, where the same bit would mean something else.
constexpr flag_position unique_flag = find_flag_name(monster_flag_names, "UNIQUE");
static_assert(unique_flag.row == 0, "UNIQUE is in the first race flag word");

bool is_unique(int race) {
    return race_info_array[race].flags1 & (1u << unique_flag.bit);
}

// Bit 0x20 marks a blocking feature. 96 (0x60) carries that bit and is still walkable, so it has
// to be answered before the mask. Entrances such as 74 (0x4A) and 128 (0x80) lack the bit and
// pass.
bool is_passable(uint8_t feature) {
    if (feature == 96) return true;  // trees: slow, but walkable
    if (feature == 97) return false; // mountains
    return (feature & 0x20) == 0;
}

// Blanks the whole cave array, not just the part a map covers, because draw_town scans all of it
// and would count entrances left by the town before.
void clear_level() {
    for (int y = 0; y < cave_row_count; ++y)
        for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x] = grid_cell{};
}

// Grids reached by walking from (row, col) over passable grids.
std::set<std::pair<int, int>> walk_from(int row, int col, int height, int width) {
    // Flood fill in eight directions. A grid goes into seen before its feature is tested, so the
    // result also holds the blocked grids that border the walk; only passable ones are walked on
    // from. The start is taken without a test, and callers that care check it themselves.
    std::set<std::pair<int, int>> seen{{row, col}};
    std::vector<std::pair<int, int>> todo{{row, col}};
    while (!todo.empty()) {
        auto [y, x] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int ny = y + dy, nx = x + dx;
                if (ny < 0 || nx < 0 || ny >= height || nx >= width) continue;
                // The insert fails for a grid met before, the centre (dy and dx both 0) included,
                // so no grid is queued twice and the loop ends.
                if (!seen.insert({ny, nx}).second) continue;
                if (is_passable(cave_rows[ny][nx].cell_feature)) todo.push_back({ny, nx});
            }
    }
    return seen;
}

// What a drawn town shows. Keyed by feature, entrances holds one grid per kind, so its size counts
// different doors and not door grids.
struct town_view {
    std::map<int, std::pair<int, int>> entrances; // feature -> a grid
    int stairs = 0;
};

// Draws town t as a neighbour or the player's square is drawn.
town_view draw_town(int t, uint32_t mode) {
    // A fresh player record drops the arrival position of an earlier draw. The town index must be
    // set after that and before the map is read, since it is what tells the reader which town is
    // wanted. Quest statuses are not reset here: a caller sets them first to see the town in that
    // state.
    player = player_record{};
    player.current_town_index = static_cast<int16_t>(t);
    reset_buildings();
    clear_level();
    map_file_mode = mode;
    // A failed read is recorded but the view is still returned; the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    EXPECT_EQ(process_map_file("t_info.txt", 0, 0, 66, 198), 0) << "town " << t;
    town_view view;
    for (int y = 0; y < cave_row_count; ++y)
        for (int x = 0; x < cave_column_count; ++x) {
            int f = cave_rows[y][x].cell_feature;
            // Stores are features 74 to 82, building b is 128 + b, and 8 is a quest entrance.
            // emplace keeps the first grid in row order when a feature occurs more than once.
            if ((f >= 74 && f <= 82) || f >= 128 || f == 8) view.entrances.emplace(f, std::make_pair(y, x));
            if (f == 7) ++view.stairs;
        }
    return view;
}

// The W lines of w_info.txt, each handed to the wilderness parser as the map
// reader hands them, keeping the rows' text and the letters defined.
struct wilderness_file {
    std::set<char> defined;
    std::vector<std::string> rows;
    int start_x = 0, start_y = 0;

    // Parsing has side effects: it refills the global letter table, which letter() reads, and puts
    // the start square into the player record. The record is therefore saved, its start zeroed,
    // the result copied out and the old record put back. If the file cannot be opened the rows
    // stay empty, which the wilderness test's row count catches.
    wilderness_file() {
        std::string path = std::string(edit_dir) + "/w_info.txt";
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) return;
        const player_record kept = player;
        player.wilderness_x = player.wilderness_y = 0;
        char line[1024];
        // Handed to the parser by address for each line, so the position on the map carries over
        // from one D line to the next.
        int row = 0, col = 0;
        while (read_text_line(f, line, sizeof line) == text_line_read) {
            if (std::strncmp(line, "W:", 2) != 0) continue;
            // In "W:F:x" and "W:D:text" the payload begins at index 4. Letter, row and message
            // text are copied before the parser is given the buffer.
            if (line[2] == 'F') defined.insert(line[4]);
            if (line[2] == 'D') rows.push_back(line + 4);
            const std::string text = line;
            EXPECT_EQ(parse_wilderness_line(line, 0, wilderness_width, &row, &col), 0) << text;
        }
        std::fclose(f);
        start_x = player.wilderness_x;
        start_y = player.wilderness_y;
        player = kept;
    }

    // The cast keeps a byte of 0x80 or more from becoming a negative index where char is signed.
    static const wilderness_letter& letter(char c) { return wilderness_letter_table[static_cast<uint8_t>(c)]; }
};

// The road bits of each town's square.
std::map<int, int> town_roads() {
    // Parses the file afresh on each call. A town that is missing from the result reads as 0
    // through operator[], that is, as having no roads.
    std::map<int, int> roads;
    wilderness_file file;
    for (char c : file.defined)
        if (file.letter(c).town) roads[file.letter(c).town] = file.letter(c).roads;
    return roads;
}

// The tests share the globals of one started library, so TearDown clears the quest statuses, the
// player and the map mode that a test may have left behind, even one cut short by a failed ASSERT.
struct shipped_world : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    void TearDown() override {
        for (uint16_t q = 0; q < quest_count; ++q) quest_list[q].status = 0;
        player = player_record{};
        map_file_mode = 0;
    }
};

TEST_F(shipped_world, StartUpReadsEveryFileWithoutAReport) {
    started_lib& lib = started_lib::get();
    for (const std::string& r : lib.reports) ADD_FAILURE() << "start-up reported: " << r;
    EXPECT_EQ(headless_text_row(lib.screen_at_start, 23), std::string(20, ' ') + "[初期化終了]");
    // The maxima fit the towns and quests drawn here.
    EXPECT_GE(town_count, surface_towns + 2); // and the arcade's town after them
    // The quest tests index quest_list up to 44.
    EXPECT_GE(quest_count, 45);
}

// Each town is drawn twice: once without its map for the building records, then with the map for
// the grids. The second draw resets the buildings, so the numbers of the named ones are collected
// in between.
TEST_F(shipped_world, EachTownHasItsStoresBuildingsAndAWayToEveryDoor) {
    std::set<int> codes;
    int towns_with_stairs = 0;
    for (int t = 1; t <= surface_towns; ++t) {
        SCOPED_TRACE("town " + std::to_string(t));
        draw_town(t, map_mode_no_map);
        std::set<int> named;
        for (int b = 0; b < building_count; ++b) {
            const building_record& rec = building_list[b];
            if (!rec.name[0]) continue;
            named.insert(b);
            EXPECT_TRUE(rec.owner_name[0]) << b;
            int actions = 0;
            for (int a = 0; a < building_action_count; ++a) {
                if (!rec.action_letter[a]) continue;
                ++actions;
                EXPECT_GE(rec.action_code[a], 1);
                EXPECT_LE(rec.action_code[a], 38);
                // Gathered over all the towns: no single town needs every action, but the check at
                // the end wants each code from 1 to 38 somewhere.
                codes.insert(rec.action_code[a]);
                // The arena's exit opens building 2 of the town.
                if (rec.action_code[a] >= 8 && rec.action_code[a] <= 10) { EXPECT_EQ(b, 2); }
            }
            EXPECT_GT(actions, 0) << rec.name;
        }
        EXPECT_FALSE(named.empty());

        town_view view = draw_town(t, map_mode_player | map_mode_features_only);
        EXPECT_EQ(level_height, 66);
        EXPECT_EQ(level_width, 198);
        // draw_town began with a fresh record, so a position still at (0, 0) means the map set no
        // arrival. This is fatal because the walk below starts from there.
        ASSERT_FALSE(player.surface_row == 0 && player.surface_col == 0);
        // Every building with a record has an entrance and every entrance a record.
        for (int b : named) EXPECT_TRUE(view.entrances.count(128 + b)) << "building " << b;
        int stores = 0;
        for (auto& [f, grid] : view.entrances) {
            if (f >= 128) { EXPECT_TRUE(named.count(f - 128)) << "entrance " << f; }
            if (f >= 74 && f <= 82) ++stores;
        }
        // Counts different store features, since entrances has one entry for each; two doors of
        // the same store count once.
        EXPECT_GE(stores, 2);
        // Only town 1 has the home; it has every store and the dungeon stairs.
        EXPECT_EQ(view.entrances.count(81) != 0, t == home_town);
        if (t == 1) {
            for (int f = 74; f <= 82; ++f) EXPECT_TRUE(view.entrances.count(f)) << "store " << f - 74;
        }
        if (view.stairs) ++towns_with_stairs;
        // From the arrival every door and the edge of the square can be reached.
        auto reached = walk_from(player.surface_row, player.surface_col, 66, 198);
        for (auto& [f, grid] : view.entrances) EXPECT_TRUE(reached.count(grid)) << "entrance " << f;
        bool edge = false;
        // The square has rows 0 to 65 and columns 0 to 197; these are the lines just inside its
        // outer ring.
        for (auto [y, x] : reached) edge |= y == 1 || x == 1 || y == 64 || x == 196;
        EXPECT_TRUE(edge);
        // The town's roads are cut through it along row 33 and column 99:
        // nothing may be built where they run.
        const int roads = town_roads()[t];
        for (int x = 1; x < 197; ++x) {
            // Bit 8 is the road west of column 99 and bit 4 the one east of it; in the next loop
            // bit 1 is north of row 33 and bit 2 south. With roads = 9 (8 + 1), columns 1 to 98 of
            // row 33 and rows 1 to 32 of column 99 are checked and the other halves skipped.
            if (!(roads & (x < 99 ? 8 : 4))) continue;
            EXPECT_TRUE(is_passable(cave_rows[33][x].cell_feature)) << "row 33 column " << x;
        }
        for (int y = 1; y < 65; ++y) {
            if (!(roads & (y < 33 ? 1 : 2))) continue;
            EXPECT_TRUE(is_passable(cave_rows[y][99].cell_feature)) << "column 99 row " << y;
        }
    }
    // Counts towns that show stairs, not staircases.
    EXPECT_EQ(towns_with_stairs, 1);
    for (int code = 1; code <= 38; ++code) EXPECT_TRUE(codes.count(code)) << "action " << code;
}

// Action code 6 marks a quest giver. The givers are found from the building records, then their
// entrances on the drawn map, where cell_special holds the number of the quest on offer.
TEST_F(shipped_world, QuestGiversNameQuestsAndTakenQuestsOpenAnEntrance) {
    std::set<int> offered;
    for (int t = 1; t <= surface_towns; ++t) {
        draw_town(t, map_mode_no_map);
        std::set<int> givers;
        for (int b = 0; b < building_count; ++b)
            for (int a = 0; a < building_action_count; ++a)
                if (building_list[b].action_letter[a] && building_list[b].action_code[a] == 6) givers.insert(b);
        draw_town(t, map_mode_player);
        for (int b : givers) {
            bool found = false;
            for (int y = 0; y < 66; ++y)
                for (int x = 0; x < 198; ++x)
                    if (cave_rows[y][x].cell_feature == 128 + b) {
                        found = true;
                        // Quests 1 and 2 are the mandatory ones, checked in a later test, so no
                        // giver may offer them.
                        EXPECT_GT(cave_rows[y][x].cell_special, 2) << "town " << t;
                        offered.insert(cave_rows[y][x].cell_special);
                    }
            EXPECT_TRUE(found);
        }
    }
    // Reporting a quest moves a giver on to the next one.
    quest_list[3].status = 3;
    // Drawn after the status is set, because the quest on offer is settled while the map is read.
    // Building 3 of town 1 (feature 128 + 3 = 131) must now offer quest 4.
    draw_town(1, map_mode_player);
    bool next = false;
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 198; ++x)
            next |= cave_rows[y][x].cell_feature == 131 && cave_rows[y][x].cell_special == 4;
    EXPECT_TRUE(next);
    // A taken quest with a map has its entrance in the giver's town.
    const std::map<int, int> entrance_town = {{3, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}};
    for (auto [q, t] : entrance_town) {
        // Clears the status 3 given to quest 3 above, so that just the quest under test is taken.
        for (uint16_t i = 0; i < quest_count; ++i) quest_list[i].status = 0;
        quest_list[q].status = 1;
        town_view view = draw_town(t, map_mode_player);
        ASSERT_TRUE(view.entrances.count(8)) << "quest " << q;
        auto [y, x] = view.entrances[8];
        // Has to come before the next draw, which overwrites cave_rows. The coordinates y and x
        // are kept, because the later draws no longer show the entrance.
        EXPECT_EQ(cave_rows[y][x].cell_special, q);
        quest_list[q].status = 0;
        EXPECT_FALSE(draw_town(t, map_mode_player).entrances.count(8)) << "quest " << q;
        // Back from the quest, the player stands beside its entrance.
        leaving_quest_number = static_cast<int16_t>(q);
        draw_town(t, map_mode_player | map_mode_features_only);
        // The fixture does not reset this global, so it is put back here, before it can move the
        // arrival in a later draw.
        leaving_quest_number = 0;
        // Row and column distances are added, so a diagonal neighbour counts 1 + 1 = 2.
        EXPECT_LE(std::abs(player.surface_row - y) + std::abs(player.surface_col - x), 2) << "quest " << q;
        EXPECT_TRUE(is_passable(cave_rows[player.surface_row][player.surface_col].cell_feature));
    }
    EXPECT_TRUE(offered.count(3));
}

TEST_F(shipped_world, WildernessIsWalledAndItsTownsAndRoadsAgree) {
    // The map reader takes the whole file first; wilderness_file then parses the W lines again to
    // keep the row text, which the letter table alone does not give.
    EXPECT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
    wilderness_file file;
    auto& rows = file.rows;
    const int start_x = file.start_x, start_y = file.start_y;
    ASSERT_EQ(static_cast<int>(rows.size()), wilderness_height);
    std::map<int, std::pair<int, int>> towns;
    auto at = [&](int y, int x) -> const wilderness_letter& { return file.letter(rows[y][x]); };
    for (int y = 0; y < wilderness_height; ++y) {
        ASSERT_EQ(static_cast<int>(rows[y].size()), wilderness_width) << "row " << y;
        for (int x = 0; x < wilderness_width; ++x) {
            ASSERT_TRUE(file.defined.count(rows[y][x])) << "undefined letter at " << y << "," << x;
            const wilderness_letter& w = at(y, x);
            bool edge = y == 0 || x == 0 || y == wilderness_height - 1 || x == wilderness_width - 1;
            // Holds both ways: an edge square must have terrain 0, and an inner square must not.
            EXPECT_EQ(w.terrain == 0, edge) << y << "," << x;
            if (w.town) {
                // The emplace fails when a town number turns up on a second square.
                EXPECT_TRUE(towns.emplace(w.town, std::make_pair(y, x)).second) << "town " << w.town;
                EXPECT_EQ(w.terrain, 1);
                EXPECT_TRUE(w.name[0]);
            }
            // A road leaving a square enters its neighbour.
            if (w.roads & 1) { EXPECT_TRUE(at(y - 1, x).roads & 2) << y << "," << x; }
            // Bits 1, 2, 4 and 8 lead north, south, east and west. As both squares of a pair are
            // visited, a road drawn on one side only is caught from that side.
            if (w.roads & 2) { EXPECT_TRUE(at(y + 1, x).roads & 1) << y << "," << x; }
            if (w.roads & 4) { EXPECT_TRUE(at(y, x + 1).roads & 8) << y << "," << x; }
            if (w.roads & 8) { EXPECT_TRUE(at(y, x - 1).roads & 4) << y << "," << x; }
        }
    }
    EXPECT_EQ(static_cast<int>(towns.size()), surface_towns);
    for (int t = 1; t <= surface_towns; ++t) EXPECT_TRUE(towns.count(t)) << t;
    // The game starts in the town of the dungeon stairs, inside the ring.
    EXPECT_GE(start_x, 1);
    EXPECT_GE(start_y, 1);
    EXPECT_LE(start_x, wilderness_width - 2);
    EXPECT_LE(start_y, wilderness_height - 2);
    // Squares are stored as (row, column), hence y before x.
    EXPECT_EQ(towns[1], std::make_pair(start_y, start_x));
}

// ---- Quests ---------------------------------------------------------------------------

// The quest's definition as the quest screens and the giver read it.
void read_quest(int q, uint32_t mode) {
    // The index selects the quest while the file is read and goes back to 0 afterwards. The text
    // lines are emptied first so that the count belongs to this read alone. Which texts come out
    // can depend on the quest's status, so callers set that beforehand.
    player.current_quest_index = static_cast<int16_t>(q);
    quest_text_line_count = 0;
    std::memset(quest_text_lines, 0, sizeof quest_text_lines);
    map_file_mode = mode;
    EXPECT_EQ(process_map_file("q_info.txt", 0, 0, 0, 0), 0) << "quest " << q;
    player.current_quest_index = 0;
}

TEST_F(shipped_world, MandatoryAndRandomQuestsAreWhatBirthNeeds) {
    read_quest(40, map_mode_quest_records);
    // Holds the dungeon levels of the random quests, not their numbers; the last loop of this test
    // runs over it again to compare windows.
    std::set<int> levels;
    for (int q = 40; q <= 44; ++q) {
        const quest_record& r = quest_list[q];
        EXPECT_EQ(r.type, 7) << q;
        EXPECT_TRUE(levels.insert(r.level).second) << "two random quests on level " << r.level;
        // Enough unique races in the window the birth draw takes them from.
        int candidates = 0;
        for (int race = 1; race < race_info_count; ++race) {
            const race_info& ri = race_info_array[race];
            // A quest on level 10 draws from named uniques of levels 10 to 14 whose rarity is not
            // 0.
            if (ri.name && ri.rarity && is_unique(race) && ri.level >= r.level &&
                ri.level <= r.level + 4)
                ++candidates;
        }
        EXPECT_GE(candidates, 2) << "quest " << q;
    }
    read_quest(1, map_mode_quest_records);
    read_quest(2, map_mode_quest_records);
    const quest_record& q1 = quest_list[1];
    const quest_record& q2 = quest_list[2];
    EXPECT_EQ(q1.type, 1);
    EXPECT_EQ(q2.type, 1);
    EXPECT_EQ(q1.wanted_count, 1);
    EXPECT_EQ(q2.wanted_count, 1);
    EXPECT_EQ(q2.race, 1);
    EXPECT_TRUE(is_unique(q1.race));
    EXPECT_LT(q1.level, q2.level);
    EXPECT_LE(q2.level, 39);
    EXPECT_EQ(q1.flags & 0x4, 0);
    EXPECT_EQ(q2.flags & 0x4, 0);
    // No random quest's window holds quest 1's target.
    for (int q : levels) EXPECT_FALSE(race_info_array[q1.race].level >= q && race_info_array[q1.race].level <= q + 4);
}

TEST_F(shipped_world, EveryQuestHasANameTextsAndItsMapLoads) {
    // Quest number to the type expected of it, for the quests that have a map of their own.
    const std::map<int, int> map_quests = {{3, 6}, {4, 3}, {5, 6}, {6, 4}, {7, 1}, {8, 3}, {9, 6}};
    for (int q = 1; q <= 44; ++q) {
        // Leaves quests 1 to 10 and 40 to 44.
        if (q > 10 && q < 40) continue;
        SCOPED_TRACE("quest " + std::to_string(q));
        read_quest(q, map_mode_quest_records | map_mode_quest_texts);
        const quest_record& r = quest_list[q];
        EXPECT_TRUE(r.name[0]);
        EXPECT_GE(quest_text_line_count, 1);
        EXPECT_GE(r.level, 1);
        EXPECT_LE(r.level, 39);
        if (r.type == 1 || r.type == 2) {
            // Fatal, because the race is used as an index on the next line.
            ASSERT_GT(r.race, 0);
            EXPECT_NE(race_info_array[r.race].name, 0u);
        }
        if (r.type == 3) { EXPECT_GT(r.artifact, 0); }
        // Texts for every state the giver shows.
        for (int status : {3, 5}) {
            // Set before the read so that the texts for this state are chosen, and cleared
            // afterwards so that the map below is not built in it.
            quest_list[q].status = static_cast<int16_t>(status);
            read_quest(q, map_mode_quest_texts);
            EXPECT_GE(quest_text_line_count, 1) << "status " << status;
            quest_list[q].status = 0;
        }
        auto m = map_quests.find(q);
        if (m == map_quests.end()) continue;
        EXPECT_EQ(r.type, m->second);

        // Built as the quest level is built.
        for (int y = 0; y < 66; ++y)
            for (int x = 0; x < 198; ++x) {
                // Filled with 63, which is_passable refuses, rather than 0: ground the map leaves
                // undrawn is then solid, and passes the checks below for a non-zero feature and a
                // border of at least 60.
                cave_rows[y][x] = grid_cell{};
                cave_rows[y][x].cell_feature = 63;
            }
        player.current_quest_index = static_cast<int16_t>(q);
        // Set before the load, so that the map is read at the quest's own depth.
        generation_depth = r.level;
        map_file_mode = map_mode_quest_records | map_mode_player;
        ASSERT_EQ(process_map_file("q_info.txt", 0, 0, 66, 198), 0);
        player.current_quest_index = 0;
        // Taken from what the load set, since a quest map may be smaller than the full 66 by 198;
        // sides such as 22, 44 or 66 by 66, 132 or 198 fit the checks.
        int h = level_height, w = level_width;
        EXPECT_EQ(h % 22, 0);
        EXPECT_EQ(w % 66, 0);
        bool exit_found = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int f = cave_rows[y][x].cell_feature;
                EXPECT_NE(f, 0) << y << "," << x;
                if (y == 0 || x == 0 || y == h - 1 || x == w - 1) { EXPECT_GE(f, 60) << y << "," << x; }
            }
        auto reached = walk_from(player_row, player_col, h, w);
        // walk_from does not test its starting grid, so the player's is tested here.
        EXPECT_TRUE(is_passable(cave_rows[player_row][player_col].cell_feature));
        for (auto [y, x] : reached) {
            // A grid of feature 9 counts as the way out only when its cell_special is 0.
            if (cave_rows[y][x].cell_feature == 9 && cave_rows[y][x].cell_special == 0) exit_found = true;
        }
        EXPECT_TRUE(exit_found);
        // Some letter of the map places the quest's artifact or its target.
        bool placed = r.type != 1 && r.type != 3;
        // The table is read after this quest's map has loaded. Quests 4 and 8 (type 3) need a
        // letter with their artifact and quest 7 (type 1) one with its target; for the other types
        // placed is already true.
        for (const map_letter& letter : map_letter_table)
            placed |= (r.type == 3 && letter.artifact == r.artifact) || (r.type == 1 && letter.monster == r.race);
        EXPECT_TRUE(placed);
    }
}

} // namespace
