// The monster fixture with what the names, sight, reactions and deaths of
// monsters also read and change: their options, the data folder of the
// speech files, the winner flag, and the activities a sight interrupts.
#pragma once
#include <string>

#include "foundation/front_end_services.h"
#include "foundation/paths.h"
#include "game/game_state.h"
#include "monster_fixture.h"
#include "monsters/monster_names.h"
#include "support/player_level.h"
#include "support/temp_tree.h"

struct MonsterEventTest : MonsterTest {
    saved_globals event_options{speak_unique, take_notes, record_unique, record_quest, smart_learn, disturb_move,
                                disturb_pets, wizard_mode, winner_flag, level_in_play, file_dir, command_repeat,
                                resting_count, running_count, sound_active};
    temp_tree tree;

    void SetUp() override {
        MonsterTest::SetUp();
        sound_active = 0;
        speak_unique = take_notes = record_unique = record_quest = smart_learn = 0;
        disturb_move = disturb_pets = 0;
        wizard_mode = 0;
        winner_flag = 0;
        level_in_play = 1;
        command_repeat = resting_count = running_count = 0;
        tree.use_folder(file_dir, "file");
        set_player_level(player.level);
    }

    // A corridor with the player at its end and grids a, b and c on the way.
    static bool draw_corridor() {
        return draw_fixture_level({
            "%%%%%%%%%%",
            "%.a.b.c.@%",
            "%%%%%%%%%%",
        });
    }

    // A text file of the data folder, as the random-line files are written.
    void write_file(const std::string& name, const std::string& text) { tree.write("file/" + name, text); }

    static std::string last_message() {
        const auto all = logged();
        return all.empty() ? "" : all.back();
    }
    static bool said(const std::string& text) {
        for (const std::string& line : logged())
            if (line == text) return true;
        return false;
    }

    static std::string name_of(const monster_record& monster, int mode = 0) {
        char out[monster_name_size];
        describe_monster_name(out, monster, mode);
        return out;
    }
};
