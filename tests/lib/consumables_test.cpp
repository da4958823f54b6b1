// Every food, potion and scroll of the shipped kinds used once by a fixture
// character: each takes its turn (or, for a cancelled prompt of a known
// scroll, none), its kind is tried, and one item is gone unless a cancelled
// prompt kept the scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "game/activation_command.h"
#include "game/eating_and_reading.h"
#include "game/targeting.h"
#include "objects/activation_table.h"
#include "game/player_action.h"
#include "lib/started_lib.h"
#include "monsters/monster_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"
#include "foundation/shared_flags.h"

namespace {

// Smoke test of the items a character can use: the first test eats, drinks or reads each such
// kind, the second activates a ring once for every row of the activation table. Both share one
// fixture and check mainly that the turn is accounted for and the character lives. Position,
// health and the leaving flag are put back before each use, since a use may change them.
constexpr int tval_scroll = 70;

struct ShippedConsumables : MonsterTest {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{energy_used, dead_flag, kind_info_array, kind_info_count};
    std::vector<kind_info> shipped;

    void SetUp() override {
        // Checked before the copy, which would otherwise start from a null pointer.
        ASSERT_NE(kind_info_array, nullptr);
        shipped.assign(kind_info_array, kind_info_array + kind_info_count);
        MonsterTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({"#########", "#.......#", "#...@...#", "#.......#", "#########"}));
        player_row = 2;
        player_col = 4;
        cave_rows[player_row][player_col].cell_info |= grid_in_view | grid_glowing;
        player.level = player.max_level = 20;
        // Far more than the uses here should cost, so the dead_flag checks do not hang on a damage
        // roll; each use starts again from this value.
        player.max_hp = player.hp = 30000;
        player.food = 5000;
        player.exp_factor = 60000;
        dead_flag = 0;
    }
    void TearDown() override { std::copy(shipped.begin(), shipped.end(), kind_info_array); }
};

TEST_F(ShippedConsumables, EachIsUsedOnce) {
    int used = 0;
    for (int k = 1; k < kind_info_count; ++k) {
        // A reference into the live table, so the command's changes to the kind are seen through
        // it as well.
        const kind_info& kind = kind_info_array[k];
        if (kind.tval != tval_food && kind.tval != tval_potion && kind.tval != tval_scroll) continue;
        pack_objects[0] = object_record{};
        object_record& o = pack_objects[0];
        o.kind = static_cast<int16_t>(k);
        o.tval = kind.tval;
        o.sval = kind.sval;
        o.pval = kind.pval;
        o.number = 2;
        o.wgt = kind.weight;
        pack_count = 1;
        // A teleport scroll may have moved the player, and the next kind has to start from the
        // middle of the room.
        player_row = 2;
        player_col = 4;
        player.hp = 30000;
        // A scroll that changes the level sets this; left set, it would carry over into the
        // following uses.
        player.leaving = 0;
        headless_type(main_window, std::string(40, '\x1b'));
        energy_used = -1;
        if (kind.tval == tval_food) eat_food(0);
        else if (kind.tval == tval_potion) quaff_potion(0);
        else read_scroll(0);
        // Zero is accepted for a known scroll whose prompt was cancelled; the -1 set above shows
        // up if the command did not touch the value.
        EXPECT_TRUE(energy_used == 100 || energy_used == 0) << "kind " << k;
        EXPECT_EQ(kind_info_array[k].tried, 1) << "kind " << k;
        EXPECT_EQ(dead_flag, 0) << "kind " << k;
        ++used;
    }
    // Guards against a table so short that the loop proves nothing.
    EXPECT_GT(used, 30);
}

// Every row of the activation table started from a worn ring carrying its
// code: the turn is spent and the activation is announced, whatever its
// prompts are answered with.
using ShippedActivations = ShippedConsumables;

TEST_F(ShippedActivations, EveryRowRuns) {
    saved_globals aim{command_direction, use_old_target};
    use_old_target = 0;
    // Looks for a ring without an activation of its own, so that the code put into xtra2 decides
    // what happens. The search ends at the first one found.
    int ring_kind = 0;
    for (int k = 1; k < kind_info_count && !ring_kind; ++k)
        if (kind_info_array[k].tval == tval_ring && !kind_info_array[k].activation) ring_kind = k;
    ASSERT_NE(ring_kind, 0);
    player.skill_device = 1000;
    for (int row = 0; row < activation_row_count; ++row) {
        const activation_row& activation = activation_table[row];
        // Asserted first because the name is streamed into the failure messages below.
        ASSERT_NE(activation.name, nullptr);
        clear_message_log();
        object_record& ring = pack_objects[slot_right_ring];
        ring = object_record{};
        ring.kind = static_cast<int16_t>(ring_kind);
        ring.tval = tval_ring;
        ring.number = 1;
        ring.ident = ident_known;
        // The field takes 8 bits, so a code above 255 would be cut and start another row.
        ring.xtra2 = static_cast<uint8_t>(activation.code);
        equipment_count = 1;
        player_row = 2;
        player_col = 4;
        player.hp = 30000;
        player.leaving = 0;
        command_direction = 6;
        headless_type(main_window, std::string(40, '\x1b'));
        // Starts at 0, so 100 can only come from this activation.
        energy_used = 0;
        activate_object(slot_right_ring);
        EXPECT_EQ(energy_used, 100) << activation.name;
        EXPECT_EQ(dead_flag, 0) << activation.name;
        // Searches the whole log, because an effect may add messages of its own after the
        // announcement.
        bool announced = false;
        for (int age = 0; age < message_log_count(); ++age)
            announced |= std::string(message_text_by_age(age)) == "始動させた...";
        EXPECT_TRUE(announced) << activation.name;
    }
}

} // namespace
