#include "effects/projection.h"

#include "effects/projection_monster.h"

namespace {

constexpr uint32_t projection_creatures = 0x40; // reaches the monsters and the player

}  // namespace

bool cast_projection(int caster, int radius, int target_row, int target_col, int damage, int type,
                     uint32_t flags) {
    if (caster > 0 && radius == 0 && (flags & projection_creatures))
        return projection_hit_monster(caster, 0, target_row, target_col, damage, type, flags);
    return false;
}
