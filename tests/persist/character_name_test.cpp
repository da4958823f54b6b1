// The character's name: the file base name made from it, the save path it
// sets, the auto-pickup rules reloaded when a running character's base name
// changes, and the two name prompts with scripted keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopick/pickup_rules.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "persist/character_name.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"

namespace {

// Drives the making of a file base name and a save path from the character's name. A test puts
// bytes in the global player_name, directly or by keys typed at a prompt, lets
// validate_player_name or the prompt work on them, and reads the outcome back from
// player_base_name, savefile_path and savefile_name. Those globals carry over from one call to the
// next inside a test, so the order of the steps decides what is derived anew and what is kept.
struct CharacterName : ::testing::Test {
    saved_globals kept{player_name, player_base_name, savefile_path, savefile_name, game_under_way, save_dir,
                       user_dir, player, message_on_top_line, message_column, use_color};
    temp_tree tree;
    headless_scope screen{80, 24};
    saved_pickup_rules rules;

    // Both save strings start empty because a path already set is never replaced by one made from
    // the name. With game_under_way at 0 a changed base name loads no pickup rules.
    void SetUp() override {
        tree.use_folder(save_dir, "save");
        tree.use_folder(user_dir, "user");
        savefile_path[0] = savefile_name[0] = '\0';
        player_base_name[0] = '\0';
        game_under_way = 0;
        player = player_record{};
        player.skip_more_prompts = 1;
        message_on_top_line = 0;
        message_column = 0;
        use_color = 1;
    }
    // Writes the name past the prompt and its limit of fifteen bytes, so the base name cases can
    // use up to 32 bytes as well as bytes nobody could type.
    static void name(const std::string& text) { copy_text_bounded(player_name, text.c_str(), player_name_size); }
    std::string save_path_of(const std::string& base) const { return tree.path("save/" + base); }
};

struct base_name_case {
    const char* what;
    std::string name;
    std::string base;
};

// Dots in a row are taken two at a time from the left: in "a.b...c" the first two become
// underscores and the third stays. The lone dot is judged on what is left after dropping, hence
// "\x80." gives "_". The literal "a\x80" "b\xFD" is split because a hex escape would otherwise
// swallow the b as another digit.
const base_name_case base_name_cases[] = {
    {"separators become underscores", "A/B:C", "A_B_C"},
    {"every byte Windows refuses", "a\"*,;<>?|z", "a________z"},
    {"a backslash takes the byte after it", "x\\yz", "x_z"},
    {"a backslash at the very end ends the name", "ab\\", "ab_"},
    {"double-byte characters are kept whole", "ミナ", "ミナ"},
    {"half-width katakana are kept", "\xB1\xB2", "\xB1\xB2"},
    {"unprintable bytes are dropped", "a\x80" "b\xFD", "ab"},
    {"nothing usable left", "\x80\xFE", "PLAYER"},
    {"spaces and digits stay", "Mina 2", "Mina 2"},
    {"dots in a row never climb out of the folder", "..", "__"},
    {"a dot alone would name the folder itself", ".", "_"},
    {"a dot alone after dropped bytes", "\x80.", "_"},
    {"a single dot stays", "a.b...c", "a.b__.c"},
    {"a tilde first would take the path out of the save folder", "~R", "_R"},
    {"a tilde further on stays", "R~", "R~"},
    // 15 pairs fill 30 bytes; the 16th pair ends the base name.
    {"at most 30 bytes of pairs", "あいうえおかきくけこさしすせそた", "あいうえおかきくけこさしすせそ"},
    {"single bytes may follow 30 bytes of pairs", "あいうえおかきくけこさしすせそ!", "あいうえおかきくけこさしすせそ!"},
    {"a lead byte without its second byte ends it", "ab\x82", "ab"},
};

TEST_F(CharacterName, BaseNames) {
    for (const base_name_case& c : base_name_cases) {
        SCOPED_TRACE(c.what);
        name(c.name);
        // Emptied before each case so that a result left by the case before cannot pass for this
        // one.
        player_base_name[0] = '\0';
        validate_player_name();
        EXPECT_EQ(std::string(player_base_name), c.base);
    }
}

// Prints to stderr because a death test matches its pattern against that stream. The hook only
// returns, so the exit code 255 has to come from the code that called it.
void hex_quit(const char* text) { std::fprintf(stderr, "QUIT[%s]\n", text ? text : ""); }

// In Shift-JIS the second byte of both characters in "ソ表" is 0x5C, the backslash, so the check has
// to step over whole pairs. Dots in a row are refused only when they are the whole name: "..x"
// passes, ".." does not.
TEST_F(CharacterName, SafeFileNamesStayInTheirFolder) {
    for (const char* name : {"dump.txt", "ソ表", "a.b", "playrecord-Mr..txt", "..x"})
        EXPECT_TRUE(is_safe_file_name(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "/etc/x", "../x", "a\\b", "c:x"})
        EXPECT_FALSE(is_safe_file_name(name)) << name;
}

// EXPECT_EXIT runs its block in a child process, so the quit_hook set there never reaches the
// later tests.
TEST_F(CharacterName, AControlByteInTheNameEndsTheProgram) {
    name("a\tb");
    EXPECT_EXIT(
        {
            quit_hook = hex_quit;
            validate_player_name();
        },
        ::testing::ExitedWithCode(255), "QUIT");
    // The second byte of a pair may be any byte a pair allows; it is no control byte.
    name("\x81\x7F");
    validate_player_name();
    EXPECT_EQ(std::string(player_base_name), "\x81\x7F");
}

// Path and file name are filled in separately, each only while it is empty. After the rename the
// base name is "Other" but both still say "A_B"; with only the file name emptied, it is taken from
// the last part of the path.
TEST_F(CharacterName, TheSavePathComesFromTheBaseNameOnlyWhileNoneIsSet) {
    name("A/B");
    validate_player_name();
    EXPECT_EQ(std::string(savefile_name), "A_B");
    EXPECT_EQ(std::string(savefile_path), save_path_of("A_B"));

    // A rename keeps the path it has.
    name("Other");
    validate_player_name();
    EXPECT_EQ(std::string(savefile_path), save_path_of("A_B"));
    EXPECT_EQ(std::string(savefile_name), "A_B");

    // A save opened from elsewhere gives its own file name.
    savefile_name[0] = '\0';
    copy_text_bounded(savefile_path, "/elsewhere/games/mine", savefile_path_size);
    validate_player_name();
    EXPECT_EQ(std::string(savefile_name), "mine");
    EXPECT_EQ(std::string(savefile_path), "/elsewhere/games/mine");
}

TEST_F(CharacterName, ARunningCharacterReloadsItsRulesWhenTheBaseNameChanges) {
    tree.write("user/picktype.prf", "共通の規則\n");
    tree.write("user/picktype-ミナ.prf", "ミナの規則\n");
    clear_pickup_rules(); // the built-in rule alone
    name("ミナ");
    validate_player_name(); // before play: nothing is read
    EXPECT_EQ(pickup_rule_count, 1);

    // The base name is already "ミナ" from the call before play, so the next call sees no change and
    // leaves the rules alone.
    game_under_way = 1;
    name("ミナ");
    validate_player_name(); // the same base name
    EXPECT_EQ(pickup_rule_count, 1);

    name("ユキ");
    validate_player_name(); // no file of its own: the shared one
    ASSERT_EQ(pickup_rule_count, 2);
    EXPECT_STREQ(pickup_rules[1].name, "共通の規則");

    name("ミナ");
    validate_player_name();
    // Still two, the built-in rule and one line from the file: a reload replaces the earlier
    // file's rules instead of adding to them.
    ASSERT_EQ(pickup_rule_count, 2);
    EXPECT_STREQ(pickup_rules[1].name, "ミナの規則");
}

TEST_F(CharacterName, BirthAsksTheNameOnTheTopLine) {
    name("Old");
    // The prompt opens with the old name in it, so one backspace is typed for each of its three
    // letters.
    headless_type(screen, "\x08\x08\x08" "Mina\r");
    ask_player_name();
    EXPECT_EQ(std::string(player_name), "Mina");
    EXPECT_EQ(std::string(player_base_name), "Mina");
    // The first picture is taken before any key is read, which is why it still shows "Old".
    ASSERT_FALSE(screen->screens_at_waits.empty());
    EXPECT_EQ(screen->screens_at_waits[0].substr(0, screen->screens_at_waits[0].find('\n')),
              "キャラクタの名前を入力して下さい: Old");
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), "");

    // ESC keeps the name; a name erased to nothing becomes PLAYER.
    headless_type(screen, "Zed\x1B");
    ask_player_name();
    EXPECT_EQ(std::string(player_name), "Mina");
    headless_type(screen, "\x08\x08\x08\x08\r");
    ask_player_name();
    EXPECT_EQ(std::string(player_name), "PLAYER");

    // A name that cannot be a file's gives a save path that can.
    savefile_path[0] = savefile_name[0] = '\0';
    headless_type(screen, "\x08\x08\x08\x08\x08\x08.\r");
    ask_player_name();
    EXPECT_EQ(std::string(player_name), ".");
    EXPECT_EQ(std::string(savefile_path), save_path_of("_"));
    EXPECT_EQ(std::string(savefile_name), "_");
    name("PLAYER");

    // Fifteen bytes at most.
    headless_type(screen, "\x08\x08\x08\x08\x08\x08" "abcdefghijklmnopq\r");
    ask_player_name();
    EXPECT_EQ(std::string(player_name), "abcdefghijklmno");
}

TEST_F(CharacterName, TheSheetRenamesInTheNameField) {
    name("Mina");
    validate_player_name();
    headless_type(screen, "\x08\x08\x08\x08ユキ\r");
    rename_from_sheet();
    EXPECT_EQ(std::string(player_name), "ユキ");
    EXPECT_EQ(std::string(player_base_name), "ユキ");
    EXPECT_EQ(std::string(savefile_path), save_path_of("Mina")) << "the path set before stays";
    term_refresh();
    // The name field starts at column 34 of row 1, and the new name stays there after the prompt
    // ends, while the help on the bottom row is wiped.
    EXPECT_EQ(headless_row(screen, 1), std::string(34, ' ') + "ユキ");
    EXPECT_EQ(headless_cell_at(screen, 34, 1).attr, 14);
    EXPECT_EQ(headless_row(screen, 23), "");
    const std::string& asked = screen->screens_at_waits.at(0);
    EXPECT_NE(asked.find("[上に名前を入力してください。ESCでデフォルト]"), std::string::npos);

    saved_globals colour{use_color};
    use_color = 0;
    headless_type(screen, "Zed\x1B");
    rename_from_sheet();
    EXPECT_EQ(std::string(player_name), "ユキ");
    term_refresh();
    EXPECT_EQ(headless_cell_at(screen, 34, 1).attr, 1) << "white without colour";
}

} // namespace
