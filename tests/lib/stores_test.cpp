// The shipped stores: every store of every town restocks from its sale list
// over many days, with nothing it would not buy and the black market with
// nothing the other stores sell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/random.h"
#include "lib/started_lib.h"
#include "objects/object_value.h"
#include "objects/flavours.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "town/stores.h"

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

} // namespace
