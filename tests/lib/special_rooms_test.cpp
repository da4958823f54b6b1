// The special rooms over the shipped data: nests and pits hold only their
// theme's races, every vault template builds in every transform it may take,
// and the arcade opens the last town's stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/info_init.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/cave_grid.h"
#include "world/generation/dungeon_builder.h"
#include "world/generation/nests_and_pits.h"
#include "world/generation/rooms.h"
#include "world/generation/underground_arcade.h"
#include "world/generation/vaults.h"
#include "world/level_state.h"

namespace {

// Runs the nest, pit, vault and arcade builders on a blank granite level and checks the grids,
// monsters and stores they leave behind. The data is loaded once for the suite, while SetUp gives
// each test the same seed and empty lists. A test calls rock_level before each build attempt,
// since the builders write into shared cave, monster and object globals. The results are then read
// back from those globals, from the fixture's own generation state and from the message log.
struct ShippedRooms : ::testing::Test {
    static void SetUpTestSuite() {
        started_lib::get();
        // The session reads the templates before the first level.
        if (!vault_info_array) {
            // Loaded only when absent, so an earlier load in the same program is not repeated.
            ASSERT_EQ(init_vault_info(), 0);
        }
    }
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, generation_depth,
                        monster_making_level, object_making_level, level_ready, generation_state_ptr};
    saved_globals choice{race_filter_hook, race_filter_hook2, nest_chosen_race, nest_chosen_symbol};
    saved_globals options{cheat_room, cheat_hear, dungeon_align};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    saved_messages messages;
    std::vector<uint8_t> max_alive_kept;
    // rock_level points generation_state_ptr at this member, so the pointer is good only while the
    // fixture lives.
    generation_state state{};

    void SetUp() override {
        // The limits must be copied before the next call changes them; the position in the vector
        // is the race number, which TearDown relies on.
        for (int r = 0; r < race_info_count; ++r) max_alive_kept.push_back(race_info_array[r].max_alive);
        set_race_limits_as_birth_does();
        player = player_record{};
        player.level = 20;
        // A fixed seed repeats the same draws, so the lower bounds in the tests do not pass or
        // fail by luck.
        seed_random(777);
        lcg_mode = 0;
        cheat_room = cheat_hear = 0;
        clear_monster_list();
        clear_level_objects();
        // Empties the log so that theme_named sees only what the builders report.
        started_lib::get().take_messages();
    }
    void TearDown() override {
        clear_monster_list();
        clear_level_objects();
        apply_race_filters(nullptr, nullptr);
        for (int r = 0; r < race_info_count; ++r) race_info_array[r].max_alive = max_alive_kept[r];
        started_lib::get().take_messages();
    }

    // A dungeon level of granite inside its permanent border at the depth.
    void rock_level(int depth) {
        clear_monster_list();
        clear_level_objects();
        clear_cave_grids();
        // Forgets the centres of earlier rooms, so the last centre belongs to the room built next.
        state = generation_state{};
        generation_state_ptr = &state;
        level_height = 44;
        level_width = 132;
        current_depth = generation_depth = monster_making_level = object_making_level = static_cast<int16_t>(depth);
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 132; ++x)
                cave_rows[y][x].cell_feature = grid_inside_border(y, x) ? feature_granite : feature_permanent;
        // Blocks of 11 by 11 grids cover the level: 4 * 11 = 44 rows and 12 * 11 = 132 columns.
        state.block_rows = 4;
        state.block_columns = 12;
    }

    // The races of the live monsters, with their grids.
    static std::vector<const monster_record*> live_monsters() {
        std::vector<const monster_record*> out;
        // Slot 0 is skipped because a grid's monster index of 0 means no monster. A zero race
        // marks a free slot. The pointers lead into monster_list itself, so use them before the
        // next rock_level.
        for (int m = 1; m < monster_high_water; ++m)
            if (monster_list[m].race != 0) out.push_back(&monster_list[m]);
        return out;
    }

    // The theme the room just built named, from its cheat note.
    static const nest_pit_kind* theme_named(const nest_pit_kind* table) {
        // Taking the messages also clears them, so this gives an answer once per room. The table
        // ends at the entry with a null name.
        for (const std::string& m : started_lib::get().take_messages())
            for (const nest_pit_kind* k = table; k->name; ++k)
                if (m == std::string("モンスターの巣 (") + k->name + ")") return k;
        return nullptr;
    }
};

TEST_F(ShippedRooms, NestsAndPitsHoldOnlyTheirTheme) {
    // SetUp turns the cheat notes off, but theme_named needs them to learn which theme was drawn.
    cheat_room = 1;
    std::map<std::string, int> seen;
    for (bool pit : {false, true}) {
        const nest_pit_kind* table = pit ? pit_kind_table : nest_kind_table;
        for (int depth : {12, 22, 30, 39}) {
            // Two tables, four depths and twelve tries make 96 attempts, enough to meet the
            // commoner themes listed at the end.
            for (int i = 0; i < 12; ++i) {
                rock_level(depth);
                // A builder may refuse, which is no failure here; the counts in seen catch a theme
                // that is never built.
                if (!(pit ? build_pit() : build_nest())) continue;
                const nest_pit_kind* kind = theme_named(table);
                ASSERT_NE(kind, nullptr);
                ++seen[std::string(pit ? "pit " : "nest ") + kind->name];
                const auto monsters = live_monsters();
                EXPECT_GT(monsters.size(), 40u) << kind->name;
                // Gathered over the whole room: good and evil races may not share it, even if each
                // passes the filter. Races with neither flag fit beside both.
                bool good = false, evil = false;
                for (const monster_record* m : monsters) {
                    ASSERT_TRUE(kind->filter(m->race)) << kind->name << " race " << m->race;
                    good |= race_has(race_info_array[m->race], race_good);
                    evil |= race_has(race_info_array[m->race], race_evil);
                    EXPECT_EQ(m->sleep, 0);
                }
                EXPECT_FALSE(good && evil) << kind->name;
                if (!pit) continue;
                // The strongest kept race in the middle, the weakest round the
                // walls (where lava specks in the floor left them room).
                const generation_point c = state.centres[state.centre_count - 1];
                // Both values are monster indexes, and 0 means the grid is empty, so the
                // comparison is left out. With the centre at row 22, column 66, the corner is row
                // 20, column 57.
                const int middle = cave_rows[c.row][c.column].cell_monster;
                const int corner = cave_rows[c.row - 2][c.column - 9].cell_monster;
                for (const monster_record* m : monsters) {
                    // With a middle race of level 35 and a corner race of level 10, every monster
                    // must lie between 10 and 35.
                    const int level = race_info_array[m->race].level;
                    if (middle) {
                        EXPECT_LE(level, race_info_array[monster_list[middle].race].level);
                    }
                    if (corner) {
                        EXPECT_GE(level, race_info_array[monster_list[corner].race].level);
                    }
                }
            }
        }
    }
    // Indexing the map adds a missing theme with 0, so one that was never built fails here.
    for (const char* theme : {"nest クローン", "nest ゼリー", "nest 記号クローン", "pit オーク", "pit トロル"})
        EXPECT_GT(seen[theme], 0) << theme;
}

// Every template, in every transform it may take on a 44-row level, placed
// wherever the block grid gives it space, covers its turned rectangle inside
// the border with its own walls and floor.
TEST_F(ShippedRooms, EveryVaultTemplateBuildsInEveryTransform) {
    ASSERT_GT(vault_info_count, 0);
    int templates = 0;
    for (int v = 0; v < vault_info_count; ++v) {
        const vault_info& vault = vault_info_array[v];
        if (vault.type != vault_type_small && vault.type != vault_type_large) continue;
        ++templates;
        // Keeps the whole template inside the text block with at least one byte to spare, before
        // the string below reads height * width bytes.
        ASSERT_LE(vault.text + vault.height * vault.width, vault_info_header.text_bytes - 1);
        const std::string map(vault_info_texts + vault.text, vault.height * vault.width);
        // Blanks are cells the template leaves alone, so this is the number of grids that must
        // carry the vault flag.
        const int solid = static_cast<int>(std::count_if(map.begin(), map.end(), [](char c) { return c != ' '; }));
        // A quarter turn makes the width the row count, and 42 rows lie inside the border. Width
        // 40 needs 42 and fits; width 41 needs 43 and does not.
        const bool quarter_turns = vault.width + 2 <= 44 - 2;
        for (int t = 0; t < 8; ++t) {
            if (t % 2 && !quarter_turns) continue;
            SCOPED_TRACE("vault " + std::to_string(v) + " transform " + std::to_string(t));
            rock_level(30);
            // The turned size is for finding space; the copy takes the unturned height and width
            // and does the turning through t and the offsets.
            const vault_turn turn = turn_vault_size(vault.height, vault.width, t);
            const int margin = vault.type == vault_type_large ? 2 : 0;
            int cy, cx;
            ASSERT_TRUE(find_room_space(&cy, &cx, turn.rows + margin, turn.columns + margin));
            copy_vault_template(cy, cx, vault.height, vault.width, map.c_str(), turn.column_offset, turn.row_offset,
                                t);
            int in_vault = 0, monsters = 0;
            std::map<int, int> walls;
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 132; ++x) {
                    const grid_cell& g = cave_rows[y][x];
                    if (!(g.cell_info & grid_in_vault)) continue;
                    ++in_vault;
                    ASSERT_TRUE(grid_inside_border(y, x)) << y << "," << x;
                    // Integer halves: 11 rows allow a distance of 5 from the centre, 12 rows allow
                    // 6.
                    ASSERT_LE(std::abs(y - cy), turn.rows / 2) << y << "," << x;
                    ASSERT_LE(std::abs(x - cx), turn.columns / 2) << y << "," << x;
                    monsters += g.cell_monster != 0;
                    ++walls[g.cell_feature];
                }
            EXPECT_EQ(in_vault, solid);
            const auto count = [&](char c) { return static_cast<int>(std::count(map.begin(), map.end(), c)); };
            EXPECT_EQ(walls[feature_inner_wall], count('#'));
            EXPECT_EQ(walls[feature_outer_wall], count('%'));
            EXPECT_EQ(walls[61], count('X'));
            EXPECT_EQ(walls[feature_secret_door], count('+'));
            // Checked one way only: a template without these characters may still hold monsters.
            const bool wants_monsters = map.find_first_of("&@89") != std::string::npos;
            if (wants_monsters) {
                EXPECT_GT(monsters, 0);
            }
        }
    }
    EXPECT_GE(templates, 40);
}

TEST_F(ShippedRooms, TheArcadeOpensTheLastTownsStores) {
    ASSERT_GE(town_count, 2);
    town_record& last = town_list[town_count - 1];
    ASSERT_NE(last.stores, nullptr);
    // A mark that the builder must overwrite, so a store it passes over shows up below.
    for (int s = 0; s < stores_per_town; ++s) last.stores[s].last_visit = 1234;
    bool built = false;
    // Each failed try starts over on fresh rock.
    for (int i = 0; i < 10 && !built; ++i) {
        rock_level(15);
        built = build_underground_arcade();
    }
    ASSERT_TRUE(built);
    // The home alone keeps the mark; the other stores must get the reset value.
    for (int s = 0; s < stores_per_town; ++s)
        EXPECT_EQ(last.stores[s].last_visit, s == store_home ? 1234 : -100000) << s;
}

} // namespace
