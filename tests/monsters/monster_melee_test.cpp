/*
 * Puts a monster next to the player, has it strike and checks what was said, played, lost and
 * learnt. Most of the tests give the shared goblin race new blows with set_blows, set the player's
 * defences and then call strike, which empties the log and the sounds, runs one turn of blows and
 * returns the messages unmerged. Log checks made afterwards therefore see the last turn alone.
 * Chance is held either by a seed picked for the case or by bounds wide enough for many repeated
 * turns. The theft tests add views of the thief's load and of the floor, to follow stolen things
 * until they drop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "monster_melee_fixture.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_fights.h"
#include "monsters/monster_melee.h"
#include "monsters/monster_list.h"
#include "monsters/race_flags.h"
#include "objects/object_record.h"
#include "player/mutations.h"
#include "player/pending_work.h"

namespace {

// Matches the tail alone, so a test need not know how the object named before it is described. It
// reads the log as stored: a message merged into "text <2x>" does not end with the text and is not
// found.
bool any_logged_ending(const std::string& end) {
    const auto all = MonsterTest::logged();
    return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return ends_with(line, end); });
}

// The log merges a repeated message into "text <Nx>": each of the N again.
std::vector<std::string> expanded(const std::vector<std::string>& lines) {
    // Tests count blows by their messages, so merged ones have to be told apart again: "噛まれた。
    // <3x>" becomes three entries of "噛まれた。", in the place where the merged one stood.
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // The last " <" is taken, so an earlier one inside the message itself stays part of the
        // text.
        const size_t open = line.rfind(" <");
        if (open != std::string::npos && ends_with(line, "x>")) {
            // Skips the space and the bracket; stoi reads the digits and stops at the "x", so
            // "3x>" gives 3. It throws if no digit stands there.
            const int times = std::stoi(line.substr(open + 2));
            out.insert(out.end(), times, line.substr(0, open));
        } else {
            out.push_back(line);
        }
    }
    return out;
}

// The goblin race begins with no blows, so a test must call set_blows before it strikes with it.
// Its level of 30 shows in the expected numbers below, as the range of the timed effects and the
// healing for a drained charge.
struct MonsterBlowsTest : MonsterMeleeTest {
    int goblin = 0;

    void SetUp() override {
        MonsterMeleeTest::SetUp();
        goblin = blow_race({.name = "ゴブリン", .level = 30}, {});
    }
    // The monster's blows with what they said and played.
    std::vector<std::string> strike(int m) {
        // Emptied before the turn and not after it, so said(), sounds() and any_logged_ending()
        // can still be asked about this turn once strike returns.
        forget_output();
        // A monster that may not strike makes the call return false, so tests of such monsters
        // call monster_blows_on_player themselves. A monster that dies during its own blows still
        // counts as having struck.
        EXPECT_TRUE(monster_blows_on_player(m));
        return expanded(logged());
    }
};

// Each method's text names the monster in the turn's first message only
// when the text says what was done to the player; texts of what the monster
// did always name it. Each plays its own sound.
TEST_F(MonsterBlowsTest, EveryMethodShowsItsTextAndPlaysItsSound) {
    // The columns are the method, its text as the turn's first message, its text as a later one,
    // and the sound; 0 stands for no sound at all.
    const struct {
        const char* method;
        const char* first;
        const char* later;
        int sound;
    } cases[] = {
        {"HIT", "ゴブリンに殴られた。", "殴られた。", 1},
        {"TOUCH", "ゴブリンに触られた。", "触られた。", 34},
        {"PUNCH", "ゴブリンにパンチされた。", "パンチされた。", 35},
        {"KICK", "ゴブリンに蹴られた。", "蹴られた。", 1},
        {"CLAW", "ゴブリンにひっかかれた。", "ひっかかれた。", 37},
        {"BITE", "ゴブリンに噛まれた。", "噛まれた。", 38},
        {"STING", "ゴブリンに刺された。", "刺された。", 39},
        {"SLASH", "ゴブリンに斬られた。", "斬られた。", 33},
        {"BUTT", "ゴブリンに角で突かれた。", "角で突かれた。", 40},
        {"CRUSH", "ゴブリンに体当たりされた。", "体当たりされた。", 41},
        {"ENGULF", "ゴブリンに飲み込まれた。", "飲み込まれた。", 42},
        {"CHARGE", "ゴブリンは請求書をよこした。", "ゴブリンは請求書をよこした。", 84},
        {"CRAWL", "ゴブリンが体の上を這い回った。", "ゴブリンが体の上を這い回った。", 43},
        {"DROOL", "ゴブリンによだれをたらされた。", "よだれをたらされた。", 44},
        {"SPIT", "ゴブリンに唾を吐かれた。", "唾を吐かれた。", 45},
        {"GAZE", "ゴブリンににらまれた。", "にらまれた。", 46},
        {"WAIL", "ゴブリンに泣き叫ばれた。", "泣き叫ばれた。", 47},
        {"SPORE", "ゴブリンに胞子を飛ばされた。", "胞子を飛ばされた。", 48},
        {"XXX4", "ゴブリンが XXX4 を発射した。", "ゴブリンが XXX4 を発射した。", 0},
        {"BEG", "ゴブリンに金をせがまれた。", "金をせがまれた。", 49},
    };
    // The grid marked a touches the player's diagonally. One monster serves all the cases, since
    // changing the race's blows changes what it does.
    const int m = monster_at('a', goblin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // A blow of no effect always lands and does nothing.
        set_blows(goblin, {{c.method, "", 3, 4}, {c.method, ""}});
        // The first of the two blows has dice of 3d4 and the second has none. Neither may hurt, as
        // the hit points checked below show: dice without an effect do no damage.
        EXPECT_EQ(strike(m), (std::vector<std::string>{c.first, c.later}));
        EXPECT_EQ(sounds(), (c.sound ? std::vector<int>{c.sound, c.sound} : std::vector<int>{}));
        EXPECT_EQ(player.hp, 1000);
        EXPECT_EQ(player.cut_amount + player.stun_amount, 0);
    }

    // Insults, moans and songs are drawn from their lists.
    const struct {
        const char* method;
        std::vector<std::string> texts;
        int sound;
    } drawn[] = {
        {"INSULT",
         {"があなたを侮辱した！", "があなたの母を侮辱した！", "があなたを軽蔑した！", "があなたを辱めた！",
          "があなたを汚した！", "があなたの回りで踊った！", "が猥褻な身ぶりをした！", "があなたをぼんやりと見た！！！"},
         50},
        {"MOAN",
         {"は何かを悲しんでいるようだ。", "が彼の飼い山羊を見なかったかと尋ねている。",
          "が縄張りから出て行けと言っている。", "はカブがどうとか呟いている。"},
         51},
        {"SHOW", {"は♪森のなかまはなかよしさん♪と歌っている。", "は♪ラララ、きょうもいいてんき♪と歌っている。"}, 0},
    };
    // Four blows in each of 30 turns make 120 draws. With eight texts drawn evenly, the chance of
    // one never turning up is about 8 * (7/8)^120, roughly one in a million.
    for (const auto& c : drawn) {
        SCOPED_TRACE(c.method);
        set_blows(goblin, {{c.method, ""}, {c.method, ""}, {c.method, ""}, {c.method, ""}});
        std::vector<std::string> seen;
        for (int turn = 0; turn < 30; ++turn)
            for (const std::string& line : strike(m)) {
                // rfind with position 0 is a test for a prefix: these texts name the monster in
                // every message, the later ones of a turn too.
                ASSERT_EQ(line.rfind("ゴブリン", 0), 0u) << line;
                const std::string text = line.substr(std::string("ゴブリン").size());
                ASSERT_NE(std::find(c.texts.begin(), c.texts.end(), text), c.texts.end()) << line;
                // Keeps distinct texts, so that the size of the list can be compared with the
                // number of texts in the table.
                if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
            }
        EXPECT_EQ(seen.size(), c.texts.size()) << "every text turns up";
        // The sounds are those of the last turn alone, hence four and not 120.
        EXPECT_EQ(sounds(), (c.sound ? std::vector<int>(4, c.sound) : std::vector<int>{}));
    }
}

// While hallucinating, two blows in three show a silly text instead; the
// sound is the method's still.
TEST_F(MonsterBlowsTest, HallucinationReplacesTwoTextsInThree) {
    // 150 turns of four blows are 600 texts, so a third of them, 200, should be the real one. The
    // spread is about 12 either way, which leaves 40 a wide margin.
    const int m = monster_at('a', goblin);
    set_blows(goblin, {{"BITE", ""}, {"BITE", ""}, {"BITE", ""}, {"BITE", ""}});
    player.timed_image = 100;
    int real = 0, silly = 0;
    for (int turn = 0; turn < 150; ++turn) {
        const auto lines = strike(m);
        // A silly text takes the place of the real one and is not added to it: four blows give
        // four messages.
        ASSERT_EQ(lines.size(), 4u);
        for (const std::string& line : lines) {
            if (line == "ゴブリンに噛まれた。" || line == "噛まれた。") ++real;
            else ++silly;
        }
    }
    EXPECT_NEAR(real, 200, 40);
    EXPECT_NEAR(silly, 400, 40);
}

// Both functions, for a monster and for the player as target, are held to the same bounds. The
// bounds centre on 100 and 1900 of 2000, which is a twentieth of sure hits and a twentieth of sure
// misses. For the fourth case that gives 0.05 + 0.9 * 50/110, or 0.459, about 918 hits.
TEST_F(MonsterBlowsTest, BlowsLandByPowerLevelAndArmour) {
    const struct {
        int power, level, armour;
        int least, most; // hits in 2000
    } cases[] = {
        {60, 1, 0, 1840, 1960},   // only the sure misses fail
        {0, 0, 0, 60, 140},       // no power at all: only the sure hits
        {60, 1, 1000, 60, 140},   // out of reach: only the sure hits
        {60, 10, 80, 840, 1000},  // 50 chances in 110 above 3/4 of 80, and the sure hits
        {-30, 1, 0, 60, 140},     // power below nothing
    };
    // Seeded once for the whole table: a case put in the middle shifts the draws of those after
    // it.
    seed_random(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armour);
        // The player's armour is the sum of two fields, so the case's value is shared between
        // them: 80 becomes 40 and 40. Taking the rest by subtraction keeps the sum right for an
        // odd value too.
        player.total_ac = static_cast<int16_t>(c.armour / 2);
        player.total_to_a = static_cast<int16_t>(c.armour - c.armour / 2);
        int on_monster = 0, on_player = 0;
        for (int i = 0; i < 2000; ++i) {
            on_monster += blow_lands_on_monster(c.power, c.level, c.armour);
            on_player += blow_lands_on_player(c.power, c.level);
        }
        EXPECT_GE(on_monster, c.least);
        EXPECT_LE(on_monster, c.most);
        EXPECT_GE(on_player, c.least);
        EXPECT_LE(on_player, c.most);
    }
}

// Grade 0 means no critical. The table holds that damage of 21 and more is graded each time, and
// smaller damage only now and then. A full roll counts for more than a larger partial one: 12 of
// 12 gives grade 3, while 19 of 40 gives 2.
TEST_F(MonsterBlowsTest, CriticalGradesGrowWithDamage) {
    const struct {
        int damage, maximum;
        int least, most;  // grades drawn when graded at all
        int graded_least; // of 1000
    } cases[] = {
        {0, 0, 0, 0, 0},          {10, 50, 1, 1, 60},      {12, 12, 3, 3, 80},     {19, 40, 2, 2, 140},
        {21, 100, 3, 8, 1000},    {25, 25, 4, 8, 1000},     {41, 100, 4, 8, 1000},  {81, 200, 5, 8, 1000},
        {161, 1000, 6, 8, 1000},  {300, 300, 7, 8, 1000},
    };
    seed_random(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        int graded = 0;
        for (int i = 0; i < 1000; ++i) {
            const int grade = blow_critical_grade(c.damage, c.maximum);
            // Ungraded blows are left out of the range check. For damage 0 the range is 0..0, so
            // any grade that gets past this line fails the test.
            if (grade == 0) continue;
            ++graded;
            EXPECT_GE(grade, c.least);
            EXPECT_LE(grade, c.most);
        }
        EXPECT_GE(graded, c.graded_least);
        // Damage of 10 should be graded about 100 times in 1000; the bounds allow 60 to 140. The
        // upper bound applies only below 20, as greater damage has no such draw to pass.
        if (c.damage < 20) {
            EXPECT_LE(graded, c.damage * 10 + 40) << "about damage in 100 are graded";
        }
    }
}

// A blow's cut needs damage within a twentieth of the most its dice give:
// 12 of 12 may cut, 10 of 12 never. A hit both cuts and stuns, but one of
// them only in each blow.
TEST_F(MonsterBlowsTest, CutsAndStunsNeedANearlyFullBlow) {
    // Dice of one side make the damage exact: 12d1 is 12 each time, also the most the dice can
    // give. The high level keeps misses rare.
    const int m = monster_at('a', goblin);
    races[goblin].level = 60;
    set_blows(goblin, {{"CLAW", "HURT", 12, 1}});
    struct {
        int armour;
        bool cuts;
    } cases[] = {{0, true}, {50, false}}; // 50 armour takes 2 of the 12
    for (const auto& c : cases) {
        // 50 armour takes 12 * 50 / 250 = 2, leaving 10. A twentieth below 12 is 11.4, so 12
        // passes and 10 does not.
        player.total_ac = static_cast<int16_t>(c.armour);
        int cuts = 0;
        for (int i = 0; i < 200; ++i) {
            // Both are put back each turn, or cuts would add up past the range checked and 200
            // blows of 12 would kill a player of 1000 hit points.
            player.cut_amount = 0;
            player.hp = 1000;
            strike(m);
            if (player.cut_amount == 0) continue;
            ++cuts;
            // 12 of 12 is graded 3: a cut of 21..40.
            EXPECT_GE(player.cut_amount, 21);
            EXPECT_LE(player.cut_amount, 40);
        }
        EXPECT_EQ(cuts > 0, c.cuts) << c.armour;
        // Damage of 12 is graded about 12 times in 100, so some 24 cuts are expected in 200 turns;
        // 50 leaves room for chance.
        EXPECT_LE(cuts, 50);
    }

    player.total_ac = 0;
    // 60 of 60 is beyond the damage where a grade is left to chance, so each hit that lands must
    // leave either a cut or a stun.
    set_blows(goblin, {{"HIT", "HURT", 60, 1}});
    int cut = 0, stun = 0;
    for (int i = 0; i < 100; ++i) {
        player.cut_amount = player.stun_amount = 0;
        player.hp = 1000;
        strike(m);
        if (player.hp == 1000) continue; // a sure miss
        // Unequal truths mean exactly one of the two: a blow that did both would fail here as well
        // as one that did neither.
        EXPECT_NE(player.cut_amount > 0, player.stun_amount > 0);
        cut += player.cut_amount > 0;
        stun += player.stun_amount > 0;
    }
    EXPECT_GT(cut, 25);
    EXPECT_GT(stun, 25);
}

// Every effect on a table: what was said, the hit points lost and what else
// changed, each under a fixed seed.
TEST_F(MonsterBlowsTest, EveryEffectOnTheTable) {
    // Eight worn pieces, each with three bonuses of 3, make 72.
    const int all_bonuses = 8 * 9;
    const int worn[] = {slot_weapon, slot_bow, slot_body, slot_cloak, slot_arm, slot_head, slot_hands, slot_feet};
    const auto bonus_sum = [&] {
        int sum = 0;
        for (const int slot : worn)
            sum += pack_objects[slot].to_h + pack_objects[slot].to_d + pack_objects[slot].to_a;
        return sum;
    };
    // All eight slots are filled, so whichever slot the disenchanting blow picks, it finds a piece
    // with bonuses to lose.
    const auto armed = [&] {
        for (const int slot : worn) {
            object_record o = object_of(slot == slot_weapon ? sword : mail);
            o.to_h = o.to_d = o.to_a = 3;
            wear(slot, o);
        }
    };
    // xtra3 holds the turns of light left in the torch.
    const auto torch_of = [&](int turns) {
        object_record o = object_of(torch);
        o.xtra3 = static_cast<int16_t>(turns);
        wear(slot_light, o);
    };
    const auto pack_sum = [&] {
        int32_t sum = 0;
        for (int slot = 0; slot < pack_slot_count; ++slot) sum += pack_objects[slot].pval;
        return sum;
    };
    // True only if exactly the listed stats have dropped from 18: a stat lowered by mistake fails
    // it as much as a listed one left whole. An empty list means that nothing dropped.
    const auto stats_below = [](std::initializer_list<int> lowered) {
        for (int s = 0; s < stat_count; ++s) {
            const bool low = std::find(lowered.begin(), lowered.end(), s) != lowered.end();
            if ((player.stat_cur[s] < 18) != low) return false;
        }
        return true;
    };
    // Filled in by the loop just before each blow. The checks in the table are built long before
    // that, so they must refer to this variable and not copy it.
    int exp_before = 0;
    // Experience lost to a drain of dice that give least..most, with the
    // fiftieth of the experience a drain adds, shared by the divisor.
    const auto drained = [&](int least, int most, int divisor = 1) {
        // The bounds and the divisor are copied because they are parameters of the outer lambda
        // and are gone when the returned check runs; exp_before is still read by reference.
        return [&, least, most, divisor] {
            // Whole hundreds come first, then the doubling: 1234 experience gives 12 * 2 = 24.
            // With a divisor of 10, dice of 80..480 and 1000 experience, the loss must lie between
            // (80 + 20) / 10 = 10 and (480 + 20) / 10 = 50.
            const int extra = exp_before / 100 * 2;
            const int lost = exp_before - player.exp;
            EXPECT_GE(lost, (least + extra) / divisor);
            EXPECT_LE(lost, (most + extra) / divisor);
        };
    };
    const auto nothing = [] {};

    // One blow with its surroundings. The damages lost follow from the dice: 20 against 50 armour
    // loses 20 * 50 / 250 = 4 and leaves 16, and at the cap of 150 it leaves 8. One resistance
    // cuts 30 to a third, 10; a second, timed one cuts that to a third rounded up, 4.
    // Vulnerability doubles 30 to 60.
    const struct effect_case {
        const char* effect;
        int damage; // dice of one side
        std::function<void()> setup;
        std::vector<std::string> said; // after the blow's own text, in order
        int hp_lost;
        std::function<void()> check;
        uint32_t seed = 1; // one under which the blow lands and the draws go the case's way
    } cases[] = {
        {"", 10, nothing, {}, 0, nothing},
        {"HURT", 20, [] { player.total_ac = 30, player.total_to_a = 20; }, {}, 16, nothing},
        {"HURT", 20, [] { player.total_ac = 300; }, {}, 8, nothing, 70}, // armour counts up to 150
        {"POISON", 5, nothing, {}, 5,
         [] {
             // The bounds are those of 5 plus a draw from 1 to the race's level of 30.
             EXPECT_GE(player.timed_poisoned, 6);
             EXPECT_LE(player.timed_poisoned, 35);
         }},
        {"POISON", 5, [] { player.resist_poison = 1; }, {}, 5, [] { EXPECT_EQ(player.timed_poisoned, 0); }},
        {"POISON", 5, [] { player.timed_oppose_pois = 9; }, {}, 5, [] { EXPECT_EQ(player.timed_poisoned, 0); }},
        {"UN_BONUS", 5, armed, {}, 5,
         [&] {
             // One piece loses a point from each of its three bonuses: 72 becomes 69.
             EXPECT_EQ(bonus_sum(), all_bonuses - 3);
             EXPECT_TRUE(any_logged_ending("は劣化してしまった！"));
         }},
        {"UN_BONUS", 5, [&] { armed(), player.resist_disenchant = 1; }, {}, 5,
         [&] { EXPECT_EQ(bonus_sum(), all_bonuses); }},
        {"UN_POWER", 5,
         [&] {
             // With the same wand in every slot, the result does not depend on which slot the blow
             // draws. The food and staff cases fill the pack for the same reason.
             fill_pack([&](int) {
                 object_record o = object_of(wand);
                 o.pval = 1;
                 return o;
             });
         },
         {"ザックからエネルギーが吸い取られた！"}, 5,
         [&] {
             // Only one wand of the whole pack loses its single charge.
             EXPECT_EQ(pack_sum(), pack_slot_count - 1);
             EXPECT_EQ(monster_on('a')->hit_points, 50 + 30); // a charge times the level
             EXPECT_EQ(player.notice_flags & (notice_combine | notice_reorder), notice_combine | notice_reorder);
         }},
        {"UN_POWER", 5,
         [&] {
             // Two charges at level 30 are already worth 60, and 50 + 60 passes the monster's
             // maximum of 100, where the healing must stop.
             fill_pack([&](int) {
                 object_record o = object_of(staff, 3);
                 o.pval = 2;
                 return o;
             });
         },
         {"ザックからエネルギーが吸い取られた！"}, 5,
         [&] { EXPECT_EQ(monster_on('a')->hit_points, 100) << "up to its maximum"; }},
        {"UN_POWER", 5, [&] { fill_pack([&](int) { return object_of(wand); }); }, {}, 5,
         [&] { EXPECT_EQ(monster_on('a')->hit_points, 50) << "no charges, no energy"; }},
        {"EAT_FOOD", 0, [&] { fill_pack([&](int) { return object_of(ration, 2); }); }, {}, 0,
         [&] {
             // A stack of two loses one ration and keeps its slot, and the message says that one
             // of them went.
             EXPECT_TRUE(any_logged_ending("を一つ食べられてしまった！"));
             int left = 0;
             for (int slot = 0; slot < pack_slot_count; ++slot) left += pack_objects[slot].number;
             EXPECT_EQ(left, 2 * pack_slot_count - 1);
         }},
        {"EAT_FOOD", 0, [&] { fill_pack([&](int) { return object_of(ration); }); }, {}, 0,
         [&] {
             EXPECT_TRUE(any_logged_ending("を食べられてしまった！"));
             // The two messages differ only in the words for "one of them", so the wrong one has
             // to be ruled out as well. A single ration leaves its slot empty and the pack one
             // shorter.
             EXPECT_FALSE(any_logged_ending("を一つ食べられてしまった！"));
             EXPECT_EQ(pack_count, pack_slot_count - 1);
         }},
        {"EAT_LITE", 0, [&] { torch_of(1000); }, {"明かりが暗くなってしまった。"}, 0,
         [&] {
             // The torch loses 251 to 500 of its 1000 turns. The next case begins with 100, less
             // than the smallest loss, and so stops at 1.
             EXPECT_GE(pack_objects[slot_light].xtra3, 500);
             EXPECT_LE(pack_objects[slot_light].xtra3, 749);
         }},
        {"EAT_LITE", 0, [&] { torch_of(100); }, {"明かりが暗くなってしまった。"}, 0,
         [&] { EXPECT_EQ(pack_objects[slot_light].xtra3, 1) << "a light keeps a turn"; }},
        {"EAT_LITE", 0, [&] { torch_of(1000), player.timed_blind = 5; }, {}, 0,
         [&] {
             // Blindness hides the message and not the loss: the light burns down all the same.
             EXPECT_LT(pack_objects[slot_light].xtra3, 1000);
             EXPECT_FALSE(said("明かりが暗くなってしまった。"));
         }},
        {"EAT_LITE", 0, [&] { torch_of(1000), pack_objects[slot_light].name1 = 1; }, {}, 0,
         [&] { EXPECT_EQ(pack_objects[slot_light].xtra3, 1000); }},
        {"ACID", 30, nothing, {"酸を浴びせられた！"}, 30, nothing},
        {"ACID", 30, [] { player.resist_acid = 1; }, {"酸を浴びせられた！"}, 10, nothing},
        {"ACID", 30, [] { player.resist_acid = 1, player.timed_oppose_acid = 5; }, {"酸を浴びせられた！"}, 4,
         nothing},
        {"ACID", 30, [] { player.immune_acid = 1; }, {"酸を浴びせられた！"}, 0, nothing},
        {"ACID", 30, [] { player.mutations = mutation_vulnerability; }, {"酸を浴びせられた！"}, 60, nothing},
        {"ELEC", 30, nothing, {"電撃を浴びせられた！"}, 30, nothing},
        {"ELEC", 30, [] { player.timed_oppose_elec = 5; }, {"電撃を浴びせられた！"}, 10, nothing},
        {"FIRE", 30, nothing, {"全身が炎に包まれた！"}, 30, nothing},
        {"FIRE", 30, [] { player.immune_fire = 1; }, {"全身が炎に包まれた！"}, 0, nothing},
        {"COLD", 30, nothing, {"全身が冷気で覆われた！"}, 30, nothing},
        {"COLD", 30, [] { player.resist_cold = 1; }, {"全身が冷気で覆われた！"}, 10, nothing},
        {"BLIND", 5, nothing, {}, 5,
         [] {
             // 10 plus a draw from 1 to 30.
             EXPECT_GE(player.timed_blind, 11);
             EXPECT_LE(player.timed_blind, 40);
         }},
        {"BLIND", 5, [] { player.resist_blindness = 1; }, {}, 5, [] { EXPECT_EQ(player.timed_blind, 0); }},
        {"CONFUSE", 5, nothing, {}, 5,
         [] {
             // 3 plus a draw from 1 to 30; fear and paralysis use the same range below.
             EXPECT_GE(player.timed_confused, 4);
             EXPECT_LE(player.timed_confused, 33);
         }},
        {"CONFUSE", 5, [] { player.resist_confusion = 1; }, {}, 5, [] { EXPECT_EQ(player.timed_confused, 0); }},
        {"TERRIFY", 5, nothing, {}, 5,
         [] {
             EXPECT_GE(player.timed_afraid, 4);
             EXPECT_LE(player.timed_afraid, 33);
         }},
        {"TERRIFY", 5, [] { player.resist_fear = 1; }, {"しかし恐怖に侵されなかった！"}, 5,
         [] { EXPECT_EQ(player.timed_afraid, 0); }},
        {"TERRIFY", 5, [] { player.skill_save = 100; }, {"しかし恐怖に侵されなかった！"}, 5,
         [] { EXPECT_EQ(player.timed_afraid, 0); }},
        {"PARALYZE", 5, nothing, {}, 5,
         [] {
             EXPECT_GE(player.timed_paralyzed, 4);
             EXPECT_LE(player.timed_paralyzed, 33);
         }},
        {"PARALYZE", 5, [] { player.free_action = 1; }, {"しかし効果がなかった！"}, 5,
         [] { EXPECT_EQ(player.timed_paralyzed, 0); }},
        {"PARALYZE", 5, [] { player.skill_save = 100; }, {"しかし効力を跳ね返した！"}, 5,
         [] { EXPECT_EQ(player.timed_paralyzed, 0); }},
        // A paralysed player takes at least 1, and is held the longer.
        {"PARALYZE", 0, [] { player.timed_paralyzed = 3; }, {}, 1,
         [] {
             // The new time is added to the 3 turns already there and does not replace them.
             EXPECT_GE(player.timed_paralyzed, 3 + 4);
             EXPECT_LE(player.timed_paralyzed, 3 + 33);
         }},
        {"LOSE_STR", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_str})); }},
        {"LOSE_INT", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_int})); }},
        {"LOSE_WIS", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_wis})); }},
        {"LOSE_DEX", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_dex})); }},
        {"LOSE_CON", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_con})); }},
        {"LOSE_CHR", 0, nothing, {}, 0, [&] { EXPECT_TRUE(stats_below({stat_chr})); }},
        {"LOSE_CON", 0, [] { player.sustain_con = 1; }, {}, 0, [&] { EXPECT_TRUE(stats_below({})); }},
        {"LOSE_ALL", 0, nothing, {}, 0,
         [&] { EXPECT_TRUE(stats_below({stat_str, stat_int, stat_wis, stat_dex, stat_con, stat_chr})); }},
        {"SHATTER", 20, [] { player.total_ac = 50; }, {}, 16, nothing},
        {"EXP_10", 0, nothing, {"生命力が体から吸い取られた気がする！"}, 0, drained(10, 60)},
        {"EXP_80", 0, nothing, {"生命力が体から吸い取られた気がする！"}, 0, drained(80, 480)},
        {"EXP_10", 0, [] { player.hold_life = 1; }, {"しかし自己の生命力を守りきった！"}, 0,
         [&] { EXPECT_EQ(player.exp, exp_before); }},
        {"EXP_80", 0, [] { player.hold_life = 1; }, {"生命力を少し吸い取られた気がする！"}, 0, drained(80, 480, 10), 3},
        {"DISEASE", 5, nothing, {}, 5, [] { EXPECT_GE(player.timed_poisoned, 6); }},
        {"DISEASE", 5, [] { player.resist_poison = 1; }, {}, 5, [] { EXPECT_EQ(player.timed_poisoned, 0); }},
        {"TIME", 5, nothing, {"人生が逆戻りした気がする。"}, 5, drained(100, 100), 2},
        {"TIME", 5, nothing, {"あなたは以前ほど力強くなくなってしまった...。"}, 5,
         [&] { EXPECT_TRUE(stats_below({stat_str, stat_int, stat_wis, stat_dex, stat_con, stat_chr})); }, 10},
        {"TIME", 5, nothing, {"あなたは以前ほど聡明でなくなってしまった...。"}, 5,
         [&] {
             // A quarter is lost, rounded in the player's disfavour: 18 * 3 / 4 is 13.
             EXPECT_EQ(player.stat_cur[stat_int], 18 * 3 / 4);
             EXPECT_TRUE(player.update_flags & update_bonuses);
         },
         18},
        {"EXP_VAMP", 30, nothing, {"生命力が体から吸い取られた気がする！", "ゴブリンは体力を回復したようだ。"}, 30,
         [&] {
             // The drain check is made and called on the spot. The healing is four dice with a
             // sixth of the damage as their sides: 30 / 6 = 5 sides, so 4 to 20 points on top of
             // the 50.
             drained(60, 360)();
             EXPECT_GE(monster_on('a')->hit_points, 50 + 4);
             EXPECT_LE(monster_on('a')->hit_points, 50 + 20);
         }},
        // A drain too small for a sixth of it heals nothing.
        {"EXP_VAMP", 5, nothing, {"生命力が体から吸い取られた気がする！"}, 5,
         [&] {
             // 5 / 6 is 0 in whole numbers, so the healing dice have no sides, and with nothing
             // healed the recovery goes unmentioned.
             EXPECT_EQ(monster_on('a')->hit_points, 50);
             EXPECT_FALSE(said("ゴブリンは体力を回復したようだ。"));
         }},
        {"EXP_VAMP", 30, [] { player.hold_life = 1; }, {"生命力が少し体から抜け落ちた気がする！"}, 30,
         drained(60, 360, 10), 3},
    };
    for (const effect_case& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + " under seed " + std::to_string(c.seed));
        // The whole record is replaced, so no resistance, timer or sustain set by one case reaches
        // the next. What the fixture had put in it must then be set again, the skipped prompts
        // first.
        player = player_record{};
        player.skip_more_prompts = 1;
        set_player_level(30);
        player.max_hp = player.hp = 1000;
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 18;
        carried.fill(object_record{});
        pack_count = equipment_count = 0;
        // The monster is placed anew for each case because some effects change its hit points.
        remove_monster_at_grid(fixture_grid('a').row, fixture_grid('a').col);
        const int m = monster_at('a', goblin);
        // Half of its maximum of 100, so that healing shows and the stop at the maximum can be
        // reached.
        monster_list[m].hit_points = 50;
        set_blows(goblin, {{"TOUCH", c.effect, c.damage, 1}});
        // Setup runs after the resets, which would undo it, and before the experience is noted and
        // the seed set. Seeding last keeps random draws made while preparing out of the sequence
        // the case's seed was picked for.
        c.setup();
        exp_before = player.exp;
        seed_random(c.seed);
        const auto lines = strike(m);
        ASSERT_FALSE(lines.empty());
        // A seed that no longer makes the blow land gives another first message. The test stops
        // here, before the later checks blame the effect for a blow that missed.
        ASSERT_EQ(lines[0], "ゴブリンに触られた。") << "the blow landed";
        EXPECT_TRUE(said_in_order(c.said));
        EXPECT_EQ(1000 - player.hp, c.hp_lost);
        c.check();
    }
}

// Every paralysing blow that lands holds the player longer, the first and
// those that find the player already held alike; free action or the saving
// throw still stop each one.
TEST_F(MonsterBlowsTest, EachParalysingBlowThatLandsAddsItsTime) {
    const int m = monster_at('a', goblin);
    // The time is 3 plus a draw from 1 to the level, and at level 1 that draw can only be 1.
    races[goblin].level = 1; // every blow adds exactly 4
    set_blows(goblin, {{"TOUCH", "PARALYZE"}, {"TOUCH", "PARALYZE"}, {"TOUCH", "PARALYZE"}, {"TOUCH", "PARALYZE"}});
    player.max_hp = player.hp = 1000;
    player.total_ac = player.total_to_a = 0;
    int rounds_with_all_four = 0;
    // Twenty seeds vary which of the four blows land, so the sums below are tried for several
    // counts of hits.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        player.timed_paralyzed = 0;
        player.hp = 1000;
        seed_random(seed);
        const auto lines = strike(m);
        const int landed = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l == "ゴブリンに触られた。" || l == "触られた。";
        }));
        // Four hits give 16 turns; a blow that only set the time would leave 4.
        EXPECT_EQ(player.timed_paralyzed, 4 * landed);
        // Each blow after the first that landed finds the player held.
        EXPECT_EQ(1000 - player.hp, std::max(landed - 1, 0));
        rounds_with_all_four += landed == 4;
    }
    // Keeps the test from passing on rounds in which hardly anything landed.
    EXPECT_GT(rounds_with_all_four, 10);

    for (const auto& guard : {std::function<void()>([] { player.free_action = 1; }),
                              std::function<void()>([] { player.skill_save = 100; })}) {
        // Replacing the record clears the first guard before the second is tried, so each is
        // tested alone.
        player = player_record{};
        player.skip_more_prompts = 1;
        player.max_hp = player.hp = 1000;
        guard();
        // Starting from 5 and not from 0 shows that a guard stops the lengthening of a hold
        // already there.
        player.timed_paralyzed = 5;
        seed_random(1);
        strike(m);
        EXPECT_EQ(player.timed_paralyzed, 5) << "a guarded player is held no longer";
    }
}

// A dodged blow of HIT .. CHARGE is told, the first naming the monster; later
// methods miss in silence, as does an unseen monster. A miss counts in the
// lore only once the blow is known more than ten times.
TEST_F(MonsterBlowsTest, DodgesAreToldAndCountedOnlyOnceTheBlowIsKnown) {
    const int m = monster_at('a', goblin);
    races[goblin].level = 1;
    player.total_ac = 1000; // out of reach: only the sure hits land
    // HIT and CHARGE lie in the range of methods whose misses are told and CRAWL lies after it, so
    // a turn of three misses leaves two messages.
    set_blows(goblin, {{"HIT", "HURT", 1, 1}, {"CHARGE", "HURT", 1, 1}, {"CRAWL", "HURT", 1, 1}});
    seed_random(3);
    int misses = 0;
    for (int turn = 0; turn < 40; ++turn) {
        // Sure hits do count in the lore. Putting the counts back each turn keeps them from
        // creeping past ten, where misses would count as well.
        races[goblin].blows_seen[0] = races[goblin].blows_seen[2] = 0;
        const int hp = player.hp;
        const auto lines = strike(m);
        // Each blow takes 1 hit point when it lands, so an unchanged total shows that none did.
        // All three miss in about 0.95^3, or 86 turns of 100: some 34 of the 40, against the 30
        // required below.
        if (player.hp != hp || lines.size() != 2) continue; // a sure hit among them
        ++misses;
        EXPECT_EQ(lines, (std::vector<std::string>{"ゴブリンの攻撃をかわした。", "かわした。"}));
        EXPECT_EQ(races[goblin].blows_seen[0], 0);
        EXPECT_EQ(races[goblin].blows_seen[2], 0);
    }
    EXPECT_GT(misses, 30);

    // The smallest count above ten, so misses are counted from here on if the monster is seen.
    races[goblin].blows_seen[0] = 11;
    monster_list[m].visible = false;
    for (int turn = 0; turn < 10; ++turn) {
        const int hp = player.hp;
        const auto lines = strike(m);
        if (player.hp != hp) continue;
        EXPECT_TRUE(lines.empty()) << "an unseen monster's misses go untold";
    }
    // Checked over all ten turns, those with a sure hit included: the blows of an unseen monster
    // teach nothing either way.
    EXPECT_EQ(races[goblin].blows_seen[0], 11) << "nor counted";
    monster_list[m].visible = true;
    for (int turn = 0; turn < 10; ++turn) {
        // Read afresh each turn because the count rises by one at every strike, from 11 to 21 over
        // the loop.
        const uint8_t before = races[goblin].blows_seen[0];
        strike(m);
        EXPECT_EQ(races[goblin].blows_seen[0], before + 1) << "a well-known blow counts, hit or miss";
    }
}

// Protection from evil repels an evil monster below the player's level plus
// six: no harm, no lore of the blow, the race's evil learnt.
TEST_F(MonsterBlowsTest, ProtectionFromEvilRepelsEvilMonsters) {
    // Two blows with different effects show that each is repelled by itself, and that the second
    // message leaves out the name, as with the methods' texts.
    const int evil =
        blow_race({.name = "悪鬼", .level = 5, .flags = {"EVIL"}}, {{"HIT", "HURT", 9, 1}, {"BITE", "POISON", 9, 1}});
    const int m = monster_at('a', evil);
    player.timed_prot_evil = 20;
    EXPECT_EQ(strike(m), (std::vector<std::string>{"悪鬼は撃退された。", "撃退した。"}));
    EXPECT_EQ(player.hp, 1000);
    EXPECT_EQ(player.timed_poisoned, 0);
    EXPECT_EQ(races[evil].blows_seen[0] + races[evil].blows_seen[1], 0);
    // The flag is learnt from the repelling itself, since neither blow was recorded.
    EXPECT_TRUE(races[evil].known_flags[2] & race_evil.mask);

    // A monster too high for the player's level is not repelled.
    races[evil].level = 40;
    player.level = 10;
    strike(m);
    EXPECT_LT(player.hp, 1000);
}

// Pets, friends and races that never strike do nothing.
TEST_F(MonsterBlowsTest, PetsFriendsAndTheBlowlessNeverStrike) {
    const int quiet = blow_race({.name = "石像", .flags = {"NEVER_BLOW"}}, {{"HIT", "HURT", 9, 1}});
    set_blows(goblin, {{"HIT", "HURT", 9, 1}});
    const int pet = monster_at('a', goblin);
    monster_list[pet].status |= status_pet;
    const int friend_ = monster_at('b', goblin);
    monster_list[friend_].status |= status_friendly;
    const int statue = monster_at('c', quiet);
    // All three stand next to the player and have a harmful blow, so only their status or their
    // race's flag holds them back. strike would not do here, as it expects a turn that was taken.
    for (const int m : {pet, friend_, statue}) {
        forget_output();
        EXPECT_FALSE(monster_blows_on_player(m));
        EXPECT_TRUE(logged().empty());
    }
    EXPECT_EQ(player.hp, 1000);
}

// An exploding blow does no harm of its effect: the monster blows itself up
// and its later blows never come. The blast of its death reaches the player
// a grid away: half the blow's damage, and the poison of its type.
TEST_F(MonsterBlowsTest, AnExplodingMonsterDiesAndStrikesNoMore) {
    // The second blow would cost up to 10 more hit points, so the exact loss checked below also
    // shows that it never came.
    set_blows(goblin, {{"EXPLODE", "POISON", 10, 1}, {"HIT", "HURT", 10, 1}});
    const int m = monster_at('a', goblin);
    const auto lines = strike(m);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "ゴブリンは爆発した。");
    // Only the first sound is checked, since the death and the blast come after the explosion.
    EXPECT_EQ(sounds().front(), 95);
    // The monster is gone from its grid, so its index m must not be used from here on.
    EXPECT_EQ(monster_on('a'), nullptr);
    // Half of the 10 damage.
    EXPECT_EQ(player.hp, 1000 - 5);
    EXPECT_GE(player.timed_poisoned, 10);
}

// The player's auras answer a touching blow, fire first; an immune race
// only shows its immunity; a gaze touches nothing. An aura that kills ends
// the blows.
TEST_F(MonsterBlowsTest, TheAurasAnswerATouch) {
    player.aura_fire = player.aura_elec = player.aura_cold = 1;
    set_blows(goblin, {{"TOUCH", ""}, {"TOUCH", ""}});
    // With 1000 hit points it outlives all the auras: two touches answered by three auras each
    // make six rolls of 2 to 12, at most 72.
    const int m = monster_at('a', goblin, 1000);
    EXPECT_EQ(strike(m), (std::vector<std::string>{"ゴブリンに触られた。", "ゴブリンは突然熱くなった！",
                                                   "ゴブリンは電撃をくらった！", "ゴブリンは突然冷たくなった！",
                                                   "触られた。", "ゴブリンは突然熱くなった！", "ゴブリンは電撃をくらった！",
                                                   "ゴブリンは突然冷たくなった！"}));
    EXPECT_GE(monster_list[m].hit_points, 1000 - 6 * 12);
    EXPECT_LE(monster_list[m].hit_points, 1000 - 6 * 2);

    const int salamander = blow_race({.name = "火蜥蜴", .flags = {"IM_FIRE"}}, {{"TOUCH", ""}});
    const int s = monster_at('b', salamander, 1000);
    // Only the fire aura is left, so silence after the touch can come from nothing but the race's
    // immunity.
    player.aura_elec = player.aura_cold = 0;
    EXPECT_EQ(strike(s), (std::vector<std::string>{"火蜥蜴に触られた。"}));
    EXPECT_EQ(monster_list[s].hit_points, 1000);
    EXPECT_TRUE(races[salamander].known_flags[2] & race_flag_named("IM_FIRE").mask);

    set_blows(goblin, {{"GAZE", ""}});
    // The goblin is still hurt from the first part, so its present hit points are the measure and
    // not its maximum.
    const int hp = monster_list[m].hit_points;
    EXPECT_EQ(strike(m), (std::vector<std::string>{"ゴブリンににらまれた。"}));
    EXPECT_EQ(monster_list[m].hit_points, hp);

    set_blows(goblin, {{"TOUCH", ""}, {"TOUCH", ""}});
    // An aura deals at least 2, so the first answer kills. The electric and cold auras were put
    // out above, and the death message follows the fire's directly.
    monster_list[m].hit_points = 1;
    EXPECT_EQ(strike(m), (std::vector<std::string>{"ゴブリンに触られた。", "ゴブリンは突然熱くなった！",
                                                   "ゴブリンは灰の山になった。"}));
    EXPECT_EQ(monster_on('a'), nullptr);
}

// A blow that kills the character ends the blows and counts in the lore.
TEST_F(MonsterBlowsTest, AKillingBlowEndsTheTurnAndIsRemembered) {
    set_blows(goblin, {{"HIT", "HURT", 50, 1}, {"BITE", "HURT", 50, 1}});
    const int m = monster_at('a', goblin);
    player.hp = 10;
    // A seed under which the first blow lands: a miss would let the bite come, and it could be the
    // one that kills.
    seed_random(1);
    const auto lines = strike(m);
    EXPECT_NE(dead_flag, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "噛まれた。"), 0);
    EXPECT_EQ(races[goblin].deaths_caused, 1);
    EXPECT_STREQ(died_from, "ゴブリン");
}

// Dice of no sides roll nothing: neither the blow's damage nor a drain's
// healing of a sixth of too little.
TEST_F(MonsterBlowsTest, DiceOfNoSidesRollNothing) {
    // Either factor at zero gives 0.
    EXPECT_EQ(roll_blow_dice(4, 0), 0);
    EXPECT_EQ(roll_blow_dice(0, 6), 0);
    set_blows(goblin, {{"HIT", "HURT", 4, 0}, {"BITE", "POISON", 9, 0}});
    const int m = monster_at('a', goblin);
    // Repeated because a single turn could miss and prove nothing about the dice.
    for (int i = 0; i < 20; ++i) strike(m);
    EXPECT_EQ(player.hp, 1000);
}

// Adds ways to follow a stolen object: on the floor, in the thief's load, or gone with a thief
// that has moved. The helpers copy the objects, so a test can keep them after the lists change.
struct MonsterTheftTest : MonsterBlowsTest {
    // Objects on the floor, of the level's piles.
    std::vector<object_record> on_floor() const {
        std::vector<object_record> out;
        // Index 0 is skipped, as it stands for no object. Kind 0 marks an unused entry, and a
        // holder other than 0 means that a monster carries the object.
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind != 0 && object_list[i].holder == 0) out.push_back(object_list[i]);
        return out;
    }
    std::vector<object_record> carried_by(int m) const {
        std::vector<object_record> out;
        // The load is a chain of indexes ending at 0, so an empty load gives an empty list.
        for (int i = monster_list[m].first_object; i != 0; i = object_list[i].next_object)
            out.push_back(object_list[i]);
        return out;
    }
    bool moved(int m) const {
        const fixture_position a = fixture_grid('a');
        // Compares with the grid marked a, so it makes sense only for a thief placed there and
        // still alive.
        return monster_list[m].row != a.row || monster_list[m].column != a.col;
    }
};

// Stolen gold and items go with the thief, which blinks away, and drop
// where it dies.
TEST_F(MonsterTheftTest, StolenGoldAndItemsGoWithTheThiefAndComeBackOnItsDeath) {
    // The thief robs the purse first and the pack second in the same turn, and blinks away only
    // after both; otherwise the second theft could not succeed.
    set_blows(goblin, {{"TOUCH", "EAT_GOLD"}, {"TOUCH", "EAT_ITEM"}});
    const int m = monster_at('a', goblin);
    player.gold = 1000;
    player.timed_paralyzed = 5; // no hand to guard the purse
    object_record wand_stack = object_of(wand, 3);
    // 9 charges shared by 3 wands: the one that is stolen takes 9 / 3 = 3 along.
    wand_stack.pval = 9;
    fill_pack([&](int) { return wand_stack; });

    const auto lines = strike(m);
    const int stolen = 1000 - player.gold;
    // A tenth of the purse plus 1 to 25: 100 + 1 up to 100 + 25.
    EXPECT_GE(stolen, 101);
    EXPECT_LE(stolen, 125);
    EXPECT_TRUE(said_in_order({"財布が軽くなった気がする。", "$" + std::to_string(stolen) + " のお金が盗まれた！",
                               "泥棒は笑って逃げた！"}));
    EXPECT_TRUE(any_logged_ending("を一つ盗まれた！"));
    EXPECT_TRUE(player.redraw_flags & redraw_gold);
    EXPECT_TRUE(moved(m)) << "the thief blinked away";

    const auto load = carried_by(m);
    // The test must stop here if the size is wrong, because both entries are read below.
    ASSERT_EQ(load.size(), 2u);
    // The wand was stolen last and stands first: a new object goes to the front of the chain.
    EXPECT_EQ(load[0].kind, wand) << "the item heads the load";
    EXPECT_EQ(load[0].number, 1);
    EXPECT_EQ(load[0].pval, 3) << "a wand takes its share of the charges";
    EXPECT_EQ(load[0].marks, mark_handled);
    EXPECT_EQ(load[1].kind, coins);
    EXPECT_EQ(load[1].pval, stolen);
    int wands = 0, charges = 0;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        wands += pack_objects[slot].number;
        charges += pack_objects[slot].pval;
    }
    // What the pack lost is exactly what the thief holds, one wand and 3 charges, so nothing was
    // doubled or lost on the way.
    EXPECT_EQ(wands, 3 * pack_slot_count - 1);
    EXPECT_EQ(charges, 9 * pack_slot_count - 3);

    bool fear = false;
    ASSERT_TRUE(damage_monster(m, 10000, &fear, nullptr));
    const auto dropped = on_floor();
    // Exactly two piles: the death drops the stolen things and nothing of the race's own.
    ASSERT_EQ(dropped.size(), 2u);
    int32_t gold_back = 0;
    int wands_back = 0;
    for (const object_record& o : dropped) {
        if (o.kind == coins) gold_back += o.pval;
        if (o.kind == wand) wands_back += o.number;
    }
    EXPECT_EQ(gold_back, stolen);
    EXPECT_EQ(wands_back, 1);
}

TEST_F(MonsterTheftTest, GoldRunsOutAndPursesAreGuarded) {
    set_blows(goblin, {{"TOUCH", "EAT_GOLD"}});
    const fixture_position a = fixture_grid('a');
    // Thieves blink away, so clearing the grid marked a is not enough: the loop also removes the
    // goblins that landed elsewhere. Otherwise they would gather in the room over the 150 rounds
    // below.
    const auto fresh_thief = [&] {
        remove_monster_at_grid(a.row, a.col);
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race == goblin) remove_monster_by_index(i);
        return monster_at('a', goblin);
    };
    player.timed_paralyzed = 5;
    // The sum drawn is more than the purse holds, so it is cut down to what is there and the
    // message changes.
    player.gold = 1;
    int m = fresh_thief();
    strike(m);
    EXPECT_EQ(player.gold, 0);
    EXPECT_TRUE(said("お金が全部盗まれた！"));
    // A new thief, since the last one may have blinked out of reach, now meets an empty purse.
    m = fresh_thief();
    strike(m);
    EXPECT_TRUE(said("しかし何も盗まれなかった。"));
    EXPECT_TRUE(carried_by(m).empty());

    // A confused thief takes nothing and stays.
    player.gold = 500;
    m = fresh_thief();
    // Confusion stops both the theft and the blink, though the touch itself still counts as a
    // strike.
    monster_list[m].confused = 10;
    strike(m);
    EXPECT_EQ(player.gold, 500);
    EXPECT_FALSE(moved(m));

    // A deft player guards the purse; the thief still blinks away two times
    // in three.
    player.timed_paralyzed = 0;
    player.stat_ind[stat_dex] = 37;
    int guarded = 0, blinked = 0;
    for (int i = 0; i < 150; ++i) {
        m = fresh_thief();
        // A touch that misses tries no theft and is left out. About 142 of the 150 should land,
        // well over the 120 required below.
        if (strike(m) == std::vector<std::string>{"ゴブリンの攻撃をかわした。"}) continue;
        ++guarded;
        EXPECT_TRUE(said("しかし素早く財布を守った！"));
        blinked += moved(m);
        // The laugh and the move must agree in both directions: no laugh from a thief that stays,
        // and no silent escape.
        EXPECT_EQ(said("泥棒は笑って逃げた！"), moved(m));
    }
    EXPECT_EQ(player.gold, 500);
    EXPECT_GT(guarded, 120);
    // Two thirds of about 142 is near 95, with a spread of some 6, so 20 is a generous margin.
    EXPECT_NEAR(blinked, guarded * 2 / 3, 20);
}

TEST_F(MonsterTheftTest, ThievesLeaveArtifactsAndAFullListStillLosesTheItem) {
    set_blows(goblin, {{"TOUCH", "EAT_ITEM"}});
    player.timed_paralyzed = 5;
    int m = monster_at('a', goblin);
    fill_pack([&](int slot) {
        object_record o = object_of(sword);
        // Odd slots hold artifacts marked by name1 and even slots those marked by random_name, so
        // whichever slot is drawn, the thief finds one kind or the other.
        if (slot % 2) o.name1 = 1;
        else o.random_name = 1;
        return o;
    });
    strike(m);
    EXPECT_EQ(pack_count, pack_slot_count) << "no artifact is taken";
    EXPECT_FALSE(moved(m)) << "and the thief stays";

    // With the object list full the thief carries nothing off, yet the
    // object is gone.
    use_lists(64, 1);
    draw_fixture_level({"%%%%%", "%a@.%", "%%%%%"});
    m = monster_at('a', goblin);
    fill_pack([&](int) { return object_of(ration); });
    strike(m);
    // Single rations, so the theft empties a slot and the pack count shows it, although no object
    // could be made for the thief to carry.
    EXPECT_EQ(pack_count, pack_slot_count - 1);
    EXPECT_TRUE(carried_by(m).empty());
    EXPECT_TRUE(any_logged_ending("を盗まれた！"));
}

}  // namespace
