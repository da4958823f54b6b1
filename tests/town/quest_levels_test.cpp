/*
 * Checks the two lookups that turn a dungeon level into a quest index, with 0 meaning no quest.
 * Each test fills a few records of a blank 50-entry list, which the lookups read through the
 * globals, and compares both answers level by level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/quests.h"
#include "player/player_record.h"
#include "support/saved_globals.h"
#include "town/quest_levels.h"

namespace {

struct QuestLevels : ::testing::Test {
    saved_globals kept{player, quest_list, quest_count};
    std::vector<quest_record> quests;

    void SetUp() override {
        player = player_record{};
        quests.assign(50, quest_record{});
        // The global points into the vector's own buffer, so the vector must not grow after this.
        quest_list = quests.data();
        quest_count = static_cast<uint16_t>(quests.size());
    }
    void set(int index, int status, int type, int level, uint8_t flags = 0) {
        quests[index].status = static_cast<int16_t>(status);
        quests[index].type = static_cast<int16_t>(type);
        quests[index].level = static_cast<int16_t>(level);
        quests[index].flags = flags;
    }
};

TEST_F(QuestLevels, TakenKillQuestsOfTheLevelThenRandomQuests) {
    set(1, 1, 1, 38);
    set(3, 1, 1, 10, 0x02); // counts its monsters anywhere: not the level's own
    set(4, 0, 1, 12);       // not taken
    set(5, 1, 6, 14);       // not a kill quest
    set(6, 2, 1, 16);       // completed
    set(7, 1, 1, 20);
    set(40, 1, 7, 20);
    set(41, 1, 7, 25);
    set(42, 5, 7, 26); // failed
    set(43, 1, 1, 27); // only type 7 counts among the random quests
    // Level 20 is held by quests 7 and 40: the general lookup gives 7, the random one 40.
    struct { int level, quest, random_quest; } cases[] = {
        {38, 1, 0}, {10, 0, 0}, {12, 0, 0}, {14, 0, 0}, {16, 0, 0}, {20, 7, 40},
        {25, 41, 41}, {26, 0, 0}, {27, 43, 0}, {30, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(level_quest_index(c.level), c.quest) << c.level;
        EXPECT_EQ(level_random_quest_index(c.level), c.random_quest) << c.level;
    }
}

TEST_F(QuestLevels, TheCurrentQuestIsEveryLevelsQuest) {
    set(40, 1, 7, 20);
    // Record 4 is blank, not even taken, yet its index is returned for both levels.
    player.current_quest_index = 4;
    EXPECT_EQ(level_quest_index(1), 4);
    EXPECT_EQ(level_quest_index(20), 4);
    EXPECT_EQ(level_random_quest_index(20), 40);
}

TEST_F(QuestLevels, AShortQuestListHasNoRandomQuests) {
    // Index 41 is now the last; record 44 still exists in the vector, so only the count hides it.
    quest_count = 42;
    set(41, 1, 7, 20);
    set(44, 1, 7, 22); // beyond the list
    EXPECT_EQ(level_random_quest_index(20), 41);
    EXPECT_EQ(level_random_quest_index(22), 0);
    // The count stays 42, so the null list alone must give 0.
    quest_list = nullptr;
    EXPECT_EQ(level_quest_index(20), 0);
}

}  // namespace
