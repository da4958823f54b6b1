// Launchers' energy per shot and multiplier by sval, strength and dexterity.
#include <gtest/gtest.h>

#include "player/launcher_numbers.h"
#include "player/player_record.h"
#include "support/saved_globals.h"

namespace {

// The rows sit on both sides of the stat thresholds: at sval 13 strength 15 gives multiplier 2 and
// 16 gives 3, while at sval 24 dexterity 15 takes 200 energy and 16 takes 150. Svals 0, 1 and 255
// expect 100 energy and multiplier 0, for sval 1 even with both stats at 30.
TEST(LauncherNumbers, EnergyAndMultiplierBySvalAndStats) {
    saved_globals kept{player};
    struct row {
        int sval;
        int str, dex; // with bonuses
        int energy, multiplier;
    };
    const row rows[] = {
        {2, 10, 10, 50, 2},   {12, 10, 10, 100, 2}, {13, 15, 10, 100, 2}, {13, 16, 10, 100, 3},
        {23, 10, 10, 120, 4}, {24, 10, 15, 200, 5}, {24, 10, 16, 150, 5}, {1, 30, 30, 100, 0},
        {0, 10, 10, 100, 0},  {255, 10, 10, 100, 0},
    };
    for (const row& r : rows) {
        player.stat_use[stat_str] = static_cast<int16_t>(r.str);
        player.stat_use[stat_dex] = static_cast<int16_t>(r.dex);
        EXPECT_EQ(launcher_shot_energy(r.sval), r.energy) << r.sval;
        EXPECT_EQ(launcher_multiplier(r.sval), r.multiplier) << r.sval;
    }
}

TEST(LauncherNumbers, StrengthScalesTheMultiplierAndItsIndexIsHeldToTheTable) {
    struct row {
        int index, entry;
    };
    // An index below 0 reads the entry of index 0, and 38 and 999 read that of 37.
    const row rows[] = {{-5, 126}, {0, 126}, {3, 127}, {4, 128}, {12, 128}, {13, 129},
                        {17, 132}, {18, 133}, {36, 151}, {37, 153}, {38, 153}, {999, 153}};
    for (const row& r : rows) EXPECT_EQ(strength_shot_entry(r.index), r.entry) << r.index;
}

}  // namespace
