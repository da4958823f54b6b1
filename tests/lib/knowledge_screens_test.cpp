// The knowledge menu and its list screens on a game played on the shipped
// data: a level with a pet and an unidentified artifact on the floor, uniques
// met and killed, kills, quests in every state, the home's stock, worn
// equipment, pickup rules and the play record. Each list is read as the
// viewer shows it, and no temporary file is left in the user folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "autopick/pickup_rules.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/play_record.h"
#include "player/player_record.h"
#include "screens/knowledge_lists.h"
#include "screens/knowledge_menu.h"
#include "support/fixture_level.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"
#include "town/stores.h"
#include "world/level_state.h"

namespace {

// Tests the knowledge menu by playing scripted keys into a headless window, which keeps a copy of
// the screen at each wait for a key. The fixture copies the shared game tables aside, blanks them
// and draws a tiny level; a test then writes the few records it needs straight into those tables
// and opens a screen. shown_list turns the kept screens back into the plain lines of the list, and
// the test compares those with the expected text. When a list has nothing to show, the newest
// message is read instead. TearDown puts the tables back, so the tests do not depend on their
// order.
const char* race_name(int r) { return info_string(race_info_names, race_info_array[r].name); }
const char* artifact_name(int a) { return info_string(artifact_info_names, artifact_info_array[a].name); }

// The first race that passes the test, 0 for none.
template <class Test>
int find_race(Test test) {
    // Starts at 1, because an answer of 0 has to mean that no race passed.
    for (int r = 1; r < race_info_count; ++r)
        if (test(race_info_array[r])) return r;
    return 0;
}

// The shared state is kept in two ways: single variables through the saved_globals members, whole
// tables through the vectors, which SetUp fills and TearDown copies back. A test that changes a
// variable or table outside both has to put it back itself.
struct KnowledgeScreens : testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    // One window serves all tests of the suite, so its kept screens and bell count carry over from
    // test to test until SetUp clears them.
    headless_window* screen = started_lib::get().screen->w;
    temp_tree tree;
    saved_messages messages;
    saved_globals game{player, level_height, level_width, player_row, player_col, current_depth, level_ready,
                       wizard_mode, cheat_know, take_notes, game_under_way, user_dir, message_on_top_line, ring_bell};
    saved_globals lists{monster_high_water, live_monster_count, breeder_count, last_placed_monster, object_list_end,
                        object_count};
    // Full copies of the tables, since the tests change single fields in them, such as a race's
    // level or a quest's status, and later tests read the same tables.
    std::vector<race_info> races_kept;
    std::vector<artifact_info> artifacts_kept;
    std::vector<quest_record> quests_kept;
    std::vector<object_record> carried_kept, home_kept;
    int16_t home_count_kept = 0;
    store_record* home = nullptr;

    void SetUp() override {
        // All copies are taken before the first change below. A table copied after the resets
        // would come back blanked in TearDown.
        races_kept.assign(race_info_array, race_info_array + race_info_count);
        artifacts_kept.assign(artifact_info_array, artifact_info_array + artifact_info_count);
        quests_kept.assign(quest_list, quest_list + quest_count);
        carried_kept.assign(pack_objects, pack_objects + carried_slot_count);
        home = store_of(home_town, store_home);
        ASSERT_NE(home, nullptr);
        // The whole capacity is copied, not just the stocked part: the home test writes 13 slots,
        // which may reach past the old stock count.
        home_kept.assign(home->stock, home->stock + home->capacity);
        home_count_kept = home->stock_count;

        // Files that the screens write land in this temporary folder, where TearDown can see
        // whether one was left.
        tree.use_folder(user_dir, "user");
        game_under_way = 1;
        player = player_record{};
        player.level = 20;
        // Gives the races their limits of a new game. The unique tests need this: a limit of 0 is
        // how they mark a unique as dead, so the others must start above it.
        set_race_limits_as_birth_does();
        read_quests_as_birth_does();
        // With nothing seen or killed, the first call in the unique and kill tests has an empty
        // list and must answer with a message. Each test then marks just the races it wants
        // listed.
        for (race_info& r : std::span(race_info_array, race_info_count)) r.seen_count = r.kills_this_life = 0;
        for (artifact_info& a : std::span(artifact_info_array, artifact_info_count)) a.created = 0;
        std::fill(pack_objects, pack_objects + carried_slot_count, object_record{});
        // The count alone empties the home; the old stock stays in the array behind it until a
        // test overwrites it.
        home->stock_count = 0;
        clear_monster_list();
        std::memset(static_cast<void*>(object_list), 0, sizeof(object_record) * object_list_capacity);
        // Slot 0 stands for no object, so an empty list ends at 1 and the first object placed goes
        // to slot 1.
        object_list_end = 1;
        object_count = 0;
        // The player stands at row 1, column 1. The 'a' at row 1, column 3 marks the grid where
        // the tests put the floor artifact and the pet.
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%",
            "%@.a...%",
            "%......%",
            "%%%%%%%%",
        }));
        current_depth = 3;
        level_ready = 1;
        // Screens and bells from the set-up or an earlier test are forgotten, so that index 0 is
        // the first screen of this test.
        screen->screens_at_waits.clear();
        screen->bell_count = 0;
        clear_message_log();
        message_on_top_line = 0;
        ring_bell = 1;
    }
    // Runs before the fixture's members are destroyed, so the temporary folder still exists and
    // user_dir still points into it when the last line looks inside.
    void TearDown() override {
        clear_monster_list();
        std::memset(static_cast<void*>(object_list), 0, sizeof(object_record) * object_list_capacity);
        std::copy(races_kept.begin(), races_kept.end(), race_info_array);
        std::copy(artifacts_kept.begin(), artifacts_kept.end(), artifact_info_array);
        std::copy(quests_kept.begin(), quests_kept.end(), quest_list);
        std::copy(carried_kept.begin(), carried_kept.end(), pack_objects);
        std::copy(home_kept.begin(), home_kept.end(), home->stock);
        home->stock_count = home_count_kept;
        clear_message_log();
        // Holds for every test of the suite: one that makes a file on purpose, as the play record
        // test does, has to delete it before it ends.
        EXPECT_TRUE(std::filesystem::is_empty(tree.path("user"))) << "a temporary file was left behind";
    }

    // Every shown line of the list that the screen opens, from page to page
    // (the viewer's own header and footer left out).
    std::vector<std::string> shown_list(void (*open)(), std::string* caption = nullptr) {
        // A test may open several lists. Without this, the pages of the list before would be read
        // again.
        screen->screens_at_waits.clear();
        // The spaces turn the pages and the escape leaves the viewer. There are more spaces than
        // the lists here have pages: a space on the last page shows the same header once more,
        // which ends the reading below.
        headless_type(screen, std::string(20, ' ') + "\x1b");
        open();
        const size_t left = headless_script_left(screen);
        // Keys that the screen did not take are skipped, or the next prompt would be answered with
        // leftover spaces.
        screen->script_pos = screen->script.size();
        std::vector<std::string> lines;
        std::string last_header;
        const size_t pages = screen->screens_at_waits.size();
        for (size_t k = 0; k < pages; ++k) {
            const std::string& shown = screen->screens_at_waits[k];
            const std::string header = headless_text_row(shown, 0);
            // rfind from position 0 tests for a prefix. A screen without the viewer's title is not
            // a page of the list, and a header seen twice running means that the view did not
            // move, as the header carries the number of the top line.
            if (header.rfind("[Quorvelinth", 0) != 0 || header == last_header) break;
            last_header = header;
            // Overwritten on each page, so the caller gets the header of the last one. A test that
            // expects ", 0/" in it therefore also expects the list to fit on one page.
            if (caption) *caption = header;
            // The page's top line, then 20 rows from row 2.
            const int top = std::stoi(header.substr(header.rfind(", ") + 2));
            // The top line is the number after the header's last comma: from ", 20/" stoi reads 20
            // and stops at the slash. Screen row 2 shows that line, row 3 the next.
            for (int row = 0; row < 20; ++row) {
                const size_t at = static_cast<size_t>(top + row);
                if (at < lines.size()) continue; // the last page overlaps the one before
                // A gap: the page starts beyond the lines read so far, and appending would give
                // its rows wrong indexes.
                if (at != lines.size()) break;
                lines.push_back(headless_text_row(shown, row + 2));
            }
        }
        (void)left;
        // Trailing rows past the end of the file are blank.
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    // The whole line must match, leading blanks included, so this also checks the columns.
    // any_line_holds is for text whose surroundings the test does not fix.
    static bool has_line(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static bool any_line_holds(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Used as the failure text, so that a failed check prints the list as it was read.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }
};

// The same list is read twice with one bit changed between: first the floor artifact is
// unidentified and must be missing, then it is known and must appear. The worn one, which exists
// nowhere on the level, is listed from its created mark alone.
TEST_F(KnowledgeScreens, ArtifactsMadeAreListedUnlessOneLiesUnidentifiedOnTheLevel) {
    std::vector<int> artifacts;
    // Takes the first two artifacts that have a name and whose type pair belongs to an object
    // kind, because the second must be built as a real object below.
    for (int a = 1; a < artifact_info_count && artifacts.size() < 2; ++a)
        if (artifact_info_array[a].name && kind_index_for_tval_sval(artifact_info_array[a].tval, artifact_info_array[a].sval) > 0)
            artifacts.push_back(a);
    ASSERT_EQ(artifacts.size(), 2u);
    const int worn = artifacts[0], floor = artifacts[1];
    artifact_info_array[worn].created = artifact_info_array[floor].created = 1;
    // The second one lies on the floor, not identified.
    object_record& o = object_list[1];
    // The object is first built as its ordinary base kind. Setting name1 afterwards turns it into
    // the artifact, so the order matters.
    init_object_from_kind(&o, kind_index_for_tval_sval(artifact_info_array[floor].tval, artifact_info_array[floor].sval));
    o.name1 = static_cast<uint8_t>(floor);
    o.row = 1;
    o.column = 3;
    // The object is entered in the list and its count, but no grid's pile is linked to it. The end
    // is one past the last used slot, hence 2.
    object_list_end = 2;
    object_count = 1;
    // Some kinds may count as known without being identified. For such a one the artifact is
    // rightly listed at once, so the check for its absence is skipped.
    const bool easy_known = object_is_known(&o);

    std::string caption;
    std::vector<std::string> lines = shown_list(show_known_artifacts, &caption);
    EXPECT_EQ(caption.rfind("[Quorvelinth 1.0.1, 既知の伝説のアイテム, 0/", 0), 0u) << caption;
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(any_line_holds(lines, artifact_name(worn))) << joined(lines);
    if (!easy_known) {
        EXPECT_FALSE(any_line_holds(lines, artifact_name(floor))) << joined(lines);
    }
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("     ", 0), 0u) << l;

    // o refers to the list slot itself, so the next opening of the screen sees the change.
    o.ident |= ident_known;
    lines = shown_list(show_known_artifacts);
    EXPECT_TRUE(any_line_holds(lines, artifact_name(floor))) << joined(lines);
}

// Three uniques cover the cases: a dead one in the first band, a living one in the third and one
// deeper than the bands. The bands count the dead and the living apart, and the lines below them
// name each unique.
TEST_F(KnowledgeScreens, UniquesByDepthBandAliveOrDead) {
    show_known_uniques();
    EXPECT_EQ(std::string(message_text_by_age(0)), "既知のユニーク・モンスターなし。");
    message_on_top_line = 0; // read

    // The level ranges are those of the bands 1-10 and 21-30, so the expected counts hold
    // whichever race is found.
    const int shallow_dead = find_race([](const race_info& r) { return race_has(r, race_unique) && r.level >= 1 && r.level <= 10; });
    const int deep_alive = find_race([](const race_info& r) { return race_has(r, race_unique) && r.level >= 21 && r.level <= 30; });
    ASSERT_NE(shallow_dead, 0);
    ASSERT_NE(deep_alive, 0);
    race_info_array[shallow_dead].seen_count = 1;
    // Dead means a limit of 0 here; no kill count is set.
    race_info_array[shallow_dead].max_alive = 0;
    race_info_array[deep_alive].seen_count = 3;
    // A unique above level 100 is listed but counted in no band.
    const int beyond = find_race([&](const race_info& r) {
        return race_has(r, race_unique) && &r != &race_info_array[shallow_dead] && &r != &race_info_array[deep_alive];
    });
    ASSERT_NE(beyond, 0);
    race_info_array[beyond].level = 105;
    race_info_array[beyond].seen_count = 1;
    const std::vector<std::string> lines = shown_list(show_known_uniques);
    // The empty band 11-20 is still printed, as a deeper one has an entry, but none follows 21-30.
    // The names run from shallow to deep, with level 105 last.
    const std::vector<std::string> want = {
        "  1- 10階  倒   1  生   0",
        " 11- 20階  倒   0  生   0",
        " 21- 30階  倒   0  生   1",
        "",
        std::string(" [済] ") + race_name(shallow_dead) + "は既に死んでいる。",
        std::string(" [--] ") + race_name(deep_alive) + "はまだ生きている。",
        std::string(" [--] ") + race_name(beyond) + "はまだ生きている。",
    };
    EXPECT_EQ(lines, want);
}

// Three sources add up to the total: 3 people, 12 beasts and 1 dead unique make 16. People and
// beasts are counted with different words, and a unique is named without a number.
TEST_F(KnowledgeScreens, KillCountsOfPeopleMonstersAndDeadUniques) {
    show_kill_counts();
    EXPECT_EQ(std::string(message_text_by_age(0)), "既知のモンスターなし！");
    message_on_top_line = 0; // read

    const int person = find_race([](const race_info& r) { return !race_has(r, race_unique) && r.char_ == 'p'; });
    // Races shown as 't' are left out beside 'p', so the expected counter word for beasts does not
    // depend on how the screen treats them.
    const int beast = find_race([](const race_info& r) { return !race_has(r, race_unique) && r.char_ != 'p' && r.char_ != 't'; });
    const int unique = find_race([](const race_info& r) { return race_has(r, race_unique); });
    ASSERT_TRUE(person && beast && unique);
    race_info_array[person].seen_count = race_info_array[beast].seen_count = 1;
    race_info_array[person].kills_this_life = 3;
    race_info_array[beast].kills_this_life = 12;
    race_info_array[unique].seen_count = 1;
    // The unique's own kill count stays 0; being dead is what adds the one.
    race_info_array[unique].max_alive = 0;
    const std::vector<std::string> lines = shown_list(show_kill_counts);
    // Seven lines are the least that can hold it all: the sum, a blank, three entries, the rule
    // and the total.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "あなたは 16 匹の敵を倒している。");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(has_line(lines, std::string("       3 人の ") + race_name(person))) << joined(lines);
    EXPECT_TRUE(has_line(lines, std::string("      12 匹の ") + race_name(beast))) << joined(lines);
    EXPECT_TRUE(has_line(lines, std::string("     ") + race_name(unique))) << joined(lines);
    EXPECT_EQ(lines[lines.size() - 2], "----------------------------------------------");
    EXPECT_EQ(lines.back(), "    合計: 16 匹を倒した。");

    // Kills of a race not seen count in the first line only.
    race_info_array[person].seen_count = 0;
    const std::vector<std::string> fewer = shown_list(show_kill_counts);
    EXPECT_EQ(fewer[0], "あなたは 16 匹の敵を倒している。");
    // Without the 3 people, 12 + 1 = 13 are left in the list's own total, while the sum in the
    // first line stays at 16.
    EXPECT_EQ(fewer.back(), "    合計: 13 匹を倒した。");
}

// One pet gives exactly four lines: the pet, a rule, the total and the upkeep. Level and upkeep
// are checked by their labels alone, as the numbers depend on the race found.
TEST_F(KnowledgeScreens, PetsWithTheirHealthAndTheUpkeep) {
    const int race = find_race([](const race_info& r) { return !race_has(r, race_unique) && r.level >= 1 && r.level <= 5; });
    ASSERT_NE(race, 0);
    ASSERT_TRUE(put_monster_at(1, 3, race, false, false, true));
    const std::vector<std::string> lines = shown_list(show_pets);
    ASSERT_EQ(lines.size(), 4u) << joined(lines);
    EXPECT_EQ(lines[0].rfind(race_name(race), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" (レベル"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "----------------------------------------------");
    EXPECT_EQ(lines[2], "    合計: 1 匹のペット");
    EXPECT_EQ(lines[3].rfind(" 維持コスト: ", 0), 0u);
}

TEST_F(KnowledgeScreens, TheHomeListStartsAPageEveryTwelveItems) {
    int kind = 0;
    for (int k = 1; k < kind_info_count && !kind; ++k)
        if (kind_info_array[k].tval == 80) kind = k; // some food
    ASSERT_GT(kind, 0);
    for (int i = 0; i < 13; ++i) {
        object_record o{};
        init_object_from_kind(&o, kind);
        // Stacks of 1 to 13 pieces, so no two entries are alike although the kind is the same.
        // They are written straight into the stock, without going through the store's own code.
        o.number = static_cast<uint8_t>(i + 1);
        home->stock[i] = o;
    }
    home->stock_count = 13;
    const std::vector<std::string> lines = shown_list(show_home_stock);
    ASSERT_GE(lines.size(), 17u) << joined(lines);
    EXPECT_EQ(lines[0], "  [ 我が家のアイテム ]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " ( 1 ページ )");
    EXPECT_EQ(lines[3].rfind("a) ", 0), 0u);
    EXPECT_EQ(lines[14].rfind("l) ", 0), 0u);
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], " ( 2 ページ )");
    EXPECT_EQ(lines[17].rfind("a) ", 0), 0u) << "letters start again";
}

// The same artifact is worn and carried. The worn one is identified but not fully known and shows
// the "unknown" filler; the carried one is fully known and shows a mark for each resistance.
TEST_F(KnowledgeScreens, ResistancesOfIdentifiedEgoAndArtifactEquipment) {
    std::vector<int> artifacts;
    for (int a = 1; a < artifact_info_count && artifacts.empty(); ++a) {
        const artifact_info& info = artifact_info_array[a];
        if (info.name && info.tval >= 20 && info.tval <= 23 && kind_index_for_tval_sval(info.tval, info.sval) > 0)
            artifacts.push_back(a);
    }
    ASSERT_FALSE(artifacts.empty());
    const artifact_info& info = artifact_info_array[artifacts[0]];
    object_record& weapon = pack_objects[slot_weapon];
    init_object_from_kind(&weapon, kind_index_for_tval_sval(info.tval, info.sval));
    weapon.name1 = static_cast<uint8_t>(artifacts[0]);
    weapon.ident = ident_known;
    object_record& carried = pack_objects[0];
    // Copied after name1 is set, so both are the same artifact and differ just in how much is
    // known of them.
    carried = weapon;
    carried.ident = ident_known | ident_full;
    pack_count = 1;
    equipment_count = 1;
    std::vector<std::string> lines = shown_list(show_equipment_resistances);
    ASSERT_GE(lines.size(), 3u) << joined(lines);
    const std::string header = "                                酸電火冷毒恐暗盲乱轟獄 痺透命感消復浮";
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1].rfind("装 ", 0), 0u) << lines[1];
    // The description takes 32 bytes and the marks follow. The filler is as wide as the marks it
    // replaces: 8 + 4 + 10 = 22 bytes, a blank, then 5 + 4 + 5 = 14.
    EXPECT_EQ(lines[1].substr(32), "--------不明---------- -----不明-----") << "worn, not fully known";
    EXPECT_EQ(lines[2].rfind("持 ", 0), 0u) << lines[2];
    // 11 marks of two bytes, a blank, 7 marks.
    EXPECT_EQ(lines[2].size(), 32u + 22 + 1 + 14) << lines[2];
    // The block of the weapons is filled to nine rows before the next header.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), header), 2) << joined(lines);
    // These two counts are not among the fixture's saved globals, so the test sets them back
    // itself.
    pack_count = 0;
    equipment_count = 0;
}

// Each state of a quest has its own form: a quest under way shows its target and text, a completed
// one a reminder of the reward, and finished and failed ones a single line with the player's level
// at that time.
TEST_F(KnowledgeScreens, QuestsUnderWayCompletedFinishedAndFailed) {
    // The recall depth is printed in levels and in feet at 50 feet a level: 7 * 50 = 350.
    player.max_depth = 7;
    // Quest 1 and 2 are taken at birth; a third one waits for its reward, a
    // fourth is finished and a fifth failed.
    ASSERT_GE(quest_count, 6);
    quest_list[3].status = quest_status_completed;
    quest_list[4].status = quest_status_finished;
    quest_list[4].completion_level = 12;
    quest_list[5].status = quest_status_failed;
    quest_list[5].completion_level = 15;
    const std::vector<std::string> lines = shown_list(show_quest_list);
    const std::string text = joined(lines);
    ASSERT_GE(lines.size(), 8u) << text;
    EXPECT_EQ(lines[0], "《帰還場所》");
    EXPECT_EQ(lines[1], "  7 階 (350 フィート)");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "《遂行中のクエスト》");
    const quest_record& first = quest_list[1];
    const std::string first_line = std::string(first.name) + " (危険度:" + std::to_string(first.level) + "階相当) - " +
                                   race_name(first.race) + "を倒す。";
    EXPECT_EQ(lines[4], first_line);
    EXPECT_EQ(lines[5].rfind("  ", 0), 0u) << "the quest's text lines follow";
    const std::string rewarded = std::string(quest_list[3].name) + " (危険度:" + std::to_string(quest_list[3].level) + "階相当)";
    // The quest's line is looked up instead of expected at a fixed index, because the length of
    // the texts before it comes from the data.
    const auto at = std::find(lines.begin(), lines.end(), rewarded);
    ASSERT_NE(at, lines.end()) << text;
    EXPECT_EQ(*(at + 1), "  クエスト達成 - まだ報酬を受けとってない。");
    EXPECT_TRUE(has_line(lines, "《達成したクエスト》"));
    EXPECT_TRUE(has_line(lines, "《失敗したクエスト》"));
    char finished[256], failed[256];
    // The name is padded to 40 bytes and the danger level to three digits. The last number is the
    // completion_level set above, not the quest's own level.
    std::snprintf(finished, sizeof finished, "  %-40s (危険度:%3d階相当) - レベル%2d", quest_list[4].name, quest_list[4].level, 12);
    std::snprintf(failed, sizeof failed, "  %-40s (危険度:%3d階相当) - レベル%2d", quest_list[5].name, quest_list[5].level, 15);
    EXPECT_TRUE(has_line(lines, finished)) << text;
    EXPECT_TRUE(has_line(lines, failed)) << text;
    EXPECT_FALSE(any_line_holds(lines, "《残りのランダムクエスト》")) << "only in wizard mode";
    EXPECT_EQ(quest_list[4].status, quest_status_finished) << "reading the names changes no record";
}

TEST_F(KnowledgeScreens, PickupRulesWithTheirActions) {
    // Declared before the rules are cleared, so that it can hold the rules that were there.
    saved_pickup_rules rules;
    clear_pickup_rules();
    add_pickup_rule_line("~薬");
    add_pickup_rule_line("!(矢");
    const std::vector<std::string> lines = shown_list(show_pickup_rules);
    // The list is a heading, a blank and one line per rule. The live count is used instead of a
    // fixed 2, so rules that remain after the clearing would be counted as well.
    ASSERT_EQ(lines.size(), 2u + pickup_rule_count) << joined(lines);
    EXPECT_EQ(lines[0], "   自動拾い/破壊には現在 " + std::to_string(pickup_rule_count) + "行登録されています。");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(has_line(lines, "     [放置] ~薬")) << joined(lines);
    // The rule was added as "!(矢" but is shown as "(!矢": the line on the screen is not simply the
    // text as it was entered.
    EXPECT_TRUE(has_line(lines, "     (破壊) (!矢")) << joined(lines);
}

TEST_F(KnowledgeScreens, ThePlayRecordOnlyWithTakeNotes) {
    // With notes off the screen gives a message and opens no viewer, so no keys are scripted for
    // this call.
    take_notes = 0;
    show_play_record();
    EXPECT_EQ(std::string(message_text_by_age(0)), "プレイ記録を採っていません。");
    message_on_top_line = 0; // read
    take_notes = 1;
    log_play_event("a note of the player's", ' ');
    std::string caption;
    const std::vector<std::string> lines = shown_list(show_play_record, &caption);
    EXPECT_EQ(caption.rfind("[Quorvelinth 1.0.1, メモ, 0/", 0), 0u) << caption;
    EXPECT_TRUE(any_line_holds(lines, "a note of the player's")) << joined(lines);
    // The path comes from the same code that names the record, so the file removed is the one just
    // written. Left in place, it would fail the check in TearDown.
    char path[1024];
    play_record_path(path, sizeof path);
    std::filesystem::remove(path);
}

// Each of the seven keys answers one wait: 0 is page one, 1 page two, 2 the quests, 3 page two
// again, 4 the menu after the refused key, 5 the kill counts and 6 the menu once more.
TEST_F(KnowledgeScreens, TheMenuPagesOpensEntriesAndRingsForOtherKeys) {
    // One seen race is enough for the kill counts to open as a list. With none the screen would
    // answer with a message, and the screens would be numbered differently.
    race_info_array[1].seen_count = 1;
    // Space to page 2, 'b' the quests and ESC out of the viewer, 'z' no
    // entry, '5' the kill counts and ESC, ESC out of the menu.
    headless_type(screen, " b\x1bz5\x1b\x1b");
    show_knowledge_menu();
    auto row = [&](size_t k, int y) { return headless_text_row(screen->screens_at_waits.at(k), y); };
    ASSERT_GE(screen->screens_at_waits.size(), 7u);
    EXPECT_EQ(row(0, 2).substr(65), "1/2 ページ");
    EXPECT_EQ(row(0, 3), "現在の知識を確認する");
    EXPECT_EQ(row(0, 6), "     (1) 既知の 伝説のアイテム       の一覧");
    EXPECT_EQ(row(0, 14), "     (9) 現在の地形の設定            の一覧");
    // The first label is 12 bytes long, 6 for " ESC) " and 6 for three two-byte characters, so the
    // blanks bring the second one to column 30.
    EXPECT_EQ(row(0, 21), " ESC) 抜ける" + std::string(30 - 12, ' ') + "SPACE) 次ページ");
    EXPECT_EQ(row(1, 2).substr(65), "2/2 ページ");
    EXPECT_EQ(row(1, 6), "     (a) 突然変異                    の一覧");
    EXPECT_EQ(row(2, 0).rfind("[Quorvelinth 1.0.1, クエスト達成状況", 0), 0u) << row(2, 0);
    EXPECT_EQ(row(3, 2).substr(65), "2/2 ページ") << "back in the menu on the same page";
    // '5' is listed on page one but is pressed on page two, so an entry can be opened from either
    // page.
    EXPECT_EQ(row(5, 0).rfind("[Quorvelinth 1.0.1, 倒した敵の数", 0), 0u) << row(5, 0);
    // The 'z' is the one key that may ring; all others must have been taken as valid.
    EXPECT_EQ(screen->bell_count, 1);
    EXPECT_EQ(headless_script_left(screen), 0u);
}

} // namespace
