// What a player test changes, put back after each test: the record and the
// values beside it, the gates of the pending work, the terminals and their
// masks, the options the setters read, and the message log. Each test starts
// with a game under way on a headless main window whose screen is borrowed,
// so that main-screen work waits and its bits can be seen; sound is on and
// more-prompts are skipped.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/spell_study.h"
#include "foundation/front_end_services.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"

struct PlayerTest : ::testing::Test {
    saved_globals record{player, player_history, died_from, quick_start_record, player_hp_table, spell_learn_order,
                         winner_flag, emergency_save_flag, not_scoring_flags, wizard_mode, mutation_heal_percent,
                         player_race_ptr, player_class_ptr, player_sex_ptr, player_magic_ptr, spells_learned,
                         spells_worked, spells_forgotten};
    saved_globals gates{game_under_way, screen_borrowed, window_terms, subwindow_masks, current_term, sound_active};
    saved_globals options{disturb_state, ironman_velnokar, ironman_nightmare, flush_disturb, discard_pending_keys,
                          cheat_peek, cheat_hear, cheat_room, cheat_xtra, cheat_know, cheat_live};
    saved_globals activity{command_repeat, resting_count, running_count, travel_steps_left};
    saved_globals messages{message_on_top_line, message_column, message_log_offsets, message_log_text,
                           message_log_oldest, message_log_next, message_log_head, message_log_limit};

    saved_globals draws{random_state, lcg_mode};
    // What the player carries, empty; effects on the player reach it.
    saved_globals carried_state{pack_objects, pack_count, equipment_count};
    std::vector<object_record> carried = std::vector<object_record>(carried_slot_count);

    headless_scope main_window{80, 24};

    void SetUp() override {
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        player = player_record{};
        player.skip_more_prompts = 1;
        game_under_way = 1;
        screen_borrowed = 1;
        sound_active = 1;
        disturb_state = 0;
        for (term_record*& t : window_terms) t = nullptr;
        for (uint32_t& mask : subwindow_masks) mask = 0;
        clear_message_log();
        message_on_top_line = 0;
        message_column = 0;
    }

    // Draws from the normal generator, seeded, so that a test repeats.
    static void seed_draws(uint32_t seed) {
        lcg_mode = 0;
        seed_random(seed);
    }
    // Messages logged since the log was last cleared, oldest first.
    static std::vector<std::string> logged() {
        std::vector<std::string> out;
        for (int k = message_log_count() - 1; k >= 0; --k) out.push_back(message_text_by_age(k));
        return out;
    }
    // Forgets the messages, sounds and hook calls so far.
    void forget_output() {
        clear_message_log();
        main_window->sounds.clear();
        headless_clear_log(main_window);
    }
};
