#include "effects/projection_monster.h"

#include "effects/projection.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

bool projection_hit_monster(int caster, int r, int row, int col, int damage, int, uint32_t) {
    if (!grid_in_level(row, col)) return false;
    const int index = cave_rows[row][col].cell_monster;
    monster_record* monster = live_monster(index);
    if (!monster || index == caster || monster->hit_points < 0) return false;
    const bool seen = monster->visible != 0;
    const monster_record* source = caster > 0 ? live_monster(caster) : nullptr;
    const bool caster_seen = caster == 0 || (source && source->visible);
    const int d = (damage + r) / (r + 1);

    if (caster == 0) {
        bool fear = false;
        if (!damage_monster(index, d, &fear, nullptr)) say_monster_pain(index, d);
    } else {
        monster->hit_points = static_cast<int16_t>(monster->hit_points - d);
        if (monster->hit_points < 0) {
            handle_monster_death(index, false);
            remove_monster_by_index(index);
        } else if (caster_seen) {
            say_monster_pain(index, d);
        }
    }
    if (monster->race != 0) refresh_monster_view(index, false);
    redraw_grid(row, col);
    ++monsters_hit_count;
    last_monster_hit_row = row;
    last_monster_hit_col = col;
    return seen;
}
