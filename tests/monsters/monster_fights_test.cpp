#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monster_melee_fixture.h"
#include "monsters/monster_fights.h"
#include "monsters/monster_list.h"
#include "monsters/race_flags.h"

namespace {

struct MonsterFightTest : MonsterMeleeTest {
    int wolf = 0, rat = 0;

    void SetUp() override {
        MonsterMeleeTest::SetUp();
        rat = blow_race({.name = "大鼠", .level = 1}, {{"BITE", "HURT", 1, 1}});
        wolf = blow_race({.name = "狼", .level = 20}, {{"BITE", "HURT", 10, 1}, {"CLAW", "HURT", 10, 1}});
    }
    // The attacker's blows on the defender with what was said.
    std::vector<std::string> fight(int attacker, int defender) {
        forget_output();
        EXPECT_TRUE(monster_blows_on_monster(attacker, defender));
        return logged();
    }
    // A monster of the race on the grid drawn with mark, in place of any
    // there.
    int fresh(char mark, int race, int hit_points = 100) {
        const fixture_position at = fixture_grid(mark);
        remove_monster_at_grid(at.row, at.col);
        return monster_at(mark, race, hit_points);
    }
    bool still_on(int m, char mark) const {
        const fixture_position at = fixture_grid(mark);
        return monster_list[m].race != 0 && monster_list[m].row == at.row && monster_list[m].column == at.col;
    }
};

// A seen fight is told blow by blow and ends with the weaker dead; the blows
// stop once the defender is gone. Unseen, the fight is only heard, and only
// near the player.
TEST_F(MonsterFightTest, TheWeakerDiesAsToldWhenSeenAndHeardWhenNot) {
    int a = monster_at('a', wolf);
    int b = monster_at('b', rat, 5);
    seed_random(2);
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"狼は大鼠を噛んだ。", "大鼠は死んだ。"}));
    EXPECT_EQ(monster_on('b'), nullptr);
    EXPECT_EQ(monster_list[a].hit_points, 100);
    EXPECT_EQ(races[wolf].blows_seen[0], 1);
    EXPECT_EQ(races[wolf].blows_seen[1], 0) << "the claw never came";
    EXPECT_EQ(heard_noise_flag, 0);

    // Neither seen: nothing told, nothing learnt, the fight heard.
    hide(a);
    b = fresh('b', rat, 5);
    hide(b);
    seed_random(2);
    EXPECT_TRUE(fight(a, b).empty());
    EXPECT_EQ(monster_on('b'), nullptr);
    EXPECT_EQ(heard_noise_flag, 1);
    EXPECT_EQ(races[wolf].blows_seen[0], 1);

    // Far from the player, unheard too.
    heard_noise_flag = 0;
    b = fresh('b', rat, 5);
    hide(b);
    monster_list[a].distance = monster_list[b].distance = 30;
    seed_random(2);
    EXPECT_TRUE(fight(a, b).empty());
    EXPECT_EQ(monster_on('b'), nullptr);
    EXPECT_EQ(heard_noise_flag, 0);

    // A seen defender of an unseen attacker: the blow is told, the death
    // only heard.
    b = fresh('b', rat, 5);
    monster_list[a].distance = 1;
    seed_random(2);
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"何かは大鼠を噛んだ。"}));
    EXPECT_EQ(monster_on('b'), nullptr);
    EXPECT_EQ(heard_noise_flag, 1);
}

// The stronger survives a long fight: both strike until the rat is dead.
TEST_F(MonsterFightTest, AFightToTheDeathEndsWithTheWeakerDead) {
    const int a = monster_at('a', wolf, 60);
    const int b = monster_at('b', rat, 40);
    seed_random(7);
    std::vector<std::string> told;
    for (int round = 0; round < 20 && monster_on('b'); ++round) {
        for (const std::string& line : fight(a, b)) told.push_back(line);
        if (monster_on('b'))
            for (const std::string& line : fight(b, a)) told.push_back(line);
    }
    EXPECT_EQ(monster_on('b'), nullptr);
    ASSERT_EQ(monster_on('a'), &monster_list[a]);
    EXPECT_LT(monster_list[a].hit_points, 60) << "the rat bit back";
    EXPECT_NE(std::find(told.begin(), told.end(), "大鼠は狼を噛んだ。"), told.end());
    EXPECT_EQ(told.back(), "大鼠は死んだ。");
}

// Each effect lands as its projection: the harming types hurt, fear, sleep
// and the effects that project nothing do not.
TEST_F(MonsterFightTest, BlowsOfEachEffectHurtAsTheirTypeDoes) {
    const int a = monster_at('a', wolf);
    const int b = monster_at('b', rat, 1000);
    // A paralysing blow lulls the low-level rat back to sleep.
    const struct {
        const char* effect;
        int lost;
        int sleep = 0;
    } cases[] = {
        {"HURT", 7},    {"POISON", 7},  {"UN_BONUS", 7}, {"UN_POWER", 7}, {"ACID", 7},     {"ELEC", 7},
        {"FIRE", 7},    {"COLD", 7},    {"BLIND", 7},    {"CONFUSE", 7},  {"LOSE_STR", 7}, {"LOSE_ALL", 7},
        {"SHATTER", 7}, {"EXP_10", 7},  {"EXP_80", 7},   {"DISEASE", 7},  {"TIME", 7},     {"EXP_VAMP", 7},
        {"TERRIFY", 0}, {"PARALYZE", 0, 500}, {"EAT_FOOD", 0}, {"EAT_LITE", 0}, {"", 0},
    };
    seed_random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        set_blows(wolf, {{"BITE", c.effect, 7, 1}});
        monster_list[b].hit_points = 1000;
        monster_list[b].sleep = 100;
        std::vector<std::string> lines;
        for (int tries = 0; tries < 5; ++tries) {
            lines = fight(a, b);
            if (lines.empty() || lines[0] != "大鼠は狼の攻撃をかわした。") break;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "狼は大鼠を噛んだ。");
        EXPECT_EQ(monster_list[b].hit_points, 1000 - c.lost);
        EXPECT_EQ(monster_list[b].sleep, c.sleep) << "a blow wakes the defender";
    }

    // Armour turns aside a share of a plain blow, and most blows.
    races[rat].armour = 100;
    set_blows(wolf, {{"BITE", "HURT", 50, 1}});
    int told_misses = 0, hits = 0;
    for (int i = 0; i < 100; ++i) {
        monster_list[b].hit_points = 1000;
        const auto lines = fight(a, b);
        ASSERT_FALSE(lines.empty());
        if (lines[0] == "大鼠は狼の攻撃をかわした。") {
            ++told_misses;
            EXPECT_EQ(monster_list[b].hit_points, 1000);
        } else {
            ++hits;
            EXPECT_EQ(monster_list[b].hit_points, 1000 - (50 - 50 * 100 / 250));
        }
    }
    EXPECT_GT(told_misses, 20);
    EXPECT_GT(hits, 20);
    // A crawl that misses is not told.
    set_blows(wolf, {{"CRAWL", "HURT", 50, 1}});
    int silent = 0;
    for (int i = 0; i < 50; ++i) silent += fight(a, b).empty();
    EXPECT_GT(silent, 5);
}

// A thief that touched gets away half the time, unless the defender's aura
// burnt it in plain sight; an attacker immune to the aura feels nothing.
TEST_F(MonsterFightTest, ThievesBlinkAwayUnlessAnAuraAnswers) {
    set_blows(wolf, {{"TOUCH", "EAT_GOLD"}});
    int b = monster_at('b', rat, 1000);
    seed_random(5);
    int escaped = 0;
    for (int i = 0; i < 40; ++i) {
        const int a = fresh('a', wolf);
        const auto lines = fight(a, b);
        if (lines.empty() || lines[0] != "狼は大鼠を触った。") continue;
        const bool gone = !still_on(a, 'a');
        EXPECT_EQ(said("泥棒は笑って逃げた！"), gone);
        escaped += gone;
        EXPECT_EQ(monster_list[b].hit_points, 1000) << "a theft does no harm";
    }
    EXPECT_NEAR(escaped, 19, 8);

    const int burning = blow_race({.name = "火鼠", .level = 30, .flags = {"AURA_FIRE"}}, {});
    b = fresh('b', burning, 1000);
    for (int i = 0; i < 20; ++i) {
        const int a = fresh('a', wolf);
        const auto lines = fight(a, b);
        if (lines.empty() || lines[0] != "狼は火鼠を触った。") continue;
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "狼は突然熱くなった！");
        EXPECT_TRUE(still_on(a, 'a'));
        EXPECT_GE(monster_list[a].hit_points, 100 - 2 * 2); // level 30: 2 dice of 2
        EXPECT_LE(monster_list[a].hit_points, 100 - 2);
    }
    EXPECT_TRUE(races[burning].known_flags[1] & race_flag_named("AURA_FIRE").mask);

    const int fire_wolf = blow_race({.name = "炎狼", .level = 20, .flags = {"IM_FIRE"}}, {{"TOUCH", ""}});
    const int a = fresh('a', fire_wolf);
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"炎狼は火鼠を触った。"}));
    EXPECT_EQ(monster_list[a].hit_points, 100);
}

// An exploding attacker blows itself to pieces and does the defender no harm
// by its effect: only its death blast reaches the defender beside it, for
// (10 + 1) / 2. A unique lives through its own blast.
TEST_F(MonsterFightTest, AnExploderDiesUnlessUnique) {
    set_blows(wolf, {{"EXPLODE", "HURT", 10, 1}});
    int a = monster_at('a', wolf);
    const int b = monster_at('b', rat, 100);
    // The blast of its death reaches the rat beside it with half its damage.
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"狼は爆発した。", "狼は爆発して粉々になった。",
                                                    "大鼠は痛みでうなった。"}));
    EXPECT_EQ(sounds().front(), 95);
    EXPECT_EQ(monster_on('a'), nullptr);
    EXPECT_EQ(monster_list[b].hit_points, 100 - 5);

    const int king = blow_race({.name = "狼王", .level = 40, .flags = {"UNIQUE"}}, {{"EXPLODE", "HURT", 10, 1}});
    a = monster_at('a', king);
    monster_list[a].invulnerable = 10;
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"狼王は爆発した。"}));
    ASSERT_EQ(monster_on('a'), &monster_list[a]);
    EXPECT_EQ(monster_list[a].hit_points, 1);
    EXPECT_EQ(monster_list[a].invulnerable, 0);
}

// A drain of life heals the attacker from the living only.
TEST_F(MonsterFightTest, AVampireDrinksOnlyTheLiving) {
    set_blows(wolf, {{"BITE", "EXP_VAMP", 30, 1}});
    const int a = monster_at('a', wolf, 100);
    int b = monster_at('b', rat, 1000);
    seed_random(4);
    monster_list[a].hit_points = 50;
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"狼は大鼠を噛んだ。", "大鼠は攻撃に肩をすくめた。",
                                                    "狼は体力を回復したようだ。"}));
    EXPECT_EQ(monster_list[b].hit_points, 1000 - 30);
    EXPECT_GE(monster_list[a].hit_points, 50 + 4);
    EXPECT_LE(monster_list[a].hit_points, 50 + 20);

    const int bones = blow_race({.name = "骸骨", .level = 5, .flags = {"UNDEAD"}}, {});
    b = fresh('b', bones, 1000);
    monster_list[a].hit_points = 50;
    EXPECT_EQ(fight(a, b), (std::vector<std::string>{"狼は骸骨を噛んだ。", "骸骨には効果がなかった！"}));
    EXPECT_EQ(monster_list[b].hit_points, 1000);
    EXPECT_EQ(monster_list[a].hit_points, 50);
}

// While hallucinating, two blows in three are told in a silly way.
TEST_F(MonsterFightTest, HallucinationTellsTwoFightsInThreeOtherwise) {
    set_blows(wolf, {{"BITE", ""}});
    const int a = monster_at('a', wolf);
    const int b = monster_at('b', rat, 1000);
    player.timed_image = 100;
    int real = 0;
    for (int i = 0; i < 300; ++i) {
        const auto lines = fight(a, b);
        ASSERT_EQ(lines.size(), 1u);
        // The names are a dream too: the bite is known by its ending.
        real += ends_with(lines[0], "を噛んだ。");
    }
    EXPECT_NEAR(real, 100, 30);
}

TEST_F(MonsterFightTest, NoMonsterFightsItselfAndTheBlowlessNeverFight) {
    const int statue = blow_race({.name = "石像", .flags = {"NEVER_BLOW"}}, {{"HIT", "HURT", 9, 1}});
    const int a = monster_at('a', wolf);
    const int s = monster_at('c', statue);
    const int b = monster_at('b', rat, 100);
    monster_list[b].sleep = 50;
    EXPECT_FALSE(monster_blows_on_monster(a, a));
    EXPECT_FALSE(monster_blows_on_monster(s, b));
    EXPECT_EQ(monster_list[a].hit_points, 100);
    EXPECT_EQ(monster_list[b].hit_points, 100);
    EXPECT_EQ(monster_list[b].sleep, 50);
    EXPECT_TRUE(logged().empty());
}

// Harm from a monster: deaths told by kind or by the text given, uniques and
// quest monsters kept alive, invulnerability, fear, and the grudge against a
// pet.
TEST_F(MonsterFightTest, HarmFromAMonster) {
    const int bones = blow_race({.name = "骸骨", .level = 5, .flags = {"UNDEAD"}}, {});
    const int chief = blow_race({.name = "鼠王", .level = 5, .flags = {"QUESTOR"}}, {});
    const int brave = blow_race({.name = "勇者鼠", .level = 5, .flags = {"NO_FEAR"}}, {});
    const int a = monster_at('a', wolf);
    const struct {
        int race;
        const char* text;
        const char* told;
        bool kill_sound;
    } deaths[] = {
        {rat, nullptr, "大鼠は殺された。", true},
        {bones, nullptr, "骸骨は破壊された。", false},
        {rat, "は粉々になった。", "大鼠は粉々になった。", true},
    };
    for (const auto& d : deaths) {
        const int v = fresh('b', d.race, 10);
        forget_output();
        bool fear = true;
        harm_monster_by_monster(v, 11, &fear, d.text, a);
        EXPECT_EQ(monster_on('b'), nullptr);
        EXPECT_FALSE(fear);
        EXPECT_EQ(logged(), std::vector<std::string>{d.told});
        EXPECT_EQ(!sounds().empty() && sounds().front() == 5, d.kill_sound) << d.told;
    }

    int v = fresh('b', chief, 10);
    harm_monster_by_monster(v, 500, nullptr, nullptr, a);
    ASSERT_EQ(monster_on('b'), &monster_list[v]);
    EXPECT_EQ(monster_list[v].hit_points, 1);

    // One blow in thirteen goes through invulnerability.
    v = fresh('b', rat, 30000);
    monster_list[v].invulnerable = 100;
    forget_output();
    for (int i = 0; i < 1300; ++i) harm_monster_by_monster(v, 1, nullptr, nullptr, a);
    EXPECT_NEAR(30000 - monster_list[v].hit_points, 100, 35);
    const auto told = logged();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0].rfind("大鼠はダメージを受けない。", 0), 0u) << "repeats merge into one line";

    // Left at 5 in 100 of its hit points by a blow above what remains: afraid
    // 9 times in 10, for 31..40 turns.
    int frightened = 0;
    for (int i = 0; i < 200; ++i) {
        v = fresh('b', rat, 100);
        bool fear = false;
        harm_monster_by_monster(v, 95, &fear, nullptr, a);
        EXPECT_EQ(fear, monster_list[v].afraid != 0);
        if (!fear) continue;
        ++frightened;
        EXPECT_GE(monster_list[v].afraid, 31);
        EXPECT_LE(monster_list[v].afraid, 40);
    }
    EXPECT_NEAR(frightened, 180, 20);
    v = fresh('b', brave, 100);
    harm_monster_by_monster(v, 95, nullptr, nullptr, a);
    EXPECT_EQ(monster_list[v].afraid, 0);

    // A hurt monster may shake off its fear: by a draw of 1..damage.
    v = fresh('b', rat, 10000);
    monster_list[v].afraid = 200;
    bool fear = true;
    harm_monster_by_monster(v, 1, &fear, nullptr, a);
    EXPECT_EQ(monster_list[v].afraid, 199);
    EXPECT_TRUE(fear);
    harm_monster_by_monster(v, 5000, &fear, nullptr, a);
    EXPECT_FALSE(fear);

    // A race of no hit points at all is frightened as one at its last.
    v = fresh('b', rat, 0);
    harm_monster_by_monster(v, 0, nullptr, nullptr, a);
    ASSERT_EQ(monster_on('b'), &monster_list[v]);

    // A pet's harm turns the victim on the pet's grid.
    v = fresh('b', rat, 10000);
    harm_monster_by_monster(v, 1, nullptr, nullptr, a);
    EXPECT_EQ(monster_list[v].hurt_by_row, 0) << "a wild attacker leaves no grudge";
    monster_list[a].status |= status_pet;
    harm_monster_by_monster(v, 1, nullptr, nullptr, a);
    EXPECT_EQ(monster_list[v].hurt_by_row, monster_list[a].row);
    EXPECT_EQ(monster_list[v].hurt_by_column, monster_list[a].column);
}

}  // namespace
