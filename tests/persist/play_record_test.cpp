// The play record: each event kind's line with its time and place, the
// session blocks with the realms of the birth line, lines cut at 254 bytes,
// one file per save file name, and no file at all for a name that would
// leave the user folder.
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <string>

#include "foundation/options.h"
#include "foundation/paths.h"
#include "persist/play_record.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/level_state.h"

namespace {

// Writes play events and session blocks into a temporary user folder and compares the text file
// that results. What is logged depends on globals as much as on arguments: the save file name
// picks the file, and the turn, depth, quest and realms shape the lines, so a test sets them
// before it logs. SetUp gives a fresh folder, day 1 and the surface. Logging appends, so within
// one test the record holds what was logged before.
class PlayRecord : public testing::Test {
protected:
    temp_tree tree;
    saved_globals kept{player, game_turn, current_depth, depth_in_feet, player_name, savefile_name};

    void SetUp() override {
        tree.use_folder(user_dir, "user");
        std::strcpy(savefile_name, "記録者");
        std::strcpy(player_name, "記録者");
        player = player_record{};
        current_depth = 0;
        depth_in_feet = 0;
        game_turn = 0;
    }

    // The default matches the savefile_name of SetUp, not player_name, although the two hold the
    // same text there.
    std::string record(const char* name = "記録者") const {
        return read_whole_file(tree.path(std::string("user/playrecord-") + name + ".txt"));
    }
};

TEST_F(PlayRecord, EachKindHasItsLine) {
    struct row {
        char kind;
        int16_t depth, quest;
        uint8_t feet;
        const char* text;
        const char* line;
    };
    // The quest row has depth 7 too, so a quest index must win over the depth. With feet on, depth
    // 5 reads 250 ft, 50 a level. The kinds W and space put the memo mark where others have time
    // and place, so the depth 5 of the W row leaves no trace.
    const row rows[] = {
        {'A', 0, 0, 0, "『光の剣』", "06:00     地上 : 『光の剣』 を発見。\n"},
        {'D', 3, 0, 0, "無視される", "1 日目\n"},
        {'L', 3, 0, 0, "12", "06:00     3 階 : レベル 12 に上がった。\n"},
        {'Q', 7, 5, 0, "『盗賊の洞窟』", "06:00 クエスト : クエスト『盗賊の洞窟』を達成。\n"},
        {'U', 5, 0, 1, "鉄の王", "06:00   250 ft : 鉄の王 を撃破。\n"},
        {'W', 5, 0, 0, "詐欺モード", "      [ メモ ] : 詐欺モード によりスコアが残せなくなった。\n"},
        {'d', 12, 0, 0, "巨大な蛇", "06:00    12 階 : 巨大な蛇 に殺された。\n"},
        {'r', 0, 0, 0, "剣を授かった。", "06:00     地上 : パトロンの報酬で、剣を授かった。\n"},
        {' ', 0, 0, 0, "ここで休む。", "      [ メモ ] : ここで休む。\n"},
    };
    std::string expected;
    for (const row& r : rows) {
        current_depth = r.depth;
        player.current_quest_index = r.quest;
        depth_in_feet = r.feet;
        log_play_event(r.text, r.kind);
        expected += r.line;
    }
    // One comparison after the loop also proves that lines are appended in order with nothing
    // between them.
    EXPECT_EQ(record(), expected);
}

TEST_F(PlayRecord, TheDayAndTimeComeFromTheGameTurn) {
    // A day is 100000 turns and turn 0 is 06:00, so 12500 turns are an eighth of a day, three
    // hours, and give 09:00.
    game_turn = 100000 + 12500; // day 2, three hours on
    log_play_event(nullptr, 'D');
    log_play_event("5", 'L');
    EXPECT_EQ(record(), "2 日目\n09:00     地上 : レベル 5 に上がった。\n");
}

TEST_F(PlayRecord, TheBirthBlockNamesTheRealms) {
    const std::string rule(48, '=');
    struct row {
        uint8_t realm1, realm2;
        const char* shown;
    };
    // A realm of 0 is left out: {1, 0} shows one name in brackets and {0, 0} no brackets at all.
    const row rows[] = {{0, 0, "人間の戦士 記録者"}, {1, 0, "人間の戦士(生命) 記録者"}, {1, 4, "人間の戦士(生命 & 呪術) 記録者"}};
    for (const row& r : rows) {
        // Without this the block of the row before would still open the file and the check at
        // offset 0 would fail.
        std::remove(tree.path("user/playrecord-記録者.txt").c_str());
        player.realm1 = r.realm1;
        player.realm2 = r.realm2;
        log_session_event(1);
        const std::string text = record();
        // rfind with position 0 tries the start of the text alone, so this is a prefix check.
        ASSERT_EQ(text.rfind("\n" + rule + "\n" + r.shown + "\n", 0), 0u) << text;
        EXPECT_NE(text.find("に生まれる\n" + rule + "\n\n1 日目\n"), std::string::npos) << text;
    }
}

TEST_F(PlayRecord, SessionLinesCarryTheDate) {
    char date[64];
    play_record_date(date, sizeof date);
    // The clock is not fixed, so only the length in bytes is compared with a sample.
    ASSERT_EQ(std::strlen(date), std::strlen("2026年12月27日 02:00:00"));
    log_session_event(3);
    log_session_event(5);
    log_session_event(9);
    const std::string text = record();
    // Kind 3 was logged first, so its line, leading newline included, must open the file.
    EXPECT_EQ(text.find("\nSession end: "), 0u);
    EXPECT_NE(text.find("\nSession aborted: "), std::string::npos);
    log_session_event(4);
    EXPECT_NE(record().find(std::string(48, '=') + "\nNew session start: "), std::string::npos);
    log_session_event(2);
    // The text stops at the opening bracket because what follows varies with the clock.
    EXPECT_NE(record().find("記録者 は冥王『ゴルザス』を倒した。\n偉大なる記録者に栄光あれ！ ("),
              std::string::npos);
}

TEST_F(PlayRecord, LinesAreCutAt254Bytes) {
    const std::string note(400, 'n');
    log_play_event(note.c_str(), ' ');
    // The size is that of the whole file, so the memo mark before the note counts within the 254.
    EXPECT_EQ(record().size(), 254u);
}

TEST_F(PlayRecord, TheSaveFileNameChoosesTheFile) {
    log_play_event("一人目", ' ');
    std::strcpy(player_name, "別人");
    log_play_event("二人目", ' ');
    EXPECT_EQ(record(), "      [ メモ ] : 一人目\n      [ メモ ] : 二人目\n") << "one file for one save file name";

    // Forty bytes of the name at most.
    std::strcpy(savefile_name, "0123456789012345678901234567890123456789ABC");
    log_play_event("長い", ' ');
    // The name has 43 bytes, so the file is found under the forty digits without ABC.
    EXPECT_FALSE(record("0123456789012345678901234567890123456789").empty());
}

TEST_F(PlayRecord, ANameThatLeavesTheFolderWritesNothing) {
    for (const char* name : {"../x", "a/b", "a:b", "a\\b"}) {
        std::strcpy(savefile_name, name);
        char path[1024];
        play_record_path(path, sizeof path);
        // An empty path is the refusal, and the append then returns 0 where a written record
        // returns 1.
        EXPECT_STREQ(path, "") << name;
        EXPECT_EQ(append_play_record("x"), 0) << name;
    }
    std::strcpy(savefile_name, "ソ");
    EXPECT_EQ(append_play_record("x"), 1) << "a double-byte character whose second byte is a backslash";
    std::strcpy(savefile_name, "..");
    EXPECT_EQ(append_play_record("x"), 1);
    // The file is playrecord-...txt, an ordinary name. Its text is exactly x, so the append adds
    // no line end of its own.
    EXPECT_EQ(record(".."), "x") << "dots within the file's own name stay in the folder";
}

} // namespace
