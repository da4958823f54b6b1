// The look of a fixture level on screen: display glyphs for the features a
// fixture level draws, for the player (race 0) and two monster races, and
// for three object kinds, installed as the info tables so that the map
// drawers have something to draw. Light variants come from the game's own
// derivation.
//
//   feature                 glyph   colour  priority
//   0 nothing               ' '     w       1
//   1 floor (2 looks so)    '.'     w       5
//   4 open door             '\''    u       15
//   6, 7 stairs             '<' '>' w       25
//   16 trap                 '^'     r       20
//   32 closed door          '+'     u       17
//   48 secret door          looks like granite
//   49 rubble               ':'     u       13
//   50 magma                '%'     s       12
//   56..63 granite, walls   '#'     w       10
//   85 glowing terrain      '~'     y       8
//   92 unknown, unsafe      ','     D       1
//
//   race 0 the player '@' w; race 1 'o' g; race 2 'k' B.
//   kind 1 '|' W; kind 2 '!' shown by its flavour, kind 3's '!' v.
#pragma once
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "world/cave_grid.h"
#include "world/grid_glyphs.h"

struct fixture_glyph_tables {
    std::vector<feature_info> features;
    std::vector<race_info> races;
    std::vector<kind_info> kinds;
};

inline void fixture_feature_glyph(feature_info& f, char ch, uint8_t colour, uint16_t priority) {
    f.display_attr[0] = f.attr[0] = colour;
    f.display_char[0] = f.char_[0] = ch;
    f.priority = priority;
    derive_lighting_glyphs(f.display_attr, f.display_char);
    derive_lighting_glyphs(f.attr, f.char_);
}

// Fills the tables and points the info arrays and counts at them; the caller
// keeps the arrays' globals (saved_globals) and the tables alive.
inline void install_fixture_glyphs(fixture_glyph_tables& t) {
    t.features.assign(256, feature_info{});
    for (int i = 0; i < 256; ++i) t.features[i].mimic = static_cast<uint8_t>(i);
    fixture_feature_glyph(t.features[feature_nothing], ' ', 1, 1);
    fixture_feature_glyph(t.features[feature_floor], '.', 1, 5);
    t.features[feature_hidden_trap].mimic = feature_floor;
    fixture_feature_glyph(t.features[feature_open_door], '\'', 7, 15);
    fixture_feature_glyph(t.features[feature_up_stairs], '<', 1, 25);
    fixture_feature_glyph(t.features[feature_down_stairs], '>', 1, 25);
    fixture_feature_glyph(t.features[feature_trap_first], '^', 4, 20);
    fixture_feature_glyph(t.features[feature_closed_door], '+', 7, 17);
    t.features[feature_secret_door].mimic = feature_granite;
    fixture_feature_glyph(t.features[feature_rubble], ':', 7, 13);
    fixture_feature_glyph(t.features[feature_magma], '%', 2, 12);
    for (int f = feature_granite; f <= feature_permanent; ++f) fixture_feature_glyph(t.features[f], '#', 1, 10);
    fixture_feature_glyph(t.features[feature_glowing_terrain], '~', 11, 8);
    fixture_feature_glyph(t.features[feature_unknown_unsafe], ',', 8, 1);
    feature_info_array = t.features.data();
    feature_info_count = static_cast<uint16_t>(t.features.size());

    t.races.assign(3, race_info{});
    t.races[0].display_attr = 1;
    t.races[0].display_char = '@';
    t.races[1].display_attr = 5;
    t.races[1].display_char = 'o';
    t.races[2].display_attr = 14;
    t.races[2].display_char = 'k';
    race_info_array = t.races.data();
    race_info_count = static_cast<uint16_t>(t.races.size());

    t.kinds.assign(4, kind_info{});
    t.kinds[1].display_attr = 9;
    t.kinds[1].display_char = '|';
    t.kinds[2].display_attr = 6;
    t.kinds[2].display_char = '!';
    t.kinds[2].flavour = 3;
    t.kinds[3].display_attr = 10;
    t.kinds[3].display_char = '!';
    kind_info_array = t.kinds.data();
    kind_info_count = static_cast<uint16_t>(t.kinds.size());
}
