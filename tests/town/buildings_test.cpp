// The building screen on a building of the test's own: who is a member and
// who has access, the price texts and colours of each restriction, refusals
// without the right or the gold, the daily share once a day, food and rest
// refused without charge, the level teleport kept within the dungeon, the
// arena's gate, recharging everything with the staff it never touches, and
// the hit chance of the weapon comparison.
#include <gtest/gtest.h>

#include <string>

#include "data/buildings.h"
#include "foundation/colour_codes.h"
#include "game/command_dispatch.h"
#include "foundation/command_reader.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/player_action.h"
#include "objects/object_classes.h"
#include "objects/pack_fixture.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "foundation/options.h"
#include "town/building_screen.h"
#include "town/building_services.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

struct Buildings : CarriedKindsTest {
    saved_globals building_state{building_list, game_turn, energy_used, queued_command, command_count_typed,
                                 command_repeat, auto_more, ironman_nightmare, take_notes, building_leave,
                                 building_quest_accepted};
    building_record& b = building_list[5];

    void SetUp() override {
        CarriedKindsTest::SetUp();
        auto_more = 1;
        ironman_nightmare = take_notes = 0;
        b = building_record{};
        std::snprintf(b.name, sizeof b.name, "%s", "見張り小屋");
        std::snprintf(b.owner_name, sizeof b.owner_name, "%s", "番人");
        player.level = 20;
        player.gold = 1000;
        player.max_hp = player.hp = 100;
        player.food = 5000;
        game_turn = 1;
    }
    // Slot i: letter, code, member and other price, restriction.
    void action(int slot, char letter, int code, int member, int other, int restriction, const char* name = "用事") {
        std::snprintf(b.action_name[slot], sizeof b.action_name[slot], "%s", name);
        b.action_letter[slot] = letter;
        b.action_code[slot] = static_cast<int16_t>(code);
        b.member_cost[slot] = static_cast<int16_t>(member);
        b.other_cost[slot] = static_cast<int16_t>(other);
        b.action_restriction[slot] = static_cast<int16_t>(restriction);
    }
    void visit(const std::string& keys, int feature = feature_building_first + 5) {
        forget_output();
        cave_rows[player_row][player_col].cell_feature = static_cast<uint8_t>(feature);
        headless_type(screen, keys);
        command_code = command_enter_building;
        dispatch_command();
    }
    static bool said(const std::string& text) {
        for (const std::string& m : logged())
            if (m == text) return true;
        return false;
    }
    // The text and colour of the slot's line as the screen draws it.
    std::string line_of(int slot) {
        draw_building(b);
        term_refresh();
        return headless_row(screen, 19 + slot / 2).substr(slot % 2 * 35);
    }
};

// Membership by class, race and each realm: member with a 2 anywhere,
// access with anything but 0.
TEST_F(Buildings, MembershipAndAccess) {
    struct row {
        int16_t by_class, by_race, by_first_realm, by_second_realm;
        bool member, access;
    };
    const row rows[] = {
        {0, 0, 0, 0, false, false}, {1, 0, 0, 0, false, true}, {0, 1, 0, 0, false, true},
        {2, 0, 0, 0, true, true},   {0, 2, 0, 0, true, true},  {0, 0, 2, 0, true, true},
        {0, 0, 0, 2, true, true},   {1, 1, 1, 1, false, true},
    };
    player.class_ = class_mage;
    player.race = race_elf;
    player.realm1 = 1;
    player.realm2 = 2;
    for (const row& r : rows) {
        b.member_class[class_mage] = r.by_class;
        b.member_race[race_elf] = r.by_race;
        b.member_realm[1] = r.by_first_realm;
        b.member_realm[2] = r.by_second_realm;
        EXPECT_EQ(is_building_member(b), r.member) << r.by_class << r.by_race << r.by_first_realm << r.by_second_realm;
        EXPECT_EQ(has_building_access(b), r.access);
    }
    // A realm beyond the table (a damaged save) counts as no entry.
    b = building_record{};
    b.member_realm[0] = 2;
    player.realm1 = 5;
    player.realm2 = 0;
    EXPECT_TRUE(is_building_member(b)) << "realm 0 reads entry 0";
    player.realm2 = 200;
    player.realm1 = 200;
    EXPECT_FALSE(has_building_access(b));
}

// Price texts by restriction and membership; free actions show none.
TEST_F(Buildings, PriceTextsOnTheScreen) {
    struct row {
        int restriction, member_price, other_price;
        int16_t membership; // the warrior's class entry
        const char* text;
        uint8_t colour;
    };
    const row rows[] = {
        {0, 10, 20, 0, " a) 用事 ($20)", colour_yellow},
        {0, 10, 20, 2, " a) 用事 ($10)", colour_yellow},
        {0, 0, 0, 0, " a) 用事", colour_white},
        {1, 10, 20, 0, " a) 用事 (閉店)", colour_light_dark},
        {1, 10, 0, 1, " a) 用事", colour_white},
        {1, 0, 20, 2, " a) 用事", colour_white},
        {1, 10, 20, 1, " a) 用事 ($20)", colour_yellow},
        {2, 10, 20, 1, " a) 用事 (閉店)", colour_light_dark},
        {2, 0, 20, 2, " a) 用事", colour_white},
        {2, 10, 20, 2, " a) 用事 ($10)", colour_yellow},
    };
    player.class_ = class_warrior;
    for (const row& r : rows) {
        action(0, 'a', 4, r.member_price, r.other_price, r.restriction);
        b.member_class[class_warrior] = r.membership;
        EXPECT_EQ(line_of(0), r.text) << r.restriction << " " << r.membership;
        EXPECT_EQ(screen->cells[19 * 80 + 5].attr, r.colour) << r.text;
    }
    // The second slot at column 35, the fifth on row 21; the owner, the name
    // and the gold where they belong.
    action(1, 'b', 4, 0, 0, 0, "二番目");
    action(4, 'e', 4, 0, 0, 0, "五番目");
    draw_building(b);
    show_building_gold();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 19).substr(35), " b) 二番目");
    EXPECT_EQ(headless_row(screen, 21), " e) 五番目");
    EXPECT_EQ(headless_row(screen, 2), std::string(10, ' ') + "番人" + std::string(36, ' ') + "見張り小屋");
    EXPECT_EQ(headless_row(screen, 23), " ESC) 建物を出る" + std::string(37, ' ') + "手持ちのお金: " + "      1000");
}

// Refusals: no right, not enough gold; nothing is charged and nothing done.
TEST_F(Buildings, RefusalsChargeNothing) {
    action(0, 'f', 18, 30, 30, 2);
    b.member_class[class_warrior] = 1;
    visit("f");
    EXPECT_TRUE(said("それを選択する権利はありません！"));
    EXPECT_EQ(player.food, 5000);
    EXPECT_EQ(player.gold, 1000);

    action(0, 'f', 18, 3000, 3000, 0);
    visit("f");
    EXPECT_TRUE(said("お金が足りません！"));
    EXPECT_EQ(player.food, 5000);

    // Food at 10000 or more is refused without charge; just below it is served.
    action(0, 'f', 18, 30, 30, 0);
    player.food = 10000;
    visit("f");
    EXPECT_TRUE(said("今は満腹だ。"));
    EXPECT_EQ(player.gold, 1000);
    player.food = 9999;
    visit("f");
    EXPECT_EQ(player.food, 14999);
    EXPECT_EQ(player.gold, 970);

    // A poisoned or bleeding guest gets no room and pays nothing.
    action(0, 'r', 17, 20, 20, 0);
    player.cut_amount = 5;
    player.hp = 10;
    visit("r");
    EXPECT_TRUE(said("あなたに必要なのは部屋ではなく、治療者です。"));
    EXPECT_EQ(player.hp, 10);
    EXPECT_EQ(player.gold, 970);
    EXPECT_EQ(game_turn, 1u);

    // A negative price in the data pays nothing out: the meal is free.
    action(0, 'f', 18, -50, -50, 0);
    player.food = 5000;
    EXPECT_EQ(line_of(0), " f) 用事");
    visit("f");
    EXPECT_EQ(player.food, 14999);
    EXPECT_EQ(player.gold, 970);

    // A letter no slot has, and a code the game lacks, do nothing.
    action(0, 'z', 99, 0, 0, 0);
    visit("qz");
    EXPECT_EQ(player.gold, 970);
}

// The share is paid once until the world tick clears the table.
TEST_F(Buildings, DailyShareOnce) {
    action(0, 's', 7, 0, 0, 0);
    visit("ss");
    EXPECT_EQ(player.gold, 1400);
    EXPECT_TRUE(said("今日の分け前はすでに支払ったぞ！"));
    player.building_rewards_taken[7] = 0;
    visit("s");
    EXPECT_EQ(player.gold, 1800);
}

// The rest moves the clock to the next half day and tells the hour woken to.
TEST_F(Buildings, RestUntilTheNextHalfDay) {
    action(0, 'r', 17, 20, 20, 0);
    struct row {
        uint32_t turn, after;
        const char* woke;
    };
    const row rows[] = {
        {1, 50000, "あなたはリフレッシュして目覚め、夕方を迎えた。"},      // 6 o'clock
        {49999, 50000, "あなたはリフレッシュして目覚め、夕方を迎えた。"},  // almost 18
        {50000, 100000, "あなたはリフレッシュして目覚め、新たな日を迎えた。"}, // 18 o'clock
        {99999, 100000, "あなたはリフレッシュして目覚め、新たな日を迎えた。"},
    };
    for (const row& r : rows) {
        game_turn = r.turn;
        player.hp = 1;
        player.timed_blind = 5;
        visit("r");
        EXPECT_EQ(game_turn, r.after) << r.turn;
        EXPECT_TRUE(said(r.woke)) << r.turn;
        EXPECT_EQ(player.hp, 100);
        EXPECT_EQ(player.timed_blind, 0);
    }
}

// In nightmare mode the sleeper screams awake, with what ailed him still on him.
TEST_F(Buildings, NightmareRest) {
    action(0, 'r', 17, 20, 20, 0);
    ironman_nightmare = 1;
    player.hp = 1;
    player.timed_blind = 5;
    visit("r");
    EXPECT_TRUE(said("眠りに就くと恐ろしい光景が心をよぎった。"));
    EXPECT_TRUE(said("あなたは絶叫して目を覚ました。"));
    EXPECT_FALSE(said("あなたはリフレッシュして目覚め、夕方を迎えた。"));
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(player.timed_blind, 5);
    EXPECT_EQ(player.gold, 980);
    EXPECT_EQ(game_turn, 50000u);
}

// The level teleport takes a depth the dungeon has: an answer deeper than
// its deepest level is cut to it, 0 does nothing and costs nothing.
TEST_F(Buildings, TeleportLevelStaysInTheDungeon) {
    action(0, 't', 34, 100, 100, 0);
    struct row {
        const char* answer;
        int depth;
        int32_t gold;
    };
    const row rows[] = {
        {"5\r", 5, 900}, {"98\r", deepest_dungeon_level, 800}, {"39\r", 39, 700}, {"0\r", 39, 700},
    };
    for (const row& r : rows) {
        player.word_recall = 0;
        visit(std::string("t") + r.answer);
        EXPECT_EQ(player.max_depth, r.depth) << r.answer;
        EXPECT_EQ(player.gold, r.gold) << r.answer;
    }
}

// The arena's gate stays shut while the opponent lives.
TEST_F(Buildings, ArenaGate) {
    action(0, 'f', 18, 30, 30, 0);
    building_list[2] = b;
    player.in_arena = 1;
    player.arena_fight_done = 0;
    visit("f", 130);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), "ゲートは閉まっている。モンスターがあなたを待っている！");
    EXPECT_EQ(player.food, 5000);
    EXPECT_EQ(player.in_arena, 1);
    player.arena_fight_done = 1;
    visit("f", 130);
    EXPECT_EQ(player.food, 14999);
    EXPECT_EQ(player.in_arena, 0);
    EXPECT_EQ(player.leaving, 1);
}

// Recharging everything: the unknown device costs 50 more; a staff of
// sval 30 is never touched or charged for.
TEST_F(Buildings, RechargeEverything) {
    const int staff = kind(tval_staff, 3, "光", 50, 400);
    const int odd_staff = kind(tval_staff, 30, "大地", 50, 4000);
    const int rod = kind(tval_rod, 1, "探知", 15, 1000);
    tables.kinds[staff].pval = 8;
    tables.kinds[odd_staff].pval = 8;
    tables.kinds[rod].pval = 50;
    tables.kinds[rod].level = 20;
    object_record s = make(staff);
    s.pval = 3;
    object_record t = make(odd_staff);
    t.pval = 0;
    object_record r = make(rod);
    r.timeout = 25;
    r.ident = 0;
    tables.kinds[rod].aware = 0;
    carry(s);
    carry(t);
    carry(r);
    // staff: (8 - 3) x 40; rod: 50 unknown + 20 x 25 / 50
    EXPECT_EQ(recharge_all_price(), 5 * 40 + 50 + 10);
    action(0, 'a', 36, 0, 0, 0);
    visit("ay");
    EXPECT_EQ(player.gold, 1000 - 260);
    for (int slot = 0; slot < 3; ++slot) {
        const object_record& o = pack_objects[slot];
        if (o.kind == staff) {
            EXPECT_EQ(o.pval, 8);
        } else if (o.kind == odd_staff) {
            EXPECT_EQ(o.pval, 0);
        } else if (o.kind == rod) {
            EXPECT_EQ(o.timeout, 0);
            EXPECT_TRUE(o.ident & ident_known);
        }
    }
    EXPECT_EQ(recharge_all_price(), 0);
    visit("a");
    EXPECT_TRUE(said("充填する必要はありません。"));

    // A rod kind without a recharge time in the data is priced per turn, not
    // divided by its zero.
    tables.kinds[rod].pval = 0;
    for (int slot = 0; slot < 3; ++slot)
        if (pack_objects[slot].kind == rod) pack_objects[slot].timeout = 25;
    EXPECT_EQ(recharge_all_price(), 20 * 25);
}

// The hit chance of the comparison by armour class, skill and the second
// weapon's weight penalty.
TEST_F(Buildings, HitChanceOfTheComparison) {
    object_record w = make(sword);
    w.to_h = 5;
    struct row {
        int skill, to_hit, ac;
        bool second_weapon;
        int chance;
    };
    const row rows[] = {
        {50, 0, 25, false, 73},  // chance 65: (65 - 18) x 100 / 65 = 72, then 68 + 5
        {50, 0, 200, false, 5},  // beyond reach: the floor of 5
        {0, -10, 25, false, 5},  // no chance at all
        {50, 0, 25, true, 67},   // the second hand costs 130 / 30 = 4 points: 53
    };
    for (const row& r : rows) {
        player.skill_melee = static_cast<int16_t>(r.skill);
        player.total_to_h = static_cast<int16_t>(r.to_hit);
        pack_objects[slot_weapon] = w;
        pack_objects[slot_arm] = r.second_weapon ? w : object_record{};
        EXPECT_EQ(melee_hit_chance(w, r.ac), r.chance) << r.skill << " " << r.ac << " " << r.second_weapon;
    }
}

} // namespace
