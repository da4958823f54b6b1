/*
 * Checks what apply_window_flags draws into sub-windows of very different sizes. The fixture
 * builds a small world of a level, two swords, a potion, a tracked race and kind, and three
 * messages, then registers a 12 x 3 and an 80 x 24 terminal beside the main one. A content is
 * drawn when its bit is set both in player.window_flags and in the mask of a window; the call then
 * clears the flags and leaves the main terminal current. Most tests go through show, while those
 * about text already in a window set masks and flags themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/string_table.h"
#include "objects/item_tester.h"
#include "objects/object_listings.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/subwindows.h"
#include "player_fixture.h"
#include "support/fixture_glyphs.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/object_tables.h"
#include "world/level_state.h"

namespace {

// Every content drawn into a small and a large sub-window beside the main
// window: a fixture level with the player, a sword carried and another
// worn, a potion on the floor, a tracked race and kind, and some messages.
struct SubWindowContents : PlayerTest {
    // These are globals that SetUp and the tests change, many of them to point at the members
    // below. Declared first, it is destroyed after the tables and arrays they point into.
    saved_globals world{feature_info_array, feature_info_count, level_height, level_width, player_row, player_col,
                        level_ready, current_depth, pack_objects, pack_count, equipment_count, object_list,
                        object_list_capacity, object_list_end, object_count, floor_window_row, floor_window_col,
                        race_info_names, race_info_texts, item_tester_tval, item_tester_hook, item_tester_accept_all,
                        use_color, play_time_seconds, play_time_mark, tval_attr, player_name};
    fixture_glyph_tables glyphs;
    object_tables tables;
    std::array<object_record, carried_slot_count> carried{};
    std::vector<object_record> objects;
    headless_scope small{12, 3}, large{80, 24};

    void SetUp() override {
        PlayerTest::SetUp();
        screen_borrowed = 0;
        use_color = 1;
        player_name[0] = '\0';
        install_fixture_glyphs(glyphs);
        for (uint8_t& colour : tval_attr) colour = colour_white;
        // Room is reserved up front so that adding names does not move the buffer and leave
        // pointers into it dangling. This holds for up to 4096 characters in all.
        tables.names.reserve(1 << 12);
        const int sword = tables.add_kind(23, 5);
        const int potion = tables.add_kind(75, 1);
        for (const auto& [k, name, glyph] : std::vector<std::tuple<int, const char*, char>>{
                 {sword, "長剣", '|'}, {potion, "薬", '!'}}) {
            kind_info& info = tables.kinds[k];
            info.name = tables.add_name(name);
            info.aware = 1;
            info.display_attr = colour_white;
            info.display_char = glyph;
            info.weight = 30;
        }
        const int race = tables.add_race(1);
        tables.races[race].name = tables.add_name("野ネズミ");
        tables.races[race].text = tables.add_name("小さな獣だ。");
        tables.races[race].char_ = tables.races[race].display_char = 'r';
        tables.races[race].attr = tables.races[race].display_attr = colour_umber;
        tables.races[0] = glyphs.races[0];  // the player's look
        tables.races[race].speed = 110;
        // Names and descriptions share one buffer here, because add_name stored both, so both base
        // pointers are the same.
        race_info_names = race_info_texts = tables.names.data();
        create_string_table();

        ASSERT_TRUE(draw_fixture_level({"#######", "#.....#", "#..@a.#", "#######"}));
        level_ready = 1;
        // The whole level is marked as known and lit, so the maps have every grid to show without
        // the player having explored it.
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised | grid_glowing;
        use_fixture_object_list(objects, 16);
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        object_record o;
        init_object_from_kind(&o, sword);
        o.ident |= ident_known;
        // The same sword goes straight into a pack slot and the weapon slot. Nothing keeps the
        // counts for such writes, so they are set by hand below and must match.
        carried[0] = o;
        carried[slot_weapon] = o;
        pack_count = equipment_count = 1;
        init_object_from_kind(&o, potion);
        o.marks |= mark_seen;
        const int on_floor = claim_object_slot();
        // The record is copied before it joins the pile, since a copy of the whole record
        // afterwards would overwrite whatever the pile stores in it.
        object_list[on_floor] = o;
        push_on_fixture_pile(on_floor, fixture_grid('a'));
        floor_window_row = fixture_grid('a').row;
        floor_window_col = fixture_grid('a').col;
        item_tester_tval = 0;
        item_tester_hook = nullptr;
        item_tester_accept_all = 0;

        player.recall_tracked_race = static_cast<int16_t>(race);
        player.recall_tracked_kind = static_cast<int16_t>(potion);
        show_message("最初の一言。");
        show_message("次の一言。");
        show_message("今の一言。");
        // Only the newest message counts as belonging to the current command, which is what makes
        // it white and the older ones slate.
        player.messages_since_command = 1;

        // The index links a terminal to its mask: subwindow_masks[1] selects the contents of the
        // small window and subwindow_masks[2] those of the large one.
        window_terms[0] = &main_window->term;
        window_terms[1] = &small->term;
        window_terms[2] = &large->term;
        term_make_current(&main_window->term);
    }

    // Shows only the content in the two sub-windows and carries it out.
    void show(uint32_t bit) {
        // Both windows are wiped before the draw, so a test that calls this twice cannot take the
        // first content for the second.
        subwindow_masks[1] = subwindow_masks[2] = bit;
        term_make_current(&small->term);
        term_clear_screen();
        term_make_current(&large->term);
        term_clear_screen();
        // The main terminal has to be current before the flags are applied, because the check
        // below expects to find it current afterwards.
        term_make_current(&main_window->term);
        player.window_flags = bit;
        apply_window_flags();
        EXPECT_EQ(current_term, &main_window->term);
        EXPECT_EQ(player.window_flags, 0u);
    }
};

TEST_F(SubWindowContents, MessagesNewestAtTheBottom) {
    show(window_messages);
    // The inserted line completes the three rows, so the small window is exactly full, oldest
    // message on top. The large one has the same three in rows 21 to 23.
    EXPECT_EQ(headless_screen(small), fixture_text({"次の一言。", "今の一言。"}).insert(0, "最初の一言。\n"));
    EXPECT_EQ(headless_row(large, 20), "");
    EXPECT_EQ(headless_row(large, 21), "最初の一言。");
    EXPECT_EQ(headless_row(large, 23), "今の一言。");
    // The current command's message in white, older ones in slate.
    EXPECT_EQ(headless_cell_at(large, 0, 23).attr, colour_white);
    EXPECT_EQ(headless_cell_at(large, 0, 22).attr, colour_slate);
    // A long message is cut at the edge; a row of a message no longer there is blanked.
    show_message("とても長い知らせがここに書かれている。");
    clear_message_log();
    show(window_messages);
    EXPECT_EQ(headless_screen(small), "");
}

// Once the log has gone round its ring the newest messages are still the
// ones at the bottom.
TEST_F(SubWindowContents, MessagesAfterTheRingWrapped) {
    clear_message_log();
    // The ring has 2048 slots, so the messages run from m0 to m2052 and the last five overwrite
    // the oldest.
    for (int i = 0; i < message_log_slots + 5; ++i) {
        char text[16];
        format_into(text, sizeof text, "m%d", i);
        add_to_message_log(text);
    }
    // Shows that the write position has gone past the end and started again; otherwise the test
    // would not cover the wrap.
    ASSERT_LT(message_log_next, 10);
    show(window_messages);
    EXPECT_EQ(headless_screen(small), fixture_text({"m2050", "m2051", "m2052"}));
}

TEST_F(SubWindowContents, ThePackAndTheEquipment) {
    show(window_pack);
    // Seven bytes are the label, a blank and two kanji of two bytes each. What follows the name in
    // the row is left out of the comparison.
    EXPECT_EQ(headless_row(large, 0).substr(0, 7), "a) 長剣");
    // The weight of 30 is shown as 1.5 kg.
    EXPECT_EQ(headless_row(small, 0), "a)   1.5 kg");  // the weight goes over the name
    show(window_equipment);
    EXPECT_EQ(headless_row(large, 0).substr(0, 7), "a) 長剣");
    EXPECT_EQ(headless_row(large, 1).substr(0, 9), "   (なし)");
    for (int y = 0; y < 3; ++y) EXPECT_LE(headless_row(small, y).size(), 12u);
}

TEST_F(SubWindowContents, TheCharacterPagesAddUpPlayTime) {
    play_time_seconds = 100;
    // Drawing the page adds the seconds since the mark to the play time. With a mark of 0 that is
    // the whole time since 1970, more than a billion seconds.
    play_time_mark = 0;  // long ago
    show(window_character);
    EXPECT_GT(play_time_seconds, 1000000000u);
    EXPECT_EQ(headless_row(large, 1), "                          名前  :");
    // The name label starts to the right of column 11, so nothing of this row reaches the small
    // window.
    EXPECT_EQ(headless_row(small, 1), "");
    // A clock that went back adds nothing.
    play_time_seconds = 100;
    // This mark lies far in the future. The negative difference must not be added, as it would
    // wrap in the unsigned total.
    play_time_mark = int64_t{1} << 40;
    show(window_character_abilities);
    EXPECT_EQ(play_time_seconds, 100u);
    EXPECT_EQ(headless_row(large, 10).substr(0, 22), "         abcdefghijkl@");
}

TEST_F(SubWindowContents, TheMapsAroundThePlayerAndOfTheWholeLevel) {
    show(window_dungeon);
    // The player at the middle of each window.
    EXPECT_EQ(headless_cell_at(small, 5, 0).ch, '@');
    EXPECT_EQ(headless_row(small, 0), "  #..@!.#");
    EXPECT_EQ(headless_cell_at(large, 39, 11).ch, '@');
    show(window_overhead);
    EXPECT_NE(headless_screen(large).find('@'), std::string::npos);
    EXPECT_EQ(headless_screen(small), "");  // no room for the frame
}

TEST_F(SubWindowContents, RecallOfTheTrackedRaceAndKind) {
    show(window_monster_recall);
    EXPECT_EQ(headless_row(large, 0), "野ネズミ ('r')/('r'):");
    EXPECT_EQ(headless_row(large, 1), "小さな獣だ。");
    // The race name takes eight of the twelve cells, so the text breaks off inside the first
    // bracket.
    EXPECT_EQ(headless_row(small, 0), "野ネズミ ('r");
    show(window_object_recall);
    EXPECT_EQ(headless_row(large, 0), "薬の薬");

    // With nothing tracked the windows are left as they are.
    player.recall_tracked_race = 0;
    player.recall_tracked_kind = 0;
    // The flags are applied without show, which would wipe the window and the text that has to
    // survive.
    subwindow_masks[2] = window_monster_recall | window_object_recall;
    term_make_current(&large->term);
    term_put_string_at(0, 5, -1, colour_white, "kept");
    term_make_current(&main_window->term);
    player.window_flags = window_monster_recall | window_object_recall;
    apply_window_flags();
    EXPECT_EQ(headless_row(large, 5), "kept");
}

TEST_F(SubWindowContents, TheFloorItemsOfTheGridOrNone) {
    show(window_floor_items);
    EXPECT_NE(headless_row(large, 1).find("薬"), std::string::npos);
    // An empty grid leaves the window blank.
    floor_window_row = fixture_grid('a').row - 1;
    show(window_floor_items);
    EXPECT_EQ(headless_screen(large), "");
    EXPECT_EQ(headless_screen(small), "");
}

TEST_F(SubWindowContents, TheSpellListIsBlankUntilSpellsAreListed) {
    term_make_current(&large->term);
    // Unlike the recall windows, this one must lose its old text even though there is nothing to
    // put in its place.
    term_put_string_at(0, 3, -1, colour_white, "old");
    term_make_current(&main_window->term);
    subwindow_masks[2] = window_spell_list;
    player.window_flags = window_spell_list;
    apply_window_flags();
    EXPECT_EQ(headless_screen(large), "");
}

// The window-flag editor ends by asking for every content: each terminal
// gets those its mask names, and the two contents of the automatic player
// are named but not drawn.
TEST_F(SubWindowContents, EveryContentAtOnceReachesItsWindows) {
    EXPECT_NE(subwindow_content_names[14], nullptr);
    EXPECT_NE(subwindow_content_names[15], nullptr);
    // 0xC000 is bits 14 and 15, the two contents that have a name but no drawing. They share the
    // small window with the messages, which must still be there afterwards.
    subwindow_masks[1] = window_messages | 0xC000;
    // Both contents start at row 0 of the same window; the recall is the one expected to remain on
    // top.
    subwindow_masks[2] = window_monster_recall | window_equipment;
    // 0xdfdf is the low sixteen bits without 5 and 13. All of them must be cleared, including
    // those that no window asked for.
    player.window_flags |= 0xdfdf;
    apply_window_flags();
    EXPECT_EQ(player.window_flags, 0u);
    EXPECT_EQ(headless_row(small, 2), "今の一言。");
    EXPECT_EQ(headless_row(large, 0), "野ネズミ ('r')/('r'):");
}

// Every content keeps within a one-cell window.
TEST_F(SubWindowContents, AOneCellWindowTakesEveryContent) {
    headless_scope dot(1, 1);
    window_terms[3] = &dot->term;
    term_make_current(&main_window->term);
    // Every bit is tried, including those no content uses, to show that an unknown one neither
    // draws outside the cell nor changes the current terminal.
    for (int bit = 0; bit < 32; ++bit) {
        subwindow_masks[3] = 1u << bit;
        player.window_flags = 1u << bit;
        apply_window_flags();
        EXPECT_LE(headless_row(dot, 0).size(), 1u) << bit;
        EXPECT_EQ(current_term, &main_window->term) << bit;
        // Restored by hand as well, so that one content failing the check above does not make the
        // following ones fail too.
        term_make_current(&main_window->term);
    }
}

}  // namespace
