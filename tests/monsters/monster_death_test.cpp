/*
 * Checks what a monster's death sets off beyond the kill itself: the arena win, the end of the
 * game, light and explosions, and which object kinds pass two drop filters. Most tests call
 * handle_monster_death straight on a placed monster; the final boss dies through damage_monster,
 * so that path is covered as well. Flags, sounds and music are cleared just before a death, so
 * what is found afterwards came from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_events_fixture.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "player/pending_work.h"

namespace {

struct MonsterDeathTest : MonsterEventTest {
    void SetUp() override {
        MonsterEventTest::SetUp();
        ASSERT_TRUE(draw_corridor());
    }
};

TEST_F(MonsterDeathTest, AnyDeathInTheArenaIsTheWin) {
    const int rival = add_race({.name = "闘士"});
    player.in_arena = 1;
    player.arena_progress = 4;
    handle_monster_death(place('a', rival), false);
    EXPECT_EQ(player.arena_fight_done, 1);
    EXPECT_EQ(player.arena_progress, 5);
    EXPECT_TRUE(said("勝利！チャンピオンへの道を進んでいる。"));

    // Both are reset, so the death below shows that outside the arena neither the flag nor the
    // progress moves.
    player.in_arena = 0;
    player.arena_fight_done = 0;
    handle_monster_death(place('b', rival), true);
    EXPECT_EQ(player.arena_fight_done, 0);
    EXPECT_EQ(player.arena_progress, 5);
}

TEST_F(MonsterDeathTest, TheFinalBossWinsTheGameAndPlayGoesOn) {
    const int boss = add_race({.name = "冥王", .level = 39, .flags = {"UNIQUE", "QUESTOR", "DROP_CHOSEN"}});
    // The boss must be race 1, so it has to be the first race added; the other checks mean nothing
    // otherwise.
    ASSERT_EQ(boss, 1);
    const int other = add_race({.name = "魔将", .flags = {"UNIQUE", "QUESTOR"}});
    sound_active = 1;

    // The other quest target dies first, while winner_flag can still show that its death wins
    // nothing.
    const int m = place('b', other);
    monster_list[m].hit_points = 1;
    damage_monster(m, 5, nullptr, nullptr);
    EXPECT_EQ(winner_flag, 0) << "another quest target wins nothing";

    const int b = place('a', boss);
    monster_list[b].hit_points = 1;
    player.redraw_flags = 0;
    main_window->music.clear();
    EXPECT_TRUE(damage_monster(b, 5, nullptr, nullptr));
    EXPECT_EQ(winner_flag, 1);
    EXPECT_TRUE(player.redraw_flags & redraw_title);
    EXPECT_EQ(main_window->music, std::vector<int>{9});
    const auto all = logged();
    // ASSERT, since the next check steps three back from the end of the log.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
              (std::vector<std::string>{"*** おめでとう ***", "あなたはゲームをコンプリートしました。",
                                        "準備が整ったら引退(自殺コマンド)しても結構です。"}));
    // Winning neither ends the character nor makes the player leave the level.
    EXPECT_EQ(dead_flag, 0);
    EXPECT_EQ(player.leaving, 0);
}

TEST_F(MonsterDeathTest, LitAndExplodingRaces) {
    const int lamp = add_race({.name = "灯", .flags = {"SELF_LITE_2"}});
    const int bomb = add_race({.name = "爆弾"});
    races[bomb].blows[1] = {static_cast<uint8_t>(find_blow_method("EXPLODE")),
                            static_cast<uint8_t>(find_blow_effect("FIRE")), 2, 6};
    player.update_flags = 0;
    handle_monster_death(place('a', lamp), true);
    EXPECT_TRUE(player.update_flags & update_monster_light);

    sound_active = 1;
    player.max_hp = player.hp = 500; // the blast reaches the player, who lives through it
    main_window->sounds.clear();
    // The lamp has no exploding blow and makes no sound, so the one sound heard after the bomb is
    // the blast's.
    handle_monster_death(place('b', lamp), true);
    EXPECT_TRUE(main_window->sounds.empty());
    handle_monster_death(place('c', bomb), true);
    EXPECT_EQ(main_window->sounds, std::vector<int>{95});
}

TEST_F(MonsterDeathTest, SymbolDropFilters) {
    saved_globals kinds{kind_info_array, kind_info_count};
    // Starts with one blank entry, so the kinds added below count from 1 and index 0 stays blank.
    std::vector<kind_info> table(1);
    const auto add = [&](int tval, int sval) {
        kind_info k{};
        k.tval = static_cast<uint8_t>(tval);
        k.sval = static_cast<uint8_t>(sval);
        table.push_back(k);
        return static_cast<int>(table.size()) - 1;
    };
    const int blade = add(23, 4), dagger = add(23, 0), broken = add(23, 1), shards = add(23, 2), axe = add(21, 4);
    const int cloak = add(35, 1), fine = add(35, 2), shield = add(34, 1);
    // Taken only after the last add: a push_back may move the vector's storage and leave this
    // pointer dangling.
    kind_info_array = table.data();
    kind_info_count = static_cast<uint16_t>(table.size());
    const struct {
        int kind;
        bool sword, cloak;
    } cases[] = {
        {blade, true, false}, {dagger, true, false}, {broken, false, false}, {shards, false, false},
        {axe, false, false},  {cloak, false, true},  {fine, false, true},    {shield, false, false},
        {0, false, false},    {999, false, false},
    };
    // The sword filter takes tval 23 except svals 1 and 2, and refuses the axe though it shares
    // sval 4 with the blade. The cloak filter takes both svals of tval 35. Index 999 lies past the
    // nine entries and must be refused.
    for (const auto& c : cases) {
        EXPECT_EQ(kind_is_drop_sword(c.kind), c.sword) << c.kind;
        EXPECT_EQ(kind_is_cloak(c.kind), c.cloak) << c.kind;
    }
}

}  // namespace
