/*
 * Checks which character and colour grid_glyph picks for one map grid, and which terrain pair it
 * reports underneath. Each test writes grid flags, objects, monsters, player state or display
 * options straight into the shared level and option variables, asks for the glyph through the
 * fixture's at(), and compares the answer. Tests often change one value and ask again, so the
 * difference shows what that value does. A call can also set map_glyph_priority, map_pickup_rule
 * and map_pickup_object, and some tests read those instead of the glyph.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "autopick/pickup_rules.h"
#include "data/info_flags.h"
#include "map_fixture.h"
#include "support/saved_pickup_rules.h"

namespace {

struct GridGlyph : MapTest {
    // The test grids: 'a' a floor, the wall above it, the player below.
    void SetUp() override {
        MapTest::SetUp();
        // A level that cannot be drawn is a fatal failure, so the test body does not run. 'a' ends
        // up at row 1, column 3 and the player at row 3, column 3.
        ASSERT_TRUE(draw_fixture_level({"#######",
                                        "#..a..#",
                                        "#.....#",
                                        "#..@..#",
                                        "#######"}));
    }

    // attr and ch are what the map shows. The terrain pair is what lies beneath an object, monster
    // or player, and equals the first pair when only terrain is drawn.
    struct glyph {
        uint8_t attr;
        char ch;
        uint8_t terrain_attr;
        char terrain_char;
    };
    // The call can also update the map_ variables, so a test may use this for that effect alone
    // and drop the result.
    glyph at(fixture_position p) {
        glyph g{};
        grid_glyph(p.row, p.col, &g.attr, &g.ch, &g.terrain_attr, &g.terrain_char);
        return g;
    }
    glyph at(char mark) { return at(fixture_grid(mark)); }
    // Returns a reference into cave_rows, so an assignment through it changes the level that the
    // next at() draws.
    grid_cell& cell(char mark) {
        const fixture_position p = fixture_grid(mark);
        return cave_rows[p.row][p.col];
    }
    // Sets all five options together, so that a table row inherits none from the row before it.
    void options(bool new_ascii, bool special, bool granite, bool yellow, bool bright) {
        new_ascii_graphics = new_ascii;
        view_special_lite = special;
        view_granite_lite = granite;
        view_yellow_lite = yellow;
        view_bright_lite = bright;
    }
};

// Being constexpr, these can be combined with | inside the braced tables below: the int result is
// a constant known to fit uint16_t, while a run-time int would be rejected there as narrowing.
constexpr uint16_t mem = grid_memorised, glow = grid_glowing, in_view = grid_in_view, torch = grid_lit_by_player,
                   monster_lit = grid_lit_by_monster;

// A white floor ('.' w: lit y, dark s) by what the player knows of it and the
// light options (new_ascii_graphics, view_special_lite, view_yellow_lite,
// view_bright_lite); ' ' where the floor is not shown.
TEST_F(GridGlyph, FloorIsDrawnAtTheLightLevelTheOptionsAsk) {
    // The expected colours are 1 for the standard white, 2 for the dark shade and 11 for the
    // yellow one. For example, mem | glow out of view gives 2 with all options on, and 1 once
    // view_bright_lite is off. A blind player loses a grid that is only torch-lit, but keeps a
    // remembered one, drawn dark.
    struct {
        const char* what;
        uint16_t info;
        bool blind, new_ascii, special, yellow, bright;
        char ch;
        uint8_t attr;
    } cases[] = {
        {"remembered, glowing, out of view", mem | glow, false, true, true, true, true, '.', 2},
        {"the same without view_bright_lite", mem | glow, false, true, true, true, false, '.', 1},
        {"the same with every light option off", mem | glow, false, false, false, false, true, '.', 1},
        {"view_special_lite alone varies a white floor", mem | glow, false, false, true, false, true, '.', 2},
        {"remembered, dark, in view", mem | in_view, false, true, true, true, true, '.', 2},
        {"glowing in view, not remembered", glow | in_view, false, true, true, true, true, '.', 1},
        {"torch-lit, view_yellow_lite", torch, false, true, true, true, true, '.', 11},
        {"torch-lit, no view_yellow_lite", torch, false, true, true, false, true, '.', 1},
        {"monster-lit", monster_lit, false, true, true, true, true, '.', 11},
        {"torch-lit while blind: not seen", torch, true, true, true, true, true, ' ', 1},
        {"remembered while blind: dark", mem | torch, true, true, true, true, true, '.', 2},
        {"glowing out of view, never seen", glow, false, true, true, true, true, ' ', 1},
        {"dark in view, never seen", in_view, false, true, true, true, true, ' ', 1},
    };
    for (const auto& c : cases) {
        options(c.new_ascii, c.special, true, c.yellow, c.bright);
        // Any non-zero count blinds the player; the 0 matters too, since it undoes a blind row
        // before the next one.
        player.timed_blind = c.blind ? 5 : 0;
        // Assigned rather than or-ed in, so that the flags of the previous row are gone.
        cell('a').cell_info = c.info;
        const glyph g = at('a');
        EXPECT_EQ(g.ch, c.ch) << c.what;
        EXPECT_EQ(g.attr, c.attr) << c.what;
        // Nothing lies on the floor, so the terrain pair has to repeat the drawn pair, even where
        // the grid is blank.
        EXPECT_EQ(g.terrain_attr, g.attr) << c.what;
        EXPECT_EQ(g.terrain_char, g.ch) << c.what;
    }
}

// Only white gets the light variants in text mode, unless new_ascii_graphics.
TEST_F(GridGlyph, AYellowFloorVariesOnlyWithNewAsciiGraphics) {
    fixture_feature_glyph(glyphs.features[feature_floor], '.', 11, 5);
    cell('a').cell_info = mem | glow;
    // The same flags and options turn a white floor to colour 2 in the test above; the yellow one
    // keeps its 11.
    options(false, true, true, true, true);
    EXPECT_EQ(at('a').attr, 11);
    options(true, true, true, true, true);
    EXPECT_EQ(at('a').attr, 3);  // yellow's dark colour
}

// The wall above 'a' is seen from 'a'; only 'a''s glow shows it standard.
TEST_F(GridGlyph, AWallInViewIsStandardOnlyWhenTheGridBetweenGlows) {
    // Row 0, column 3. 'a' is the next grid from here towards the player, so its glow stands for
    // light on the side of the wall that the player sees.
    const fixture_position wall = {0, fixture_grid('a').col};
    // The first three rows keep the wall's own flags and vary the rest: a glowing 'a' gives 1, a
    // dark 'a' gives 2, and a dark 'a' without view_bright_lite gives 1 again. Torch light gives
    // 11 whatever 'a' is. Unlike a floor, a wall that glows in view but was never remembered stays
    // blank.
    struct {
        const char* what;
        uint16_t wall_info, between_info;
        bool bright;
        char ch;
        uint8_t attr;
    } cases[] = {
        {"glowing in view, seen from glowing floor", mem | glow | in_view, glow, true, '#', 1},
        {"glowing in view, seen from dark floor", mem | glow | in_view, 0, true, '#', 2},
        {"the same without view_bright_lite", mem | glow | in_view, 0, false, '#', 1},
        {"dark in view", mem | in_view, glow, true, '#', 2},
        {"remembered out of view", mem | glow, glow, true, '#', 2},
        {"torch-lit", mem | torch | in_view, 0, true, '#', 11},
        {"glowing in view, never remembered", glow | in_view, glow, true, ' ', 1},
    };
    for (const auto& c : cases) {
        options(true, true, true, true, c.bright);
        cave_rows[wall.row][wall.col].cell_info = c.wall_info;
        cell('a').cell_info = c.between_info;
        const glyph g = at(wall);
        EXPECT_EQ(g.ch, c.ch) << c.what;
        EXPECT_EQ(g.attr, c.attr) << c.what;
    }
}

// The grid has no memory or light flag, so without the warning it would be blank. Both the option
// and the undetected flag are needed for the ',' in colour 8.
TEST_F(GridGlyph, AnUnknownGridWarnsOfUndetectedTraps) {
    view_unsafe_grids = 1;
    cell('a').cell_info = grid_trap_undetected;
    EXPECT_EQ(at('a').ch, ',');
    EXPECT_EQ(at('a').attr, 8);
    cell('a').cell_info = grid_trap_detected;  // a detection covered it
    EXPECT_EQ(at('a').ch, ' ');
    view_unsafe_grids = 0;
    cell('a').cell_info = grid_trap_undetected;
    EXPECT_EQ(at('a').ch, ' ');
}

TEST_F(GridGlyph, AGridShowsTheFeatureItMimics) {
    cell('a').cell_info = mem | glow | in_view;
    cell('a').cell_feature = feature_hidden_trap;  // looks like floor
    EXPECT_EQ(at('a').ch, '.');
    // The feature's own look is used while the grid has no disguise.
    cell('a').cell_feature = feature_secret_door;  // looks like granite
    EXPECT_EQ(at('a').ch, '#');
    // cell_feature is still the secret door, so the change from '#' to ':' comes from cell_mimic
    // alone.
    cell('a').cell_mimic = feature_rubble;         // the grid's own disguise wins
    EXPECT_EQ(at('a').ch, ':');
}

// An object the player has seen is drawn over the floor (the terrain pair
// keeps the floor); an unseen one is not, even on a lit grid in view.
TEST_F(GridGlyph, OnlyTheTopObjectThePlayerHasSeenIsDrawn) {
    cell('a').cell_info = mem | glow | in_view;
    // The object put later is the top of the pile, so the second call covers the first.
    const int below = put_object(fixture_grid('a'));
    const int top = put_object(fixture_grid('a'));
    objects[top].kind = 2;  // a flavoured kind: drawn as kind 3 looks
    EXPECT_EQ(at('a').ch, '.');
    // Only the lower object is seen now: the unseen one on top is passed over instead of hiding
    // it.
    objects[below].marks |= mark_seen;
    EXPECT_EQ(at('a').ch, '|');
    EXPECT_EQ(at('a').attr, 9);
    EXPECT_EQ(at('a').terrain_char, '.');
    objects[top].marks |= mark_seen;
    EXPECT_EQ(at('a').ch, '!');
    EXPECT_EQ(at('a').attr, 10);
    // A kind outside the table leaves the floor.
    objects[top].kind = 99;
    // The lower object is still marked seen, yet it is not drawn in place of the top one: the
    // search ends at the first seen object, whatever its kind.
    EXPECT_EQ(at('a').ch, '.');
}

// Turns a flag's name into a mask, so bit 5 would give 32. The mask does not say which flag word
// it belongs to; the caller must store it in the right one, flags1 or flags2.
uint32_t race_flag(std::string_view name) { return 1u << find_flag_name(monster_flag_names, name).bit; }

// The monster glyphs by race: 'o' g over a standard white floor.
TEST_F(GridGlyph, AVisibleMonsterIsDrawnByItsRaceFlags) {
    cell('a').cell_info = mem | glow | in_view;
    const int m = put_seen_monster(fixture_grid('a'), 1);
    // A reference into the race table, so each row below changes the look of the monster already
    // placed.
    race_info& race = glyphs.races[1];
    // m % 15 + 1 stays within 1 to 15 and so never gives colour 0; an index of 16 would give 2.
    // The clear flags each borrow one half of the floor's glyph: ATTR_CLEAR its colour 1,
    // CHAR_CLEAR its '.'.
    struct {
        const char* what;
        char race_char;
        uint8_t race_attr;
        uint32_t flags1;
        char ch;
        uint8_t attr;
    } cases[] = {
        {"plain", 'o', 5, 0, 'o', 5},
        {"an object-like symbol takes the index's colour", '!', 5, 0, '!', uint8_t(m % 15 + 1)},
        {"a unique one keeps its own", '!', 5, race_flag("UNIQUE"), '!', 5},
        {"a tile", char(0x90), 0x85, 0, char(0x90), 0x85},
        {"clear colour: its symbol over the floor's colour", 'o', 5, race_flag("ATTR_CLEAR"), 'o', 1},
        {"clear symbol: its colour over the floor's symbol", 'o', 5, race_flag("CHAR_CLEAR"), '.', 5},
        {"clear both: the floor", 'o', 5, race_flag("ATTR_CLEAR") | race_flag("CHAR_CLEAR"), '.', 1},
    };
    for (const auto& c : cases) {
        race.display_char = c.race_char;
        race.display_attr = c.race_attr;
        race.flags1 = c.flags1;
        const glyph g = at('a');
        EXPECT_EQ(g.ch, c.ch) << c.what;
        EXPECT_EQ(g.attr, c.attr) << c.what;
        EXPECT_EQ(g.terrain_char, '.') << c.what;
    }

    // Clear over a tile floor: the monster is drawn as it is.
    race.display_char = 'o';
    race.display_attr = 5;
    race.flags1 = race_flag("ATTR_CLEAR") | race_flag("CHAR_CLEAR");
    // Both values have the high bit set, as in the tile row above. A clear monster would otherwise
    // take over half of a tile, which means nothing without the other half.
    glyphs.features[feature_floor].display_attr[0] = 0x81;
    glyphs.features[feature_floor].display_char[0] = char(0x82);
    // With both options off, no light variant can replace the tile just put in entry 0.
    new_ascii_graphics = view_special_lite = 0;
    EXPECT_EQ(at('a').ch, 'o');
    EXPECT_EQ(at('a').attr, 5);
}

TEST_F(GridGlyph, AManyColouredMonsterChangesColourOnEveryDraw) {
    cell('a').cell_info = mem | glow | in_view;
    put_seen_monster(fixture_grid('a'), 1);
    race_info& race = glyphs.races[1];
    // The colours ATTR_MULTI may draw from. Each draw picks anew, so the test asks for membership
    // of this set and not for one value.
    const std::string_view multi = "\x04\x0c\x01\x0d\x06\x08\x05";
    race.flags1 = race_flag("ATTR_MULTI");
    for (int i = 0; i < 50; ++i) {
        const glyph g = at('a');
        EXPECT_EQ(g.ch, 'o');
        EXPECT_NE(multi.find(char(g.attr)), std::string_view::npos) << int(g.attr);
    }
    // These two belong to the second flag word. ATTR_ANY widens the choice to colours 1 to 15,
    // although ATTR_MULTI is still set in flags1.
    race.flags2 = race_flag("ATTR_ANY") | race_flag("SHAPECHANGER");
    bool changed_shape = false;
    for (int i = 0; i < 50; ++i) {
        const glyph g = at('a');
        EXPECT_GE(g.attr, 1);
        EXPECT_LE(g.attr, 15);
        EXPECT_NE(std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ?/|\\\"!$()_-=[]{},~", g.ch),
                  nullptr);
        // 'o' is itself among the allowed symbols, so a single draw may show it; one different
        // symbol in the 50 draws is enough.
        changed_shape |= g.ch != 'o';
    }
    EXPECT_TRUE(changed_shape);
}

TEST_F(GridGlyph, UnseenMonstersAndMonstersInTheRuleDisplayAreNotDrawn) {
    cell('a').cell_info = mem | glow | in_view;
    const int m = put_seen_monster(fixture_grid('a'), 1);
    objects[put_object(fixture_grid('a'))].marks |= mark_seen;
    // The seen object under the monster shows through once the monster is not visible.
    monsters[m].visible = 0;
    EXPECT_EQ(at('a').ch, '|');
    monsters[m].visible = 1;
    EXPECT_EQ(at('a').ch, 'o');
    // The rule display shows no monsters, and no object without a rule.
    map_pickup_filter = pickup_action_pick_up;
    // A leftover value: drawing a grid that matches no rule has to reset it to -1.
    map_pickup_rule = 5;
    EXPECT_EQ(at('a').ch, '.');
    EXPECT_EQ(map_pickup_rule, -1);
}

// The rule display shows an object whose rule is marked for the map and
// has an action the filter asks for.
TEST_F(GridGlyph, TheRuleDisplayShowsObjectsByTheirRulesAction) {
    cell('a').cell_info = mem | glow | in_view;
    const int o = put_object(fixture_grid('a'));
    objects[o].marks |= mark_seen;
    put_seen_monster(fixture_grid('a'), 1);
    saved_pickup_rules rules;
    clear_pickup_rules();
    add_pickup_rule_line("すべての");
    // The filter is a set of actions and one in common is enough: the rule picks up, so it passes
    // even though it does not leave.
    map_pickup_filter = pickup_action_pick_up | pickup_action_leave;
    EXPECT_EQ(at('a').ch, '|');
    // The draw also reports what it matched: the rule's index, 1 for the first line added after
    // clearing, and the object's index.
    EXPECT_EQ(map_pickup_rule, 1);
    EXPECT_EQ(map_pickup_object, o);
    map_pickup_filter = pickup_action_destroy;
    EXPECT_EQ(at('a').ch, '.') << "a rule that picks up is not shown among the destroyed";
    clear_pickup_rules();
    add_pickup_rule_line("(すべての"); // not marked for the map
    map_pickup_filter = pickup_action_pick_up;
    EXPECT_EQ(at('a').ch, '.');
}

TEST_F(GridGlyph, HallucinationDrawsRandomObjectsAndMonsters) {
    cell('a').cell_info = mem | glow | in_view;
    // The grid just below 'a'. The object goes on one grid and the monster on the other, so that
    // each kind of hallucination is seen by itself.
    const fixture_position b = {2, 3};
    cave_rows[b.row][b.col].cell_info = mem | glow | in_view;
    objects[put_object(fixture_grid('a'))].marks |= mark_seen;
    put_seen_monster(b, 1);
    player.timed_image = 10;
    for (int i = 0; i < 50; ++i) {
        const glyph object = at('a'), monster = at(b);
        EXPECT_NE(std::strchr("?/|\\\"!$()_-=[]{},~", object.ch), nullptr) << object.ch;
        EXPECT_GE(object.attr, 1);
        EXPECT_LE(object.attr, 15);
        // A hallucinated monster may look like an object as well, so this set is the object
        // symbols plus all letters.
        EXPECT_NE(std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ?/|\\\"!$()_-=[]{},~", monster.ch),
                  nullptr);
        EXPECT_EQ(object.terrain_char, '.');
    }
    // With tiles but no table to draw from, the text glyphs stand in.
    graphics_mode = 1;
    // A count of 1 leaves only entry 0, so there is no race or kind to pick a tile from.
    race_info_count = 1;
    kind_info_count = 1;
    EXPECT_NE(std::strchr("?/|\\\"!$()_-=[]{},~", at('a').ch), nullptr);
    // Hallucination does not change the player's own glyph.
    EXPECT_EQ(at('@').ch, '@');
}

TEST_F(GridGlyph, ThePlayerIsDrawnAsRaceZeroOrByClassAndRaceInOldTiles) {
    cell('@').cell_info = mem | glow | in_view;
    put_seen_monster(fixture_grid('@'), 1);  // never drawn over the player
    EXPECT_EQ(at('@').ch, '@');
    EXPECT_EQ(at('@').attr, 1);
    EXPECT_EQ(at('@').terrain_char, '.');
    player.class_ = 3;
    player.race = 5;
    // The tile by class and race needs all three settings below; changing the name or clearing
    // player_symbols brings back '@'.
    graphics_mode = 1;
    player_symbols = 1;
    graphics_name = "old";
    // The colour carries the class, 164 + 3 = 167, and the character the race, 128 + 5 = 133. The
    // cast is there because a signed char would hold 133 as a negative number.
    EXPECT_EQ(at('@').attr, 164 + 3);
    EXPECT_EQ(uint8_t(at('@').ch), 128 + 5);
    graphics_name = "new";
    EXPECT_EQ(at('@').ch, '@');
    graphics_name = "old";
    player_symbols = 0;
    EXPECT_EQ(at('@').ch, '@');
}

// Asked with -1, the priority is what was drawn; otherwise it is left alone.
TEST_F(GridGlyph, ThePriorityIsThatOfWhatWasDrawn) {
    const fixture_position b = {2, 3};
    for (const fixture_position p : {fixture_grid('a'), b, fixture_grid('@')})
        cave_rows[p.row][p.col].cell_info = mem | glow | in_view;
    const fixture_position wall = {0, 3};
    cave_rows[wall.row][wall.col].cell_info = mem;
    // The reset to -1 is needed before each draw; without it the variable would keep the priority
    // of the grid drawn before.
    auto priority = [&](fixture_position p) {
        map_glyph_priority = -1;
        at(p);
        return map_glyph_priority;
    };
    // Priorities rise with what covers the grid: floor 5, wall 10, object 20, monster 30, player
    // 31.
    EXPECT_EQ(priority(fixture_grid('a')), 5);
    EXPECT_EQ(priority(wall), 10);
    EXPECT_EQ(priority({1, 1}), 1);  // not seen: feature 0
    objects[put_object(fixture_grid('a'))].marks |= mark_seen;
    EXPECT_EQ(priority(fixture_grid('a')), 20);
    put_seen_monster(b, 1);
    EXPECT_EQ(priority(b), 30);
    EXPECT_EQ(priority(fixture_grid('@')), 31);
    map_glyph_priority = 7;
    at(fixture_grid('@'));
    EXPECT_EQ(map_glyph_priority, 7);
}

}  // namespace
