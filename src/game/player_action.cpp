/*
 * Runs the player's turn until something costs energy. run_player_action deals once with a
 * finished rest and an interrupting key, then loops: pending work, the overflow slot, and one
 * choice by choose_action. Handlers report their price in energy_used; 0 sends the loop round
 * again, and anything else is added to the player's energy and followed by after_timed_action.
 * Resting, running, travel and repeated commands live in shared counters that choose_action
 * consults in a fixed order before it reads a key.
 */
#include "game/player_action.h"

#include "data/info_records.h"
#include "foundation/command_reader.h"
#include "foundation/keys.h"
#include "foundation/prompts.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/term.h"
#include "game/command_dispatch.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/level_loop.h"
#include "game/running.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/item_prompt.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/play_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/side_panel.h"
#include "player/subwindows.h"
#include "foundation/options.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

int16_t energy_used = 0;

namespace {

constexpr int rest_poll_interval = 16;
constexpr int knocked_out_stun = 100;
constexpr uint16_t not_scoring_wizard = 0x0002;
constexpr uint16_t not_scoring_debug = 0x0008;
constexpr race_flag race_attr_multi = race_flag_named("ATTR_MULTI");

bool action_goes_on() { return playing_flag && !dead_flag && !player.leaving; }

void blank_top_line() {
    if (current_term) term_erase_cells(0, 0, 255);
}

// Resting until the hit points and mana are full (-1), or until every ill
// has passed as well (-2), stops by itself once there.
void end_finished_rest() {
    if (resting_count == -1) {
        if (player.hp == player.max_hp && player.mana >= player.max_mana) interrupt_player_activity(false);
    } else if (resting_count == -2) {
        // A pending word of recall also keeps this rest going, so a player can rest until the
        // recall takes effect.
        if (player.hp == player.max_hp && player.mana == player.max_mana && !player.timed_blind &&
            !player.timed_confused && !player.timed_poisoned && !player.timed_afraid && !player.stun_amount &&
            !player.cut_amount && !player.timed_slow && !player.timed_paralyzed && !player.timed_image &&
            !player.word_recall)
            interrupt_player_activity(false);
    }
}

// A key pressed while the game runs by itself stops the activity. A rest
// that counts down is checked every 16th turn; one that lasts until the
// player is well counts no turns, so it is checked every turn, or no key
// could stop it.
void check_for_interrupting_key() {
    if (avoid_abort) return;
    // A rest of 48 turns is checked at 48, 32 and 16 and not in between. Negative counts are the
    // open-ended rests.
    const bool resting_check = resting_count < 0 || (resting_count > 0 && resting_count % rest_poll_interval == 0);
    if (!running_count && !command_repeat && !resting_check) return;
    key_scan_mode = 1;
    // A 0 from wait_key means no key was pressed and the activity goes on. For any other key the
    // keys still waiting are marked for discarding, so they do not run as commands after the
    // interruption.
    if (wait_key() == 0) return;
    discard_pending_keys = 1;
    interrupt_player_activity(false);
    show_message("中断しました。");
}

// After an action that took time: monsters with shimmering colours are drawn
// again, and detection marks wear off.
void after_timed_action() {
    player.window_flags |= window_floor_items;
    floor_window_row = player_row;
    floor_window_col = player_col;
    if (player.timed_image) player.redraw_flags |= redraw_map_area;

    if (shimmer_pending) {
        // The flag is cleared and set again only if a shimmering monster is found, so once none is
        // left later turns skip the scan. Race 0 marks an empty slot of the list.
        shimmer_pending = 0;
        for (int i = 1; i < monster_high_water; ++i) {
            const monster_record& monster = monster_list[i];
            if (monster.race == 0 || !race_info_array) continue;
            if (!race_has(race_info_array[monster.race], race_attr_multi)) continue;
            shimmer_pending = 1;
            redraw_grid(monster.row, monster.column);
        }
    }

    if (monster_marks_pending) {
        monster_marks_pending = 0;
        for (int i = 1; i < monster_high_water; ++i) {
            monster_record& monster = monster_list[i];
            if (monster.race == 0) continue;
            monster.state &= static_cast<uint8_t>(~state_hold_spells);
            if (!(monster.state & state_detected)) continue;
            // A detected monster carrying the keep bit survives one more timed action. The first
            // pass removes only the keep bit and asks for another pass; the next removes the
            // detection itself. Without the keep bit the mark goes at once.
            if (monster.state & state_detect_keep) {
                monster.state &= static_cast<uint8_t>(~state_detect_keep);
                monster_marks_pending = 1;
                continue;
            }
            monster.state &= static_cast<uint8_t>(~state_detected);
            // The monster is marked unseen before refresh_monster_view judges it again, so
            // detection alone no longer keeps it on the map.
            monster.visible = 0;
            refresh_monster_view(i, false);
            if (player.health_tracked_monster == i) player.redraw_flags |= redraw_monster_health;
            redraw_grid(monster.row, monster.column);
        }
    }
}

// This turn's action: a lost turn, a rest turn, the repeated command or a
// newly read one.
void choose_action() {
    // Paralysis, or stun of 100 or more, comes before everything else: the turn is paid for and no
    // command is read or continued.
    if (player.timed_paralyzed || player.stun_amount >= knocked_out_stun) {
        energy_used = normal_action;
    } else if (resting_count) {
        // Positive counts run down, so a rest of 3 takes three turns. Negative counts stay as they
        // are until end_finished_rest or an interruption ends them.
        if (resting_count > 0) {
            --resting_count;
            player.redraw_flags |= redraw_state;
        }
        energy_used = normal_action;
    } else if (running_count) {
        // When the run ends instead of stepping, energy_used stays 0 and the loop in
        // run_player_action chooses again within the same turn.
        run_step(0);
    } else if (travel_steps_left) {
        travel_step();
    } else if (command_repeat > 0) {
        // The count is lowered and the display brought up to date before the command runs, so the
        // screen shows the repeats still to come. No key is read; the previous command is
        // dispatched again.
        --command_repeat;
        player.redraw_flags |= redraw_state;
        apply_redraw_flags();
        blank_top_line();
        dispatch_command();
    } else {
        move_cursor_to_grid(player_row, player_col);
        // The flag is up only while a key is awaited and must be down again before the command
        // itself runs.
        awaiting_command = 1;
        read_next_command(0);
        awaiting_command = 0;
        dispatch_command();
    }
}

bool confirm_scoring_mode(const char* refusal, const char* warning, const char* consequence, const char* question,
                          uint16_t bit, const char* event) {
    // Any bit already set is enough, whichever mode or cheated death set it. A character who
    // accepted wizard mode is therefore not asked again for debug commands, and no second bit is
    // added.
    if (not_scoring_flags) return true;
    if (!allow_debug_opts) {
        show_message(refusal);
        return false;
    }
    show_message(warning);
    show_message(consequence);
    show_message(nullptr);
    // A no leaves not_scoring_flags untouched, so the question comes again next time.
    if (!ask_yes_no(question)) return false;
    not_scoring_flags |= bit;
    if (take_notes) log_play_event(event, 'W');
    return true;
}

} // namespace

void run_player_action() {
    if (!command_repeat) show_day_and_time();
    // Both checks stand outside the loop, so they run once per call and not again after each free
    // command.
    end_finished_rest();
    check_for_interrupting_key();

    do {
        carry_out_pending_work();
        move_cursor_to_grid(player_row, player_col);
        if (fresh_before) term_refresh();

        // The slot is emptied before the choice and again after it, since pending work as well as
        // the action itself may have filled it.
        shed_pack_overflow();
        // A listing stays marked as shown only for the command queued from it; any other command
        // starts with the mark cleared.
        if (!queued_command) item_list_shown = 0;
        energy_used = 0;

        choose_action();
        shed_pack_overflow();

        if (energy_used) {
            int cost = energy_used;
            // The cost varies around its normal value: a roll of 120 turns 100 into 120, and a
            // roll of 75 turns 50 into 37, the fraction being dropped. The loop below tests
            // energy_used and not the rolled cost, so the roll cannot make an action count as
            // free.
            if (ironman_velnokar) cost = cost * random_normal(100, 25) / 100;
            player.energy = static_cast<int16_t>(player.energy + cost);
            after_timed_action();
        }
    } while (action_goes_on() && energy_used == 0);
}

void shed_pack_overflow() {
    if (!pack_objects || pack_objects[pack_overflow_slot].kind == 0) return;
    // Applying the notices may rearrange the pack and empty the slot, which is why its kind is
    // tested a second time before anything is dropped.
    apply_notice_flags();
    object_record& object = pack_objects[pack_overflow_slot];
    if (object.kind != 0) {
        interrupt_player_activity(false);
        show_message("ザックからアイテムがあふれた！");
        char name[object_name_size];
        // The name is built while the stack still has its full quantity. Dropping comes next, and
        // only then is the stack taken from the slot, reported and pruned; the object is a
        // reference into the pack, so an earlier removal would spoil both message and drop.
        describe_object(name, &object, 0);
        show_message_fmt("%s(%c)を落とした。", name, 'x');
        drop_object_near_grid(&object, 0, player_row, player_col);
        adjust_pack_quantity(pack_overflow_slot, -255);
        report_pack_quantity(pack_overflow_slot);
        prune_empty_pack_slot(pack_overflow_slot);
    }
    carry_out_pending_work();
}

bool confirm_wizard_mode() {
    return confirm_scoring_mode("ウィザードモードは許可されていません。 ",
                                "ウィザードモードはデバッグと実験のためのモードです。 ",
                                "一度ウィザードモードに入るとスコアは記録されません。",
                                "本当にウィザードモードに入りたいのですか? ", not_scoring_wizard, "ウィザードモード");
}

bool confirm_debug_commands() {
    return confirm_scoring_mode("デバッグコマンドは許可されていません。 ",
                                "デバッグ・コマンドはデバッグと実験のためのコマンドです。 ",
                                "デバッグ・コマンドを使うとスコアは記録されません。",
                                "本当にデバッグ・コマンドを使いますか? ", not_scoring_debug, "デバッグモード");
}
