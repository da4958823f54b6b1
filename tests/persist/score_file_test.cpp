// The score file: records in their order of points (the newer below an
// equal one, the 101st dropped), points beyond nine digits, broken records
// skipped with their offset, the refusals, the paged listing with its
// highlight and a living character's provisional line, and the record
// building's short lists kept on the screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/colour_codes.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "objects/pack.h"
#include "persist/score_file.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/level_state.h"

namespace {

// Keeps a score file in a temporary folder and checks it from three sides: the records on disk,
// the message log and the pages on a headless screen. Tests build records with stored_record, put
// them on disk unchecked with write_records or in order with score_insert, and read the names back
// past the open handle. Most tests must call open_score_file before they insert or list, with true
// where they insert. Pages and messages wait for keys, so these are typed ahead.
score_record stored_record(long points, const char* name, int race = 0, int class_ = 0, const char* cause = "オーク") {
    score_record r{};
    std::snprintf(r.version, sizeof r.version, "1.0.1");
    // Numbers are stored as right-aligned text, so 500 becomes six spaces and the digits.
    std::snprintf(r.points, sizeof r.points, "%9ld", points);
    std::snprintf(r.gold, sizeof r.gold, "%9d", 100);
    std::snprintf(r.turns, sizeof r.turns, "%9d", 5000);
    std::snprintf(r.date, sizeof r.date, "12/27/26");
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.user_id, sizeof r.user_id, "%7u", 0u);
    std::snprintf(r.sex, sizeof r.sex, "m");
    std::snprintf(r.race, sizeof r.race, "%2d", race);
    std::snprintf(r.class_, sizeof r.class_, "%2d", class_);
    std::snprintf(r.level, sizeof r.level, "%3d", 10);
    std::snprintf(r.depth, sizeof r.depth, "%3d", 5);
    std::snprintf(r.max_level, sizeof r.max_level, "%3d", 10);
    std::snprintf(r.max_depth, sizeof r.max_depth, "%3d", 5);
    std::snprintf(r.cause, sizeof r.cause, "%s", cause);
    return r;
}

class ScoreFile : public testing::Test {
protected:
    temp_tree tree;
    saved_globals kept{player,        game_turn,      current_depth, not_scoring_flags, winner_flag, dead_flag,
                       player_name,   died_from,      game_under_way, pack_objects,     preserve_mode,
                       stupid_monsters, ironman_downward, ironman_nightmare, ironman_velnokar, use_color};
    // The height matters: the brief lists put the player's own line on row 23, the last of 24.
    headless_scope screen{80, 24};

    void SetUp() override {
        tree.use_folder(apex_dir, "apex");
        // An empty file has to exist, since opening does not create one.
        tree.write("apex/scores.raw", "");
        player = player_record{};
        player.level = player.max_level = 10;
        pack_objects = nullptr;
        game_under_way = 1;
        use_color = 1;
        // Any of the refusing flags left set here would keep a test's character out of the file.
        not_scoring_flags = 0;
        winner_flag = 0;
        preserve_mode = stupid_monsters = ironman_downward = ironman_nightmare = ironman_velnokar = 0;
        clear_message_log();
    }
    // A failed ASSERT leaves the test body at once, so the handle is closed here rather than at
    // the end of the tests.
    void TearDown() override { close_score_file(); }

    std::string path() const { return tree.path("apex/scores.raw"); }

    void write_records(const std::vector<score_record>& records) {
        // Replaces the file without the sorting and checks of score_insert, which is how broken
        // records get in.
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        for (const score_record& r : records) {
            uint8_t bytes[score_record_size];
            encode_score_record(r, bytes);
            out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
    }

    std::vector<std::string> stored_names() {
        std::vector<std::string> names;
        std::ifstream in(path(), std::ios::binary);
        uint8_t bytes[score_record_size];
        // A cut last record fails to fill the buffer and ends the loop, and a record that does not
        // decode is left out of the names.
        while (in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
            score_record r;
            if (decode_score_record(bytes, 0, &r)) names.push_back(r.name);
        }
        return names;
    }

    // The log in one text: a long message is logged in pieces.
    std::string logged_text() {
        std::string all;
        for (const std::string& m : logged()) all += m;
        return all;
    }

    std::vector<std::string> logged() {
        std::vector<std::string> out;
        // Age 0 is the newest message, so counting down gives them in the order they were told.
        for (int age = message_log_count() - 1; age >= 0; --age) out.push_back(message_text_by_age(age));
        return out;
    }
};

TEST_F(ScoreFile, InsertionKeepsThePointsOrder) {
    ASSERT_TRUE(open_score_file(true));
    // The result is the place counted from 0, not the rank shown on the screen.
    EXPECT_EQ(score_insert(stored_record(500, "一番")), 0) << "an empty file takes the first entry at 0";
    EXPECT_EQ(score_insert(stored_record(900, "上")), 0);
    // The file holds 900 and 500 by now, so the second 500 lands at place 2.
    EXPECT_EQ(score_insert(stored_record(500, "同点")), 2) << "equal points go below the older entry";
    EXPECT_EQ(score_insert(stored_record(10, "下")), 3);
    EXPECT_EQ(stored_names(), (std::vector<std::string>{"上", "一番", "同点", "下"}));
    EXPECT_FALSE(std::ifstream(path() + ".new").good()) << "the new file was renamed into place";
}

TEST_F(ScoreFile, AFullFileDropsTheHundredAndFirst) {
    std::vector<score_record> full;
    // Points fall from 10000 for r0 to 9901 for r99, which leaves room above and below.
    for (int i = 0; i < score_record_limit; ++i) full.push_back(stored_record(10000 - i, ("r" + std::to_string(i)).c_str()));
    write_records(full);
    ASSERT_TRUE(open_score_file(true));
    // One point ranks under all hundred, yet the record is stored: it takes the last place and r99
    // goes.
    EXPECT_EQ(score_insert(stored_record(1, "最下位")), 99);
    std::vector<std::string> names = stored_names();
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names[98], "r98");
    EXPECT_EQ(names[99], "最下位") << "the former 100th entry is dropped";

    EXPECT_EQ(score_insert(stored_record(20000, "首位")), 0);
    names = stored_names();
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names[0], "首位");
    // The new first entry pushes the others down by one, so r98 moves from place 98 to 99 and the
    // entry with one point falls out.
    EXPECT_EQ(names[99], "r98");
}

TEST_F(ScoreFile, PointsAreWideAndStayInOrderBeyondNineDigits) {
    player.race = 0;
    player.max_depth = 39;
    player.max_exp = 99999999;
    ironman_downward = 1;
    ironman_nightmare = 1;
    // 130% of 100003899 passes 32 bits before the division.
    EXPECT_EQ(compute_final_score(), 260010136);

    player.gold = 2000000000;
    // Both values need ten digits, one more than the field holds.
    game_turn = 4000000000u;
    score_record big;
    build_score_record(&big, "12/27/26", "オーク");
    EXPECT_STREQ(big.points, "260010136");
    EXPECT_STREQ(big.gold, "999999999") << "stands at the largest nine-digit text, not cut to a smaller one";
    EXPECT_STREQ(big.turns, "999999999");

    ASSERT_TRUE(open_score_file(true));
    score_insert(stored_record(99999999, "八桁"));
    EXPECT_EQ(score_insert(big), 0) << "nine digits above eight";
}

TEST_F(ScoreFile, PercentFollowsTheOptions) {
    struct row {
        uint8_t preserve, stupid, velnokar, downward, nightmare;
        int64_t points; // for 1000 experience of a human, no depth
    };
    // Starting from 100%, preserve takes 10, stupid 20, and downward adds 10 and nightmare 20.
    // Downward also doubles the result: 1000 at 110% is 1100, then 2200. In the last row the
    // percents cancel out and only the doubling is left, hence 2000. Velnokar brings the stupid
    // row back to 1000.
    const row rows[] = {
        {0, 0, 0, 0, 0, 1000}, {1, 0, 0, 0, 0, 900}, {0, 1, 0, 0, 0, 800}, {0, 1, 1, 0, 0, 1000},
        {0, 0, 0, 1, 0, 2200}, {0, 0, 0, 0, 1, 1200}, {1, 1, 0, 1, 1, 2000},
    };
    player.race = 0;
    player.max_exp = 1000;
    for (const row& r : rows) {
        preserve_mode = r.preserve, stupid_monsters = r.stupid, ironman_velnokar = r.velnokar;
        ironman_downward = r.downward, ironman_nightmare = r.nightmare;
        EXPECT_EQ(compute_final_score(), r.points) << int(r.preserve) << int(r.stupid) << int(r.velnokar)
                                                   << int(r.downward) << int(r.nightmare);
    }
    player.race = 7; // 200% experience
    // Velnokar is already 0 from the last row.
    preserve_mode = stupid_monsters = ironman_downward = ironman_nightmare = 0;
    // The race's experience rate divides the points, so 1000 at 200% counts as 500.
    EXPECT_EQ(compute_final_score(), 500);
}

TEST_F(ScoreFile, BrokenRecordsAreSkippedWithTheirOffset) {
    score_record no_terminator = stored_record(800, "壊れ");
    // Fills the whole name so that no zero byte ends it, which makes the record undecodable.
    std::memset(no_terminator.name, 'x', sizeof no_terminator.name);
    // Race 9 is rejected while race 8 with class 5 passes, so the pair marks the edge of the valid
    // range.
    write_records({stored_record(900, "先頭"), no_terminator, stored_record(700, "遠い種族", 9),
                   stored_record(600, "最後", 8, 5)});
    ASSERT_TRUE(open_score_file(true));
    headless_type(screen, std::string(10, ' '));
    // Only readable records count for the place: 650 comes after 900 and before 600, so it is 1
    // although two broken records lie between.
    EXPECT_EQ(score_insert(stored_record(650, "新入り")), 1);
    const std::string told = logged_text();
    // Records are 128 bytes long, so the second starts at 128 and the third at 256.
    const std::string first = "スコア・ファイル " + path() + " の 128 バイト目の記録は壊れているので飛ばします。";
    const std::string second = "スコア・ファイル " + path() + " の 256 バイト目の記録は壊れているので飛ばします。";
    EXPECT_EQ(told, first + second);
    // Insertion writes the file anew, and the broken records are not carried over.
    EXPECT_EQ(stored_names(), (std::vector<std::string>{"先頭", "新入り", "最後"}));
}

TEST_F(ScoreFile, ACutLastRecordEndsTheFile) {
    write_records({stored_record(900, "一"), stored_record(800, "二")});
    // Leaves one whole record and 40 bytes of the second.
    ASSERT_EQ(truncate(path().c_str(), score_record_size + 40), 0);
    ASSERT_TRUE(open_score_file(true));
    EXPECT_EQ(score_slot_for(stored_record(850, "x")), 1);
    // With the second record intact, one point would have given place 2.
    EXPECT_EQ(score_slot_for(stored_record(1, "x")), 1) << "the short record counts as the end";
    // A cut record is passed over in silence, unlike a broken one.
    EXPECT_TRUE(logged().empty());
}

TEST_F(ScoreFile, RankTwelveShowsTheTopFiveThenItsNeighbours) {
    std::vector<score_record> records;
    for (int i = 0; i < 20; ++i) records.push_back(stored_record(2000 - i * 10, ("p" + std::to_string(i)).c_str()));
    write_records(records);
    ASSERT_TRUE(open_score_file(true));
    headless_type(screen, "   ");
    // The range is counted from 0 with its end left out, and 11 is the place of rank 12. The
    // second call covers places 9 to 17, ranks 10 to 18, at five to a page.
    show_score_pages(0, 5, 11, nullptr);
    show_score_pages(9, 18, 11, nullptr);
    ASSERT_EQ(screen->screens_at_waits.size(), 3u) << "a page of 5, then one of 5 and one of 4";
    const std::string& top = screen->screens_at_waits[0];
    EXPECT_NE(top.find("  1.     2000  p0という名の人間の戦士 (レベル 10)"), std::string::npos) << top;
    EXPECT_NE(top.find("  5."), std::string::npos);
    EXPECT_EQ(top.find("  6."), std::string::npos);
    // The heading with the first rank appears only on pages that do not start at the top.
    EXPECT_EQ(top.find("位以下"), std::string::npos);
    const std::string& second = screen->screens_at_waits[1];
    EXPECT_NE(second.find("( 10 位以下 )"), std::string::npos) << second;
    EXPECT_NE(second.find(" 12.     1890  p11"), std::string::npos) << second;
    EXPECT_NE(screen->screens_at_waits[2].find(" 18."), std::string::npos);
    // Rank 12 is the third entry of the second page, in yellow; the others white.
    show_score_pages(9, 18, 11, nullptr);
    // Entries stand four rows apart from row 2 on. Ranks 10 and 11 come first, so rank 12 is at
    // row 2 + 4 * 2 = 10.
    EXPECT_EQ(headless_cell_at(screen, 0, 2 + 4 * 2).attr, colour_yellow);
    EXPECT_EQ(headless_cell_at(screen, 0, 2).attr, colour_white);
}

TEST_F(ScoreFile, ThePreviewShowsTheLivingCharacterAtItsRank) {
    write_records({stored_record(9000, "一位"), stored_record(8000, "二位"), stored_record(10, "三位")});
    std::strcpy(player_name, "生者");
    // No maximum depth is set, so the score is the bare 5000 and falls between 8000 and 10.
    player.max_exp = 5000;
    player.race = 0;
    current_depth = 3;
    ASSERT_TRUE(open_score_file(false));
    headless_type(screen, " ");
    show_rank_preview();
    ASSERT_FALSE(screen->screens_at_waits.empty());
    const std::string& page = screen->screens_at_waits[0];
    EXPECT_NE(page.find("  3.     5000  生者という名の"), std::string::npos) << page;
    EXPECT_NE(page.find("まだ生きている (3階)"), std::string::npos);
    EXPECT_NE(page.find("日付:今日"), std::string::npos);
    EXPECT_NE(page.find("  4.       10  三位"), std::string::npos) << "the former third follows";
    // The character's own line is the third entry, hence row 10, and the stored record pushed down
    // by it stays white at row 14.
    EXPECT_EQ(headless_cell_at(screen, 0, 2 + 4 * 2).attr, colour_light_green);
    EXPECT_EQ(headless_cell_at(screen, 0, 2 + 4 * 3).attr, colour_white);
}

TEST_F(ScoreFile, DatesAndPlacesReadAsStored) {
    score_record old = stored_record(100, "古老", 1, 2, "ripe");
    // Two date forms are read: @ with year, month and day run together, and month/day/year with a
    // two-digit year, where 99 becomes 1999.
    std::strcpy(old.date, "@20260102");
    score_record town = stored_record(90, "町人", 0, 0, "野犬");
    // Depth 0 reads as the town. The maximum is shown only because it differs from the depth, and
    // the first record, with 5 in both, shows none.
    std::strcpy(town.depth, "  0");
    std::strcpy(town.max_depth, " 12");
    std::strcpy(town.date, "07/04/99");
    write_records({old, town});
    player.current_town_index = 1;
    ASSERT_TRUE(open_score_file(false));
    headless_type(screen, " ");
    // The place -1 matches no entry, so nothing is highlighted, and the end of 10 may exceed the
    // two records there are.
    show_score_pages(0, 10, -1, nullptr);
    const std::string& page = screen->screens_at_waits.at(0);
    EXPECT_NE(page.find("勝利の後に引退 (5階)"), std::string::npos) << page;
    EXPECT_NE(page.find("日付:2026-01-02"), std::string::npos);
    EXPECT_NE(page.find("野犬に町で殺された (最高12階)"), std::string::npos);
    EXPECT_NE(page.find("日付:1999/07/04"), std::string::npos);
    // The padding of the stored numbers is stripped for display.
    EXPECT_NE(page.find("(ユーザー:0, 日付:2026-01-02, 所持金:100, ターン:5000)"), std::string::npos);
}

TEST_F(ScoreFile, RefusalsLeaveTheFileAsItWas) {
    struct row {
        uint16_t flags;
        int16_t winner;
        const char* cause;
        const char* message; // null: stored
    };
    // The first three rows are refused for a flag and the next two for the text of the cause
    // alone, with no flag set.
    const row rows[] = {
        {0x0002, 0, "オーク", "ウィザード・モードではスコアが記録されません。"},
        {0x0020, 0, "オーク", "自動プレイモードではスコアが記録されません。"},
        {0x1000, 0, "オーク", "詐欺をやった人はスコアが記録されません。"},
        {0, 0, "強制終了", "強制終了のためスコアが記録されません。"},
        {0, 0, "途中終了", "途中終了のためスコアが記録されません。"},
        {0, 1, "ripe", nullptr},
        {0, 0, "オーク", nullptr},
    };
    // The rows share one file, so this is a running count: a refusal must leave it unchanged and a
    // stored row adds one.
    int stored = 0;
    for (const row& r : rows) {
        not_scoring_flags = r.flags;
        winner_flag = r.winner;
        std::strcpy(died_from, r.cause);
        clear_message_log();
        ASSERT_TRUE(open_score_file(true));
        headless_type(screen, std::string(8, ' '));
        // Returns 0 for refused and stored rows alike, so the message and the record count tell
        // them apart.
        EXPECT_EQ(record_final_score(), 0);
        const std::vector<std::string> messages = logged();
        if (r.message) {
            ASSERT_FALSE(messages.empty()) << r.cause;
            EXPECT_EQ(messages[0], r.message);
        } else {
            ++stored;
            EXPECT_TRUE(messages.empty()) << r.cause;
        }
        EXPECT_EQ(stored_names().size(), static_cast<size_t>(stored)) << r.cause;
        close_score_file();
    }
}

TEST_F(ScoreFile, NoFileIsToldByEveryListing) {
    unlink(path().c_str());
    EXPECT_FALSE(open_score_file(true));
    headless_type(screen, std::string(8, ' '));
    // record_final_score is wrapped because its result is dropped, and the plus turns the lambda
    // into a plain function pointer so that the list has one type.
    for (void (*listing)() : {+[] { record_final_score(); }, show_rank_preview, show_top_scores_brief}) {
        clear_message_log();
        listing();
        // The log was cleared just before, so the listing must tell this once and nothing else.
        EXPECT_EQ(logged(), std::vector<std::string>{"スコア・ファイルが使用できません。"});
    }
}

TEST_F(ScoreFile, TheBriefListsStayOnTheScreen) {
    std::vector<score_record> full;
    // All hundred records share the player's race, far more than the fifteen that the brief list
    // shows.
    for (int i = 0; i < score_record_limit; ++i) full.push_back(stored_record(10000 - i, "同族", 2));
    write_records(full);
    std::strcpy(player_name, "私");
    player.race = 2;
    player.level = 50;
    headless_type(screen, std::string(4, ' '));
    show_top_scores_brief();
    const std::string& brief = screen->screens_at_waits.at(0);
    EXPECT_NE(brief.find("    15) エルフの同族 (レベル 10)"), std::string::npos) << brief;
    EXPECT_EQ(brief.find("    16)"), std::string::npos);
    // The newline in front ties the text to the start of a row, apart from the numbered entries.
    EXPECT_NE(brief.find("\nあなた) エルフの私 (レベル 50)"), std::string::npos) << "on the last row";
    EXPECT_EQ(score_file_handle, -1) << "closed again";

    term_clear_screen();
    // Called with the file closed, so it opens the file itself. It is drawn into the terminal, and
    // the refresh after it makes the rows readable.
    show_best_of_race(2);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 5), "               最高のエルフ");
    EXPECT_EQ(headless_row(screen, 7), "     1) エルフの同族 (レベル 10)");
    EXPECT_EQ(headless_row(screen, 23), "あなた) エルフの私 (レベル 50)");
    term_clear_screen();
    // Neither the records nor the player are of race 3, so no entry rows are drawn.
    show_best_of_race(3);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 7), "") << "no record of that race";
    EXPECT_EQ(headless_row(screen, 8), "") << "another race's character is not listed";
}

} // namespace
