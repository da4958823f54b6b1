// Monster spells on drawn levels: room for summons, the grid beside the
// player a caster round a corner aims at, casting back at whoever hurt it,
// bolts and summons dropped when they cannot reach or fit, a desperate
// clever caster, and spells dropped against the player's true defences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_spell_fixture.h"
#include "world/cave_grid.h"
#include "world/line_of_sight.h"

namespace {

struct SpellLevelTest : MonsterSpellTest {
    saved_globals velnokar{ironman_velnokar};

    // Draws the level and puts the features the letters stand for: r the
    // given feature, t trees, m a monster.
    void draw(const std::vector<std::string>& rows, uint8_t r_feature = feature_floor) {
        remove_all_monsters();
        ASSERT_TRUE(draw_fixture_level(rows));
        const int plain = add_race({"通行人", 1, 'p'});
        for (size_t y = 0; y < fixture_rows().size(); ++y) {
            for (size_t x = 0; x < fixture_rows()[y].size(); ++x) {
                const char c = fixture_rows()[y][x];
                if (c == 'r') cave_rows[y][x].cell_feature = r_feature;
                if (c == 't') cave_rows[y][x].cell_feature = feature_trees;
                if (c == 'm') {
                    ASSERT_TRUE(put_monster_at(int(y), int(x), plain, false, false, false));
                }
            }
        }
    }
};

// A 7 x 7 level of granite with the player in the middle and the grids
// east of the player drawn as given.
std::vector<std::string> closed_around(const std::string& east) {
    std::vector<std::string> rows(7, "#######");
    rows[3] = ("###@" + east + "###").substr(0, 7);
    return rows;
}

TEST_F(SpellLevelTest, SummonRoomIsAFreeGridInSightWithinTwo) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        uint8_t r_feature;
        bool room;
    } rows[] = {
        {"walled in", closed_around(""), feature_floor, false},
        {"a floor beside", closed_around("."), feature_floor, true},
        {"a protection rune", closed_around("r"), feature_protection_rune, false},
        {"an explosive rune", closed_around("r"), feature_explosive_rune, false},
        {"a vault's own grid", closed_around("r"), 65, false},
        {"a grid no monster may take", closed_around("r"), feature_no_new_monster, false},
        {"a monster beside", closed_around("m"), feature_floor, false},
        // Two away past a monster: the corner of the square is left out,
        // the grid beside the corner is not.
        {"the corner", {"#######", "#.#####", "##m####", "###@###", "#######", "#######", "#######"},
         feature_floor, false},
        {"beside the corner", {"#######", "##.####", "###m###", "###@###", "#######", "#######", "#######"},
         feature_floor, true},
        {"behind a wall", {"#######", "###.###", "#######", "###@###", "#######", "#######", "#######"},
         feature_floor, false},
        {"open beyond the wall", {"#######", "###.###", "###.###", "###@###", "#######", "#######", "#######"},
         feature_floor, true},
        // The outer row is not strictly inside the level.
        {"on the edge", {"#.###", "#@###", "#####"}, feature_floor, false},
    };
    for (const auto& row : rows) {
        draw(row.rows, row.r_feature);
        EXPECT_EQ(has_summon_room_near(player_row, player_col), row.room) << row.what;
    }
}

TEST_F(SpellLevelTest, CastGridIsTheNearestNeighbourTheCasterReaches) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        char found; // the grid's mark, 0 none
    } rows[] = {
        // Round the corner: of the two open neighbours the nearer.
        {"corner", {"#########", "#c...xy.#", "######@##", "#########"}, 'x'},
        // The grid north is trees: of the two next nearest, the first in
        // the order of the neighbours (north-east before north-west).
        {"trees", {"#########", "#...c...#", "#.......#", "#.......#", "#..wtx..#", "#...@...#", "#########"},
         'x'},
        {"another room", {"#########", "#c.#....#", "####.@..#", "#########"}, 0},
    };
    for (const auto& row : rows) {
        draw(row.rows);
        const fixture_position c = fixture_grid('c');
        int y = -1, x = -1;
        const bool found = find_cast_grid_near_player(c.row, c.col, &y, &x);
        EXPECT_EQ(found, row.found != 0) << row.what;
        if (row.found) {
            const fixture_position want = fixture_grid(row.found);
            EXPECT_EQ(y, want.row) << row.what;
            EXPECT_EQ(x, want.col) << row.what;
        }
    }
}

// A caster round a corner from the player.
const std::vector<std::string> corner = {
    "###########",
    "#c.......##",
    "########@##",
    "###########",
};

TEST_F(SpellLevelTest, RoundTheCornerOnlyTheHarderGameCastsAndBoltsFizzle) {
    draw(corner);
    const int breather = caster({"STUPID", "BR_FIRE"}, 30, 300);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(cast_monster_spell_at_player(breather));
    ironman_velnokar = 1;
    forget_output();
    ASSERT_TRUE(cast_monster_spell_at_player(breather));
    EXPECT_TRUE(said(name_of(breather) + "が火炎のブレスを吐いた。"));
    EXPECT_LT(player.hp, player.max_hp); // the cone beside the player reaches them

    player.hp = player.max_hp;

    draw(corner);
    const int bolter = caster({"BO_FIRE"}, 30, 300);
    forget_output();
    ASSERT_TRUE(cast_monster_spell_at_player(bolter)); // the turn is spent
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(player.hp, player.max_hp);
}

// Two rooms apart: nothing of the player's reaches the caster, who can
// only answer whoever hurt it.
const std::vector<std::string> rooms_apart = {
    "###############",
    "#.....#.......#",
    "#..c..#...@...#",
    "#.....#.......#",
    "###############",
};

TEST_F(SpellLevelTest, UnseenCasterCastsBackAtWhoeverHurtIt) {
    ironman_velnokar = 1;
    const struct {
        std::initializer_list<std::string_view> spells;
        bool casts;
        const char* text; // after the name
    } rows[] = {
        {{"STUPID", "BR_FIRE", "SHRIEK"}, true, "がかん高い金切り声をあげた。"},
        {{"STUPID", "BR_FIRE", "BO_COLD", "MISSILE"}, false, nullptr},
        {{"STUPID", "TELE_AWAY", "TELE_LEVEL", "HAND_DOOM", "DARKNESS", "FORGET"}, false, nullptr},
        {{"STUPID", "BLINK"}, true, "が瞬時に消えた。"},
    };
    for (const auto& row : rows) {
        draw(rooms_apart);
        const int m = caster(row.spells, 30, 300);
        // Nothing hurt it: it does not cast.
        EXPECT_FALSE(cast_monster_spell_at_player(m));
        monster_list[m].hurt_by_row = monster_list[m].row;
        monster_list[m].hurt_by_column = static_cast<int16_t>(monster_list[m].column + 2);
        const std::string name = name_of(m);
        forget_output();
        EXPECT_EQ(cast_monster_spell_at_player(m), row.casts) << name;
        if (row.text) {
            EXPECT_TRUE(said(name + row.text));
        }
        EXPECT_EQ(monster_list[m].hurt_by_row, 0);
    }
    // Summons come beside the grid it was hurt from, far from the player.
    draw(rooms_apart);
    const int m = caster({"STUPID", "S_MONSTER"}, 30, 300);
    monster_list[m].hurt_by_row = 2;
    monster_list[m].hurt_by_column = 1;
    ASSERT_TRUE(cast_monster_spell_at_player(m));
    const std::vector<int> live = live_indices();
    ASSERT_EQ(live.size(), 2u);
    const monster_record& summoned = monster_list[live[0] == m ? live[1] : live[0]];
    EXPECT_LE(grid_distance(2, 1, summoned.row, summoned.column), 2);
    // Without the harder game it never casts.
    ironman_velnokar = 0;
    draw(rooms_apart);
    const int quiet = caster({"STUPID", "SHRIEK"}, 30, 300);
    monster_list[quiet].hurt_by_row = 2;
    monster_list[quiet].hurt_by_column = 1;
    EXPECT_FALSE(cast_monster_spell_at_player(quiet));
}

TEST_F(SpellLevelTest, BoltsAndSummonsThatCannotReachOrFitAreDropped) {
    const std::string bolt = "がファイア・ボルトの呪文を唱えた。", breath = "が火炎のブレスを吐いた。",
                      summons = "が魔法で仲間を召喚した！";
    const struct {
        const char* what;
        std::vector<std::string> level;
        std::initializer_list<std::string_view> spells;
        bool bolts, summon;
    } rows[] = {
        {"a clear line", {"#########", "#@..c...#", "#########"}, {"BO_FIRE", "BR_FIRE"}, true, false},
        {"a monster in the way", {"#########", "#@.mc...#", "#########"}, {"BO_FIRE", "BR_FIRE"}, false, false},
        {"a STUPID caster shoots anyway",
         {"#########", "#@.mc...#", "#########"},
         {"STUPID", "BO_FIRE", "BR_FIRE"},
         true,
         false},
        {"room to summon", {"#######", "#.....#", "#..@c.#", "#.....#", "#######"}, {"S_MONSTER", "BR_FIRE"}, false,
         true},
        {"no room to summon", {"#####", "#@c##", "#####"}, {"S_MONSTER", "BR_FIRE"}, false, false},
    };
    for (const auto& row : rows) {
        int bolts = 0, breaths = 0, summoned = 0;
        for (int i = 0; i < 60; ++i) {
            draw(row.level);
            const int m = caster(row.spells, 30, 300);
            monster_list[m].distance = 3;
            const std::string name = name_of(m);
            player.hp = player.max_hp;
            forget_output();
            if (!cast_monster_spell_at_player(m)) continue;
            bolts += said(name + bolt);
            breaths += said(name + breath);
            summoned += said(name + summons);
        }
        EXPECT_GT(breaths, 0) << row.what;
        EXPECT_EQ(bolts > 0, row.bolts) << row.what;
        EXPECT_EQ(summoned > 0, row.summon) << row.what;
    }
}

TEST_F(SpellLevelTest, DesperateCleverCasterKeepsOnlyItsEscapesHindrancesAndSummons) {
    stupid_monsters = 1; // no narrowing by purpose: the words alone decide
    player.resist_fear = 1;
    const std::string scare = "が恐ろしげな幻覚を作り出した。", haste = "が自分の体に念を送った。",
                      ants = "が魔法でアリを召喚した。";
    const struct {
        bool smart;
        int hit_points; // of 100
        std::initializer_list<std::string_view> spells;
        double casts, hindrances; // shares of the tries
    } rows[] = {
        {true, 9, {"SMART", "BR_FIRE", "BO_FIRE", "SCARE", "HASTE"}, 1.0, 0.75},
        {true, 10, {"SMART", "BR_FIRE", "BO_FIRE", "SCARE", "HASTE"}, 1.0, 0.5},
        {false, 9, {"BR_FIRE", "BO_FIRE", "SCARE", "HASTE"}, 1.0, 0.5},
        {true, 9, {"SMART", "BR_FIRE", "BO_FIRE", "S_ANT"}, 1.0, 0.5 + 0.5 / 3},
        // Nothing left to a desperate caster: half the time it does not cast.
        {true, 9, {"SMART", "BR_FIRE", "BO_FIRE"}, 0.5, 0.0},
    };
    constexpr int tries = 1000;
    for (const auto& row : rows) {
        remove_all_monsters();
        const int m = caster(row.spells, 30, 100);
        const std::string name = name_of(m);
        int casts = 0, hindrances = 0;
        for (int i = 0; i < tries; ++i) {
            monster_list[m].hit_points = static_cast<int16_t>(row.hit_points);
            monster_list[m].fast = 0;
            player.hp = player.max_hp;
            clear_message_log();
            casts += cast_monster_spell_at_player(m);
            hindrances += said(name + scare) || said(name + haste) || said(name + ants);
        }
        EXPECT_NEAR(casts, tries * row.casts, 50) << row.smart << " " << row.hit_points;
        EXPECT_NEAR(hindrances, tries * row.hindrances, 50) << row.smart << " " << row.hit_points;
    }
}

TEST_F(SpellLevelTest, SmartCheatDropsWhatThePlayerTrulyResists) {
    smart_cheat = 1;
    player.max_mana = player.mana = 10;
    const spell_words bolt_like = spell_group_bolt_like;
    const struct {
        const char* what;
        uint8_t player_record::*defence; // null: the player has no mana
        spell_words dropped;
    } rows[] = {
        {"acid immunity", &player_record::immune_acid, spells_named("BR_ACID", "BA_ACID", "BO_ACID")},
        {"lightning immunity", &player_record::immune_elec, spells_named("BR_ELEC", "BA_ELEC", "BO_ELEC")},
        {"fire immunity", &player_record::immune_fire, spells_named("BR_FIRE", "BA_FIRE", "BO_FIRE")},
        {"cold immunity", &player_record::immune_cold, spells_named("BR_COLD", "BA_COLD", "BO_COLD", "BO_ICEE")},
        {"fearlessness", &player_record::resist_fear, spells_named("SCARE")},
        {"sight kept", &player_record::resist_blindness, spells_named("BLIND")},
        {"reflection", &player_record::reflects, bolt_like},
        {"free action", &player_record::free_action, spells_named("SLOW", "HOLD")},
        {"no mana", nullptr, spells_named("DRAIN_MANA")},
    };
    const int m = caster({"SMART"});
    const player_record base = player;
    for (const auto& row : rows) {
        player = base;
        if (row.defence) player.*row.defence = 1;
        else player.max_mana = 0;
        uint32_t w1 = ~0u, w2 = ~0u, w3 = ~0u;
        drop_resisted_monster_spells(m, &w1, &w2, &w3);
        EXPECT_EQ(w1, ~row.dropped.w1) << row.what;
        EXPECT_EQ(w2, ~row.dropped.w2) << row.what;
        EXPECT_EQ(w3, ~row.dropped.w3) << row.what;
    }
    // Nothing resisted: nothing dropped; and the monster learned nothing.
    player = base;
    uint32_t w1 = ~0u, w2 = ~0u, w3 = ~0u;
    drop_resisted_monster_spells(m, &w1, &w2, &w3);
    EXPECT_EQ(w1 & w2 & w3, ~0u);
    EXPECT_EQ(monster_list[m].status, 0u);
    // Confusion resisted: CONF always, its breath half the time.
    player.resist_confusion = 1;
    int breath_dropped = 0;
    for (int i = 0; i < 1000; ++i) {
        w1 = w2 = w3 = ~0u;
        drop_resisted_monster_spells(m, &w1, &w2, &w3);
        EXPECT_EQ(w2, ~spells_named("CONF").w2);
        breath_dropped += !(w1 & spells_named("BR_CONF").w1);
    }
    EXPECT_NEAR(breath_dropped, 500, 60);
}

TEST_F(SpellLevelTest, LearnedDefencesAreSometimesForgotten) {
    smart_learn = 1;
    const int m = caster({"SMART", "BR_FIRE"});
    constexpr uint32_t status_bit = 0x00200000; // kept when the defences go
    int forgot = 0;
    for (int i = 0; i < 5000; ++i) {
        monster_list[m].status = 0x4000000 | status_bit;
        uint32_t w1 = ~0u, w2 = ~0u, w3 = ~0u;
        drop_resisted_monster_spells(m, &w1, &w2, &w3);
        if (monster_list[m].status == status_bit) {
            ++forgot;
            EXPECT_NE(w1 & spells_named("BR_FIRE").w1, 0u); // forgotten before it was read
        }
    }
    EXPECT_NEAR(forgot, 50, 22);
}

}  // namespace
