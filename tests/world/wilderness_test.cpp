// The wilderness lines and the surface level over a small data tree: W lines
// checked field by field, open country that a seed always draws the same,
// roads, the neighbours' edges in the outer ring, day and night, and where
// the player arrives.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/info_reader.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

// A 5 x 4 map inside the edge: town 1 (roads south and east), grassland,
// sea, and a road square east of the town (roads north and west).
const char* const small_wilderness =
    "W:F:#:0:0\n"
    "W:F:.:6:3\n"
    "W:F:~:2:1\n"
    "W:F:1:1:0:1:6:テスト町\n"
    "W:F:r:6:2:0:9\n"
    "W:D:#####\n"
    "W:D:#.1r#\n"
    "W:D:#.~.#\n"
    "W:D:#####\n"
    "W:P:2:1\n";

// Town 1: permanent wall round the square, floor inside, a granite block
// across the south road, the arrival at (10, 20).
std::string small_town() {
    std::string text = "F:.:1\nF:#:56\nF:%:63\n?:[EQU $TOWN 1]\n";
    for (int y = 0; y < 66; ++y) {
        std::string row(198, '.');
        if (y == 0 || y == 65) row.assign(198, '%');
        row[0] = row[197] = '%';
        if (y >= 40 && y < 45) row.replace(95, 10, 10, '#');
        text += "D:" + row + "\n";
    }
    return text + "P:10:20\n?:1\n";
}

struct WildernessTest : ::testing::Test {
    headless_scope win{80, 24};
    temp_tree tree;
    saved_globals kept{feature_info_count, town_count, town_list, quest_count, quest_list, wilderness_width,
                       wilderness_height, wilderness_map, wilderness_line_hook, player, game_turn,
                       view_perma_grids, level_height, level_width, current_depth, generation_depth,
                       monster_making_level, object_making_level, player_row, player_col, map_file_mode,
                       random_state, lcg_mode, lcg_state, panel_top_row, panel_left_column};
    town_record towns[2] = {};
    quest_record quests[3] = {};

    void SetUp() override {
        tree.use_folder(edit_dir, "edit");
        tree.write("edit/w_info.txt", small_wilderness);
        tree.write("edit/t_info.txt", small_town());
        feature_info_count = 256;
        town_count = 2;
        town_list = towns;
        quest_count = 3;
        quest_list = quests;
        wilderness_width = 5;
        wilderness_height = 4;
        wilderness_map = nullptr;
        allocate_wilderness_map();
        std::memset(wilderness_letter_table, 0, sizeof wilderness_letter_table);
        // Made once and kept, as the fixture levels keep them.
        for (grid_cell*& row : cave_rows)
            if (!row) row = allocate_records<grid_cell>(cave_column_count);
        clear_grid();
        player = player_record{};
        game_turn = 0;
        view_perma_grids = 1;
        seed_random(99);
        lcg_mode = 0;
        game_under_way = 1;
        clear_message_log();
    }
    void TearDown() override { game_under_way = 0; }

    static void clear_grid() {
        for (grid_cell* row : cave_rows) std::memset(static_cast<void*>(row), 0, sizeof(grid_cell) * cave_column_count);
    }

    static int line(const char* text, int* row = nullptr, int col_limit = 5) {
        static int row_kept;
        if (!row) {
            row_kept = 0;
            row = &row_kept;
        }
        std::string copy = text;
        int col = 0;
        return parse_wilderness_line(copy.data(), 0, col_limit, row, &col);
    }

    static std::vector<uint8_t> features() {
        std::vector<uint8_t> out;
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) out.push_back(cave_rows[y][x].cell_feature);
        return out;
    }

    // Builds the surface on square (y, x) from a cleared grid.
    void surface_at(int y, int x) {
        clear_grid();
        player.wilderness_y = y;
        player.wilderness_x = x;
        build_surface_level();
    }
};

TEST_F(WildernessTest, LinesAreCheckedFieldByField) {
    const std::string long_name(32, 'n');
    const std::string fitting_name(31, 'n');
    struct {
        std::string text;
        int result;
    } cases[] = {
        {"W:F:a:4", 0},
        {"W:F:a:4:3:1:15:" + fitting_name, 0},
        {"W:F:a:4:3:1:15:" + long_name, info_error_syntax}, // longer than a town's name
        {"W:F:a", info_error_too_few},
        {"W:F", info_error_too_few},
        {"W:F:a:12", info_error_out_of_range},   // no such terrain
        {"W:F:a:-1", info_error_out_of_range},
        {"W:F:a:4:256", info_error_syntax},      // the level is a byte
        {"W:F:a:4:3:2", info_error_out_of_range}, // town 2 of 2
        {"W:F:a:4:3:-1", info_error_out_of_range},
        {"W:F:a:4:3:0:256", info_error_syntax},
        {"W:F:a:x4", 0},                         // the map language's numbers: no digits is 0
        {"W:F:a:99999999999", info_error_syntax},
        {"W:X:a", info_error_undefined},
        {"W:", info_error_undefined},
        {"W:P:2", info_error_too_few},
        {"W:P:2:1:0", info_error_too_few},
        {"W:P:0:1", info_error_out_of_range},    // the square needs all eight neighbours
        {"W:P:4:1", info_error_out_of_range},
        {"W:P:1:3", info_error_out_of_range},
        {"W:P:3:0", info_error_out_of_range},
        {"W:P:3:2", 0},
    };
    for (auto& c : cases) {
        player = player_record{};
        EXPECT_EQ(line(c.text.c_str()), c.result) << c.text;
    }
    EXPECT_EQ(player.wilderness_x, 3);
    EXPECT_EQ(player.wilderness_y, 2);
    // Once the square is set a P line changes nothing, even a bad one.
    EXPECT_EQ(line("W:P:0:0"), 0);
    EXPECT_EQ(player.wilderness_x, 3);
}

TEST_F(WildernessTest, RowsFillTheMapAndNameTheTowns) {
    int row = 1;
    ASSERT_EQ(line("W:F:t:1:4:1:6:南の町", &row), 0);
    ASSERT_EQ(line("W:F:g:6:3", &row), 0);
    ASSERT_EQ(line("W:D:gtgggggg", &row, 3), 0); // cut at the column limit
    EXPECT_EQ(row, 2);
    const wilderness_cell& town = wilderness_map[1][1];
    EXPECT_EQ(town.terrain, 1);
    EXPECT_EQ(town.level, 4);
    EXPECT_EQ(town.town, 1);
    EXPECT_EQ(town.roads, 6);
    EXPECT_STREQ(towns[1].name, "南の町");
    EXPECT_EQ(wilderness_map[1][2].terrain, 6);
    EXPECT_EQ(wilderness_map[1][3].terrain, 0);
    // Rows past the map's height are refused, however many the file has.
    row = 4;
    EXPECT_EQ(line("W:D:ggggg", &row), info_error_out_of_range);
    row = -1;
    EXPECT_EQ(line("W:D:ggggg", &row), info_error_out_of_range);
}

TEST_F(WildernessTest, TheMapReaderNamesTheFileAndLineOfABadLine) {
    tree.write("edit/w_info.txt", "W:F:.:6\nW:D:.....\nW:D:.....\nW:D:.....\nW:D:.....\nW:D:.....\n");
    EXPECT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), info_error_out_of_range);
    bool named = false;
    for (int age = 0; age < message_log_count(); ++age)
        named |= std::string(message_text_by_age(age)).find("line 6 of 'w_info.txt'") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(WildernessTest, OpenCountryIsTheSameForTheSameSeedAndLeavesTheNormalSequence) {
    const auto kept_state = std::vector<uint32_t>(random_state, random_state + 4);
    level_height = 66;
    level_width = 198;
    wilderness_block_terrain(6, 12345, false);
    const std::vector<uint8_t> first = features();
    clear_grid();
    wilderness_block_terrain(6, 12345, false);
    EXPECT_EQ(features(), first);
    EXPECT_EQ(std::vector<uint32_t>(random_state, random_state + 4), kept_state);
    EXPECT_EQ(lcg_mode, 0);
    // Every grid inside is a feature of grassland's table, and more than one.
    std::vector<bool> seen(256);
    for (int y = 1; y <= 64; ++y)
        for (int x = 1; x <= 196; ++x) seen[cave_rows[y][x].cell_feature] = true;
    int kinds = 0;
    for (int f = 0; f < 256; ++f) {
        if (!seen[f]) continue;
        ++kinds;
        EXPECT_TRUE(f == 1 || f == 88 || f == 89 || f == 96) << f;
    }
    EXPECT_GT(kinds, 1);
    // Another seed, other land; only the corners, the same corners.
    clear_grid();
    wilderness_block_terrain(6, 54321, false);
    EXPECT_NE(features(), first);
    clear_grid();
    wilderness_block_terrain(6, 12345, true);
    for (auto [y, x] : {std::pair{1, 1}, {64, 1}, {1, 196}, {64, 196}})
        EXPECT_EQ(cave_rows[y][x].cell_feature, first[y * 198 + x]) << y << "," << x;
    // The impassable edge is permanent wall whatever the seed.
    wilderness_block_terrain(0, 777, false);
    for (uint8_t f : features()) ASSERT_EQ(f, feature_permanent);
}

TEST_F(WildernessTest, RoadsAreCutThroughTheSquare) {
    ASSERT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
    // Sea with roads north and west: a floor line down column 99 from row 1
    // to 32 and along row 33 from column 1 to 98, and no other floor.
    wilderness_map[2][2].terrain = 2;
    wilderness_map[2][2].roads = road_north | road_west;
    build_wilderness_square(2, 2, false, false);
    for (int y = 1; y <= 64; ++y)
        for (int x = 1; x <= 196; ++x) {
            const bool road = (x == 99 && y <= 32) || (y == 33 && x <= 98);
            EXPECT_EQ(cave_rows[y][x].cell_feature == feature_floor, road) << y << "," << x;
        }
    // Only the terrain: no roads.
    clear_grid();
    build_wilderness_square(2, 2, false, true);
    EXPECT_NE(cave_rows[10][99].cell_feature, feature_floor);
}

TEST_F(WildernessTest, TheRingShowsTheNeighboursEdges) {
    surface_at(2, 3); // the grassland below the road square
    EXPECT_EQ(level_height, 66);
    EXPECT_EQ(level_width, 198);
    std::vector<uint8_t> north(198), west(66), east(66);
    for (int x = 0; x < 198; ++x) {
        ASSERT_EQ(cave_rows[0][x].cell_feature, feature_permanent);
        ASSERT_EQ(cave_rows[65][x].cell_feature, feature_permanent);
        north[x] = cave_rows[0][x].cell_mimic;
        EXPECT_EQ(cave_rows[65][x].cell_mimic, feature_permanent) << x; // the edge of the map
    }
    for (int y = 0; y < 66; ++y) {
        west[y] = cave_rows[y][0].cell_mimic;
        east[y] = cave_rows[y][197].cell_mimic;
        EXPECT_EQ(east[y], feature_permanent);
    }
    // The road square north of it, built as the player's square, has the
    // same last row, and the sea to the west the same last column.
    surface_at(1, 3);
    for (int x = 1; x <= 196; ++x) EXPECT_EQ(cave_rows[64][x].cell_feature, north[x]) << x;
    surface_at(2, 2);
    for (int y = 1; y <= 64; ++y) EXPECT_EQ(cave_rows[y][196].cell_feature, west[y]) << y;
    // The diagonal corner: the town's bottom-right grid, drawn features only.
    surface_at(2, 3);
    const uint8_t corner = cave_rows[0][0].cell_mimic;
    surface_at(1, 2);
    EXPECT_EQ(cave_rows[64][196].cell_feature, corner);
}

// The quick generator's step backwards, to make seeds whose fill meets the
// states that make a draw of 0..2 draw again.
uint32_t quick_step_back(uint32_t s) {
    uint32_t inverse = 1103515245u;
    for (int i = 0; i < 5; ++i) inverse *= 2 - 1103515245u * inverse;
    return (s - 12345u) * inverse;
}

// A seed whose open country takes its k-th draw after the four corner
// heights (k from 1) from the state.
int32_t seed_meeting(uint32_t state, int k) {
    for (int i = 0; i < k + 4; ++i) state = quick_step_back(state);
    return static_cast<int32_t>(state);
}

// The fill of a 66 x 198 square takes 70185 draws.
constexpr int fill_draws = 70185;

// Each of the four neighbours' edges in the ring is the line its own square
// has when built, for random seeds and for seeds whose fill draws again at
// its first draw, in its middle, at its last, and just after it.
TEST_F(WildernessTest, TheRingShowsEachNeighboursEdgeForEverySeed) {
    // Square (2, 2) with open country on its four sides, of each terrain
    // whose heights show (not 0 or all-floor 1) in turn, and with roads
    // crossing into it.
    struct side {
        char letter;
        int y, x;
    } const sides[4] = {{'N', 1, 2}, {'S', 3, 2}, {'W', 2, 1}, {'E', 2, 3}};
    // Each case: the seeds of the four sides; a seed made to draw again goes
    // to each side in turn.
    std::vector<std::array<int32_t, 4>> seeds;
    seed_random(4242);
    const auto random_seed = [] { return static_cast<int32_t>(random_below(1u << 28)); };
    for (int k : {1, fill_draws / 2, fill_draws, fill_draws + 1})
        for (uint32_t state : {0xFFFFFFF0u, 0xFFFFFFFFu})
            for (int n = 0; n < 4; ++n) {
                std::array<int32_t, 4> four = {random_seed(), random_seed(), random_seed(), random_seed()};
                four[n] = seed_meeting(state, k);
                seeds.push_back(four);
            }
    for (int i = 0; i < 16; ++i) seeds.push_back({random_seed(), random_seed(), random_seed(), random_seed()});
    for (size_t c = 0; c < seeds.size(); ++c) {
        std::string map = "W:F:#:0:0\nW:F:.:6:3\nW:F:C:6:3:0:15\n";
        for (int n = 0; n < 4; ++n)
            map += std::string("W:F:") + sides[n].letter + ":" + std::to_string(2 + (c + n) % 10) + ":3:0:" +
                   std::to_string((c + n) % 16) + "\n";
        map += "W:D:#####\nW:D:#.N.#\nW:D:#WCE#\nW:D:##S##\nW:P:2:2\n";
        tree.write("edit/w_info.txt", map);
        ASSERT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
        for (int n = 0; n < 4; ++n) wilderness_map[sides[n].y][sides[n].x].seed = seeds[c][n];
        surface_at(2, 2);
        std::vector<uint8_t> ring[4];
        for (int x = 1; x <= 196; ++x) ring[0].push_back(cave_rows[0][x].cell_mimic);
        for (int x = 1; x <= 196; ++x) ring[1].push_back(cave_rows[65][x].cell_mimic);
        for (int y = 1; y <= 64; ++y) ring[2].push_back(cave_rows[y][0].cell_mimic);
        for (int y = 1; y <= 64; ++y) ring[3].push_back(cave_rows[y][197].cell_mimic);
        for (int n = 0; n < 4; ++n) {
            clear_grid();
            build_wilderness_square(sides[n].y, sides[n].x, true, false);
            std::vector<uint8_t> built;
            if (n == 0) for (int x = 1; x <= 196; ++x) built.push_back(cave_rows[64][x].cell_feature);
            if (n == 1) for (int x = 1; x <= 196; ++x) built.push_back(cave_rows[1][x].cell_feature);
            if (n == 2) for (int y = 1; y <= 64; ++y) built.push_back(cave_rows[y][196].cell_feature);
            if (n == 3) for (int y = 1; y <= 64; ++y) built.push_back(cave_rows[y][1].cell_feature);
            ASSERT_EQ(ring[n], built) << "seed " << seeds[c][n] << ", side " << sides[n].letter;
        }
    }
}

uint64_t digest_of_features_and_generators() {
    uint64_t h = 14695981039346656037ull;
    const auto add = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (int y = 0; y < cave_row_count; ++y)
        for (int x = 0; x < cave_column_count; ++x) add(cave_rows[y][x].cell_feature, 1);
    for (uint32_t word : random_state) add(word, 4);
    add(lcg_mode, 1);
    add(lcg_state, 4);
    return h;
}

// What the fill and open country make today, for the terrains, seeds (those
// that make the fill draw again among them), rectangles, roughness and
// modes: the grid's features and both generators after.
TEST_F(WildernessTest, FillsAndOpenCountryComeOutAsBefore) {
    std::vector<uint64_t> now;
    const auto heights = [] {
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) cave_rows[y][x].cell_feature = static_cast<uint8_t>((y * 7 + x) % 18);
    };
    struct fill_case {
        int x1, y1, x2, y2, maximum, roughness;
        uint8_t mode;
    } const fills[] = {
        {1, 1, 196, 64, 17, 1, 1}, {1, 1, 196, 64, 17, 1, 0}, {3, 5, 40, 20, 17, 2, 1},
        {10, 10, 30, 10, 9, 1, 1}, {7, 2, 8, 60, 17, 1, 1},  {1, 1, 196, 64, 30, 3, 0},
    };
    for (const fill_case& f : fills) {
        heights();
        seed_random(17);
        lcg_mode = f.mode;
        lcg_state = 31337;
        plasma_fill(f.x1, f.y1, f.x2, f.y2, f.maximum, f.roughness);
        now.push_back(digest_of_features_and_generators());
    }
    lcg_mode = 0;
    std::vector<int32_t> seeds = {0, 1, 12345, 268435455, -7};
    for (int k : {1, fill_draws / 2, fill_draws, fill_draws + 1}) seeds.push_back(seed_meeting(0xFFFFFFF7u, k));
    // One number for each terrain over its seeds.
    for (int terrain = 0; terrain < terrain_type_count; ++terrain) {
        uint64_t all = 0;
        for (int32_t seed : seeds)
            for (bool corners : {false, true}) {
                heights();
                wilderness_block_terrain(terrain, seed, corners);
                all = all * 31 + digest_of_features_and_generators();
            }
        now.push_back(all);
    }
    const uint64_t kept[] = {
        4537014081553390428u, 14632215956264700118u, 15921579108838930368u,
        8458298071902561836u, 1874357459789164377u, 15974744401691758320u,
        3810776726801643168u, 5176276118568057174u, 2815280833662273042u,
        1119655131452276302u, 11766755105110689582u, 12711407803192283339u,
        4014926263125910927u, 17668668624122632899u, 3670880204042755627u,
        3051519989198856274u, 2348645105053457898u, 18351410346814620960u,
    };
    std::string table;
    for (uint64_t d : now) table += std::to_string(d) + "u, ";
    ASSERT_EQ(now.size(), std::size(kept)) << table;
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], kept[i]) << "case " << i << "; now: " << table;
}

TEST_F(WildernessTest, DayLightsEveryGridAndNightDarkensTheOpenGround) {
    game_turn = 100000 * 3 + 49999;
    surface_at(2, 3);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(cave_rows[y][x].cell_info & (grid_glowing | grid_memorised), grid_glowing | grid_memorised);
    view_perma_grids = 0;
    surface_at(2, 3);
    EXPECT_EQ(cave_rows[30][30].cell_info & (grid_glowing | grid_memorised), grid_glowing);
    view_perma_grids = 1;
    game_turn = 100000 * 3 + 50000;
    surface_at(2, 3);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(cave_rows[y][x].cell_info & (grid_glowing | grid_memorised), 0) << y << "," << x;
}

TEST_F(WildernessTest, ThePlayerArrivesWhereTheTownOrTheMiddleSays) {
    ASSERT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
    EXPECT_EQ(player.wilderness_x, 2);
    EXPECT_EQ(player.wilderness_y, 1);
    quests[1].status = quest_status_reported;
    quests[2].status = 1;
    build_surface_level();
    EXPECT_EQ(player.current_town_index, 1);
    EXPECT_STREQ(towns[1].name, "テスト町");
    EXPECT_EQ(player_row, 10);
    EXPECT_EQ(player_col, 20);
    EXPECT_EQ(quests[1].status, 4);
    EXPECT_EQ(quests[2].status, 1);
    // The town's roads run through it: south and east.
    EXPECT_EQ(cave_rows[42][99].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[42][96].cell_feature, feature_granite);

    // A remembered position holds while the player walks about the surface;
    // up from the dungeon the town's own arrival holds again.
    player.surface_row = 40;
    player.surface_col = 60;
    build_surface_level();
    EXPECT_EQ(player_row, 40);
    player.leaving_dungeon = 1;
    build_surface_level();
    EXPECT_EQ(player_row, 10);
    EXPECT_EQ(player.leaving_dungeon, 0);

    // Open country names no arrival: the player stands near the middle, on
    // ground, not in the ring; the town north of the sea, drawn for its
    // edge, does not lend its own.
    player.surface_row = player.surface_col = 0;
    surface_at(2, 2);
    EXPECT_FALSE(wall_like(cave_rows[player_row][player_col].cell_feature));
    EXPECT_LE(std::abs(player_row - 33) + std::abs(player_col - 99), 10);
}

TEST_F(WildernessTest, ASquareOutsideTheMapIsTheImpassableEdge) {
    // A bad save could name any square: the level is still built inside
    // the grid, of permanent wall.
    surface_at(-3, 40);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 198; ++x) ASSERT_EQ(cave_rows[y][x].cell_feature, feature_permanent);
    EXPECT_TRUE(player_row >= 1 && player_row <= 64);
}

} // namespace
