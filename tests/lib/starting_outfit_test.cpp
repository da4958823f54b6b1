// Each class's starting outfit made of the shipped kinds: what is worn, what
// stays in the pack, and how much of it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "lib/started_lib.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/starting_outfit.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"

namespace {

// Fixture that hands out starting outfits against the loaded game data. SetUp points pack_objects
// at the local carried array, zeroes the counts and the player, and fixes the random seed, so find
// and the tests can read each slot directly. The tests also alter the kind table, which is not
// among the kept globals, so SetUp copies it and TearDown writes it back.
struct StartingOutfit : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{player, pack_objects, pack_count, equipment_count, random_state, lcg_mode};
    saved_messages messages;
    std::array<object_record, carried_slot_count> carried{};
    std::vector<kind_info> shipped_kinds;

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        player = player_record{};
        player.skip_more_prompts = 1;
        lcg_mode = 0;
        seed_random(77);
        clear_message_log();
    }
    // TearDown runs even when the null check in SetUp fails; shipped_kinds is then empty and
    // nothing is written.
    void TearDown() override { std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array); }

    // Sets only race, class and realm1, so other player fields carry over from an earlier call.
    // Bit 0x02 of the class mask is tested first: a mask of 3 gives realm 2, a mask of 1 gives
    // realm 1, and neither bit gives 0.
    void outfit(int race, int class_) {
        player.race = static_cast<uint8_t>(race);
        player.class_ = static_cast<uint8_t>(class_);
        player.realm1 = class_realm_masks[class_] & 0x02 ? 2 : class_realm_masks[class_] & 0x01 ? 1 : 0;
        give_starting_outfit();
    }
    // The carried object of that class and sub-class, or null.
    const object_record* find(int tval, int sval, bool worn) const {
        // Worn pieces are sought from equipment_first_slot up, the rest in the pack slots only, so
        // a piece in the wrong half counts as not found.
        const int first = worn ? equipment_first_slot : 0;
        const int end = worn ? carried_slot_count : pack_slot_count;
        for (int slot = first; slot < end; ++slot)
            if (carried[slot].kind && carried[slot].tval == tval && carried[slot].sval == sval) return &carried[slot];
        return nullptr;
    }
};

struct carried_piece {
    int tval, sval;
    bool worn;
    // Inclusive bounds on the size of the one stack found.
    int least, most;
};

struct outfit_case {
    const char* what;
    int race, class_;
    std::vector<carried_piece> pieces; // besides the food and the torches
};

// The first row's {45, 38, true, 1, 1} asks for exactly one worn object of tval 45, sval 38. Race
// 8 with the same class expects sval 10 in its place.
const outfit_case outfit_cases[] = {
    {"Warrior", 0, 0, {{45, 38, true, 1, 1}, {23, 21, true, 1, 1}, {37, 4, true, 1, 1}}},
    {"Barbarian Warrior", 8, 0, {{45, 10, true, 1, 1}, {23, 21, true, 1, 1}, {37, 4, true, 1, 1}}},
    {"Mage", 0, 1, {{91, 0, false, 1, 1}, {23, 4, true, 1, 1}, {75, 29, false, 1, 1}}},
    {"Priest", 0, 2, {{90, 0, false, 1, 1}, {21, 5, true, 1, 1}, {75, 37, false, 1, 1}}},
    {"Archer", 0, 3, {{17, 1, false, 15, 20}, {23, 10, true, 1, 1}, {36, 11, true, 1, 1}, {19, 13, true, 1, 1}}},
    {"Paladin", 0, 4, {{90, 0, false, 1, 1}, {23, 17, true, 1, 1}, {70, 37, false, 1, 1}}},
    {"Warrior-Mage", 0, 5, {{91, 0, false, 1, 1}, {36, 11, true, 1, 1}, {23, 17, true, 1, 1}}},
};

TEST_F(StartingOutfit, EachClassWearsItsKitAndCarriesFoodAndTorches) {
    for (const outfit_case& c : outfit_cases) {
        SCOPED_TRACE(c.what);
        carried = {};
        pack_count = equipment_count = 0;
        // The closing weight check sums this outfit alone, so weight left from the previous class
        // would break it.
        player.total_weight = 0;
        outfit(c.race, c.class_);
        EXPECT_EQ(message_log_count(), 0) << "every kind exists";

        std::vector<carried_piece> pieces = c.pieces;
        pieces.push_back({80, 35, false, 3, 7});
        pieces.push_back({39, 0, false, 3, 7});
        int worn = 0, in_pack = 0;
        for (const carried_piece& p : pieces) {
            SCOPED_TRACE(p.tval * 100 + p.sval);
            const object_record* o = find(p.tval, p.sval, p.worn);
            ASSERT_NE(o, nullptr);
            EXPECT_GE(o->number, p.least);
            EXPECT_LE(o->number, p.most);
            EXPECT_TRUE(o->ident & ident_known);
            EXPECT_TRUE(o->ident & ident_store_item);
            EXPECT_EQ(kind_info_array[o->kind].aware, 1);
            (p.worn ? worn : in_pack)++;
        }
        // These counts are of slots, not items: the third class's 15 to 20 pieces of (17,1) add
        // one. An unlisted extra piece, which find would never look for, shows up here.
        EXPECT_EQ(equipment_count, worn);
        EXPECT_EQ(pack_count, in_pack) << "nothing else is carried";
        EXPECT_EQ(find(39, 0, false)->xtra3, 2500) << "torches are full";
        EXPECT_EQ(carried[slot_light].kind, 0) << "the torches stay in the pack";

        int32_t weight = 0;
        // Empty slots were zeroed and add nothing; a stack of 5 weighing 30 each would add 150.
        for (const object_record& o : carried) weight += o.number * o.wgt;
        EXPECT_EQ(player.total_weight, weight);
    }
}

TEST_F(StartingOutfit, AKindMissingFromTheDataIsToldAndNothingTakesItsPlace) {
    // Moving sval 35 to 200 leaves no kind that matches (80,35), while the table keeps its size
    // and order.
    for (int k = 1; k < kind_info_count; ++k)
        if (kind_info_array[k].tval == 80 && kind_info_array[k].sval == 35) kind_info_array[k].sval = 200;
    game_under_way = 1;
    outfit(0, 0);
    game_under_way = 0;
    // Stops the test before an empty log would make the next index -1.
    ASSERT_GE(message_log_count(), 1);
    EXPECT_STREQ(message_text_by_age(message_log_count() - 1), "アイテムがない (80,35)");
    EXPECT_EQ(find(80, 35, false), nullptr);
    for (int slot = 0; slot < pack_count; ++slot) EXPECT_NE(carried[slot].kind, 0) << slot;
    // Class 0 normally has two pack stacks, so one remains without the food.
    EXPECT_EQ(pack_count, 1) << "the torches";
}

} // namespace
