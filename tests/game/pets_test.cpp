// The pets' upkeep, their release and the order menu, with pets placed on a
// small level and the answers scripted.
#include <gtest/gtest.h>

#include <string>

#include "effects/pet_upkeep.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "game/command_dispatch.h"
#include "game/player_action.h"
#include "monsters/monster_turn_fixture.h"
#include "player/player_tables.h"
#include "support/headless_term.h"

namespace {

struct Pets : MonsterTurnTest {
    saved_globals kept{pet_count, pet_level_total, pet_alignment, energy_used, command_code};

    void SetUp() override {
        MonsterTurnTest::SetUp();
        draw_level({"#######", "#@abc.#", "#######"});
        move_player_to('@');
        player.class_ = class_mage; // upkeep divisor 15
        player.level = 10;
        player.pet_follow_distance = 6;
        player.pets_open_doors = player.pets_pick_up_items = 0;
    }
    int pet(char mark, const test_race& race) {
        const int m = place(mark, race_of(race));
        monster_list[m].status |= status_pet;
        return m;
    }
    int pets_left() {
        int n = 0;
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race && (monster_list[i].status & status_pet)) ++n;
        return n;
    }
    std::string last() { return message_log_count() ? message_text_by_age(0) : ""; }
};

// The upkeep is the pets' levels less what the character's level pays for.
TEST_F(Pets, UpkeepByLevelsAndUniques) {
    EXPECT_EQ(pet_upkeep_percent(), 0) << "no pets";
    pet('a', {"犬", 10});
    pet('b', {"狼", 20});
    EXPECT_EQ(pet_upkeep_percent(), 0) << "30 - 800 / 15 is below 0";
    EXPECT_EQ(pet_count, 2);
    EXPECT_EQ(pet_level_total, 30);

    fresh_lists(16, 16);
    pet('a', {"竜王", 30, 'D', {"UNIQUE"}});
    EXPECT_EQ(pet_upkeep_percent(), 350 - 53);
}

// Good pets raise the alignment and evil ones lower it; a change asks for
// the bonuses again.
TEST_F(Pets, AlignmentFollowsThePets) {
    const int good = pet('a', {"聖獣", 15, 'q', {"GOOD"}});
    pet('b', {"悪鬼", 5, 'u', {"EVIL"}});
    pet_alignment = 0;
    player.update_flags = 0;
    pet_upkeep_percent();
    EXPECT_EQ(pet_alignment, 10);
    EXPECT_TRUE(player.update_flags & update_bonuses);
    remove_monster_by_index(good);
    pet_upkeep_percent();
    EXPECT_EQ(pet_alignment, -5);
}

// Each pet is asked about; "A" lets this one and the rest go; a player who
// keeps them all goes on.
TEST_F(Pets, ReleasingOneAllOrNone) {
    pet('a', {"犬", 1});
    pet('b', {"猫", 1});
    pet('c', {"鳥", 1});
    headless_type(main_window, "nnnn");
    release_pets_prompt();
    EXPECT_EQ(pets_left(), 3);
    EXPECT_EQ(last(), "0 匹のペットを放しました。");

    headless_type(main_window, "nnA");
    release_pets_prompt();
    EXPECT_EQ(pets_left(), 1);
    EXPECT_EQ(last(), "2 匹のペットを放しました。");

    headless_type(main_window, "y");
    release_pets_prompt();
    EXPECT_EQ(pets_left(), 0);
}

// The menu has the release entry only with pets; distances and the door
// and pick-up switches are set; it costs no time.
TEST_F(Pets, TheOrderMenu) {
    headless_type(main_window, "a");
    command_code = 'p';
    energy_used = 100;
    dispatch_command();
    EXPECT_EQ(player.pet_follow_distance, 1) << "without pets 'a' stays close";
    EXPECT_EQ(energy_used, 0);

    headless_type(main_window, "g");
    pet_orders_command();
    EXPECT_EQ(player.pets_pick_up_items, 1) << "'g' is the last of seven entries";

    pet('a', {"犬", 1});
    headless_type(main_window, "c");
    pet_orders_command();
    EXPECT_EQ(player.pet_follow_distance, 6) << "with a pet the release entry comes first";
    headless_type(main_window, "h");
    pet_orders_command();
    EXPECT_EQ(player.pets_pick_up_items, 0);
    headless_type(main_window, "Dy");
    pet_orders_command();
    EXPECT_EQ(player.pet_follow_distance, 255) << "an upper-case letter asks first";
    headless_type(main_window, "\x1b");
    pet_orders_command();
    EXPECT_EQ(player.pet_follow_distance, 255);
}

} // namespace
