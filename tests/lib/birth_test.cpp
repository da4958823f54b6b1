// A new character made on the shipped data with scripted keys: every birth
// screen in turn (sex, race, class, the extra quests, the autoroller and the
// review, the background with Japanese text, the name, the confirmation and
// the opening story), quick start of the character made before, a restart
// from the middle, the quit key, the quests taken, and the autoroller
// stopped by a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "lib/started_lib.h"
#include "monsters/race_flags.h"
#include "objects/pack.h"
#include "persist/character_name.h"
#include "persist/save_state.h"
#include "player/birth.h"
#include "player/birth_rolls.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "world/level_state.h"

namespace {

struct Birth : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals record{player, player_name, player_history, quick_start_record, player_hp_table, spell_learn_order,
                         game_turn, play_time_seconds, player_base_name, savefile_path, savefile_name,
                         player_race_ptr, player_class_ptr, player_sex_ptr, player_magic_ptr, winner_flag};
    saved_globals state{pack_objects, pack_count, equipment_count, random_state, lcg_mode, current_depth,
                        game_under_way, screen_borrowed, screen_save_depth, subwindow_masks,
                        window_terms, current_term, map_file_mode, quick_start_chosen, extra_quest_count};
    saved_globals options{autoroller, delay_autoroll, take_notes, use_color, ring_bell, cheat_peek, cheat_hear,
                          cheat_room, cheat_xtra, cheat_know, cheat_live};
    saved_globals log{message_on_top_line, message_column, message_log_offsets, message_log_text,
                      message_log_oldest, message_log_next, message_log_head, message_log_limit};
    std::array<object_record, carried_slot_count> carried{};
    std::vector<quest_record> shipped_quests;
    std::vector<race_info> shipped_races;
    std::vector<kind_info> shipped_kinds;
    headless_scope screen{80, 24};

    void SetUp() override {
        ASSERT_NE(quest_list, nullptr);
        ASSERT_GE(quest_count, 45);
        shipped_quests.assign(quest_list, quest_list + quest_count);
        shipped_races.assign(race_info_array, race_info_array + race_info_count);
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        pack_objects = carried.data();
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        for (uint32_t& mask : subwindow_masks) mask = 0;
        player_name[0] = '\0';
        savefile_path[0] = savefile_name[0] = player_base_name[0] = '\0';
        quick_start_record = quick_start_values{};
        game_under_way = 0;
        screen_borrowed = 1;
        screen_save_depth = 0;
        current_depth = 0;
        autoroller = 1;
        delay_autoroll = 0;
        take_notes = 0;
        use_color = 1;
        ring_bell = 1;
        lcg_mode = 0;
        seed_random(2024);
        message_on_top_line = 0;
        message_column = 0;
    }
    void TearDown() override {
        std::copy(shipped_quests.begin(), shipped_quests.end(), quest_list);
        std::copy(shipped_races.begin(), shipped_races.end(), race_info_array);
        std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array);
    }

    // The index of the first screen from `from` on, as the player saw it
    // before a key, that shows the text; -1 when none does.
    int seen(const std::string& text, int from = 0) const {
        const auto& screens = screen->screens_at_waits;
        for (int i = std::max(from, 0); i < static_cast<int>(screens.size()); ++i)
            if (screens[i].find(text) != std::string::npos) return i;
        return -1;
    }
    // The row of that screen.
    std::string row_of(int screen_index, int row) const {
        return headless_text_row(screen->screens_at_waits.at(screen_index), row);
    }
    static std::vector<int> taken_random_quests() {
        std::vector<int> out;
        for (int q = 40; q <= 44; ++q)
            if (quest_list[q].status) out.push_back(q);
        return out;
    }
};

// The keys of one whole birth: 'z' rings, '?' shows help and '=' the birth
// options on the way; the sex by moving the highlight, the race by moving it
// over a row, the class by its letter.
const std::string whole_birth_keys = std::string("z?q6\r") + // sex: male (help left with q)
                                     "=\x1b" +              // race: the birth options, left as they are
                                     "62\r" +               // 1, then a row down: Half-Orc
                                     "b" +                  // class: Mage, not one a Half-Orc suits
                                     "9\r3\r" +             // extra quests: 9 is too many, then 3
                                     "rp\r" +               // another roll, back to the first, accept
                                     "名前\x08\r" +         // background: two characters, the second blanked
                                     "ミナ\r" +             // the name
                                     "\r" +                 // the confirmation
                                     " ";                   // the opening story

TEST_F(Birth, AWholeBirthThroughEveryScreen) {
    headless_type(screen, whole_birth_keys);
    create_new_character();
    EXPECT_EQ(headless_script_left(screen), 0u);
    EXPECT_EQ(screen->starved_waits_total, 0);
    EXPECT_EQ(screen->bell_count, 1) << "the 'z'";

    // The sex menu with its note, entries and prompt.
    const int sex = seen("性別を選んで下さい (a-b) '*'でランダム, '='で初期オプション設定:");
    ASSERT_GE(sex, 0);
    EXPECT_EQ(row_of(sex, 8), "          キャラクターを作成します。('S'やり直す, 'Q'終了, '?'ヘルプ)");
    EXPECT_EQ(row_of(sex, 12), "  a)女性         b)男性         *)ランダム");
    EXPECT_EQ(row_of(sex, 23), "     注意：《性別》の違いはゲーム上ほとんど影響を及ぼしません。");

    // The race menu shows the highlighted race's adjustments beside the choices so far.
    const int race = seen("種族を選んで下さい (a-i) ('='初期オプション設定):", sex);
    ASSERT_GT(race, sex);
    EXPECT_EQ(row_of(race, 3), " 性別        : 男性                     人間の種族修正");
    EXPECT_EQ(row_of(race, 4), std::string(40, ' ') + "腕力 知能 賢さ 器用 耐久 魅力 経験");
    EXPECT_EQ(row_of(race, 12), " a)人間              b)ハーフエルフ      c)エルフ            d)フェンレット");
    EXPECT_EQ(row_of(race, 14), " i)野蛮人            *)ランダム");
    const int half_orc = seen("ハーフオークの種族修正", race);
    ASSERT_GT(half_orc, race);
    EXPECT_EQ(row_of(half_orc, 5), std::string(40, ' ') + " +2   -1   +0   +0   +1   -2  +10%");

    // '=' on the race menu shows the birth page, editable before the character exists.
    const int birth_page = seen("初期オプション ( リターンで次へ, y/n でセット, ESC で決定 )", sex);
    ASSERT_GT(birth_page, sex);
    EXPECT_EQ(row_of(birth_page, 2), "（鉄人用）店を使用しない" + std::string(24, ' ') + ": いいえ  (ironman_shops)");

    // The class menu brackets the classes a Half-Orc does not suit.
    const int cls = seen("職業を選んで下さい (a-f) ('='初期オプション設定):", race);
    ASSERT_GT(cls, race);
    EXPECT_EQ(row_of(cls, 3).substr(0, 19), " 性別        : 男性");
    EXPECT_EQ(row_of(cls, 3).substr(40), "戦士の職業修正");
    EXPECT_EQ(row_of(cls, 4).substr(0, 27), " 種族        : ハーフオーク");
    EXPECT_EQ(row_of(cls, 5).substr(40), " +4   -2   -2   +2   +2   -1   +0%");
    EXPECT_EQ(row_of(cls, 13), "  a)戦士             b)(メイジ)         c)(プリースト)     d)(アーチャー)");
    EXPECT_EQ(row_of(cls, 14), "  e)パラディン       f)魔法戦士         *)ランダム");

    // The quests asked twice.
    const int quests = seen("追加クエストの数 (5以下)", cls);
    ASSERT_GT(quests, cls);
    EXPECT_EQ(row_of(quests, 6), " 魔法        : 仙術");
    EXPECT_GE(seen("追加クエストの数 (5以下)", quests + 2), 0);

    // The review, first without a roll to go back to, then with one.
    const int review = seen("['r'で次の数値, Enterでこの数値に決定]", quests);
    ASSERT_GT(review, quests);
    EXPECT_GT(seen("['r'で次の数値, 'p'で前の数値, Enterでこの数値に決定]", review), review);
    // The background editor, then the name on the top line, then the last question.
    EXPECT_GT(seen("(キャラクターの生い立ち - 編集モード)", review), review);
    EXPECT_GT(seen("キャラクタの名前を入力して下さい:", review), review);
    const int confirm = seen("[ 'Q' で中断, 'S' で初めから, Enter でゲーム開始 ]", review);
    ASSERT_GT(confirm, review);
    // The opening story with the patron's name and the Half-Orc's lines.
    const int story = static_cast<int>(screen->screens_at_waits.size()) - 1;
    EXPECT_EQ(row_of(story, 5), "          冥王ゴルザスが虚空より舞い戻った！");
    EXPECT_NE(row_of(story, 12).find("あなたの神"), std::string::npos);
    EXPECT_NE(row_of(story, 16).find("ハーフオークであるあなたは"), std::string::npos);
    EXPECT_EQ(row_of(story, 19), std::string(25, ' ') + "[ 何かキーを押してください。]");

    EXPECT_EQ(player.sex, 1);
    EXPECT_EQ(player.race, 5);
    EXPECT_EQ(player.class_, 1);
    EXPECT_EQ(player.realm1, 2);
    EXPECT_EQ(player.realm2, 0);
    EXPECT_EQ(player.hit_die, 10);
    for (int s = 0; s < stat_count; ++s) EXPECT_GE(player.stat_max[s], autoroller_minimums[1][s]) << s;
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(game_turn, 1u);
    EXPECT_EQ(std::string(player_name), "ミナ");
    EXPECT_EQ(std::string(player_base_name), "ミナ");
    EXPECT_EQ(std::string(savefile_path), std::string(save_dir) + "/ミナ");
    EXPECT_EQ(std::string(player_history[0]).substr(0, 4), "名  ") << "the second character blanked";
    EXPECT_EQ(std::strlen(player_history[0]), 59u) << "kept as edited, 59 columns";

    // Quests 1 and 2 and the first three random quests, each after a unique near its level.
    EXPECT_EQ(quest_list[1].status, 1);
    EXPECT_EQ(quest_list[2].status, 1);
    EXPECT_EQ(taken_random_quests(), (std::vector<int>{40, 41, 42}));
    for (int q : {40, 41, 42}) {
        SCOPED_TRACE(q);
        const quest_record& quest = quest_list[q];
        EXPECT_EQ(quest.type, 7);
        EXPECT_TRUE(quest.flags & 0x04);
        EXPECT_EQ(quest.wanted_count, 1);
        ASSERT_GT(quest.race, 0);
        const race_info& target = race_info_array[quest.race];
        EXPECT_TRUE(race_has(target, race_unique));
        EXPECT_TRUE(race_has(target, race_questor));
        EXPECT_GE(target.level, quest.level);
        EXPECT_LE(target.level, quest.level + 4);
    }
    EXPECT_EQ(player.current_quest_index, 0);

    // What quick start will offer next time.
    EXPECT_EQ(quick_start_record.valid, 1);
    EXPECT_EQ(quick_start_record.quest_count, 3);
    EXPECT_EQ(quick_start_record.race, 5);
    EXPECT_EQ(0, std::memcmp(quick_start_record.stats, player.stat_max, sizeof player.stat_max));
    EXPECT_EQ(0, std::memcmp(quick_start_record.hp_rolls, player_hp_table, sizeof player_hp_table));

    EXPECT_EQ(subwindow_masks[1], window_messages);
    EXPECT_EQ(subwindow_masks[2], window_pack);
    EXPECT_EQ(message_text_by_age(2), std::string("===================="));
}

TEST_F(Birth, QuickStartMakesThePreviousCharacterAgainWithNewQuests) {
    headless_type(screen, whole_birth_keys);
    create_new_character();
    const player_record first = player;
    char first_history[history_line_count][history_line_size];
    std::memcpy(first_history, player_history, sizeof first_history);
    uint16_t first_table[player_hp_table_size];
    std::memcpy(first_table, player_hp_table, sizeof first_table);
    std::copy(shipped_quests.begin(), shipped_quests.end(), quest_list);
    std::copy(shipped_races.begin(), shipped_races.end(), race_info_array);

    screen->screens_at_waits.clear();
    headless_type(screen, "y ");
    create_new_character();
    EXPECT_EQ(headless_script_left(screen), 0u);
    const int offer = seen("クイック・スタートを使いますか？[y/n]");
    ASSERT_EQ(offer, 0);
    EXPECT_EQ(row_of(offer, 11), "     クイック・スタートを使うと以前と全く同じキャラクターで始められます。");
    EXPECT_EQ(quick_start_chosen, 1);
    EXPECT_EQ(player.sex, first.sex);
    EXPECT_EQ(player.race, first.race);
    EXPECT_EQ(player.class_, first.class_);
    EXPECT_EQ(player.realm1, first.realm1);
    EXPECT_EQ(player.patron, first.patron);
    EXPECT_EQ(player.exp_factor, first.exp_factor);
    EXPECT_EQ(player.hit_die, first.hit_die);
    EXPECT_EQ(player.gold, first.gold);
    EXPECT_EQ(player.age, first.age);
    EXPECT_EQ(0, std::memcmp(player.stat_max, first.stat_max, sizeof first.stat_max));
    EXPECT_EQ(0, std::memcmp(player.stat_cur, first.stat_max, sizeof first.stat_max));
    EXPECT_EQ(0, std::memcmp(player_hp_table, first_table, sizeof first_table));
    EXPECT_EQ(0, std::memcmp(player_history, first_history, sizeof first_history));
    EXPECT_EQ(std::string(player_name), "ミナ");
    EXPECT_EQ(player.hp, player.max_hp);
    EXPECT_EQ(taken_random_quests().size(), 3u) << "as many random quests, drawn anew";
    EXPECT_EQ(quest_list[1].status, 1);
    EXPECT_EQ(player_race_ptr, &player_race_table[first.race]);
}

TEST_F(Birth, SStartsThePassAgainFromAFreshRecord) {
    autoroller = 0;
    // A female Fenlet as far as the class menu; then again, a male Human Warrior.
    headless_type(screen, std::string("ad") + "S" + "ba" + "a" + "0\r" + "\r" + "\r" + "Ken\r" + "\r" + " ");
    create_new_character();
    EXPECT_EQ(headless_script_left(screen), 0u);
    const int first_sex = seen("性別を選んで下さい");
    const int second_sex = seen("性別を選んで下さい", first_sex + 1);
    ASSERT_GE(first_sex, 0);
    ASSERT_GT(second_sex, first_sex) << "the menus begin again";
    // The Fenlet's class menu: only Mage and Archer suit it.
    const int fenlet = seen("職業を選んで下さい");
    ASSERT_GT(fenlet, first_sex);
    ASSERT_LT(fenlet, second_sex);
    EXPECT_EQ(row_of(fenlet, 13), "  a)(戦士)           b)メイジ           c)(プリースト)     d)アーチャー");
    EXPECT_EQ(row_of(fenlet, 14), "  e)(パラディン)     f)(魔法戦士)       *)ランダム");
    EXPECT_EQ(row_of(second_sex, 4), "") << "the race line of the first pass is gone";

    EXPECT_EQ(player.sex, 1);
    EXPECT_EQ(player.race, 0);
    EXPECT_EQ(player.class_, 0);
    EXPECT_EQ(player.realm1, 0);
    EXPECT_EQ(std::string(player_name), "Ken");
    EXPECT_EQ(quest_list[1].status, 1);
    EXPECT_EQ(quest_list[2].status, 1);
    EXPECT_TRUE(taken_random_quests().empty()) << "no extra quests";
    EXPECT_EQ(quick_start_record.quest_count, 0);
}

TEST_F(Birth, TheSheetLineShowsAChoiceInLightBlueOnlyWithColour) {
    for (uint8_t colour : {1, 0}) {
        SCOPED_TRACE(colour);
        use_color = colour;
        term_clear_screen();
        headless_type(screen, "c");
        ASSERT_TRUE(choose_race());
        term_refresh();
        EXPECT_EQ(headless_row(screen, 4), " 種族        : エルフ");
        EXPECT_EQ(headless_cell_at(screen, 15, 4).attr, colour ? 14 : 1);
        EXPECT_EQ(headless_cell_at(screen, 1, 4).attr, 1);
    }
}

TEST_F(Birth, QEndsTheProgramFromAnyScreen) {
    for (const char* keys : {"Q", "aQ", "aaQ", "aaaQ\r"}) {
        SCOPED_TRACE(keys);
        EXPECT_EXIT(
            {
                headless_type(screen, keys);
                run_birth_choices();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(Birth, AQuestWithoutAnyTargetIsLeftUntaken) {
    set_up_new_quests(0);
    EXPECT_TRUE(taken_random_quests().empty());
    EXPECT_EQ(quest_list[1].status, 1);
    EXPECT_EQ(quest_list[2].status, 1);

    std::copy(shipped_quests.begin(), shipped_quests.end(), quest_list);
    for (int r = 1; r < race_info_count; ++r) race_info_array[r].flags1 &= ~race_unique.mask;
    set_up_new_quests(5);
    EXPECT_TRUE(taken_random_quests().empty()) << "no unique anywhere: the draws give up";
    EXPECT_EQ(quest_list[40].flags & 0x04, 0);
    EXPECT_EQ(quest_list[1].status, 1);
}

// The terminal's general hook, with a key pressed the first time the
// autoroller looks for one.
headless_window* stopping_window = nullptr;
term_general_hook_fn headless_hook = nullptr;
std::string screen_when_stopped;
int autoroller_polls = 0;

int press_key_at_first_poll(int code, int value) {
    if (code == hook_event && value == 0 && ++autoroller_polls == 1) {
        term_refresh();
        screen_when_stopped = headless_screen(stopping_window);
        term_push_key('x');
        return 0;
    }
    return headless_hook(code, value);
}

TEST_F(Birth, AKeyStopsTheAutorollerWithTheLastRollKept) {
    player.race = 0;
    player.class_ = 2; // a Priest: about one roll in 77000 meets every minimum
    set_player_row_pointers();
    stopping_window = screen;
    headless_hook = screen->term.general_hook;
    screen->term.general_hook = press_key_at_first_poll;
    autoroller_polls = 0;
    headless_type(screen, "\r");
    EXPECT_TRUE(roll_and_review_character());
    screen->term.general_hook = headless_hook;

    EXPECT_GE(autoroller_polls, 1);
    EXPECT_NE(screen_when_stopped.find("最小値  成功率     現在値"), std::string::npos) << screen_when_stopped;
    EXPECT_NE(screen_when_stopped.find("回数 :       5431"), std::string::npos) << screen_when_stopped;
    EXPECT_NE(screen_when_stopped.find("(ESCで停止)"), std::string::npos);
    // The minimums shown are the class's moved by the race's and class's
    // adjustments, over the label's last column: a Priest's 16 strength less
    // 1 is 15, its 16 wisdom 3 steps up is 18/10.
    EXPECT_NE(screen_when_stopped.find("腕力     15"), std::string::npos);
    EXPECT_NE(screen_when_stopped.find("賢さ  18/10"), std::string::npos);
    const int32_t* minimums = autoroller_minimums[2];
    bool all_met = true;
    for (int s = 0; s < stat_count; ++s) all_met = all_met && player.stat_max[s] >= minimums[s];
    EXPECT_FALSE(all_met) << "the roll kept is the one the key stopped at";
    EXPECT_EQ(player.hp, player.max_hp);
}

} // namespace
