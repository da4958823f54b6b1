/*
 * Checks that a generated section can be written into a preference file again and again while the
 * player's own lines around it stay. Most tests put a file in a temporary user folder, write
 * through open_dump_section, dump_section_print and close_dump_section, in that order, and compare
 * the whole file with text built by section(). Refusals are checked by the file left behind and
 * the message log. The last test goes through dump_macros_to_file and dump_keymaps_to_file
 * instead, after filling the global macro and keymap tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "screens/dump_sections.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// Exactly two lines, as is warnings_end: the count that section() writes in its end line starts
// from these four.
const std::string warnings_begin = "# *警告!!* 以降の行は自動生成されたものです。\n"
                                   "# *警告!!* 後で自動的に削除されるので編集しないでください。\n";
const std::string warnings_end = "# *警告!!* 以上の行は自動生成されたものです。\n"
                                 "# *警告!!* 後で自動的に削除されるので編集しないでください。\n";

// The whole text of a section of mark M holding body.
std::string section(const std::string& mark, const std::string& body) {
    // The two warning lines above the body and the two below it. The mark lines themselves are not
    // counted, so "body\n" gives 5 and an empty body 4.
    int lines = 4;
    for (char c : body)
        if (c == '\n') ++lines;
    return "# vvvvvvv== " + mark + " ==vvvvvvv\n" + warnings_begin + body + warnings_end + "# ^^^^^^^== " + mark +
           " ==^^^^^^^ (" + std::to_string(lines) + ")\n";
}

struct DumpSections : testing::Test {
    headless_scope screen{80, 24};
    temp_tree tree;
    saved_globals kept{user_dir, game_under_way};
    std::string path;

    void SetUp() override {
        tree.use_folder(user_dir, "user");
        path = tree.path("user/mine.prf");
        game_under_way = 1;
        clear_message_log();
    }

    // Stops at a failed open without printing or closing, so true means that both the open and the
    // close succeeded. The body goes through "%s" so that a percent sign in it is not read as a
    // format.
    bool write_section(const std::string& mark, const std::string& body) {
        if (!open_dump_section(path.c_str(), mark.c_str())) return false;
        dump_section_print("%s", body.c_str());
        return close_dump_section();
    }
};

TEST_F(DumpSections, ASectionIsWrittenOnceAndTheOwnLinesStay) {
    struct case_row {
        const char* what;
        std::string before;
        std::string after;
    };
    const std::string own = "# mine\nA:x\n";
    const std::string other = section("Keymap Dump", "\nC:0:x\n");
    const std::string long_line = "# " + std::string(5000, 'w') + "\n";
    const std::string utf8 = "# \xE6\x97\xA5\xE6\x9C\xAC\n"; // kept as the player wrote it
    // The new section goes last, not where the older copy stood: in the third row "# after"
    // followed the old section and ends up ahead of the new one.
    const case_row rows[] = {
        {"no file yet", "", section("Macro Dump", "body\n")},
        {"no section of the mark: appended", own, own + section("Macro Dump", "body\n")},
        {"the older copy replaced", own + section("Macro Dump", "old\nold\n") + "# after\n",
         own + "# after\n" + section("Macro Dump", "body\n")},
        {"another mark's section kept", other + own, other + own + section("Macro Dump", "body\n")},
        {"lines of any length and bytes kept whole", long_line + utf8, long_line + utf8 + section("Macro Dump", "body\n")},
        {"a last line without its line feed", "# end", "# end\n" + section("Macro Dump", "body\n")},
    };
    for (const case_row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one path, so the file of the row before must go first. An empty before
        // leaves no file at all rather than an empty one.
        std::remove(path.c_str());
        if (!row.before.empty()) tree.write("user/mine.prf", row.before);
        ASSERT_TRUE(write_section("Macro Dump", "body\n"));
        EXPECT_EQ(read_whole_file(path), row.after);
    }
    // Written twice: one copy.
    ASSERT_TRUE(write_section("Macro Dump", "body\n"));
    // The file is still the one the last row left, hence index 5; a row added behind it moves this
    // index.
    EXPECT_EQ(read_whole_file(path), rows[5].after);
}

TEST_F(DumpSections, AnEditedSectionIsKeptWithoutItsBeginLine) {
    // The end line of this section says 5, four warning lines and "a". The line put in below makes
    // it 6 while the end line still says 5.
    const std::string edited = section("Macro Dump", "a\n");
    // A line added inside by hand: the count no longer matches.
    const std::string with_line = edited.substr(0, edited.find("a\n")) + "a\nmine\n" + edited.substr(edited.find("a\n") + 2);
    // Drops the text up to the first line feed, which is the begin line alone. The warnings, both
    // body lines and the end line with its stale count are expected to stay as ordinary text.
    const std::string body = with_line.substr(with_line.find('\n') + 1);
    tree.write("user/mine.prf", with_line);
    ASSERT_TRUE(write_section("Macro Dump", "new\n"));
    EXPECT_EQ(read_whole_file(path), body + section("Macro Dump", "new\n"));

    // A section that never ends keeps its lines too.
    tree.write("user/mine.prf", "# vvvvvvv== Macro Dump ==vvvvvvv\nkept\n");
    ASSERT_TRUE(write_section("Macro Dump", "new\n"));
    EXPECT_EQ(read_whole_file(path), "kept\n" + section("Macro Dump", "new\n"));
}

// Nothing is printed between opening and closing, so the count in the end line is that of the
// warnings alone.
TEST_F(DumpSections, OnlyTheWarningsCountFour) {
    ASSERT_TRUE(open_dump_section(path.c_str(), "Colors"));
    ASSERT_TRUE(close_dump_section());
    EXPECT_NE(read_whole_file(path).find("# ^^^^^^^== Colors ==^^^^^^^ (4)\n"), std::string::npos);
}

TEST_F(DumpSections, AFailedWriteLeavesTheOldFileAndSaysSo) {
    tree.write("user/mine.prf", "# mine\n");
    // A file the player made read-only.
    chmod(path.c_str(), 0444);
    // File permissions do not bind a privileged user, for whom access() still succeeds; the write
    // would then go through, so these checks are skipped.
    if (access(path.c_str(), W_OK) != 0) {
        EXPECT_FALSE(write_section("Macro Dump", "x\n"));
        EXPECT_EQ(read_whole_file(path), "# mine\n");
        EXPECT_NE(std::string(message_text_by_age(0)).find("を開くことができませんでした。"), std::string::npos);
    }
    chmod(path.c_str(), 0644);

    // A folder in the file's place: the new version cannot replace it.
    const std::string folder = tree.make_folder("user/dir.prf");
    tree.write("user/dir.prf/inside", "kept");
    clear_message_log();
    // The failure may come at the open or at the close, and the test accepts either, as long as
    // the folder's content stays and a message is logged.
    EXPECT_FALSE(open_dump_section(folder.c_str(), "Macro Dump") && close_dump_section());
    EXPECT_EQ(read_whole_file(folder + "/inside"), "kept");
    EXPECT_GT(message_log_count(), 0);

    // No folder to write in.
    clear_message_log();
    EXPECT_FALSE(open_dump_section(tree.path("none/x.prf").c_str(), "Macro Dump"));
    EXPECT_NE(std::string(message_text_by_age(0)).find("一時ファイル"), std::string::npos);

    // A name that leaves the user folder is refused as the reader refuses it.
    EXPECT_EQ(dump_macros_to_file("../out.prf"), -1);
    // Seen from the user folder, "../out.prf" would land here, in the root of the tree. An absent
    // file reads as an empty string.
    EXPECT_EQ(read_whole_file(tree.path("out.prf")), "");
}

TEST_F(DumpSections, MacrosAndTheActiveKeysetsKeymapsAreDumped) {
    saved_globals tables{macro_patterns, macro_actions, macro_count, macro_first_keys, keymap_tables,
                         rogue_like_commands};
    macro_count = 0;
    // The entries are taken by reference, so the tables themselves are emptied; the exact texts
    // expected below hold only if nothing but the entries defined here is dumped.
    for (auto& set : keymap_tables)
        for (char*& entry : set) entry = nullptr;
    define_macro("\x01", "abc");
    keymap_tables[0]['q'] = duplicate_string("\x1b;2");
    keymap_tables[1]['w'] = duplicate_string("h");

    // Selects keyset 1, so the section holds 'w' and not the 'q' of set 0. An entry is dumped as
    // its action on an A: line, then C:set:key.
    rogue_like_commands = 1;
    ASSERT_EQ(dump_macros_to_file("mine.prf"), 0);
    ASSERT_EQ(dump_keymaps_to_file("mine.prf"), 0);
    const std::string text = read_whole_file(path);
    EXPECT_NE(text.find(section("Macro Dump", "\n# 自動マクロセーブ\n\nA:abc\nP:^A\n\n")), std::string::npos) << text;
    EXPECT_NE(text.find(section("Keymap Dump", "\n# 自動キー配置セーブ\n\nA:h\nC:1:w\n")), std::string::npos) << text;

    rogue_like_commands = 0;
    ASSERT_EQ(dump_keymaps_to_file("mine.prf"), 0);
    const std::string again = read_whole_file(path);
    // The escape character in the action comes out as \e, just as the macro's control-A came out
    // as ^A above. The C:1: line is gone because the second dump replaced the section of the same
    // mark.
    EXPECT_NE(again.find("A:\\e;2\nC:0:q\n"), std::string::npos) << again;
    EXPECT_EQ(again.find("C:1:"), std::string::npos) << "only the active keyset, once";

    // Freed while the tables still point at the strings made in this test, before the locals that
    // keep the earlier tables go out of scope.
    free_string(keymap_tables[0]['q']);
    free_string(keymap_tables[1]['w']);
    for (int i = 0; i < macro_count; ++i) {
        free_string(macro_patterns[i]);
        free_string(macro_actions[i]);
    }
}

} // namespace
