/*
 * Drives the setters of the player's timed conditions and graded amounts (stun, cut, food) through
 * the global player record, and compares what they return, store, print, play and queue with
 * tables of expected results. A step empties the recorded output and the pending flags, calls one
 * setter, and then reads the record and the logs of the main and map windows. That order matters,
 * since logs and flags gather until they are cleared. The last test checks stat loss directly,
 * because stun and cut injuries can end in it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/random.h"
#include "player/pending_work.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "player_fixture.h"

namespace {

// Update bits that wait for the screen, as the screen gate holds them back.
constexpr uint32_t screen_updates = update_forget_light | update_forget_view | update_view | update_light |
                                    update_flow | update_monster_distances | update_monster_light | update_monsters;
constexpr uint32_t sight = update_forget_view | update_forget_light | update_view | update_light |
                           update_monster_light | update_monsters;
constexpr uint32_t maps = window_overhead | window_dungeon;

struct TimedStates : PlayerTest {
    // Two sub-windows, one per map content a condition can ask for.
    headless_scope overhead{20, 10}, dungeon{20, 10};

    void SetUp() override {
        PlayerTest::SetUp();
        window_terms[1] = &overhead->term;
        window_terms[2] = &dungeon->term;
        subwindow_masks[1] = window_overhead;
        subwindow_masks[2] = window_dungeon;
        term_make_current(&main_window->term);
    }
    // Call this after preparing the player and before the setter under test. Called later it would
    // wipe the evidence; left out, the messages, sounds and bits of the step before would be mixed
    // in, and the checks compare whole flag words and whole lists.
    void forget_all() {
        forget_output();
        headless_clear_log(overhead);
        headless_clear_log(dungeon);
        player.update_flags = player.redraw_flags = player.window_flags = 0;
    }
    // The map contents refreshed since the last forget_all.
    uint32_t windows_refreshed() const {
        // A window counts as refreshed when its log holds an "activate 1" entry. The two results
        // are joined as bits, so they compare directly with the window column of a case.
        uint32_t bits = 0;
        if (headless_log(overhead, false).find("activate 1") != std::string::npos) bits |= window_overhead;
        if (headless_log(dungeon, false).find("activate 1") != std::string::npos) bits |= window_dungeon;
        return bits;
    }
    const std::vector<int>& sounds() const { return main_window->sounds; }
};

using setter = bool (*)(int32_t);

// Expected behaviour of a condition that is either off (counter 0) or on. A null text means that
// no message is due and a sound of 0 that none is played; just() turns both into empty lists, so
// an unexpected message or sound fails the comparison. The redraw column leaves out
// redraw_timed_states, which the test adds itself.
struct on_off_case {
    const char* name;
    setter set;
    int16_t player_record::*counter;
    timed_state row;
    const char* start;
    int start_sound;
    const char* end;
    int end_sound;
    uint32_t update, redraw, window;
};

// The test requires as many rows as timed_state_count, so a new condition needs a row here.
// Harmful conditions such as blindness or slowness end with sound 52, the helpful ones without a
// sound. Wraith form has neither texts nor sounds. Weapon glow goes through a lambda because its
// setter takes a second argument, and 0 there adds no kind of glow.
const on_off_case on_off_cases[] = {
    {"blind", change_blind_timer, &player_record::timed_blind, timed_state_blind, "目が見えなくなってしまった！", 53,
     "やっと目が見えるようになった！", 52, sight, redraw_map_area, maps},
    {"confused", change_confused_timer, &player_record::timed_confused, timed_state_confused, "あなたは混乱した！", 54,
     "やっと混乱がおさまった。", 52, 0, 0, 0},
    {"poisoned", change_poison_timer, &player_record::timed_poisoned, timed_state_poisoned, "毒に侵されてしまった！",
     55, "やっと毒の痛みがなくなった。", 52, 0, 0, 0},
    {"afraid", change_fear_timer, &player_record::timed_afraid, timed_state_afraid, "何もかも恐くなってきた！", 56,
     "やっと恐怖を振り払った。", 52, 0, 0, 0},
    {"paralyzed", change_paralysis_timer, &player_record::timed_paralyzed, timed_state_paralyzed,
     "体が麻痺してしまった！", 57, "やっと動けるようになった。", 52, 0, redraw_state, 0},
    {"hallucination", change_hallucination_timer, &player_record::timed_image, timed_state_hallucination,
     "ワーオ！何もかも虹色に見える！", 58, "やっとはっきりと物が見えるようになった。", 52, update_monsters,
     redraw_map_area, maps},
    {"fast", change_haste_timer, &player_record::timed_fast, timed_state_fast, "素早く動けるようになった！", 59,
     "動きの素早さがなくなったようだ。", 0, update_bonuses, 0, 0},
    {"slow", change_slow_timer, &player_record::timed_slow, timed_state_slow, "体の動きが遅くなってしまった！", 60,
     "動きの遅さがなくなったようだ。", 52, update_bonuses, 0, 0},
    {"stone skin", change_stoneskin_timer, &player_record::timed_stoneskin, timed_state_stoneskin,
     "肌が石になった。", 61, "肌が元に戻った。", 0, update_bonuses, 0, 0},
    {"magic resistance", change_magic_resist_timer, &player_record::timed_magic_resist, timed_state_magic_resist,
     "魔法の防御力が増したような気がする。", 0, "魔法の防御力が元に戻った。", 0, update_bonuses, 0, 0},
    {"resist everything", change_resist_all_timer, &player_record::timed_resist_all, timed_state_resist_all,
     "あらゆることに対して耐性がついた気がする！", 0, "あらゆることに対する耐性が薄れた気がする。", 0,
     update_bonuses, 0, 0},
    {"blessed", change_blessing_timer, &player_record::timed_blessed, timed_state_blessed, "高潔な気分になった！",
     62, "高潔な気分が消え失せた。", 0, update_bonuses, 0, 0},
    {"hero", change_heroism_timer, &player_record::timed_hero, timed_state_hero, "ヒーローになった気がする！", 63,
     "ヒーローの気分が消え失せた。", 0, update_bonuses | update_hit_points, 0, 0},
    {"berserk", change_berserk_timer, &player_record::timed_berserk, timed_state_berserk,
     "殺戮マシーンになった気がする！", 63, "野蛮な気持ちが消え失せた。", 0, update_bonuses | update_hit_points, 0, 0},
    {"protection from evil", change_prot_evil_timer, &player_record::timed_prot_evil, timed_state_prot_evil,
     "邪悪なる存在から守られているような感じがする！", 65, "邪悪なる存在から守られている感じがなくなった。", 0, 0,
     0, 0},
    {"wraith form", change_wraith_form_timer, &player_record::timed_wraith_form, timed_state_wraith_form, nullptr, 0,
     nullptr, 0, update_bonuses, 0, 0},
    {"invulnerable", change_invulnerable_timer, &player_record::timed_invuln, timed_state_invulnerable, "無敵だ！",
     66, "無敵ではなくなった。", 0, update_monsters | update_bonuses, redraw_map_area, maps},
    {"telepathy", change_telepathy_timer, &player_record::timed_telepathy, timed_state_telepathy,
     "意識が広がった気がする！", 0, "意識は元に戻った。", 0, update_bonuses | update_monsters, 0, 0},
    {"see invisible", change_see_invisible_timer, &player_record::timed_see_invisible, timed_state_see_invisible,
     "目が非常に敏感になった気がする！", 67, "目の敏感さがなくなったようだ。", 0, update_bonuses | update_monsters, 0,
     0},
    {"infravision", change_infravision_timer, &player_record::timed_infravision, timed_state_infravision,
     "目がランランと輝き始めた！", 68, "目の輝きがなくなった。", 0, update_bonuses | update_monsters, 0, 0},
    {"clear sight", change_clear_sight_timer, &player_record::timed_clear_sight, timed_state_clear_sight,
     "視界が良好になった！", 0, "視界が暗くなった気がする。", 0, update_bonuses | update_monsters, 0, 0},
    {"strength boost", change_strength_boost_timer, &player_record::timed_strength_boost, timed_state_strength_boost,
     "力が強くなった気がする！", 0, "力が弱くなった気がする。", 0, update_bonuses | update_hit_points, 0, 0},
    {"regeneration", change_regeneration_timer, &player_record::timed_regen, timed_state_regeneration,
     "回復力が増した！", 0, "素早く回復する感じがなくなった。", 0, update_bonuses | update_monsters, 0, 0},
    {"weapon glow", [](int32_t v) { return change_weapon_glow_timer(v, 0); }, &player_record::timed_weapon_glow,
     timed_state_weapon_glow, "あなたの武器が輝いた！", 0, "武器の輝きがなくなった。", 0,
     update_bonuses | update_monsters, 0, 0},
    {"fire aura", change_fire_aura_timer, &player_record::timed_fire_aura, timed_state_fire_aura,
     "体が炎のオーラで覆われた。", 0, "炎のオーラが消えた。", 0, update_bonuses, 0, 0},
    {"lightning aura", change_elec_aura_timer, &player_record::timed_elec_aura, timed_state_elec_aura,
     "体が電撃のオーラで覆われた。", 0, "電撃のオーラが消えた。", 0, update_bonuses, 0, 0},
    {"cold aura", change_cold_aura_timer, &player_record::timed_cold_aura, timed_state_cold_aura,
     "体が冷気のオーラで覆われた。", 0, "冷気のオーラが消えた。", 0, update_bonuses, 0, 0},
    {"acid resistance", change_acid_resist_timer, &player_record::timed_oppose_acid, timed_state_oppose_acid,
     "酸への耐性がついた気がする！", 69, "酸への耐性が薄れた気がする。", 0, 0, 0, 0},
    {"lightning resistance", change_elec_resist_timer, &player_record::timed_oppose_elec, timed_state_oppose_elec,
     "電撃への耐性がついた気がする！", 70, "電撃への耐性が薄れた気がする。", 0, 0, 0, 0},
    {"fire resistance", change_fire_resist_timer, &player_record::timed_oppose_fire, timed_state_oppose_fire,
     "火への耐性がついた気がする！", 71, "火への耐性が薄れた気がする。", 0, 0, 0, 0},
    {"cold resistance", change_cold_resist_timer, &player_record::timed_oppose_cold, timed_state_oppose_cold,
     "冷気への耐性がついた気がする！", 72, "冷気への耐性が薄れた気がする。", 0, 0, 0, 0},
    {"poison resistance", change_poison_resist_timer, &player_record::timed_oppose_pois, timed_state_oppose_pois,
     "毒への耐性がついた気がする！", 73, "毒への耐性が薄れた気がする。", 0, 0, 0, 0},
};

std::vector<std::string> just(const char* message) {
    return message ? std::vector<std::string>{message} : std::vector<std::string>{};
}
std::vector<int> just(int sound) { return sound ? std::vector<int>{sound} : std::vector<int>{}; }

// Off to on, on to another value, on to off: the messages and sounds, the
// value kept, and the work queued. Main-screen work and the view updates
// wait behind the borrowed screen and are seen on the record; the map
// windows are seen refreshed; the bonus and hit-point recalculations run at
// once and are seen on the condition's row.
TEST_F(TimedStates, EachConditionTellsItsStartAndEndAndQueuesItsWork) {
    EXPECT_EQ(std::size(on_off_cases), size_t(timed_state_count));
    for (const on_off_case& c : on_off_cases) {
        SCOPED_TRACE(c.name);
        // This bit is expected on unchanged steps too: going from 5 to 9 returns false and queues
        // no update, yet the timed states are to be drawn again. Wraith form is the one row
        // without it.
        const uint32_t always = c.row == timed_state_wraith_form ? 0 : redraw_timed_states;
        EXPECT_EQ(timed_state_rows[c.row].counter, c.counter);
        EXPECT_EQ(timed_state_rows[c.row].update_bits, c.update);

        struct step { int32_t value; int16_t kept; bool changed; const char* message; int sound; };
        // The steps form one chain, so the counter is not reset between them. From 0, 5 switches
        // the condition on; 9 merely replaces the counter, so the setter returns false and stays
        // silent; 0 switches it off; -3 is raised to 0, which is already the value, so nothing is
        // told.
        const step steps[] = {{5, 5, true, c.start, c.start_sound}, {9, 9, false, nullptr, 0},
                              {0, 0, true, c.end, c.end_sound}, {-3, 0, false, nullptr, 0}};
        player.*c.counter = 0;
        for (const step& s : steps) {
            SCOPED_TRACE(s.value);
            forget_all();
            EXPECT_EQ(c.set(s.value), s.changed);
            EXPECT_EQ(player.*c.counter, s.kept);
            EXPECT_EQ(logged(), just(s.message));
            EXPECT_EQ(sounds(), just(s.sound));
            // The mask keeps the part that waits. For invulnerability, update_monsters |
            // update_bonuses leaves update_monsters pending; for heroism both bits lie outside the
            // mask and 0 is expected.
            EXPECT_EQ(player.update_flags, s.changed ? c.update & screen_updates : 0u);
            EXPECT_EQ(player.redraw_flags, (s.changed ? c.redraw : 0u) | always);
            EXPECT_EQ(windows_refreshed(), s.changed ? c.window : 0u);
        }
    }
}

// Values outside the range are clamped, not rejected. The timers, stun and cut tried here stop at
// 10000 or at 0, and food at 20000 or at 0. The counters start at 1, which differs from every
// expected result, so a setter that stored nothing would fail.
TEST_F(TimedStates, CountersStayWithinTheirRange) {
    // The limit has to be applied to the 32-bit argument before it goes into the 16-bit counter:
    // 70000 cut to 16 bits first would be 4464, a value in range that no later clamp would catch.
    struct { setter set; int16_t player_record::*counter; int32_t value, kept; } cases[] = {
        {change_blind_timer, &player_record::timed_blind, 20000, 10000},
        {change_blind_timer, &player_record::timed_blind, -5, 0},
        {change_haste_timer, &player_record::timed_fast, 10001, 10000},
        {change_haste_timer, &player_record::timed_fast, 70000, 10000}, // past 16 bits
        {change_stun_amount, &player_record::stun_amount, 99999, 10000},
        {change_cut_amount, &player_record::cut_amount, -1, 0},
        {change_food_amount, &player_record::food, 20000, 20000},
        {change_food_amount, &player_record::food, 25000, 20000},
        {change_food_amount, &player_record::food, -100, 0},
    };
    for (const auto& c : cases) {
        player.*c.counter = 1;
        c.set(c.value);
        EXPECT_EQ(player.*c.counter, c.kept) << c.value;
    }
}

// With the option set, switching confusion on or off interrupts, but going from 5 to 7 does not,
// since the condition stays on. With the option clear, neither switch interrupts.
TEST_F(TimedStates, AChangeInterruptsThePlayerOnlyWithDisturbState) {
    struct { uint8_t option; int16_t from; int32_t to; bool interrupted; } cases[] = {
        {1, 0, 5, true}, {1, 5, 0, true}, {1, 5, 7, false}, {0, 0, 5, false}, {0, 5, 0, false},
    };
    for (const auto& c : cases) {
        disturb_state = c.option;
        // A running rest is the probe: an interruption brings it to 0. It is started again for
        // each case because an earlier one may have ended it.
        resting_count = 20;
        player.timed_confused = c.from;
        change_confused_timer(c.to);
        EXPECT_EQ(resting_count == 0, c.interrupted) << int(c.option) << " " << c.from << " " << c.to;
    }
}

// The gain belongs to the switch from on to off: 5 to 0 gives energy when the option is set, while
// 0 to 5 and 5 to 3 give none even then. The size of the gain is left open.
TEST_F(TimedStates, TheEndOfInvulnerabilityGivesEnergyOnlyWithVelnokar) {
    struct { uint8_t velnokar; int16_t from; int32_t to; bool more_energy; } cases[] = {
        {1, 5, 0, true}, {0, 5, 0, false}, {1, 0, 5, false}, {1, 5, 3, false},
    };
    for (const auto& c : cases) {
        ironman_velnokar = c.velnokar;
        player.timed_invuln = c.from;
        player.energy = 0;
        change_invulnerable_timer(c.to);
        EXPECT_EQ(player.energy > 0, c.more_energy) << int(c.velnokar) << " " << c.from << " " << c.to;
    }
}

// Kinds are joined by OR: 0x1 and then 0x4 make 0x5. The second call returns false because the
// glow was already on, yet its kind is added, so the return value does not tell whether the kinds
// changed.
TEST_F(TimedStates, WeaponGlowAddsKindsWhileOnAndForgetsThemAtTheEnd) {
    EXPECT_TRUE(change_weapon_glow_timer(10, 0x1));
    EXPECT_EQ(player.weapon_glow_kinds, 0x1u);
    EXPECT_FALSE(change_weapon_glow_timer(20, 0x4));
    EXPECT_EQ(player.weapon_glow_kinds, 0x5u);
    // Switching off wins over the argument: 0x8 is passed along with a time of 0 and is dropped
    // together with the 0x5 already held.
    EXPECT_TRUE(change_weapon_glow_timer(0, 0x8));
    EXPECT_EQ(player.weapon_glow_kinds, 0u);
}

// A change of grade, with the message of the grade reached (a worse grade)
// or of recovery (grade 0). A worse stun or cut may also bring an injury,
// whose messages may follow; they are tested below.
struct graded_case {
    setter set;
    int16_t player_record::*counter;
    int16_t from;
    int32_t to;
    bool changed;
    const char* message;
    int sound;
};

// Texts that may follow a grade message: the headache of a stun, the scar of a cut, and the stat
// losses they can lead to. Chance plays a part in them, so the test accepts a subset instead of a
// fixed list.
const char* const injury_messages[] = {"割れるような頭痛がする。", "ひどい傷跡が残ってしまった。",
                                       "ひどく無知になった気がする。", "ひどく愚かになった気がする。",
                                       "ひどく醜くなった気がする。"};

TEST_F(TimedStates, GradedAmountsTellAChangeOfGrade) {
    // Stun 10 to 50 stays within one grade, while 10 to 60 leaves it. Stun and cut are silent when
    // they ease to a lesser grade above 0, though the setter still returns true. Food speaks both
    // ways, with sound 16 on the way up and 127 or 128 on the way down, depending on whether
    // hunger grew or fullness eased.
    const graded_case cases[] = {
        {change_stun_amount, &player_record::stun_amount, 0, 10, true, "意識がもうろうとしてきた。", 74},
        {change_stun_amount, &player_record::stun_amount, 10, 60, true, "意識がひどくもうろうとしてきた。", 74},
        {change_stun_amount, &player_record::stun_amount, 0, 101, true, "頭がクラクラして意識が遠のいてきた。", 74},
        {change_stun_amount, &player_record::stun_amount, 10, 50, false, nullptr, 0},
        {change_stun_amount, &player_record::stun_amount, 120, 60, true, nullptr, 0},
        {change_stun_amount, &player_record::stun_amount, 120, 0, true, "やっと朦朧状態から回復した。", 52},
        {change_cut_amount, &player_record::cut_amount, 0, 5, true, "かすり傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 5, 11, true, "軽い傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 11, 26, true, "ひどい傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 30, 40, false, nullptr, 0},
        {change_cut_amount, &player_record::cut_amount, 30, 60, true, "大変な傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 60, 101, true, "重大な傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 101, 201, true, "ひどい深手を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 201, 1001, true, "致命的な傷を負ってしまった。", 75},
        {change_cut_amount, &player_record::cut_amount, 1001, 60, true, nullptr, 0},
        {change_cut_amount, &player_record::cut_amount, 60, 0, true, "やっと出血が止まった。", 52},
        {change_food_amount, &player_record::food, 9999, 12000, true, "満腹だ！", 16},
        {change_food_amount, &player_record::food, 12000, 16000, true, "食べ過ぎだ！", 16},
        {change_food_amount, &player_record::food, 100, 3000, true, "空腹感がおさまった。", 16},
        {change_food_amount, &player_record::food, 100, 600, true, "まだ空腹で倒れそうだ。", 16},
        {change_food_amount, &player_record::food, 600, 1200, true, "まだ空腹だ。", 16},
        {change_food_amount, &player_record::food, 16000, 14999, true, "やっとお腹がきつくなくなった。", 128},
        {change_food_amount, &player_record::food, 12000, 9000, true, "満腹感がなくなった。", 128},
        {change_food_amount, &player_record::food, 2000, 1500, true, "お腹が空いてきた。", 127},
        {change_food_amount, &player_record::food, 1500, 999, true, "お腹が空いて倒れそうだ。", 127},
        {change_food_amount, &player_record::food, 600, 100, true, "あまりにも空腹で気を失ってしまった！", 127},
        {change_food_amount, &player_record::food, 3000, 9999, false, nullptr, 0},
    };
    for (const graded_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // A new record per case, since an injury in an earlier one may have lowered the stats. The
        // prompt setting, the stats and the counter must be set after it, because it overwrites
        // them too.
        player = player_record{};
        player.skip_more_prompts = 1;
        player.stat_cur[stat_int] = player.stat_max[stat_int] = 18;
        player.stat_cur[stat_wis] = player.stat_max[stat_wis] = 18;
        player.stat_cur[stat_chr] = player.stat_max[stat_chr] = 18;
        player.*c.counter = c.from;
        forget_all();
        const uint32_t redraw = c.counter == &player_record::stun_amount ? redraw_stun
                                : c.counter == &player_record::cut_amount ? redraw_cut
                                                                          : redraw_hunger;

        EXPECT_EQ(c.set(c.to), c.changed);
        EXPECT_EQ(player.*c.counter, c.to);
        std::vector<std::string> shown = logged();
        if (c.message) {
            // Guards the access to shown[0], and ends the whole test on failure, not just this
            // case. The grade message must come first; it is then removed so that what is left can
            // be checked as injuries.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0], c.message);
            shown.erase(shown.begin());
        }
        for (const std::string& more : shown)
            EXPECT_NE(std::find(std::begin(injury_messages), std::end(injury_messages), more), std::end(injury_messages))
                << more;
        if (c.sound) {
            ASSERT_FALSE(sounds().empty());
            EXPECT_EQ(sounds()[0], c.sound);
        } else {
            EXPECT_TRUE(sounds().empty());
        }
        EXPECT_EQ(player.redraw_flags, c.changed ? redraw : 0u);
    }
}

// A blow past 1000 always injures: the headache, then the stat drained
// unless it is sustained.
TEST_F(TimedStates, AHeavyBlowInjuresTheBrainUnlessSustained) {
    for (uint8_t sustained : {0, 1}) {
        SCOPED_TRACE(int(sustained));
        // Back to 0, because the first round leaves 2000 here and a second 2000 would be no change
        // of grade.
        player.stun_amount = 0;
        player.sustain_int = player.sustain_wis = sustained;
        player.stat_cur[stat_int] = player.stat_max[stat_int] = 18;
        player.stat_cur[stat_wis] = player.stat_max[stat_wis] = 18;
        forget_all();
        EXPECT_TRUE(change_stun_amount(2000));
        const std::vector<std::string> shown = logged();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], "頭がクラクラして意識が遠のいてきた。");
        EXPECT_EQ(shown[1], "割れるような頭痛がする。");
        // Points lost over both stats. A drained stat falls from 18 by one, so this is also the
        // number of drained stats: one gives three messages in all, both give four, with one sound
        // 148 per loss.
        const int lost = (18 - player.stat_cur[stat_int]) + (18 - player.stat_cur[stat_wis]);
        if (sustained) {
            EXPECT_EQ(shown.size(), 2u);
            EXPECT_EQ(lost, 0);
            EXPECT_EQ(sounds(), std::vector<int>{74});
        } else {
            EXPECT_GE(lost, 1);
            EXPECT_EQ(shown.size(), size_t(2 + lost));
            for (size_t i = 2; i < shown.size(); ++i)
                EXPECT_TRUE(shown[i] == "ひどく無知になった気がする。" || shown[i] == "ひどく愚かになった気がする。");
            const std::vector<int> played = sounds();
            EXPECT_EQ(std::count(played.begin(), played.end(), 148), lost);
        }
    }
}

// Unlike the headache, the scar itself is left out when the stat is sustained, so a single message
// remains. Otherwise charisma goes from 12 to 11. The outcome is certain for a wound of this size,
// which allows an exact list.
TEST_F(TimedStates, AMortalWoundScarsUnlessCharismaIsSustained) {
    for (uint8_t sustained : {0, 1}) {
        SCOPED_TRACE(int(sustained));
        player.cut_amount = 0;
        player.sustain_chr = sustained;
        player.stat_cur[stat_chr] = player.stat_max[stat_chr] = 12;
        forget_all();
        EXPECT_TRUE(change_cut_amount(5000));
        std::vector<std::string> expected = {"致命的な傷を負ってしまった。"};
        if (!sustained) {
            expected.push_back("ひどい傷跡が残ってしまった。");
            expected.push_back("ひどく醜くなった気がする。");
        }
        EXPECT_EQ(logged(), expected);
        EXPECT_EQ(player.stat_cur[stat_chr], sustained ? 12 : 11);
    }
}

// Stat loss on the internal scale: 3..18 as they are, 18/xx as 18 + xx.
TEST(StatLoss, LowersByTheAmountsShareWithinItsFloors) {
    saved_globals kept{player};
    // Results are ranges because the loss above 18 varies; elsewhere low and high agree. An amount
    // of 10 costs one point and 60 costs three, so 10 becomes 7. From 68, an amount of 10 takes at
    // least 5, so 63 is the highest result. With permanent set the maximum drops as well: 10 of 15
    // becomes 9 of 14.
    struct { int16_t cur, max; int amount; bool permanent; int16_t low, high, max_low, max_high; bool changed; } cases[] = {
        {3, 3, 10, false, 3, 3, 3, 3, false},        // nothing below 3
        {10, 10, 10, false, 9, 9, 10, 10, true},
        {10, 10, 60, false, 7, 7, 10, 10, true},     // one more past 20 and 50
        {10, 10, 95, false, 6, 6, 10, 10, true},     // and past 90
        {4, 18, 60, false, 3, 3, 18, 18, true},      // never below 3
        {68, 68, 10, false, 18, 63, 68, 68, true},   // 18/50: at least half the amount, not below 18
        {19, 19, 30, false, 17, 17, 19, 19, true},   // 17 is the floor past an amount of 20
        {68, 68, 10, true, 18, 63, 18, 63, true},    // the maximum follows a current value at it
        {10, 15, 10, true, 9, 9, 14, 14, true},
    };
    for (const auto& c : cases) {
        // Repeated to catch a varying loss that leaves its range only now and then. Current value
        // and maximum are restored each time, so losses do not add up.
        for (int round = 0; round < 20; ++round) {
            player.stat_cur[stat_dex] = c.cur;
            player.stat_max[stat_dex] = c.max;
            player.update_flags = 0;
            EXPECT_EQ(lower_stat_value(stat_dex, c.amount, c.permanent), c.changed) << c.cur;
            EXPECT_GE(player.stat_cur[stat_dex], c.low) << c.cur;
            EXPECT_LE(player.stat_cur[stat_dex], c.high) << c.cur;
            EXPECT_GE(player.stat_max[stat_dex], c.max_low) << c.cur;
            EXPECT_LE(player.stat_max[stat_dex], c.max_high) << c.cur;
            EXPECT_LE(player.stat_cur[stat_dex], player.stat_max[stat_dex]);
            // lower_stat_value merely queues the recalculation, so the bit is still set when it
            // returns. A refused loss, as at 3, queues nothing.
            EXPECT_EQ(player.update_flags, c.changed ? update_bonuses : 0u);
        }
    }
    // An index outside the stats, here past the end and below zero, is refused with false.
    EXPECT_FALSE(lower_stat_value(6, 10, false));
    EXPECT_FALSE(lower_stat_value(-1, 10, false));
}

} // namespace
