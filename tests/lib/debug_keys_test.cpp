// Every key of the debug command once, typed after Ctrl-A on a fixture game
// of the shipped data: what each must change, the counts typed before it
// checked against their tables and the dungeon's depths, and the question
// that comes before the first use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "foundation/command_reader.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "lib/debug_fixture.h"
#include "monsters/monster_placement.h"
#include "monsters/race_flags.h"
#include "objects/object_kinds.h"
#include "player/mutations.h"
#include "world/cave_grid.h"

namespace {

// The character Ctrl-A sends. The tests use it both as a command_code set by hand and as a typed
// key that the command reader has to pick up.
constexpr int ctrl_a = 1;
constexpr uint16_t debug_used = 0x0008; // the not-scoring bit of the debug commands

// Drives the debug command with scripted keys and looks at the globals afterwards. The helpers
// come in two kinds: debug(), monster_at(), pack_item() and forget_map() set a scene up or act on
// it, while the const ones only read the level, the lists, the recorded screens or the key queue.
struct DebugKeys : ShippedDebugTest {
    int race = 0; // a plain race of the shallows

    // The base SetUp has to run first: it puts the shipped race table back in place, which the
    // search below reads, and it zeroes not_scoring_flags, which is set again further down.
    void SetUp() override {
        ShippedDebugTest::SetUp();
        // Takes the first race that fits, since a nonzero race ends the loop. Uniques and races of
        // rarity 0 are passed over, so the race can be placed more than once, as the
        // monster-removal rows need.
        for (int r = 1; r < race_info_count && !race; ++r) {
            const race_info& info = race_info_array[r];
            if (info.name && info.level >= 1 && info.level <= 5 && !race_has(info, race_unique) && info.rarity)
                race = r;
        }
        ASSERT_NE(race, 0);
        // With the bit already set the command skips its first-use question. Otherwise that
        // question would take the first key of each row's script.
        not_scoring_flags = debug_used;
        player.hit_die = 10;
    }

    // Ctrl-A with the count, then the keys.
    void debug(int count, const std::string& keys) {
        // Sets the count and the command by hand, so the command reader is not involved and the
        // script holds only the keys that the debug command and its prompts read. A count of 0
        // stands for none typed.
        command_count_typed = static_cast<int16_t>(count);
        command_code = ctrl_a;
        headless_type(main_window, keys);
        dispatch_command();
    }
    // Puts a monster of the chosen race on the grid drawn with the given letter and returns its
    // index in monster_list. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    int monster_at(char mark) {
        const fixture_position at = fixture_grid(mark);
        EXPECT_TRUE(put_monster_at(at.row, at.col, race, false, false, false));
        return last_placed_monster;
    }
    // Counts the used slots. Index 0 is skipped, and a slot with race 0 is a free one, so the
    // number can be lower than monster_high_water - 1 once monsters have been removed.
    int live_monsters() const {
        int n = 0;
        for (int i = 1; i < monster_high_water; ++i) n += monster_list[i].race != 0;
        return n;
    }
    // Overwrites the first pack slot and makes it the whole pack, so the item prompts of the rows
    // can be answered with the letter a. Returns that slot's index.
    int pack_item(int kind) {
        init_object_from_kind(&pack_objects[0], kind);
        pack_count = 1;
        return 0;
    }
    // Searches the screens recorded while the game waited for a key, not the present one, so a
    // menu or page counts even if the command has restored the screen before it returns.
    bool shown_at_a_wait(const std::string& text) const {
        for (const std::string& s : main_window.w->screens_at_waits)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // The larger of the row and column differences, so a diagonal step counts as one: 2 rows and 5
    // columns away is a distance of 5.
    int distance_from(int row, int col) const {
        const int dy = std::abs(player_row - row), dx = std::abs(player_col - col);
        return dy > dx ? dy : dx;
    }
    int grids_with(uint8_t feature) const {
        int n = 0;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) n += cave_rows[y][x].cell_feature == feature;
        return n;
    }
    // Demands the whole mask on each grid: with two flags in bits, a grid that has just one of
    // them already fails.
    bool every_grid(uint16_t bits) const {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if ((cave_rows[y][x].cell_info & bits) != bits) return false;
        return true;
    }
    // The keys waiting in the main window's queue, oldest first.
    std::string queued_keys() const {
        // The queue is a ring read from key_tail up to, but not including, key_head. With a
        // key_size of 8, a tail of 6 and a head of 1, the slots read are 6, 7 and 0; equal ends
        // mean an empty queue. Nothing is removed by reading it here.
        const term_record& t = main_window.w->term;
        std::string keys;
        for (int i = t.key_tail; i != t.key_head; i = (i + 1) % t.key_size) keys += t.key_queue[i];
        return keys;
    }
    // Takes the memorised and glowing flags off the whole level, so that a mapping or lighting
    // command has to set them itself for its row to pass.
    void forget_map() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                cave_rows[y][x].cell_info &= static_cast<uint16_t>(~(grid_memorised | grid_glowing));
    }
};

constexpr int knight_sword = 122;

// One key of the debug command: the count typed before it, the keys after Ctrl-A including the
// answers to prompts, an optional change to the fresh game, and the check of the result. A
// negative count stands for the fixture's race, whose number is known only at run time.
struct key_row {
    const char* what;
    int count;
    std::string keys;
    std::function<void(DebugKeys&)> before;
    std::function<void(DebugKeys&)> check;
};

TEST_F(DebugKeys, EveryKeyChangesWhatItShould) {
    // The rows that move the player capture this by value and compare with it after the move. It
    // stays right for each of them because SetUp draws the same room every time.
    const fixture_position start = fixture_grid('@');
    const std::string knight_name = wish_name_of(knight_sword);
    const key_row rows[] = {
        {"spoilers", 0, "\"\x1b", nullptr,
         [](DebugKeys& t) { EXPECT_TRUE(t.shown_at_a_wait("作りたいスポイラファイルを選んで下さい。")); }},
        {"help", 0, "?", nullptr, [](DebugKeys& t) { EXPECT_TRUE(t.shown_at_a_wait("デバッグ・コマンド")); }},
        {"alignment", 0, "A", [](DebugKeys&) { player.alignment = 7; },
         [](DebugKeys& t) { EXPECT_TRUE(t.said("Your alignment is 7.")); }},
        {"cure", 0, "a",
         [](DebugKeys&) {
             // Each value is put below what the cure should bring it to, so none of the checks can
             // pass on the fresh character alone.
             player.hp = 1;
             player.timed_blind = 20;
             player.food = 100;
             player.stat_cur[0] = 5;
             player.exp = 10;
         },
         [](DebugKeys& t) {
             EXPECT_EQ(player.hp, player.max_hp);
             EXPECT_EQ(player.timed_blind, 0);
             EXPECT_EQ(player.food, 14999);
             EXPECT_EQ(player.stat_cur[0], player.stat_max[0]);
             EXPECT_EQ(player.exp, player.max_exp);
             EXPECT_TRUE(t.said("生命力が戻ってきた気がする。"));
         }},
        {"to target", 0, "b",
         [](DebugKeys& t) {
             // The target is set directly in the globals, so the script needs no targeting keys.
             // The z stands far along the player's row, well outside the distance of 2 that the
             // check allows.
             target_index = static_cast<int16_t>(t.monster_at('z'));
             target_row = monster_list[target_index].row;
             target_column = monster_list[target_index].column;
         },
         [](DebugKeys& t) { EXPECT_LE(t.distance_from(target_row, target_column), 2); }},
        {"artifact", 1, "C", nullptr,
         [](DebugKeys& t) {
             // The count is the artifact's number, and name1 holds the artifact an object is. The
             // size is asserted first because the next line reads the first element.
             ASSERT_EQ(t.floor_objects().size(), 1u);
             EXPECT_EQ(object_list[t.floor_objects()[0]].name1, 1);
             EXPECT_TRUE(t.said("Allocated."));
         }},
        {"artifact past the table", 9999, "C", nullptr,
         [](DebugKeys& t) {
             EXPECT_TRUE(t.floor_objects().empty());
             EXPECT_TRUE(t.said("There is no artifact 9999."));
         }},
        {"artifact 0", 0, "C", nullptr, [](DebugKeys& t) { EXPECT_TRUE(t.floor_objects().empty()); }},
        {"create object", 0, "c00", nullptr,
         [](DebugKeys& t) {
             ASSERT_EQ(t.floor_objects().size(), 1u);
             EXPECT_EQ(object_list[t.floor_objects()[0]].tval, 23);
             EXPECT_TRUE(t.said("Allocated."));
         }},
        {"create object: a type not listed", 0, "cZ", nullptr,
         [](DebugKeys& t) { EXPECT_TRUE(t.floor_objects().empty()); }},
        {"create object: a kind not listed", 0, "c0Z", nullptr,
         [](DebugKeys& t) { EXPECT_TRUE(t.floor_objects().empty()); }},
        {"to a location", 0, "D6666666666 ", nullptr,
         [start](DebugKeys&) {
             // Each 6 moves the cursor one column to the right and the space accepts the place:
             // ten of them end 10 columns from the start on the same row.
             EXPECT_EQ(player_row, start.row);
             EXPECT_EQ(player_col, start.col + 10);
         }},
        {"to a location, cancelled", 0, "D66\x1b", nullptr,
         [start](DebugKeys&) { EXPECT_EQ(player_col, start.col); }},
        {"to a wall", 0, "D88 ", [](DebugKeys&) { cave_rows[1][fixture_grid('@').col].cell_feature = feature_granite; },
         [](DebugKeys& t) { EXPECT_TRUE(t.said("精霊界から物質界に戻る時うまくいかなかった！")); }},
        {"detect", 0, "d", [](DebugKeys&) { cave_rows[1][1].cell_feature = feature_down_stairs; },
         [](DebugKeys&) { EXPECT_TRUE(cave_rows[1][1].cell_info & grid_memorised); }},
        {"edit character", 0, "e50\r\r\r\r\r\r1234\r\r", nullptr,
         [](DebugKeys&) {
             // The answers run through the stats in order, then gold, then experience. After 50
             // for the first stat, five empty answers keep the other five, 1234 goes to gold, and
             // the last empty answer leaves experience at 10000.
             EXPECT_EQ(player.stat_max[0], 50);
             EXPECT_EQ(player.stat_cur[0], 50);
             EXPECT_EQ(player.stat_max[1], 18);
             EXPECT_EQ(player.gold, 1234);
             EXPECT_EQ(player.exp, 10000);
         }},
        {"edit character: held to 3-118, cancelled", 0, "e500\r1\r\x1b", nullptr,
         [](DebugKeys&) {
             // 500 is cut to 118 and 1 is raised to 3. Escape at the third question ends the
             // editing, but the two answers already given stay.
             EXPECT_EQ(player.stat_max[0], 118);
             EXPECT_EQ(player.stat_max[1], 3);
             EXPECT_EQ(player.stat_max[2], 18) << "the cancelled question changes nothing";
         }},
        {"terrain", feature_rubble, "F", nullptr,
         [](DebugKeys& t) {
             // The count is the feature's number. Exactly one grid may change, and the loop below
             // finds it to measure how far from the player it lies.
             EXPECT_EQ(t.grids_with(feature_rubble), 1);
             for (int y = 0; y < level_height; ++y)
                 for (int x = 0; x < level_width; ++x)
                     if (cave_rows[y][x].cell_feature == feature_rubble) {
                         EXPECT_LE(t.distance_from(y, x), 3);
                     }
         }},
        {"terrain without a count", 0, "F", nullptr,
         [](DebugKeys& t) { EXPECT_EQ(t.grids_with(feature_floor), (level_height - 2) * (level_width - 2)); }},
        {"terrain past the table", 9999, "F", nullptr,
         [](DebugKeys& t) {
             // The room is floor everywhere inside its one-grid border, so this product is the
             // untouched floor count. One changed grid would make it smaller.
             EXPECT_EQ(t.grids_with(feature_floor), (level_height - 2) * (level_width - 2));
             EXPECT_TRUE(t.said("There is no feature 9999."));
         }},
        {"full identify", 0, "fa", [](DebugKeys& t) { t.pack_item(knight_sword); },
         [](DebugKeys&) { EXPECT_TRUE(pack_objects[0].ident & ident_full); }},
        {"good objects", 3, "g", nullptr,
         [](DebugKeys& t) {
             ASSERT_EQ(t.floor_objects().size(), 3u);
             for (int i : t.floor_objects()) EXPECT_TRUE(object_list[i].ident & ident_known);
         }},
        {"horde", 0, "H", nullptr, [](DebugKeys& t) { EXPECT_GT(t.live_monsters(), 0); }},
        {"hit dice", 0, "h", [](DebugKeys&) { player_hp_table[49] = 0; },
         [](DebugKeys&) {
             // The entry was zeroed beforehand, so a value in this range shows that the table was
             // rolled anew.
             EXPECT_GE(player_hp_table[49], 281);
             EXPECT_LE(player_hp_table[49], 310);
         }},
        {"identify", 0, "ia", [](DebugKeys& t) { t.pack_item(knight_sword); },
         [](DebugKeys&) { EXPECT_TRUE(pack_objects[0].ident & ident_known); }},
        {"jump held to the deepest level", 50, "j", nullptr,
         [](DebugKeys&) {
             // The count of 50 is cut to 39, and the cut value is also written back to
             // command_count_typed. The leaving flag is what makes the game change levels.
             EXPECT_EQ(current_depth, 39);
             EXPECT_EQ(player.leaving, 1);
             EXPECT_EQ(command_count_typed, 39);
         }},
        {"jump asks without a count", 0, "j5\r", nullptr,
         [](DebugKeys& t) {
             EXPECT_EQ(current_depth, 5);
             EXPECT_TRUE(t.said("You jump to dungeon level 5."));
         }},
        {"jump asked below the surface", 0, "j-7\r", nullptr, [](DebugKeys&) { EXPECT_EQ(current_depth, 0); }},
        {"jump asked, cancelled", 0, "j\x1b", nullptr,
         [](DebugKeys&) {
             // The fixture starts at depth 10, so an unchanged depth and a clear leaving flag show
             // that Escape stopped the jump altogether.
             EXPECT_EQ(current_depth, 10);
             EXPECT_EQ(player.leaving, 0);
         }},
        {"self knowledge", 0, "k", nullptr,
         [](DebugKeys& t) { EXPECT_TRUE(t.shown_at_a_wait("あなたの状態:")); }},
        {"lose mutation", 0, "L", [](DebugKeys&) { player.mutations = mutation_cowardice; },
         [](DebugKeys&) { EXPECT_EQ(player.mutations, 0u); }},
        {"learn kinds", 5, "l",
         [](DebugKeys&) {
             // Awareness is cleared first so that what is set afterwards comes from the command.
             // The count is the highest level learnt: a kind of level 5 becomes known and one of
             // level 6 does not.
             for (int k = 1; k < kind_info_count; ++k) kind_info_array[k].aware = 0;
         },
         [](DebugKeys&) {
             for (int k = 1; k < kind_info_count; ++k)
                 EXPECT_EQ(kind_info_array[k].aware, kind_info_array[k].level <= 5 ? 1 : 0) << k;
         }},
        {"gain mutation", 1, "M", [](DebugKeys&) { player.mutations = 0; },
         [](DebugKeys&) { EXPECT_NE(player.mutations, 0u); }},
        {"gain mutation past the table", 999, "M", [](DebugKeys&) { player.mutations = 0; },
         [](DebugKeys& t) {
             // The mutations were cleared beforehand, so a number past the table must leave them
             // at zero, with the message below as the only effect.
             EXPECT_EQ(player.mutations, 0u);
             EXPECT_TRUE(t.said("普通になった気がする。"));
         }},
        {"map", 0, "m", [](DebugKeys& t) { t.forget_map(); },
         [](DebugKeys&) { EXPECT_TRUE(cave_rows[0][5].cell_info & grid_memorised); }},
        {"named pet", -1, "N", nullptr,
         [](DebugKeys& t) {
             // The lists are fresh, so the first monster placed is in slot 1. The status bit
             // checked below is what tells this key from the lower-case one, which takes the same
             // race number.
             ASSERT_GE(t.live_monsters(), 1);
             EXPECT_EQ(monster_list[1].race, t.race);
             EXPECT_TRUE(monster_list[1].status & status_pet);
             EXPECT_GT(monster_list[1].sleep, 0) << "asleep";
         }},
        {"named monster", -1, "n", nullptr,
         [](DebugKeys& t) {
             ASSERT_GE(t.live_monsters(), 1);
             EXPECT_EQ(monster_list[1].race, t.race);
             EXPECT_FALSE(monster_list[1].status & status_pet);
         }},
        {"named monster past the table", 9999, "n", nullptr,
         [](DebugKeys& t) {
             EXPECT_EQ(t.live_monsters(), 0);
             EXPECT_TRUE(t.said("There is no monster race 9999."));
         }},
        {"option bits", 0, "O", [](DebugKeys&) { std::remove((std::string(user_dir) + "/opt_info.txt").c_str()); },
         [](DebugKeys& t) {
             // The old file was deleted before the command, so the text read here can only come
             // from this run.
             std::ifstream in(std::string(user_dir) + "/opt_info.txt");
             std::stringstream text;
             text << in.rdbuf();
             // rfind with position 0 can match only at the very start, so a result of 0 means the
             // file begins with this heading.
             EXPECT_EQ(text.str().rfind("[Option bits usage on Quorvelinth 1.0.1]\n\nSet - Bit (Page) Option Name\n", 0), 0u);
             EXPECT_NE(text.str().find("  0 -  00"), std::string::npos);
             EXPECT_NE(text.str().find("  7 -  31"), std::string::npos);
             EXPECT_TRUE(t.said_part("オプションbit使用状況をファイル"));
         }},
        {"object editor, accepted", 0, "oaq5\ra", [](DebugKeys& t) { t.pack_item(knight_sword); },
         [](DebugKeys& t) {
             // After the debug key, a picks the item, q with 5 sets the number, and the last a
             // accepts.
             EXPECT_EQ(pack_objects[0].number, 5);
             EXPECT_TRUE(t.said("Changes accepted."));
         }},
        {"object editor, ignored", 0, "oat7\r\x1b\x1b", [](DebugKeys& t) { t.pack_item(knight_sword); },
         [](DebugKeys& t) {
             // The 7 was entered, but leaving with Escape drops it, so the object in the pack
             // keeps its pval of 0.
             EXPECT_EQ(pack_objects[0].pval, 0);
             EXPECT_TRUE(t.said("Changes ignored."));
         }},
        {"short teleport", 0, "p", nullptr, [start](DebugKeys& t) { EXPECT_GT(t.distance_from(start.row, start.col), 0); }},
        {"summon", 2, "s", nullptr, [](DebugKeys& t) { EXPECT_GT(t.live_monsters(), 0); }},
        {"teleport", 0, "t", nullptr, [start](DebugKeys& t) { EXPECT_GT(t.distance_from(start.row, start.col), 0); }},
        {"light the level", 0, "u", [](DebugKeys& t) { t.forget_map(); },
         [](DebugKeys& t) { EXPECT_TRUE(t.every_grid(grid_memorised | grid_glowing)); }},
        {"excellent objects", 0, "v", nullptr,
         [](DebugKeys& t) {
             ASSERT_EQ(t.floor_objects().size(), 1u);
             EXPECT_TRUE(object_list[t.floor_objects()[0]].ident & ident_known);
         }},
        {"wish", 0, "W" + knight_name + "\r", nullptr,
         [](DebugKeys&) { EXPECT_EQ(pack_objects[0].kind, knight_sword); }},
        {"reveal the level", 0, "w", [](DebugKeys& t) { t.forget_map(); },
         [](DebugKeys&) { EXPECT_TRUE(cave_rows[0][5].cell_info & grid_memorised); }},
        {"experience", 100, "x", nullptr, [](DebugKeys&) { EXPECT_EQ(player.exp, 10100); }},
        {"experience doubled", 0, "x", nullptr, [](DebugKeys&) { EXPECT_EQ(player.exp, 20001); }},
        {"remove all monsters", 0, "Z",
         [](DebugKeys& t) {
             t.monster_at('a');
             t.monster_at('z');
         },
         [](DebugKeys& t) { EXPECT_EQ(t.live_monsters(), 0); }},
        {"remove nearby monsters", 0, "z",
         [](DebugKeys& t) {
             // The order matters: the near monster gets slot 1 and the far one slot 2, which is
             // where the check looks for the survivor.
             t.monster_at('a');
             t.monster_at('z');
         },
         [](DebugKeys& t) {
             ASSERT_EQ(t.live_monsters(), 1);
             EXPECT_EQ(monster_list[2].race, t.race) << "the far one stays";
         }},
        {"probe", 0, "_", nullptr, [](DebugKeys& t) { EXPECT_TRUE(t.said("Oops.")); }},
        {"Return", 0, "\r", nullptr, [](DebugKeys& t) { EXPECT_TRUE(DebugKeys::logged().empty()) << t.race; }},
        {"space", 0, " ", nullptr, [](DebugKeys&) { EXPECT_TRUE(DebugKeys::logged().empty()); }},
        {"escape", 0, "\x1b", nullptr, [](DebugKeys&) { EXPECT_TRUE(DebugKeys::logged().empty()); }},
        {"another key", 0, "Q", nullptr,
         [](DebugKeys& t) { EXPECT_TRUE(t.said("That is not a valid debug command.")); }},
    };
    // Runs the rows one after another in a single test. An ASSERT that fails inside a row's lambda
    // returns only from that lambda, so the remaining rows still run.
    for (const key_row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh game for each key.
        TearDown();
        // TearDown has to come before SetUp. It puts the shipped tables back, and SetUp then
        // copies them as the state to restore; the other way round, changes made by one row, such
        // as cleared awareness, would be saved as if they were shipped.
        SetUp();
        if (r.before) r.before(*this);
        const int count = r.count < 0 ? race : r.count;
        // Done after the row's own preparation, so the messages and screens that the check sees
        // come from the command alone.
        clear_message_log();
        main_window.w->screens_at_waits.clear();
        debug(count, r.keys);
        // A key left over would mean that a prompt the row counts on never came up or ended early.
        EXPECT_EQ(headless_script_left(main_window), 0u) << "every key typed was read";
        // The debug commands take no game time.
        EXPECT_EQ(energy_used, 0);
        r.check(*this);
        // Drops what a failed row may have left unread, so its keys cannot answer the prompts of
        // the next row.
        main_window.w->script.clear();
        main_window.w->script_pos = 0;
    }
}

// The first Ctrl-A asks; yes marks the character as not scoring and runs the
// command, no runs nothing. Without the debug options allowed it is refused.
TEST_F(DebugKeys, TheFirstUseAsksAndMarksTheCharacter) {
    // SetUp has set the bit to keep the question away, so it is cleared here to bring the question
    // back.
    not_scoring_flags = 0;
    debug(0, "nA");
    EXPECT_EQ(not_scoring_flags, 0);
    EXPECT_FALSE(said_part("alignment"));

    debug(0, "yA");
    EXPECT_EQ(not_scoring_flags, debug_used);
    EXPECT_TRUE(said_part("Your alignment is"));

    // The bit is cleared again as well, so the refusal is tested on a character that has not used
    // the commands yet.
    not_scoring_flags = 0;
    allow_debug_opts = 0;
    // The accepted command above has logged the alignment, which would make the last check fail.
    clear_message_log();
    debug(0, "A");
    EXPECT_TRUE(said("デバッグコマンドは許可されていません。 "));
    EXPECT_FALSE(said_part("alignment"));
}

// Keys typed while a debug command runs wait in the queue for the commands
// after it, whether they came before the command began or only when the game
// waited for them: nothing on the way empties the queue. Only a prompt the
// command itself raises takes a key: the cure that ends hunger leaves
// "満腹だ！" on the message line, its full redraw closes the line with
// -続く-, and that prompt takes the one key after the command (any key, with
// quick_messages) and leaves the rest.
TEST_F(DebugKeys, KeysTypedAheadWaitForTheCommandsAfterIt) {
    saved_globals reading{quick_messages, auto_more, flush_disturb, flush_failure, command_direction,
                          repeat_queue, pending_keymap_keys};
    quick_messages = 1;
    auto_more = 0;
    // These two options empty the key queue on a disturbance or a failure. They are off so that
    // the keys can stay waiting.
    flush_disturb = flush_failure = 0;
    struct ahead_row {
        const char* what;
        std::string keys; // the debug key and whatever its prompts take
        std::function<void()> before;
        const char* message = nullptr; // what the command must have said
    };
    const ahead_row rows[] = {
        {"teleport", "t", nullptr},
        {"short teleport", "p", nullptr},
        {"detect", "d", nullptr},
        {"map", "m", nullptr},
        {"light the level", "u", nullptr},
        {"reveal the level", "w", nullptr},
        {"hit dice", "h", nullptr},
        {"remove all monsters", "Z", nullptr},
        {"another key", "Q", nullptr},
        {"escape", "\x1b", nullptr},
        {"cure, hunger already sated", "a", [] { player.food = 14999; }},
        {"cure ending hunger: -続く- takes the x", "ax", [] { player.food = 100; }, "満腹だ！"},
    };
    // The command that follows each row. Its alignment message proves that the keys left waiting
    // still work as a complete command.
    const std::string next_command = std::string(1, ctrl_a) + "A";
    // The two passes differ in where the keys wait: headless_press puts them straight into the
    // window's queue before anything runs, while headless_type leaves them in the script, which
    // hands them over as the game waits.
    for (const bool all_at_once : {true, false}) {
        for (const ahead_row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (all_at_once ? ", typed before it began" : ", typed at each wait"));
            TearDown();
            SetUp();
            // A known value, so the second command's message can be compared word for word.
            player.alignment = 7;
            if (r.before) r.before();
            clear_message_log();
            // Emptied so that the search for a flush at the end covers just the two commands of
            // this row.
            headless_clear_log(main_window);
            const std::string keys = std::string(1, ctrl_a) + r.keys + next_command;
            if (all_at_once) {
                // The number returned must equal the keys sent; a queue that took fewer would
                // spoil the comparison below.
                ASSERT_EQ(headless_press(main_window, keys), static_cast<int>(keys.size()));
            } else {
                headless_type(main_window, keys);
            }

            // Unlike debug(), this goes through the command reader, so Ctrl-A itself is taken from
            // the waiting keys and nothing is set by hand.
            read_next_command(0);
            EXPECT_EQ(command_code, ctrl_a);
            dispatch_command();
            if (all_at_once) {
                // For the teleport row four keys are sent: Ctrl-A, t, Ctrl-A, A. The first command
                // takes two and the other two must remain in order. In the last row it takes
                // three, the x going to the prompt.
                EXPECT_EQ(queued_keys(), next_command) << "only the command's own keys were taken";
            } else {
                EXPECT_EQ(headless_script_left(main_window), next_command.size());
            }
            if (r.message) {
                EXPECT_TRUE(said(r.message));
            }

            // No new keys are typed here: the second command has to come wholly from what the
            // first one left.
            read_next_command(0);
            EXPECT_EQ(command_code, ctrl_a);
            dispatch_command();
            EXPECT_TRUE(said("Your alignment is 7."));
            // An emptied queue would show up in the window's log even if no key happened to be
            // lost by it.
            EXPECT_EQ(headless_log(main_window, false).find("flush"), std::string::npos);
            EXPECT_EQ(main_window.w->starved_waits_total, 0) << "every wait had its key";
            main_window.w->script.clear();
            main_window.w->script_pos = 0;
        }
    }
}

} // namespace
