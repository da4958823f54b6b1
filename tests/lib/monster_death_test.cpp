// The deaths of the shipped races on a small level drawn as text: the final
// boss's weapon and crown and the victory, the artifacts of the chosen races,
// the thrall rings, the sword and cloak of '|' and '(' monsters, treasure by
// the drop flags, carried loads, and the quests a kill completes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "game/targeting.h"
#include "lib/started_lib.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/fixture_level.h"
#include "support/player_level.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

namespace {

// Kills shipped races in a small drawn room and checks what each death leaves on the floor, in the
// artifact, quest and race tables, and in the globals. A test draws a level with fresh_level, puts
// a race on the grid marked a with place, ends it with kill, then reads the shared object list
// through floor_objects. Since fresh_level empties the monster and object lists, calling it
// between kills keeps one death's drops out of the next count. The tests write straight into the
// shared tables, so SetUp copies these first and TearDown writes them back.
constexpr race_flag only_gold = race_flag_named("ONLY_GOLD");
constexpr race_flag only_item = race_flag_named("ONLY_ITEM");
constexpr race_flag drop_chosen = race_flag_named("DROP_CHOSEN");
constexpr race_flag drop_60 = race_flag_named("DROP_60");
constexpr race_flag drop_90 = race_flag_named("DROP_90");
constexpr race_flag drop_1d2 = race_flag_named("DROP_1D2");
constexpr race_flag drop_2d2 = race_flag_named("DROP_2D2");
constexpr race_flag drop_3d2 = race_flag_named("DROP_3D2");
constexpr race_flag drop_4d2 = race_flag_named("DROP_4D2");
// The tval by which count_on_floor tells gold from every other object.
constexpr uint8_t gold_tval = 100;

// A room with the monster at a and the player far off.
const std::initializer_list<std::string_view> room = {
    "%%%%%%%%%%%%%%%%%%%%%%%%",
    "%......................%",
    "%......................%",
    "%......a...............%",
    "%......................%",
    "%......................%",
    "%.....................@%",
    "%%%%%%%%%%%%%%%%%%%%%%%%",
};

struct ShippedDeaths : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    // These savers are members, so they put the globals back when the fixture is destroyed, which
    // comes after TearDown has emptied the lists.
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, generation_depth,
                        monster_making_level, object_making_level, level_ready, winner_flag, wizard_mode};
    saved_globals list{monster_high_water, live_monster_count, breeder_count, target_index, last_placed_monster,
                       object_list_end, object_count, shimmer_pending, monster_marks_pending};
    saved_globals options{ironman_nightmare, ironman_velnokar, cheat_hear, cheat_peek, speak_unique};
    saved_globals randomness{random_state, lcg_mode, lcg_state};
    saved_messages messages;
    // Deaths change the races' lore and limits, the artifacts made and the
    // quests: all of it returns after each test.
    std::vector<race_info> races_kept;
    std::vector<artifact_info> artifacts_kept;
    std::vector<quest_record> quests_kept;

    void SetUp() override {
        ASSERT_NE(monster_list, nullptr);
        races_kept.assign(race_info_array, race_info_array + race_info_count);
        artifacts_kept.assign(artifact_info_array, artifact_info_array + artifact_info_count);
        quests_kept.assign(quest_list, quest_list + quest_count);
        // Sets every limit afresh: 1 for a unique, 7 for a race_unique_7 race, 100 for the rest.
        // It must follow the copies above, or TearDown would write these test limits back as if
        // they were the kept ones.
        for (race_info& info : std::span(race_info_array, race_info_count))
            info.max_alive = race_has(info, race_unique) ? 1 : race_has(info, race_unique_7) ? 7 : 100;
        // Clearing the record also sets current_quest_index to 0. The level is set afterwards
        // because the reset would wipe it.
        player = player_record{};
        set_player_level(30);
        level_ready = 0;
        ironman_nightmare = ironman_velnokar = cheat_hear = cheat_peek = speak_unique = 0;
        // Each test starts from the same seed, whichever tests ran before it, and the seed is set
        // before the first level is drawn.
        seed_random(8642);
        lcg_mode = 0;
        fresh_level(20);
    }
    void TearDown() override {
        // Emptied before the tables are copied back, so that any change the clearing makes to them
        // is overwritten by the kept copies.
        clear_level();
        std::copy(races_kept.begin(), races_kept.end(), race_info_array);
        std::copy(artifacts_kept.begin(), artifacts_kept.end(), artifact_info_array);
        std::copy(quests_kept.begin(), quests_kept.end(), quest_list);
    }

    static void clear_level() {
        clear_monster_list();
        // Wipes the full capacity and not just the part below object_list_end, so no old record
        // can show up when the list grows again.
        std::memset(static_cast<void*>(object_list), 0, sizeof(object_record) * object_list_capacity);
        // Objects are counted from slot 1, so an end of 1 is an empty list.
        object_list_end = 1;
        object_count = 0;
    }
    void fresh_level(int depth) {
        clear_level();
        // A failed assertion returns from this helper only: the depths below stay as they were,
        // and the calling test goes on.
        ASSERT_TRUE(draw_fixture_level(room));
        current_depth = generation_depth = object_making_level = monster_making_level = static_cast<int16_t>(depth);
    }

    static const race_info& race(int r) { return race_info_array[r]; }
    static std::string label(int r) {
        return "race " + std::to_string(r) + " " + info_string(race_info_names, race(r).name);
    }

    // The race placed awake at a, visible, and killed by the player.
    int place(int r) {
        const fixture_position a = fixture_grid('a');
        // A refused placement is recorded as a failure but does not stop the test. The index comes
        // back through the global last_placed_monster, and callers treat 0 as no monster.
        EXPECT_TRUE(put_monster_at(a.row, a.col, r, false, false, false)) << label(r);
        return last_placed_monster;
    }
    void kill(int m) {
        ASSERT_NE(m, 0);
        monster_list[m].visible = 1;
        // From 0 hit points a single point of damage is enough, so one call kills any race,
        // however tough.
        monster_list[m].hit_points = 0;
        EXPECT_TRUE(damage_monster(m, 1, nullptr, nullptr));
    }

    // The objects lying on the level.
    static std::vector<const object_record*> floor_objects() {
        std::vector<const object_record*> out;
        for (int i = 1; i < object_list_end; ++i)
            if (object_list[i].kind != 0 && object_list[i].holder == 0) out.push_back(&object_list[i]);
        return out;
    }
    static int count_on_floor(bool gold) {
        int n = 0;
        // Compares two truth values, so gold = false counts everything that is not gold. With two
        // piles of gold and three items on the floor, true gives 2 and false gives 3.
        for (const object_record* o : floor_objects()) n += (o->tval == gold_tval) == gold;
        return n;
    }
    static bool artifact_on_floor(int artifact) {
        for (const object_record* o : floor_objects())
            if (o->name1 == artifact) return true;
        return false;
    }
};

TEST_F(ShippedDeaths, TheFinalBossLeavesItsWeaponAndCrownAndWinsTheGame) {
    fresh_level(39);
    // Quest 2 as its definition reads: kill the final boss on level 39.
    quest_record& last = quest_list[2];
    // last refers to the entry in quest_list, so the checks after the kill see what the death code
    // wrote there. With wanted_count 1 the single kill completes the quest.
    last = quest_record{};
    last.status = quest_status_taken;
    last.type = 1;
    last.level = 39;
    last.race = 1;
    last.wanted_count = 1;
    player.current_quest_index = 2;
    race_info_array[1].flags1 |= race_questor.mask; // as the quest file marks its targets
    kill(place(1));
    EXPECT_EQ(winner_flag, 1);
    EXPECT_EQ(last.status, quest_status_finished);
    EXPECT_EQ(player.current_quest_index, 0);
    for (int artifact : {86, 28}) {
        EXPECT_TRUE(artifact_on_floor(artifact)) << "artifact " << artifact;
        EXPECT_NE(artifact_entry(artifact)->created, 0) << "artifact " << artifact;
    }
    // The drawn room has no stairs, so the one staircase found must come from the boss's death.
    int stairs = 0;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) stairs += cave_rows[y][x].cell_feature == feature_down_stairs;
    EXPECT_EQ(stairs, 1);
    // Winning neither takes the player off the level nor ends the game.
    EXPECT_EQ(player.leaving, 0);
    EXPECT_EQ(dead_flag, 0);
}

TEST_F(ShippedDeaths, ChosenRacesDropTheirArtifactOnce) {
    wizard_mode = 1; // the chance always holds
    // Race number to the number of the artifact it drops.
    const std::map<int, int> artifacts = {{2, 16}, {125, 31}, {132, 2}, {154, 87}};
    for (const auto& [r, artifact] : artifacts) {
        ASSERT_TRUE(race_has(race(r), drop_chosen)) << label(r);
        fresh_level(race(r).level);
        // Cleared because an artifact already marked as made would not be dropped. The second
        // round below relies on the mark this kill sets.
        artifact_info_array[artifact].created = 0;
        kill(place(r));
        EXPECT_TRUE(artifact_on_floor(artifact)) << label(r);
        EXPECT_EQ(artifact_entry(artifact)->created, 1) << label(r);

        fresh_level(race(r).level); // made already: not again
        // Gives the race room for one more, in case the first kill used up its limit and the
        // placement would be refused.
        race_info_array[r].max_alive = 1;
        kill(place(r));
        EXPECT_FALSE(artifact_on_floor(artifact)) << label(r);
    }
}

TEST_F(ShippedDeaths, ThrallsDropTheirCursedRing) {
    const int ring = kind_index_for_tval_sval(45, 53);
    ASSERT_NE(ring, 0);
    for (int r : {126, 133, 148}) {
        fresh_level(race(r).level);
        kill(place(r));
        bool found = false;
        // There is no early exit, so every ring of this kind on the floor is checked, not just the
        // first.
        for (const object_record* o : floor_objects())
            if (o->kind == ring) {
                found = true;
                EXPECT_NE(o->random_name, 0) << "made by the thrall-ring maker: " << label(r);
            }
        EXPECT_TRUE(found) << label(r);
    }
}

TEST_F(ShippedDeaths, MonstersDrawnAsWeaponsAndCloaksDropOne) {
    int checked = 0;
    for (int r = 1; r < race_info_count; ++r) {
        const char symbol = race(r).char_;
        if (race(r).name == 0 || (symbol != '|' && symbol != '(')) continue;
        // A race of level 0 is met on depth 1, so the depth is never 0.
        fresh_level(std::max<int>(race(r).level, 1));
        kill(place(r));
        bool found = false;
        // One matching object is enough; other drops may lie beside it.
        for (const object_record* o : floor_objects())
            found |= symbol == '|' ? kind_is_drop_sword(o->kind) : kind_is_cloak(o->kind);
        EXPECT_TRUE(found) << label(r);
        ++checked;
    }
    // Without this the test would pass even if no race had been tried.
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedDeaths, TreasureFollowsTheDropFlags) {
    int checked = 0;
    for (int r = 1; r < race_info_count; ++r) {
        const race_info& info = race(r);
        if (info.name == 0 || !race_has(info, drop_4d2) || race_has(info, drop_chosen)) continue;
        // Races drawn as '|' or '(' leave a sword or cloak as well, which would upset the count.
        if (race_has(info, race_questor) || race_has(info, race_wild_only) || info.char_ == '|' || info.char_ == '(')
            continue;
        if (r == 126 || r == 133 || r == 148) continue; // their ring comes on top
        // n dice of 2 give n..2n; DROP_60 and DROP_90 one more each at most.
        int least = 0, most = 0;
        // The dice of all the flags a race has add up. DROP_4D2 with DROP_90 gives least 4 and
        // most 8 + 1 = 9; with DROP_1D2 too it is 5 and 11.
        for (const auto& [flag, dice] : {std::pair{drop_1d2, 1}, {drop_2d2, 2}, {drop_3d2, 3}, {drop_4d2, 4}}) {
            if (!race_has(info, flag)) continue;
            least += dice;
            most += 2 * dice;
        }
        most += race_has(info, drop_60) + race_has(info, drop_90);
        fresh_level(std::max<int>(info.level, 1));
        const int m = place(r);
        if (m == 0) continue;
        kill(m);
        const int gold = count_on_floor(true), items = count_on_floor(false);
        EXPECT_GE(gold + items, least) << label(r);
        EXPECT_LE(gold + items, most) << label(r);
        if (race_has(info, only_gold)) {
            EXPECT_EQ(items, 0) << label(r);
        }
        if (race_has(info, only_item)) {
            EXPECT_EQ(gold, 0) << label(r);
        }
        // The race's lore must agree with the floor; kill made the monster visible beforehand.
        EXPECT_EQ(race(r).item_drops_seen, items) << label(r);
        EXPECT_EQ(race(r).gold_drops_seen, gold) << label(r);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedDeaths, ClonesAndOtherKillersGetNoTreasure) {
    // Takes the first ordinary race with DROP_4D2, which normally leaves at least four drops, so
    // an empty floor can only come from the rule under test.
    int r = 0;
    for (int i = 1; i < race_info_count && !r; ++i)
        if (race(i).name && race_has(race(i), drop_4d2) && !race_has(race(i), race_unique) &&
            !race_has(race(i), drop_chosen) && race(i).char_ != '|' && race(i).char_ != '(')
            r = i;
    ASSERT_NE(r, 0);
    fresh_level(race(r).level);
    int m = place(r);
    monster_list[m].status |= status_clone;
    kill(m);
    EXPECT_TRUE(floor_objects().empty());

    fresh_level(race(r).level);
    ironman_velnokar = 1;
    m = place(r);
    // Calls the death handler directly, since kill always strikes as the player. The same monster
    // then goes through it again with true, so only that argument differs between the empty floor
    // and the full one.
    handle_monster_death(m, false);
    EXPECT_TRUE(floor_objects().empty());
    handle_monster_death(m, true);
    EXPECT_FALSE(floor_objects().empty());
}

TEST_F(ShippedDeaths, ACarriedLoadFallsAroundTheDeadMonster) {
    const int dagger = kind_index_for_tval_sval(23, 4);
    ASSERT_NE(dagger, 0);
    int r = 0;
    for (int i = 1; i < race_info_count && !r; ++i)
        if (race(i).name && !(race(i).flags1 & 0xFFF00000u) && race(i).char_ == 'p') r = i;
    ASSERT_NE(r, 0) << "a race that drops nothing of its own";
    const int m = place(r);
    object_record object{};
    init_object_from_kind(&object, dagger);
    for (int i = 0; i < 3; ++i) {
        object.to_h = static_cast<int16_t>(i); // three that do not stack
        give_object_to_monster(m, &object);
    }
    // Only the loot step runs here, without a death. It must leave the monster's object chain
    // empty and each object without a holder.
    drop_monster_loot(monster_list[m]);
    EXPECT_EQ(monster_list[m].first_object, 0);
    const auto lying = floor_objects();
    ASSERT_EQ(lying.size(), 3u);
    const fixture_position a = fixture_grid('a');
    for (const object_record* o : lying) {
        EXPECT_EQ(o->holder, 0);
        // Squared distance from the monster's grid: an object 1 row and 3 columns away gives 1 + 9
        // = 10 and passes, while 2 and 3 gives 13 and fails.
        EXPECT_LE((o->row - a.row) * (o->row - a.row) + (o->column - a.col) * (o->column - a.col), 10);
    }
}

TEST_F(ShippedDeaths, ARandomQuestPaysMoreDeeperDown) {
    // Quest number, depth and the number of objects expected as the reward.
    for (const auto& [quest, depth, rewards] : {std::tuple{40, 5, 2}, std::tuple{44, 35, 4}}) {
        fresh_level(depth);
        quest_record& q = quest_list[quest];
        q.status = quest_status_taken;
        q.type = 7;
        q.level = static_cast<int16_t>(depth);
        q.current_count = 0;
        q.wanted_count = 1;
        int target = 0;
        for (int i = 1; i < race_info_count && !target; ++i)
            if (race(i).name && !(race(i).flags1 & 0xFFF00000u) && !race_has(race(i), race_unique)) target = i;
        q.race = static_cast<int16_t>(target);
        player.current_quest_index = static_cast<int16_t>(quest);
        kill(place(target));
        EXPECT_EQ(q.status, quest_status_finished) << quest;
        EXPECT_EQ(static_cast<int>(floor_objects().size()), rewards) << "quest " << quest << " at depth " << depth;
    }
}

}  // namespace
