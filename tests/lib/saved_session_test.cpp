// Play, save, quit, open: a character made through File -> New is saved and
// the program quits; its file opened again continues the same game, on the
// same level and grid at the same turn with the same screen, and every
// opening of the file goes on with the same random sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/paths.h"
#include "foundation/random.h"
#include "game/game_state.h"
#include "lib/session_child.h"
#include "monsters/monster_list.h"
#include "objects/object_list.h"
#include "persist/save_state.h"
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

    // A program that opens a save starts with no level in memory; the
    // children inherit this one's, left by other tests.
    clear_level_objects();
    clear_monster_list();
    clear_cave_grids();
    std::strcpy(savefile_path, save.c_str());
    session_new_game = 0;
    commands_seen = 0;
    ASSERT_TRUE(run_session_child(opened_game_keys, 0, 1700000600, 120, &counters, &opened, &why)) << why;
    commands_seen = 0;
    ASSERT_TRUE(run_session_child(opened_game_keys, 0, 1700000700, 120, &counters, &again, &why)) << why;
    session_new_game = 1;
    savefile_path[0] = savefile_name[0] = '\0';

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

} // namespace
