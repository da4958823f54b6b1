// The shipped quest giver of the first town: the bandits' quest taken at the
// lord's house, its entrance appearing in the rebuilt town and entered, the
// camp cleared, the way out taken, the report made and the reward lying in
// the town; the giver's answers by the quest's status; the entrance refusing
// a grid without a quest; failed random quests closed once; and the warning
// of a guarded level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/game_state.h"
#include "game/walking.h"
#include "lib/new_character_world.h"
#include "lib/started_lib.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_list.h"
#include "monsters/monster_record.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_list.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "support/player_level.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "town/building_screen.h"
#include "town/quest_giver.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

constexpr int bandits = 3;      // the first town's quest: clear the camp
constexpr int lords_house = 3;  // building of the quest giver
constexpr int reward_kinds[] = {343, 233};

struct ShippedQuestGiver : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals level{player, level_height, level_width, player_row, player_col, current_depth, generation_depth,
                        monster_making_level, object_making_level, level_ready, game_turn, dead_flag,
                        panel_top_row, panel_left_column, map_file_mode, building_leave, building_quest_accepted,
                        leaving_quest_number, command_code, screen_borrowed,
                        queued_command};
    saved_globals options{auto_scum, ironman_autoscum, auto_more, view_perma_grids};
    saved_globals randomness{random_state, lcg_mode, lcg_state, race_filter_hook, race_filter_hook2};
    saved_messages messages;
    std::vector<race_info> races_kept;
    std::vector<quest_record> quests_kept;
    headless_window* screen = nullptr;
    int town_y = -1, town_x = -1;

    void SetUp() override {
        screen = *started_lib::get().screen;
        races_kept.assign(race_info_array, race_info_array + race_info_count);
        quests_kept.assign(quest_list, quest_list + quest_count);
        set_race_limits_as_birth_does();
        player = player_record{};
        set_player_level(25);
        read_quests_as_birth_does();
        auto_scum = ironman_autoscum = 0;
        auto_more = 1;
        lcg_mode = 0;
        seed_random(2024);
        ASSERT_EQ(process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width), 0);
        for (int y = 0; y < wilderness_height; ++y)
            for (int x = 0; x < wilderness_width; ++x) {
                wilderness_map[y][x].seed = static_cast<int32_t>(random_below(1u << 28));
                if (wilderness_map[y][x].town == 1) town_y = y, town_x = x;
            }
        ASSERT_GE(town_y, 0);
        building_leave = building_quest_accepted = false;
        started_lib::get().take_messages();
    }
    void TearDown() override {
        clear_monster_list();
        clear_level_objects();
        apply_race_filters(nullptr, nullptr);
        std::copy(races_kept.begin(), races_kept.end(), race_info_array);
        std::copy(quests_kept.begin(), quests_kept.end(), quest_list);
        started_lib::get().take_messages();
    }

    // The next level, as the session makes it once the player left.
    void next_level() {
        player.leaving = 0;
        clear_monster_list();
        clear_level_objects();
        generate_new_level();
    }
    void build_town() {
        player.wilderness_y = town_y;
        player.wilderness_x = town_x;
        current_depth = 0;
        next_level();
        ASSERT_EQ(player.current_town_index, 1);
    }
    // Puts the player on the first grid of the feature (and special value,
    // when not negative); false when the level has none.
    static bool stand_on(int feature, int special) {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) {
                const grid_cell& g = cave_rows[y][x];
                if (g.cell_feature != feature || (special >= 0 && g.cell_special != special)) continue;
                player_row = static_cast<int16_t>(y);
                player_col = static_cast<int16_t>(x);
                return true;
            }
        return false;
    }
    static bool floor_holds_kind(int kind) {
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                for (int o = cave_rows[y][x].cell_object; o != 0; o = object_list[o].next_object)
                    if (object_list[o].kind == kind) return true;
        return false;
    }
    std::string screen_at_last_wait() const {
        return screen->screens_at_waits.empty() ? "" : screen->screens_at_waits.back();
    }
    static bool shown(const char* text) {
        for (const std::string& m : started_lib::get().take_messages())
            if (m == text) return true;
        return false;
    }
    void ask(const std::string& keys) {
        screen->screens_at_waits.clear();
        headless_type(screen, keys);
    }
};

TEST_F(ShippedQuestGiver, TheBanditsAreTakenClearedReportedAndRewarded) {
    build_town();
    ASSERT_FALSE(stand_on(feature_quest_entrance, bandits)); // not before the quest is taken
    ASSERT_TRUE(stand_on(feature_building_first + lords_house, bandits));

    // Taken at the lord's house through its screen, after reading it; the
    // town is rebuilt when the screen closes.
    ask("qy");
    enter_building();
    EXPECT_EQ(player.leaving, 1);
    std::string offer;
    for (const std::string& seen : screen->screens_at_waits)
        if (seen.find("このクエストの依頼を受けますか？") != std::string::npos) offer = seen;
    EXPECT_EQ(headless_text_row(offer, 5), "クエスト情報 (危険度: 5 階相当)");
    EXPECT_EQ(headless_text_row(offer, 7), "街道の野盗");
    EXPECT_NE(headless_text_row(offer, 8).find("ロウェンとネシア"), std::string::npos);
    EXPECT_TRUE(shown("クエストの依頼を受けました。"));
    EXPECT_EQ(quest_list[bandits].status, quest_status_taken);
    EXPECT_TRUE(building_quest_accepted);

    // The rebuilt town has the way to the camp; in through it.
    build_town();
    ASSERT_TRUE(stand_on(feature_quest_entrance, bandits));
    ask(" y"); // the message first, then the question
    query_quest_entrance();
    EXPECT_TRUE(shown("ここにはクエストへの入口があります。"));
    EXPECT_EQ(player.current_quest_index, bandits);
    EXPECT_EQ(player.leaving, 1);
    EXPECT_EQ(current_depth, 1);
    EXPECT_EQ(player.surface_row, 0);

    next_level();
    EXPECT_EQ(current_depth, quest_list[bandits].level);
    int cleared = 0;
    for (int m = 1; m < monster_high_water; ++m) {
        if (monster_list[m].race == 0) continue;
        bool fear = false;
        EXPECT_TRUE(damage_monster(m, 30000, &fear, nullptr));
        ++cleared;
    }
    EXPECT_GT(cleared, 3);
    EXPECT_EQ(quest_list[bandits].status, quest_status_completed);

    // Out, and the report at the house.
    ASSERT_TRUE(stand_on(feature_quest_exit, -1));
    take_quest_exit();
    EXPECT_EQ(current_depth, 0);
    EXPECT_EQ(player.current_quest_index, 0);
    build_town();
    ASSERT_TRUE(stand_on(feature_building_first + lords_house, bandits));
    building_quest_accepted = false;
    ask("");
    castle_quest_action();
    term_refresh();
    EXPECT_EQ(quest_list[bandits].status, quest_status_reported);
    EXPECT_TRUE(building_quest_accepted);
    EXPECT_NE(headless_row(screen, 8).find("よくやってくれた。"), std::string::npos) << headless_screen(screen);

    // The town rebuilt once more: the reward lies there, and the quest is done.
    build_town();
    for (int kind : reward_kinds) EXPECT_TRUE(floor_holds_kind(kind)) << kind;
    EXPECT_EQ(quest_list[bandits].status, quest_status_finished);
    EXPECT_FALSE(stand_on(feature_quest_entrance, bandits));
}

TEST_F(ShippedQuestGiver, TheGiverAnswersByTheQuestsStatus) {
    build_town();
    ASSERT_TRUE(stand_on(feature_building_first + lords_house, bandits));
    // Declined: nothing taken.
    ask("n");
    castle_quest_action();
    EXPECT_EQ(quest_list[bandits].status, 0);
    EXPECT_FALSE(building_quest_accepted);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 7), "");

    struct { int status, after; bool accepted; const char* row8; } cases[] = {
        {quest_status_taken, quest_status_taken, false, "あなたは現在のクエストを終了させていません！"},
        {quest_status_failed, quest_status_failed_reported, true, "「野盗どもは別の森へ移ったようだ。"},
        {quest_status_reported, quest_status_reported, false, ""},
        {quest_status_finished, quest_status_finished, false, ""},
        {quest_status_failed_reported, quest_status_failed_reported, false, ""},
    };
    for (const auto& c : cases) {
        quest_list[bandits].status = static_cast<int16_t>(c.status);
        building_quest_accepted = false;
        castle_quest_action();
        term_refresh();
        EXPECT_EQ(quest_list[bandits].status, c.after) << c.status;
        EXPECT_EQ(building_quest_accepted, c.accepted) << c.status;
        EXPECT_EQ(headless_row(screen, 8).rfind(c.row8, 0), 0u) << c.status << ": " << headless_row(screen, 8);
    }
    quest_list[bandits].status = quest_status_taken;
    castle_quest_action();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 12), "クエストを終わらせたら戻って来て下さい。");

    // A building grid naming no quest, or one the list does not hold.
    for (int special : {0, 9999}) {
        cave_rows[player_row][player_col].cell_special = static_cast<uint16_t>(special);
        castle_quest_action();
        term_refresh();
        EXPECT_EQ(headless_row(screen, 8), "今のところクエストはありません。") << special;
    }
}

TEST_F(ShippedQuestGiver, TheEntranceIsOnlyWhereTheGridNamesAQuest) {
    build_town();
    const int16_t depth = current_depth;
    ASSERT_TRUE(stand_on(feature_floor, -1));
    // The command the walk queues on stepping onto an entrance.
    command_code = command_enter_quest;
    dispatch_command();
    EXPECT_TRUE(shown("ここにはクエストの入口はない。"));
    grid_cell& grid = cave_rows[player_row][player_col];
    grid.cell_feature = feature_quest_entrance;
    grid.cell_special = 9999; // a map the quest file cannot have drawn
    query_quest_entrance();
    EXPECT_TRUE(shown("ここにはクエストの入口はない。"));
    // Declining stays.
    grid.cell_special = bandits;
    quest_list[bandits].status = quest_status_taken;
    ask(" n");
    query_quest_entrance();
    EXPECT_EQ(player.leaving, 0);
    EXPECT_EQ(player.current_quest_index, 0);
    EXPECT_EQ(current_depth, depth);
}

TEST_F(ShippedQuestGiver, FailedRandomQuestsAreClosedOnceAndGuardedLevelsAnnounced) {
    // Birth draws the guardians; two races stand in for them.
    const int guardian = 30, other = 43;
    quest_list[40].race = guardian;
    quest_list[41].race = other;
    set_race_flag(race_info_array[guardian], race_questor, true);
    set_race_flag(race_info_array[other], race_questor, true);
    quest_list[40].status = quest_status_failed;
    quest_list[41].status = quest_status_taken;
    close_finished_random_quests();
    EXPECT_EQ(quest_list[40].status, quest_status_failed_reported);
    EXPECT_FALSE(race_has(race_info_array[guardian], race_questor));
    EXPECT_EQ(quest_list[41].status, quest_status_taken);
    EXPECT_TRUE(race_has(race_info_array[other], race_questor));
    close_finished_random_quests();
    EXPECT_EQ(quest_list[40].status, quest_status_failed_reported);

    const std::string name = info_string(race_info_names, race_info_array[guardian].name);
    quest_list[40].wanted_count = 1;
    announce_level_quest(40);
    std::vector<std::string> said = started_lib::get().take_messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "注意せよ！この階は" + name + "によって守られている！");
    quest_list[40].wanted_count = 3;
    announce_level_quest(40);
    said = started_lib::get().take_messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "注意しろ！この階は3体の" + name + "によって守られている！");
    announce_level_quest(0);
    EXPECT_TRUE(started_lib::get().take_messages().empty());
}

}  // namespace
