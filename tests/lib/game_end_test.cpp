// The end of a game over the shipped data: the 'Q' command's confirmations,
// the tombstone's lines for a suicide, a death in the dungeon and a retired
// winner with its crown, the after-death screens and where ESC ends them,
// and finish_game's last save, play-record line and score entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "data/info_records.h"
#include "data/towns.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "lib/started_lib.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/character_save.h"
#include "persist/game_end.h"
#include "persist/save_state.h"
#include "persist/score_file.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/temp_tree.h"
#include "world/level_state.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folders, character and key script. Members are built before SetUp runs,
// so kept and messages take their copies before anything is changed, and they are destroyed in
// reverse order, which leaves the temporary tree until last.
class GameEnd : public testing::Test {
protected:
    temp_tree tree;
    saved_globals kept{savefile_path, savefile_name, take_notes, munchkin_death, current_depth, screen_borrowed,
                       playing_flag, user_dir};
    saved_messages messages;
    // The window belongs to the shared library start and outlives the test, which is why SetUp has
    // to empty its script and its recorded screens.
    headless_window* screen = started_lib::get().screen->w;

    void SetUp() override {
        started_lib::get().take_messages();
        tree.make_folder("save");
        // Sends the play record into the temporary tree, where play_record looks for it.
        tree.use_folder(user_dir, "user");
        std::strcpy(savefile_path, tree.path("save/最期").c_str());
        std::strcpy(savefile_name, "最期");
        // The wipe comes before the assignments below, which it would otherwise undo.
        wipe_player_record();
        set_player_row_pointers();
        std::strcpy(player_name, "最期");
        player.level = player.max_level = 12;
        player.exp = player.max_exp = 3000;
        player.gold = 500;
        player.max_hp = player.hp = 80;
        player.current_town_index = 1;
        current_depth = 0;
        winner_flag = 0;
        dead_flag = 0;
        not_scoring_flags = 0;
        game_turn = 20000;
        take_notes = 1;
        munchkin_death = 0;
        screen_borrowed = 0;
        // Keys left by an earlier test would be read as answers to this one's prompts, and old
        // screens would shift the indexes and counts that the tests check.
        screen->script.clear();
        screen->script_pos = 0;
        screen->screens_at_waits.clear();
        player.skip_more_prompts = 0;
        message_on_top_line = 0;
        // Empties the score file, so that the first record in it, or its size of zero, can only
        // come from the current test.
        std::ofstream(fs::path(apex_dir) / "scores.raw", std::ios::trunc);
    }
    void TearDown() override {
        screen_borrowed = 0;
        // Done here as well because a failed assertion can end a test while the file is still
        // open.
        close_score_file();
    }

    void type(const std::string& keys) { headless_type(screen, keys); }

    std::string row(int y) {
        // Drawn text reaches the headless window only on a refresh, so reading a row without one
        // could give an older screen.
        term_refresh();
        return headless_row(screen, y);
    }

    std::string play_record() { return read_whole_file(tree.path("user/playrecord-最期.txt")); }
};

TEST_F(GameEnd, TheQCommandAsksBeforeTheCharacterDies) {
    struct row {
        int16_t winner;
        uint16_t not_scoring;
        const char* keys;
        bool dies;
    };
    // An ordinary character needs both 'y' and '@', and any other second key calls it off. A
    // winner, or a character with a not-scoring flag, is done after 'y' alone.
    const row rows[] = {
        {0, 0, "y@", true},       {0, 0, "yx", false}, {0, 0, "n", false},
        {0, 0x1000, "y", true},   // a character that cannot score is not asked for '@'
        {1, 0, "y", true},        {1, 0, "n", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        winner_flag = r.winner;
        not_scoring_flags = r.not_scoring;
        dead_flag = 0;
        playing_flag = 1;
        // A known starting cause lets the refused cases show that the cause of death was left
        // alone.
        set_died_from("(元気に生きている)", false);
        // Drops what the previous row typed, so an unread key cannot answer this row's prompt.
        screen->script.clear();
        screen->script_pos = 0;
        type(r.keys);
        retire_or_suicide_command();
        EXPECT_EQ(dead_flag, r.dies ? 1 : 0);
        EXPECT_EQ(playing_flag, r.dies ? 0 : 1);
        EXPECT_STREQ(died_from, r.dies ? "途中終了" : "(元気に生きている)");
    }
}

TEST_F(GameEnd, TheTombstoneTellsHowTheCharacterEnded) {
    set_died_from("途中終了", false);
    draw_tombstone();
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(row(0).rfind("さようなら、最期!", 0), 0u);
    // The cause set above is not printed as it stands: the stone shows it as a suicide.
    EXPECT_NE(row(14).find("<自殺>"), std::string::npos);
    EXPECT_NE(row(15).find("町で死んだ"), std::string::npos);
    EXPECT_NE(row(11).find("レベル: 12"), std::string::npos);
    EXPECT_NE(row(12).find("経験値: 3000"), std::string::npos);
    EXPECT_NE(row(13).find("所持金: 500"), std::string::npos);
    // The field starts at column 11 and is 31 wide: 3 spaces, the 24 characters of the date and 4
    // spaces.
    EXPECT_TRUE(std::regex_match(row(17).substr(11, 31),
                                 std::regex("   [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}    ")))
        << "the date in 24 characters: " << row(17);

    set_died_from("灰色の狼", false);
    // With a depth above zero the line below the cause names the dungeon level in place of the
    // town.
    current_depth = 12;
    draw_tombstone();
    EXPECT_NE(row(14).find("灰色の狼"), std::string::npos);
    EXPECT_NE(row(15).find("に地下 12 階で殺された"), std::string::npos);
}

TEST_F(GameEnd, NamesAreCentredOnTheStone) {
    struct row {
        const char* name;
        size_t column;
    };
    // The left margin is half of the free space, rounded down. For 5 letters, 11 + (31 - 5) / 2 =
    // 24; for 6, 25 / 2 gives 12 and so column 23. Odd and even lengths are both here to pin the
    // rounding.
    for (const row& r : {row{"abcde", 24}, row{"abcdef", 23}, row{"abcd", 24}, row{"abcdefg", 23}}) {
        std::strcpy(player_name, r.name);
        draw_tombstone();
        // The local struct hides the fixture's method of the same name, so the call needs this.
        const std::string line = this->row(6);
        EXPECT_EQ(line.find(r.name), r.column) << r.name;
        // The field is always 31 columns: the stone's right edge stays put.
        EXPECT_EQ(line.substr(11 + 31), "  |") << r.name;
    }
}

TEST_F(GameEnd, AWinnerRetiresWithTheCrown) {
    winner_flag = 1;
    player.max_level = 40;
    // Drained experience, with level 12 against a maximum of 40, so that the checks can tell
    // restoring to the maximum from leaving the values alone.
    player.exp = 100;
    player.max_exp = 900000;
    current_depth = 30;
    type(" ");
    show_victory_crown();
    ASSERT_FALSE(screen->screens_at_waits.empty());
    // The crown is looked for in the screen recorded at the first key wait, since later drawing
    // may have replaced it in the window.
    const std::string& crown = screen->screens_at_waits[0];
    EXPECT_NE(crown.find("Victoria Aeterna!"), std::string::npos);
    EXPECT_NE(crown.find("偉大なるクイーン万歳！"), std::string::npos) << "the title of the female sex record";
    EXPECT_EQ(player.gold, 500 + 10000000);
    EXPECT_EQ(player.level, 40);
    EXPECT_EQ(player.exp, 900000);
    EXPECT_EQ(current_depth, 0);
    // This cause is what makes the tombstone below tell of a peaceful end, so the stone has to be
    // drawn after the crown.
    EXPECT_STREQ(died_from, "ripe");

    draw_tombstone();
    EXPECT_NE(row(8).find("偉大なる者"), std::string::npos);
    EXPECT_NE(row(14).find("引退後に天寿を全う"), std::string::npos);
    // Either character would give away one of the place lines that the other deaths get, for a
    // killing or for a death in town.
    EXPECT_EQ(row(15).find("殺"), std::string::npos) << "no place line";
    EXPECT_EQ(row(15).find("死"), std::string::npos);
}

TEST_F(GameEnd, EscapeAtTheDumpPromptSkipsTheLastLooks) {
    pack_objects[0] = object_record{};
    init_object_from_kind(&pack_objects[0], 1);
    // Starts from a partly identified object; the equality below then also shows that this mark is
    // gone afterwards, not just that the others were added.
    pack_objects[0].ident = ident_sensed;
    type("\x1b");
    after_death_screens();
    // One recorded wait means the single ESC ended the whole sequence.
    EXPECT_EQ(screen->screens_at_waits.size(), 1u) << "nothing after the name prompt";
    EXPECT_EQ(pack_objects[0].ident, ident_known | ident_full) << "everything carried is known";
    EXPECT_TRUE(kind_info_array[1].aware);
}

TEST_F(GameEnd, TheLastLooksGoThroughTheSheetAndTheHome) {
    // A reference into the global town list, which the fixture does not save, so the stock is
    // emptied again at the end.
    store_record& home = town_list[home_town].stores[store_home];
    home.stock_count = 0;
    for (int i = 0; i < 13; ++i) {
        home.stock[home.stock_count] = object_record{};
        // The increment happens in the second use, so the slot cleared above is the one filled,
        // and the count grows by one each round.
        init_object_from_kind(&home.stock[home.stock_count++], 1);
    }
    // With nothing carried or worn, the keys typed below are left for the sheet and the home.
    pack_count = 0;
    equipment_count = 0;
    // A refused name, then none, the sheet, two home pages.
    type("../x\r \r \r \r \r");
    after_death_screens();
    bool told = false, sheet = false, second_home_page = false;
    // All recorded screens are searched, so the test does not depend on which wait shows which
    // page.
    for (const std::string& s : screen->screens_at_waits) {
        told = told || s.find("使えません") != std::string::npos;
        sheet = sheet || s.find("何かキーを押すとさらに情報が続きます") != std::string::npos;
        second_home_page = second_home_page || s.find("我が家に置いてあったアイテム ( 2 ページ)") != std::string::npos;
    }
    EXPECT_TRUE(told) << "a name that would leave the folder is refused";
    EXPECT_TRUE(sheet);
    EXPECT_TRUE(second_home_page) << "13 objects make two pages of 12";
    // The thirteenth object is the only one on the second page, so this shows that identifying
    // does not stop after the first.
    EXPECT_EQ(home.stock[12].ident & ident_known, ident_known);
    home.stock_count = 0;
}

TEST_F(GameEnd, ADeathIsSavedLoggedAndScored) {
    dead_flag = 1;
    set_died_from("灰色の狼", false);
    current_depth = 4;
    player.max_depth = 4;
    type(std::string(4, '\x1b'));
    finish_game();
    EXPECT_TRUE(fs::exists(savefile_path)) << "the dead character's file is written";
    EXPECT_NE(play_record().find(" : 灰色の狼 に殺された。\n"), std::string::npos) << play_record();
    std::ifstream scores(fs::path(apex_dir) / "scores.raw", std::ios::binary);
    char bytes[score_record_size];
    // Reading from the start is enough, because SetUp emptied the file and this death is its only
    // entry.
    ASSERT_TRUE(scores.read(bytes, sizeof bytes));
    score_record entry;
    ASSERT_TRUE(decode_score_record(reinterpret_cast<uint8_t*>(bytes), 0, &entry));
    EXPECT_STREQ(entry.name, "最期");
    EXPECT_STREQ(entry.cause, "灰色の狼");
    // The depth is stored as text, right-aligned in three characters.
    EXPECT_STREQ(entry.depth, "  4");
    EXPECT_EQ(score_file_handle, -1) << "closed at the end";

    player.hp = 80;
    // Success and character_loaded are separate answers: the dead character's file is read without
    // error, yet no living character comes from it.
    ASSERT_TRUE(load_character());
    EXPECT_EQ(character_loaded, 0) << "loading the file starts a new character";
}

TEST_F(GameEnd, ALivingCharacterIsSavedAndMayLookAtItsRank) {
    // The character is still alive here, as SetUp left dead_flag at 0.
    type("\r ");
    finish_game();
    EXPECT_TRUE(fs::exists(savefile_path));
    EXPECT_NE(play_record().find("\nSession end: "), std::string::npos);
    bool preview = false;
    for (const std::string& s : screen->screens_at_waits) preview = preview || s.find("まだ生きている") != std::string::npos;
    EXPECT_TRUE(preview);
    // Opening at the end makes the position equal to the file's size. A file that cannot be opened
    // gives -1, so it fails the check and does not pass as empty.
    std::ifstream scores(fs::path(apex_dir) / "scores.raw", std::ios::binary | std::ios::ate);
    EXPECT_EQ(scores.tellg(), 0) << "nothing is stored for a living character";
}

} // namespace
