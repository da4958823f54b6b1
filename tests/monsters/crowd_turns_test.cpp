/*
 * Plays a table of crowded levels one after another and compares a digest of each with a stored
 * figure at four checkpoints. A case first sets its global switches, then builds and starts a
 * level, then plays it on without a restart, so each digest rests on all the turns before it. The
 * switches are globals shared by the whole loop, which is why every pass writes them anew before
 * its level is built.
 */
#include <gtest/gtest.h>

#include "monster_fixture.h"
#include "monsters/monster_runner.h"
#include "support/crowded_level.h"
#include "support/fingerprint.h"
#include "world/grid_lists.h"
#include "world/noise_flow.h"

// What hundreds of monsters do over thousands of game turns on a crowded
// level, held as fingerprints of the whole level at checkpoints: every move,
// door, tunnel, wake-up and draw of the random numbers counts. Figures taken
// from the game as it played before its monster turns were made faster; a
// change that alters any turn shows here at the first checkpoint after it.
namespace {

struct CrowdTurns : MonsterTest {
    // GoogleTest builds a fresh fixture for each test, so this member is initialised before SetUp
    // changes any of these globals and destroyed after the test has ended.
    saved_globals turns{game_turn, playing_flag, flow_by_sound, flow_by_smell, stupid_monsters, flow_generation,
                        disturb_move, disturb_near, disturb_minor, disturb_pets, player_noise, heard_noise_flag,
                        view_count, player_light_count, monster_light_count, temp_count};

    // The base set-up runs first, so the values written here are the ones the test starts with.
    void SetUp() override {
        MonsterTest::SetUp();
        playing_flag = 1;
        stupid_monsters = 0;
        disturb_move = disturb_near = disturb_minor = disturb_pets = 0;
    }
};

struct crowd_case {
    const char* what;
    // Rows give six, eight or eleven values by position. Leaving the last ones out is not the same
    // as writing zeros: "150 as the benchmark plays them" and "150 before a player who stands"
    // differ only in two written zeros, yet their figures differ.
    crowd_options options;
    uint8_t by_sound, by_smell, velnokar;
    int checkpoint_turns;
    // Entry i belongs to turn (i + 1) * checkpoint_turns of one unbroken run: 400, 800, 1200 and
    // 1600, or 150, 300, 450 and 600.
    uint64_t expected[4];
    // Stands last with a default, so a row that ends at its figures runs with 0; just the final
    // row sets it.
    uint8_t nightmare = 0;
};

// The two rows of 1000 with 5150 differ only in their sixth option, 0 against 200. They share the
// figure for turn 150 and part at turn 300, so that equal pair is expected.
const crowd_case crowd_cases[] = {
    {"150 round one room by sound", {150, 4242, 20, 0, 0, 0}, 1, 0, 0, 400,
     {0x1a8836d32b1e6a62, 0x16128d9992ee426d, 0xbf7b9f166280fa05, 0x81d2ad460273d6a6}},
    {"150 hunting by sound", {150, 4242, 20, 0, 0, 300}, 1, 0, 0, 400,
     {0x1de8e01ec23fef7f, 0x17ca12ffc8cb7eec, 0xce601e4fdc9f0018, 0x3f32d5ea152365c9}},
    {"150 by sight alone", {150, 4242, 20, 0, 0, 300}, 0, 0, 0, 400,
     {0xb16e71847633ee5a, 0xff4738282bea0a20, 0x6ff81d3196fecd93, 0xd15aa9dcd3d189b1}},
    {"150 by sound and smell", {150, 77, 20, 0, 0, 300}, 1, 1, 0, 400,
     {0x3ecc211aff838f4f, 0xdae90dd7c7ff9ca7, 0x1a1d2a0a86746dac, 0x82cc67a74fddb6a4}},
    {"150 fleeing a strong player", {150, 4242, 45, 0, 0, 300}, 1, 0, 0, 400,
     {0xd54ca40755127547, 0x6dcbb87e4a881bcd, 0xf9cab8d8e231aa6a, 0xc3eee8073eaff07b}},
    {"150 with random energy", {150, 99, 30, 0, 0, 300}, 0, 0, 1, 400,
     {0xebd1ed65bee0038d, 0x03c319b8929056b7, 0x13bbd07be22a8fae, 0xb6f395a4f76babe7}},
    {"150 with pets and friends", {150, 4242, 20, 7, 11, 300}, 1, 0, 0, 400,
     {0xd8e478c34272bfe7, 0xb85e25f9c28913fc, 0xaba958eaffe5680a, 0x27f96b6d22f88232}},
    {"150 as the benchmark plays them", {150, 4242, 20, 0, 0, 0}, 1, 0, 1, 400,
     {0x2d2d7d03e509eb6d, 0x3d5b74405a0d812e, 0x81dee54504e51577, 0x59ddbb2558d34066}},
    {"1000 as the benchmark plays them", {1000, 4242, 20, 0, 0, 0}, 1, 0, 1, 150,
     {0x565f8a97ae5cf879, 0xd64ae970eb728dcd, 0x99964da6f2d2b5c3, 0x51eedb081a5c638b}},
    {"1000 round one room by sound", {1000, 5150, 20, 0, 0, 0}, 1, 0, 0, 150,
     {0xf6cb850dc4b42430, 0x124f5ee9f4458209, 0xb2f6ad63f2c2faa5, 0x4665f1664dc37c4d}},
    {"1000 hunting by sound", {1000, 5150, 20, 0, 0, 200}, 1, 0, 0, 150,
     {0xf6cb850dc4b42430, 0x17e2350ef12fc958, 0x646a6a21c7cf647d, 0xc0a9eb2c77935199}},
    // Packs that hide and monsters that flee, from a player who stands and
    // from one who steps.
    {"150 round one room, every fifth afraid", {150, 4242, 20, 0, 0, 0, 10, 5}, 1, 0, 1, 400,
     {0x2bf4f885ad27004e, 0x86047a7cc73ce567, 0xcd69d0f93d189f0a, 0xba66659ae84205b9}},
    {"150 before a player who stands", {150, 4242, 20, 0, 0, 0, 0, 0}, 1, 0, 1, 400,
     {0x05cbc1047a3dc367, 0x5f647b97459de80d, 0xf5d0e13ddd37ea69, 0x11ac0ea02141fd5c}},
    {"150 by sight before a player who stands, every seventh afraid", {150, 77, 20, 0, 0, 0, 0, 7}, 0, 0, 0, 400,
     {0x848d31671813eca5, 0x5b015469c43db27c, 0xb9bd743a04c5d6de, 0x46a82c1807bdfeff}},
    {"1000 before a player who stands", {1000, 5150, 20, 0, 0, 0, 0, 0}, 1, 0, 1, 150,
     {0x6c838b8fbf7e5376, 0x1d779705e5603b4a, 0xf4d2fac3ebd60784, 0x7cc2399e9ce60363}},
    {"1000 round one room, every ninth afraid", {1000, 4242, 20, 0, 0, 0, 10, 9}, 1, 0, 1, 150,
     {0xb910efa90dec0f60, 0xc25551bc8b429047, 0x9db2302f18443ceb, 0x34a1840f49d9e498}},
    // Casters that cast at the player and at pets and friends, and monsters
    // hasted and slowed.
    {"150 with casters, pets and friends, some hasted, some slowed", {150, 4242, 20, 7, 11, 300, 10, 0, 10, 4, 6}, 1,
     0, 1, 400, {0x00424b19832398b0, 0x9a24b51a76021ce2, 0xb345fcfc77e129af, 0x89d1d7776e23edef}},
    {"150 by sound with casters and friends, some hasted, some slowed", {150, 99, 20, 0, 9, 0, 10, 0, 30, 5, 3}, 1,
     0, 0, 400, {0x0d83f18cdaadbb39, 0xdde86570c5b3fa9b, 0xc76550da4d0eaad4, 0xa847a2701e91410b}},
    {"150 in nightmare mode, some hasted, some slowed", {150, 4242, 20, 0, 0, 300, 10, 0, 0, 4, 6}, 1, 0, 1, 400,
     {0xb16aa611d1059e68, 0x4a49e7f2996f4fa8, 0x867e2ad369058244, 0x733c979fde937494}, 1},
};

TEST_F(CrowdTurns, EveryTurnPlaysAsItDidBefore) {
    for (const crowd_case& c : crowd_cases) {
        flow_by_sound = c.by_sound;
        flow_by_smell = c.by_smell;
        ironman_velnokar = c.velnokar;
        ironman_nightmare = c.nightmare;
        // Built inside the loop, so one case's level is destroyed before the next is made.
        crowded_level level(c.options.monsters);
        level.start(c.options);
        for (int i = 0; i < 4; ++i) {
            level.play(c.checkpoint_turns);
            const uint64_t d = level.digest();
            // EXPECT lets the run go on after a mismatch, so one run prints the figures of every
            // case and checkpoint.
            EXPECT_EQ(fingerprint_text(d), fingerprint_text(c.expected[i])) << c.what << " after " << (i + 1) * c.checkpoint_turns << " turns";
        }
        // Whole-number arithmetic: of 150 more than 135 must still live, of 1000 more than 900. A
        // level that emptied would no longer test a crowd.
        EXPECT_GT(live_monster_count, c.options.monsters * 9 / 10) << c.what;
    }
}

}  // namespace
