// The monster fixture with what the projection engine and its handlers also
// read and change: small kind, artifact and ego tables, the glyph and colour
// tables of projections, the shown panel, the options the engine reads, the
// hit counters and the activities a hit interrupts. Each test starts with a
// healthy character of level 10 (1000 hit points, every stat 15) on a
// headless main window, sound on; nothing is drawn until a test puts the
// panel over the level.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/pref_file.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/front_end_services.h"
#include "foundation/keys.h"
#include "foundation/string_table.h"
#include "monsters/monster_fixture.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/pack.h"
#include "player/subwindows.h"
#include "support/fixture_objects.h"
#include "support/player_level.h"

struct EffectTest : MonsterTest {
    saved_globals effect_level{level_in_play, dead_flag, died_from, winner_flag, panel_top_row, panel_bottom_row,
                               panel_left_column, panel_right_column, panel_row_shift, panel_column_shift,
                               view_count, temp_count, monsters_hit_count, last_monster_hit_row,
                               last_monster_hit_col, projection_range};
    saved_globals object_data{kind_info_array, kind_info_count, kind_info_names, artifact_info_array,
                              artifact_info_count, artifact_info_names, ego_info_array, ego_info_count,
                              ego_info_names};
    saved_globals visuals{bolt_glyph_attrs, bolt_glyph_chars, effect_colour_strings, graphics_name, use_color,
                          base_delay_factor, window_terms, subwindow_masks, current_term, screen_borrowed};
    saved_globals effect_options{smart_learn, sound_active, disturb_state, flush_failure, flush_disturb,
                                 discard_pending_keys, view_perma_grids, view_torch_grids, ignore_unview,
                                 cheat_peek, last_words, auto_more};
    saved_globals activity{command_repeat, resting_count, running_count, travel_steps_left};

    std::vector<kind_info> kinds = std::vector<kind_info>(1);
    std::vector<artifact_info> artifacts = std::vector<artifact_info>(2); // record 1 is a fixed artifact
    std::vector<ego_info> egos = std::vector<ego_info>(100);

    void SetUp() override {
        MonsterTest::SetUp();
        // Names are added while tables point into them.
        names.reserve(1 << 16);
        publish();
        set_player_level(10);
        player.max_hp = player.hp = 1000;
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 15;
        current_depth = generation_depth = object_making_level = 10;
        level_in_play = 1;
        dead_flag = winner_flag = 0;
        panel_top_row = panel_bottom_row = panel_left_column = panel_right_column = -1;
        smart_learn = 0;
        sound_active = 1;
        disturb_state = flush_failure = flush_disturb = 0;
        view_perma_grids = 1;
        view_torch_grids = 0;
        ignore_unview = cheat_peek = last_words = 0;
        command_repeat = resting_count = running_count = 0;
        travel_steps_left = 0;
        projection_range = 0;
        graphics_name = "";
        use_color = 1;
        base_delay_factor = 0;
        screen_borrowed = 0;
        for (term_record*& t : window_terms) t = nullptr;
        for (uint32_t& mask : subwindow_masks) mask = 0;
        window_terms[0] = &main_window->term;
        use_fixture_object_list(objects, 128);
        publish_object_tables();
        create_string_table();
    }

    // An aware kind of that class, weighing a pound; its index.
    int add_kind(int tval, int sval, std::string_view name) {
        kind_info kind{};
        kind.name = add_name(name);
        kind.tval = static_cast<uint8_t>(tval);
        kind.sval = static_cast<uint8_t>(sval);
        kind.aware = 1;
        kind.weight = 10;
        kinds.push_back(kind);
        publish_object_tables();
        return static_cast<int>(kinds.size()) - 1;
    }

    void publish_object_tables() {
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        artifact_info_array = artifacts.data();
        artifact_info_count = static_cast<uint16_t>(artifacts.size());
        ego_info_array = egos.data();
        ego_info_count = static_cast<uint16_t>(egos.size());
        kind_info_names = artifact_info_names = ego_info_names = names.data();
    }

    // A race with the race file's flag names and hit points enough to outlast
    // a test; its index.
    int add_effect_race(std::string_view name, int level = 1, std::initializer_list<std::string_view> flags = {}) {
        return add_race({.name = name, .level = level, .flags = flags, .dice = 100, .sides = 10});
    }

    // A monster of the race awake on the grid with those hit points; its index.
    int place_monster(fixture_position at, int race, int hit_points = 1000) {
        EXPECT_TRUE(put_monster_at(at.row, at.col, race, false, false, false)) << at.row << "," << at.col;
        const int index = last_placed_monster;
        if (index) monster_list[index].hit_points = monster_list[index].max_hit_points = static_cast<int16_t>(hit_points);
        return index;
    }
    int place_monster(char mark, int race, int hit_points = 1000) {
        return place_monster(fixture_grid(mark), race, hit_points);
    }

    // An object of the kind on top of the grid's pile, seen by the player;
    // its index.
    int put_object(fixture_position at, int kind, int number = 1) {
        const int index = claim_object_slot();
        EXPECT_NE(index, 0);
        object_record& o = object_list[index];
        o = object_record{};
        init_object_from_kind(&o, kind);
        o.number = static_cast<uint8_t>(number);
        o.marks = mark_seen;
        push_on_fixture_pile(index, at);
        return index;
    }

    // A known object of the kind carried in the next pack slot; its slot.
    int carry(int kind, int number = 1) {
        const int slot = pack_count++;
        object_record& o = pack_objects[slot];
        o = object_record{};
        init_object_from_kind(&o, kind);
        o.number = static_cast<uint8_t>(number);
        o.ident = ident_known;
        return slot;
    }

    // The player sees the whole level lit and the panel shows all of it, so
    // that projections are drawn.
    void watch_whole_level() {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view | grid_glowing;
        panel_top_row = panel_left_column = 0;
        panel_bottom_row = static_cast<int16_t>(level_height - 1);
        panel_right_column = static_cast<int16_t>(level_width - 1);
        panel_row_shift = -1;
        panel_column_shift = -13;
    }

    // The drawing with mark on the grids where the test holds.
    template <class Test>
    static std::string mask(Test holds, char mark = '*') {
        return fixture_picture([&](int y, int x) { return holds(y, x) ? mark : fixture_rows()[y][x]; });
    }

    // Whether the log holds the message, alone or counted as repeated.
    static bool said(const std::string& text) {
        for (const std::string& line : logged())
            if (line == text || line.rfind(text + " <", 0) == 0) return true;
        return false;
    }
};
