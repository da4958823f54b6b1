// Choosing a race for a new monster: the filters that say which races a
// place, a summoner or a theme admits, their application to the race
// allocation table, and the draw of an admitted race by level.
#pragma once

// A predicate on a race index; none (null) admits every race.
using race_filter = bool (*)(int race);

// The two filters last applied. They stay in force until the next
// apply_race_filters.
extern race_filter race_filter_hook;
extern race_filter race_filter_hook2;

// Place filters.
bool race_filter_wild_default(int race);  // no WILD_ONLY
bool race_filter_wild_kind1(int race);    // WILD_TOWN
bool race_filter_wild_kind2(int race);    // WILD_OCEAN
bool race_filter_wild_kind3(int race);    // WILD_SHORE
bool race_filter_wild_kind5(int race);    // WILD_WASTE
bool race_filter_wild_kind6(int race);    // WILD_GRASS
bool race_filter_wild_kind7(int race);    // WILD_WOOD
bool race_filter_wild_kind9(int race);    // WILD_VOLCANO
bool race_filter_wild_kind11(int race);   // WILD_MOUNTAIN
bool race_filter_feature_S(int race);     // deep water: AQUATIC, no WILD_ONLY
bool race_filter_feature_T(int race);     // shallow water: no AURA_FIRE, no WILD_ONLY
bool race_filter_feature_UV(int race);    // lava: IM_FIRE or CAN_FLY, no AURA_COLD, no WILD_ONLY
bool race_filter_quest_target(int race);  // none of WILD_ONLY, AQUATIC, MULTIPLY, FRIENDLY

// The default filter in the dungeon and on quest levels; on the surface the
// filter of the terrain of the player's wilderness square.
race_filter pick_wilderness_race_filter();

// The terrain filter of the grid's feature (water and lava), or none.
race_filter race_filter_for_grid(int row, int column);

// Whether a monster of the race may stand on the feature.
bool race_suits_terrain(int feature, int race);

// Stores both filters and recomputes every entry's filtered chance: its base
// chance when both (each when present) admit the race, else 0.
void apply_race_filters(race_filter filter, race_filter second);

// An admitted race for the level, or 0 when none can be drawn. The level is
// sometimes raised a little (a lot under nightmare mode), and 60 % of draws
// keep the deeper of two picks, 10 % the deepest of three. Uniques at their
// limit, quest monsters and races forced deeper than the current depth are
// never drawn.
int draw_race_for_level(int level);

// Draws for the level up to tries times until accept(race, context) takes
// one, and returns it (0 when none was taken): the races, the random numbers
// and the draw chances left in the table are those of as many calls of
// draw_race_for_level in a row, for callers that change nothing between the
// draws, but each entry's chance is worked out once.
int draw_race_for_level_until(int level, int tries, bool (*accept)(int race, int context), int context);
