#include <benchmark/benchmark.h>

#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/memory.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_level.h"
#include "world/cave_grid.h"
#include "world/grid_lists.h"
#include "world/level_state.h"

// The player's radius-9 ball of magic missiles, drawn ring by ring on the
// shown panel, flying twelve grids down a lane kept clear and bursting in
// the middle of a lit 21 x 41 room where an awake monster stands on every
// floor grid off the lane: some 260 grids are listed and 252 monsters are
// struck, each losing a hit point with its pain message. The goal is under
// 1 ms a ball.
namespace {

constexpr int room_top = 2, room_left = 2, room_height = 21, room_width = 41;
constexpr int centre_row = room_top + room_height / 2, centre_col = room_left + room_width / 2;

struct crowded_room {
    // Four races of orcs, as no race may have more than 255 alive.
    std::vector<race_info> races = std::vector<race_info>(5);
    std::vector<char> names = std::vector<char>{'\0', 'o', 'r', 'c', '\0'};
    std::vector<monster_record> monsters = std::vector<monster_record>(1024);
    std::vector<object_record> objects = std::vector<object_record>(16);

    void build() {
        for (grid_cell*& row : cave_rows)
            if (!row) row = allocate_records<grid_cell>(cave_column_count);
        level_height = room_height + 2 * room_top;
        level_width = room_width + 2 * room_left;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) {
                const bool inside = y >= room_top && y < room_top + room_height && x >= room_left &&
                                    x < room_left + room_width;
                cave_rows[y][x] = grid_cell{};
                cave_rows[y][x].cell_feature = inside ? feature_floor : feature_granite;
                cave_rows[y][x].cell_info = grid_in_view | grid_glowing | grid_memorised;
            }
        view_count = player_light_count = monster_light_count = temp_count = 0;
        panel_top_row = panel_left_column = 0;
        panel_bottom_row = static_cast<int16_t>(level_height - 1);
        panel_right_column = static_cast<int16_t>(level_width - 1);
        panel_row_shift = -1;
        panel_column_shift = -13;

        for (size_t r = 1; r < races.size(); ++r) {
            race_info& orc = races[r];
            orc = race_info{};
            orc.name = 1;
            orc.level = 10;
            orc.char_ = 'o';
            orc.hit_dice = orc.hit_sides = 1;
            orc.speed = 110;
            orc.max_alive = 255;
        }
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        race_info_names = names.data();
        monster_list = monsters.data();
        monster_list_capacity = static_cast<uint16_t>(monsters.size());
        monster_high_water = 1;
        live_monster_count = 0;
        object_list = objects.data();
        object_list_capacity = static_cast<uint16_t>(objects.size());
        object_list_end = 1;
        object_count = 0;

        player = player_record{};
        player.skip_more_prompts = 1;
        player.level = 30;
        player.max_hp = player.hp = 500;
        player_row = static_cast<int16_t>(centre_row);
        player_col = static_cast<int16_t>(centre_col - 12);
        int race = 1;
        for (int y = room_top; y < room_top + room_height; ++y)
            for (int x = room_left; x < room_left + room_width; ++x)
                if (y != centre_row || x < player_col || x >= centre_col) {
                    put_monster_at(y, x, race, false, false, false);
                    race = race % 4 + 1;
                }
    }

    // Every monster back to full health, so that none dies of the balls.
    void heal() {
        for (int i = 1; i < monster_high_water; ++i) monster_list[i].hit_points = 30000;
    }
};

void BM_RadiusNineBallInACrowdedRoom(benchmark::State& state) {
    headless_scope main_window(80, 30);
    saved_level kept;
    saved_globals options{base_delay_factor};
    crowded_room room;
    game_under_way = 1;
    base_delay_factor = 0;
    seed_random(99);
    room.build();
    for (auto _ : state) {
        room.heal();
        benchmark::DoNotOptimize(cast_projection(0, 9, centre_row, centre_col, 1,
                                                 effect_type_named("GF_MISSILE"), 0x78));
    }
    state.counters["struck"] = monsters_hit_count;
    state.counters["alive"] = live_monster_count;
}
BENCHMARK(BM_RadiusNineBallInACrowdedRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
