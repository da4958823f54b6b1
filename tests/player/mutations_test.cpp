/*
 * Checks the mutation table as plain data, then the gaining, losing, listing and healing cost that
 * rest on it. The tests set the mutation word of the shared player record, call one routine and
 * read back the word, the logged messages and the healing percentage. Messages pile up in the log,
 * so the output is forgotten before a step whose messages are compared. Writing the word directly
 * does not update the healing percentage; a gain, a loss or an explicit recompute has to follow
 * before it is read.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player_fixture.h"
#include "support/temp_tree.h"

namespace {

struct Mutations : PlayerTest {

    // A fixed seed makes the random gains and losses below repeat from run to run, so their count
    // checks cannot pass one time and fail the next.
    void SetUp() override {
        PlayerTest::SetUp();
        seed_draws(31);
    }
    // The list writer wants an open file, so its text goes through an unnamed temporary file that
    // is rewound before reading and vanishes when closed.
    static std::string list_text() {
        FILE* file = std::tmpfile();
        write_mutation_list(file);
        std::string text;
        std::rewind(file);
        // The character is kept in an int because the Japanese text has bytes above 0x7F, which a
        // plain char could confuse with EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
};

// Every gain draw 1..65 and loss draw 0..74 picks exactly one mutation, and
// the list names each bit once.
TEST_F(Mutations, TheDrawsCoverTheirRangesOnce) {
    uint32_t bits = 0, listed = 0;
    for (int i = 0; i < mutation_count; ++i) {
        EXPECT_EQ(std::popcount(mutation_table[i].bit), 1);
        // Row i must hold bit i, so a row's position and its bit can stand for each other.
        // Together with the full word checked after the loop this means 32 rows.
        EXPECT_EQ(mutation_table[i].bit, 1u << i) << "bit order";
        bits |= mutation_table[i].bit;
        listed |= mutation_list_order[i];
    }
    EXPECT_EQ(bits, 0xFFFFFFFFu);
    // An OR alone would hide a repeated bit, but 32 single bits can fill the word only when none
    // of them repeats.
    EXPECT_EQ(listed, 0xFFFFFFFFu);
    for (int n = 1; n <= mutation_gain_draws; ++n) {
        int rows = 0;
        // Each comparison adds 0 or 1. A sum of 0 would be a draw that picks nothing, and a sum of
        // 2 would leave the pick to the order of the rows.
        for (const mutation_row& row : mutation_table) rows += n >= row.gain_first && n <= row.gain_last;
        EXPECT_EQ(rows, 1) << "gain draw " << n;
    }
    for (int n = 0; n < mutation_loss_draws; ++n) {
        int rows = 0;
        for (const mutation_row& row : mutation_table) rows += n >= row.loss_first && n <= row.loss_last;
        EXPECT_EQ(rows, 1) << "loss draw " << n;
    }
    // Gain draws start at 1, which leaves 0 free as the number that asks acquire_mutation for a
    // random gain. Loss draws start at 0, so 75 is the first one past their end.
    EXPECT_EQ(mutation_by_gain_draw(0), nullptr);
    EXPECT_EQ(mutation_by_gain_draw(66), nullptr);
    EXPECT_EQ(mutation_by_loss_draw(75), nullptr);
}

// Gained by number, then refused while held; numbers outside the draws
// always fail.
TEST_F(Mutations, AGivenNumberIsGainedOnceAndOutsideNumbersFail) {
    forget_output();
    EXPECT_TRUE(acquire_mutation(11));
    EXPECT_EQ(player.mutations, mutation_time_protection);
    EXPECT_EQ(logged(), (std::vector<std::string>{"突然変異した！", "不死になった気分がする。"}));
    EXPECT_EQ(mutation_heal_percent, 90);

    for (int n : {11, -3, 66, 1000}) {
        SCOPED_TRACE(n);
        forget_output();
        EXPECT_FALSE(acquire_mutation(n));
        EXPECT_EQ(logged(), std::vector<std::string>{"普通になった気がする。"});
        EXPECT_EQ(player.mutations, mutation_time_protection);
    }
}

// A new mutation takes away the ones it cannot be held with, telling each
// loss only when the other was held.
TEST_F(Mutations, OppositesGoWithTheirMessages) {
    // The word before and after is given whole, so a mutation that is no opposite must survive:
    // gaining 52 leaves the wings alone. The messages come in a fixed order, first the gain and
    // then each loss.
    struct { int number; uint32_t before, after; std::vector<std::string> told; } cases[] = {
        {52, mutation_scales | mutation_rotting_flesh | mutation_wings, mutation_iron_skin | mutation_wings,
         {"突然変異した！", "あなたの肌は鉄になった！", "鱗がなくなった。", "肉体が腐乱しなくなった。"}},
        {52, mutation_scales, mutation_iron_skin, {"突然変異した！", "あなたの肌は鉄になった！", "鱗がなくなった。"}},
        {49, mutation_iron_skin, mutation_scales,
         {"突然変異した！", "肌が黒い鱗に変わった！", "あなたの肌はもう鉄ではない。"}},
        {17, mutation_hyper_strength, mutation_puny,
         {"突然変異した！", "筋肉が弱ってしまった...", "あなたはもう超人的に強くはない！"}},
        {22, mutation_hyper_intellect, mutation_moronic,
         {"突然変異した！", "脳が萎縮してしまった...", "あなたの脳はもう生体コンピュータではない。"}},
        {56, mutation_rotting_flesh, mutation_regeneration,
         {"突然変異した！", "急速に回復し始めた。", "肉体が腐乱しなくなった。"}},
        {3, mutation_fearless, mutation_cowardice,
         {"突然変異した！", "信じられないくらい臆病になった！", "恐れ知らずでなくなった。"}},
        {60, mutation_limber, mutation_arthritis,
         {"突然変異した！", "関節が突然痛み出した。", "あなたはしなやかでなくなった。"}},
        {58, 0, mutation_limber, {"突然変異した！", "筋肉がしなやかになった。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        player.mutations = c.before;
        forget_output();
        player.update_flags = 0;
        EXPECT_TRUE(acquire_mutation(c.number));
        EXPECT_EQ(player.mutations, c.after);
        EXPECT_EQ(logged(), c.told);
        // The percentage must follow the word as it stands after the opposites are gone. The first
        // row starts with three mutations and ends with two, so it expects 100 - 20 = 80.
        EXPECT_EQ(mutation_heal_percent, 100 - 10 * std::popcount(c.after));
    }
}

TEST_F(Mutations, EachMutationCostsATenthOfTheHealingDownToATenth) {
    // Six bits in 0x3F cost 60 and leave 40, and nine bits in 0x1FF leave 10. Twelve bits would
    // give -20, which is held at 10.
    struct { uint32_t mutations; int32_t percent; } cases[] = {
        {0, 100}, {0x1, 90}, {0x3F, 40}, {0x1FF, 10}, {0xFFF, 10}, {0xFFFFFFFF, 10},
    };
    for (const auto& c : cases) {
        player.mutations = c.mutations;
        recompute_mutation_heal_percent();
        EXPECT_EQ(mutation_heal_percent, c.percent) << c.mutations;
    }
}

// A random gain picks one the character lacks; with all held, it fails.
TEST_F(Mutations, RandomGainsFindANewOne) {
    for (int i = 0; i < 20; ++i) {
        const uint32_t before = player.mutations;
        // A random gain may fail even while some mutations are lacking, so only a success is
        // checked. New bits are counted rather than the total, because a gain can remove its
        // opposites and leave the total unchanged.
        if (acquire_mutation(0)) {
            EXPECT_EQ(std::popcount(player.mutations & ~before), 1);
        }
    }
    EXPECT_GT(std::popcount(player.mutations), 8);
    player.mutations = 0xFFFFFFFF;
    forget_output();
    EXPECT_FALSE(acquire_mutation(0));
    EXPECT_EQ(logged(), std::vector<std::string>{"普通になった気がする。"});
}

TEST_F(Mutations, SheddingLosesOneHeldMutationOrNothingSilently) {
    forget_output();
    EXPECT_FALSE(shed_mutation());
    EXPECT_TRUE(logged().empty());

    player.mutations = 0xFFFFFFFF;
    player.update_flags = 0;
    EXPECT_TRUE(shed_mutation());
    EXPECT_EQ(std::popcount(player.mutations), 31);
    // All 32 bits were set before the loss, so the complement is exactly the lost bit and can be
    // matched to its row to find the expected message.
    const uint32_t lost = ~player.mutations;
    const mutation_row* row = nullptr;
    for (const mutation_row& r : mutation_table)
        if (r.bit == lost) row = &r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(logged(), std::vector<std::string>{row->loss_message});
    // With 31 mutations still held the percentage stays at its floor.
    EXPECT_EQ(mutation_heal_percent, 10);

    int shed = 0; // telepathy has loss draws 62..65 of 75: 1 - (71/75)^20, about 2 in 3
    for (int i = 0; i < 300; ++i) {
        // The mutation is given back each round, since a successful loss takes it away.
        player.mutations = mutation_telepathy;
        shed += shed_mutation();
    }
    // About 200 losses in 300 rounds are expected with a standard deviation near 8, so the bounds
    // lie some five deviations away on either side.
    EXPECT_GT(shed, 160);
    EXPECT_LT(shed, 240);
}

TEST_F(Mutations, TheListWritesHeldMutationsInItsOwnOrder) {
    EXPECT_EQ(list_text(), "");
    // The bits are named here in another order than the expected lines, which follow
    // mutation_list_order.
    player.mutations = mutation_precise_motion | mutation_berserk_fits | mutation_limber | mutation_scales;
    EXPECT_EQ(list_text(), " あなたは肉体野獣化の発作を起こす。\n"
                           " あなたの肌は鱗になっている。(魅力-1, AC+10)\n"
                           " あなたの体は非常にしなやかだ。(器用+3)\n"
                           " あなたの動作は正確で力強い。(隠密+1)\n");
    write_mutation_list(nullptr); // nothing to write to: nothing happens
}

// The list is shown from a file of its own in the temporary folder, never
// one of a fixed name in the current folder, and the file is gone after.
TEST_F(Mutations, ShowingTheListLeavesNoFileBehind) {
    temp_tree tree;
    const std::string folder = tree.make_folder("user");
    saved_globals kept_folder{user_dir};
    std::string user = folder;
    // user_dir points into this string's buffer, so the string must stay alive and unchanged while
    // the list is shown.
    user_dir = user.data();
    const auto here_before = std::distance(std::filesystem::directory_iterator("."), {});

    player.mutations = mutation_wings;
    show_mutation_list();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), here_before);

    // A folder that does not exist makes creating the file fail, which leads to the error message.
    std::string missing = folder + "/missing";
    user_dir = missing.data();
    forget_output();
    show_mutation_list();
    std::string said; // a long path runs over more than one message
    for (const std::string& m : logged()) said += m;
    EXPECT_NE(said.find("を作成できませんでした。"), std::string::npos) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << "the message names the file tried";
}

} // namespace
