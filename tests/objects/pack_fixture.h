// What the tests of the pack, the listings and the item prompt share: small
// kind tables, a pack of their own, a fixture level whose floor takes objects,
// a headless main window the prompts read scripted keys from, and the
// messages logged on the way. Everything they change is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/string_table.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "support/object_tables.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "world/level_state.h"

// Gives each test its own carried slots, object list, kind tables, level and screen by pointing
// the game's globals at members of the fixture. The members are built from top to bottom and
// destroyed in reverse, so the globals are saved before the headless screen or SetUp changes them,
// and the tables go last. A test adds kinds with kind, turns them into objects with make and
// places them with carry, wear or lay. It then compares slots, counters, flags and the logged
// messages with what it expects.
struct PackTest : ::testing::Test {
    object_tables tables;
    saved_globals carried_state{pack_objects, pack_count, equipment_count, player, object_list, object_list_capacity,
                                object_list_end, object_count, level_height, level_width, player_row, player_col,
                                level_ready};
    saved_globals tester{item_tester_tval, item_tester_hook, item_tester_accept_all, item_tester_include_gold,
                         item_list_column, item_list_shown, item_list_mode, previous_item_tag,
                         previous_floor_prompt_tag, command_code, repeat_queue, tval_attr};
    saved_globals option_state{easy_floor, always_show_list, show_choices, carry_query_flag, use_command,
                               rogue_like_commands, ring_bell, use_color, show_inven_graph, show_equip_graph,
                               big_tile_mode, stack_force_notes, stack_force_costs, plain_descriptions,
                               abbrev_extra, abbrev_all, fresh_message};
    saved_globals screen_state{game_under_way, screen_borrowed, screen_save_depth, window_terms, subwindow_masks,
                               current_term, message_on_top_line, message_column, discard_pending_keys};
    saved_globals log_state{message_log_offsets, message_log_text, message_log_oldest, message_log_next,
                            message_log_head, message_log_limit};
    saved_globals names{artifact_info_names, ego_info_names, race_info_names};
    std::array<object_record, carried_slot_count> carried{};
    std::vector<object_record> objects = std::vector<object_record>(64);
    headless_scope screen{80, 24};

    void SetUp() override {
        // Room is reserved up front because the name pointers set below point into this buffer: a
        // name added later must not make it move.
        tables.names.reserve(1 << 14);
        tables.publish();
        artifact_info_names = ego_info_names = race_info_names = tables.names.data();
        create_string_table();
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        // The reset comes before the two fields set after it, which it would otherwise wipe. It
        // also leaves the notice, update, redraw and window flags at 0, so tests can compare them
        // exactly.
        player = player_record{};
        player.skip_more_prompts = 1;
        // Object weights count in tenths of a pound, so the limit is a weight of 300: the slot
        // label test finds 300 usable and 310 too heavy.
        player.stat_ind[stat_str] = 15; // holds 30 pounds
        object_list = objects.data();
        object_list_capacity = static_cast<uint16_t>(objects.size());
        // Index 0 means "no object" in piles and links, so an empty list ends at 1 and not at 0.
        object_list_end = 1;
        object_count = 0;
        // A failed ASSERT leaves only this function, but GoogleTest then skips the test body. The
        // marks a, b and @ name grids that fixture_grid can look up.
        ASSERT_TRUE(draw_fixture_level({
            "#######",
            "#a...b#",
            "#..@..#",
            "#######",
        }));
        level_ready = 1;

        item_tester_tval = item_tester_accept_all = item_tester_include_gold = 0;
        item_tester_hook = nullptr;
        item_list_column = 50;
        item_list_shown = item_list_mode = 0;
        previous_item_tag = previous_floor_prompt_tag = 0;
        command_code = 0;
        repeat_queue = repeat_queue_record{};
        for (uint8_t& colour : tval_attr) colour = 1;

        easy_floor = always_show_list = show_choices = carry_query_flag = use_command = rogue_like_commands = 0;
        ring_bell = 1;
        use_color = 1;
        show_inven_graph = show_equip_graph = big_tile_mode = 0;
        stack_force_notes = stack_force_costs = 1;
        plain_descriptions = abbrev_extra = abbrev_all = 0;
        fresh_message = 0;

        game_under_way = 1;
        screen_borrowed = 0;
        screen_save_depth = 0;
        // The reference is needed to overwrite the array's own pointers. Only window 0 gets a
        // terminal afterwards, the headless one.
        for (term_record*& t : window_terms) t = nullptr;
        for (uint32_t& mask : subwindow_masks) mask = 0;
        window_terms[0] = &screen->term;
        message_on_top_line = 0;
        message_column = 0;
        // Tests compare the whole log with a list of messages, so each must start from an empty
        // one.
        clear_message_log();
    }

    // An aware kind of that class with its name; weight in tenths of a pound.
    int kind(int tval, int sval, const char* name, int weight = 10, int32_t cost = 100) {
        const int k = tables.add_kind(tval, sval, cost);
        kind_info& info = tables.kinds[k];
        info.name = tables.add_name(name);
        info.weight = static_cast<int16_t>(weight);
        info.aware = 1;
        info.display_attr = 4;
        info.display_char = '|';
        // Callers get an index and not a reference, so they can still change the kind through
        // tables.kinds after more kinds are added.
        return k;
    }
    // A known object of the kind.
    static object_record make(int k, int number = 1) {
        object_record o;
        init_object_from_kind(&o, k);
        // The count is a byte, so number must lie within 0 to 255.
        o.number = static_cast<uint8_t>(number);
        // Known is added to whatever flags the kind gave. Tests that need an unknown object clear
        // ident afterwards.
        o.ident |= ident_known;
        return o;
    }
    // The object holds only a 16-bit string number; the text itself goes into the string table
    // that SetUp creates.
    static void inscribe(object_record& o, const char* text) { o.inscription = static_cast<uint16_t>(intern_string(text)); }

    // Returns the slot the object went to, which for a merge is that of the stack it joined, or -1
    // when the pack refuses it.
    int carry(const object_record& o) { return put_object_into_pack(&o); }
    // Worn in the slot, as the wield command leaves it.
    void wear(int slot, const object_record& o) {
        // The slot must be empty: a replaced object would stay in both the equipment count and the
        // total weight. Tests that assign to pack_objects directly skip this bookkeeping.
        pack_objects[slot] = o;
        ++equipment_count;
        player.total_weight += o.number * o.wgt;
    }
    // A seen object on top of the pile at the grid drawn with mark.
    int lay(const object_record& o, char mark = '@') {
        const int index = claim_object_slot();
        // EXPECT, since ASSERT works only in functions that return void.
        EXPECT_NE(index, 0);
        // The copy overwrites the whole record, links included, so it has to come before the
        // object is pushed on the pile.
        object_list[index] = o;
        object_list[index].marks |= mark_seen;
        push_on_fixture_pile(index, fixture_grid(mark));
        return index;
    }

    static std::string name_of(const object_record& o) {
        char buffer[object_name_size];
        describe_object(buffer, &o, 0);
        return buffer;
    }
    std::string slot_name(int slot) const { return name_of(pack_objects[slot]); }
    // The kinds in slots first..last, as a text of kind indices.
    std::vector<int> kinds_in(int first, int last) const {
        // Both ends are included and an empty slot gives 0, so a trailing 0 in an expected list
        // shows that the pack ends there.
        std::vector<int> out;
        for (int slot = first; slot <= last; ++slot) out.push_back(pack_objects[slot].kind);
        return out;
    }
    static std::vector<std::string> logged() {
        std::vector<std::string> out;
        // Age 0 is the newest message. Counting down from the oldest returns them in the order
        // they were logged: with two messages, ages 1 and 0.
        for (int k = message_log_count() - 1; k >= 0; --k) out.push_back(message_text_by_age(k));
        return out;
    }
    // Drops the output so far but leaves pack, floor and player alone, so that a later step can be
    // checked by its own messages.
    void forget_output() {
        clear_message_log();
        headless_clear_log(screen);
        screen->bell_count = 0;
    }
};

// The kinds the listing and prompt tests carry, wear and lay down.
struct CarriedKindsTest : PackTest {
    // These are kind indices, valid only once SetUp has run. Nothing is carried or laid down yet.
    int potion = 0, food = 0, torch = 0, sword = 0, ring = 0;
    void SetUp() override {
        // The base must run first, because it reserves and publishes the tables that kind adds to.
        PackTest::SetUp();
        potion = kind(75, 1, "清涼", 4);
        food = kind(80, 0, "干し肉", 5);
        torch = kind(39, 0, "松明", 30);
        sword = kind(23, 3, "長剣", 130);
        ring = kind(45, 0, "浮遊", 1);
        tables.kinds[sword].dice = 1;
        tables.kinds[sword].sides = 4;
    }
};
