/*
 * Carries a character from program start to the end of the game. run_game_session first has
 * prepare_session check the main window, load or create the character, and have the first level
 * ready; it then alternates play_one_level, between_levels and generate_new_level until
 * between_levels returns false, and finish_game closes the game. The steps talk through shared
 * flags: playing_flag cleared means the player quits, dead_flag means the character died, and
 * level_ready tells whether a level already exists. Watching a broadcast or playing a movie leaves
 * before any character is loaded.
 */
#include "game/play_session.h"

#include <ctime>

#include "autopick/auto_destroy.h"
#include "autopick/pickup_rules.h"
#include "data/info_init.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/front_end_services.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "game/level_loop.h"
#include "game/targeting.h"
#include "monsters/monster_list.h"
#include "objects/flavours.h"
#include "objects/object_list.h"
#include "persist/character_name.h"
#include "persist/character_save.h"
#include "persist/game_end.h"
#include "persist/play_record.h"
#include "player/birth.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/starting_outfit.h"
#include "player/timed_states.h"
#include "screens/option_table.h"
#include "town/stores.h"
#include "world/cave_grid.h"
#include "world/field_of_view.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/light_areas.h"
#include "world/map_panel.h"
#include "world/wilderness.h"

uint32_t spare_seed = 0;

namespace {
int64_t wall_clock_seconds() { return static_cast<int64_t>(std::time(nullptr)); }
} // namespace

int64_t (*session_clock)() = wall_clock_seconds;

namespace {

constexpr int minimum_width = 80;
constexpr int minimum_height = 24;
constexpr uint32_t seed_range = 0x10000000;
constexpr int request_react = 10;
constexpr uint32_t every_subwindow_content = 0x7DF;
constexpr uint16_t not_scoring_cheated_death = 0x0001;
constexpr int16_t cheated_food = 14999;

int64_t now_in_seconds() { return session_clock(); }

// The main window gets the resize hook and the others the redraw hook. Window 0 is used without a
// null test, so prepare_session must have checked it first; the others may be null and are
// skipped.
void install_screen_hooks() {
    term_make_current(window_terms[0]);
    window_terms[0]->resized_hook = main_term_resize_hook;
    for (int i = 1; i < window_term_count; ++i)
        if (window_terms[i]) window_terms[i]->resized_hook = main_term_redraw_hook;
}

// Spreads the packed option bits into their variables, until a row with a null variable ends the
// table. With a word of binary 1010, a row naming bit 3 sets its variable to 1 and one naming bit
// 2 sets it to 0.
void set_options_from_words() {
    for (const option_entry* row = option_table; row->variable; ++row)
        *row->variable = (option_words[row->word] >> row->bit) & 1;
}

// The screen is the session's while it prepares. False when the session
// watched a broadcast or played a movie instead of a game.
bool prepare_session(uint8_t new_game) {
    screen_borrowed = 1;
    if (!window_terms[0]) quit_with_message("メイン・ウィンドウが存在しません");
    term_make_current(window_terms[0]);
    if (current_term->width < minimum_width || current_term->height < minimum_height)
        quit_with_message("メイン・ウィンドウが小さすぎます");
    current_term->current_plane->cursor_visible = 0;
    if (relay_watching) {
        restore_default_visuals();
        run_watch_loop();
        return false;
    }
    if (relay_broadcasting) install_relay_term_hooks();
    if (movie_playing) {
        restore_default_visuals();
        run_movie_playback_loop();
        return false;
    }
    install_screen_hooks();

    if (!load_character()) quit_with_message("セーブファイルが壊れています");
    // Loading succeeded but gave no character to play, so the session becomes a new game whatever
    // the caller asked for, with random numbers seeded from the clock.
    if (!character_loaded) {
        new_game = 1;
        level_ready = 0;
        lcg_mode = 0;
        seed_random(static_cast<uint32_t>(now_in_seconds()));
    } else {
        skip_energy_grant = 1;
        if (!new_game) validate_player_name();
        // A character loaded with lcg_mode set has it cleared and gets a new seed from the clock;
        // otherwise the random state is left as loading set it.
        if (lcg_mode) {
            lcg_mode = 0;
            seed_random(static_cast<uint32_t>(now_in_seconds()));
        }
    }
    set_options_from_words();

    if (new_game) {
        // The New command can arrive with a living character loaded, so the old level, depth,
        // arena and quest are dropped here. Clearing level_ready is what makes generate_new_level
        // run further down.
        level_ready = 0;
        current_depth = 0;
        player.in_arena = 0;
        player.current_quest_index = 0;
        // These draws and the character's creation share one random sequence. Changing their order
        // gives a different character for the same session_clock second.
        flavour_seed = random_below(seed_range);
        spare_seed = random_below(seed_range);
        // Each open-country square keeps its own land from now on.
        draw_wilderness_seeds();
        create_new_character();
    } else if (take_notes) {
        log_session_event(4);
    }

    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, "お待ち下さい...");
    term_refresh();

    assign_object_flavours();
    // Play time starts here, so the time spent creating a character is not counted.
    play_time_mark = now_in_seconds();
    panel_top_row = level_height;
    panel_left_column = level_width;

    // The wilderness and town files are read only on the surface outside a quest. The no-map mode
    // is set between the two calls, so it applies to the town file and not to the wilderness file.
    if (current_depth == 0 && player.current_quest_index == 0) {
        process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width);
        map_file_mode = map_mode_no_map;
        process_map_file("t_info.txt", 0, 0, cave_row_count, cave_column_count);
    }
    if (init_vault_info() != 0) quit_with_message("建築物初期化不能");
    // A level that came with the loaded character is kept; a new game has cleared level_ready and
    // gets a fresh one.
    if (!level_ready) generate_new_level();

    game_under_way = 1;
    screen_borrowed = 0;
    playing_flag = 1;

    // Defaults come before the character's preference files, so that what those files set is not
    // overwritten.
    restore_default_visuals();
    load_character_preferences();
    if (new_game) give_starting_outfit();
    term_send_request(request_react, 0);
    player.window_flags |= every_subwindow_content;
    apply_window_flags();
    // Exactly 0 hit points still counts as alive. The flag is set before the first level is
    // played, and between_levels acts on it afterwards.
    if (player.hp < 0) dead_flag = 1;
    merge_and_sort_home();
    return true;
}

// Wizard mode or cheat_live gives the dead character one more chance.
void cheat_death() {
    not_scoring_flags |= not_scoring_cheated_death;
    // The first cheated death turns a social class such as 35 into 0 and sets the age to 1. Later
    // ones find the class at 0 and raise the age instead, to 2, 3 and so on.
    if (player.social_class) {
        player.social_class = 0;
        player.age = 1;
    } else {
        ++player.age;
    }
    show_message("ウィザードモードを発動し、死をごまかした。");
    show_message(nullptr);

    restore_vitals_and_end_ailments();
    change_food_amount(cheated_food);
    if (player.word_recall) {
        show_message("張りつめた大気が流れ去った...");
        show_message(nullptr);
        player.redraw_flags |= redraw_timed_states;
        player.word_recall = 0;
    }

    set_died_from("死の欺き", false);
    dead_flag = 0;
    // The character is sent to the surface, outside arena and quest. between_levels then returns
    // true, and the session loop generates that level.
    current_depth = 0;
    player.in_arena = 0;
    player.current_quest_index = 0;
    leaving_quest_number = 0;
    player.leaving = 1;
}

// After a level: false once the game is over.
bool between_levels() {
    carry_out_pending_work();
    player.redraw_flags |= redraw_monster_health;
    // The target and the tracked monster are indexes into the monster list, so they are dropped
    // before that list is cleared below.
    target_index = 0;
    player.health_tracked_monster = 0;
    redraw_light_grids();
    clear_view_and_redraw();
    clear_monster_lit_marks();
    // A living character who quits leaves here, before the objects and monsters are cleared, so
    // finish_game still finds the level's contents in memory.
    if (!playing_flag && !dead_flag) return false;

    clear_level_objects();
    clear_monster_list();
    show_message(nullptr);
    // Only a dead character can get this far with playing_flag cleared, and then no second chance
    // is offered.
    if (!playing_flag) return false;
    if (dead_flag) {
        // Without wizard mode or cheat_live death is final. With either, answering yes accepts the
        // death and no goes on to cheat_death.
        if (!wizard_mode && !cheat_live) return false;
        if (ask_yes_no("死にますか? ")) return false;
        cheat_death();
    }
    return true;
}

} // namespace

void load_character_preferences() {
    char name[1024];
    const char* stems[] = {player_race_ptr ? player_race_ptr->name : nullptr,
                           player_class_ptr ? player_class_ptr->name : nullptr, player_base_name};
    // The files are loaded in the order race, class, name, so the more personal file has the later
    // word. A missing record or an empty name is skipped.
    for (const char* stem : stems) {
        if (!stem || !stem[0]) continue;
        format_into(name, sizeof name, "%s.prf", stem);
        load_pref_file_pref_then_user(name);
    }
    // Realm 0 means none, and the upper bounds keep both indexes inside their tables. The first
    // realm also needs a class with a nonzero realm mask; the second is tested on its own number
    // alone.
    if (player.class_ < player_class_count && class_realm_masks[player.class_] && player.realm1 &&
        player.realm1 < realm_count) {
        format_into(name, sizeof name, "%s.prf", realm_names[player.realm1]);
        load_pref_file_pref_then_user(name);
    }
    if (player.realm2 && player.realm2 < realm_count) {
        format_into(name, sizeof name, "%s.prf", realm_names[player.realm2]);
        load_pref_file_pref_then_user(name);
    }
    load_pickup_rules(false);
}

void run_game_session(uint8_t new_game) {
    if (!prepare_session(new_game)) return;
    for (;;) {
        // The first level comes from prepare_session, so a new one is generated only after
        // between_levels lets the game go on.
        play_one_level();
        if (!between_levels()) break;
        generate_new_level();
    }
    finish_game();
    quit_with_message(nullptr);
}
