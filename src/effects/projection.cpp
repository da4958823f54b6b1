/*
 * Carries an effect from its caster along a traced path, bursts it as a ball or breath cone,
 * animates it and applies it to what it reached. cast_projection fixes the start, follows the path
 * to a centre and fills one projection_area, listed ring by ring; the drawing and the handlers all
 * walk that same list. Terrain is handled first, then objects, monsters and finally the player,
 * each only when its flag asks for it. A reflecting monster can start a nested cast, and the hit
 * counters are globals which that cast resets as well.
 */
#include "effects/projection.h"

#include <algorithm>
#include <cstdlib>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "effects/projection_monster.h"
#include "effects/projection_objects.h"
#include "effects/projection_player.h"
#include "effects/projection_terrain.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/term.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

// Cleared only by a projection that carries projection_creatures; after other projections they
// still hold older results.
int32_t monsters_hit_count = 0;
int32_t last_monster_hit_row = 0;
int32_t last_monster_hit_col = 0;

namespace {

constexpr int gf_jump = effect_type_named("GF_JUMP");
constexpr int gf_jump_attack = effect_type_named("GF_JUMP_ATTACK");
constexpr int gf_rocket = effect_type_named("GF_ROCKET");
constexpr int gf_disintegrate = effect_type_named("GF_DISINTEGRATE");

// Beyond this many grids of travel a projection no longer bursts.
constexpr int explosion_reach = 18;
constexpr int default_range = 18;
constexpr race_flag race_reflecting = race_flag_named("REFLECTING");

bool area_full(const projection_area& area) { return area.count >= projection_grid_capacity; }

// A grid beyond the capacity is dropped silently. Duplicates are not checked here, so the builders
// must offer each grid once.
void list_grid(projection_area& area, int y, int x) {
    if (area_full(area)) return;
    area.rows[area.count] = static_cast<uint8_t>(y);
    area.cols[area.count] = static_cast<uint8_t>(x);
    ++area.count;
}

// Disintegration melts what it reaches, unless the grid must stay as it is.
void disintegrate_grid(int y, int x) {
    grid_cell& grid = cave_rows[y][x];
    const uint8_t f = grid.cell_feature;
    const bool special = f >= feature_vault_special_first && f <= feature_no_new_monster;
    const bool liquid_or_ground = f >= feature_deep_water && f <= feature_floor_like_b;
    if (grid_is_changeable(y, x) && !special && !liquid_or_ground) {
        // Trees leave feature_floor_like_b behind, other melted grids plain floor. The feature is
        // set before the grid is remembered and redrawn, so both use the new terrain.
        grid.cell_feature = f == feature_trees ? feature_floor_like_b : feature_floor;
        remember_seen_grid(y, x);
        redraw_grid(y, x);
    }
    player.update_flags |= update_view | update_light | update_monster_light | update_monsters | update_flow;
}

// Whether the explosion from (cy, cx) reaches the grid; disintegration also
// melts it.
bool explosion_reaches(int cy, int cx, int y, int x, bool disintegrating) {
    // For disintegration this test changes the map, so call it only for a grid that is about to be
    // listed.
    if (!disintegrating) return grids_in_sight(cy, cx, y, x);
    if (!grid_open_between(cy, cx, y, x)) return false;
    disintegrate_grid(y, x);
    return true;
}

// The ball of the radius around the centre, ring by ring, each ring in
// reading order.
void build_ball(projection_area& area, int radius, int cy, int cx, bool disintegrating) {
    // Ring d writes ring_start[d + 1], so the radius stops two short of the array size to keep
    // that index inside it.
    radius = std::min(radius, projection_ring_capacity - 2);
    for (int d = 0; d <= radius; ++d) {
        for (int y = cy - d; y <= cy + d; ++y) {
            for (int x = cx - d; x <= cx + d; ++x) {
                if (!grid_in_level(y, x) || grid_distance(cy, cx, y, x) != d) continue;
                // Skipping rather than leaving the loops lets every ring still get its end entry,
                // and testing before explosion_reaches keeps disintegration from melting grids
                // that would not be listed.
                if (area_full(area)) continue;
                if (explosion_reaches(cy, cx, y, x, disintegrating)) list_grid(area, y, x);
            }
        }
        area.ring_start[d + 1] = static_cast<uint16_t>(area.count);
    }
    area.ring_count = radius + 1;
}

// A map grid the player can watch an animation on.
bool grid_shown(int y, int x) {
    return grid_in_level(y, x) && grid_in_panel(y, x) && (cave_rows[y][x].cell_info & grid_in_view);
}

void draw_bolt_glyph(uint16_t glyph, int y, int x) {
    // The glyph packs two values: 0x2A01 splits into 1 from the low byte and the character 0x2A,
    // '*', from the high byte.
    draw_glyph_at_grid(static_cast<uint8_t>(glyph & 0xFF), static_cast<char>(glyph >> 8), y, x);
}

void animation_pause(int milliseconds) {
    if (milliseconds > 0) term_send_request(hook_delay, milliseconds);
}

// Turns a bolt back from the reflecting monster on (y, x) towards a grid
// near the start; true when it did.
bool reflect_bolt(int caster, int sy, int sx, int y, int x, int travelled, int damage, int type, uint32_t flags) {
    const int index = cave_rows[y][x].cell_monster;
    monster_record* monster = live_monster(index);
    if (!monster || !(flags & projection_reflectable) || monster->race <= 0 || monster->race >= race_info_count)
        return false;
    race_info& race = race_info_array[monster->race];
    if (!race_has(race, race_reflecting)) return false;
    // A monster's bolt that travelled one grid or less is not reflected; the player's can be at
    // that distance.
    if (caster > 0 && travelled <= 1) return false;
    if (random_below(10) == 0) return false;

    int ty = sy, tx = sx;
    bool found = false;
    for (int tries = 0; tries < 10 && !found; ++tries) {
        ty = sy + static_cast<int>(random_below(3));
        tx = sx + static_cast<int>(random_below(3));
        found = ty >= level_height || tx >= level_width || grids_in_sight(y, x, ty, tx);
    }
    // After ten failed tries the bolt goes straight back to its starting grid.
    if (!found) {
        ty = sy;
        tx = sx;
    }
    // A grid off the level is never looked at: the bolt flies to the edge.
    ty = std::min(ty, level_height - 1);
    tx = std::min(tx, level_width - 1);
    if (monster->visible) {
        show_message("攻撃は跳ね返った！");
        learn_race_flag(race, race_reflecting);
    }
    // The reflecting monster becomes the caster, so the bolt starts from its grid, with the same
    // damage and type but radius 0. The nested result is not passed on to the outer cast.
    cast_projection(index, 0, ty, tx, damage, type, flags);
    return true;
}

}  // namespace

int breath_axis_distance(int sy, int sx, int cy, int cx, int y, int x) {
    const int n = grid_distance(sy, sx, cy, cx);
    if (n == 0) return 0;
    // The cross product of the axis and the grid's offset, divided by the axis length, gives the
    // sideways distance. From (10, 10) to (10, 20), the grid (12, 15) gives 10 * (10 - 12) / 10 =
    // -2, so 2. The division truncates, so a grid less than one whole unit off counts as on the
    // axis.
    return std::abs(((cx - sx) * (sy - y) + (sy - cy) * (sx - x)) / n);
}

void build_breath_cone(const path_grid* path, int steps, projection_area& area, int* drawn_radius, int radius,
                       int sy, int sx, int cy, int cx, bool disintegrating) {
    // brev and h make the ripple's half-width brad grow evenly to the full radius at the end of
    // the path. With radius 3 and 9 steps, brev is 1 and h starts at 3; each path grid adds 3 and
    // brad is h / 10, which gives 1 after three grids (12), 2 after six (21) and 3 after nine
    // (30).
    const int brev = steps > 0 ? radius * radius / steps : 0;
    const int mdis = std::min(grid_distance(cy, cx, sy, sx) + radius, projection_ring_capacity - 2);
    int by = sy, bx = sx;
    int k = 0, brad = 0;
    int h = radius * brev;
    for (int b = 0; b <= mdis; ++b) {
        // At most one path grid is taken per ripple, and k < steps keeps the read inside the
        // travelled part. Once the path is used up, the remaining ripples all spread from its last
        // grid, which carries the cone up to radius further.
        if (k < steps && b >= grid_distance(path[k].row, path[k].column, sy, sx)) {
            by = path[k].row;
            bx = path[k].column;
            ++k;
            h += radius;
        }
        for (int cdis = 0; cdis <= brad; ++cdis) {
            for (int y = by - cdis; y <= by + cdis; ++y) {
                for (int x = bx - cdis; x <= bx + cdis; ++x) {
                    if (!grid_inside_border(y, x)) continue;
                    // Both distances must match exactly. A grid has one distance from the breather
                    // and one from the ripple's base, so it can be listed only once.
                    if (grid_distance(sy, sx, y, x) != b || grid_distance(by, bx, y, x) != cdis) continue;
                    if (area_full(area)) continue;
                    if (explosion_reaches(by, bx, y, x, disintegrating)) list_grid(area, y, x);
                }
            }
        }
        area.ring_start[b + 1] = static_cast<uint16_t>(area.count);
        // The new width applies from the next ripple on. The test avoids dividing by zero when
        // there are no steps.
        brad = steps + brev > 0 ? h / (steps + brev) : 0;
    }
    area.ring_count = mdis + 1;
    *drawn_radius = mdis + 1;
}

bool cast_projection(int caster, int radius, int ty, int tx, int damage, int type, uint32_t flags) {
    const bool blind = player.timed_blind != 0;
    // The delay setting is cubed, so 3 gives 27 milliseconds and 0 gives no pause.
    const int pause = base_delay_factor * base_delay_factor * base_delay_factor;
    if (type == gf_rocket) flags |= path_stop_at_monster;

    // Where it starts.
    int sy, sx;
    bool jumped = false;
    if (flags & projection_at_target) {
        sy = ty;
        sx = tx;
        // The flag must not survive into a reflected cast, which would otherwise start at its own
        // target instead of at the reflecting monster.
        flags &= ~projection_at_target;
        jumped = true;
    } else if (caster > 0) {
        // A caster no longer on the level casts nothing.
        const monster_record* source = live_monster(caster);
        if (!source) return false;
        sy = source->row;
        sx = source->column;
    } else {
        sy = player_row;
        sx = player_col;
    }
    if (!grid_in_level(sy, sx)) return false;
    // With start and target on the same grid there is no direction in which to carry on past the
    // target.
    if ((flags & path_through_target) && ty == sy && tx == sx) flags &= ~path_through_target;

    bool breath = false;
    if (radius < 0) {
        radius = -radius;
        if (ty != sy || tx != sx) {
            breath = true;
            // Hides only the travel of the breath; the flag is taken off again before the cone is
            // drawn.
            flags |= projection_hidden;
        }
    }

    projection_area area;
    area.count = 0;
    area.ring_count = 0;
    std::fill(std::begin(area.ring_start), std::end(area.ring_start), uint16_t(0));
    int drawn_radius = radius;
    int cy = sy, cx = sx;
    if (flags & projection_beam) list_grid(area, sy, sx);

    // The path; the jumps move the player along it first.
    path_grid path[projection_path_capacity];
    int steps;
    if (type == gf_jump || type == gf_jump_attack) {
        if (ty == player_row && tx == player_col) {
            show_message("あなたはその場で飛び跳ねた。");
            move_player_near_grid(player_row, player_col);
            steps = 0;
        } else {
            steps = trace_projection_path(path, projection_range, sy, sx, ty, tx, flags);
            int ly = player_row, lx = player_col;
            if (steps > 0) {
                const path_grid& last = path[steps - 1];
                const grid_cell& grid = cave_rows[last.row][last.column];
                // The player lands on the last path grid unless it is a wall, holds a monster or
                // is their own grid; then on the one before it, or with a path of one grid they
                // stay put. sy and sx were read before the move, so the effect still travels from
                // the old position.
                const bool blocked = wall_like(grid.cell_feature) || grid.cell_monster != 0 ||
                                     (last.row == player_row && last.column == player_col);
                if (!blocked) {
                    ly = last.row;
                    lx = last.column;
                } else if (steps >= 2) {
                    ly = path[steps - 2].row;
                    lx = path[steps - 2].column;
                }
            }
            move_player_near_grid(ly, lx);
        }
    } else {
        // A projection_range of 0 stands for the default of 18.
        steps = trace_projection_path(path, projection_range ? projection_range : default_range, sy, sx, ty, tx,
                                      flags);
    }

    // The screen is brought up to date before anything moves on it.
    if (player.update_flags || player.redraw_flags || player.window_flags) apply_pending_screen_work();

    // The travel.
    bool drawn = false;
    int travelled = 0;
    for (int i = 0; i < steps; ++i) {
        // Leaving the loop at a wall before cy and cx move on keeps the centre on the last open
        // grid, so the burst spreads from there and not from inside the wall.
        const int y = path[i].row, x = path[i].column;
        // A ball bursts in front of a wall; a bolt strikes the wall itself.
        if (wall_like(cave_rows[y][x].cell_feature) && radius > 0) break;
        // The previous grid is kept so that the glyph can be chosen by the direction of movement.
        const int py = cy, px = cx;
        cy = y;
        cx = x;
        if (flags & projection_beam) list_grid(area, y, x);
        if (!blind && !(flags & projection_hidden)) {
            if (grid_shown(y, x)) {
                draw_bolt_glyph(bolt_glyph(py, px, y, x, type), y, x);
                move_cursor_to_grid(y, x);
                term_refresh();
                animation_pause(pause);
                redraw_grid(y, x);
                term_refresh();
                if (flags & projection_beam) draw_bolt_glyph(bolt_glyph(y, x, y, x, type), y, x);
                drawn = true;
            } else if (drawn) {
                // Once part of the flight has been seen, grids out of view still take their pause,
                // so the bolt keeps its pace.
                animation_pause(pause);
            }
        }
        ++travelled;
    }

    // A breath that never left the breather bursts as a ball.
    if (breath && travelled == 0) {
        breath = false;
        flags &= ~projection_hidden;
        drawn_radius = radius;
    }

    area.ring_start[0] = 0;
    // Ring 0 is closed around the beam's trail alone. This is what remains when the travel was too
    // long to burst: a beam still affects its trail, while anything else has an empty list and
    // ends below.
    area.ring_start[1] = static_cast<uint16_t>(area.count);
    area.ring_count = 1;

    if (travelled <= explosion_reach) {
        // A beam's last grid comes back as the centre of its burst.
        if ((flags & projection_beam) && area.count > 0) --area.count;
        if (breath) {
            flags &= ~projection_hidden;
            build_breath_cone(path, travelled, area, &drawn_radius, radius, sy, sx, cy, cx,
                              type == gf_disintegrate);
        } else {
            build_ball(area, radius, cy, cx, type == gf_disintegrate);
        }
    }
    if (area.count == 0) return false;

    // The explosion, ring by ring.
    if (!blind && !(flags & projection_hidden)) {
        bool exploded = false;
        // For a breath this runs one step past the last ring; first and end are then both
        // area.count, so that frame draws nothing and only pauses.
        for (int t = 0; t <= drawn_radius; ++t) {
            const int first = t < area.ring_count ? area.ring_start[t] : area.count;
            const int end = t < area.ring_count ? area.ring_start[t + 1] : area.count;
            for (int i = first; i < end; ++i) {
                const int y = area.rows[i], x = area.cols[i];
                if (!grid_shown(y, x)) continue;
                draw_bolt_glyph(bolt_glyph(y, x, y, x, type), y, x);
                exploded = true;
            }
            move_cursor_to_grid(cy, cx);
            term_refresh();
            if (drawn || exploded) animation_pause(pause);
        }
        if (exploded) {
            // Glyphs from all rings stay up until the burst is complete, then the map beneath them
            // is drawn back.
            for (int i = 0; i < area.count; ++i)
                if (grid_shown(area.rows[i], area.cols[i])) redraw_grid(area.rows[i], area.cols[i]);
            move_cursor_to_grid(cy, cx);
            term_refresh();
        }
    }

    bool noticed = false;
    if (flags & projection_terrain) {
        // The |= does not short-circuit, so every grid is handled even after something has been
        // noticed.
        for (int i = 0; i < area.count; ++i) noticed |= projection_hit_grid(area.rows[i], area.cols[i], type);
        // Changed terrain can alter view and light, so the updates run before objects, monsters
        // and the player are dealt with.
        apply_update_flags();
    }
    if (flags & projection_objects) {
        for (int i = 0; i < area.count; ++i)
            noticed |= projection_hit_objects(caster, area.rows[i], area.cols[i], type);
    }

    // The ring of each listed grid, or for a breath its distance from the axis.
    int ring = 0;
    // The ring counter only moves forward, so a pass must ask for indices in rising order and
    // start with ring at 0. The inner loop also steps over empty rings.
    auto distance_of = [&](int i) {
        while (ring + 1 < area.ring_count && i >= area.ring_start[ring + 1]) ++ring;
        return breath ? breath_axis_distance(sy, sx, cy, cx, area.rows[i], area.cols[i]) : ring;
    };

    if (flags & projection_creatures) {
        monsters_hit_count = 0;
        last_monster_hit_row = last_monster_hit_col = 0;
        for (int i = 0; i < area.count; ++i) {
            const int y = area.rows[i], x = area.cols[i];
            const int distance = distance_of(i);
            // Only a projection reaching a single grid can be reflected. When it is, the monster
            // handler is skipped and the monster takes nothing from this cast.
            if (area.count == 1 && reflect_bolt(caster, sy, sx, y, x, travelled, damage, type, flags)) continue;
            noticed |= projection_hit_monster(caster, distance, y, x, damage, type, flags);
        }
        // A single monster hit by the player becomes the one tracked.
        if (caster == 0 && monsters_hit_count == 1 && !jumped) {
            monster_record* monster = monster_at_grid(last_monster_hit_row, last_monster_hit_col);
            if (monster && monster->visible) {
                player.recall_tracked_race = monster->race;
                player.window_flags |= window_monster_recall;
                player.health_tracked_monster = cave_rows[last_monster_hit_row][last_monster_hit_col].cell_monster;
                player.redraw_flags |= redraw_monster_health;
            }
        }

        // The player is hit once: nexus and gravity can move them onto a grid
        // further on in the same area.
        ring = 0;
        for (int i = 0; i < area.count; ++i) {
            const int distance = distance_of(i);
            if (area.rows[i] != player_row || area.cols[i] != player_col) continue;
            noticed |= projection_hit_player(caster, distance, area.rows[i], area.cols[i], damage, type, radius);
            break;
        }
    }
    return noticed;
}
