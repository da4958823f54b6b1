// The projection engine: every bolt, beam, ball, breath and area effect of
// the player, the monsters, objects and traps goes through cast_projection,
// which traces its path, draws it, spreads the explosion and hands every
// grid it reaches to the terrain, object, monster and player handlers.
#pragma once
#include <cstdint>

#include "effects/projection_path.h"

// The grids one projection reaches, listed ring by ring. Ring d of a ball
// is the grids at distance d from the centre, of a breath the grids at
// distance d from the breather; a beam's trail is ring 0.
constexpr int projection_grid_capacity = 1024;
constexpr int projection_ring_capacity = 64; // rings 0..62
struct projection_area {
    uint8_t rows[projection_grid_capacity];
    uint8_t cols[projection_grid_capacity];
    int count;
    // Entry d is the first listed grid of ring d, entry d + 1 the count
    // through ring d (wide enough for every grid the list holds), for the
    // ring_count rings listed.
    uint16_t ring_start[projection_ring_capacity];
    int ring_count;
};

// The monsters the monster handler affected during the last projection,
// and the grid of the last of them.
extern int32_t monsters_hit_count;
extern int32_t last_monster_hit_row;
extern int32_t last_monster_hit_col;

// Caster 0 is the player, above 0 a monster index; a negative radius is a
// breath cone from the caster (a ball when aimed at the caster's own grid);
// the flag bits say what the effect reaches and where its path stops. A
// bolt that travelled more than 18 grids hits nothing. True when the player
// noticed anything.
bool cast_projection(int caster, int radius, int target_row, int target_col, int damage, int type,
                     uint32_t flags);

// Lists the cone of a breath of the radius from the breather (sy, sx) that
// travelled steps grids of path to the centre (cy, cx): one ripple per
// distance from the breather, based on the path and widening towards the
// radius at the far end, each a ring of the area. Disintegration reaches
// through walls (grid_open_between) and melts them on the way. The number
// of rings to draw goes to *drawn_radius.
void build_breath_cone(const path_grid* path, int steps, projection_area& area, int* drawn_radius, int radius,
                       int sy, int sx, int cy, int cx, bool disintegrating);

// How far a grid lies from the axis of a breath from (sy, sx) to (cy, cx):
// those on the axis take the full damage.
int breath_axis_distance(int sy, int sx, int cy, int cx, int y, int x);
