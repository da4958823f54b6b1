// A fixture game on the shipped data for the debug tools: the real kinds,
// egos, artifacts and races; a lit room drawn as text with the player in it;
// an empty pack; fresh monster and object lists. What a test changes of the
// shipped tables (artifacts made, kinds learnt, races' live counts) is put
// back afterwards.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_records.h"
#include "data/level_arrays.h"
#include "data/maxima.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "game/player_action.h"
#include "lib/item_use_character.h"
#include "lib/started_lib.h"
#include "monsters/monster_fixture.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"

struct ShippedDebugTest : MonsterTest {
    struct shipped_tables {
        race_info* races;
        uint16_t race_count;
        char* race_names;
        race_alloc_entry* alloc;
        int16_t alloc_count;
    };
    static shipped_tables& shipped() {
        static shipped_tables t{};
        return t;
    }
    static void SetUpTestSuite() {
        started_lib::get();
        shipped() = {race_info_array, race_info_count, race_info_names, race_alloc_table, race_alloc_count};
    }

    saved_globals debug_state{wizard_mode,  not_scoring_flags, allow_debug_opts, command_count_typed, command_code,
                              energy_used,  player_hp_table,   autosave_l,       take_notes,          expand_list};
    std::vector<artifact_info> artifacts_before;
    std::vector<kind_info> kinds_before;
    std::vector<race_info> races_before;

    void SetUp() override {
        ASSERT_NE(kind_info_array, nullptr);
        artifacts_before.assign(artifact_info_array, artifact_info_array + artifact_info_count);
        kinds_before.assign(kind_info_array, kind_info_array + kind_info_count);
        MonsterTest::SetUp();
        const shipped_tables& t = shipped();
        race_info_array = t.races;
        race_info_count = t.race_count;
        race_info_names = t.race_names;
        race_alloc_table = t.alloc;
        race_alloc_count = t.alloc_count;
        races_before.assign(race_info_array, race_info_array + race_info_count);
        wizard_mode = 0;
        not_scoring_flags = 0;
        allow_debug_opts = 1;
        command_count_typed = 0;
        autosave_l = take_notes = 0;
        expand_list = 0;
        use_lists(256, 256);
        room({"######################################################################",
              "#....................................................................#",
              "#....................................................................#",
              "#.........a.......@...............................................z..#",
              "#....................................................................#",
              "#....................................................................#",
              "#....................................................................#",
              "#....................................................................#",
              "#....................................................................#",
              "######################################################################"});
    }
    void TearDown() override {
        std::copy(artifacts_before.begin(), artifacts_before.end(), artifact_info_array);
        std::copy(kinds_before.begin(), kinds_before.end(), kind_info_array);
        std::copy(races_before.begin(), races_before.end(), race_info_array);
    }

    // Draws the level and readies the character on its '@'.
    void room(std::initializer_list<std::string_view> drawing) {
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(drawing.begin(), drawing.end())));
        ready_item_use_character();
        player.skip_more_prompts = 1;
    }

    // The live objects of the floor (not carried), by index.
    std::vector<int> floor_objects() const {
        std::vector<int> out;
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind != 0 && object_list[i].holder == 0) out.push_back(i);
        return out;
    }
    int pack_objects_held() const {
        int n = 0;
        for (int s = 0; s < pack_slot_count; ++s) n += pack_objects[s].kind != 0;
        return n;
    }
    // Whether any message since the test began is exactly text.
    bool said(const std::string& text) const {
        for (const std::string& m : logged())
            if (m == text) return true;
        return false;
    }
    bool said_part(const std::string& text) const {
        for (const std::string& m : logged())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // The first kind of the tval and sval.
    static int kind_of(int tval, int sval) {
        for (int k = 1; k < kind_info_count; ++k)
            if (kind_info_array[k].tval == tval && kind_info_array[k].sval == sval) return k;
        return 0;
    }
    // The kind's name as a wish names it.
    static std::string wish_name_of(int kind) {
        object_record o;
        init_object_from_kind(&o, kind);
        char name[object_name_size];
        describe_object(name, &o, describe_name_only | describe_no_quantity | describe_as_known);
        return name;
    }
};
