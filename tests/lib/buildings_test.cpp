// Every action code that the shipped towns' buildings offer, used once
// through the building screen with scripted keys: the building is read from
// the town file as the game reads it, the player walks in, picks the action
// by its letter, answers its prompts and leaves with ESC. Each case checks
// the price taken (the member price for a member, the other price for the
// rest, nothing for a refusal) and what the action did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/buildings.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/towns.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "game/command_dispatch.h"
#include "foundation/command_reader.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/player_action.h"
#include "lib/started_lib.h"
#include "monsters/monster_fixture.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"
#include "town/building_screen.h"
#include "town/building_services.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// One action as a shipped town offers it.
struct offer {
    // town and building are the indexes the code was found under. visit also adds building to the
    // first building feature to make the entrance, and slot selects the letter, prices and
    // restriction inside record.
    int town = 0, building = 0, slot = 0;
    // A copy of the whole building, because the shared building_list is reset after every town has
    // been read.
    building_record record{};
};

// The first offer of each code over every town, read as the town's square
// reads its building lines.
std::map<int, offer>& shipped_offers() {
    // Filled on the first call and handed out by reference afterwards, so the town files are read
    // once however many tests ask.
    static std::map<int, offer> offers;
    if (!offers.empty()) return offers;
    // The current town index is changed for each town read below, so the caller's value is put
    // back at the end.
    const int16_t kept_town = player.current_town_index;
    for (int town = 1; town < town_count; ++town) {
        player.current_town_index = static_cast<int16_t>(town);
        // Without this reset, buildings left from the previous town could be recorded again under
        // the wrong town number.
        reset_buildings();
        map_file_mode = map_mode_no_map;
        process_map_file("t_info.txt", 0, 0, cave_row_count, cave_column_count);
        for (int b = 0; b < building_count; ++b)
            for (int slot = 0; slot < building_action_count; ++slot) {
                const building_record& r = building_list[b];
                // A slot without a letter cannot be chosen from the keyboard, so it offers
                // nothing.
                if (!r.action_letter[slot]) continue;
                // try_emplace leaves an existing entry alone: if towns 1 and 3 both offer code 17,
                // the offer of town 1 stays, with the prices of town 1.
                offers.try_emplace(r.action_code[slot], offer{town, b, slot, r});
            }
    }
    player.current_town_index = kept_town;
    // The last town's buildings are cleared too; visit puts back the one record it needs.
    reset_buildings();
    return offers;
}

// Fixture for walking into a shipped building on a tiny level. A test calls fresh_character, then
// carry for any items, then visit, and afterwards reads the player record, the pack, the message
// log through said and the recorded screens through shown.
struct ShippedBuildings : MonsterTest {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{energy_used, game_turn, queued_command, command_code, command_count_typed, command_repeat,
                       screen_borrowed, building_list, take_notes, use_color, flush_failure, auto_more, cheat_know,
                       repeat_queue};
    // The kind table as it stood before the base class set up its own data. carry marks kinds as
    // aware in the live table, so TearDown copies this back over it.
    std::vector<kind_info> shipped;

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        shipped.assign(kind_info_array, kind_info_array + kind_info_count);
        MonsterTest::SetUp();
        // Code 20 types C and needs a race with that symbol to list; its check looks for this name
        // on the screen.
        const int dog = add_race({.name = "野良犬", .level = 3, .symbol = 'C'});
        races[dog].display_char = 'C'; // what the symbol query looks for
        take_notes = flush_failure = 0;
        use_color = 1;
        auto_more = 1;
        ASSERT_TRUE(draw_fixture_level({"#####", "#.@.#", "#####"}));
    }
    // If SetUp stopped at its null check, shipped is empty and nothing is copied.
    void TearDown() override { std::copy(shipped.begin(), shipped.end(), kind_info_array); }

    // A human warrior of level 20 without magic, with gold and room to spare.
    void fresh_character() {
        // Zeroing the record also selects class, race and realms 0, the entries that
        // price_for_player then looks up, and clears rewards already taken, so code 7 can pay
        // again on every visit.
        player = player_record{};
        player.skip_more_prompts = 1;
        player.level = player.max_level = 20;
        player.max_hp = 300;
        player.hp = 300;
        player.food = 5000;
        // Enough for the dearest case here, code 37, which takes at least 100000.
        player.gold = 1000000;
        player.skill_melee = 70;
        player.blows_per_turn[0] = 2;
        // Current and maximum values start equal, so code 29 can lower stat_cur alone to 12 and
        // expect 18 back.
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = player.stat_ind[s] = 18;
        for (object_record& o : carried) o = object_record{};
        // With an empty pack the first object carried lands in slot 0, which is where most of the
        // checks look for it.
        pack_count = equipment_count = 0;
        game_turn = 12345; // 9 o'clock of the first day
        // said searches the whole log, so messages of an earlier case must not remain in it.
        clear_message_log();
    }

    // A known object of the shipped kind, carried; its slot.
    int carry(int tval, int sval, int number = 1) {
        object_record o;
        // An unknown tval and sval pair shows up as an index that is not positive. The EXPECT
        // records it without leaving, since ASSERT cannot be used in a function that returns a
        // value.
        const int k = kind_index_for_tval_sval(tval, sval);
        EXPECT_GT(k, 0) << tval << " " << sval;
        init_object_from_kind(&o, k);
        o.number = static_cast<uint8_t>(number);
        o.ident |= ident_known;
        // This writes to the shared kind table, not to the object, and so outlasts the next
        // fresh_character.
        kind_info_array[k].aware = 1;
        // The pack chooses the slot, so a caller that needs the object later should keep the
        // returned value instead of assuming an order.
        const int slot = put_object_into_pack(&o);
        EXPECT_GE(slot, 0);
        return slot;
    }

    // Walks onto the entrance of the offer's building and types the action's
    // letter, then the keys; ESC ends the visit when the keys run out.
    void visit(const offer& o, const std::string& keys) {
        // shipped_offers left the list empty, so the building must be in place before the command
        // looks it up.
        building_list[o.building] = o.record;
        // The grid under the player becomes the entrance: building 3 gives feature_building_first
        // + 3. No step is walked; the enter command acts on the grid he stands on.
        cave_rows[player_row][player_col].cell_feature = static_cast<uint8_t>(feature_building_first + o.building);
        // The letter comes from the data, so a case lists only the keys after it: letter b with
        // keys "ay" is typed as "bay".
        main_window->script = std::string(1, o.record.action_letter[o.slot]) + keys;
        main_window->script_pos = 0;
        main_window->starved_waits = 0;
        // Drops the screens of earlier visits, so that shown answers for this one alone.
        main_window->screens_at_waits.clear();
        command_code = command_enter_building;
        dispatch_command();
        // A visit must give back the screen it borrowed, whichever action ran and even when it was
        // refused.
        EXPECT_EQ(screen_borrowed, 0);
    }

    // The price the warrior pays: the member price when a class, race or
    // realm entry makes him a member, else the other price.
    static int price_for_player(const building_record& r, int slot) {
        // Only the value 2 makes a member. An entry of 1 still pays the other price, though it can
        // open an action with restriction 1, as MembersAndOthers works out.
        const bool member = r.member_class[player.class_] == 2 || r.member_race[player.race] == 2 ||
                            r.member_realm[player.realm1] == 2 || r.member_realm[player.realm2] == 2;
        return member ? r.member_cost[slot] : r.other_cost[slot];
    }

    // Compares whole messages for equality, so the expected text must be complete, including its
    // full stop.
    static bool said(const std::string& text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (message_text_by_age(age) == text) return true;
        return false;
    }
    // Matches a part of any screen recorded while the game waited for a key, so text that was
    // erased before the visit ended is still found.
    bool shown(const std::string& text) const {
        for (const std::string& screen : main_window->screens_at_waits)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
};

// What one code's case sets up, types and expects; charged: the price is
// taken, else nothing (-1: the service prices itself, checked by the case).
struct action_case {
    // Key into shipped_offers, which supplies the building, the letter and the price.
    int code;
    const char* keys;
    int charged; // 1 the action's price, 0 nothing, -1 the case checks the gold
    std::function<void(ShippedBuildings&)> setup;
    // Receives the gold as it was after setup and before the visit, for the cases that work out
    // the price themselves.
    std::function<void(ShippedBuildings&, int32_t gold_before)> check;
};

// Carries the slot from the setup of code 23 to its check, as the two functions share no other
// state.
int weapon_slot = -1;

TEST_F(ShippedBuildings, EveryActionCodeThroughTheScreen) {
    std::map<int, offer>& offers = shipped_offers();
    // EXPECT lets the loop go on, so one run names every missing code.
    for (int code = 1; code <= 38; ++code) EXPECT_TRUE(offers.count(code)) << "no shipped building offers code " << code;

    const auto none = [](ShippedBuildings&) {};
    // For codes where only the gold is compared, or, with charged at -1, where the visit just has
    // to end and return the screen.
    const auto nothing = [](ShippedBuildings&, int32_t) {};
    const std::vector<action_case> cases = {
        {1, "a", 1, [](ShippedBuildings& t) { t.carry(tval_potion, 0); },
         [](ShippedBuildings&, int32_t) { EXPECT_TRUE(pack_objects[0].ident & ident_full); }},
        {2, "", 0, none, [](ShippedBuildings& t, int32_t) { EXPECT_FALSE(t.shown("をオープンできません")); }},
        {3, "", 0, none, nothing},
        {4, "", 0, none, nothing},
        {5, "", 0, none, nothing},
        {6, "", 0, none, nothing},
        {7, "", 0, none,
         [](ShippedBuildings&, int32_t before) {
             // A payout instead of a price: the level 20 character gets 400, which is why the loop
             // below leaves code 7 out of its unchanged-gold test.
             EXPECT_EQ(player.gold, before + 20 * 20);
             EXPECT_TRUE(said("＄400 を手に入れた。"));
             EXPECT_NE(player.building_rewards_taken[7], 0);
         }},
        {8, "", -1, none, nothing},
        {9, "", -1, none, nothing},
        {10, "", -1, none, nothing},
        {11, "", 0, none, nothing},
        {12, "", -1, none, nothing},
        {13, "", -1, none, nothing},
        {14, "", -1, none, nothing},
        {15, "", -1, none, nothing},
        {16, "", -1, none, nothing},
        {17, "", 1, [](ShippedBuildings&) { player.hp = 10; },
         [](ShippedBuildings&, int32_t) {
             // The stay moves the clock forward from the 12345 set by fresh_character to the
             // evening.
             EXPECT_EQ(game_turn, 50000u);
             EXPECT_EQ(player.hp, player.max_hp);
             EXPECT_TRUE(said("あなたはリフレッシュして目覚め、夕方を迎えた。"));
         }},
        {18, "", 1, none,
         [](ShippedBuildings&, int32_t) {
             EXPECT_EQ(player.food, 14999);
             EXPECT_TRUE(said("バーテンはいくらかの食べ物とビールをくれた。"));
         }},
        {19, "", 1, none, [](ShippedBuildings&, int32_t) { EXPECT_GE(message_log_count(), 1); }},
        {20, "Cr", 1, none, [](ShippedBuildings& t, int32_t) { EXPECT_TRUE(t.shown("野良犬")); }},
        {21, "ab", 1,
         [](ShippedBuildings& t) {
             // Two different swords, because the action compares a pair; the keys a and b pick
             // them.
             t.carry(tval_sword, 13);
             t.carry(tval_sword, 4);
         },
         [](ShippedBuildings& t, int32_t) {
             EXPECT_TRUE(t.shown("攻撃回数: 2"));
             EXPECT_TRUE(t.shown("敵のAC:   25  50  75 100 150 200"));
             EXPECT_EQ(pack_objects[slot_weapon].kind, 0) << "the hands are empty again";
             for (const std::string& screen : t.main_window->screens_at_waits) {
                 // Only screens with the comparison are examined, since the item prompt shown
                 // earlier may rightly list weights in kg.
                 if (screen.find("攻撃回数") == std::string::npos) continue;
                 EXPECT_EQ(screen.find("kg"), std::string::npos) << "no prompt list over the blocks";
             }
         }},
        {22, "", 0, none, nothing},
        {23, "a", -1, [](ShippedBuildings& t) { weapon_slot = t.carry(tval_sword, 13); },
         [](ShippedBuildings& t, int32_t before) {
             const offer& o = shipped_offers()[23];
             EXPECT_EQ(pack_objects[weapon_slot].to_h, 1);
             EXPECT_EQ(pack_objects[weapon_slot].to_d, 1);
             EXPECT_EQ(player.gold, before - t.price_for_player(o.record, o.slot));
         }},
        {24, "a", -1, [](ShippedBuildings& t) { t.carry(34, 2); },
         [](ShippedBuildings& t, int32_t before) {
             const offer& o = shipped_offers()[24];
             EXPECT_EQ(pack_objects[0].to_a, 1);
             EXPECT_EQ(player.gold, before - t.price_for_player(o.record, o.slot));
         }},
        {25, "a\r", -1,
         [](ShippedBuildings& t) {
             const int slot = t.carry(tval_wand, 0);
             // The wand is emptied so that exactly one charge can be seen to arrive.
             pack_objects[slot].pval = 0;
         },
         [](ShippedBuildings&, int32_t before) {
             const kind_info& k = kind_info_array[pack_objects[0].kind];
             EXPECT_EQ(pack_objects[0].pval, 1);
             // One charge costs a tenth of the kind's cost but at least 10: a cost of 400 gives
             // 40, a cost of 50 gives 5 and is raised to 10.
             EXPECT_EQ(player.gold, before - std::max<int32_t>(10, k.cost / 10));
         }},
        {26, "y", 1,
         [](ShippedBuildings& t) {
             t.carry(tval_potion, 0);
             // carry marks its object as known, so the mark is removed to leave something to
             // identify.
             pack_objects[0].ident = 0;
         },
         [](ShippedBuildings&, int32_t) { EXPECT_TRUE(pack_objects[0].ident & ident_known); }},
        {27, "", 0, none, nothing},
        {28, "", 1,
         [](ShippedBuildings&) {
             player.hp = 50;
             player.timed_poisoned = 10;
         },
         [](ShippedBuildings&, int32_t) {
             // Healing adds 200 to the 50 set above. The result stays below the maximum of 300, so
             // the amount itself is tested and not the limit.
             EXPECT_EQ(player.hp, 250);
             EXPECT_EQ(player.timed_poisoned, 0);
         }},
        {29, "", 1, [](ShippedBuildings&) { player.stat_cur[stat_str] = 12; },
         [](ShippedBuildings&, int32_t) { EXPECT_EQ(player.stat_cur[stat_str], 18); }},
        {30, "a", -1, [](ShippedBuildings& t) { t.carry(tval_arrow, 0, 10); },
         [](ShippedBuildings& t, int32_t before) {
             const offer& o = shipped_offers()[30];
             EXPECT_EQ(pack_objects[0].to_h, 1);
             // Ten arrows at a price of 50 would cost 500.
             EXPECT_EQ(player.gold, before - 10 * t.price_for_player(o.record, o.slot)) << "the price is per item";
         }},
        {31, "a", -1, [](ShippedBuildings& t) { t.carry(tval_bow, 2); },
         [](ShippedBuildings& t, int32_t before) {
             const offer& o = shipped_offers()[31];
             EXPECT_EQ(pack_objects[0].to_d, 1);
             EXPECT_EQ(player.gold, before - t.price_for_player(o.record, o.slot));
         }},
        {32, "", 0, none, nothing},
        {33, "", 1, none, [](ShippedBuildings&, int32_t) { EXPECT_GT(player.word_recall, 0); }},
        {34, "50\r", 1, none,
         [](ShippedBuildings&, int32_t) {
             // The 50 typed at the prompt is limited to the deepest level.
             EXPECT_EQ(player.max_depth, deepest_dungeon_level) << "no deeper than the dungeon goes";
             EXPECT_EQ(player.word_recall, 1);
         }},
        {35, "", 1, [](ShippedBuildings&) { player.mutations = mutation_albino; },
         [](ShippedBuildings&, int32_t) { EXPECT_EQ(player.mutations, 0u); }},
        {36, "y", -1,
         [](ShippedBuildings& t) {
             t.carry(tval_wand, 0);
             pack_objects[0].pval = 0;
         },
         [](ShippedBuildings&, int32_t before) {
             const kind_info& k = kind_info_array[pack_objects[0].kind];
             EXPECT_EQ(pack_objects[0].pval, k.pval);
             // Refilling pays the single-charge price for every charge: a kind with 8 charges and
             // a cost of 200 comes to 8 * 20 = 160.
             EXPECT_EQ(player.gold, before - k.pval * std::max<int32_t>(10, k.cost / 10));
         }},
        {37, "ay", -1,
         [](ShippedBuildings& t) {
             t.carry(tval_sword, 13);
             // Starts at 1 because 0 stands for no ego, and stops at the first ego that belongs in
             // the weapon slot.
             for (int e = 1; e < ego_info_count; ++e)
                 if (ego_info_array[e].slot == slot_weapon) {
                     pack_objects[0].name2 = static_cast<uint8_t>(e);
                     break;
                 }
         },
         [](ShippedBuildings&, int32_t before) {
             EXPECT_NE(pack_objects[0].ego_name, 0);
             // Strictly less than before - 99999 means at least 100000 was spent: from 1000000
             // gold, at most 900000 may be left.
             EXPECT_LT(player.gold, before - 100000 + 1);
         }},
        {38, "ay", -1, [](ShippedBuildings& t) { t.carry(tval_sword, 1); },
         [](ShippedBuildings&, int32_t before) {
             // The sword changes from sval 1 to sval 4 for a fixed 1000, whatever the building's
             // price entry says.
             EXPECT_EQ(pack_objects[0].sval, 4);
             EXPECT_EQ(player.gold, before - 1000);
         }},
    };

    for (const action_case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        ASSERT_TRUE(offers.count(c.code));
        const offer& o = offers[c.code];
        // The order matters: the character is wiped first, then setup adds to it, and the gold is
        // read last, just before the visit.
        fresh_character();
        // Reseeding for each case keeps its random outcome independent of the cases run before it.
        seed_random(55);
        c.setup(*this);
        const int32_t before = player.gold;
        visit(o, c.keys);
        // Cases with -1 match neither branch and leave the gold to their own check.
        if (c.charged == 1) {
            EXPECT_EQ(player.gold, before - price_for_player(o.record, o.slot));
        } else if (c.charged == 0 && c.code != 7) {
            EXPECT_EQ(player.gold, before);
        }
        c.check(*this, before);
    }
}

// Membership as the shipped buildings grant it: whoever the data makes a
// member pays the member price, the rest the other price, and an action for
// members only refuses everyone else without charge.
TEST_F(ShippedBuildings, MembersAndOthers) {
    std::map<int, offer>& offers = shipped_offers();
    for (const int code : {28, 7, 23, 34}) {
        ASSERT_TRUE(offers.count(code));
        const offer& o = offers[code];
        for (int class_ = 0; class_ < player_class_count; ++class_) {
            SCOPED_TRACE("code " + std::to_string(code) + " class " + std::to_string(class_));
            fresh_character();
            player.class_ = static_cast<uint8_t>(class_);
            // Low enough for the healing of code 28 to have something to do.
            player.hp = 10;
            // Code 23 asks for a weapon, so one must be in the pack to be picked with a.
            if (code == 23) carry(tval_sword, 13);
            // Only the class varies here. Race and realm stay 0 from fresh_character, so their
            // entries are the same for every class of a building.
            const int16_t entry = o.record.member_class[class_];
            const bool member = entry == 2 || o.record.member_race[0] == 2 || o.record.member_realm[0] == 2;
            // Restriction 2 admits members only; restriction 1 turns away those whose class, race
            // and realm entries are all 0. With restriction 1 and a class entry of 1, the
            // character is no member but is served at the other price.
            const bool refused = (o.record.action_restriction[o.slot] == 2 && !member) ||
                                 (o.record.action_restriction[o.slot] == 1 && entry == 0 &&
                                  o.record.member_race[0] == 0 && o.record.member_realm[0] == 0);
            const int32_t before = player.gold;
            // Code 34 is answered with a depth, code 23 with an item letter, and the other two
            // need no further key.
            visit(o, code == 34 ? "3\r" : code == 23 ? "a" : "");
            if (refused) {
                EXPECT_TRUE(said("それを選択する権利はありません！"));
                EXPECT_EQ(player.gold, before);
            } else if (code == 7) {
                // The reward depends on the level, not on the class, so it is 400 for each class
                // let in.
                EXPECT_EQ(player.gold, before + 400);
            } else {
                EXPECT_EQ(player.gold, before - (member ? o.record.member_cost[o.slot] : o.record.other_cost[o.slot]));
            }
        }
    }
}

} // namespace
