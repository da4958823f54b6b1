// What projections do to the terrain of a grid and to the objects lying on
// it, type by type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/projection_objects.h"
#include "effects/projection_terrain.h"
#include "effects_fixture.h"
#include "objects/object_classes.h"
#include "support/object_tables.h"
#include "world/line_of_sight.h"

namespace {

// Being in an unnamed namespace, it doesn't clash with the function of the same name in the player
// tests.
int gf(const char* name) { return effect_type_by_name(name); }

}  // namespace

// Draws a small room and aims every test at the grid marked 'x'. Tests that loop over cases redraw
// the same map before each one, so x keeps its meaning while the contents of the grid start
// afresh. Watching the level, setting features and placing objects all have to follow that redraw.
struct TerrainTest : EffectTest {
    fixture_position x{};

    // In this map x is at row 1, column 3, two columns from the player. Tests also use the map's
    // coordinates directly: (2, 2) is open floor and (0, 3) is the wall above x.
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%",
            "%@.x..%",
            "%.....%",
            "%%%%%%%",
        }));
        x = fixture_grid('x');
    }

    // Looks the cell up on each call, so it's right after a redraw too. The method is const, yet
    // the cell can be changed, because it belongs to the level and not to the fixture.
    grid_cell& target() const { return cave_rows[x.row][x.col]; }
    // The first message since the log was cleared, or "".
    static std::string first_message() {
        const auto all = logged();
        // With "" for an empty log, a table row whose message is "" checks that the projection was
        // silent.
        return all.empty() ? "" : all.front();
    }
};

// Each row writes a feature straight into the target grid, strikes it once, and compares the
// feature, the returned notice and the first message. These are checked apart because they don't
// go together: GF_MAKE_TRAP on floor changes the grid without being noticed, while GF_KILL_DOOR on
// a watched secret door is noticed though the feature stays.
TEST_F(TerrainTest, EachTypeChangesTheTerrainItActsOn) {
    const struct {
        const char* type;
        uint8_t before;
        // Decides both whether the level is watched and whether the grid is memorised.
        bool seen;
        // For GF_JAM_DOOR each stroke moves a jammed door one step on, as from 42 to 43, and the
        // last jammed door stays what it is.
        uint8_t after;
        // The value projection_hit_grid returns: whether the player noticed something, not whether
        // the terrain changed.
        bool noticed;
        const char* message;
    } cases[] = {
        {"GF_KILL_WALL", feature_granite, true, feature_floor, true, "壁が溶けて泥になった！"},
        {"GF_KILL_WALL", feature_solid_wall, false, feature_floor, false, ""}, // melts unseen, silently
        {"GF_KILL_WALL", feature_quartz, true, feature_floor, true, "鉱脈が溶けて泥になった！"},
        {"GF_KILL_WALL", feature_magma_treasure, true, feature_floor, true, "鉱脈が溶けて泥になった！"},
        {"GF_KILL_WALL", feature_rubble, true, feature_floor, true, "岩石が溶けて泥になった！"},
        {"GF_KILL_WALL", feature_locked_door_first, true, feature_floor, true, "ドアが溶けて泥になった！"},
        {"GF_KILL_WALL", feature_secret_door, true, feature_floor, true, "ドアが溶けて泥になった！"},
        {"GF_KILL_WALL", feature_permanent, true, feature_permanent, false, ""},
        {"GF_KILL_WALL", feature_floor, true, feature_floor, false, ""},
        {"GF_KILL_DOOR", feature_closed_door, true, feature_floor, true, "まばゆい閃光が走った！"},
        {"GF_KILL_DOOR", feature_broken_door, true, feature_floor, true, "まばゆい閃光が走った！"},
        {"GF_KILL_DOOR", feature_trap_first + 3, false, feature_floor, false, ""},
        {"GF_KILL_DOOR", feature_hidden_trap, true, feature_floor, true, "まばゆい閃光が走った！"},
        // Untouched, but the watched grid is now known to be free of traps.
        {"GF_KILL_DOOR", feature_secret_door, true, feature_secret_door, true, ""},
        {"GF_KILL_TRAP", feature_trap_last, true, feature_floor, true, "まばゆい閃光が走った！"},
        {"GF_KILL_TRAP", feature_locked_door_last, true, feature_closed_door, true, "カチッと音がした！"},
        {"GF_KILL_TRAP", feature_jammed_door_first, true, feature_jammed_door_first, true, ""},
        {"GF_MAKE_DOOR", feature_floor, true, feature_closed_door, true, ""},
        {"GF_MAKE_DOOR", feature_floor_like_a, false, feature_closed_door, false, ""}, // out of sight
        {"GF_MAKE_DOOR", feature_open_door, true, feature_open_door, false, ""},
        {"GF_MAKE_TRAP", feature_floor, true, feature_hidden_trap, false, ""},
        {"GF_MAKE_TRAP", feature_floor_like_a, true, feature_floor_like_a, false, ""},
        {"GF_MAKE_GLYPH", feature_floor, true, feature_protection_rune, false, ""},
        {"GF_STONE_WALL", feature_floor, true, feature_granite, false, ""},
        {"GF_STONE_WALL", feature_closed_door, true, feature_closed_door, false, ""},
        {"GF_MAKE_WALL", feature_floor, true, feature_floor, false, ""}, // no terrain effect
        {"GF_JAM_DOOR", feature_closed_door, true, 41, true, "何かがつっかえてドアが開かない。"},
        {"GF_JAM_DOOR", 35, true, 44, true, "何かがつっかえてドアが開かない。"},
        {"GF_JAM_DOOR", 42, false, 43, false, ""},
        {"GF_JAM_DOOR", feature_jammed_door_last, true, feature_jammed_door_last, true,
         "何かがつっかえてドアが開かない。"},
        {"GF_JAM_DOOR", feature_open_door, true, feature_open_door, false, ""},
        {"GF_SOFTEN", feature_rubble, true, feature_floor, true, "岩石が軟らかくなった！"},
        {"GF_SOFTEN", feature_outer_wall, false, feature_floor, false, ""},
        {"GF_SOFTEN", feature_magma, true, feature_magma, false, ""},
        {"GF_MISSILE", feature_granite, true, feature_granite, false, ""},
    };
    // The rows that soften stone or rubble leave this food behind, so its kind has to exist before
    // the loop starts.
    add_kind(tval_food, softened_food_sval, "軟らかい石");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + std::to_string(c.before));
        // Hands over a separate copy of the rows, and gives each case a level without the features
        // and flags of the case before.
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(fixture_rows())));
        // Softening drops objects, so each case also gets its own list.
        use_fixture_object_list(objects, 128);
        if (c.seen) watch_whole_level();
        target().cell_feature = c.before;
        // Memory is set by hand, after the feature, so the player knows the grid as it stands just
        // before the stroke.
        if (c.seen) target().cell_info |= grid_memorised;
        // Set in every row, seen or not. Clearing it on a watched grid counts as noticed, which is
        // why door and trap removal report true in seen rows where the feature stays the same.
        target().cell_info |= grid_trap_undetected;
        // Done after the setup, so the first message can only come from the stroke.
        clear_message_log();
        EXPECT_EQ(projection_hit_grid(x.row, x.col, gf(c.type)), c.noticed);
        EXPECT_EQ(target().cell_feature, c.after);
        EXPECT_EQ(first_message(), c.message);
    }
}

// Strikes the same grid three times for each type: unwatched, watched and blind. Only the watched
// stroke may clear the flag and report it.
TEST_F(TerrainTest, TrapAndDoorRemovalClearTheTrapSuspicionOfWatchedGrids) {
    for (const char* type : {"GF_KILL_DOOR", "GF_KILL_TRAP"}) {
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(fixture_rows())));
        target().cell_info |= grid_trap_undetected;
        EXPECT_FALSE(projection_hit_grid(x.row, x.col, gf(type))) << "unwatched";
        EXPECT_TRUE(target().cell_info & grid_trap_undetected);
        watch_whole_level();
        // The flag is still the one set before the first stroke, which had to leave it alone.
        EXPECT_TRUE(projection_hit_grid(x.row, x.col, gf(type))) << type;
        EXPECT_FALSE(target().cell_info & grid_trap_undetected);
        player.timed_blind = 5;
        // The watched stroke has just cleared the flag, so it's set again; otherwise a false
        // result would say nothing about blindness.
        target().cell_info |= grid_trap_undetected;
        EXPECT_FALSE(projection_hit_grid(x.row, x.col, gf(type))) << "blind";
        // Blindness belongs to the player and not to the grid, so it's cured here before the next
        // type needs a seeing player.
        player.timed_blind = 0;
    }
}

TEST_F(TerrainTest, TrapRemovalOpensASecretDoorAndUnlocksWhatItBecomes) {
    // A secret door becomes a closed, locked or (rarely) jammed door; locked
    // ones are unlocked by the same stroke with a click.
    int clicks = 0;
    // What a secret door turns into is drawn at random, so 40 fixed seeds cover the outcomes and
    // still give the same result on every run.
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(fixture_rows())));
        watch_whole_level();
        target().cell_feature = feature_secret_door;
        EXPECT_TRUE(projection_hit_grid(x.row, x.col, gf("GF_KILL_TRAP")));
        const uint8_t f = target().cell_feature;
        // A locked door isn't accepted here: if the secret door became one, the same stroke must
        // already have turned it into a closed door.
        EXPECT_TRUE(f == feature_closed_door || (f >= feature_jammed_door_first && f <= feature_jammed_door_last))
            << int(f);
        clicks += said("カチッと音がした！");
        // Emptied in each round, so one click isn't counted again for later seeds.
        clear_message_log();
    }
    // Shows that at least one seed gave a locked door; without that, the unlocking would never
    // have been tried.
    EXPECT_GT(clicks, 0);
}

TEST_F(TerrainTest, DoorsAndStoneNeverWallInThePlayerOrWhatStandsThere) {
    const int race = add_effect_race("石像鬼");
    watch_whole_level();
    for (const char* type : {"GF_MAKE_DOOR", "GF_STONE_WALL"}) {
        // Both the refusal and the untouched floor are checked, since a stroke may change a grid
        // and still return false.
        EXPECT_FALSE(projection_hit_grid(player_row, player_col, gf(type)));
        EXPECT_EQ(cave_rows[player_row][player_col].cell_feature, feature_floor) << type;
    }
    // The rune may be laid under the player, not under a monster or an object.
    projection_hit_grid(player_row, player_col, gf("GF_MAKE_GLYPH"));
    EXPECT_EQ(cave_rows[player_row][player_col].cell_feature, feature_protection_rune);
    place_monster('x', race);
    put_object(fixture_position{2, 2}, add_kind(tval_potion, 1, "薬"));
    // The two grids test separate obstacles: x holds a monster and no object, (2, 2) an object and
    // no monster. Each type must leave both as floor. The return value isn't looked at, as the
    // feature alone settles it.
    for (const char* type : {"GF_MAKE_DOOR", "GF_STONE_WALL", "GF_MAKE_GLYPH", "GF_MAKE_TRAP"}) {
        projection_hit_grid(x.row, x.col, gf(type));
        projection_hit_grid(2, 2, gf(type));
        EXPECT_EQ(target().cell_feature, feature_floor) << type;
        EXPECT_EQ(cave_rows[2][2].cell_feature, feature_floor) << type;
    }
}

TEST_F(TerrainTest, LightAndDarknessChangeTheGlowAndTheMemory) {
    watch_whole_level();
    // Takes the glow from the whole level, so x starts out dark. The check that follows confirms
    // that the player can't see it even though the level is watched.
    for (int y = 0; y < level_height; ++y)
        for (int c = 0; c < level_width; ++c) cave_rows[y][c].cell_info &= ~grid_glowing;
    EXPECT_FALSE(player_sees_grid(x.row, x.col));
    EXPECT_TRUE(projection_hit_grid(x.row, x.col, gf("GF_LITE_WEAK")));
    EXPECT_TRUE(target().cell_info & grid_glowing);
    EXPECT_TRUE(target().cell_info & grid_memorised);
    // Darkness makes floor forgotten unless the player still sees it.
    EXPECT_TRUE(projection_hit_grid(x.row, x.col, gf("GF_DARK_WEAK")));
    // The light before it set both flags on this floor grid, so darkness has something to take
    // away.
    EXPECT_FALSE(target().cell_info & grid_glowing);
    EXPECT_FALSE(target().cell_info & grid_memorised);
    // A wall stays remembered in the dark.
    cave_rows[0][3].cell_info |= grid_memorised;
    // The wall above x was memorised by hand just before, so the check shows that the memory is
    // kept, not that it's gained.
    projection_hit_grid(0, 3, gf("GF_DARK"));
    EXPECT_TRUE(cave_rows[0][3].cell_info & grid_memorised);
}

TEST_F(TerrainTest, SofteningLeavesFoodWhereTheStoneWas) {
    const int food = add_kind(tval_food, softened_food_sval, "軟らかい石");
    watch_whole_level();
    target().cell_feature = feature_granite;
    // The player must know the stone for its change to be noticed.
    target().cell_info |= grid_memorised;
    EXPECT_TRUE(projection_hit_grid(x.row, x.col, gf("GF_SOFTEN")));
    EXPECT_EQ(target().cell_feature, feature_floor);
    int found = 0;
    // Starts at 1 because index 0 means no object, as it does at the end of a grid's chain.
    for (int i = 1; i < object_list_end; ++i) {
        if (object_list[i].kind != food) continue;
        ++found;
        EXPECT_GE(object_list[i].number, 20);
        EXPECT_LE(object_list[i].number, 40);
    }
    // The food must lie in a single pile of 20 to 40, not spread over several objects.
    EXPECT_EQ(found, 1);
}

// Adds object kinds with chosen flags to the room of TerrainTest, and looks for objects on the
// same x grid. Inheriting brings in SetUp and the helpers, but doesn't run the terrain tests
// again.
struct ObjectEffectTest : TerrainTest {
    // A kind of the class carrying the named flags; its index.
    int kind_with(int tval, const char* name, std::initializer_list<const char*> flags = {}) {
        // Every kind made here gets the sval 1, so the plain and the proof arrow share both class
        // and sval. Only the returned index tells them apart.
        const int k = add_kind(tval, 1, name);
        for (const char* flag : flags) {
            const flag_position at = find_flag_name(object_flag_names, flag);
            EXPECT_GE(at.row, 0) << flag;
            // The lookup gives a row and a bit number, while the flag wants a mask: bit 3 becomes
            // 8.
            set_kind_flag(kinds[k], object_flag{at.row, 1u << at.bit});
        }
        return k;
    }
    // Follows the chain from the first object on the target grid to the 0 that ends it, so it
    // answers for that grid alone.
    bool on_floor(int index) const {
        for (int i = target().cell_object; i != 0; i = object_list[i].next_object)
            if (i == index) return true;
        return false;
    }
};

// Each row puts one object on the grid, strikes it, and checks the outcome from several sides: the
// grid's chain, the object count, the message, the sound and the returned notice.
TEST_F(ObjectEffectTest, EachElementDestroysTheObjectsItCanHarm) {
    const int arrow = kind_with(tval_arrow, "矢");
    const int proof_arrow = kind_with(tval_arrow, "耐酸の矢", {"IGNORE_ACID"});
    const int ring = kind_with(tval_ring, "銅");
    const int hot_ring = kind_with(tval_ring, "耐火", {"IGNORE_FIRE"});
    const int wand = kind_with(tval_wand, "光");
    const int staff = kind_with(tval_staff, "樫");
    const int potion = kind_with(tval_potion, "水");
    const int cold_potion = kind_with(tval_potion, "耐冷", {"IGNORE_COLD"});
    const int flask = kind_with(tval_flask, "油");
    const int chaos_cloak = kind_with(31, "混沌の鎧", {"RES_CHAOS"});
    const struct {
        const char* type;
        int kind;
        bool destroyed;
        // Also gives the expected return value, since an empty text means nothing was noticed. An
        // object saved by its flag still gets a message, as the acid-proof arrow does, while one
        // the element can't harm at all, as a potion under acid, is passed over in silence.
        const char* message;
    } cases[] = {
        {"GF_ACID", arrow, true, "矢は融けてしまった！"},
        {"GF_ACID", proof_arrow, false, "耐酸の矢は影響を受けない！"},
        {"GF_ACID", potion, false, ""},
        {"GF_ELEC", ring, true, "銅の指輪は壊れてしまった！"},
        {"GF_ELEC", wand, true, "光のワンドは壊れてしまった！"},
        {"GF_ELEC", staff, false, ""},
        {"GF_FIRE", staff, true, "樫のスタッフは燃えてしまった！"},
        {"GF_FIRE", arrow, true, "矢は燃えてしまった！"},
        {"GF_FIRE", ring, false, ""},
        {"GF_COLD", potion, true, "水の薬は砕け散ってしまった！"},
        {"GF_COLD", flask, true, "油は砕け散ってしまった！"},
        {"GF_COLD", cold_potion, false, "耐冷の薬は影響を受けない！"},
        {"GF_COLD", arrow, false, ""},
        // Plasma breaks rings as lightning does, whatever guards them from fire.
        {"GF_PLASMA", hot_ring, true, "耐火の指輪は壊れてしまった！"},
        {"GF_PLASMA", staff, true, "樫のスタッフは燃えてしまった！"},
        {"GF_METEOR", potion, true, "水の薬は砕け散ってしまった！"},
        {"GF_METEOR", staff, true, "樫のスタッフは燃えてしまった！"},
        // Shards and blows shatter even what cold cannot harm.
        {"GF_SHARDS", cold_potion, true, "耐冷の薬は砕け散ってしまった！"},
        {"GF_SOUND", flask, true, "油は砕け散ってしまった！"},
        {"GF_FORCE", potion, true, "水の薬は砕け散ってしまった！"},
        {"GF_ICE", potion, true, "水の薬は砕け散ってしまった！"},
        {"GF_SHARDS", arrow, false, ""},
        {"GF_MANA", chaos_cloak, true, "混沌の鎧は壊れてしまった！"},
        {"GF_CHAOS", arrow, true, "矢は壊れてしまった！"},
        {"GF_CHAOS", chaos_cloak, false, "混沌の鎧は影響を受けない！"},
        {"GF_HOLY_FIRE", arrow, false, ""},
        {"GF_DISINTEGRATE", ring, true, "銅の指輪は蒸発してしまった！"},
        {"GF_MISSILE", potion, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + std::string(&names[kinds[c.kind].name]));
        ASSERT_TRUE(draw_fixture_level(std::vector<std::string>(fixture_rows())));
        // A fresh list for each row, or objects that survived earlier rows would spoil the count
        // of 0 or 1.
        use_fixture_object_list(objects, 128);
        watch_whole_level();
        const int index = put_object(x, c.kind);
        clear_message_log();
        // Log and sounds are emptied after the object is placed, so that only the stroke is
        // measured.
        main_window->sounds.clear();
        // Reads the first character of the text, which is zero only for "".
        EXPECT_EQ(projection_hit_objects(0, x.row, x.col, gf(c.type)), *c.message != 0);
        EXPECT_EQ(on_floor(index), !c.destroyed);
        EXPECT_EQ(object_count, c.destroyed ? 0 : 1);
        EXPECT_EQ(first_message(), c.message);
        // Destruction makes exactly one sound; an object that survives makes none, even when a
        // message says it was unaffected.
        EXPECT_EQ(main_window->sounds.size(), c.destroyed ? 1u : 0u);
    }
}

TEST_F(ObjectEffectTest, ArtifactsCursesAndUnseenPiles) {
    const int ring = kind_with(tval_ring, "銅");
    watch_whole_level();
    // A whole pile is walked, the artifact in it spared.
    const int a = put_object(x, ring), b = put_object(x, ring), c = put_object(x, ring);
    // Makes the middle ring an artifact; its neighbours are of the same kind and must still go, so
    // a walk that stopped at the spared object would fail.
    object_list[b].name1 = 1;
    EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_DISINTEGRATE")));
    EXPECT_FALSE(on_floor(a));
    EXPECT_TRUE(on_floor(b));
    EXPECT_FALSE(on_floor(c));
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    const std::string spared = "は影響を受けない！";
    // The artifact was the second of three put down, so its line is the middle one whichever way
    // the pile is walked. Only the end of the line is compared, which leaves the wording of its
    // name open.
    EXPECT_EQ(lines[1].substr(lines[1].size() - spared.size()), spared) << "the artifact, second in the pile";
    // Holy and hellish fire break what is cursed.
    const int cursed = put_object(x, ring);
    // The curse is what counts: in the table above, an uncursed arrow withstands GF_HOLY_FIRE.
    object_list[cursed].ident |= ident_cursed;
    EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_HELL_FIRE")));
    EXPECT_FALSE(on_floor(cursed));
    // Out of sight an object is lost without a word.
    for (int y = 0; y < level_height; ++y)
        for (int col = 0; col < level_width; ++col) cave_rows[y][col].cell_info &= ~(grid_in_view | grid_glowing);
    const int unseen = put_object(x, ring);
    clear_message_log();
    // False although the ring is destroyed, because the return value tells what the player noticed
    // and not what happened.
    EXPECT_FALSE(projection_hit_objects(0, x.row, x.col, gf("GF_ELEC")));
    EXPECT_FALSE(on_floor(unseen));
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(projection_hit_objects(0, 2, 2, gf("GF_ELEC"))) << "an empty grid";
}

TEST_F(ObjectEffectTest, TrapRemovalDisarmsChests) {
    const int chest = kind_with(tval_chest, "小箱");
    watch_whole_level();
    const int index = put_object(x, chest);
    object_list[index].pval = 5;
    // The chest starts with two marks that the stroke must remove: the later comparison is with
    // the whole field, so ident_known has to be the only one left.
    object_list[index].ident = ident_sensed | ident_empty;
    EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_KILL_TRAP")));
    // Disarming turns the sign and keeps the size, so 5 becomes -5. The last stroke of the test
    // meets that negative value and reports nothing.
    EXPECT_EQ(object_list[index].pval, -5);
    EXPECT_EQ(object_list[index].ident, ident_known);
    EXPECT_TRUE(said("カチッと音がした！"));
    EXPECT_FALSE(projection_hit_objects(0, x.row, x.col, gf("GF_KILL_DOOR"))) << "already disarmed";
}

TEST_F(ObjectEffectTest, SofteningTurnsShotsToFoodAndStatuesToLife) {
    const int shot = kind_with(tval_shot, "鉄の弾");
    const int statue = kind_with(tval_statue, "像");
    const int food = add_kind(tval_food, softened_food_sval, "軟らかい石");
    const int living = add_effect_race("石の番人", 5);
    const int questor = add_effect_race("門番", 5, {"QUESTOR"});
    watch_whole_level();
    // A stack of ten keeps nine or ten, a single shot always one.
    for (int number : {10, 1}) {
        const int index = put_object(x, shot, number);
        EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_SOFTEN")));
        // The shots change kind in place: the same index now holds the food and still lies on the
        // grid.
        EXPECT_EQ(object_list[index].kind, food);
        EXPECT_TRUE(on_floor(index));
        // Whole-number division sets the lower bound: 10 - 10 / 5 allows 8 to 10, and 1 - 1 / 5
        // leaves exactly 1.
        EXPECT_GE(object_list[index].number, number - number / 5);
        EXPECT_LE(object_list[index].number, number);
        // Clears the grid for the next round, and for the later check that no object is left once
        // the statue is gone.
        remove_object_by_index(index);
    }
    // The statue's race comes alive on its grid; a quest monster's does not.
    int index = put_object(x, statue);
    // A statue keeps the index of its race in pval, which is narrower than int, hence the cast.
    object_list[index].pval = static_cast<int16_t>(living);
    clear_message_log();
    EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_SOFTEN")));
    EXPECT_EQ(target().cell_object, 0);
    // Must be an ASSERT, because the next line reads through the pointer.
    ASSERT_NE(monster_at_grid(x.row, x.col), nullptr);
    EXPECT_EQ(monster_at_grid(x.row, x.col)->race, living);
    // Compares the whole log, so a second message would fail the test.
    EXPECT_EQ(logged(), std::vector<std::string>{"像が活力を帯びたような気がした。"});
    // The living statue has to leave, or the later check for no monster on the grid would find
    // this one.
    remove_monster_at_grid(x.row, x.col);
    index = put_object(x, statue);
    object_list[index].pval = static_cast<int16_t>(questor);
    clear_message_log();
    // Still noticed though nothing comes alive: the statue melts, and a second message follows the
    // first.
    EXPECT_TRUE(projection_hit_objects(0, x.row, x.col, gf("GF_SOFTEN")));
    EXPECT_EQ(monster_at_grid(x.row, x.col), nullptr);
    // The extra parentheses keep the macro from taking the comma between the two strings as the
    // start of another argument.
    EXPECT_EQ(logged(), (std::vector<std::string>{"像が活力を帯びたような気がした。",
                                                  "……しかし、像は完全に溶けてしまった！"}));
}
