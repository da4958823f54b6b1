// The small information commands: the note, the clock and its time files,
// the level feeling.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "persist/play_record.h"
#include "player/player_record.h"
#include "screens/information_commands.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/level_state.h"

namespace {

// Points the user and file folders into a temporary tree and starts each test with a blank player
// and an empty message log. The log is cleared again at the end so that no message reaches a later
// test.
struct InformationCommands : testing::Test {
    headless_scope screen{80, 24};
    temp_tree tree;
    saved_globals kept{game_under_way, take_notes, player, game_turn, file_dir, user_dir,
                       current_depth, quest_list, quest_count, player_name, message_on_top_line};

    void SetUp() override {
        tree.use_folder(user_dir, "user");
        tree.use_folder(file_dir, "file");
        game_under_way = 1;
        player = player_record{};
        clear_message_log();
    }
    void TearDown() override { clear_message_log(); }

    // Age 0 is the newest message, so counting the age down to 0 gives the messages in the order
    // they were logged.
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (int age = message_log_count() - 1; age >= 0; --age) out.push_back(message_text_by_age(age));
        return out;
    }
    // Reads the file afresh at each call, so a test can take the text before and after a command
    // and compare the two.
    std::string play_record() const {
        char path[1024];
        play_record_path(path, sizeof path);
        return read_whole_file(path);
    }
};

TEST_F(InformationCommands, ANoteIsShownAndWithTakeNotesWrittenToThePlayRecord) {
    struct case_row {
        const char* keys;
        bool notes;
        const char* shown; // "" none
        bool recorded;
    };
    // A note is shown whether or not take_notes is set, but recorded only when it is. An empty
    // line, a line starting with a blank and an Escape all count as no note: nothing is shown and
    // nothing written.
    const case_row rows[] = {
        {"went down\r", true, "メモ: went down", true},
        {"only shown\r", false, "メモ: only shown", false},
        {" leading blank\r", true, "", false},
        {"\r", true, "", false},
        {"cancelled\x1b", true, "", false},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.keys);
        clear_message_log();
        message_on_top_line = 0; // the last row's note has been read
        take_notes = row.notes;
        const std::string before = play_record();
        headless_type(screen, row.keys);
        write_note_command();
        const std::vector<std::string> shown = messages();
        if (row.shown[0]) EXPECT_EQ(shown, std::vector<std::string>{row.shown});
        else EXPECT_TRUE(shown.empty());
        const std::string after = play_record();
        // The record grows at its end, so only the text past the old length is searched. The words
        // are fixed, so another recorded row would need its own text here.
        if (row.recorded) EXPECT_NE(after.substr(before.size()).find("went down"), std::string::npos) << after;
        else EXPECT_EQ(after, before);
    }
}

// The game turn at which the clock reads hour:minute of day 1 (from 6:00) or 2.
uint32_t turn_at(int hour, int minute) {
    // A day is 100000 turns and turn 0 is 6:00; a minute is 100000 / 1440 turns.
    const int64_t minutes = (hour * 60 + minute - 6 * 60 + 1440) % 1440;
    // Adding 1439 rounds up to the first turn within the wanted minute. For 0:05, minutes is 1085
    // and 108500000 / 1440 is 75347.2, giving 75348; turn 75347 would still be in 0:04.
    return static_cast<uint32_t>((minutes * 100000 + 1439) / 1440);
}

TEST_F(InformationCommands, TheClockReadsTwelveHoursWithAmAndPm) {
    struct case_row {
        int hour, minute;
        const char* text;
    };
    // Hour 0 reads as 12 AM and hour 12 as 12 PM. The day changes at midnight and not after a full
    // 100000 turns: 0:05 is turn 75348, yet already day 2.
    const case_row rows[] = {
        {6, 0, "1 日目,時刻は6:00 AMです。"},
        {0, 5, "2 日目,時刻は12:05 AMです。"}, // past midnight: the second day
        {12, 0, "1 日目,時刻は12:00 PMです。"},
        {13, 30, "1 日目,時刻は1:30 PMです。"},
        {23, 59, "1 日目,時刻は11:59 PMです。"},
        {11, 59, "1 日目,時刻は11:59 AMです。"},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.text);
        clear_message_log();
        game_turn = turn_at(row.hour, row.minute);
        tell_time_of_day(); // no time files: the clock alone
        EXPECT_EQ(messages(), std::vector<std::string>{row.text});
    }
}

TEST_F(InformationCommands, TheTimeFilesGiveALineOfTheHourAndTheOddFileWhileHallucinating) {
    // Both files span the whole day, so some line fits at each hour and the line shown tells which
    // file was read.
    tree.write("file/timenorm_j.txt", "S:0000\nE:2359\nD:ふつうの時刻\n");
    tree.write("file/timefun_j.txt", "S:0000\nE:2359\nD:おかしな時刻\n");
    game_turn = turn_at(9, 0);
    player.timed_image = 5;
    // While hallucinating the odd file must come up every time, so one lucky draw is not enough to
    // pass.
    for (int i = 0; i < 5; ++i) {
        clear_message_log();
        tell_time_of_day();
        EXPECT_EQ(messages(), (std::vector<std::string>{"1 日目,時刻は9:00 AMです。", "おかしな時刻"}));
    }
    player.timed_image = 0;
    int plain = 0;
    // At nine in ten, about 45 of the 50 lines are ordinary. The upper bound asks for at least one
    // line from the odd file.
    for (int i = 0; i < 50; ++i) {
        clear_message_log();
        tell_time_of_day();
        ASSERT_EQ(messages().size(), 2u);
        plain += messages()[1] == "ふつうの時刻";
    }
    EXPECT_GT(plain, 30) << "nine times in ten the ordinary file";
    EXPECT_LT(plain, 50);
}

TEST_F(InformationCommands, SpansOfTheTimeFile) {
    // An S line without an E line covers its own hour: "noon" fits at 1200 and 1259 but not at
    // 1300. With an E line both ends count, so 1300 and 1500 are "afternoon" and 1501 is not. A
    // span that ends before it starts, 2300 to 2200, fits nowhere. Lines of an unknown kind or
    // without the colon are passed over.
    const std::string file =
        "# comment\n"
        "S:1200\n"
        "D:noon\n"
        "X:not a kind\n"
        "Dnot a line\n"
        "S:1300\n"
        "E:1500\n"
        "D:afternoon\n"
        "\n"
        "S:2300\n"
        "E:2200\n"
        "D:never\n";
    const std::string path = tree.write("file/spans.txt", file);
    struct case_row {
        int clock;
        const char* want; // the only line that can be chosen; "" none
    };
    const case_row rows[] = {
        {1100, ""}, {1200, "noon"}, {1259, "noon"}, {1300, "afternoon"}, {1500, "afternoon"}, {1501, ""}, {2330, ""},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.clock);
        // Repeated in case the choice varies between calls; the file is opened anew each time so
        // that reading starts at its first line.
        for (int i = 0; i < 5; ++i) {
            FILE* stream = std::fopen(path.c_str(), "r");
            ASSERT_TRUE(stream);
            // A text set beforehand shows that the buffer is left as it was when no line fits.
            char chosen[64] = "変な時刻だ。";
            const bool found = pick_time_of_day_line(stream, row.clock, chosen, sizeof chosen);
            std::fclose(stream);
            EXPECT_EQ(found, row.want[0] != '\0');
            EXPECT_EQ(std::string(chosen), row.want[0] ? row.want : "変な時刻だ。");
        }
    }
    // Before any S line a D line counts at every hour.
    const std::string any = tree.write("file/any.txt", "D:any hour\n");
    FILE* stream = std::fopen(any.c_str(), "r");
    ASSERT_TRUE(stream);
    char chosen[64] = "";
    EXPECT_TRUE(pick_time_of_day_line(stream, 317, chosen, sizeof chosen));
    std::fclose(stream);
    EXPECT_STREQ(chosen, "any hour");
}

TEST_F(InformationCommands, TheFeelingOfQuestLevelsTownsAndTheWilderness) {
    // Static because quest_list still points at the array after the test body returns, until the
    // fixture is torn down.
    static quest_record quests[3];
    // A static array keeps its values, so the two quests are reset here. Slot 0 is left alone:
    // index 0 means no quest, and quest_count counts that slot too.
    quests[1] = quests[2] = quest_record{};
    quests[1].type = quest_type_kill;
    quests[2].type = quest_type_random;
    quest_list = quests;
    quest_count = 3;
    struct case_row {
        int quest, depth, town, feeling;
        const char* text;
    };
    // The rows fix the order of the checks: a quest that is not random comes before everything,
    // then a town, then depth 0 as wilderness, and only then the feeling itself. That is why
    // feeling 3 gives its own text in the second row alone. A feeling past the table reads like
    // feeling 0.
    const case_row rows[] = {
        {1, 5, 0, 3, "典型的なクエストのダンジョンのようだ。"},
        {2, 5, 0, 3, "この階はとても危険なようだ。"}, // a random quest is an ordinary level
        {0, 0, 1, 3, "典型的な町のようだ。"},
        {0, 0, 0, 3, "典型的な荒野のようだ。"},
        {0, 7, 0, 10, "なんて退屈なところだ..."},
        {0, 7, 0, 0, "この階の雰囲気を感じとれなかった..."},
        {0, 7, 0, 200, "この階の雰囲気を感じとれなかった..."}, // out of the table
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.text);
        clear_message_log();
        player.current_quest_index = static_cast<int16_t>(row.quest);
        current_depth = static_cast<int16_t>(row.depth);
        player.current_town_index = static_cast<int16_t>(row.town);
        player.level_feeling = static_cast<uint8_t>(row.feeling);
        level_feeling_command();
        EXPECT_EQ(messages(), std::vector<std::string>{row.text});
    }
}

} // namespace
