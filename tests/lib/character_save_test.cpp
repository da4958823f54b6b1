// Saving and loading a character over the shipped data: the same game comes
// back (level, character, random sequence); a save interrupted at any step,
// by a failure or by the program stopping there, leaves a file that loads as
// the last good game or the new one, never nothing; a missing file is a new
// character, a broken one is refused and left as it was, a dead one's file
// starts a new character that keeps its knowledge.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/quests.h"
#include "monsters/race_flags.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "lib/new_character_world.h"
#include "lib/saved_game.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "game/signal_handlers.h"
#include "persist/character_save.h"
#include "persist/save_blocks.h"
#include "persist/save_state.h"
#include "foundation/shared_flags.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A step of the writer to stop at, and how.
int interrupted_step = 0;
int interruption = save_step_go;
int interrupt_at(int step) { return step == interrupted_step ? interruption : save_step_go; }

class CharacterSave : public testing::Test {
protected:
    temp_tree tree;
    saved_globals kept{savefile_path, savefile_name, save_step_hook, character_loaded, earlier_character_count,
                       save_is_current, emergency_save_flag, quit_hook};
    saved_game game;
    std::string save;

    void SetUp() override {
        started_lib::get().take_messages();
        tree.make_folder("save");
        save = tree.path("save/冒険者");
        std::strcpy(savefile_path, save.c_str());
        std::strcpy(savefile_name, "冒険者");
        save_step_hook = nullptr;
        make_character("冒険者", 4321, 5);
    }
    void TearDown() override { save_step_hook = nullptr; }

    // A character on a generated level of the depth, its gold marking it.
    void make_character(const char* name, int32_t gold, int depth) {
        wipe_player_record();
        dead_flag = 0;
        set_race_limits_as_birth_does();
        read_quests_as_birth_does();
        // The random quests with the uniques birth gives them: a quest
        // without one has it drawn again on loading.
        for (int q = 40, race = 1; q <= 44 && q < quest_count; ++q, ++race) {
            while (race < race_info_count &&
                   (!race_has(race_info_array[race], race_unique) || race_has(race_info_array[race], race_questor)))
                ++race;
            if (quest_list[q].type == quest_type_random && race < race_info_count)
                quest_list[q].race = static_cast<int16_t>(race);
        }
        std::strcpy(player_name, name);
        player.level = player.max_level = 7;
        player.exp = player.max_exp = 700;
        player.max_hp = player.hp = 60;
        player.gold = gold;
        player.max_depth = static_cast<int16_t>(depth);
        current_depth = static_cast<int16_t>(depth);
        game_turn = 50000;
        lcg_mode = 0;
        seed_random(static_cast<uint32_t>(gold));
        clear_level_objects();
        clear_monster_list();
        generate_new_level();
    }

    // Loads as a new session would, after forgetting the game in memory.
    bool load_again() {
        wipe_player_record();
        clear_level_objects();
        clear_monster_list();
        clear_cave_grids();
        player_name[0] = '\0';
        current_depth = 0;
        character_loaded = 0;
        return load_character();
    }

    // A save the writer is interrupted in at the step.
    static bool save_interrupted(int step, int how) {
        interrupted_step = step;
        interruption = how;
        save_step_hook = interrupt_at;
        const bool saved = save_character();
        save_step_hook = nullptr;
        return saved;
    }

    // Each way of interrupting the writer at each of its steps, from an
    // empty save folder and a fresh character with 1111 gold.
    template <class Check>
    void for_each_interruption(Check check) {
        for (int how : {save_step_fail, save_step_abandon}) {
            for (int step = save_step_create; step <= save_step_count; ++step) {
                SCOPED_TRACE(testing::Message() << (how == save_step_fail ? "failing" : "stopping") << " at step "
                                                << step);
                for (const std::string& name : files_in(tree.path("save"))) fs::remove(tree.path("save/" + name));
                make_character("冒険者", 1111, 3);
                check(how, step);
            }
        }
    }

    std::string shown_messages() {
        std::string all;
        for (const std::string& m : started_lib::get().take_messages()) all += m;
        return all;
    }
};

TEST_F(CharacterSave, TheSameGameComesBack) {
    set_died_from("(セーブ)", false);
    ASSERT_TRUE(save_character());
    const int16_t row = player_row, col = player_col, height = level_height;
    const uint32_t turn = game_turn;

    make_character("他人", 99, 2);
    shown_messages();
    ASSERT_TRUE(load_again()) << shown_messages() << headless_screen(started_lib::get().screen->w);
    EXPECT_EQ(character_loaded, 1);
    EXPECT_STREQ(player_name, "冒険者");
    EXPECT_EQ(player.gold, 4321);
    EXPECT_EQ(current_depth, 5);
    EXPECT_EQ(game_turn, turn);
    EXPECT_EQ(player_row, row);
    EXPECT_EQ(player_col, col);
    EXPECT_EQ(level_height, height);
    EXPECT_STREQ(died_from, "(alive and well)");
    std::vector<uint32_t> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(random_below(1000000));
    // Loading draws fresh wilderness seeds from the loaded state before the
    // stored ones overwrite them, so the sequence the file gives is fixed
    // by the file: every load of it goes on the same way.
    make_character("他人", 99, 2);
    ASSERT_TRUE(load_again());
    std::vector<uint32_t> again;
    for (int i = 0; i < 8; ++i) again.push_back(random_below(1000000));
    EXPECT_EQ(again, draws) << "the random sequence comes from the file";
}

TEST_F(CharacterSave, SavingTwiceLeavesOnlyTheSaveFile) {
    ASSERT_TRUE(save_character());
    ASSERT_TRUE(save_character());
    EXPECT_EQ(files_in(tree.path("save")), std::vector<std::string>{"冒険者"});
    EXPECT_EQ(save_is_current, 1);
}

TEST_F(CharacterSave, PlayTimeGrowsByWholeSecondsAndNeverGoesBack) {
    play_time_seconds = 100;
    play_time_mark = static_cast<int64_t>(std::time(nullptr)) - 30;
    ASSERT_TRUE(save_character());
    EXPECT_GE(play_time_seconds, 130u);
    EXPECT_LE(play_time_seconds, 132u);
    const uint32_t before = play_time_seconds;
    play_time_mark = static_cast<int64_t>(std::time(nullptr)) + 3600; // the clock went back
    ASSERT_TRUE(save_character());
    EXPECT_EQ(play_time_seconds, before);
}

TEST_F(CharacterSave, AnInterruptedSaveLeavesTheLastGoodOne) {
    for_each_interruption([&](int how, int step) {
        save_step_hook = nullptr;
        ASSERT_TRUE(save_character());
        const std::string good = read_whole_file(save);

        player.gold = 2222;
        EXPECT_FALSE(save_interrupted(step, how));
        EXPECT_EQ(read_whole_file(save), good) << "the save file is untouched";
        if (how == save_step_fail && step < save_step_replace) {
            EXPECT_FALSE(fs::exists(save + ".new")) << "a failed new copy is removed";
        }

        ASSERT_TRUE(load_again());
        EXPECT_EQ(player.gold, 1111);
        EXPECT_EQ(character_loaded, 1);

        // The next save goes through and leaves the save file alone.
        player.gold = 3333;
        ASSERT_TRUE(save_character());
        EXPECT_EQ(files_in(tree.path("save")), std::vector<std::string>{"冒険者"});
        ASSERT_TRUE(load_again());
        EXPECT_EQ(player.gold, 3333);
    });
}

TEST_F(CharacterSave, AnInterruptedFirstSaveLeavesWhatWasDone) {
    for_each_interruption([&](int how, int step) {
        EXPECT_FALSE(save_interrupted(step, how));
        EXPECT_FALSE(fs::exists(save));
        shown_messages();
        // Stopped once the body is written, the copy is whole (the system
        // holds what was written); stopped while writing it, it is not.
        const bool whole_copy_left =
            step == save_step_replace || (how == save_step_abandon && step > save_step_body);
        const bool broken_copy_left = how == save_step_abandon && step == save_step_body;
        EXPECT_EQ(fs::exists(save + ".new"), whole_copy_left || broken_copy_left);

        const bool loaded = load_again();
        if (whole_copy_left) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(player.gold, 1111) << "the finished new copy stands in for the missing save";
            EXPECT_NE(shown_messages().find(".new"), std::string::npos);
            // It is never deleted while it is the only copy: the next save
            // takes it as the old save first.
            player.gold = 4444;
            EXPECT_FALSE(save_interrupted(save_step_create, save_step_fail));
            ASSERT_TRUE(fs::exists(save));
            ASSERT_TRUE(load_again());
            EXPECT_EQ(player.gold, 1111);
        } else if (broken_copy_left) {
            // The unfinished copy stands in for nothing: the character is
            // new, and the copy is kept out of the way.
            ASSERT_TRUE(loaded) << shown_messages();
            EXPECT_EQ(character_loaded, 0);
            EXPECT_FALSE(fs::exists(save + ".new"));
            EXPECT_TRUE(fs::exists(save + ".bad"));
        } else {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(character_loaded, 0) << "nothing was left: a new character";
        }
    });
}

// A first save killed while it wrote: the new copy holds the first part of
// the file and no save file is beside it.
// The bytes kept are counted from the start, or from the end when negative.
size_t cut_first_save_short(const std::string& save, long keep) {
    const std::string whole = read_whole_file(save);
    const size_t kept = keep >= 0 ? size_t(keep) : whole.size() - size_t(-keep);
    fs::remove(save);
    std::ofstream out(save + ".new", std::ios::binary | std::ios::trunc);
    out << whole.substr(0, kept);
    return kept;
}

TEST_F(CharacterSave, AnUnfinishedNewCopyNeverStandsInForTheSave) {
    // Nothing, less than the header, a buffer's worth, all but the sums, all
    // but the last byte.
    for (long cut : {0L, 3L, 4096L, -8L, -1L}) {
        SCOPED_TRACE(cut);
        for (const std::string& name : files_in(tree.path("save"))) fs::remove(tree.path("save/" + name));
        make_character("冒険者", 1111, 3);
        ASSERT_TRUE(save_character());
        const size_t keep = cut_first_save_short(save, cut);

        // Loading sets it aside, says so, and starts a new character.
        shown_messages();
        ASSERT_TRUE(load_again()) << shown_messages();
        EXPECT_EQ(character_loaded, 0);
        const std::string said = shown_messages();
        EXPECT_NE(said.find("途中までしか書かれていない"), std::string::npos) << said;
        EXPECT_EQ(files_in(tree.path("save")), std::vector<std::string>{"冒険者.bad"});
        EXPECT_EQ(read_whole_file(save + ".bad").size(), keep) << "kept as it was";

        // A save that finds one (a new character of the same name) never
        // takes it as the last good save, even when the save then fails.
        make_character("冒険者", 2222, 3);
        ASSERT_TRUE(save_character());
        cut_first_save_short(save, cut);
        EXPECT_FALSE(save_interrupted(save_step_create, save_step_fail));
        EXPECT_FALSE(fs::exists(save));
        EXPECT_FALSE(fs::exists(save + ".new"));
        ASSERT_TRUE(load_again());
        EXPECT_EQ(character_loaded, 0);
        EXPECT_EQ(files_in(tree.path("save")), std::vector<std::string>{"冒険者.bad"});
    }
}

TEST_F(CharacterSave, AMissingFileIsANewCharacter) {
    ASSERT_TRUE(load_again());
    EXPECT_EQ(character_loaded, 0);
    EXPECT_EQ(game_turn, 0u);
    savefile_path[0] = '\0';
    EXPECT_TRUE(load_again());
}

TEST_F(CharacterSave, ABrokenFileIsRefusedAndLeftAsItWas) {
    struct row {
        std::string bytes;
        const char* error;
    };
    ASSERT_TRUE(save_character());
    std::string whole = read_whole_file(save);
    std::string bad_sum = whole;
    bad_sum[bad_sum.size() - 1] = static_cast<char>(bad_sum.back() ^ 0x55);
    // A later version's file, whatever its body; the header is in neither sum.
    const auto of_version = [&](char major, char minor, char patch) {
        std::string file = whole;
        file[0] = major, file[1] = minor, file[2] = patch;
        return file;
    };
    const row rows[] = {
        {"abc", "エラー(セーブファイルを読めません。)がバージョン0.0.0 用セーブファイル読み込中に発生。"},
        {bad_sum, "エラー(セーブファイルを解析出来ません。)がバージョン1.0.1 用セーブファイル読み込中に発生。"},
        {of_version(1, 0, 2), "エラー(ファイルのバージョン 1.0.2 はこのプログラムの 1.0.1 より新しい)"
                              "がバージョン1.0.2 用セーブファイル読み込中に発生。"},
        {of_version(1, 1, 0), "ファイルのバージョン 1.1.0 はこのプログラムの 1.0.1 より新しい"},
        {of_version(2, 0, 0), "ファイルのバージョン 2.0.0 はこのプログラムの 1.0.1 より新しい"},
    };
    for (const row& r : rows) {
        {
            std::ofstream out(save, std::ios::binary | std::ios::trunc);
            out << r.bytes;
        }
        shown_messages();
        EXPECT_FALSE(load_again());
        EXPECT_NE(shown_messages().find(r.error), std::string::npos) << r.error;
        EXPECT_EQ(read_whole_file(save), r.bytes);
    }
}

TEST_F(CharacterSave, AnEarlierVersionsFileIsConverted) {
    ASSERT_TRUE(save_character());
    std::string file = read_whole_file(save);
    file[2] = 0; // 1.0.0
    {
        std::ofstream out(save, std::ios::binary | std::ios::trunc);
        out << file;
    }
    shown_messages();
    ASSERT_TRUE(load_again());
    EXPECT_EQ(player.gold, 4321);
    EXPECT_NE(shown_messages().find("バージョン 1.0.0 用のセーブ・ファイルを変換しました。"), std::string::npos);
}

// Every save writes "<save>.new" beside the file first: a name with no room
// for that can never be saved, and is refused when it is opened.
TEST_F(CharacterSave, ASaveNameLeavesRoomForItsCopies) {
    for (size_t length : {size_t(250), size_t(251), size_t(252), size_t(255)}) {
        SCOPED_TRACE(length);
        const std::string path = tree.path("save/" + std::string(length, 'n'));
        std::strcpy(savefile_path, path.c_str());
        long longest = 0;
        const bool fits = save_copies_fit(savefile_path, &longest);
        EXPECT_EQ(longest, 251);
        EXPECT_EQ(fits, length <= 251);
        EXPECT_EQ(save_character(), fits) << "the copies' names are what a save needs";
        if (fits) {
            EXPECT_TRUE(fs::exists(path));
            fs::remove(path);
        }
    }
    long longest = 0;
    std::string deep(savefile_path_size, 'd');
    EXPECT_FALSE(save_copies_fit(deep.c_str(), &longest)) << "a name far past the folder's limit";
    EXPECT_EQ(longest, 251);
}

TEST_F(CharacterSave, ADeadCharactersFileStartsANewOneWithItsKnowledge) {
    dead_flag = 1;
    set_died_from("オーク", false);
    earlier_character_count = 2;
    race_info_array[5].kills_all_lives = 17;
    ASSERT_TRUE(save_character());
    race_info_array[5].kills_all_lives = 0;
    ASSERT_TRUE(load_again());
    EXPECT_EQ(character_loaded, 0) << "a new character is made";
    EXPECT_EQ(dead_flag, 0);
    EXPECT_EQ(earlier_character_count, 3);
    EXPECT_EQ(race_info_array[5].kills_all_lives, 17) << "the monster lore is kept";
}

TEST_F(CharacterSave, TheSaveCommandTellsHowItWent) {
    headless_window* w = started_lib::get().screen->w;
    save_game_command(false);
    EXPECT_EQ(headless_row(w, 0), "ゲームをセーブしています... 終了");
    EXPECT_STREQ(died_from, "(元気に生きている)");
    ASSERT_TRUE(load_again());
    EXPECT_STREQ(died_from, "(alive and well)") << "the file kept (セーブ), loading says alive";

    fs::remove(save);
    save_step_hook = interrupt_at;
    interrupted_step = save_step_sync;
    interruption = save_step_fail;
    save_game_command(true);
    EXPECT_EQ(headless_row(w, 0), "ゲームをセーブしています... 失敗！");
    EXPECT_FALSE(fs::exists(save));
}

// A crash in the middle of a save: the fault's handler runs its emergency
// save over the unfinished one, which fails or not as the test asks.
bool crash_in_save_done = false;
int emergency_save_result = save_step_go;
int crash_while_writing(int step) {
    if (step == save_step_body && !crash_in_save_done) {
        crash_in_save_done = true;
        crash_signal_handler(SIGSEGV);
    }
    return crash_in_save_done && step == save_step_create ? emergency_save_result : save_step_go;
}

TEST_F(CharacterSave, ACrashDuringPlayLeavesALoadableSave) {
    ASSERT_TRUE(save_character());
    const std::string good = read_whole_file(save);
    player.gold = 2222;
    save_is_current = 0; // as the next wait for a key leaves it
    // The child ends without the program's own exit, which would take the
    // started lib tree with it.
    quit_hook = [](const char*) { std::_Exit(255); };
    EXPECT_EXIT(crash_signal_handler(SIGSEGV), testing::ExitedWithCode(255), "");
    ASSERT_TRUE(load_again());
    EXPECT_EQ(player.gold, 2222) << "the emergency save holds the game as it was";
    EXPECT_EQ(emergency_save_flag, 1);

    // A crash while a save is written: the emergency save replaces it, or,
    // when that fails too, the last good save stays.
    for (int result : {save_step_go, save_step_fail}) {
        make_character("冒険者", 1111, 3);
        ASSERT_TRUE(save_character());
        player.gold = 3333;
        save_is_current = 0;
        crash_in_save_done = false;
        emergency_save_result = result;
        EXPECT_EXIT(
            {
                save_step_hook = crash_while_writing;
                save_character();
            },
            testing::ExitedWithCode(255), "");
        ASSERT_TRUE(load_again());
        EXPECT_EQ(player.gold, result == save_step_go ? 3333 : 1111);
    }
}

} // namespace
