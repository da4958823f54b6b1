// The shipped stores: every store of every town restocks from its sale list
// over many days, with nothing it would not buy, the black market with
// nothing the other stores sell and no stack above its limit; a new
// character's first visit catches up ten upkeep passes, no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/random.h"
#include "game/command_dispatch.h"
#include "foundation/shared_flags.h"
#include "game/player_action.h"
#include "lib/started_lib.h"
#include "objects/object_classes.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "objects/flavours.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "town/stores.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

TEST(Stores, EveryStoreOfEveryTownRestocksFromItsSaleList) {
    started_lib::get();
    saved_globals kept{player, flavour_seed, current_store, current_store_type, current_store_town, current_owner, random_state,
                       lcg_mode};
    saved_messages messages;
    lcg_mode = 0;
    seed_random(1052);
    player.stat_ind[stat_chr] = 15;
    // As birth leaves them: kinds without a flavour are aware.
    std::vector<uint8_t> aware(kind_info_count);
    for (int k = 0; k < kind_info_count; ++k) aware[k] = kind_info_array[k].aware;
    assign_object_flavours();
    ASSERT_GE(town_count, 2);
    for (int town = 1; town < town_count; ++town) {
        for (int type = 0; type < stores_per_town; ++type) {
            if (type == store_home) continue;
            reset_store(town, type);
            const store_record* s = store_of(town, type);
            ASSERT_NE(s, nullptr) << town << " " << type;
            int largest = 0;
            for (int day = 0; day < 30; ++day) {
                store_maintenance(type, town);
                ASSERT_GE(s->stock_count, 6) << "town " << town << " store " << type << " day " << day;
                ASSERT_LE(s->stock_count, 18) << "town " << town << " store " << type;
                largest = std::max<int>(largest, s->stock_count);
                for (int i = 0; i < s->stock_count; ++i) {
                    const object_record& o = s->stock[i];
                    ASSERT_TRUE(store_will_buy(&o)) << "town " << town << " store " << type << " kind " << o.kind;
                    ASSERT_GT(known_value_of_object(&o), 0);
                    ASSERT_GE(o.number, 1);
                    ASSERT_LE(o.number, o.tval == tval_rod ? rod_stack_limit(&o) : maximum_stack_size);
                    if (type == store_black_market) {
                        ASSERT_FALSE(sold_elsewhere(&o)) << o.kind;
                    }
                }
            }
            EXPECT_GT(largest, 6) << "town " << town << " store " << type << " never grew";
        }
    }
    for (int k = 0; k < kind_info_count; ++k) kind_info_array[k].aware = aware[k];
}

// The stock a visit finds after a reset is that of exactly ten upkeep passes,
// for the magic shop whose one spell book piles up the most of its stock.
TEST(Stores, ANewCharactersFirstVisitCatchesUpTenUpkeepPasses) {
    started_lib::get();
    constexpr int magic_shop = 5;
    store_record* s = store_of(1, magic_shop);
    ASSERT_NE(s, nullptr);
    saved_globals kept{player, game_turn, current_depth, player_row, player_col, current_store, current_store_type,
                       current_store_town, current_owner, random_state, lcg_mode, energy_used, command_code, *s};
    for (int i = 0; i < s->capacity; ++i) kept.keep(s->stock[i]);
    grid_cell& entrance = cave_rows[1][1];
    kept.keep(entrance);
    lcg_mode = 0;
    player.stat_ind[stat_chr] = 15;
    player.current_town_index = 1;
    current_depth = 0;
    player_row = player_col = 1;
    entrance.cell_feature = static_cast<uint8_t>(feature_shop_first + magic_shop);

    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        seed_random(seed);
        reset_store(1, magic_shop);
        for (int pass = 0; pass < 10; ++pass) store_maintenance(magic_shop, 1);
        const std::vector<object_record> ten(s->stock, s->stock + s->stock_count);

        seed_random(seed);
        reset_store(1, magic_shop);
        game_turn = 1; // as birth leaves it
        headless_type(*started_lib::get().screen, "\x1b");
        command_code = command_enter_store;
        dispatch_command();
        ASSERT_EQ(s->last_visit, 1);
        ASSERT_EQ(s->stock_count, static_cast<int>(ten.size()));
        for (int i = 0; i < s->stock_count; ++i) {
            EXPECT_EQ(s->stock[i].kind, ten[i].kind) << i;
            EXPECT_EQ(s->stock[i].number, ten[i].number) << i;
            EXPECT_LE(s->stock[i].number, maximum_stack_size) << i;
        }
    }
}

} // namespace
