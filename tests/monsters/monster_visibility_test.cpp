/*
 * Checks when the player notices a monster and what follows from it: race flags learned, the
 * sighting counted, the health bar redrawn, a run stopped, and the fright an eldritch horror
 * gives. The tests share one corridor whose grids differ in light and distance. They place
 * monsters with monster_at, set the player's senses or options, and call refresh_monster_view,
 * refresh_all_monsters or monster_horror_check. Monsters, races, player and options are global
 * state, so monster_at wipes sight, fear and messages after placing, and loops that reuse a grid
 * remove each monster before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "monster_events_fixture.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "player/pending_work.h"

namespace {

// The player at the left; lit grids A, B; dark grids d, e; g is 20 grids
// away, f 22.
struct MonsterVisibilityTest : MonsterEventTest {
    void SetUp() override {
        MonsterEventTest::SetUp();
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%",
            "%@AdB.e..............g.f..%",
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        }));
        // Marks the whole level in view by hand, walls included, so a blocked line of sight is not
        // what hides a monster in these tests.
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info |= grid_in_view;
        // Zero here means a test that leaves infravision alone, such as the telepathy one, cannot
        // see the monster at d, 2 grids away, by its warmth.
        player.infravision = 0;
    }

    // A monster of a new race at the grid, placed before the player's senses
    // are set, with its sight forgotten; its index.
    int monster_at(char mark, std::initializer_list<std::string_view> flags = {}) {
        // A new race on each call keeps flags learned in one case from counting as learned in the
        // next.
        const int race = add_race({.name = "影", .flags = flags});
        const int m = place(mark, race);
        // Sight, sighting count, fear and messages are reset after placing, so what a test reads
        // later comes from its own calls. A seen_count of 1 then means one sighting since this
        // point.
        monster_list[m].visible = 0;
        monster_list[m].state = 0;
        races[race].seen_count = 0;
        player.timed_afraid = 0;
        clear_message_log();
        return m;
    }

    bool seen(int m) const { return monster_list[m].visible != 0; }
    // Separate from seen: a monster sensed by telepathy or detection is visible without this bit,
    // while one seen by the eye has both.
    bool in_view(int m) const { return (monster_list[m].state & state_in_view) != 0; }
    const race_info& race_of(int m) const { return races[monster_list[m].race]; }
    // Sets the named flag on an empty race and looks for the same bit in the matching word of
    // known_flags, so callers need not know which word holds it. A flag stored outside flags1 to
    // flags3 would read as unknown.
    static bool knows(const race_info& race, std::string_view flag) {
        race_info bare{};
        set_race_flag(bare, flag);
        return (race.known_flags[0] & bare.flags1) || (race.known_flags[1] & bare.flags2) ||
               (race.known_flags[2] & bare.flags3);
    }
};

TEST_F(MonsterVisibilityTest, SightByLightBlindnessInfravisionAndClearSight) {
    const struct {
        const char* what;
        char mark;
        std::initializer_list<std::string_view> flags;
        int blind, infravision, clear_sight, see_invisible;
        bool seen;
        // A null entry means that learning is not checked for the case, not that nothing may be
        // learned.
        const char* learned;
    } cases[] = {
        {"a lit grid in view", 'A', {}, 0, 0, 0, 0, true, nullptr},
        {"blind", 'A', {}, 5, 3, 5, 1, false, nullptr},
        {"a dark grid", 'd', {}, 0, 0, 0, 0, false, nullptr},
        {"infravision reaches it", 'd', {}, 0, 2, 0, 0, true, nullptr},
        {"infravision falls short", 'e', {}, 0, 2, 0, 0, false, nullptr},
        {"cold blood", 'd', {"COLD_BLOOD"}, 0, 2, 0, 0, false, "COLD_BLOOD"},
        {"clear sight in the dark", 'e', {"COLD_BLOOD"}, 0, 0, 5, 0, true, nullptr},
        {"invisible", 'B', {"INVISIBLE"}, 0, 0, 0, 0, false, nullptr},
        {"invisible, seen by see invisible", 'B', {"INVISIBLE"}, 0, 0, 0, 1, true, "INVISIBLE"},
        {"20 grids away, lit", 'g', {}, 0, 0, 0, 0, true, nullptr},
        {"22 grids away, lit", 'f', {}, 0, 0, 5, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        const int m = monster_at(c.mark, c.flags);
        // Lights the two far grids so that distance alone separates them: g at 20 is seen, and f
        // at 22 is not, even with clear sight.
        if (c.mark == 'g' || c.mark == 'f')
            cave_rows[fixture_grid(c.mark).row][fixture_grid(c.mark).col].cell_info |= grid_glowing;
        player.timed_blind = static_cast<int16_t>(c.blind);
        player.infravision = static_cast<int16_t>(c.infravision);
        player.timed_clear_sight = static_cast<int16_t>(c.clear_sight);
        player.see_invisible = static_cast<uint8_t>(c.see_invisible);
        refresh_monster_view(m, true);
        EXPECT_EQ(seen(m), c.seen) << c.what;
        // No case here uses telepathy or detection, so whatever is seen at all must also be in
        // view.
        EXPECT_EQ(in_view(m), c.seen) << c.what;
        if (c.learned) {
            EXPECT_TRUE(knows(race_of(m), c.learned)) << c.what;
        }
        // Frees the grid, since later cases place a monster on the same mark.
        remove_monster_by_index(m);
    }
}

// Both near monsters stand in the dark and infravision is 0, so telepathy alone can reveal them.
// The limit includes 20 itself: g at 20 is sensed and f at 22 is not.
TEST_F(MonsterVisibilityTest, TelepathySensesMindsWithinTwentyGrids) {
    player.telepathy = 1;
    const int plain = monster_at('e', {"SMART"});
    const int empty = monster_at('d', {"EMPTY_MIND"});
    const int near = monster_at('g');
    const int far = monster_at('f');
    refresh_all_monsters(0, true);
    EXPECT_TRUE(seen(plain));
    EXPECT_FALSE(in_view(plain)) << "sensed, not seen directly";
    EXPECT_TRUE(knows(race_of(plain), "SMART"));
    EXPECT_FALSE(seen(empty));
    // The failed sensing still teaches the player why it failed, although the monster stays
    // hidden.
    EXPECT_TRUE(knows(race_of(empty), "EMPTY_MIND"));
    EXPECT_EQ(monster_list[near].distance, 20);
    EXPECT_TRUE(seen(near));
    EXPECT_EQ(monster_list[far].distance, 22);
    EXPECT_FALSE(seen(far));

    // Beyond 20 grids only detection shows a monster.
    player.timed_clear_sight = 5;
    cave_rows[fixture_grid('f').row][fixture_grid('f').col].cell_info |= grid_glowing;
    refresh_monster_view(far, false);
    EXPECT_FALSE(seen(far));
    monster_list[far].state |= state_detected;
    refresh_monster_view(far, false);
    EXPECT_TRUE(seen(far));
    EXPECT_FALSE(in_view(far));
}

TEST_F(MonsterVisibilityTest, AWeirdMindIsSensedOnlyAtEveryTenthIndex) {
    player.telepathy = 1;
    std::string pattern;
    for (int i = 1; i <= 12; ++i) {
        const int m = monster_at('e', {"WEIRD_MIND"});
        refresh_monster_view(m, true);
        // Records the last digit of the index and the result, so a monster sensed at index 15 adds
        // "5+" and one missed at 16 adds "6-".
        pattern += std::to_string(m % 10) + (seen(m) ? "+" : "-");
        if (seen(m)) {
            EXPECT_TRUE(knows(race_of(m), "WEIRD_MIND"));
        }
        remove_monster_by_index(m);
    }
    // The first plus must follow a 5. If nothing was sensed, find gives npos while npos + 1 wraps
    // to 0, so the check fails instead of passing by accident.
    EXPECT_EQ(pattern.find('+'), pattern.find("5+") + 1) << pattern;
    // The first and last plus being the same one means that exactly one of the twelve was sensed.
    EXPECT_EQ(pattern.find('+'), pattern.rfind('+')) << pattern;
}

TEST_F(MonsterVisibilityTest, ComingIntoViewRedrawsCountsAndDisturbsAsTheOptionsSay) {
    const int m = monster_at('A');
    // The redraw flag is expected because this monster is the one on the health bar. The flags are
    // cleared next so that an earlier request cannot satisfy the check.
    player.health_tracked_monster = static_cast<int16_t>(m);
    player.redraw_flags = 0;
    disturb_move = 1;
    // A nonzero count stands for a run in progress; a disturbance shows as its return to 0.
    running_count = 5;
    refresh_monster_view(m, false);
    EXPECT_TRUE(seen(m));
    EXPECT_EQ(race_of(m).seen_count, 1);
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
    EXPECT_EQ(running_count, 0);

    refresh_monster_view(m, false); // nothing changes: nothing counted or stopped
    running_count = 5;
    refresh_monster_view(m, false);
    EXPECT_EQ(race_of(m).seen_count, 1);
    EXPECT_EQ(running_count, 5);

    player.timed_blind = 3; // out of sight: redrawn and disturbing again
    player.redraw_flags = 0;
    refresh_monster_view(m, false);
    EXPECT_FALSE(seen(m));
    EXPECT_FALSE(in_view(m));
    EXPECT_TRUE(player.redraw_flags & redraw_monster_health);
    EXPECT_EQ(running_count, 0);

    // A pet disturbs only with disturb_pets.
    player.timed_blind = 0;
    // The monster is out of sight at this point, so the next refresh is a real change of view, and
    // only its being a pet keeps the run going.
    monster_list[m].status |= status_pet;
    running_count = 5;
    refresh_monster_view(m, false);
    EXPECT_TRUE(seen(m));
    EXPECT_EQ(running_count, 5);
    disturb_pets = 1;
    player.timed_blind = 3;
    refresh_monster_view(m, false);
    EXPECT_EQ(running_count, 0);

    // Without disturb_move nothing is stopped.
    disturb_move = 0;
    player.timed_blind = 0;
    running_count = 5;
    refresh_monster_view(m, false);
    EXPECT_TRUE(seen(m));
    EXPECT_EQ(running_count, 5);
}

TEST_F(MonsterVisibilityTest, AHorrorSeenShakesThePlayerUnlessSaved) {
    const int m = monster_at('A', {"ELDRITCH_HORROR"});
    // With no saving skill the fright is certain to land, which lets the test check its length, 31
    // to 60 turns.
    player.skill_save = 0;
    refresh_monster_view(m, false);
    EXPECT_GE(player.timed_afraid, 31);
    EXPECT_LE(player.timed_afraid, 60);
    const auto all = logged();
    // Stops the test here if nothing was logged, because front() on an empty log is undefined.
    ASSERT_FALSE(all.empty());
    const std::string face = all.front();
    EXPECT_NE(face.find("影の顔を見てしまった！"), std::string::npos) << face;
    EXPECT_TRUE(knows(race_of(m), "ELDRITCH_HORROR"));
}

TEST_F(MonsterVisibilityTest, HorrorChecksByPowerSidesAndPlay) {
    const int m = monster_at('A', {"ELDRITCH_HORROR"});
    // A reference into monster_list, so the later changes to status and visible reach the checks
    // made through it.
    const monster_record& horror = monster_list[m];
    // Power 3 x 1 + 10 = 13: a save of 13 always resists.
    player.skill_save = 13;
    monster_horror_check(horror);
    EXPECT_EQ(player.timed_afraid, 0);
    player.skill_save = 0;
    level_in_play = 0;
    monster_horror_check(horror);
    EXPECT_EQ(player.timed_afraid, 0) << "not while no level is in play";
    level_in_play = 1;
    monster_list[m].status = status_pet;
    monster_horror_check(horror);
    EXPECT_EQ(player.timed_afraid, 0) << "a pet is no horror";
    monster_list[m].status = 0;

    // Unseen, it is felt; hallucinating, it is laughed at and not learned.
    clear_message_log();
    monster_horror_check(horror);
    EXPECT_GT(player.timed_afraid, 30);
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged().front(), "恐ろしい何かが近くにいる！");
    monster_list[m].visible = 1;
    player.timed_image = 5;
    // Forgets the flag first, so that finding it known at the end could only come from the
    // hallucinated check.
    races[monster_list[m].race].known_flags[1] = 0;
    clear_message_log();
    monster_horror_check(horror);
    // Only the end of the message is matched, leaving out the name, since a hallucinating player
    // may be shown another one.
    EXPECT_NE(logged().front().find("の顔を見てしまった！"), std::string::npos);
    EXPECT_FALSE(knows(race_of(m), "ELDRITCH_HORROR"));

    // A unique's power doubles: level 20 makes 140, which a save of 70 meets
    // half of the time.
    const int lord = add_race({.name = "lord", .level = 20, .flags = {"ELDRITCH_HORROR", "UNIQUE"}});
    // A zeroed record outside monster_list is enough for the check: it is no pet, and only its
    // race is filled in. The power is (3 x 20 + 10) x 2 = 140.
    monster_record unique{};
    unique.race = static_cast<int16_t>(lord);
    player.skill_save = 70;
    player.timed_image = 0;
    int shaken = 0;
    for (int i = 0; i < 400; ++i) {
        // Fear is cleared before each try, so a value above 0 means this try failed its save.
        player.timed_afraid = 0;
        monster_horror_check(unique);
        shaken += player.timed_afraid > 0;
    }
    // An even chance over 400 tries gives 200 on average with a standard deviation of 10, so these
    // bounds lie five deviations out and chance failures are very rare.
    EXPECT_GT(shaken, 150);
    EXPECT_LT(shaken, 250);
}

}  // namespace
