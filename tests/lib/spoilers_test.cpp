// The spoiler files written from the shipped data and read back: every kind,
// artifact and race is there, wrapped lines keep their width, and the
// Japanese sentences of a race follow its flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "lib/started_lib.h"
#include "monsters/race_flags.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "player/player_record.h"
#include "screens/spoilers.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/temp_tree.h"

namespace {

// Runs each spoiler writer against a temporary user folder and compares the text with the live
// data tables. The helpers split the text into lines, check that no double-byte character is cut
// and pull out one race's paragraph. Most tests go through the fixture's written(), which clears
// the log, runs the writer, checks its message and returns the file. Others write to a temporary
// stream, to force wrapping or to look at the properties of a single artifact. Some tests edit the
// shared tables first, so the fixture keeps copies and puts them back.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether every byte of the line belongs to a whole character.
bool whole_pairs(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        // The scan must start at the front, since a second byte may have the value of a plain
        // character. A lead byte at the very end means the pair was cut: a lead as byte 75 of a
        // 75-byte line fails.
        if (is_sjis_lead(static_cast<uint8_t>(line[i]))) {
            if (i + 1 >= line.size()) return false;
            i += 2;
        } else {
            ++i;
        }
    }
    return true;
}

struct Spoilers : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    headless_scope screen{80, 24};
    temp_tree tree;
    // One test points race_info_names at a buffer of its own, which is gone when that test ends,
    // so the pointer has to be put back.
    saved_globals kept{player, race_info_names, ring_bell};
    saved_messages messages;
    std::vector<race_info> shipped_races;

    void SetUp() override {
        // Sends the spoiler files into the temporary tree, where written() looks for them under
        // user/.
        tree.use_folder(user_dir, "user");
        // Copied before a test can edit a race; TearDown writes the same number of records back.
        shipped_races.assign(race_info_array, race_info_array + race_info_count);
        player = player_record{};
        player.skip_more_prompts = 1;
        // The menu test counts bells, so they have to be switched on.
        ring_bell = 1;
        clear_message_log();
    }
    void TearDown() override { std::copy(shipped_races.begin(), shipped_races.end(), race_info_array); }

    std::string written(void (*writer)(), const char* name) {
        // With the old file gone, the text returned can only come from this run. The cleared log
        // likewise makes the message at age 0 the writer's own.
        std::remove(tree.path(std::string("user/") + name).c_str());
        clear_message_log();
        writer();
        EXPECT_GT(message_log_count(), 0);
        // This function returns a value, so it cannot use the ASSERT macros, which need a void
        // function; the test is needed before reading a message that may not exist.
        if (message_log_count() > 0) {
            EXPECT_STREQ(message_text_by_age(0), "Successfully created a spoiler file.");
        }
        return read_whole_file(tree.path(std::string("user/") + name));
    }

    // The paragraph of the race in mon-info.spo.
    static std::string paragraph_of(const std::string& file, int race) {
        // The two blanks after the number keep race 12 from matching race 123.
        const std::string mark = "=== Num:" + std::to_string(race) + "  ";
        const size_t at = file.find(mark);
        if (at == std::string::npos) return "";
        const size_t start = file.rfind("\n\n", at);
        const size_t end = file.find("\n\n", at);
        // The text starts two bytes after the blank line found before the mark. With start 100 and
        // end 300 it covers bytes 102 to 301, so the two closing newlines are included and dropped
        // below. If no blank line follows, the count is too large and substr stops at the end of
        // the file.
        std::string text = file.substr(start == std::string::npos ? 0 : start + 2, end - start);
        // The wrapping's line breaks do not belong to the sentences.
        std::string joined;
        // Joined up, a sentence can be searched for even where the wrapping cut it in two.
        for (char c : text)
            if (c != '\n') joined += c;
        return joined;
    }
};

TEST_F(Spoilers, TheObjectFileListsEveryKindOnceByGroupInValueOrder) {
    const std::string file = written(write_object_spoiler, "obj-desc.spo");
    ASSERT_FALSE(file.empty());
    const std::vector<std::string> lines = lines_of(file);
    EXPECT_EQ(lines[0], "Spoiler File -- Basic Items (Quorvelinth 1.0.1)");
    EXPECT_EQ(lines[3].substr(0, 11), "Description");
    // Every kind of a listed class that is not a special artifact's has a line.
    const int listed_tvals[] = {16, 17, 18, 19, 23, 22, 21, 20, 36, 37, 38, 35, 34, 32, 33, 31, 30, 40,
                                45, 70, 75, 80, 66, 65, 55, 90, 91, 7,  8,  9,  10, 5,  39, 77, 3,  2, 1};
    int expected = 0;
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& info = kind_info_array[k];
        // These kinds are left out of the expected count, as the file does not list them.
        if (kind_has_flag(info, object_flag_named("INSTA_ART"))) continue;
        // No class stands twice in the list, so a kind adds at most 1.
        for (int t : listed_tvals) expected += info.tval == t ? 1 : 0;
    }
    int rows = 0;
    // An item row has exactly five leading blanks and more than 60 bytes, which sets it apart from
    // titles and group headings.
    for (const std::string& line : lines)
        if (line.size() > 60 && line.compare(0, 5, "     ") == 0 && line[5] != ' ') ++rows;
    EXPECT_EQ(rows, expected);

    // The missiles of three classes form one list ordered by value.
    const size_t from = file.find("\n\n射撃物\n\n");
    // The bow heading ends the stretch, so only missile rows are compared.
    const size_t to = file.find("\n\n弓\n\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    long last = -1;
    int missiles = 0;
    for (const std::string& line : lines_of(file.substr(from, to - from))) {
        if (line.size() < 60) continue;
        // The value stands in the last nine bytes, and stol skips the blanks before it. Equal
        // values may follow each other.
        const long cost = std::stol(line.substr(line.size() - 9));
        EXPECT_GE(cost, last) << line;
        last = cost;
        ++missiles;
    }
    // At least two rows are needed for the order to have been tested at all.
    EXPECT_GT(missiles, 1);
}

TEST_F(Spoilers, TheArtifactFileHasEveryArtifactWithAKindAndKeepsItsListsNarrow) {
    // One artifact loses its kind: it is left out.
    int lost = -1;
    // Takes the first named artifact of this class and stops there.
    for (int a = 1; a < artifact_info_count && lost < 0; ++a)
        if (artifact_info_array[a].name && artifact_info_array[a].tval == 23) lost = a;
    ASSERT_GT(lost, 0);
    // Keeps the record so that the change of its sval does not reach later tests.
    saved_globals kept_artifact{artifact_info_array[lost]};
    // The name is looked up without its '$' mark, as in the loop below; with the mark, the search
    // for its absence would succeed for the wrong reason.
    std::string lost_name = info_string(artifact_info_names, artifact_info_array[lost].name);
    if (!lost_name.empty() && lost_name[0] == '$') lost_name.erase(0, 1);
    artifact_info_array[lost].sval = 250;
    // Makes sure that no kind has this pair; otherwise the artifact would rightly be listed.
    ASSERT_LE(kind_index_for_tval_sval(23, 250), 0);

    const std::string file = written(write_artifact_spoiler, "artifact.spo");
    EXPECT_EQ(file.find(lost_name), std::string::npos) << lost_name;
    ASSERT_FALSE(file.empty());
    const std::vector<std::string> lines = lines_of(file);
    EXPECT_EQ(lines[0], "Artifact Spoilers for Quorvelinth Version 1.0.1");
    EXPECT_EQ(lines[1], std::string(lines[0].size(), '-'));
    int expected = 0;
    const int grouped[] = {23, 22, 21, 20, 19, 17, 36, 37, 38, 35, 34, 32, 33, 31, 30, 39, 40, 45};
    for (int a = 1; a < artifact_info_count; ++a) {
        const artifact_info& art = artifact_info_array[a];
        // The same test leaves out the artifact changed above, so it is not expected.
        if (!art.name || kind_index_for_tval_sval(art.tval, art.sval) <= 0) continue;
        bool in_group = false;
        for (int t : grouped) in_group |= art.tval == t;
        if (!in_group) continue;
        ++expected;
        // A leading '$' marks a name shown without its kind's.
        std::string name = info_string(artifact_info_names, art.name);
        if (!name.empty() && name[0] == '$') name.erase(0, 1);
        EXPECT_NE(file.find(name), std::string::npos) << name;
    }
    EXPECT_GT(expected, 0);
    int level_lines = 0;
    for (const std::string& line : lines) {
        EXPECT_TRUE(whole_pairs(line)) << line;
        // One such line is written per listed artifact, so their number is compared with the
        // expected count at the end.
        if (line.rfind("    レベル ", 0) == 0) {
            ++level_lines;
            EXPECT_NE(line.find(" kg, ＄"), std::string::npos) << line;
            continue;
        }
        // The ability lists; the activation's own text may run longer.
        if (line.rfind("    ", 0) == 0 && line.find("発動: ") == std::string::npos) {
            EXPECT_LE(line.size(), 75u) << line;
        }
    }
    EXPECT_EQ(level_lines, expected);
}

TEST_F(Spoilers, TheMonsterTableHasEveryRaceWithNamesCutBeforeAPair) {
    // One race gets a name far over 39 bytes, all double-byte after "[U] ".
    int target = -1;
    // Stops at the first named race without the questor flag.
    for (int r = 1; r < race_info_count && target < 0; ++r)
        if (race_info_array[r].name && !race_has(race_info_array[r], race_questor)) target = r;
    ASSERT_GT(target, 0);
    std::vector<char> buffer;
    {
        // The shipped names stay at their offsets; the long one goes after them.
        size_t size = 0;
        // Finds where the last name in use ends, counting its terminator. A name of 8 bytes at
        // offset 100 gives 109. Both name fields are looked at because they share one block, and
        // offset 0 means no name.
        for (int r = 0; r < race_info_count; ++r) {
            const race_info& info = race_info_array[r];
            for (uint32_t offset : {info.name, info.english_name})
                if (offset) size = std::max(size, offset + std::strlen(race_info_names + offset) + 1);
        }
        buffer.assign(race_info_names, race_info_names + size);
        const std::string long_name = "ながいながいながいながいながいながいながいなまえ";
        // The offset must be taken before the insert, while the buffer's size is still the place
        // where the new name will start.
        race_info_array[target].name = static_cast<uint32_t>(buffer.size());
        buffer.insert(buffer.end(), long_name.begin(), long_name.end());
        buffer.push_back('\0');
        // Set only after the last push_back, since growing the vector may move its storage.
        race_info_names = buffer.data();
    }
    // A unique race would start with "[U] "; without the flag the row starts with four blanks, as
    // the search below expects.
    set_race_flag(race_info_array[target], race_unique, false);

    const std::string file = written(write_monster_table_spoiler, "mon-desc.spo");
    ASSERT_FALSE(file.empty());
    const std::vector<std::string> lines = lines_of(file);
    EXPECT_EQ(lines[0], "Monster Spoilers for Quorvelinth Version 1.0.1");
    int named = 0;
    for (int r = 0; r < race_info_count; ++r) named += race_info_array[r].name ? 1 : 0;
    int rows = 0;
    // The first five lines are the heading.
    for (size_t i = 5; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        ++rows;
        // The name column is 40 bytes wide, so a pair cut at its edge would show here. For the
        // long name, 4 blanks, 34 bytes of name and 2 blanks fill it.
        EXPECT_TRUE(whole_pairs(lines[i].substr(0, 40))) << lines[i];
        // The columns add up to 79 bytes, so a name that is too long or badly padded would change
        // the length of the row.
        EXPECT_EQ(lines[i].size(), 40u + 4 + 4 + 6 + 8 + 4 + 2 + 11) << lines[i];
    }
    EXPECT_EQ(rows, named);
    // Four blanks and 35 bytes of the name would split a pair: 34 are kept.
    EXPECT_NE(file.find("\n    ながいながいながいながいながいなが  "), std::string::npos) << file.substr(0, 2000);
}

TEST_F(Spoilers, TheMonsterInfoFileDescribesEveryRaceWithinTheWidth) {
    const std::string file = written(write_monster_info_spoiler, "mon-info.spo");
    ASSERT_FALSE(file.empty());
    for (int r = 0; r < race_info_count; ++r) {
        if (!race_info_array[r].name) continue;
        EXPECT_NE(file.find("=== Num:" + std::to_string(r) + "  "), std::string::npos) << r;
    }
    const std::vector<std::string> lines = lines_of(file);
    // The two heading lines are not wrapped text and are passed over.
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(whole_pairs(line)) << line;
        // Empty lines part the paragraphs; other lines may not begin with a blank or with closing
        // punctuation.
        if (!line.empty()) {
            EXPECT_NE(line[0], ' ') << line;
            EXPECT_NE(line.rfind("。", 0), 0u) << line;
            EXPECT_NE(line.rfind("、", 0), 0u) << line;
        }
    }
}

TEST_F(Spoilers, RaceSentencesFollowTheFlags) {
    // Two races of the shipped file, given the flags of each case.
    int a = -1, b = -1;
    for (int r = 1; r < race_info_count && b < 0; ++r) {
        if (!race_info_array[r].name) continue;
        (a < 0 ? a : b) = r;
    }
    // The first named race went to a and the second to b, so a valid b means that both were found.
    ASSERT_GT(b, 0);
    race_info& unique = race_info_array[a];
    race_info& plain = race_info_array[b];
    // Wiped first, so that each sentence in the output comes from a flag or blow set below and not
    // from the shipped race.
    for (race_info* r : {&unique, &plain}) {
        r->flags1 = r->flags2 = r->flags3 = r->flags4 = r->flags5 = r->flags6 = 0;
        for (race_blow& blow : r->blows) blow = race_blow{};
    }
    set_race_flag(unique, race_unique, true);
    set_race_flag(unique, race_flag_named("FEMALE"), true);
    set_race_flag(unique, race_flag_named("RES_TELE"), true);
    set_race_flag(unique, race_flag_named("DROP_CHOSEN"), true);
    // Spells with no frequency at all.
    set_race_flag(unique, race_flag_named("BLINK"), true);
    unique.spell_freq = unique.spell_freq2 = 0;
    // Both races get this flag, yet the expected wording differs: the unique race cannot be
    // teleported, the plain one only has resistance.
    set_race_flag(plain, race_flag_named("RES_TELE"), true);
    set_race_flag(plain, race_flag_named("BR_FIRE"), true);
    set_race_flag(plain, race_flag_named("BO_COLD"), true);
    set_race_flag(plain, race_flag_named("DROP_90"), true);
    set_race_flag(plain, race_flag_named("DROP_GOOD"), true);
    // The text expected is about 1 in 50, which agrees with the mean of 4 and 0: 2 in 100.
    plain.spell_freq = 4;
    plain.spell_freq2 = 0;
    // The last two numbers are the dice: 2 and 6 read as 2d6, while 1 and 1 are expected as a
    // plain 1.
    plain.blows[0] = race_blow{1, 1, 2, 6};
    plain.blows[1] = race_blow{6, 2, 1, 1};

    // One file serves both races, so all the flags must be set before it is written.
    const std::string file = written(write_monster_info_spoiler, "mon-info.spo");
    const std::string u = paragraph_of(file, a);
    const std::string p = paragraph_of(file, b);
    ASSERT_FALSE(u.empty());
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(u.rfind("[U] ", 0), 0u) << u;
    EXPECT_NE(u.find("彼女はテレポートされない。"), std::string::npos) << u;
    // The two wordings exclude each other, so the resistance sentence must be missing here.
    EXPECT_EQ(u.find("テレポートの耐性"), std::string::npos) << u;
    EXPECT_NE(u.find("ショートテレポートの呪文を唱えることがある。"), std::string::npos) << u;
    // With both frequencies at zero, the spell is still named but no chance is given.
    EXPECT_EQ(u.find("確率"), std::string::npos) << u;
    EXPECT_EQ(u.find("持っていることがある"), std::string::npos) << "DROP_CHOSEN alone drops nothing: " << u;

    EXPECT_NE(p.find("それはテレポートの耐性を持っている。"), std::string::npos) << p;
    EXPECT_NE(p.find("それは火炎のブレスを吐くことがあり、なおかつ魔法を使うことができ、アイス・ボルトの呪文を唱え"
                     "ることがある(確率:約1/50)。"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find("それは1個か2個の上質のアイテムを持っていることがある。"), std::string::npos) << p;
    EXPECT_NE(p.find("それは 2d6 のダメージで"), std::string::npos) << p;
    EXPECT_NE(p.find("1 のダメージで"), std::string::npos) << p;
}

TEST_F(Spoilers, WrappingBreaksBeforeAKanjiButNeverBeforeThePunctuation) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The wrapping writes to this global stream, so the test puts its own file there and clears
    // the pointer once the file is closed.
    spoiler_file = file;
    std::string text;
    // Each sentence is 14 double-byte characters, or 28 bytes. Twelve make 336 bytes, which need
    // at least five lines of 75.
    for (int i = 0; i < 12; ++i) text += "長い文章が続き、終わらない。";
    spoiler_word_wrap("\x01");
    spoiler_word_wrap(text.c_str());
    // The blank after the bracket must vanish at the end of the paragraph; the last check looks
    // for the bracket directly before the newlines.
    spoiler_word_wrap("  (括弧の中) ");
    spoiler_word_wrap(nullptr);
    spoiler_word_wrap(nullptr);
    std::fflush(file);
    // A stream that was just written must be repositioned before it is read.
    std::rewind(file);
    std::string written;
    // Held as an int, so that a byte of 0xFF is not taken for the end of the file.
    for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
    std::fclose(file);
    spoiler_file = nullptr;
    const std::vector<std::string> lines = lines_of(written);
    ASSERT_GE(lines.size(), 5u) << written;
    // The last two lines are the empty ones made by the two nulls, so they are left out.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(whole_pairs(line)) << line;
        ASSERT_FALSE(line.empty()) << written;
        EXPECT_NE(line[0], ' ');
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
        EXPECT_NE(line.rfind("、", 0), 0u) << line;
        EXPECT_NE(line.back(), ' ');
    }
    // Each null ends a paragraph with an empty line; an empty one is "\n" alone.
    EXPECT_EQ(written.substr(written.size() - 4), ")\n\n\n") << written;
}

TEST_F(Spoilers, AFileThatCannotBeMadeSaysSoAndWritesNothing) {
    // The parent folders do not exist, so opening a file for writing there fails.
    std::string missing = tree.path("no/such/folder");
    // user_dir is a plain char pointer, so it needs a writable buffer with its own terminator,
    // which must live until the writer returns.
    std::vector<char> path(missing.begin(), missing.end());
    path.push_back('\0');
    char* kept_user = user_dir;
    user_dir = path.data();
    clear_message_log();
    write_monster_table_spoiler();
    // Put back before the assertions, because a failing ASSERT leaves the test at once and the
    // buffer dies with it.
    user_dir = kept_user;
    ASSERT_GT(message_log_count(), 0);
    EXPECT_STREQ(message_text_by_age(0), "Cannot create spoiler file.");
    EXPECT_EQ(spoiler_file, nullptr);
}

TEST_F(Spoilers, TheMenuWritesTheChosenFileAndRingsAtOtherKeys) {
    // The x is no menu entry and rings the bell, 3 writes the monster table, and escape leaves the
    // menu.
    headless_type(screen, "x3\x1b");
    spoiler_menu();
    EXPECT_EQ(screen->bell_count, 1);
    EXPECT_FALSE(read_whole_file(tree.path("user/mon-desc.spo")).empty());
    ASSERT_FALSE(screen->screens_at_waits.empty());
    // The screen at the first wait for a key, so it shows the menu before any choice has changed
    // it.
    const std::string& menu = screen->screens_at_waits[0];
    EXPECT_EQ(headless_text_row(menu, 2), "作りたいスポイラファイルを選んで下さい。");
    EXPECT_EQ(headless_text_row(menu, 7), "     (3) 簡易モンスターリスト    (mon-desc.spo)");
    EXPECT_EQ(headless_text_row(menu, 18), "コマンド:");
}

TEST_F(Spoilers, ArtifactPropertiesForTheDumpHaveTwoBlanksMore) {
    int artifact = -1;
    for (int a = 1; a < artifact_info_count && artifact < 0; ++a) {
        const artifact_info& art = artifact_info_array[a];
        // The pval must not be zero, so that there is a property depending on it to print, and the
        // artifact needs a kind to build the object from.
        if (art.name && art.pval && kind_index_for_tval_sval(art.tval, art.sval) > 0) artifact = a;
    }
    ASSERT_GT(artifact, 0);
    const artifact_info& art = artifact_info_array[artifact];
    object_record o{};
    // Comes first, so that the artifact's number and pval are set on top of what the kind gives.
    init_object_from_kind(&o, kind_index_for_tval_sval(art.tval, art.sval));
    o.name1 = static_cast<uint8_t>(artifact);
    o.pval = art.pval;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    write_artifact_properties(file, &o);
    std::fflush(file);
    std::rewind(file);
    std::string written;
    for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
    std::fclose(file);
    // The stream was handed over as an argument, and the shared pointer must not be left aimed at
    // a file that is now closed.
    EXPECT_EQ(spoiler_file, nullptr);
    for (const std::string& line : lines_of(written)) {
        // Six blanks are the four of the artifact file plus two. The level line belongs to that
        // file only and must not appear here.
        EXPECT_EQ(line.rfind("      ", 0), 0u) << line;
        EXPECT_EQ(line.find("レベル"), std::string::npos) << line;
    }
}

} // namespace
