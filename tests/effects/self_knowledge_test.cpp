// The self-knowledge screen of fixture characters: which lines, in which
// order, and how they are paged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/self_knowledge.h"
#include "effects_fixture.h"
#include "objects/object_classes.h"

// Checks the sentences that gather_character_knowledge builds from the global player and
// equipment, and how list_character_knowledge lays them out on the main window. The tests write
// straight to that shared state, then call lines() to get the gathered text in order. The paging
// test uses that result as its reference and compares it with the screens captured at each wait
// for a key.
struct SelfKnowledgeTest : EffectTest {
    saved_globals table{player_hp_table};

    std::vector<std::string> lines() {
        const char* out[self_knowledge_line_capacity];
        char rating[64];
        // The pointers in out may lead into rating, which dies on return, so the lines are copied
        // into strings first.
        const int n = gather_character_knowledge(out, self_knowledge_line_capacity, rating);
        return std::vector<std::string>(out, out + n);
    }
    void SetUp() override {
        EffectTest::SetUp();
        player.hit_die = 10;
        // With a hit die of 10, 296 in the last entry gives the 100/100 of the first expected
        // line.
        player_hp_table[player_hp_table_size - 1] = 296;
    }
};

TEST_F(SelfKnowledgeTest, ARatingFirstThenWhatTheCharacterIs) {
    player.race = 4;
    player.level = 5;
    player.mutations = 0x1000 | 0x1; // listed in the table's order, not by bit
    player.timed_confused = 3;
    // Immunity hides the plain resistance: both fire fields are set, yet one fire line is
    // expected.
    player.immune_fire = 1;
    player.resist_fire = 1;
    player.resist_cold = 1;
    // Lasting and timed resistance to cold together earn the stronger wording; acid, timed only,
    // and poison, lasting only, get the ordinary one.
    player.timed_oppose_cold = 5;
    player.timed_oppose_acid = 5;
    player.resist_poison = 1;
    player.wraith_form = 1;
    player.resist_dark = 1;
    player.sustain_con = 1;
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "現在の体力ランクは 100/100です。",
                           "あなたは罠とドアと階段を感知できる。(5 MP)",
                           "あなたは肉体野獣化の発作を起こす。",
                           "あなたの動作は正確で力強い。(隠密+1)",
                           "あなたは混乱している。",
                           "あなたは幽体化している。",
                           "あなたは酸への耐性を持っている。",
                           "あなたは火に対する完全なる免疫を持っている。",
                           "あなたは冷気への強力な耐性を持っている。",
                           "あなたは毒への耐性を持っている。",
                           "あなたは暗黒を吸収できる。",
                           "あなたの耐久力は維持されている。",
                       }));
}

TEST_F(SelfKnowledgeTest, EquipmentAndWeaponPowers) {
    const int blade = add_kind(tval_sword, 1, "剣");
    const int charm = add_kind(tval_ring, 1, "指輪");
    object_record& ring = pack_objects[slot_right_ring];
    init_object_from_kind(&ring, charm);
    // The slaying and throwing flags sit on the ring, not the blade, yet count as weapon powers
    // once a weapon is held.
    ring.extra_flags[0] = object_flag_named("SPEED").mask | object_flag_named("SLAY_ORC").mask;
    ring.extra_flags[1] = object_flag_named("THROW").mask;
    // Weapon powers are told only with a weapon in hand.
    std::vector<std::string> told = lines();
    // Weapon lines come after the speed line, so speed being last shows that none was told.
    EXPECT_EQ(told.back(), "あなたのスピードは装備によって影響を受けている。");

    init_object_from_kind(&pack_objects[slot_weapon], blade);
    player.timed_weapon_glow = 5;
    player.weapon_glow_kinds = object_flag_named("BRAND_FIRE").mask;
    told = lines();
    const std::vector<std::string> tail(told.end() - 4, told.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "あなたのスピードは装備によって影響を受けている。",
                        "あなたの武器は敵を燃やす。",
                        "あなたの武器はオークに対して特に強い力を発揮する。",
                        "あなたの武器は投げるのに適している。",
                    }));
}

TEST_F(SelfKnowledgeTest, TwentyFiveLinesShowTwentyThenFive) {
    // The rating and 24 mutations.
    player.mutations = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x4000 |
                       0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x1000000 |
                       0x400000 | 0x800000 | 0x20000000 | 0x400;
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 25u);
    // One key for each of the two pages, queued before the listing starts waiting.
    headless_type(main_window, "  ");
    list_character_knowledge();
    ASSERT_EQ(main_window->screens_at_waits.size(), 2u);

    // Returns row y, counted from 0, or an empty string when the screen has fewer rows.
    auto row_of = [](const std::string& screen, int y) {
        size_t start = 0;
        for (int i = 0; i < y && start != std::string::npos; ++i) {
            start = screen.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return std::string();
        return screen.substr(start, screen.find('\n', start) - start);
    };
    const std::string& first = main_window->screens_at_waits[0];
    EXPECT_EQ(row_of(first, 1), std::string(15, ' ') + "        あなたの状態:");
    EXPECT_EQ(row_of(first, 2), std::string(15, ' ') + all[0]);
    // Line i of a page stands on row 2 + i, so the twentieth is on row 21 and the prompt follows
    // on 22.
    EXPECT_EQ(row_of(first, 21), std::string(15, ' ') + all[19]);
    EXPECT_EQ(row_of(first, 22), std::string(15, ' ') + "-- 続く --");

    const std::string& second = main_window->screens_at_waits[1];
    EXPECT_EQ(row_of(second, 2), std::string(15, ' ') + all[20]);
    EXPECT_EQ(row_of(second, 6), std::string(15, ' ') + all[24]);
    EXPECT_EQ(row_of(second, 7), std::string(13, ' ') + "[何かキーを押すとゲームに戻ります]");
    // Row 8 held a line on the first page; empty here, it shows that the old page was cleared.
    EXPECT_EQ(row_of(second, 8), "");
    EXPECT_EQ(screen_borrowed, 0) << "the screen is given back";
}
