// The '/' command: the symbol's meaning, the races it finds and their order.
#include <gtest/gtest.h>

#include <string>

#include "foundation/options.h"
#include "game/symbol_query.h"
#include "monsters/monster_turn_fixture.h"
#include "player/player_record.h"
#include "support/headless_term.h"

namespace {

struct SymbolQuery : MonsterTurnTest {
    saved_globals kept{cheat_know, expand_list};
    void SetUp() override {
        MonsterTurnTest::SetUp();
        cheat_know = expand_list = 0;
    }
    int seen_race(const test_race& spec, int exp = 10) {
        const int r = race_of(spec, 40, exp);
        races[r].display_char = spec.symbol;
        races[r].seen_count = 1;
        return r;
    }
    std::string top() {
        term_refresh();
        return headless_row(main_window, 0);
    }
};

TEST_F(SymbolQuery, TheTableHasEverySymbolOnce) {
    int n = 0;
    for (; symbol_descriptions[n]; ++n) EXPECT_EQ(symbol_descriptions[n][1], ':') << n;
    EXPECT_EQ(n, symbol_text_count);
}

// Races sort by kills, then level, experience and index as the mode asks.
TEST_F(SymbolQuery, RacesSortByTheModesKeys) {
    const int a = seen_race({"甲", 5}), b = seen_race({"乙", 3}, 50), c = seen_race({"丙", 3}, 20);
    races[a].kills_this_life = 0;
    races[b].kills_this_life = 2;
    races[c].kills_this_life = 1;
    int16_t list[] = {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)};
    int mode = 2;
    EXPECT_TRUE(compare_race_indices(list, &mode, 2, 1)) << "same level: less experience first";
    EXPECT_FALSE(compare_race_indices(list, &mode, 0, 1)) << "higher level later";
    mode = 4;
    EXPECT_TRUE(compare_race_indices(list, &mode, 0, 2)) << "never killed first";
    mode = 0;
    EXPECT_TRUE(compare_race_indices(list, &mode, 0, 0)) << "equal indices are in order";
    swap_race_indices(list, nullptr, 0, 2);
    EXPECT_EQ(list[0], c);
}

// A symbol whose races were never seen shows only the heading; with one
// seen, the browse shows its title and '-' past the end stops it.
TEST_F(SymbolQuery, TheSymbolsRacesAndTheBrowse) {
    race_of({"見ていない", 1, 'k'});
    headless_type(main_window, "k");
    identify_symbol_command();
    EXPECT_EQ(top(), "k - コボルド");

    seen_race({"見た", 1, 'k'});
    headless_type(main_window, "ky-");
    identify_symbol_command();
    EXPECT_EQ(main_window.w->starved_waits, 0) << "the browse ended at '-' without expand_list";
    EXPECT_EQ(top(), "k - コボルド");
    EXPECT_NE(player.recall_tracked_race, 0);

    headless_type(main_window, "\x01n");
    identify_symbol_command();
    EXPECT_EQ(top(), "全モンスターのリスト");
}

} // namespace
