// Effects on the whole level or an area of it, on fixture levels: who wakes
// and hastens, who is obliterated and who holds out, what a probe tells, and
// what a blast and an earthquake change, who dies in them and what the
// player loses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/quests.h"
#include "effects/mass_effects.h"
#include "effects_fixture.h"
#include "monsters/monster_list.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "world/line_of_sight.h"

struct MassEffectTest : EffectTest {
    // quest_list is pointed at a vector owned by the fixture, so the globals set in SetUp are
    // among those saved.
    saved_globals mass_state{quest_list, quest_count, ironman_velnokar, preserve_mode};
    int plain = 0, unique = 0, questor = 0;
    std::vector<quest_record> quests = std::vector<quest_record>(3);

    void SetUp() override {
        EffectTest::SetUp();
        ironman_velnokar = 0;
        plain = race_drawn_as('k', "小鬼", 5);
        unique = race_drawn_as('k', "鬼王", 30, {"UNIQUE"});
        questor = race_drawn_as('q', "番人", 10, {"QUESTOR"});
        quests[1].type = quest_type_kill;
        quest_list = quests.data();
        quest_count = 3;
        // Index 0 stands for no fixed quest here. Tests that need the effects to refuse set it to
        // 1.
        player.current_quest_index = 0;
    }

    int race_drawn_as(char symbol, std::string_view name, int level,
                      std::initializer_list<std::string_view> flags = {}) {
        // The symbol is set in both fields, so the race answers to it whichever one an effect
        // compares. The race is reached by index, which stays good if the table grows.
        const int r = add_effect_race(name, level, flags);
        races[r].char_ = races[r].display_char = symbol;
        return r;
    }
    // Every grid of the drawing that differs from it now, as '*'.
    static std::string changed_grids(const std::vector<uint8_t>& before) {
        return mask([&](int y, int x) { return cave_rows[y][x].cell_feature != before[y * level_width + x]; });
    }
    // A copy of the terrain, row by row, so grid (y, x) is found at y * level_width + x. Monsters,
    // objects and grid flags are not part of it.
    static std::vector<uint8_t> features() {
        std::vector<uint8_t> out;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) out.push_back(cave_rows[y][x].cell_feature);
        return out;
    }
};

TEST_F(MassEffectTest, RousingWakesTheNearAndHastensThoseInView) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%@.a.b.c.%",
        "%%%%%%%%%%",
    }));
    const int near = place_monster('a', plain);
    const int seen = place_monster('b', plain);
    const int far = place_monster('c', plain);
    const int source = place_monster({1, 2}, plain);
    for (int m : {near, seen, far, source}) monster_list[m].speed = 110;
    // The monster at b stays awake. It can only show the hastening, while the sleeping one at a,
    // out of view, can only show the waking.
    for (int m : {near, far, source}) monster_list[m].sleep = 50;
    // Distances are set by hand, because the drawing is too short to put a monster 40 grids away.
    monster_list[far].distance = 40;
    monster_list[near].distance = monster_list[source].distance = 2;
    cave_rows[1][5].cell_info |= grid_in_view;
    // The source is put in view as well, asleep and near. If it is neither woken nor hastened,
    // that can only be because it is the cause.
    cave_rows[1][2].cell_info |= grid_in_view;
    clear_message_log();
    rouse_monsters(source);
    EXPECT_EQ(monster_list[near].sleep, 0);
    EXPECT_EQ(monster_list[far].sleep, 50) << "40 away is too far";
    EXPECT_EQ(monster_list[source].sleep, 50) << "the cause is left out";
    EXPECT_EQ(monster_list[seen].speed, 120);
    EXPECT_EQ(monster_list[near].speed, 110);
    EXPECT_EQ(monster_list[source].speed, 110);
    EXPECT_TRUE(said("付近で何かが突如興奮したような感じを受けた！"));

    // Nobody left to hasten: only the noise is heard.
    monster_list[near].sleep = 5;
    clear_message_log();
    // The monster at b still has speed 120 from the first call and gains nothing more, so the
    // message changes although a sleeper is woken again.
    rouse_monsters(source);
    EXPECT_EQ(monster_list[near].sleep, 0);
    EXPECT_TRUE(said("何かが突如興奮したような騒々しい音が遠くに聞こえた！"));
}

TEST_F(MassEffectTest, ObliterationSparesUniquesAndTheOnceResistant) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%",
        "%@.a.b.%",
        "%%%%%%%%",
    }));
    watch_whole_level();
    // Power 0: no hit points paid, no mark looked at.
    int m = place_monster('a', plain);
    // The mark would stop an effect with a power, as the end of this test shows. Here it must make
    // no difference.
    monster_list[m].reserved |= reserved_resisted_obliteration;
    EXPECT_TRUE(obliterate_one_monster(0, m, "消滅"));
    EXPECT_EQ(monster_on('a'), nullptr);
    EXPECT_EQ(player.hp, 1000);

    // With a power, the player pays whether it works or not.
    const int king = place_monster('b', unique);
    // The monster has to be seen for the messages below to name it.
    refresh_monster_view(king, true);
    // Asleep and a pet, so that a failed attempt has something to change: it must wake the
    // monster, end its loyalty and mark it as angered.
    monster_list[king].sleep = 40;
    monster_list[king].status |= status_pet;
    clear_message_log();
    EXPECT_FALSE(obliterate_one_monster(50, king, "抹殺"));
    EXPECT_NE(monster_on('b'), nullptr);
    // The price is 1 to 3 hit points, paid here although the unique held out.
    EXPECT_GE(player.hp, 1000 - 3);
    EXPECT_LE(player.hp, 1000 - 1);
    EXPECT_TRUE(said("鬼王には効果がなかった。"));
    EXPECT_TRUE(said("鬼王は目を覚ました。"));
    EXPECT_TRUE(said("鬼王は怒った！。"));
    EXPECT_EQ(monster_list[king].sleep, 0);
    EXPECT_EQ(monster_list[king].status & (status_pet | status_friendly), 0u);
    EXPECT_TRUE(monster_list[king].status & status_angered);

    // One resisting in about 13 keeps its resistance for good.
    int marked = 0;
    // The unique survives each attempt, so one monster serves for all the seeds, with its mark
    // wiped before each. At one in 13, 260 tries give about 20 marks, well inside the bounds.
    // Power 0 ignores an old mark but can still leave a new one.
    for (int seed = 1; seed <= 260; ++seed) {
        seed_random(seed);
        monster_list[king].reserved = 0;
        obliterate_one_monster(0, king, "抹殺");
        if (monster_list[king].reserved & reserved_resisted_obliteration) ++marked;
    }
    EXPECT_GT(marked, 5);
    EXPECT_LT(marked, 45);
    m = place_monster('a', plain);
    monster_list[m].reserved |= reserved_resisted_obliteration;
    EXPECT_FALSE(obliterate_one_monster(10, m, "抹殺")) << "a marked monster holds out against a power";
    EXPECT_NE(monster_on('a'), nullptr);
}

TEST_F(MassEffectTest, ObliterationBySymbolAndNearby) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%@.a.b.c.....................%",
        "%............................%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    }));
    const int k1 = place_monster('a', plain);
    const int king = place_monster('b', unique);
    const int guard = place_monster('c', questor);
    const int far = place_monster({2, 27}, plain);
    monster_list[far].distance = 26;
    // The symbol is read from the keyboard, so the key must be waiting before the call.
    term_push_key('k');
    EXPECT_TRUE(obliterate_by_symbol(0));
    // A race of 0 means the record has been freed, which is how these tests tell that a monster is
    // gone.
    EXPECT_EQ(monster_list[k1].race, 0);
    EXPECT_EQ(monster_list[far].race, 0) << "anywhere on the level";
    // The unique shares the symbol k and still stays, so a matching symbol alone is not enough.
    EXPECT_NE(monster_list[king].race, 0);
    EXPECT_NE(monster_list[guard].race, 0) << "another symbol";

    term_push_key('z');
    // No monster here is drawn as z, so nothing is removed and the result is false.
    EXPECT_FALSE(obliterate_by_symbol(0));

    const int close = place_monster('a', plain);
    const int distant = place_monster({2, 27}, plain);
    monster_list[close].distance = 2;
    // At 21 this one is just out of reach, while the other stands at 2. Only the distance field
    // tells them apart, as both are of the same race.
    monster_list[distant].distance = 21;
    EXPECT_TRUE(obliterate_nearby(0));
    EXPECT_EQ(monster_list[close].race, 0);
    EXPECT_NE(monster_list[distant].race, 0);
    EXPECT_NE(monster_list[guard].race, 0) << "a quest monster always holds out";

    // Refused, silently, on a fixed quest's level.
    player.current_quest_index = 1;
    const int again = place_monster('a', plain);
    monster_list[again].distance = 2;
    clear_message_log();
    EXPECT_FALSE(obliterate_nearby(0));
    // No key has been pushed for this call, so it must refuse before it asks for a symbol.
    EXPECT_FALSE(obliterate_by_symbol(0));
    EXPECT_NE(monster_list[again].race, 0);
    EXPECT_TRUE(logged().empty());
}

TEST_F(MassEffectTest, ProbingTellsHitPointsArmourAndSpeed) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%@.a.b.c.%",
        "%%%%%%%%%%",
    }));
    watch_whole_level();
    races[plain].armour = 24;
    // Gives flags1 at least one bit, so that the comparison with known_flags at the end cannot
    // pass on zero against zero.
    races[plain].flags1 |= race_flag_named("UNIQUE").mask;
    const int normal = place_monster('a', plain, 300);
    const int hasted = place_monster('b', plain, 300);
    const int slowed = place_monster('c', plain, 300);
    for (int m : {normal, hasted, slowed}) refresh_monster_view(m, true);
    monster_list[normal].hit_points = 120;
    // Speeds are shown relative to 110 with haste and slowness counted in: 110 + 10 reads +10, and
    // 120 - 10 reads 0, the same as an unchanged 110.
    monster_list[hasted].fast = 10;
    monster_list[slowed].slow = 10;
    monster_list[slowed].speed = 120;
    // One key for each of the three monsters, as the probe waits after every report.
    for (int i = 0; i < 3; ++i) term_push_key(' ');
    clear_message_log();
    EXPECT_TRUE(probe_monsters_in_view());
    EXPECT_TRUE(said("小鬼 ... HP:120/300 AC:24 速度:0"));
    EXPECT_TRUE(said("小鬼 ... HP:300/300 AC:24 速度:+10")) << "hasted at 110";
    EXPECT_TRUE(said("小鬼 ... HP:300/300 AC:24 速度:0")) << "slowed at 120";
    EXPECT_TRUE(said("これで全部です。"));
    EXPECT_EQ(races[plain].known_flags[0], races[plain].flags1);

    // The recall of one on 'r'; nothing in view, nothing probed.
    for (int m : {hasted, slowed}) remove_monster_by_index(m);
    term_push_key('r');
    term_push_key(' ');
    EXPECT_TRUE(probe_monsters_in_view());
    remove_monster_by_index(normal);
    EXPECT_FALSE(probe_monsters_in_view());
}

TEST_F(MassEffectTest, ABlastTurnsTheAreaToRockAndClearsIt) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%......................................%",
        "%......a...............................%",
        "%.....<..@...b.........................%",
        "%.........q............................%",
        "%......................................%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    }));
    watch_whole_level();
    // Every grid starts out remembered, so the check below can show that the blast makes the
    // player forget the area.
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_memorised;
    const int kind = add_kind(tval_food, 1, "干し肉");
    // Mark b is four columns from the player, right at the edge of the radius, so this also checks
    // that the edge is included.
    const int food = put_object(fixture_grid('b'), kind);
    const int gone = place_monster('a', plain);
    const int guard = place_monster('q', questor);
    // Nearly dead on purpose: the quest monster must arrive at its new place with full hit points,
    // not merely survive.
    monster_list[guard].hit_points = 3;
    const std::vector<uint8_t> before = features();
    clear_message_log();
    ASSERT_TRUE(blast_area(player_row, player_col, 4));

    EXPECT_EQ(cave_rows[player_row][player_col].cell_feature, feature_floor);
    EXPECT_EQ(cave_rows[3][6].cell_feature, feature_up_stairs) << "stairs stay";
    EXPECT_EQ(monster_list[gone].race, 0);
    ASSERT_NE(monster_list[guard].race, 0) << "the quest monster is sent away";
    EXPECT_EQ(monster_on('q'), nullptr);
    EXPECT_FALSE(wall_like(cave_rows[monster_list[guard].row][monster_list[guard].column].cell_feature));
    EXPECT_EQ(monster_list[guard].hit_points, monster_list[guard].max_hit_points);
    EXPECT_EQ(object_list[food].kind, 0);
    // The rim is skipped. Its rows are only three from the player and so inside the radius, but
    // they are not among the terrains expected below.
    for (int y = 1; y < level_height - 1; ++y) {
        for (int x = 1; x < level_width - 1; ++x) {
            const uint8_t f = cave_rows[y][x].cell_feature;
            if (grid_distance(player_row, player_col, y, x) > 4) {
                EXPECT_EQ(f, before[y * level_width + x]);
                continue;
            }
            EXPECT_FALSE(cave_rows[y][x].cell_info & grid_memorised);
            if ((y == player_row && x == player_col) || f == feature_up_stairs) continue;
            EXPECT_TRUE(f == feature_granite || f == feature_quartz || f == feature_magma || f == feature_floor);
        }
    }
    EXPECT_TRUE(said("燃えるような閃光が発生した！"));
    EXPECT_GT(player.timed_blind, 10);

    // Away from the player: the centre stays, and no flash blinds.
    player.timed_blind = 0;
    // Without this protection, clear eyes can only mean that no flash reached the player, who
    // stands 21 columns from this blast.
    player.resist_blindness = 0;
    ASSERT_TRUE(blast_area(3, 30, 3));
    EXPECT_EQ(cave_rows[3][30].cell_feature, feature_floor);
    EXPECT_EQ(player.timed_blind, 0);
    // A caught player who resists light keeps the eyes.
    player.resist_light = 1;
    ASSERT_TRUE(blast_area(player_row, player_col, 2));
    EXPECT_EQ(player.timed_blind, 0);
}

TEST_F(MassEffectTest, BlastsAndQuakesRefuseTheSurfaceAndFixedQuests) {
    ASSERT_TRUE(draw_fixture_level({
        "%%%%%%%%%%",
        "%.a.@....%",
        "%%%%%%%%%%",
    }));
    const int m = place_monster('a', plain);
    const std::vector<uint8_t> before = features();
    // The two reasons to refuse are tried one at a time: first the surface without a quest, then
    // depth 10 on a fixed quest.
    current_depth = 0;
    EXPECT_FALSE(blast_area(1, 4, 3));
    EXPECT_FALSE(shake_area(1, 4, 3, 0));
    current_depth = 10;
    player.current_quest_index = 1;
    EXPECT_FALSE(blast_area(1, 4, 3));
    EXPECT_FALSE(shake_area(1, 4, 3, 0));
    EXPECT_EQ(features(), before);
    EXPECT_NE(monster_list[m].race, 0);
}

TEST_F(MassEffectTest, AnEarthquakeCrushesOrDisplacesAndSparesTheCentre) {
    const std::vector<std::string> drawing = {
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "%..............................%",
        "%.....#####........b...........%",
        "%.....#...#....................%",
        "%.....#.@.#.......a.....c......%",
        "%.....#...#....................%",
        "%.....#####.........d..........%",
        "%..............................%",
        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    };
    // The centre lies 8 columns from the player and the radius is 12, so the walled cell and all
    // four monsters are within reach. The open grids inside the cell give the player somewhere to
    // dodge.
    constexpr int centre_row = 4, centre_col = 16;
    const int ghost = add_effect_race("幽霊", 5, {"PASS_WALL"});
    int walls_fell = 0, hurt = 0, crushed = 0, moved = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        // Each seed starts from a fresh level. The old monsters are removed before the drawing is
        // laid out again, so that none is left over from the last quake.
        clear_monster_list();
        ASSERT_TRUE(draw_fixture_level(drawing));
        player.hp = 1000;
        const int a = place_monster('a', plain, 20);
        const int b = place_monster('b', questor);
        const int c = place_monster('c', ghost);
        const int d = place_monster('d', plain, 20);
        const std::vector<uint8_t> before = features();
        seed_random(seed);
        clear_message_log();
        // The monster at d is passed as the cause, yet it is counted among the shaken below like
        // the one at a.
        ASSERT_TRUE(shake_area(centre_row, centre_col, 12, d));
        EXPECT_EQ(cave_rows[centre_row][centre_col].cell_feature, before[centre_row * level_width + centre_col])
            << "the centre stays";
        EXPECT_FALSE(wall_like(cave_rows[player_row][player_col].cell_feature)) << "the player's grid stays open";
        EXPECT_EQ(cave_rows[player_row][player_col].cell_monster, 0);
        // Comparing addresses checks that the same record is still on its own grid, not just that
        // some monster stands there.
        EXPECT_TRUE(monster_on('b') == &monster_list[b]) << "the quest monster is untouched";
        EXPECT_TRUE(monster_on('c') == &monster_list[c]) << "walls are nothing to a ghost";
        for (int y = 0; y < level_height; ++y) {
            for (int x = 0; x < level_width; ++x) {
                const uint8_t was = before[y * level_width + x], now = cave_rows[y][x].cell_feature;
                if (was == feature_granite && now == feature_floor) ++walls_fell;
                // Checked both ways: no permanent wall falls, and no other grid becomes one.
                EXPECT_EQ(was == feature_permanent, now == feature_permanent) << "permanent walls stand";
            }
        }
        if (player.hp < 1000) ++hurt;
        const struct {
            int index;
            char mark;
        } shaken[] = {{a, 'a'}, {d, 'd'}};
        for (const auto& m : shaken) {
            // A freed record counts as crushed, and a living monster off its mark as moved. One
            // still on its mark was spared by this seed and is not counted.
            if (monster_list[m.index].race == 0) ++crushed;
            else if (monster_on(m.mark) != &monster_list[m.index]) ++moved;
        }
    }
    // Any single quake may miss the walls, the player or the monsters, so these outcomes are only
    // required once over the forty seeds.
    EXPECT_GT(walls_fell, 0);
    EXPECT_GT(hurt, 0);
    EXPECT_GT(moved, 0);
    EXPECT_GT(crushed + moved, 1);
}

// Shut in with no open neighbour, a player under falling rock takes the full
// weight of it, named after the monster that shook the level.
TEST_F(MassEffectTest, AnEarthquakeWithNowhereToDodgeHurtsBadly) {
    const std::vector<std::string> drawing = {
        "%%%%%%%%%%%%%%%%%%%%",
        "%..................%",
        "%......###.........%",
        "%......#@#...a.....%",
        "%......###.........%",
        "%..................%",
        "%%%%%%%%%%%%%%%%%%%%",
    };
    bool buried = false;
    // Not every quake catches the player, so seeds are tried until the message of the bad injury
    // appears. All eight neighbours of the player are rock at the start of each try.
    for (int seed = 1; seed <= 200 && !buried; ++seed) {
        clear_monster_list();
        ASSERT_TRUE(draw_fixture_level(drawing));
        const int shaker = place_monster('a', plain);
        player.hp = 1000;
        seed_random(seed);
        clear_message_log();
        shake_area(3, 12, 6, shaker);
        if (!said("あなたはひどい怪我を負った！")) continue;
        buried = true;
        // The loss must lie between 151 and 250, which a player with 1000 hit points survives. The
        // position is checked as well, since there was no open grid to jump to.
        EXPECT_GE(1000 - player.hp, 151);
        EXPECT_LE(1000 - player.hp, 250);
        EXPECT_EQ(player_row, 3);
        EXPECT_EQ(player_col, 8);
    }
    // Without this the test would pass even if no seed had ever buried the player.
    EXPECT_TRUE(buried);
}
