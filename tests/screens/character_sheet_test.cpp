/*
 * Checks the character sheet's three pages and the text dump of a character by drawing or writing
 * them for a fixture warrior, then comparing whole screens, single cells and file text. The sheet
 * fixture sets globals to known values, registers object kinds, places objects in equipment slots
 * and draws on a headless terminal; the dump fixture builds on it with a temporary user folder, a
 * home store and a message log. The code under test reads shared global state, so a test sets the
 * player, slots and flags first, then draws and refreshes, and reads cells last. Rows and colours
 * are addressed by column, with a full-width character taking two.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/paths.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/term.h"
#include "foundation/shared_flags.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "monsters/race_flags.h"
#include "persist/character_name.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_fixture.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/character_dump.h"
#include "screens/character_sheet.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/fixture_places.h"
#include "support/headless_term.h"
#include "support/object_tables.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/level_state.h"

namespace {

// Fixture characters on the headless 80 x 24 main window, with small kind
// tables for what they wear. The sheet draws on the main screen, so it is
// not borrowed here.
struct CharacterSheet : PlayerTest {
    object_tables tables;
    // SetUp or the tests overwrite the globals listed in these three members. A test that changes
    // a further global needs it listed too, or the value can leak into later tests.
    saved_globals record_beside{player_name, dead_flag, play_time_seconds, play_time_mark, game_turn,
                                player_base_name};
    saved_globals level{current_depth, level_ready, pack_objects, equipment_count};
    saved_globals shown{use_color, hitpoint_warning_level, mana_warning_level, ring_bell, depth_in_feet,
                        screen_save_depth};
    // Backs pack_objects for the length of one test, starting with blank records in the pack and
    // equipment slots alike. It belongs to the fixture, so the pointer must not outlive it.
    std::array<object_record, carried_slot_count> carried{};
    fixture_places places;
    std::vector<quest_record>& quests = places.quests;
    headless_scope& screen = main_window;

    void SetUp() override {
        // The base setup runs first so that the values assigned below are the ones the test sees.
        PlayerTest::SetUp();
        screen_borrowed = 0;
        window_terms[0] = &screen->term;
        pack_objects = carried.data();
        equipment_count = 0;
        use_color = 1;
        hitpoint_warning_level = mana_warning_level = 3;
        ring_bell = 1;
        depth_in_feet = 0;
        wizard_mode = 0;
        winner_flag = 0;
        dead_flag = 0;
        game_turn = 0;
        current_depth = 0;
        level_ready = 1;
        // An empty string in the first byte is enough to blank a history line; page one then shows
        // only what a test puts there.
        for (auto& line : player_history) line[0] = '\0';
        player_base_name[0] = '\0';
    }

    // An aware kind of that class with its name, glyph and dice.
    int kind(int tval, int sval, const char* name, char glyph = '|', uint8_t colour = colour_umber) {
        const int k = tables.add_kind(tval, sval);
        kind_info& info = tables.kinds[k];
        info.name = tables.add_name(name);
        info.aware = 1;
        info.display_attr = colour;
        info.display_char = glyph;
        return k;
    }
    // An identified object of the kind worn in the slot.
    object_record& wear(int slot, int k) {
        object_record& o = pack_objects[slot];
        init_object_from_kind(&o, k);
        o.ident |= ident_known;
        ++equipment_count;
        return o;
    }

    // A human warrior of level 15 with a sword and a bow.
    void warrior() {
        format_into(player_name, sizeof player_name, "%s", "アルダ");
        player.sex = 1;
        player.race = 0;
        player.class_ = 0;
        // Must follow the race and class assignments, since it sets pointers from them. Tests that
        // change either one afterwards call it again before drawing.
        ASSERT_TRUE(set_player_row_pointers());
        player.patron = 2;
        player.age = 20;
        player.height = 70;
        player.weight = 180;
        player.social_class = 50;
        for (int s = 0; s < stat_count; ++s) {
            // Stats above 18 are stored as 18 plus the part after the slash, so 18 + 50 is drawn
            // as 18/50. The four arrays agree here, which makes a stat undrained.
            player.stat_max[s] = player.stat_cur[s] = player.stat_use[s] = player.stat_top[s] = 18 + 50;
        }
        // Constitution is the drained stat of the fixture: its current and used values are 12
        // while its highest stays 16, so page zero shows both numbers and an x after the label.
        player.stat_max[stat_con] = player.stat_top[stat_con] = 16;
        player.stat_cur[stat_con] = player.stat_use[stat_con] = 12;
        player.stat_max[stat_str] = 18 + 100;
        player.stat_cur[stat_str] = 18 + 100;
        player.stat_use[stat_str] = player.stat_top[stat_str] = 18 + 130;
        player.stat_ind[stat_str] = 20;
        player.level = player.max_level = 15;
        player.exp_factor = 100;
        player.exp = 1200;
        player.max_exp = 1500;
        player.gold = 3000;
        player.hp = 80;
        player.max_hp = 120;
        // 3723 seconds are 1 x 3600 + 2 x 60 + 3, drawn as 01:02:03.
        play_time_seconds = 3723;
        // The weapon's bonuses are added to these: 5 + 3 to hit and 7 + 4 to damage give the
        // (+8,+11) of page zero. For the bow, 4 + 2 to hit gives +6, while its damage bonus stays
        // the bow's own +1.
        player.shown_to_h = 5;
        player.shown_to_d = 7;
        player.shown_ac = 40;
        player.shown_to_a = 10;
        player.shown_bow_to_h = 4;
        player.total_to_h = 5;
        player.bow_to_h = 4;
        // 110 is normal speed and is drawn as +0.
        player.current_speed = 110;
        player.skill_melee = 70;
        player.skill_shoot = 55;
        player.skill_save = 30;
        player.skill_stealth = 2;
        player.skill_search_freq = 20;
        player.skill_search = 40;
        player.skill_disarm = 44;
        player.skill_device = 25;
        player.blows_per_turn[0] = 3;
        // Held in hundredths: 100 is drawn as 1.00 shot.
        player.shots_per_turn = 100;
        player.infravision = 2;

        const int sword = kind(23, 5, "長剣");
        // Two five-sided dice average 2 x 3 = 6. With 4 from the sword and 7 from the player that
        // is 17 a blow, and three blows make the 51 shown as average damage.
        tables.kinds[sword].dice = 2;
        tables.kinds[sword].sides = 5;
        tables.kinds[sword].weight = 120;
        object_record& w = wear(slot_weapon, sword);
        w.to_h = 3;
        w.to_d = 4;
        object_record& b = wear(slot_bow, kind(tval_bow, 12, "長弓", '}'));
        b.to_h = 2;
        b.to_d = 1;
    }

    // Draws page n and returns the screen as text, one line to a row. The refresh has to come
    // between drawing and reading, and colour_at reads the same cells, so a test calls this before
    // looking at colours.
    std::string page(int n) {
        draw_character_sheet(n);
        term_refresh();
        return headless_screen(screen);
    }
    uint8_t colour_at(int x, int y) const { return headless_cell_at(screen, x, y).attr; }
};

TEST_F(CharacterSheet, PageZeroOfAWarriorWithASwordAndABow) {
    warrior();
    // Metric values come from the stored inches and pounds with the fraction dropped: 70 inches
    // are 177.8 cm, shown as 177, and 180 pounds are 81.6 kg, shown as 81.
    EXPECT_EQ(page(0), fixture_text({
                           "",
                           "                          名前  : アルダ",
                           "",
                           " 性別     : 男性             年齢             20才    腕力 ! 18/130",
                           " 種族     : 人間             身長            177cm    知能 :  18/50",
                           " 職業     : 戦士             体重             81kg    賢さ :  18/50",
                           "                             社会的地位       50      器用 :  18/50",
                           " 守護神   : タルゴ                                    耐久x:     12     16",
                           "                                                      魅力 :  18/50",
                           "",
                           " 打撃修正         (+8,+11)   ＨＰ          80/ 120    打撃攻撃  :超越",
                           "                             ＭＰ           0/   0    射撃攻撃  :卓越",
                           " 打撃回数                3                            魔法防御  :良い",
                           " 平均ダメージ           51   レベル             15    隠密行動  :劣る",
                           "                             経験値           1200",
                           " 射撃修正          (+6,+1)   最大経験         1500    知覚      :普通",
                           " 射撃倍率            x2.14   次レベル         1800    探索      :大変良い",
                           " 射撃回数             1.00   所持金           3000    解除      :良い",
                           "                                                      魔法道具  :普通",
                           " ＡＣ             [40,+10]   日付      1日目  6:00",
                           " 加速                 (+0)   プレイ時間   01:02:03    赤外線視力:20 feet",
                       }));
    // Coordinates are column, then row, both counted from 0. The value's cell is tested, not its
    // label's, because the two are coloured separately.
    EXPECT_EQ(colour_at(35, 10), colour_yellow);      // 80 of 120 hit points
    EXPECT_EQ(colour_at(46, 14), colour_yellow);      // experience below its highest
    EXPECT_EQ(colour_at(46, 15), colour_light_green);
    EXPECT_EQ(colour_at(22, 20), colour_light_blue);  // no speed bonus
    EXPECT_EQ(colour_at(65, 10), colour_green);       // the rating's own colour
    EXPECT_EQ(colour_at(63, 3), colour_light_green);  // an undrained stat
    EXPECT_EQ(colour_at(65, 7), colour_yellow);       // the drained value
    EXPECT_EQ(colour_at(73, 7), colour_light_green);  // and its top
    EXPECT_EQ(colour_at(59, 3), colour_white);        // the mark of 18/100

    // Without colour the stats turn white; the fields keep their colours.
    use_color = 0;
    page(0);
    EXPECT_EQ(colour_at(65, 7), colour_white);
    EXPECT_EQ(colour_at(46, 14), colour_yellow);
    EXPECT_EQ(colour_at(65, 10), colour_green);
}

TEST_F(CharacterSheet, TwoWeaponsAHastedMageAndNoLauncher) {
    warrior();
    player.class_ = 5;
    ASSERT_TRUE(set_player_row_pointers());
    player.realm1 = 2;
    // An empty record takes the bow away while shots_per_turn stays 100, so the 0.00 rows below
    // show that the sheet looks at the slot and not just at the player's number.
    pack_objects[slot_bow] = object_record{};
    const int dagger = kind(23, 4, "短剣");
    tables.kinds[dagger].dice = 1;
    tables.kinds[dagger].sides = 4;
    tables.kinds[dagger].weight = 60;
    object_record& left = wear(slot_arm, dagger);
    left.to_h = 1;
    left.to_d = 2;
    // Set after the dagger is worn and still counted, because the flag is read from the kind. Two
    // blows of 2.5 + 9 would give 23; the flag raises the dice part by 11 / 9, which makes 24.
    set_kind_flag(tables.kinds[dagger], object_flag_named("VORPAL"));
    player.blows_per_turn[1] = 2;
    // 120 is the speed with the search slowdown of 10 already in it. Adding that back gives 130,
    // which is 20 above normal: 10 of it from timed haste and 10 the character's own.
    player.current_speed = 120;
    player.timed_fast = 5;
    player.search_mode = 1;
    const std::string text = page(0);
    const std::vector<std::string> expected_rows = {
        " 打撃修正(右手)   (+4,+11)",  // 5 + 3 less 120 / 30
        " 打撃修正(左手)    (+4,+9)",  // 5 + 1 less 60 / 30
        " 打撃回数              3+2",
        " 平均ダメージ        51+24",  // 2 x 9 x 100 + (2 x 1 x 5 x 50) x 11 / 9
    };
    // 26 columns cover the left block: a blank, 14 for the label with its hand, 3 blanks and 8 for
    // the bonuses. What stands to the right of it is left out of the comparison.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(headless_row(screen, 10 + i).substr(0, 26), expected_rows[i]) << i;
    EXPECT_EQ(headless_row(screen, 6).substr(0, 16), " 魔法     : 仙術");
    EXPECT_EQ(headless_row(screen, 16).substr(0, 26), " 射撃倍率            x0.00");
    EXPECT_EQ(headless_row(screen, 17).substr(0, 26), " 射撃回数             0.00");
    // Hasted by 10 while searching: the slowdown of searching is not shown.
    EXPECT_EQ(headless_row(screen, 20).substr(0, 26), " 加速             (+10+10)");
    EXPECT_EQ(colour_at(18, 20), colour_yellow);
    // The melee rating is the second hand's: (1 - 2 + 5) x 3 + 70 = 82.
    EXPECT_NE(text.find("打撃攻撃  :卓越"), std::string::npos);
}

TEST_F(CharacterSheet, SkillRatingsByStep) {
    // The rating goes by the whole quotient. The value -1 must be caught by its sign before
    // dividing, since -1 / 10 is 0 in C++ and would rate as the next step up. Divisors of 0 and -3
    // give the rating of 7 itself, without a division by zero. The bracketed numbers fit (quotient
    // - 17) x 5 / 2 rounded down: 18 gives 2 and 25 gives 20.
    struct rating_case {
        int value, divisor;
        const char* text;
        uint8_t colour;
    } const cases[] = {
        {-1, 10, "最低", colour_light_dark}, {0, 10, "悪い", colour_red},      {19, 10, "悪い", colour_red},
        {20, 10, "劣る", colour_light_red},  {49, 10, "普通", colour_orange},  {50, 10, "良い", colour_yellow},
        {60, 10, "大変良い", colour_yellow}, {80, 10, "卓越", colour_light_green}, {90, 10, "超越", colour_green},
        {139, 10, "超越", colour_green},     {140, 10, "英雄的", colour_blue}, {179, 10, "英雄的", colour_blue},
        {180, 10, "伝説的 [2]", colour_light_blue}, {250, 10, "伝説的 [20]", colour_light_blue},
        {7, 0, "卓越", colour_light_green},  {7, -3, "卓越", colour_light_green},
    };
    for (const rating_case& c : cases) {
        const skill_rating r = skill_rating_text(c.value, c.divisor);
        EXPECT_STREQ(r.text, c.text) << c.value << "/" << c.divisor;
        EXPECT_EQ(r.colour, c.colour) << c.value << "/" << c.divisor;
    }
}

TEST_F(CharacterSheet, PageOneTellsTheStoryAndWhereTheCharacterIs) {
    warrior();
    set_history_line(0, "彼は辺境の村で鍛冶屋の息子として生まれた。");
    set_history_line(1, "幼い頃から剣を振るい、");
    // The comparison starts at the heading, so the heading's own indent and the rows above it are
    // not tested. The two unused history lines and the gap after them remain as empty rows before
    // the closing sentence.
    EXPECT_EQ(page(1).substr(page(1).find("(キャラ")), fixture_text({
                                                        "(キャラクターの生い立ち)",
                                                        "          彼は辺境の村で鍛冶屋の息子として生まれた。",
                                                        "          幼い頃から剣を振るい、",
                                                        "",
                                                        "",
                                                        "",
                                                        "          …あなたは現在、地上にいる。",
                                                    }));

    quests[3].flags = 0x02;
    format_into(quests[3].name, sizeof quests[3].name, "%s", "古井戸の主");
    format_into(died_from, sizeof died_from, "%s", "灰色の野ネズミ");
    // Cases for the closing sentence. A quest wins over the depth and over the town, and is named
    // only below ground; at depth 0 it is just called a quest. A dead winner has retired, whatever
    // the depth. A living character gets no sentence while the level is not ready, though a dead
    // one still does.
    struct story_case {
        uint8_t dead;
        int16_t winner, depth, quest, town;
        bool level;
        const char* line;
    } const cases[] = {
        {0, 0, 12, 0, 0, true, "…あなたは現在、12階で探索している。"},
        {0, 0, 12, 3, 0, true, "…あなたは現在、 クエスト「古井戸の主」を遂行中だ。"},
        {0, 0, 0, 0, 1, true, "…あなたは現在、ヴェルンの町にいる。"},
        {0, 0, 0, 3, 1, true, "…あなたは現在、クエストにいる。"},
        {0, 0, 5, 0, 0, false, ""},
        {1, 1, 5, 0, 0, false, "…あなたは勝利の後引退した。"},
        {1, 0, 7, 0, 0, false, "…あなたは、7階で灰色の野ネズミに殺された。"},
        {1, 0, 7, 3, 0, false, "…あなたは、クエスト「古井戸の主」で灰色の野ネズミに殺された。"},
        {1, 0, 0, 0, 1, false, "…あなたはヴェルンの町で灰色の野ネズミに殺された。"},
        {1, 0, 0, 3, 1, false, "…あなたはクエストで灰色の野ネズミに殺された。"},
        {1, 0, 0, 0, 0, false, "…あなたは地上で灰色の野ネズミに殺された。"},
    };
    for (const story_case& c : cases) {
        dead_flag = c.dead;
        winner_flag = c.winner;
        current_depth = c.depth;
        player.current_quest_index = c.quest;
        player.current_town_index = c.town;
        level_ready = c.level;
        page(1);
        // Rows 17 and 18 hold the sentence from column 10.
        std::string line = headless_row(screen, 17);
        // One of the cases does need the second row: the death on the named quest takes 62
        // columns, so its last full-width character wraps. The 10 blanks of indent are dropped to
        // join the two parts again.
        if (!headless_row(screen, 18).empty()) line += headless_row(screen, 18).substr(10);
        EXPECT_EQ(line, c.line[0] ? std::string(10, ' ') + c.line : "") << c.line;
    }

    // A sentence longer than 60 columns takes the next row too.
    format_into(died_from, sizeof died_from, "%s", "黒鉄の鱗に覆われた古の竜王グラズモルドの吐く炎");
    current_depth = 39;
    player.current_quest_index = 0;
    page(1);
    EXPECT_EQ(headless_row(screen, 17), "          …あなたは、39階で黒鉄の鱗に覆われた古の竜王グラズモルドの吐");
    EXPECT_EQ(headless_row(screen, 18), "          く炎に殺された。");
}

TEST_F(CharacterSheet, PageTwoShowsTheStatTableAndTheAbilityMatrix) {
    warrior();
    player.race = 6;  // sustains constitution and regenerates
    ASSERT_TRUE(set_player_row_pointers());
    player.mutations = mutation_vulnerability | mutation_puny;
    // Marks two cells of the character's own column: a star against darkness and a # for
    // reflection.
    player.wraith_form = 1;
    player.timed_oppose_cold = 5;
    player.stat_top[stat_dex] = 18 + 70;  // two steps of equipment
    player.stat_use[stat_dex] = 18 + 60;

    const int ring = kind(45, 1, "耐火の指輪", '=', colour_red);
    set_kind_flag(tables.kinds[ring], object_flag_named("RES_FIRE"));
    wear(slot_right_ring, ring);
    const int amulet = kind(40, 1, "力の首飾り", '"', colour_orange);
    set_kind_flag(tables.kinds[amulet], object_flag_named("STR"));
    set_kind_flag(tables.kinds[amulet], object_flag_named("SUST_STR"));
    wear(slot_neck, amulet).pval = 2;
    const int mail = kind(37, 1, "酸を退ける鎧", '(', colour_slate);
    // The armour has both the immunity and the plain resistance; the matrix has one cell for them,
    // and the immunity's star wins over the plus.
    set_kind_flag(tables.kinds[mail], object_flag_named("IM_ACID"));
    set_kind_flag(tables.kinds[mail], object_flag_named("RES_ACID"));
    wear(slot_body, mail);
    const int helm = kind(32, 1, "重い兜", ']', colour_umber);
    set_kind_flag(tables.kinds[helm], object_flag_named("INT"));
    set_kind_flag(tables.kinds[helm], object_flag_named("CURSED"));
    set_kind_flag(tables.kinds[helm], object_flag_named("PERMA_CURSE"));
    // A cell has room for one character, so -12 appears as a star, with red telling that it is a
    // penalty.
    wear(slot_head, helm).pval = -12;
    const int boots = kind(30, 1, "謎の靴", ']', colour_umber);
    set_kind_flag(tables.kinds[boots], object_flag_named("DEX"));
    // wear marks the boots as identified, but with an unaware kind that is not enough: their
    // column keeps a dot in the dexterity row in spite of the pval of 3.
    tables.kinds[boots].aware = 0;  // its abilities are not known
    wear(slot_feet, boots).pval = 3;

    // The equipment column of the stat table is what remains after race and class, not a sum over
    // the worn objects. For strength, 18/100 to 18/130 is 3 steps of 10, and 3 - 1 - 4 = -2,
    // although the amulet gives +2. A current value is printed only for dexterity and
    // constitution, where it is below the total.
    EXPECT_EQ(page(2), fixture_text({
                           "",
                           "                                                                能力修正",
                           "                          能力   基本種族/職業/装備 合計 現在   abcdefghijkl@",
                           "                          腕力 18/100   1   4  -2 18/130        .....2......s",
                           "                          知能  18/50   2  -2   0  18/50        .........*...",
                           "                          賢さ  18/50   2  -2   0  18/50        .............",
                           "                          器用  18/50   2   2  -2  18/70  18/60 .............",
                           "                          耐久     16   3   2  -5     16     12 ............s",
                           "                          魅力  18/50   2  -1  -1  18/50        .............",
                           "",
                           "         abcdefghijkl@              abcdefghijkl@               abcdefghijkl@",
                           " 耐酸  : .......*.....    加速    : .............    耐麻痺   : .............",
                           " 耐電撃: .............v   反射    : ............#    透明視認 : .............",
                           " 耐火炎: ...+.........v   魔法道具: .............    生命保持 : .............",
                           " 耐冷気: ............#v   火オーラ: .............    テレパシ : .............",
                           " 耐毒  : .............    電オーラ: .............    警告     : .............",
                           " 耐恐怖: .............    冷オーラ: .............    遅消化   : .............",
                           " 耐暗黒: ............*    魔力減少: .............    急回復   : ............+",
                           " 耐盲目: .............    乱テレポ: .............    浮遊     : .............",
                           " 耐混乱: .............    反テレポ: .............    永遠光源 : .............",
                           " 耐轟音: .............    反魔法  : .............    反感     : .............",
                           " 耐地獄: .............    経験吸収: .............    邪悪呪   : .........*...",
                       }));
    // In the stat table the slot letters begin at column 64, so the amulet in slot f is at 69 and
    // the character's own @ at 76. In the left matrix they begin at column 9, which puts @ at 21
    // and the vulnerability mark right after it at 22.
    struct cell_case {
        int x, y;
        uint8_t colour;
        const char* what;
    } const cells[] = {
        {69, 3, colour_green, "a bonus with its sustain"},
        {73, 4, colour_red, "a penalty of more than 9"},
        {76, 7, colour_green, "the race's sustain"},
        {64, 3, colour_slate, "nothing"},
        {1, 11, colour_white, "a row with a mark"},
        {1, 15, colour_light_dark, "a row without"},
        {16, 11, colour_white, "the immunity"},
        {9, 12, colour_red, "a vulnerable row's dot"},
        {22, 12, colour_red, "the vulnerability"},
        {12, 13, colour_light_red, "a resistance against a vulnerability"},
        {21, 14, colour_orange, "a timed resistance against a vulnerability"},
        {21, 17, colour_yellow, "wraith form against darkness"},
        {48, 12, colour_yellow, "timed reflection"},
        {9, 15, colour_slate, "a plain row's dot"},
    };
    for (const cell_case& c : cells) EXPECT_EQ(colour_at(c.x, c.y), c.colour) << c.what;

    // Without colour the matrix and the modifiers are white.
    use_color = 0;
    page(2);
    for (const cell_case& c : cells) EXPECT_EQ(colour_at(c.x, c.y), colour_white) << c.what;
}

// A field is drawn only where it starts on the terminal; its value is cut
// to the field's width without splitting a pair.
TEST_F(CharacterSheet, FieldsKeepToTheirWidthAndTheTerminal) {
    // A field here is 21 columns, label included. The three-character label takes 6, leaving 15
    // digits of the 30 given.
    draw_sheet_field(12, "123456789012345678901234567890", colour_light_green);
    // This label takes 4 of the 21 columns and leaves 17. Eight full-width characters need 16 and
    // a ninth would be cut in half, so it is dropped and the odd column becomes a blank in front
    // of the value.
    draw_sheet_field(38, "あいうえおかきくけこさしすせそ", colour_light_green);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 14), std::string(29, ' ') + "経験値123456789012345");
    EXPECT_EQ(headless_row(screen, 3), std::string(29, ' ') + "年齢 あいうえおかきく");
    EXPECT_EQ(colour_at(29, 14), colour_white);
    EXPECT_EQ(colour_at(35, 14), colour_light_green);

    // Drawing goes to this smaller terminal from here on, while screen still names the 80-column
    // one; the checks below therefore read small.
    headless_scope small(30, 12);
    warrior();
    for (int p = 0; p < 3; ++p) {
        draw_character_sheet(p);
        term_refresh();
        for (int y = 0; y < 12; ++y) EXPECT_LE(headless_row(small, y).size(), 30u) << p << " " << y;
    }
    draw_character_sheet(0);
    term_refresh();
    // The label starts at column 26 and is cut at the 30-column edge. The name itself would start
    // beyond the edge and is left out.
    EXPECT_EQ(headless_row(small, 1), "                          名前");
}

TEST_F(CharacterSheet, TheCommandTurnsThePagesUntilEscape) {
    warrior();
    format_into(player_base_name, sizeof player_base_name, "%s", "arda");
    // With the redraws held back, the flags are still set when they are checked at the end.
    game_under_way = 0;  // the redraws it asks for wait
    term_put_string_at(20, 5, -1, colour_white, "the map");
    term_refresh();
    // The literal is split after the first escape because a hex escape takes in as many hex digits
    // as follow, and c is one: unsplit, it would read as \x1bc.
    headless_type(screen, "nnpxf\x1b" "c\x1b");
    character_sheet_command();
    // Holds the screen as it stood at each wait for a key, so entry i shows the effect of the
    // first i keys. Entry 4 follows the unknown x, which rings the bell and leaves the page as it
    // was; entry 5 is the file name prompt opened by f, which the first escape answers.
    const std::vector<std::string>& seen = screen->screens_at_waits;
    ASSERT_GE(seen.size(), 7u);
    const char* marks[] = {"名前  : アルダ", "(キャラクターの生い立ち)", "能力修正", "(キャラクターの生い立ち)",
                           "(キャラクターの生い立ち)"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(seen[i].find(marks[i]), std::string::npos) << i;
        EXPECT_NE(seen[i].find("['c'で名前変更, 'f'でファイルへ書出, 'p'で前, 'n'で次, ESCで終了]"),
                  std::string::npos)
            << i;
    }
    EXPECT_EQ(screen->bell_count, 1);  // for the 'x'
    EXPECT_EQ(seen[5].substr(0, seen[5].find('\n')), "ファイルネーム: arda.txt");
    // Escape gives the screen back and asks for the whole main screen.
    term_refresh();
    EXPECT_EQ(headless_row(screen, 5), std::string(20, ' ') + "the map");
    EXPECT_EQ(screen_save_depth, 0);
    EXPECT_EQ(screen_borrowed, 0);
    const uint32_t whole_screen = redraw_wipe | redraw_map_area | redraw_side_panel | redraw_status_line |
                                  redraw_equipment_glyphs;
    // Masked so that other redraw requests may be set as well; what matters is that none of these
    // is absent.
    EXPECT_EQ(player.redraw_flags & whole_screen, whole_screen);
    EXPECT_EQ(headless_script_left(screen), 0u);
}

TEST_F(CharacterSheet, TheEquipmentSymbolsOnRowSeven) {
    const int sword = kind(23, 5, "長剣", '|', colour_light_white);
    const int plain_ring = kind(45, 2, "指輪", '=', colour_white);
    const int ring = kind(45, 1, "謎の指輪", '=', colour_white);
    // Both rings have the same glyph, so the colour alone tells whose look is drawn: the kind worn
    // is white, the one it points to as its flavour is red.
    tables.kinds[ring].flavour = plain_ring;
    tables.kinds[plain_ring].display_attr = colour_red;
    wear(slot_weapon, sword);
    wear(slot_left_ring, ring);
    const int nothing = kind(50, 1, "無", '\0');
    wear(slot_feet, nothing);
    // Fills 14 cells so that cleared and untouched ones can be told apart. The row owns cells 0 to
    // 11, one to a slot: empty slots are blanked, cell 11 keeps its X because of the zero glyph,
    // and cells 12 and 13 lie past the last slot.
    term_put_string_at(0, 7, -1, colour_white, "XXXXXXXXXXXXXX");
    draw_equipment_glyph_row();
    term_refresh();
    // A kind whose symbol is the zero character leaves its cell as it was.
    EXPECT_EQ(headless_row(screen, 7), "|   =      XXX");
    EXPECT_EQ(colour_at(0, 7), colour_light_white);
    EXPECT_EQ(colour_at(4, 7), colour_red);  // the flavour's look
    use_color = 0;
    draw_equipment_glyph_row();
    term_refresh();
    EXPECT_EQ(colour_at(0, 7), colour_white);
    EXPECT_EQ(colour_at(4, 7), colour_white);
}

}  // namespace

// --- the character dump ---

struct CharacterDump : CharacterSheet {
    temp_tree tree;
    saved_globals dump_settings{user_dir, dump_messages, dump_abilities, player.max_depth, player.mutations,
                                preserve_mode, auto_scum, ironman_autoscum, munchkin_death, not_scoring_flags,
                                quick_messages, player.skip_more_prompts};
    std::vector<store_record> stores = std::vector<store_record>(stores_per_town);
    // Stock of the home, as large as the capacity set in SetUp. The store record just points here,
    // so home_objects must not be asked for more than 240.
    std::vector<object_record> home_stock = std::vector<object_record>(240);

    void SetUp() override {
        CharacterSheet::SetUp();
        tree.use_folder(user_dir, "user");
        // Off by default: with the message log switched on the dump asks a question, so a test
        // that enables it has to script a key first.
        dump_messages = dump_abilities = 0;
        preserve_mode = 1;
        auto_scum = ironman_autoscum = munchkin_death = 0;
        not_scoring_flags = 0;
        quick_messages = 1;
        player.skip_more_prompts = 0;
        player.mutations = 0;
        player.max_depth = 0;
        stores[store_home].capacity = 240;
        stores[store_home].stock = home_stock.data();
        // The home is reached through town 1, the town whose stores are filled in here.
        places.towns[1].stores = stores.data();
        clear_message_log();
    }
    // Message 0 is the oldest afterwards, while message_text_by_age counts from the newest.
    void messages(int n) {
        for (int i = 0; i < n; ++i) add_to_message_log(("message " + std::to_string(i)).c_str());
    }
    void home_objects(int n) {
        const int k = kind(tval_bow, 13, "短弓", '}');
        for (int i = 0; i < n; ++i) init_object_from_kind(&home_stock[i], k);
        stores[store_home].stock_count = static_cast<int16_t>(n);
    }
    // Expects success, then reads the file back from the user folder. Cases where writing should
    // fail call write_character_dump directly instead.
    std::string dump(const char* name = "arda.txt") {
        EXPECT_EQ(write_character_dump(name), 0);
        return read_whole_file(tree.path(std::string("user/") + name));
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        // Moves on by one character, not by the length of the match, so overlapping matches count
        // too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(CharacterDump, APlayedGameHoldsEverySectionInOrder) {
    warrior();
    pack_objects[0] = pack_objects[slot_weapon];
    pack_count = 1;
    // Thirteen objects are enough to run over onto a second page, where the letters start at a)
    // again.
    home_objects(13);
    player.max_depth = 5;
    player.mutations = mutation_table[0].bit;
    const int unique = tables.add_race(10);
    tables.races[unique].flags1 |= race_unique.mask;
    // A unique with none left alive counts as one kill. Together with the orc's 5 that makes the 6
    // foes named in the dump.
    tables.races[unique].max_alive = 0;
    const int orc = tables.add_race(3);
    tables.races[orc].max_alive = 100;
    tables.races[orc].kills_this_life = 5;
    dead_flag = 1;
    messages(200);
    dump_messages = 1;
    // Answers the question whether the message log should be written as well.
    headless_type(screen, "y");

    const std::string text = dump();
    const char* sections[] = {
        "  [Quorvelinth 1.0.1 キャラクタ情報]\n\n",
        "名前  : アルダ",
        "能力修正",
        "\n  [クエスト情報]\n\n《帰還場所》\n  5 階 (250 フィート)\n",
        "\n  [死ぬ直前のメッセージ]\n\n> message 169\n",
        "> message 199\n\n",
        "\n\n  [その他の情報]\n\n 保存モード:         ON\n 自動選り好み  :     OFF\n ランダムクエスト数: 0",
        "\n\n 6 体の敵を倒しています。\n",
        "\n\n  [突然変異]\n\n",
        mutation_table[0].list_line,
        "  [ キャラクタの装備 ]\n\na) ",
        "l) (なし)\n\n\n",
        "  [ キャラクタの持ち物 ]\n\na) ",
        "  [ 我が家のアイテム ]\n\n ( 1 ページ )\na) ",
        "\n ( 2 ページ )\na) ",
        "  [メッセージ ログ(直前の 200 行)]\n\nmessage 0\n",
        "message 199\n\n\n",
    };
    size_t at = 0;
    for (const char* s : sections) {
        const size_t found = text.find(s, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << s;
        // Searching on from the last match enforces the order. The step is a single character so
        // that neighbouring patterns may share line breaks, and a section that is not found leaves
        // the position alone, so the later ones are still tested.
        if (found != std::string::npos) at = found + 1;
    }
    // Messages 169 to 199 are 31 lines; the leading line break keeps the mark from matching in the
    // middle of a line.
    EXPECT_EQ(count(text, "\n> "), 31);
    // Twelve equipment slots less the sword and the bow leave ten empty ones.
    EXPECT_EQ(count(text, ") (なし)\n"), 10);
    EXPECT_EQ(text.find("> message 168\n"), std::string::npos);
    EXPECT_EQ(text.find(" \n"), std::string::npos) << "trailing blanks of the sheet are cut";
    EXPECT_EQ(message_text_by_age(0), std::string("キャラクタ情報のファイルへの書き出しに成功しました。"));
}

TEST_F(CharacterDump, WhoGetsTheLastMessagesAndTheLog) {
    struct case_row {
        const char* name;
        uint8_t dead;
        int16_t winner;
        uint8_t log_option;
        int last_messages; // lines of "> "
    };
    const case_row rows[] = {
        {"living", 0, 0, 0, 0},
        {"a dead winner", 1, 1, 0, 0},
        {"dead with ten messages", 1, 0, 0, 10},
        {"log asked for and declined", 1, 0, 1, 10},
    };
    warrior();
    int file = 0;
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new name for each case, because writing over an existing file would ask a question of
        // its own and use up the scripted key.
        const std::string name = "dump" + std::to_string(file++) + ".txt";
        clear_message_log();
        messages(10);
        dead_flag = row.dead;
        winner_flag = row.winner;
        dump_messages = row.log_option;
        // Cleared so that the search for the question below sees this case's prompts and not those
        // of an earlier one.
        screen->screens_at_waits.clear();
        if (row.log_option) headless_type(screen, "n");
        const std::string text = dump(name.c_str());
        // Declining the log does not touch the section before death: the fourth case still has its
        // ten lines. With ten messages logged, the limit of 31 is not reached.
        EXPECT_EQ(count(text, "\n> "), row.last_messages);
        EXPECT_EQ(text.find("[死ぬ直前のメッセージ]") != std::string::npos, row.last_messages > 0);
        EXPECT_EQ(text.find("[メッセージ ログ"), std::string::npos);
        bool asked = false;
        for (const std::string& s : screen->screens_at_waits)
            asked = asked || s.find("メッセージログ(10 行)も出力しますか？") != std::string::npos;
        EXPECT_EQ(asked, row.log_option != 0);
        EXPECT_EQ(text.find("[ 我が家のアイテム ]"), std::string::npos); // an empty home
    }
}

TEST_F(CharacterDump, AnExistingFileOrAFolderOutsideIsNotWritten) {
    warrior();
    tree.write("user/mine.txt", "kept\n");
    // The n refuses to overwrite the file; the call then returns -1, the old text stays, and the
    // failure is reported as the newest message.
    headless_type(screen, "n ");
    EXPECT_EQ(write_character_dump("mine.txt"), -1);
    EXPECT_EQ(read_whole_file(tree.path("user/mine.txt")), "kept\n");
    EXPECT_EQ(message_text_by_age(0), std::string("キャラクタ情報のファイルへの書き出しに失敗しました！"));

    // Reset before the next attempt, so that it does not inherit the prompt state left by the one
    // before.
    player.skip_more_prompts = 0;
    headless_type(screen, "y ");
    EXPECT_EQ(write_character_dump("mine.txt"), 0);
    EXPECT_NE(read_whole_file(tree.path("user/mine.txt")).find("[ キャラクタの持ち物 ]"), std::string::npos);

    player.skip_more_prompts = 0;
    headless_type(screen, "  ");
    // This path leads out of the user folder into the root of the temporary tree, which is where
    // the next check looks for the file.
    EXPECT_EQ(write_character_dump("../out.txt"), -1);
    EXPECT_EQ(read_whole_file(tree.path("out.txt")), "");
}

// With dump_abilities an artifact's line is followed by its abilities; a
// plain object's is not.
TEST_F(CharacterDump, AbilitiesFollowAnArtifactsLine) {
    warrior();
    // Stands before add_artifact so that the values recorded are those from before the artifact
    // table is changed.
    saved_globals known{artifact_info_array, artifact_info_count};
    object_record& sword = pack_objects[slot_weapon];
    sword.name1 = static_cast<uint8_t>(tables.add_artifact(1000));
    add_object_flag(&sword, object_flag_named("RES_FIRE"));
    pack_objects[0] = pack_objects[slot_bow];
    dump_abilities = 1;
    const std::string text = dump();
    const size_t weapon = text.find("a) ");
    // The search starts at the weapon's entry, and the result must come before the next letter;
    // together the two checks tie the resistance line to the sword.
    const size_t resist = text.find("  耐性:", weapon);
    ASSERT_NE(resist, std::string::npos);
    EXPECT_LT(resist, text.find("b) ", weapon)) << "right after the artifact's line";
    const size_t pack = text.find("[ キャラクタの持ち物 ]");
    EXPECT_EQ(text.find("  耐性:", pack), std::string::npos) << "the bow has none";
}
