/*
 * Draws the left-hand panel and the bottom status line on a headless terminal and compares the
 * text and colours of the cells with literal expectations. The fixture points the global player,
 * monster and level state at small records of its own; a test sets the fields it needs, calls one
 * draw function or the whole panel, and refreshes the terminal before it reads rows or colours.
 * Several tests first write X marks where a field goes, so that a draw which fails to cover old
 * text is noticed. Day, time and area name are checked by the values returned. Expected strings
 * count bytes as cells, since a kanji here takes two of each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "monsters/monster_record.h"
#include "player/pending_work.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "player_fixture.h"
#include "support/fixture_level.h"
#include "support/fixture_places.h"
#include "world/level_state.h"

namespace {

// The panel and the status line of fixture characters on the headless
// 80 x 24 main window.
struct SidePanel : PlayerTest {
    // These are globals that SetUp or a test overwrites. As a member it is constructed before
    // SetUp runs, so it is in place before the first assignment.
    saved_globals shown{use_color, exp_need, depth_in_feet, hitpoint_warning_level, mana_warning_level,
                        current_depth, game_turn, level_ready};
    saved_globals monster_places{monster_list, monster_list_capacity, monster_high_water};
    fixture_places places;
    std::vector<quest_record>& quests = places.quests;
    magic_info magic{};
    // Index 0 means no monster, 1 is the one the health bar test tracks, and 3 lies above the
    // high-water mark of 2 and keeps race 0, so it counts as free. The vector must not be resized
    // after SetUp, because monster_list points into it.
    std::vector<monster_record> monsters = std::vector<monster_record>(4);

    void SetUp() override {
        PlayerTest::SetUp();
        use_color = 1;
        exp_need = depth_in_feet = 0;
        // Both levels count in tenths: at 3, hit points or mana below 30 percent of the maximum
        // are drawn as a warning.
        hitpoint_warning_level = mana_warning_level = 3;
        current_depth = 0;
        game_turn = 0;
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monsters.size());
        monster_high_water = 2;
        player_magic_ptr = &magic;
        term_make_current(&main_window->term);
    }

    // A character of the race and class with its record rows set.
    void be(int race, int class_, int level) {
        player.race = static_cast<uint8_t>(race);
        player.class_ = static_cast<uint8_t>(class_);
        // The assertion ends only this helper, not the calling test. After a failure here the test
        // goes on with the level, speed and food unset.
        ASSERT_TRUE(set_player_row_pointers());
        // Set again after the row pointers, so the draw functions read the record that the tests
        // fill in, whatever that call selected.
        player_magic_ptr = &magic;
        player.level = player.max_level = static_cast<int16_t>(level);
        // 110 is normal speed, at which the speed field stays blank unless the character is
        // searching.
        player.current_speed = 110;
        player.food = 5000;
    }
    // The three values play different parts on the panel: cur below max marks the stat as drained,
    // while use is the number printed. Values above 18 are written as 18 + n and appear as 18/n.
    void set_stat(int stat, int max, int cur, int use) {
        player.stat_max[stat] = static_cast<int16_t>(max);
        player.stat_cur[stat] = static_cast<int16_t>(cur);
        player.stat_use[stat] = static_cast<int16_t>(use);
    }

    // Both ends are included. A blank row yields an empty string, so the expected list needs an
    // entry for it to keep the later rows in step.
    std::string rows(int first, int last) const {
        std::vector<std::string> out;
        for (int y = first; y <= last; ++y) out.push_back(headless_row(main_window, y));
        return fixture_text(out);
    }
    std::string bottom() const { return headless_row(main_window, 23); }
    uint8_t colour_at(int x, int y) const { return headless_cell_at(main_window, x, y).attr; }
    // Clearing first lets the result be compared as a whole screen: whatever the function draws
    // outside its own field shows up as a difference. Blank rows below the last text are not part
    // of the result, but those above it are, as empty lines.
    std::string drawn(void (*draw)()) {
        term_clear_screen();
        draw();
        term_refresh();
        return headless_screen(main_window);
    }
};

// Row 1 holds the race and row 18 the monster health bar, so the n-th string is screen row n. The
// panel is twelve cells wide and its numbers end in column 11.
TEST_F(SidePanel, ADrainedDwarfWarriorWithLowHitPoints) {
    be(4, 0, 12);
    player.exp = 1500;
    player.max_exp = 2000;
    player.gold = 12345;
    set_stat(stat_str, 18 + 50, 18 + 40, 18 + 40);
    set_stat(stat_int, 10, 10, 10);
    set_stat(stat_wis, 12, 12, 12);
    set_stat(stat_dex, 14, 9, 9);
    // A maximum of 18/100 replaces the colon with an exclamation mark, and the printed value is
    // the one in use, 18/120.
    set_stat(stat_con, 18 + 100, 18 + 100, 18 + 120);
    // Charisma prints 3 but gets no drained mark, because its current value still equals its
    // maximum of 8; only the value in use is lower.
    set_stat(stat_chr, 8, 8, 3);
    player.shown_ac = 30;
    // The armour class shown is the sum of both parts: 30 + 5 = 35.
    player.shown_to_a = 5;
    player.hp = 12;
    player.max_hp = 100;
    draw_side_panel();
    term_refresh();
    EXPECT_EQ(rows(1, 18), fixture_text({"ドワーフ",
                                         "戦士",
                                         "傭兵",
                                         "レベル    12",
                                         "x経験   1500",
                                         "＄     12345",
                                         "",
                                         "腕力x: 18/40",
                                         "知能 :    10",
                                         "賢さ :    12",
                                         "器用x:     9",
                                         "耐久 !18/120",
                                         "魅力 :     3",
                                         "",
                                         " ＡＣ(   35)",
                                         "HP   12/ 100",
                                         "",
                                         ""}));
    EXPECT_EQ(colour_at(0, 1), colour_light_blue);
    EXPECT_EQ(colour_at(8, 5), colour_yellow);       // experience below its highest
    EXPECT_EQ(colour_at(8, 8), colour_yellow);       // the drained strength
    EXPECT_EQ(colour_at(11, 9), colour_light_green); // an undrained stat
    EXPECT_EQ(colour_at(5, 12), colour_white);       // the mark of 18/100
    EXPECT_EQ(colour_at(5, 16), colour_red);         // 12 of 100 is below the warning level
    EXPECT_EQ(colour_at(10, 16), colour_light_green);
}

TEST_F(SidePanel, AMageShowsManaAndHisLevelBelowTheHighest) {
    be(1, 1, 9);
    player.max_level = 11;
    // The warrior's magic record is all zero and his row 17 stays blank. Here the spell type and
    // the mana are both set, and the row appears.
    magic.spell_type = 1;
    player.mana = 31;
    player.max_mana = 40;
    player.hp = player.max_hp = 55;
    draw_side_panel();
    term_refresh();
    EXPECT_EQ(rows(1, 4), fixture_text({"ハーフエルフ", "メイジ", "練習生", "xレベル    9"}));
    EXPECT_EQ(colour_at(11, 4), colour_yellow);
    EXPECT_EQ(rows(16, 17), fixture_text({"HP   55/  55", "MP   31/  40"}));
    EXPECT_EQ(colour_at(5, 16), colour_light_green);
    // Three colours are possible for the current value: with a warning level of 3, the limit for
    // 40 is 12, so 31 is neither low nor full and comes out yellow.
    EXPECT_EQ(colour_at(5, 17), colour_yellow);  // 31 of 40 is above three tenths
}

// Each state set here would have a colour of its own with use_color on: a drained strength and 1
// hit point of 20, which is below the limit of 6.
TEST_F(SidePanel, WithoutColourEveryValueIsWhite) {
    be(0, 0, 1);
    use_color = 0;
    set_stat(stat_str, 17, 12, 12);
    player.hp = 1;
    player.max_hp = 20;
    draw_side_panel();
    term_refresh();
    // The cells are the race name, the last digit of the level, the last digit of strength, the
    // single digit of the current hit points in column 6, and the first digit of the maximum in
    // column 10.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {11, 4}, {11, 8}, {6, 16}, {10, 16}})
        EXPECT_EQ(colour_at(x, y), colour_white) << x << "," << y;
}

TEST_F(SidePanel, EachClassHasTenTitlesByFiveLevels) {
    struct title_case {
        int class_, level;
        const char* title;
    } const cases[] = {
        {0, 1, "新参兵"},  {0, 5, "新参兵"},     {0, 6, "兵士"},        {0, 50, "君主"},
        {1, 46, "大魔導師"}, {1, 45, "イプシシマス"}, {2, 20, "聖職者"},   {3, 31, "英雄"},
        {4, 35, "重騎士"},  {4, 50, "聖騎士長"},  {5, 21, "魔術兵士"},   {5, 50, "魔術君主"},
    };
    // The title index is (level - 1) / 5, so levels 1 and 5 both give 0, level 6 gives 1, 45 gives
    // 8, and 46 and 50 give 9, the last. The cases sit on these edges, where an off-by-one would
    // show.
    for (const title_case& c : cases) {
        be(0, c.class_, c.level);
        EXPECT_EQ(drawn(draw_title_line), std::string("\n\n\n") + c.title) << c.class_ << " " << c.level;
    }
    be(0, 0, 30);
    winner_flag = 1;
    EXPECT_EQ(drawn(draw_title_line), "\n\n\n***勝利者***");
    // The winner flag is still set, so this also fixes the precedence: wizard mode hides the
    // winner's title, which in turn hides the class title.
    wizard_mode = 1;
    EXPECT_EQ(drawn(draw_title_line), "\n\n\n[ウィザード]");
}

TEST_F(SidePanel, ExperienceStillNeededAndTheLastLevel) {
    be(0, 0, 1);
    player.exp_factor = 100;
    player.exp = player.max_exp = 4;
    // With this option the line shows what is missing for the next level in place of the total: 10
    // - 4 = 6.
    exp_need = 1;
    EXPECT_EQ(headless_row(main_window, 5), "");
    draw_experience_line();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 5), "経験       6");  // level 2 needs 10
    // Level 50 has no next level to count towards, so asterisks stand in for the number.
    player.level = 50;
    draw_experience_line();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 5), "経験 ********");
}

// The number of stars is the percentage divided by ten, plus one, with a limit of ten: 5 percent
// gives 1, 30 gives 4, 60 gives 7, and 95 gives 10. Even negative hit points keep one star. A
// maximum of 0 is drawn as unhurt, so the percentage must not be computed by dividing by it. The
// invulnerable case also sets sleep and fear, which shows that its white wins over both. An unseen
// monster, or a hallucinating player, gets dashes that give nothing away.
TEST_F(SidePanel, TheHealthBarOfTheTrackedMonster) {
    struct health_case {
        const char* name;
        int hp, max_hp;
        uint8_t visible, sleep, afraid, invulnerable, hallucinating;
        const char* bar;
        uint8_t colour;
    } const cases[] = {
        {"5 %", 5, 100, 1, 0, 0, 0, 0, "[*---------]", colour_red},
        {"15 %", 15, 100, 1, 0, 0, 0, 0, "[**--------]", colour_light_red},
        {"30 %", 30, 100, 1, 0, 0, 0, 0, "[****------]", colour_orange},
        {"60 %", 60, 100, 1, 0, 0, 0, 0, "[*******---]", colour_yellow},
        {"95 %", 95, 100, 1, 0, 0, 0, 0, "[**********]", colour_yellow},
        {"unhurt", 100, 100, 1, 0, 0, 0, 0, "[**********]", colour_light_green},
        {"asleep", 50, 100, 1, 5, 0, 0, 0, "[******----]", colour_blue},
        {"afraid", 50, 100, 1, 0, 3, 0, 0, "[******----]", colour_violet},
        {"invulnerable", 50, 100, 1, 5, 3, 2, 0, "[******----]", colour_white},
        {"unseen", 50, 100, 0, 0, 0, 0, 0, "[----------]", colour_white},
        {"hallucinating", 50, 100, 1, 0, 0, 0, 1, "[----------]", colour_white},
        {"no hit points at all", 0, 0, 1, 0, 0, 0, 0, "[**********]", colour_light_green},
        {"below zero", -3, 10, 1, 0, 0, 0, 0, "[*---------]", colour_red},
    };
    player.health_tracked_monster = 1;
    for (const health_case& c : cases) {
        monsters[1] = monster_record{};
        // A race other than 0 marks the record as in use; without it the bar would be cleared as
        // for a monster that is gone.
        monsters[1].race = 1;
        monsters[1].hit_points = static_cast<int16_t>(c.hp);
        monsters[1].max_hit_points = static_cast<int16_t>(c.max_hp);
        monsters[1].visible = c.visible;
        monsters[1].sleep = c.sleep;
        monsters[1].afraid = c.afraid;
        monsters[1].invulnerable = c.invulnerable;
        player.timed_image = c.hallucinating;
        draw_monster_health_bar();
        term_refresh();
        EXPECT_EQ(headless_row(main_window, 18), c.bar) << c.name;
        // Column 1 is the first cell inside the bracket and carries the colour of the state; the
        // bracket in column 0 stays white throughout.
        EXPECT_EQ(colour_at(1, 18), c.colour) << c.name;
        EXPECT_EQ(colour_at(0, 18), colour_white) << c.name;
    }
    // No tracked monster, or one that is gone, clears the bar.
    player.health_tracked_monster = 0;
    draw_monster_health_bar();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 18), "");
    player.health_tracked_monster = 1;
    // This bar is drawn so that the next call has something to remove. Both draws come before the
    // one refresh, and only the second may be visible.
    draw_monster_health_bar();
    player.health_tracked_monster = 3;  // a free record
    draw_monster_health_bar();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 18), "");
}

// Most values sit at the edge of a grade, such as 1001 against 1000 for cuts and 51 against 50 for
// stun. Food of 499 and 999 gives the same word, and only red against orange tells them apart,
// which is why the colour is compared too.
TEST_F(SidePanel, WoundsStunAndHungerByTheirAmounts) {
    struct field_case {
        void (*draw)();
        // A pointer to member lets one loop set cuts, stun or food, each paired with the function
        // that draws it.
        int16_t player_record::*amount;
        int value;
        int row;
        const char* text;
        uint8_t colour;
    } const cases[] = {
        {draw_cut_field, &player_record::cut_amount, 1001, 19, "致命傷", colour_light_red},
        {draw_cut_field, &player_record::cut_amount, 1000, 19, "ひどい深手", colour_red},
        {draw_cut_field, &player_record::cut_amount, 101, 19, "重傷", colour_red},
        {draw_cut_field, &player_record::cut_amount, 51, 19, "大変な傷", colour_orange},
        {draw_cut_field, &player_record::cut_amount, 26, 19, "ひどい傷", colour_orange},
        {draw_cut_field, &player_record::cut_amount, 11, 19, "軽傷", colour_yellow},
        {draw_cut_field, &player_record::cut_amount, 1, 19, "かすり傷", colour_yellow},
        {draw_cut_field, &player_record::cut_amount, 0, 19, "", colour_white},
        {draw_stun_field, &player_record::stun_amount, 101, 20, "意識不明瞭", colour_red},
        {draw_stun_field, &player_record::stun_amount, 51, 20, "ひどく朦朧", colour_orange},
        {draw_stun_field, &player_record::stun_amount, 50, 20, "朦朧", colour_orange},
        {draw_stun_field, &player_record::stun_amount, 0, 20, "", colour_white},
        {draw_hunger_field, &player_record::food, 499, 21, "衰弱", colour_red},
        {draw_hunger_field, &player_record::food, 999, 21, "衰弱", colour_orange},
        {draw_hunger_field, &player_record::food, 1999, 21, "空腹", colour_yellow},
        {draw_hunger_field, &player_record::food, 9999, 21, "", colour_white},
        {draw_hunger_field, &player_record::food, 14999, 21, "満腹", colour_light_green},
        {draw_hunger_field, &player_record::food, 15000, 21, "食過ぎ", colour_green},
    };
    for (const field_case& c : cases) {
        // A word drawn before is covered.
        term_put_string_at(0, c.row, -1, 1, "XXXXXX");
        player.*c.amount = static_cast<int16_t>(c.value);
        c.draw();
        term_refresh();
        EXPECT_EQ(headless_row(main_window, c.row), c.text) << c.value;
        // A blank field has no word whose colour could be compared; the row check above already
        // shows that the marks were covered.
        if (c.text[0]) {
            EXPECT_EQ(colour_at(0, c.row), c.colour) << c.value;
        }
    }
}

// Resting comes before repeating, and repeating before searching: 5, 9 and 1 together show the 5.
// Long counts lose their last two digits, so 1234 rest turns show 1200 and 2345 repeats show 2300.
// Rest values of -1 and -2 have signs of their own, while -3 leaves the field blank even though
// the character is searching.
TEST_F(SidePanel, TheStateFieldShowsRestingRepeatingOrSearching) {
    struct state_case {
        int rest, repeat;
        uint8_t searching;
        const char* text;
    } const cases[] = {
        {5, 9, 1, "5"},      {999, 0, 0, "999"}, {1234, 0, 0, "1200"}, {-1, 0, 0, "****"},
        {-2, 0, 0, "&&&&"},  {-3, 0, 1, ""},     {0, 7, 1, "7"},       {0, 1500, 0, "1500"},
        {0, 2345, 0, "2300"}, {0, 0, 1, "探索"}, {0, 0, 0, ""},
    };
    for (const state_case& c : cases) {
        resting_count = static_cast<int16_t>(c.rest);
        command_repeat = static_cast<int16_t>(c.repeat);
        player.search_mode = c.searching;
        term_put_string_at(7, 21, -1, 1, "XXXXX");
        draw_state_field();
        term_refresh();
        // The field is five cells wide from column 7, right-aligned.
        const std::string text = c.text;
        // The field ends at column 11, so text and padding make 12 cells: "5" follows eleven
        // spaces and the four-byte search word follows eight.
        EXPECT_EQ(headless_row(main_window, 21), text.empty() ? "" : std::string(12 - text.size(), ' ') + text)
            << c.rest << " " << c.repeat;
    }
}

// A day has 100000 turns and turn 0 falls at 6:00, a quarter into day 1, so 25000 is added before
// dividing. Turn 75000 thus starts day 2. Turn 1000 is 14.4 minutes after six, and the fraction is
// dropped. Turn 4000000000 does not fit a signed 32-bit integer, so it fails if the arithmetic is
// done in one.
TEST_F(SidePanel, TheDayAndTimeOfGameTurns) {
    struct time_case {
        uint32_t turn;
        int day, hour, minute;
    } const cases[] = {
        {0, 1, 6, 0},       {75000, 2, 0, 0},     {74999, 1, 23, 59}, {1000, 1, 6, 14},
        {50000, 1, 18, 0}, {175000, 3, 0, 0},    {4000000000u, 40001, 6, 0},
    };
    for (const time_case& c : cases) {
        game_turn = c.turn;
        int day, hour, minute;
        turn_to_day_and_time(&day, &hour, &minute);
        EXPECT_EQ(day, c.day) << c.turn;
        EXPECT_EQ(hour, c.hour) << c.turn;
        EXPECT_EQ(minute, c.minute) << c.turn;
    }
    // This is turn 905000. With the 25000 added it is 930000, which is nine full days and 30000
    // turns: day 10, and 7.2 hours is 7:12.
    game_turn = 75000 + 100000 * 8 + 30000;
    term_put_string_at(0, 22, -1, 1, "XXXXXXXXXXXXX");
    show_day_and_time();
    term_refresh();
    EXPECT_EQ(headless_row(main_window, 22), "10日目  7:12");
}

TEST_F(SidePanel, TimedStatesAreCentredInTheirWidestForm) {
    // Two states: long words, 10 cells in all, centred in the 48 columns.
    player.timed_image = 3;
    player.timed_blind = 4;
    draw_timed_state_line();
    term_refresh();
    EXPECT_EQ(bottom(), std::string(19, ' ') + "幻覚 盲目");
    EXPECT_EQ(colour_at(19, 23), colour_violet);
    EXPECT_EQ(colour_at(24, 23), colour_light_dark);

    // Ten states of long words no longer fit: the short words with blanks.
    player.wraith_form = 1;
    player.timed_magic_resist = player.timed_magic_defence = player.timed_resist_all = 1;
    player.timed_fire_aura = player.timed_strength_boost = player.timed_weapon_glow = player.timed_clear_sight = 1;
    draw_timed_state_line();
    term_refresh();
    EXPECT_EQ(bottom(), std::string(9, ' ') + "幻 盲 幽 魔 防 究 オ レ 腕 属");

    // Seventeen states of short words: packed, and cut to the area.
    player.timed_paralyzed = player.timed_confused = player.timed_poisoned = player.timed_afraid = 1;
    player.timed_prot_evil = player.timed_stoneskin = player.timed_invuln = 1;
    draw_timed_state_line();
    term_refresh();
    EXPECT_EQ(bottom(), std::string(7, ' ') + "幻盲痺乱毒恐幽邪魔石防究無オレ腕属");

    // Every state packed: those starting left of the area are left out, and
    // words go on while they start within it.
    for (const status_word& w : status_words) ASSERT_NE(w.value, nullptr);
    // Now 31 words of two cells make 62, and the start is (48 - 62) / 2 = -7. The first four would
    // begin at -7, -5, -3 and -1 and are dropped, so the fifth leads at column 1. The 28th begins
    // at 47 and is still drawn, although it reaches column 48; the last three would begin at 49
    // and beyond.
    player.timed_oppose_acid = player.timed_oppose_elec = player.timed_oppose_fire = player.timed_oppose_cold = 1;
    player.timed_oppose_pois = player.timed_blessed = player.timed_hero = player.timed_berserk = 1;
    player.confusing_touch = 1;
    player.timed_see_invisible = player.timed_telepathy = player.timed_regen = player.timed_infravision = 1;
    player.word_recall = 1;
    draw_timed_state_line();
    term_refresh();
    EXPECT_EQ(bottom(), " 毒恐幽邪魔石防究無酸電火冷毒オ祝勇狂乱視テ回赤帰");

    // None: the area is blank.
    player = player_record{};
    draw_timed_state_line();
    term_refresh();
    EXPECT_EQ(bottom(), "");
}

// The number is the difference from 110, with 10 added while searching to make up for the slowness
// of that mode: speed 100 then counts as normal and 110 as +10. Temporary haste alone gives yellow
// and temporary slowness alone violet, whatever the sign of the number. With both or neither, the
// sign decides the colour.
TEST_F(SidePanel, SpeedStudyAndDepthAtTheRightOfTheBottomRow) {
    struct speed_case {
        int speed;
        uint8_t searching;
        int16_t fast, slow;
        const char* text;
        uint8_t colour;
    } const cases[] = {
        {120, 0, 5, 0, "加速 (+10)", colour_yellow},      {120, 0, 0, 5, "加速 (+10)", colour_violet},
        {120, 0, 5, 5, "加速 (+10)", colour_light_green}, {113, 0, 0, 0, "加速 (+3)", colour_light_green},
        {100, 0, 0, 0, "減速 (-10)", colour_light_umber}, {100, 0, 0, 5, "減速 (-10)", colour_violet},
        {105, 0, 5, 0, "減速 (-5)", colour_yellow},       {100, 1, 0, 0, "", colour_white},
        {110, 1, 0, 0, "加速 (+10)", colour_light_green}, {110, 0, 0, 0, "", colour_white},
    };
    for (const speed_case& c : cases) {
        player.current_speed = static_cast<int16_t>(c.speed);
        player.search_mode = c.searching;
        player.timed_fast = c.fast;
        player.timed_slow = c.slow;
        // The marks are as wide as the longest text, so a shorter one such as +3 has to blank the
        // cell it does not use.
        term_put_string_at(50, 23, -1, 1, "XXXXXXXXXX");
        draw_speed_field();
        term_refresh();
        EXPECT_EQ(bottom(), c.text[0] ? std::string(50, ' ') + c.text : "") << c.speed;
        if (c.text[0]) {
            EXPECT_EQ(colour_at(50, 23), c.colour) << c.speed;
        }
    }

    // The last speed case left its field blank, so the row now holds nothing but what the study
    // field draws at column 61.
    player = player_record{};
    player.spells_left_to_learn = 2;
    draw_study_field();
    term_refresh();
    EXPECT_EQ(bottom(), std::string(61, ' ') + "学習");
    player.spells_left_to_learn = 0;
    draw_study_field();
    term_refresh();
    EXPECT_EQ(bottom(), "");
}

// The words are right-aligned in twelve cells from column 67. Depth is counted in steps of 50
// feet, so level 12 is 600 ft. The level feeling colours only a depth: the fixed quest has feeling
// 3 like the first case but stays white, and feeling 11, past the end of the colour table, falls
// back to white.
TEST_F(SidePanel, TheDepthFieldNamesThePlace) {
    quests[3].type = 1;
    // Quest 40 differs from quest 3 in type and in index, and it keeps the depth on display
    // instead of the quest word.
    quests[40].type = 7;
    struct depth_case {
        const char* name;
        int depth, quest, town, arena, feet, feeling;
        const char* text;
        uint8_t colour;
    } const cases[] = {
        {"dungeon", 12, 0, 1, 0, 0, 3, "  地下 12 階", colour_red},
        {"in feet", 12, 0, 1, 0, 1, 0, "      600 ft", colour_slate},
        {"a feeling past the table", 1, 0, 0, 0, 0, 11, "   地下 1 階", colour_white},
        {"feeling 8", 1, 0, 0, 0, 0, 8, "   地下 1 階", colour_light_white},
        {"fixed quest", 5, 3, 0, 0, 0, 3, "    クエスト", colour_white},
        {"random quest", 5, 40, 0, 0, 0, 1, "   地下 5 階", colour_light_blue},
        {"arena", 0, 0, 1, 1, 0, 0, "    アリーナ", colour_white},
        {"town", 0, 0, 1, 0, 0, 0, "ヴェルンの町", colour_white},
        {"wilderness", 0, 0, 0, 0, 0, 0, "        荒野", colour_white},
        {"town outside the list", 0, 0, 7, 0, 0, 0, "        荒野", colour_white},
    };
    for (const depth_case& c : cases) {
        current_depth = static_cast<int16_t>(c.depth);
        player.current_quest_index = static_cast<int16_t>(c.quest);
        player.current_town_index = static_cast<int16_t>(c.town);
        player.in_arena = static_cast<int16_t>(c.arena);
        depth_in_feet = static_cast<uint8_t>(c.feet);
        player.level_feeling = static_cast<uint8_t>(c.feeling);
        term_put_string_at(67, 23, -1, 1, "XXXXXXXXXXXXX");
        draw_depth_field();
        term_refresh();
        EXPECT_EQ(bottom(), std::string(67, ' ') + c.text) << c.name;
        // The byte index of the first non-blank is also its column, because only single-byte
        // spaces come before it.
        EXPECT_EQ(colour_at(int(bottom().find_first_not_of(' ')), 23), c.colour) << c.name;
    }
}

// A quest comes first, but only with the flag set on quest 3 above: quest 3 hides town 1, while
// quests 4 and 40 have no effect. Next comes the dungeon name for a depth above 0, then a town in
// the list, and last the surface name, which also covers the unlisted town 3.
TEST_F(SidePanel, TheAreaNameOfTheLevel) {
    quests[3].flags = 0x02;
    struct area_case {
        int depth, quest, town;
        const char* name;
    } const cases[] = {
        {0, 3, 1, "クエスト"}, {5, 4, 1, "ドラヴンド"}, {0, 0, 1, "ヴェルンの町"},
        {0, 0, 0, "地上"},     {0, 40, 0, "地上"},      {0, 0, 3, "地上"},
    };
    for (const area_case& c : cases) {
        current_depth = static_cast<int16_t>(c.depth);
        player.current_quest_index = static_cast<int16_t>(c.quest);
        player.current_town_index = static_cast<int16_t>(c.town);
        EXPECT_STREQ(area_name_for_level(), c.name) << c.depth << " " << c.quest << " " << c.town;
    }
}

// The whole status line of a hasted, poisoned, searching character deep in
// the dungeon, as the redraw work draws it.
TEST_F(SidePanel, TheWholeBottomRowOfAPoisonedHastedCharacter) {
    be(0, 1, 20);
    player.timed_poisoned = 10;
    player.timed_fast = 10;
    player.timed_hero = 5;
    player.current_speed = 120;
    player.spells_left_to_learn = 1;
    player.cut_amount = 30;
    player.stun_amount = 10;
    player.food = 800;
    current_depth = 9;
    // This draws the wound, stun and hunger words as well as the timed states, speed and study
    // fields. The depth is not part of it and needs the call that follows.
    draw_status_line();
    draw_depth_field();
    term_refresh();
    EXPECT_EQ(rows(19, 23), fixture_text({"ひどい傷", "朦朧", "衰弱", "",
                                          std::string(21, ' ') + "毒 勇" + std::string(24, ' ') +
                                              "加速 (+10)" + std::string(1, ' ') + "学習" +
                                              std::string(5, ' ') + "地下 9 階"}));
}

// On a terminal too small for the panel nothing is drawn outside it.
TEST_F(SidePanel, ASmallTerminalTakesWhatFits) {
    // Creating the scope also makes it the current terminal, so the calls below draw here and not
    // on the main window. Of the panel only rows 1 and 2 fit, the race and the class; the
    // blindness word must not overwrite them.
    headless_scope tiny(6, 3);
    be(0, 0, 1);
    player.timed_blind = 1;
    draw_side_panel();
    show_day_and_time();
    draw_status_line();
    draw_state_field();
    term_refresh();
    EXPECT_EQ(headless_screen(tiny), fixture_text({"", "人間", "戦士"}));
}

}  // namespace
