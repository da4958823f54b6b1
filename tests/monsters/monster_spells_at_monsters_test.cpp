// Monster spells at other monsters: the target search, every kind of spell
// between a pet and a hostile and between hostiles of opposed alignments,
// told as the player sees, hears or misses it, and what each does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_spell_fixture.h"
#include "monsters/monster_spells_at_monsters.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "world/line_of_sight.h"

namespace {

// The text with its %s and %^s filled in order by the names.
std::string fill(const std::string& text, const std::string& first, const std::string& second = "") {
    std::string out = text;
    for (const std::string* name : {&first, &second}) {
        const size_t at = out.find('%');
        if (at == std::string::npos) break;
        const size_t length = out.compare(at, 3, "%^s") == 0 ? 3 : 2;
        out.replace(at, length, *name);
    }
    return out;
}

struct MonsterSpellAtMonsterTest : MonsterSpellTest {
    saved_globals kin{summon_kin_symbol};

    void SetUp() override {
        MonsterSpellTest::SetUp();
        // a casts at b; n stands beside the player; x and y are far from it;
        // w is behind the wall from a; v is off a's row.
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
            "%...................v......................................%",
            "%.@.n.....a...b.........................x...y..............%",
            "%..........................................................%",
            "%.......#########..........................................%",
            "%...........w..............................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        }));
    }

    // A caster race of the level knowing only the spells, casting at every
    // chance; evil unless told otherwise, and the targets good, so that the
    // two are set against each other.
    int caster_race(std::initializer_list<int> spells, std::initializer_list<std::string_view> flags = {"EVIL"},
                    int level = 30) {
        const int r = add_race({"魔導師", level, 'p', flags});
        races[r].spell_freq = races[r].spell_freq2 = 100;
        for (int spell : spells) {
            uint32_t* words[3] = {&races[r].flags4, &races[r].flags5, &races[r].flags6};
            *words[(spell - 96) / 32] |= 1u << ((spell - 96) % 32);
        }
        return r;
    }
    int target_race(std::initializer_list<std::string_view> flags = {}, int level = 1) {
        const int r = add_race({"狼", level, 'C', flags});
        set_race_flag(races[r], "GOOD");
        return r;
    }
    // A seen monster of the race on the grid drawn with mark, with its
    // distance from the player and its side.
    int put(char mark, int race, int hit_points = 1000, uint32_t status = 0) {
        const fixture_position at = fixture_grid(mark);
        remove_monster_at_grid(at.row, at.col);
        const int m = monster_at(mark, race, hit_points);
        monster_list[m].status = status;
        monster_list[m].distance = static_cast<uint8_t>(grid_distance(player_row, player_col, at.row, at.col));
        return m;
    }
    bool cast(int m) {
        forget_output();
        heard_noise_flag = 0;
        return cast_monster_spell_at_monster(m);
    }
    static bool knows_spell(const race_info& race, int spell) {
        return race.known_flags[3 + (spell - 96) / 32] & (1u << ((spell - 96) % 32));
    }
    bool played(int sound) const {
        for (int s : sounds())
            if (s == sound) return true;
        return false;
    }
};

constexpr const char* caster_name = "魔導師";
constexpr const char* target_name = "狼";

// Every projecting spell: its text seen and blind, its sound, and its harm
// against the formula. Seen, it is told; blind, the blind text is; with
// neither monster seen it is only heard; far from the player nothing is
// told or heard, though a few sounds play whatever happens.
TEST_F(MonsterSpellAtMonsterTest, ProjectingSpellsAreToldSeenBlindHeardOrNotAndHurtTheTarget) {
    constexpr const char* breath = "%^sが何かのブレスを吐いた。";
    constexpr const char* mumble = "%^sが何かをつぶやいた。";
    const struct {
        int spell;
        const char* seen;
        const char* blind; // null: the seen text
        int sound;         // 0 none
        bool sound_far;    // also far from the player, unseen
        int low, high;     // harm at level 30 with 300 hit points; 0 0 unchecked
    } rows[] = {
        {97, "%^sが%sに対して大きな岩を投げた。", "%^s「ふんっ！」", 2, true, 130, 220},
        {98, "%^sが%sに対してスター・バーストの呪文を念じた。", "%^sが何かを力強くつぶやいた。", 0, false, 0, 0},
        {99, "%^sが%sにロケットを発射した。", "%^sが何かを射った。", 2, true, 0, 0},
        {100, "%^sが%sに矢を放った。", "%^sが奇妙な音を発した。", 10, false, 1, 6},
        {103, "%sが%sにボルトを放った。", "%^sが奇妙な音を発した。", 10, false, 7, 42},
        {104, "%^sが%sに酸のブレスを吐いた。", breath, 93, false, 100, 100},
        {106, "%^sが%sに火炎のブレスを吐いた。", breath, 95, false, 100, 100},
        {109, "%^sが%sに地獄のブレスを吐いた。", breath, 103, false, 0, 0},
        {116, "%^sが%sに因果混乱のブレスを吐いた。", breath, 104, false, 0, 0},
        {123, "%^sが%sに魔力のブレスを吐いた。", breath, 95, false, 0, 0},
        {124, "%^sが%sに放射能球を放った。", mumble, 0, false, 0, 0},
        {125, "%^sが%sに放射性廃棄物のブレスを吐いた。", breath, 94, false, 0, 0},
        {127, "%^sが%sに分解のブレスを吐いた。", breath, 97, false, 0, 0},
        {128, "%^sが%sに向かってアシッド・ボールの呪文を唱えた。", mumble, 0, false, 16, 105},
        {130, "%^sが%sに向かってファイア・ボールの呪文を唱えた。", mumble, 0, false, 11, 115},
        {132, "%^sが%sに向かって悪臭雲の呪文を唱えた。", mumble, 0, false, 0, 0},
        {135, "%^sが%sに対して魔力の嵐の呪文を念じた。", "%^sが何かを力強くつぶやいた。", 0, false, 130, 220},
        {144, "%sが%sに向かってアシッド・ボルトの呪文を唱えた。", nullptr, 0, false, 7 + 10, 56 + 10},
        {151, "%^sが%sに向かって魔力の矢の呪文を唱えた。", nullptr, 0, false, 51, 155},
        {154, "%^sが%sに向かってマジック・ミサイルの呪文を唱えた。", nullptr, 0, false, 12, 22},
    };
    const int target = target_race({"GOOD"});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spell);
        const int caster = caster_race({row.spell}, {"EVIL"});
        const std::string seen = fill(row.seen, caster_name, target_name);
        const std::string blind = fill(row.blind ? row.blind : row.seen, caster_name, target_name);

        // Seen by a player who sees: the seen text, the sound, the harm.
        remove_all_monsters();
        int c = put('a', caster, 300), t = put('b', target, 5000);
        player.timed_blind = 0;
        ASSERT_TRUE(cast(c));
        EXPECT_TRUE(said_in_order({seen}));
        EXPECT_EQ(row.sound != 0, played(row.sound));
        const int lost = 5000 - monster_list[t].hit_points;
        EXPECT_GT(lost, 0) << "the spell reached the target";
        if (row.high) {
            EXPECT_GE(lost, row.low);
            EXPECT_LE(lost, row.high);
        }
        EXPECT_TRUE(knows_spell(races[caster], row.spell));

        // A blind player who still senses the caster.
        remove_all_monsters();
        c = put('a', caster, 300);
        t = put('b', target, 5000);
        player.timed_blind = 10;
        ASSERT_TRUE(cast(c));
        EXPECT_TRUE(said_in_order({blind}));
        player.timed_blind = 0;

        // Only the target seen: the caster is "something".
        remove_all_monsters();
        c = put('a', caster, 300);
        t = put('b', target, 5000);
        hide(c);
        ASSERT_TRUE(cast(c));
        EXPECT_TRUE(said_in_order({fill(row.seen, "何か", target_name)}));

        // Neither seen: heard, not told, and unlearnt.
        races[caster].known_flags[3] = races[caster].known_flags[4] = 0;
        remove_all_monsters();
        c = put('a', caster, 300);
        t = put('b', target, 5000);
        hide(c);
        hide(t);
        ASSERT_TRUE(cast(c));
        EXPECT_FALSE(said(fill(row.seen, "何か", "何か")) || said(fill(row.blind ? row.blind : row.seen, "何か")));
        EXPECT_EQ(heard_noise_flag, 1);
        EXPECT_EQ(row.sound != 0, played(row.sound));
        EXPECT_LT(monster_list[t].hit_points, 5000);
        EXPECT_FALSE(knows_spell(races[caster], row.spell));

        // Far from the player, seen: the spell is neither told nor heard
        // (the target's pain still shows).
        remove_all_monsters();
        c = put('a', caster, 300);
        t = put('b', target, 5000);
        monster_list[c].distance = monster_list[t].distance = 30;
        ASSERT_TRUE(cast(c));
        EXPECT_FALSE(said(seen) || said(blind));
        EXPECT_EQ(heard_noise_flag, 0);
        EXPECT_EQ(row.sound_far, played(row.sound));
    }
}

// The water ball's whirlpool follows its text, seen or blind.
TEST_F(MonsterSpellAtMonsterTest, WaterBallSwallowsTheTarget) {
    const int c = put('a', caster_race({134}), 300);
    put('b', target_race(), 5000);
    for (int blind : {0, 10}) {
        player.timed_blind = static_cast<int16_t>(blind);
        ASSERT_TRUE(cast(c));
        EXPECT_TRUE(said_in_order({blind ? "魔導師が何かをつぶやいた。" : "魔導師が狼に対して流れるような身振りをした。",
                                   "狼は渦巻に飲み込まれた。"}));
    }
}

// Who casts at whom: pets and hostiles at each other, hostiles of opposed
// alignments; two hostiles alike, or a pet and a friend, find no target.
TEST_F(MonsterSpellAtMonsterTest, CastersFindTargetsOnTheOtherSide) {
    const struct {
        std::initializer_list<std::string_view> caster_flags;
        uint32_t caster_status;
        std::initializer_list<std::string_view> target_flags;
        uint32_t target_status;
        bool cast;
    } rows[] = {
        {{}, status_pet, {}, 0, true},
        {{}, 0, {}, status_pet, true},
        {{}, status_friendly, {}, 0, true},
        {{"EVIL"}, 0, {"GOOD"}, 0, true},
        {{"GOOD"}, 0, {"EVIL"}, 0, true},
        {{"EVIL"}, status_pet, {"GOOD"}, status_pet, true},
        {{}, 0, {}, 0, false},
        {{"EVIL"}, 0, {"EVIL"}, 0, false},
        {{}, status_pet, {}, status_friendly, false},
    };
    for (const auto& row : rows) {
        const int c = put('a', caster_race({154}, row.caster_flags), 300, row.caster_status);
        const int t = put('b', add_race({"狼", 1, 'C', row.target_flags}), 1000, row.target_status);
        EXPECT_EQ(cast(c), row.cast);
        EXPECT_EQ(monster_list[t].hit_points < 1000, row.cast);
        EXPECT_EQ(said(fill("%^sが%sに向かってマジック・ミサイルの呪文を唱えた。", name_of(c),
                            name_of(t))),
                  row.cast);
        remove_all_monsters();
    }
}

// The spells that act on the target's or the caster's record: what is told
// when both are seen, and what it does. Unseen, each is at most heard.
TEST_F(MonsterSpellAtMonsterTest, DirectSpellsActOnTheRecords) {
    using check = void (*)(const monster_record& caster, const monster_record& target);
    const struct {
        int spell;
        int caster_hp; // of 100
        std::initializer_list<std::string_view> target_flags;
        int target_level;
        std::vector<std::string> told;
        bool heard;   // neither seen, near the player
        bool wakes;   // the target wakes
        check effect;
    } rows[] = {
        {96, 100, {}, 1, {"魔導師が狼に向かって叫んだ。"}, true, true, [](auto&, auto&) {}},
        {137, 50, {"BLINK"}, 1, {"魔導師は精神エネルギーを狼から吸いとった。", "魔導師は気分が良さそうだ。"}, true, true,
         [](auto& c, auto&) { EXPECT_GE(c.hit_points, 56); }},
        {137, 50, {}, 1, {"魔導師は精神エネルギーを狼から吸いとった。", "狼には効果がなかった。"}, true, true,
         [](auto& c, auto&) { EXPECT_EQ(c.hit_points, 50); }},
        {138, 100, {}, 1, {"魔導師は狼をじっと睨んだ。", "狼は精神攻撃を食らった。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(t.confused, 4);
             EXPECT_LE(t.confused, 7);
             EXPECT_GE(1000 - t.hit_points, 8);
             EXPECT_LE(1000 - t.hit_points, 64);
         }},
        {138, 100, {"NO_CONF"}, 1, {"魔導師は狼をじっと睨んだ。", "狼には効果がなかった。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_EQ(t.confused, 0);
             EXPECT_EQ(t.hit_points, 1000);
         }},
        {139, 100, {}, 1, {"魔導師は狼をじっと睨んだ。", "狼は精神攻撃を食らった。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(t.speed, 110 - 7);
             EXPECT_LE(t.speed, 110 - 4);
             EXPECT_GE(t.stunned, 4);
             EXPECT_LE(t.stunned, 7);
             EXPECT_GE(t.confused, 4);
             EXPECT_GE(1000 - t.hit_points, 12);
             EXPECT_LE(1000 - t.hit_points, 180);
         }},
        {139, 100, {"UNIQUE"}, 1, {"魔導師は狼をじっと睨んだ。", "狼には効果がなかった。"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.speed, 110); }},
        {140, 100, {}, 1, {"魔導師は狼を指さして呪いをかけた。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(1000 - t.hit_points, 3);
             EXPECT_LE(1000 - t.hit_points, 24);
         }},
        {141, 100, {}, 1, {"魔導師は狼を指さして恐ろしげに呪いをかけた。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(1000 - t.hit_points, 3);
             EXPECT_LE(1000 - t.hit_points, 24);
         }},
        {142, 100, {}, 1, {"魔導師は狼を指さし、恐ろしげに呪文を唱えた！"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(1000 - t.hit_points, 10);
             EXPECT_LE(1000 - t.hit_points, 150);
         }},
        {143, 100, {}, 1, {"魔導師が狼を指差し、「死ね！」と叫んだ。"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(1000 - t.hit_points, 10);
             EXPECT_LE(1000 - t.hit_points, 150);
         }},
        {140, 100, {}, 50, {"魔導師は狼を指さして呪いをかけた。", "狼は耐性を持っている！"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.hit_points, 1000); }},
        {155, 100, {}, 1, {"魔導師が恐ろしげな幻覚を作り出した。", "狼は恐怖して逃げ出した！"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(t.afraid, 4);
             EXPECT_LE(t.afraid, 7);
         }},
        {155, 100, {"NO_FEAR"}, 1, {"魔導師が恐ろしげな幻覚を作り出した。", "狼は恐怖を感じない。"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.afraid, 0); }},
        {156, 100, {}, 1, {"魔導師は呪文を唱えて狼の目を焼き付かせた。", "狼は目が見えなくなった！ "}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(t.confused, 12);
             EXPECT_LE(t.confused, 15);
         }},
        {157, 100, {}, 1, {"魔導師が狼の前に幻惑的な幻をつくり出した。", "狼は混乱したようだ。"}, true, true,
         [](auto&, auto& t) { EXPECT_GE(t.confused, 12); }},
        {157, 100, {"NO_CONF"}, 1, {"魔導師が狼の前に幻惑的な幻をつくり出した。", "狼は惑わされなかった。"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.confused, 0); }},
        {158, 100, {}, 1, {"魔導師が狼の筋肉から力を吸いとった。", "狼の動きが遅くなった。"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.slow, 50); }},
        {159, 100, {}, 1, {"魔導師は狼をじっと見つめた。", "狼は麻痺した！"}, true, true,
         [](auto&, auto& t) {
             EXPECT_GE(t.stunned, 5);
             EXPECT_LE(t.stunned, 8);
         }},
        {159, 100, {"NO_STUN"}, 1, {"魔導師は狼をじっと見つめた。", "狼には効果がなかった。"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.stunned, 0); }},
        {160, 100, {}, 1, {"魔導師が自分の体に念を送った。", "魔導師の動きが速くなった。"}, true, false,
         [](auto& c, auto&) { EXPECT_EQ(c.fast, 100); }},
        {161, 100, {"UNIQUE"}, 1, {"魔導師が狼に<破滅の手>を放った！", "狼には効果がなかった！"}, true, true,
         [](auto&, auto& t) { EXPECT_EQ(t.hit_points, 1000); }},
        {162, 10, {}, 1, {"魔導師は自分の傷に念を集中した。", "魔導師は完全に治った！"}, true, false,
         [](auto& c, auto&) { EXPECT_EQ(c.hit_points, 100); }},
        {163, 100, {}, 1, {"魔導師は無傷の球の呪文を唱えた。"}, true, false,
         [](auto& c, auto&) {
             EXPECT_GE(c.invulnerable, 5);
             EXPECT_LE(c.invulnerable, 8);
         }},
        {165, 40, {}, 1, {"魔導師がテレポートした。"}, false, false,
         [](auto& c, auto&) { EXPECT_NE(c.column, fixture_grid('a').col); }},
        {169, 100, {}, 1, {"魔導師は狼をテレポートさせた。"}, true, false,
         [](auto&, auto& t) { EXPECT_NE(t.column, fixture_grid('b').col); }},
        {169, 100, {"RES_TELE", "UNIQUE"}, 1, {"魔導師は狼をテレポートさせた。", "狼には効果がなかった。"}, true, false,
         [](auto&, auto& t) { EXPECT_EQ(t.column, fixture_grid('b').col); }},
        {172, 100, {}, 1, {"魔導師が暗闇の中で手を振った。", "狼は暗闇に包まれた。"}, true, false,
         [](auto&, auto&) {}},
        // Spells meant for the player do nothing here, silently.
        {168, 100, {}, 1, {}, false, false, [](auto&, auto&) {}},
        {170, 100, {}, 1, {}, false, false, [](auto&, auto&) {}},
        {173, 100, {}, 1, {}, false, false, [](auto&, auto&) {}},
        {174, 100, {}, 1, {}, false, false, [](auto&, auto&) {}},
    };
    for (const auto& row : rows) {
        for (bool seen : {true, false}) {
            SCOPED_TRACE(::testing::Message() << row.spell << (seen ? " seen" : " unseen"));
            const int caster = caster_race({row.spell}, {"EVIL"});
            const int c = put('a', caster, 100);
            monster_list[c].hit_points = static_cast<int16_t>(row.caster_hp);
            const int target = add_race({"狼", row.target_level, 'C', row.target_flags});
            set_race_flag(races[target], "GOOD");
            const int t = put('b', target, 1000);
            monster_list[t].sleep = 50;
            monster_list[t].speed = 110;
            if (!seen) {
                hide(c);
                hide(t);
            }
            ASSERT_TRUE(cast(c));
            if (seen) {
                EXPECT_EQ(logged(), row.told);
                EXPECT_TRUE(knows_spell(races[caster], row.spell));
            } else {
                EXPECT_TRUE(logged().empty());
                EXPECT_EQ(heard_noise_flag, row.heard);
                EXPECT_FALSE(knows_spell(races[caster], row.spell));
            }
            EXPECT_EQ(monster_list[t].sleep == 0, row.wakes);
            row.effect(monster_list[c], monster_list[t]);
            remove_all_monsters();
        }
    }
}

// The learnt resistances: a seen NO_CONF target teaches its flag; a
// RES_TELE target that is not unique stays by its level, learnt too.
TEST_F(MonsterSpellAtMonsterTest, SeenResistancesAreLearnt) {
    const int c = put('a', caster_race({138}), 100);
    const int calm = target_race({"NO_CONF"});
    put('b', calm, 1000);
    ASSERT_TRUE(cast(c));
    EXPECT_TRUE(races[calm].known_flags[2] & race_flag_named("NO_CONF").mask);

    const int anchored = target_race({"RES_TELE"}, 100);
    const int tc = put('a', caster_race({169}), 100);
    const int t = put('b', anchored, 1000);
    ASSERT_TRUE(cast(tc));
    EXPECT_EQ(logged(), (std::vector<std::string>{"魔導師は狼をテレポートさせた。", "狼は耐性を持っている！"}));
    EXPECT_EQ(monster_list[t].column, fixture_grid('b').col);
    EXPECT_TRUE(races[anchored].known_flags[2] & race_flag_named("RES_TELE").mask);
}

// The hand of doom takes two thirds to nine tenths of the hit points and
// never kills.
TEST_F(MonsterSpellAtMonsterTest, HandOfDoomLeavesAtLeastOneHitPoint) {
    const int caster = caster_race({161}, {"EVIL"}, 60);
    for (int hp : {100, 1}) {
        const int c = put('a', caster, 100);
        const int t = put('b', target_race(), hp);
        ASSERT_TRUE(cast(c));
        if (hp == 100) {
            EXPECT_GE(monster_list[t].hit_points, 10);
            EXPECT_LE(monster_list[t].hit_points, 34);
        } else {
            EXPECT_EQ(monster_list[t].hit_points, 1);
        }
    }
}

// Counters raised again and again stop at their largest value, and speed
// lowered for good stops at the slowest, never wrapping round.
TEST_F(MonsterSpellAtMonsterTest, RaisedCountersStopAtTheirLimits) {
    const int t = put('b', target_race(), 30000);
    monster_list[t].speed = 2;
    monster_list[t].confused = 250;
    monster_list[t].stunned = 253;
    const int c = put('a', caster_race({139}), 100);
    ASSERT_TRUE(cast(c));
    EXPECT_EQ(monster_list[t].speed, 0);
    EXPECT_EQ(monster_list[t].confused, 255);
    EXPECT_EQ(monster_list[t].stunned, 255);
}

// A mind blast that kills tells the target's end and wakes nothing after:
// the slot is free.
TEST_F(MonsterSpellAtMonsterTest, AKillingSpellLeavesTheTargetsSlotFree) {
    const int c = put('a', caster_race({138}), 100);
    const int t = put('b', target_race(), 1);
    ASSERT_TRUE(cast(c));
    EXPECT_TRUE(said_in_order({"魔導師は狼をじっと睨んだ。", "狼は精神攻撃を食らった。",
                               "狼の精神は崩壊し、肉体は抜け殻となった。"}));
    EXPECT_EQ(live_monster(t), nullptr);
    EXPECT_EQ(monster_on('b'), nullptr);
}

// Far from the player only the spells told for a seen caster show, and the
// target messages that need only a seen target.
TEST_F(MonsterSpellAtMonsterTest, FarFromThePlayerOnlySomeSpellsAreTold) {
    const struct {
        int spell;
        std::vector<std::string> told;
    } rows[] = {
        {137, {"魔導師は精神エネルギーを狼から吸いとった。", "魔導師は気分が良さそうだ。"}},
        {138, {"魔導師は狼をじっと睨んだ。", "狼は精神攻撃を食らった。"}},
        {140, {}},
        {157, {"狼は混乱したようだ。"}},
        {162, {}},
        {165, {"魔導師がテレポートした。"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spell);
        const int c = put('x', caster_race({row.spell}), 100);
        monster_list[c].hit_points = 40;
        const int t = put('y', target_race({"BLINK"}), 1000);
        ASSERT_GT(monster_list[c].distance, 20);
        ASSERT_GT(monster_list[t].distance, 20);
        ASSERT_TRUE(cast(c));
        EXPECT_EQ(logged(), row.told);
        EXPECT_EQ(heard_noise_flag, 0);
        remove_all_monsters();
    }
}

// A blink is cast only at a target beside the caster, and then two times in
// three; it is never heard.
TEST_F(MonsterSpellAtMonsterTest, BlinkNeedsATargetBesideTheCaster) {
    const int caster = caster_race({164});
    const int target = target_race();
    int c = put('a', caster, 100);
    put('b', target, 1000);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(cast(c));
    remove_monster_by_index(c);
    const fixture_position b = fixture_grid('b');
    int blinked = 0;
    for (int i = 0; i < 60; ++i) {
        remove_monster_at_grid(b.row, b.col - 1);
        ASSERT_TRUE(put_monster_at(b.row, b.col - 1, caster, false, false, false));
        c = last_placed_monster;
        monster_list[c].visible = 0;
        monster_list[c].distance = 12;
        const bool cast_it = cast(c);
        remove_monster_by_index(c);
        if (!cast_it) continue;
        ++blinked;
        EXPECT_EQ(heard_noise_flag, 0);
        EXPECT_TRUE(logged().empty());
    }
    EXPECT_NEAR(blinked, 40, 12);
}

// Summons come beside the target, on the caster's side; a pet's call for
// uniques brings nothing.
TEST_F(MonsterSpellAtMonsterTest, SummonsComeBesideTheTargetOnTheCastersSide) {
    add_race({"蟻", 1, 'a'});
    add_race({"王", 1, 'U', {"UNIQUE"}});
    const struct {
        int spell;
        uint32_t caster_status;
        const char* told;
        int sound;
        bool summons;
    } rows[] = {
        {180, status_pet, "%^sが魔法でアリを召喚した。", 114, true},
        {180, 0, "%^sが魔法でアリを召喚した。", 114, true},
        {176, 0, "%sが魔法で%sを召喚した。", 110, true},
        {178, status_pet, "%^sが魔法で仲間を召喚した！", 110, true},
        {191, status_pet, "%^sが魔法で特別な強敵を召喚した！", 123, false},
        {191, 0, "%^sが魔法で特別な強敵を召喚した！", 123, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spell);
        // Unseen, the target's new company is heard.
        for (bool seen : {true, false}) {
            remove_all_monsters();
            const int caster = caster_race({row.spell}, {"EVIL"}, 5);
            const int c = put('a', caster, 100, row.caster_status);
            const int t = put('b', target_race());
            if (!seen) hide(t);
            ASSERT_TRUE(cast(c));
            EXPECT_TRUE(said(fill(row.told, name_of(c), "仲間")));
            EXPECT_TRUE(played(row.sound));
            std::vector<int> summoned;
            for (int i : live_indices())
                if (i != c && i != t) summoned.push_back(i);
            EXPECT_EQ(!summoned.empty(), row.summons);
            EXPECT_EQ(heard_noise_flag, !seen && row.summons);
            const fixture_position b = fixture_grid('b');
            for (int i : summoned) {
                EXPECT_LE(grid_distance(b.row, b.col, monster_list[i].row, monster_list[i].column), 2);
                EXPECT_EQ(monster_list[i].status & status_pet, row.caster_status & status_pet);
            }
            if (row.spell == 176) {
                EXPECT_EQ(summon_kin_symbol, 'p');
            }
        }
    }
}

// No target: none set against the caster in a clear line of fire and none
// that hurt it this turn. The caster casts nothing and goes on to move;
// a hostile that hurt it from behind a wall only gets a shriek back.
TEST_F(MonsterSpellAtMonsterTest, WithoutATargetInLineOfFireNothingIsCast) {
    const int caster = caster_race({96, 154});
    const int c = put('a', caster, 100);
    const int behind = put('w', target_race(), 1000);
    ASSERT_FALSE(has_clear_projection(monster_list[behind].row, monster_list[behind].column, monster_list[c].row,
                                      monster_list[c].column));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(cast(c));
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(races[caster].known_flags[3], 0u);

    // Confused, it does not even look.
    monster_list[c].hurt_by_row = monster_list[behind].row;
    monster_list[c].hurt_by_column = monster_list[behind].column;
    monster_list[c].confused = 3;
    EXPECT_FALSE(cast(c));
    monster_list[c].confused = 0;

    ASSERT_TRUE(cast(c));
    EXPECT_EQ(logged(), (std::vector<std::string>{"魔導師が狼に向かって叫んだ。"}));
    EXPECT_EQ(monster_list[c].hurt_by_row, 0);
    EXPECT_EQ(monster_list[c].hurt_by_column, 0);
    EXPECT_FALSE(cast(c)) << "the grudge is spent";
}

// The first monster in index order that leaves the caster a spell is the
// target, though a nearer one stands in the line of fire.
TEST_F(MonsterSpellAtMonsterTest, TheFirstTargetInIndexOrderWins) {
    const int target = target_race();
    const int far = put('v', target, 1000);
    const int near = put('b', target, 1000);
    const int c = put('a', caster_race({130}), 100);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(cast(c));
    EXPECT_LT(monster_list[far].hit_points, 1000);
    EXPECT_EQ(monster_list[near].hit_points, 1000);
}

// A friendly breather never breathes at a target within its ball radius of
// the player; it casts the stinking cloud there, and breathes farther off.
TEST_F(MonsterSpellAtMonsterTest, FriendlyCasterSparesThePlayersSurroundings) {
    const int c = put('a', caster_race({106, 132}), 300, status_friendly);
    const int target = target_race();
    put('n', target, 5000);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(cast(c));
        EXPECT_TRUE(said("魔導師が狼に向かって悪臭雲の呪文を唱えた。"));
    }
    remove_monster_at_grid(fixture_grid('n').row, fixture_grid('n').col);
    put('b', target, 5000);
    int breaths = 0;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(cast(c));
        breaths += said("魔導師が狼に火炎のブレスを吐いた。");
    }
    EXPECT_GT(breaths, 5);
}

}  // namespace
