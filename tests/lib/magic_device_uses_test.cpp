// Every shipped staff, wand and rod used by a fixture character at the edges
// of the device-skill test: a skill that leaves a chance of 2 (below the
// floor of 3, lifted only by a lucky draw) and one that leaves exactly 3,
// each with a seed that fails and one that succeeds. A failure spends the
// turn and nothing else; a success spends a charge (a rod its recharge
// time) and tries the kind, except where a cancelled prompt gives the charge
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/item_use.h"
#include "game/magic_devices.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "lib/item_use_character.h"
#include "lib/started_lib.h"
#include "monsters/monster_fixture.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"

namespace {

struct ShippedDevices : MonsterTest {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{energy_used,   dead_flag,       kind_info_array, kind_info_count,
                       current_depth, command_direction, use_old_target, flush_failure};
    std::vector<kind_info> shipped;

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        shipped.assign(kind_info_array, kind_info_array + kind_info_count);
        MonsterTest::SetUp();
        use_old_target = 0;
        flush_failure = 0;
    }
    void TearDown() override { std::copy(shipped.begin(), shipped.end(), kind_info_array); }

    void fresh_room() {
        use_lists(64, 64);
        ASSERT_TRUE(draw_fixture_level({"###############", "#.............#", "#......@......#",
                                        "#.............#", "###############"}));
        ready_item_use_character();
    }

    // A seed whose first device-skill test of the skill at the level gives
    // the wanted outcome.
    static int seed_giving(bool success, int skill, int level) {
        for (int seed = 1; seed < 10000; ++seed) {
            seed_random(static_cast<uint32_t>(seed));
            if (device_use_succeeds(skill, level) == success) return seed;
        }
        return 0;
    }

    bool logged_text(const std::string& text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (message_text_by_age(age) == text) return true;
        return false;
    }
};

struct device_class {
    int tval;
    const char* failure;
    void (*use)(int item);
    int kept_sval; // a cancelled prompt gives the charge back
};

const device_class device_classes[] = {
    {tval_staff, "スタッフをうまく使えなかった。", use_staff, 5},
    {tval_wand, "ワンドをうまく使えなかった。", aim_wand, -1},
    {tval_rod, "うまくロッドを使えなかった。", zap_rod, 2},
};

TEST_F(ShippedDevices, EachDeviceAtTheSkillTestsEdges) {
    int tested = 0;
    for (const device_class& c : device_classes) {
        for (int k = 1; k < kind_info_count; ++k) {
            if (kind_info_array[k].tval != c.tval) continue;
            const int level = kind_info_array[k].level;
            const int one_rod = kind_info_array[k].pval;
            for (int chance : {2, 3}) {
                for (bool success : {false, true}) {
                    const std::string what = "kind " + std::to_string(k) + " sval " +
                                             std::to_string(kind_info_array[k].sval) + " chance " +
                                             std::to_string(chance) + (success ? " success" : " failure");
                    // The skill leaves the chance after the level (held to 50).
                    const int skill = std::min(level, 50) + chance;
                    const int seed = seed_giving(success, skill, level);
                    ASSERT_NE(seed, 0) << what;
                    fresh_room();
                    kind_info_array[k].aware = kind_info_array[k].tried = 0;
                    object_record& o = pack_objects[0];
                    o = object_record{};
                    o.kind = static_cast<int16_t>(k);
                    o.tval = kind_info_array[k].tval;
                    o.sval = kind_info_array[k].sval;
                    o.number = 1;
                    o.wgt = kind_info_array[k].weight;
                    o.pval = c.tval == tval_rod ? one_rod : 5;
                    pack_count = 1;
                    player.skill_device = static_cast<int16_t>(skill);
                    command_direction = 6;
                    clear_message_log();
                    // The staff of wishing asks for a wish: none, and yes, none.
                    const bool wishing = c.tval == tval_staff && kind_info_array[k].sval == 30;
                    headless_type(main_window, std::string(wishing ? "\x1by" : "") + std::string(40, '\x1b'));
                    energy_used = 0;
                    seed_random(static_cast<uint32_t>(seed));
                    c.use(0);
                    EXPECT_EQ(energy_used, 100) << what;
                    EXPECT_EQ(logged_text(c.failure), !success) << what;
                    EXPECT_EQ(kind_info_array[k].tried, success ? 1 : 0) << what;
                    EXPECT_EQ(dead_flag, 0) << what;
                    const bool spent = success && kind_info_array[k].sval != c.kept_sval;
                    if (c.tval == tval_rod) {
                        EXPECT_EQ(pack_objects[0].timeout, spent ? one_rod : 0) << what;
                    } else {
                        EXPECT_EQ(pack_objects[0].pval, spent ? 4 : 5) << what;
                    }
                    ++tested;
                }
            }
        }
    }
    EXPECT_GT(tested, 4 * 60);
}

// Confusion halves the skill before the level is taken off: with a seed
// under which the whole skill would work and half of it fails, the confused
// character fails.
TEST_F(ShippedDevices, ConfusionHalvesTheSkill) {
    int staff = 0;
    for (int k = 1; k < kind_info_count && !staff; ++k)
        if (kind_info_array[k].tval == tval_staff && kind_info_array[k].level >= 4 && kind_info_array[k].sval != 5) staff = k;
    ASSERT_NE(staff, 0);
    const int level = kind_info_array[staff].level;
    const int skill = std::min(level, 50) + 10;
    int seed = 0;
    for (int s = 1; s < 10000 && !seed; ++s) {
        seed_random(static_cast<uint32_t>(s));
        const bool whole = device_use_succeeds(skill, level);
        seed_random(static_cast<uint32_t>(s));
        if (whole && !device_use_succeeds(skill / 2, level)) seed = s;
    }
    ASSERT_NE(seed, 0);
    for (int confused : {0, 10}) {
        fresh_room();
        object_record& o = pack_objects[0];
        o = object_record{};
        o.kind = static_cast<int16_t>(staff);
        o.tval = tval_staff;
        o.sval = kind_info_array[staff].sval;
        o.number = 1;
        o.pval = 5;
        pack_count = 1;
        player.skill_device = static_cast<int16_t>(skill);
        player.timed_confused = static_cast<int16_t>(confused);
        clear_message_log();
        seed_random(static_cast<uint32_t>(seed));
        use_staff(0);
        EXPECT_EQ(logged_text("スタッフをうまく使えなかった。"), confused != 0) << "confused " << confused;
    }
}

} // namespace
