// Play, save, quit, open: a character made through File -> New is saved and
// the program quits; its file opened again continues the same game, on the
// same level and grid at the same turn with the same screen, and every
// opening of the file goes on with the same random sequence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/game_state.h"
#include "lib/session_child.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "persist/character_save.h"
#include "persist/save_state.h"
#include "persist/save_stream.h"
#include "world/cave_grid.h"

namespace {

namespace fs = std::filesystem;

// Birth: a male Dwarf Warrior, no extra quest, the first roll, the background
// as rolled, the name Saver, the confirmation and the opening story's key.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Saver\r" + "\r" + " ";

// At the first command: a few steps, then save and quit (control-X); every
// other wait gets ESC. The random state at the first command goes into the
// counters.
int commands_seen = 0;
const std::string play_keys = "4444\x18";
int counters[8];

int keys_after(const std::string& before, int used) {
    if (used < static_cast<int>(before.size())) return static_cast<uint8_t>(before[used]);
    if (!awaiting_command) return 27;
    if (commands_seen == 0)
        for (int i = 0; i < 4; ++i) counters[i] = static_cast<int>(random_state[i]);
    if (commands_seen >= static_cast<int>(play_keys.size())) return 27;
    return static_cast<uint8_t>(play_keys[commands_seen++]);
}

int new_game_keys(int used) { return keys_after(birth_keys, used); }
int opened_game_keys(int used) {
    // Once opened the character is not walked further: it saves at once.
    if (awaiting_command && commands_seen < 4) commands_seen = 4;
    return keys_after("", used);
}

// Runs a session that opens the save, as a program started on it would: with
// no level in memory (the children inherit this one's, left by other tests)
// and the file's path set.
bool open_save_in_child(const fs::path& save, session_key_source keys, int64_t clock_second, session_report* report,
                        std::string* why) {
    clear_level_objects();
    clear_monster_list();
    clear_cave_grids();
    std::strcpy(savefile_path, save.c_str());
    session_new_game = 0;
    commands_seen = 0;
    const bool ran = run_session_child(keys, 0, clock_second, 120, &counters, report, why);
    session_new_game = 1;
    savefile_path[0] = savefile_name[0] = '\0';
    return ran;
}

TEST(SavedSession, AnOpenedGameGoesOnWhereItWasSaved) {
    started_lib::get();
    const fs::path save = fs::path(save_dir) / "Saver";
    fs::remove(save);
    savefile_path[0] = savefile_name[0] = '\0';

    session_report made{}, opened{}, again{};
    std::string why;
    commands_seen = 0;
    session_new_game = 1;
    ASSERT_TRUE(run_session_child(new_game_keys, 0, 1700000500, 120, &counters, &made, &why)) << why;
    EXPECT_EQ(made.ended, 1);
    EXPECT_STREQ(made.quit_text, "");
    ASSERT_TRUE(fs::exists(save)) << "the quit saved the character";
    EXPECT_NE(std::strstr(made.last_screen, "ゲームをセーブしています... 終了"), nullptr) << made.last_screen;

    ASSERT_TRUE(open_save_in_child(save, opened_game_keys, 1700000600, &opened, &why)) << why;
    ASSERT_TRUE(open_save_in_child(save, opened_game_keys, 1700000700, &again, &why)) << why;

    EXPECT_GT(made.game_turn, 0u);
    EXPECT_NE(made.counters[0], 0) << "the first command was seen";
    EXPECT_EQ(opened.depth, made.depth);
    EXPECT_EQ(opened.row, made.row);
    EXPECT_EQ(opened.column, made.column);
    EXPECT_EQ(opened.game_turn, made.game_turn);
    EXPECT_EQ(opened.dead, 0);
    EXPECT_STREQ(opened.last_screen, made.last_screen) << "the screen of the saved game comes back";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again.counters[i], opened.counters[i]) << "random word " << i;
    fs::remove(save);
}

// A first save killed while it writes its body: the writer's bytes reach
// the new copy a buffer at a time, and once two buffers are out the program
// is killed.
int new_copy_fd = -1;
size_t bytes_out = 0;
ssize_t write_then_die(void*, const char* data, size_t size) {
    const ssize_t n = write(new_copy_fd, data, size);
    bytes_out += size;
    if (bytes_out >= 8192) raise(SIGKILL);
    return n;
}
int kill_half_way(int step) {
    if (step == save_step_body) {
        new_copy_fd = fileno(save_stream);
        save_stream = fopencookie(nullptr, "wb", cookie_io_functions_t{nullptr, write_then_die, nullptr, nullptr});
        setvbuf(save_stream, nullptr, _IOFBF, 4096);
    }
    return save_step_go;
}

// Birth again after the loading lines: each "-続く-" gets Enter.
int birth_keys_used = 0;
int keys_after_loading_lines(int) {
    if (headless_row(session_child_detail::screen, 0).find("-続く-") != std::string::npos) return '\r';
    return keys_after(birth_keys, birth_keys_used++);
}

TEST(SavedSession, AFirstSaveKilledHalfWayLeavesTheNameFreeToPlay) {
    started_lib::get();
    const fs::path save = fs::path(save_dir) / "Saver";
    const fs::path new_copy = save.string() + ".new", set_aside = save.string() + ".bad";
    for (const fs::path& p : {save, new_copy, set_aside}) fs::remove(p);
    savefile_path[0] = savefile_name[0] = '\0';

    session_report made{}, opened{};
    std::string why;
    commands_seen = 0;
    session_new_game = 1;
    save_step_hook = kill_half_way;
    EXPECT_FALSE(run_session_child(new_game_keys, 0, 1700000500, 120, &counters, &made, &why));
    save_step_hook = nullptr;
    EXPECT_EQ(why, "the game crashed with signal 9");
    ASSERT_FALSE(fs::exists(save));
    ASSERT_TRUE(fs::exists(new_copy)) << "the killed save left its unfinished copy";
    const auto cut_size = fs::file_size(new_copy);
    EXPECT_EQ(cut_size, 8192u);

    // Opened as the session opens a save: the copy stands in for nothing, a
    // new character is made under the name, and its save goes through.
    birth_keys_used = 0;
    ASSERT_TRUE(open_save_in_child(save, keys_after_loading_lines, 1700000600, &opened, &why)) << why;
    EXPECT_EQ(opened.ended, 1);
    EXPECT_STREQ(opened.quit_text, "") << opened.last_screen;
    EXPECT_NE(std::strstr(opened.last_screen, "ゲームをセーブしています... 終了"), nullptr) << opened.last_screen;
    EXPECT_TRUE(fs::exists(save));
    EXPECT_FALSE(fs::exists(new_copy));
    ASSERT_TRUE(fs::exists(set_aside)) << "the unfinished copy is kept out of the way";
    EXPECT_EQ(fs::file_size(set_aside), cut_size);
    for (const fs::path& p : {save, set_aside}) fs::remove(p);
}

} // namespace
