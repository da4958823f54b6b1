// A character made for a test of the derived values: its race, class, level
// and base stats, the objects it wears (kinds, artifacts and egos from small
// tables of the test's own) and the class magic it casts with. Everything
// returns to what it was when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string_view>

#include "data/info_records.h"
#include "effects/pet_upkeep.h"
#include "foundation/string_table.h"
#include "objects/object_flags.h"
#include "objects/object_record.h"
#include "support/object_tables.h"
#include "objects/pack.h"
#include "player/level_gain.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player_fixture.h"

// An object flag by its data-file name, checked as the test is built.
consteval object_flag flag(std::string_view name) { return object_flag_named(name); }

struct CharacterTest : PlayerTest {
    object_tables tables;
    std::array<object_record, carried_slot_count> carried{};
    std::array<magic_info, player_class_count> magic{};
    saved_globals derived_gates{pack_objects, magic_info_array, level_entry_recalc_flag, level_up_in_progress,
                                pet_alignment, view_reduce_lite};

    void SetUp() override {
        PlayerTest::SetUp();
        pack_objects = carried.data();
        magic_info_array = magic.data();
        level_entry_recalc_flag = 0;
        level_up_in_progress = 0;
        pet_alignment = 0;
        view_reduce_lite = 0;
        spells_learned[0] = spells_learned[1] = 0;
        spells_forgotten[0] = spells_forgotten[1] = 0;
        for (uint8_t& entry : spell_learn_order) entry = spell_learn_order_empty;
        create_string_table();
    }

    // A character of that race, class and level whose current and maximum
    // stats are the values given (STR INT WIS DEX CON CHR, internal scale),
    // with patron 5 (no gift), neither hungry nor gorged, carrying nothing.
    void make_character(int race, int class_, int level, std::array<int16_t, stat_count> stats) {
        player.race = static_cast<uint8_t>(race);
        player.class_ = static_cast<uint8_t>(class_);
        player.level = player.max_level = static_cast<int16_t>(level);
        for (int s = 0; s < stat_count; ++s) player.stat_max[s] = player.stat_cur[s] = stats[s];
        player.patron = 5;
        player.food = 5000;
        ASSERT_TRUE(set_player_row_pointers());
    }

    // A kind of that class with these flags among its words 1..3.
    int kind(int tval, int sval, std::initializer_list<object_flag> flags = {}) {
        const int k = tables.add_kind(tval, sval);
        for (object_flag f : flags) set_kind_flag(tables.kinds[k], f);
        return k;
    }
    int ego(std::initializer_list<object_flag> flags) {
        const int e = tables.add_ego(100);
        set_words(tables.egos[e], flags);
        return e;
    }
    int artifact(std::initializer_list<object_flag> flags) {
        const int a = tables.add_artifact(100);
        set_words(tables.artifacts[a], flags);
        return a;
    }
    template <class Record>
    static void set_words(Record& record, std::initializer_list<object_flag> flags) {
        uint32_t words[3] = {};
        for (object_flag f : flags) set_object_flag(words, f);
        record.flags1 = words[0];
        record.flags2 = words[1];
        record.flags3 = words[2];
    }

    // Puts an identified object of the kind into the slot; the caller sets
    // the rest.
    object_record& wear(int slot, int kind_index, int16_t weight = 10) {
        object_record& o = carried[slot];
        o = object_record{};
        o.kind = static_cast<int16_t>(kind_index);
        o.tval = tables.kinds[kind_index].tval;
        o.sval = tables.kinds[kind_index].sval;
        o.number = 1;
        o.wgt = weight;
        o.ident = ident_known;
        return o;
    }
    void take_off(int slot) { carried[slot] = object_record{}; }

    // The character's own class row with no stat adjustments, so that base
    // stats are the values in use.
    player_class_info plain_class{};
    void drop_class_stat_adjustments() {
        plain_class = *player_class_ptr;
        for (int16_t& a : plain_class.stat_adjustments) a = 0;
        player_class_ptr = &plain_class;
    }
};

// Base stat values giving each table index when nothing adjusts them.
constexpr int16_t stat_value_of_index(int index) {
    return static_cast<int16_t>(index <= 15 ? index + 3 : 18 + (index - 15) * 10);
}
