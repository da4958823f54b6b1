// One number for what a level build or a load leaves behind, so that a
// table of them holds the results of today's code: every field of every
// grid of the 66 x 198 cave, every object and monster record, the level's
// counters and place, the race table's live counts, quest marks and
// filtered chances, the quests, and both random generators. Texts (names an
// object carries) go in as text, not as their string-table index, which
// depends on what was interned before.
#pragma once
#include <cstdint>
#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/level_arrays.h"
#include "data/quests.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"

// FNV-1a over the values fed to it, each by its width, little end first.
struct state_digest {
    uint64_t value = 14695981039346656037ull;

    void byte(uint8_t b) {
        value ^= b;
        value *= 1099511628211ull;
    }
    template <class T>
    void add(T v) {
        const uint64_t bits = static_cast<uint64_t>(v);
        for (size_t i = 0; i < sizeof(T); ++i) byte(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void text(const char* s) {
        for (; s && *s; ++s) byte(static_cast<uint8_t>(*s));
        byte(0);
    }

    void grids() {
        for (int y = 0; y < cave_row_count; ++y)
            for (int x = 0; x < cave_column_count; ++x) {
                const grid_cell& g = cave_rows[y][x];
                add(g.cell_info), add(g.cell_feature), add(g.cell_mimic), add(g.cell_object);
                add(g.cell_monster), add(g.cell_special), add(g.flow_cost), add(g.flow_stamp);
            }
    }
    void object(const object_record& o) {
        add(o.kind), add(o.row), add(o.column), add(o.tval), add(o.sval), add(o.pval), add(o.discount);
        add(o.number), add(o.wgt), add(o.name1), add(o.name2), add(o.xtra1), add(o.xtra2), add(o.xtra3);
        add(o.to_h), add(o.to_d), add(o.to_a), add(o.ac), add(o.dice), add(o.sides), add(o.timeout);
        add(o.ident), add(o.marks), add(o.feeling), add(o.next_object), add(o.holder);
        for (uint16_t name : {o.inscription, o.random_name, o.ego_name}) text(name ? interned_string(name) : "");
        for (uint32_t word : o.extra_flags) add(word);
    }
    void monster(const monster_record& m) {
        add(m.race), add(m.row), add(m.column), add(m.hit_points), add(m.max_hit_points), add(m.sleep);
        add(m.speed), add(m.energy), add(m.fast), add(m.slow), add(m.stunned), add(m.confused), add(m.afraid);
        add(m.invulnerable), add(m.distance), add(m.state), add(m.reserved), add(m.visible);
        add(m.first_object), add(m.hurt_by_row), add(m.hurt_by_column), add(m.status);
    }
    void lists() {
        add(object_list_end), add(object_count), add(monster_high_water), add(live_monster_count);
        add(breeder_count);
        for (int o = 1; o < object_list_end; ++o) object(object_list[o]);
        for (int m = 1; m < monster_high_water; ++m) monster(monster_list[m]);
    }
    void level_place() {
        add(level_height), add(level_width), add(current_depth), add(generation_depth);
        add(monster_making_level), add(object_making_level), add(player_row), add(player_col);
        add(level_ready), add(level_start_turn), add(panel_top_row), add(panel_left_column);
        add(player.current_town_index), add(player.surface_row), add(player.surface_col);
        add(player.wilderness_y), add(player.wilderness_x), add(player.leaving_dungeon);
        add(player.level_feeling), add(player.feeling_turn);
    }
    void races() {
        for (int r = 0; r < race_info_count; ++r) {
            const race_info& race = race_info_array[r];
            add(race.flags1), add(race.alive_now), add(race.max_alive);
        }
        for (int i = 0; i < race_alloc_count; ++i)
            add(race_alloc_table[i].filtered_chance), add(race_alloc_table[i].draw_chance);
    }
    void quests() {
        for (int q = 0; q < quest_count; ++q) {
            const quest_record& quest = quest_list[q];
            add(quest.status), add(quest.level), add(quest.type), add(quest.race), add(quest.current_count);
            add(quest.wanted_count), add(quest.artifact), add(quest.flags);
        }
    }
    void randomness() {
        for (uint32_t word : random_state) add(word);
        add(lcg_mode), add(lcg_state);
    }
    void artifacts() {
        for (int a = 0; a < artifact_info_count; ++a) add(artifact_info_array[a].created);
    }

    // All of the above.
    void whole_state() {
        grids();
        lists();
        level_place();
        races();
        quests();
        randomness();
        artifacts();
    }
};

inline uint64_t digest_of_whole_state() {
    state_digest d;
    d.whole_state();
    return d.value;
}
