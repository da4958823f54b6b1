// The stores: prices on a table of charisma and owners, what each store takes,
// stock order and stacking, the home's merging and sorting, upkeep over many
// days and new owners; and visits through the store screen with scripted
// keys: buying with too little gold, quantities, selling what the store will
// not buy, a full pack, the home keeping what is left, locked doors.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/player_action.h"
#include "objects/object_classes.h"
#include "objects/pack_fixture.h"
#include "player/player_record.h"
#include "town/store_screen.h"
#include "town/stores.h"
#include "world/cave_grid.h"

namespace {

struct Stores : CarriedKindsTest {
    saved_globals store_state{town_list,        town_count,     game_turn,    current_store,   current_store_type,
                              current_store_town, current_owner, confirm_store, ironman_shops, speak_unique,
                              show_store_graph, cheat_peek,     current_depth, random_state,   lcg_mode,
                              energy_used,      command_count_typed, command_repeat, queued_command, auto_more};
    std::vector<town_record> towns = std::vector<town_record>(2);
    std::vector<store_record> stores = std::vector<store_record>(stores_per_town);
    std::vector<std::vector<object_record>> stock = std::vector<std::vector<object_record>>(stores_per_town);
    std::vector<std::vector<int16_t>> sales = std::vector<std::vector<int16_t>>(stores_per_town);
    int scroll = 0, shield = 0, junk = 0;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        scroll = kind(70, 2, "光", 5, 20);
        shield = kind(34, 1, "小盾", 50, 200);
        junk = kind(2, 0, "がらくた", 10, 0);
        for (int t = 0; t < stores_per_town; ++t) {
            const int room = t == store_home ? home_stock_room : store_stock_room;
            stock[t].assign(room, object_record{});
            stores[t].capacity = static_cast<int16_t>(room);
            stores[t].stock = stock[t].data();
        }
        towns[1].stores = stores.data();
        town_list = towns.data();
        town_count = 2;
        game_turn = 1;
        current_depth = 0;
        player.current_town_index = 1;
        player.gold = 1000;
        player.stat_ind[stat_chr] = 15; // charisma factor 100
        confirm_store = ironman_shops = speak_unique = show_store_graph = cheat_peek = 0;
        auto_more = 1; // the scripts type no keys for -続く-
        lcg_mode = 0;
        seed_random(52);
        command_count_typed = command_repeat = queued_command = 0;
    }

    // The store of the type made current with owner 0 and a sale table of
    // the kinds.
    store_record& open_store(int type, std::vector<int16_t> kinds = {}) {
        sales[type] = kinds;
        sales[type].resize(store_sale_slots);
        store_record& s = stores[type];
        s.sale_table = sales[type].data();
        s.sale_size = store_sale_slots;
        s.sale_count = static_cast<int16_t>(kinds.size());
        s.owner_index = 0;
        EXPECT_TRUE(select_store(1, type));
        return s;
    }
    void stock_with(store_record& s, object_record o) {
        o.ident |= ident_store_item | ident_full;
        ASSERT_GE(store_add_stock(&o), 0);
        (void)s;
    }
    // Walks onto the store's entrance and types the keys; ESC follows them
    // when the script runs out.
    void visit(int type, const std::string& keys) {
        forget_output();
        cave_rows[player_row][player_col].cell_feature = static_cast<uint8_t>(feature_shop_first + type);
        headless_type(screen, keys);
        energy_used = 7;
        command_code = command_enter_store;
        dispatch_command();
    }
    static bool said(const std::string& text) {
        for (const std::string& m : logged())
            if (m == text) return true;
        return false;
    }
    static bool said_part(const std::string& text) {
        for (const std::string& m : logged())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    int carried(int k) const {
        int n = 0;
        for (int slot = 0; slot < pack_slot_count; ++slot)
            if (pack_objects[slot].kind == k) n += pack_objects[slot].number;
        return n;
    }
};

// Prices by charisma, greed and store: buying is at least the value, selling
// at most; the black market doubles and halves; asking adds a tenth.
TEST_F(Stores, PricesOnATableOfCharismaAndOwners) {
    struct row {
        int charisma_index, type, greed;
        int32_t value, buying, selling;
    };
    const row rows[] = {
        {15, 0, 108, 100, 108, 92},   // table value 100: the factors are greed and 200 - greed
        {15, 1, 115, 1000, 1150, 850},
        {0, 0, 107, 100, 137, 63},    // 130: greed + 30 and 170 - greed
        {37, 0, 108, 100, 100, 100},  // 78: both capped at 100
        {15, 6, 150, 100, 300, 25},   // black market: 150 x 200, 50 x 50
        {5, 6, 150, 100, 332, 17},    // 116
        {15, 0, 108, 1, 1, 1},        // never below 1
        {15, 0, 255, 100, 255, 1},    // a factor that would go negative pays 1
    };
    for (const row& r : rows) {
        player.stat_ind[stat_chr] = static_cast<int16_t>(r.charisma_index);
        current_store_type = r.type;
        tables.kinds[potion].cost = r.value;
        const object_record o = make(potion);
        EXPECT_EQ(store_price(&o, r.greed, false), r.buying) << r.charisma_index << " " << r.type << " " << r.greed;
        EXPECT_EQ(store_price(&o, r.greed, true), r.selling) << r.charisma_index << " " << r.type << " " << r.greed;
    }
    // The asking price adds a tenth from 10 up; the offer stops at the purse.
    EXPECT_EQ(asking_price(300), 330);
    EXPECT_EQ(asking_price(9), 9);
    EXPECT_EQ(asking_price(INT32_MAX), INT32_MAX);
    EXPECT_EQ(offered_price(92, 200), 83);
    EXPECT_EQ(offered_price(5000, 200), 200);

    // A worthless object has no price, and a huge one does not wrap.
    current_store_type = store_black_market;
    tables.kinds[potion].cost = 0;
    object_record worthless = make(potion);
    EXPECT_EQ(store_price(&worthless, 150, false), 0);
    tables.kinds[potion].cost = INT32_MAX / 2;
    object_record dear = make(potion);
    EXPECT_EQ(store_price(&dear, 150, false), INT32_MAX);
    EXPECT_GT(store_price(&dear, 150, true), 0);
    // A damaged charisma index is held inside the table.
    player.stat_ind[stat_chr] = 900;
    tables.kinds[potion].cost = 100;
    EXPECT_EQ(store_price(&worthless, 150, false), 0);
    EXPECT_GT(store_price(&dear, 150, false), 0);
}

// Every owner's purse and greed lie within the type's range; the home's
// owners are all "我が家"; an owner index from a damaged save is held in.
TEST_F(Stores, OwnerTableRanges) {
    const int purse[stores_per_town][2] = {{200, 1000},   {5000, 30000},  {10000, 30000}, {5000, 30000}, {10000, 15000},
                                           {15000, 30000}, {20000, 30000}, {0, 0},         {10000, 30000}};
    const int greed[stores_per_town][2] = {{107, 108}, {111, 115}, {110, 115}, {107, 110}, {110, 116},
                                           {110, 113}, {150, 150}, {100, 100}, {105, 110}};
    for (int t = 0; t < stores_per_town; ++t) {
        for (int o = 0; o < owners_per_store; ++o) {
            const owner_record& owner = store_owner(t, o);
            EXPECT_GE(owner.purse_limit, purse[t][0]) << t << " " << o;
            EXPECT_LE(owner.purse_limit, purse[t][1]) << t << " " << o;
            EXPECT_GE(owner.greed, greed[t][0]) << t << " " << o;
            EXPECT_LE(owner.greed, greed[t][1]) << t << " " << o;
            EXPECT_NE(owner.name[0], '\0');
            if (t == store_home) {
                EXPECT_STREQ(owner.name, "我が家");
            }
        }
    }
    EXPECT_EQ(&store_owner(3, 200), &store_owner(3, 0));
    EXPECT_EQ(&store_owner(-1, 5), &store_owner(0, 5));
    // A store or town index outside the tables is no store.
    EXPECT_EQ(store_of(0, 0), nullptr);
    EXPECT_EQ(store_of(2, 0), nullptr);
    EXPECT_EQ(store_of(1, 9), nullptr);
    EXPECT_EQ(store_of(1, -1), nullptr);
    stores[3].owner_index = 77;
    open_store(3);
    EXPECT_EQ(current_owner, &store_owner(3, 0));
}

// What each store trades in; worthless objects only go to the home.
TEST_F(Stores, WhatEachStoreBuys) {
    const int blessed_blade = kind(23, 7, "祝福の剣", 100);
    constexpr object_flag blessing = object_flag_named("BLESSED");
    kind_info& blade = tables.kinds[blessed_blade];
    uint32_t* words[4] = {&blade.flags1, &blade.flags2, &blade.flags3, &blade.flags4};
    *words[blessing.word] |= blessing.mask;
    const int digger_21 = kind(21, 21, "祈りの槌", 100);
    struct row {
        int type, k;
        bool buys;
    };
    const row rows[] = {
        {0, food, true},   {0, torch, true},    {0, sword, false},        {0, potion, false},
        {1, shield, true}, {1, sword, false},   {2, sword, true},         {2, digger_21, false},
        {3, potion, true}, {3, sword, false},   {3, blessed_blade, true}, {3, scroll, true},
        {4, potion, true}, {4, scroll, true},   {4, ring, false},         {5, ring, true},
        {5, digger_21, true}, {5, food, false}, {6, sword, true},         {6, shield, true},
        {7, junk, true},   {8, ring, true},     {8, sword, false},        {0, junk, false},
        {6, junk, false},
    };
    for (const row& r : rows) {
        current_store_type = r.type;
        const object_record o = make(r.k);
        EXPECT_EQ(store_will_buy(&o), r.buys) << "store " << r.type << " kind " << r.k;
    }
    // The type-8 store takes a known ego weapon, not a plain one.
    current_store_type = 8;
    object_record ego = make(sword);
    ego.name2 = static_cast<uint8_t>(tables.add_ego(500));
    EXPECT_TRUE(store_will_buy(&ego));
}

// New stock goes in by class descending, sval ascending, value descending;
// alike objects share an entry; a full store and worthless objects refuse.
TEST_F(Stores, StockOrderAndStacking) {
    store_record& s = open_store(0);
    const int potion_2 = kind(75, 2, "浄化", 4, 100);
    object_record a = make(potion_2), b = make(potion), c = make(food, 3), d = make(potion, 2);
    EXPECT_EQ(store_add_stock(&a), 0);
    EXPECT_EQ(store_add_stock(&b), 0);    // sval 1 before sval 2
    EXPECT_EQ(store_add_stock(&c), 0);    // class 80 before 75
    EXPECT_EQ(store_add_stock(&d), 1);    // joins the first potion
    EXPECT_EQ(s.stock_count, 3);
    EXPECT_EQ(s.stock[1].number, 3);
    EXPECT_TRUE(s.stock[1].ident & ident_full);
    // A different discount is a different entry.
    object_record cheap = make(potion);
    cheap.discount = 25;
    EXPECT_EQ(store_add_stock(&cheap), 2);
    EXPECT_EQ(s.stock_count, 4);
    object_record worthless = make(junk);
    EXPECT_EQ(store_add_stock(&worthless), -1);

    for (int n = s.stock_count; n < s.capacity; ++n) {
        object_record filler = make(kind(30, 10 + n, "詰め物", 10, 10));
        ASSERT_GE(store_add_stock(&filler), 0);
    }
    object_record one_more = make(shield);
    EXPECT_EQ(store_add_stock(&one_more), -1);
    EXPECT_FALSE(store_has_room(&one_more));
    object_record alike = make(food);
    EXPECT_TRUE(store_has_room(&alike));

    // The stackable rules: wands with other charges share, other pvals not.
    const int wand = kind(65, 3, "電撃", 10, 200);
    object_record w1 = make(wand), w2 = make(wand);
    w1.pval = 4;
    w2.pval = 7;
    EXPECT_TRUE(store_stackable(&w1, &w2));
    store_merge(&w1, &w2);
    EXPECT_EQ(w1.number, 2);
    EXPECT_EQ(w1.pval, 11);
    object_record r1 = make(ring), r2 = make(ring);
    r2.pval = 1;
    EXPECT_FALSE(store_stackable(&r1, &r2));
    EXPECT_FALSE(store_stackable(&r1, &r1));
}

// Stock amounts: a discount takes its share of the number; random
// artifacts are never discounted.
TEST_F(Stores, StockAmountsAndDiscounts) {
    open_store(0);
    for (int n = 0; n < 300; ++n) {
        object_record o = make(food);
        store_stock_amount(&o);
        ASSERT_GE(o.number, 1);
        EXPECT_LE(o.number, 10);
        EXPECT_TRUE(o.discount == 0 || o.discount == 25 || o.discount == 50 || o.discount == 75 || o.discount == 90);
        object_record art = make(sword);
        art.random_name = 1;
        store_stock_amount(&art);
        EXPECT_EQ(art.discount, 0);
    }
}

// The home merges what it is given with what it holds, keeps worthless
// objects and stays in pack order; merge_and_sort_home combines and sorts.
TEST_F(Stores, HomeKeepsAndSorts) {
    store_record& home = open_store(store_home);
    object_record j = make(junk), f = make(food, 2), p = make(potion, 60);
    EXPECT_EQ(home_add_stock(&j), 0);
    EXPECT_EQ(home_add_stock(&f), 0);
    EXPECT_EQ(home_add_stock(&p), 1);
    EXPECT_EQ(home.stock_count, 3);
    EXPECT_EQ(home.stock[2].kind, junk) << "the home keeps worthless objects";
    object_record more = make(potion, 60);
    home_add_stock(&more); // too many for one stack: a second entry
    EXPECT_EQ(home.stock_count, 4);

    // Put out of order by hand, with two stacks that fit in one.
    home.stock[0] = make(junk);
    home.stock[1] = make(potion, 30);
    home.stock[2] = make(food, 2);
    home.stock[3] = make(potion, 40);
    EXPECT_TRUE(merge_and_sort_home());
    ASSERT_EQ(home.stock_count, 3);
    EXPECT_EQ(home.stock[0].kind, food);
    EXPECT_EQ(home.stock[1].kind, potion);
    EXPECT_EQ(home.stock[1].number, 70);
    EXPECT_EQ(home.stock[2].kind, junk);
    EXPECT_FALSE(merge_and_sort_home());

    // Two stacks that overfill one: the later keeps the rest.
    home.stock[1].number = 80;
    home.stock[home.stock_count++] = make(potion, 50);
    EXPECT_TRUE(merge_and_sort_home());
    EXPECT_EQ(home.stock[1].number, 99);
    EXPECT_EQ(home.stock[2].number, 31);
}

// Upkeep over many days: after every pass the stock lies within 6..18;
// selling off never runs a stack below 0; a sale table of kinds the store
// will not take ends the pass instead of looping.
TEST_F(Stores, MaintenanceOverManyDays) {
    const int ration = kind(80, 35, "保存食", 5, 3);
    const int oil = kind(77, 0, "油", 10, 3);
    const int arrow = kind(17, 0, "矢", 2, 1);
    store_record& s = open_store(0, {static_cast<int16_t>(food), static_cast<int16_t>(torch),
                                     static_cast<int16_t>(ration), static_cast<int16_t>(oil),
                                     static_cast<int16_t>(arrow), static_cast<int16_t>(kind(39, 1, "ランタン", 50, 100)),
                                     static_cast<int16_t>(kind(5, 0, "鉄の楔", 10, 1)),
                                     static_cast<int16_t>(kind(16, 0, "石", 4, 1)),
                                     static_cast<int16_t>(kind(20, 1, "棍棒", 50, 10)),
                                     static_cast<int16_t>(kind(35, 1, "外套", 10, 4))});
    for (int day = 0; day < 200; ++day) {
        store_maintenance(0, 1);
        ASSERT_GE(s.stock_count, 6) << day;
        ASSERT_LE(s.stock_count, 18) << day;
        for (int i = 0; i < s.stock_count; ++i) {
            ASSERT_GT(s.stock[i].number, 0);
            ASSERT_TRUE(s.stock[i].ident & ident_known);
            if (s.stock[i].tval == tval_light && s.stock[i].sval == 1) {
                ASSERT_EQ(s.stock[i].xtra3, 7500);
            }
        }
        for (int i = 1; i < s.stock_count; ++i) ASSERT_GE(s.stock[i - 1].tval, s.stock[i].tval);
    }
    // Nothing to make: the pass ends.
    store_record& armoury = open_store(1, {static_cast<int16_t>(food)});
    store_maintenance(1, 1);
    EXPECT_EQ(armoury.stock_count, 0);
    // The home is never kept up.
    store_record& home = open_store(store_home, {static_cast<int16_t>(food)});
    store_maintenance(store_home, 1);
    EXPECT_EQ(home.stock_count, 0);
}

// A new owner: another one, the door open, everything at half price and
// marked as on sale, the agreed prices forgotten.
TEST_F(Stores, NewOwnerPutsEverythingOnSale) {
    store_record& s = open_store(2);
    stock_with(s, make(sword));
    object_record art = make(sword);
    art.random_name = 1;
    art.discount = 10;
    art.to_h = 3;
    stock_with(s, art);
    s.stock[0].ident |= ident_fixed_price;
    s.closed_until = 500;
    for (int n = 0; n < 40; ++n) {
        const int before = s.owner_index;
        store_new_owner();
        EXPECT_NE(s.owner_index, before);
        EXPECT_LT(s.owner_index, owners_per_store);
    }
    EXPECT_EQ(current_owner, &store_owner(2, s.owner_index));
    EXPECT_EQ(s.closed_until, 0);
    for (int i = 0; i < s.stock_count; ++i) {
        const object_record& o = s.stock[i];
        EXPECT_STREQ(interned_string(o.inscription), "売出中");
        EXPECT_FALSE(o.ident & ident_fixed_price);
        EXPECT_EQ(o.discount, o.random_name ? 10 : 50);
    }
}

// The page holds 12 entries on 24 rows, 28 on 40 and 52 on 70.
TEST_F(Stores, PageSizeByTerminalHeight) {
    for (auto [rows, page] : {std::pair{24, 12}, {40, 28}, {70, 52}}) {
        headless_scope tall(80, rows);
        EXPECT_EQ(store_page_size(), page) << rows;
    }
}

// Buying: too little gold is refused; a stack asks how many, at most what the
// gold pays for; the second purchase of an entry keeps the agreed price.
TEST_F(Stores, BuyingWithGoldAndQuantities) {
    store_record& s = open_store(4);
    stock_with(s, make(potion, 5));
    const int32_t ask = asking_price(store_price(&s.stock[0], current_owner->greed, false));
    ASSERT_GT(ask, 100);
    player.gold = 100;
    visit(4, "pa");
    EXPECT_TRUE(said("お金が足りません。"));
    EXPECT_EQ(player.gold, 100);
    EXPECT_EQ(carried(potion), 0);
    EXPECT_EQ(energy_used, 0) << "a visit takes no game time";
    EXPECT_EQ(screen_borrowed, 0);

    player.gold = 3 * ask + 20;
    visit(4, "pa" "a\r"); // 'a' for all that the gold pays for
    EXPECT_EQ(carried(potion), 3);
    EXPECT_EQ(player.gold, 20);
    EXPECT_TRUE(said_part("を $" + std::to_string(3 * ask) + "で購入しました。"));
    EXPECT_EQ(s.stock[0].number, 2);
    EXPECT_TRUE(s.stock[0].ident & ident_fixed_price);
    EXPECT_FALSE(pack_objects[0].ident & ident_fixed_price);

    player.gold = 1000;
    visit(4, "pa" "1\r");
    EXPECT_TRUE(said("一つにつき $" + std::to_string(ask) + "です。"));
    EXPECT_EQ(carried(potion), 4);
    EXPECT_EQ(player.gold, 1000 - ask);

    // The last one: the owner brings out new stock (here nothing to make).
    visit(4, "pa");
    EXPECT_EQ(carried(potion), 5);
    EXPECT_TRUE(said("店主は新たな在庫を取り出した。") || said("店主は引退した。"));
    EXPECT_EQ(s.stock_count, 0);
    visit(4, "p");
    EXPECT_TRUE(said("現在商品の在庫を切らしています。"));
}

// The price is confirmed with confirm_store; no declines the purchase.
TEST_F(Stores, ConfirmingThePrice) {
    store_record& s = open_store(4);
    stock_with(s, make(potion));
    confirm_store = 1;
    visit(4, "pan");
    EXPECT_EQ(carried(potion), 0);
    EXPECT_EQ(player.gold, 1000);
    visit(4, "pay");
    EXPECT_EQ(carried(potion), 1);
    EXPECT_EQ(player.gold, 1000 - asking_price(store_price(&pack_objects[0], current_owner->greed, false)));
}

// A full pack takes nothing more.
TEST_F(Stores, FullPack) {
    store_record& s = open_store(1);
    stock_with(s, make(shield));
    for (int n = 0; n < pack_slot_count; ++n) carry(make(kind(80, 40 + n, "食料", 1, 1)));
    ASSERT_EQ(pack_count, pack_slot_count);
    visit(1, "pa");
    EXPECT_TRUE(said("そんなにアイテムを持てない。"));
    EXPECT_EQ(s.stock_count, 1);
    EXPECT_EQ(player.gold, 1000);
}

// Selling: what the store does not take is not offered; what it takes is
// paid for, at most the purse limit per item, and joins the stock.
TEST_F(Stores, SellingToAStore) {
    store_record& s = open_store(0);
    carry(make(sword));
    visit(0, "s");
    EXPECT_TRUE(said("欲しい物がないですねえ。"));
    EXPECT_EQ(carried(sword), 1);

    carry(make(food, 4));
    const int food_slot = pack_objects[0].kind == food ? 0 : 1;
    visit(0, std::string("s") + static_cast<char>('a' + food_slot) + "3\r");
    // Food worth 100, greed 107 or 108 of the owner: the offer is under the
    // purse limit of owner 0 (200), less a tenth.
    const int32_t unit = store_price(&s.stock[0], current_owner->greed, true);
    EXPECT_EQ(player.gold, 1000 + 3 * (unit - unit / 10));
    EXPECT_EQ(carried(food), 1);
    ASSERT_EQ(s.stock_count, 1);
    EXPECT_EQ(s.stock[0].number, 3);
    EXPECT_TRUE(said_part("で売却しました。"));

    // A purse limit below the price pays exactly the limit.
    tables.kinds[food].cost = 5000;
    const int gold = player.gold;
    visit(0, std::string("s") + static_cast<char>('a' + (pack_objects[0].kind == food ? 0 : 1)));
    EXPECT_TRUE(said("即座にこの金額にまとまった。"));
    EXPECT_EQ(player.gold, gold + store_owner(0, 0).purse_limit);
}

// The home: what is left there stays, in order; taking part of a stack
// leaves the rest; a full pack's overflow spills into the home.
TEST_F(Stores, HomeTakingAndLeaving) {
    store_record& home = open_store(store_home);
    carry(make(potion, 5));
    carry(make(food, 2));
    visit(store_home, "d" "a" "2\r"); // the food, first in the pack
    ASSERT_EQ(home.stock_count, 1);
    EXPECT_EQ(home.stock[0].number, 2);
    EXPECT_EQ(player.gold, 1000) << "the home pays nothing";
    visit(store_home, "d" "a" "3\r" "d" "a" "2\r");
    ASSERT_EQ(home.stock_count, 2);
    EXPECT_EQ(pack_count, 0);
    EXPECT_EQ(home.stock[0].kind, food) << "in pack order";
    EXPECT_EQ(home.stock[1].kind, potion);
    EXPECT_EQ(home.stock[1].number, 5);

    visit(store_home, "g" "b" "4\r");
    EXPECT_EQ(carried(potion), 4);
    EXPECT_EQ(home.stock[1].number, 1);
    EXPECT_TRUE(said_part("を取った。"));
    visit(store_home, "gb" "ga" "a\r" "g");
    EXPECT_EQ(home.stock_count, 0);
    EXPECT_EQ(carried(food), 2);
    EXPECT_TRUE(said("我が家には何も置いてありません。"));

    // The overflow slot: the home takes it.
    for (int n = pack_count; n < pack_slot_count; ++n) carry(make(kind(80, 40 + n, "食料", 1, 1)));
    pack_objects[pack_overflow_slot] = make(sword);
    ++pack_count;
    visit(store_home, "x");
    EXPECT_TRUE(said("ザックからアイテムがあふれてしまった！"));
    EXPECT_EQ(pack_objects[pack_overflow_slot].kind, 0);
    EXPECT_EQ(home.stock_count, 1);
    EXPECT_EQ(home.stock[0].kind, sword);
}

// Locked doors, the catch-up upkeep by elapsed turns and examining.
TEST_F(Stores, LockedDoorsCatchUpAndExamining) {
    store_record& s = open_store(0, {static_cast<int16_t>(food)});
    s.closed_until = 100;
    game_turn = 50;
    visit(0, "");
    EXPECT_TRUE(said("ドアに鍵がかかっている。"));
    EXPECT_EQ(screen->music.size(), 0u);
    s.closed_until = 0;
    ironman_shops = 1;
    visit(0, "");
    EXPECT_TRUE(said("ドアに鍵がかかっている。"));
    ironman_shops = 0;

    s.last_visit = 1;
    game_turn = 10000;
    visit(0, "");
    EXPECT_EQ(s.last_visit, 1) << "9999 turns bring no upkeep";
    EXPECT_EQ(s.stock_count, 0);
    game_turn = 200000;
    visit(0, "");
    EXPECT_EQ(s.last_visit, 200000);
    EXPECT_GE(s.stock_count, 1);

    visit(0, "xa");
    EXPECT_TRUE(said_part("を調べている..."));
    visit(0, "Z");
    EXPECT_TRUE(said("そのコマンドは店の中では使えません。"));
    visit(0, " ");
    EXPECT_TRUE(said("これで全部です。"));

    // The spell book and the options menu open from the store, and the store
    // comes back after them.
    player.realm1 = player.realm2 = 0;
    visit(0, "b");
    EXPECT_TRUE(said("本を読むことができない！"));
    screen->screens_at_waits.clear();
    visit(0, "=\x1b");
    EXPECT_FALSE(said("そのコマンドは店の中では使えません。"));
    const std::vector<std::string>& seen = screen->screens_at_waits;
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NE(seen[seen.size() - 2].find("[ オプションの設定 ]"), std::string::npos);
    EXPECT_NE(seen.back().find("商品の一覧"), std::string::npos) << seen.back();

    // Not on an entrance; an entrance of a town that is not there.
    cave_rows[player_row][player_col].cell_feature = 1;
    forget_output();
    run_store_screen();
    EXPECT_TRUE(said("ここには店がありません。"));
    player.current_town_index = 9;
    visit(0, "");
    EXPECT_TRUE(said("ここには店がありません。"));
}

// The note, the last message, the message history and the knowledge menu
// work inside the store, which is drawn again after the borrowed screens.
TEST_F(Stores, NotesMessagesAndKnowledgeInTheStore) {
    open_store(0, {static_cast<int16_t>(food)});
    const std::vector<std::string>& seen = screen->screens_at_waits;
    auto shown_after = [&](size_t from, const std::string& text) {
        for (size_t k = from; k < seen.size(); ++k)
            if (seen[k].find(text) != std::string::npos) return true;
        return false;
    };
    size_t from = seen.size();
    visit(0, ":in the shop\r\x0f");
    EXPECT_TRUE(said("メモ: in the shop"));
    EXPECT_FALSE(said("そのコマンドは店の中では使えません。"));
    bool again = false;
    for (size_t k = from; k < seen.size(); ++k) again = again || headless_text_row(seen[k], 0) == "> メモ: in the shop";
    EXPECT_TRUE(again) << "Ctrl-O shows the last message again";
    from = seen.size();
    visit(0, "\x10\x1b");
    EXPECT_TRUE(shown_after(from, "以前のメッセージ"));
    from = seen.size();
    visit(0, "~\x1b");
    EXPECT_TRUE(shown_after(from, "現在の知識を確認する"));
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().find("商品の一覧"), std::string::npos) << seen.back();
    EXPECT_FALSE(said("そのコマンドは店の中では使えません。"));
}

} // namespace
