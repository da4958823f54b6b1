/*
 * Takes one command code and runs the matching handler, after the arena has had its chance to
 * forbid it. A handler reports only that the code was known, not that the command succeeded, so
 * the hint for unknown keys appears just for codes without a case. Around this the dispatcher
 * keeps the count of recent messages, which must survive commands that cost no energy and say
 * nothing. The helpers for repeat counts and directions are meant to be called from within
 * commands, since a typed count takes effect only when one of them is reached.
 */
#include "game/command_dispatch.h"

#include "data/info_records.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "foundation/front_end_services.h"
#include "autopick/pickup_rule_editor.h"
#include "autopick/pickup_rules.h"
#include "effects/pet_upkeep.h"
#include "effects/spell_study.h"
#include "game/looking.h"
#include "game/magic_devices.h"
#include "game/missiles.h"
#include "game/travel.h"
#include "screens/information_commands.h"
#include "game/activation_command.h"
#include "game/door_commands.h"
#include "game/eating_and_reading.h"
#include "game/disarming.h"
#include "game/tunnelling.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/movement_commands.h"
#include "game/pack_commands.h"
#include "game/player_action.h"
#include "game/special_powers.h"
#include "game/symbol_query.h"
#include "game/targeting.h"
#include "objects/item_prompt.h"
#include "persist/character_save.h"
#include "persist/game_end.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/character_sheet.h"
#include "screens/debug_commands.h"
#include "screens/knowledge_menu.h"
#include "screens/macro_menu.h"
#include "screens/message_history.h"
#include "screens/option_menus.h"
#include "foundation/options.h"
#include "screens/redraw_command.h"
#include "screens/screen_dump.h"
#include "screens/text_viewer.h"
#include "screens/visual_menus.h"
#include "town/building_screen.h"
#include "town/quest_giver.h"
#include "town/store_screen.h"
#include "town/stores.h"
#include "world/disturbance.h"
#include "world/reduced_map.h"

namespace {

constexpr int16_t ctrl(char letter) { return static_cast<int16_t>(letter & 0x1F); }

// In the arena: magic (A) and missiles (B) are refused.
constexpr char arena_magic_commands[] = "AUamqruz";
constexpr char arena_missile_commands[] = "fv";

bool in_list(const char* list, int code) {
    // The scan stops at the terminator before comparing it, so code 0 is never found in a list.
    for (const char* p = list; *p; ++p)
        if (*p == code) return true;
    return false;
}

// The bell sounds even without a terminal; only the hint needs one.
void refuse_unknown() {
    play_sound(sound_bell);
    if (!current_term) return;
    // The row is cleared first, or the tail of a longer text would remain after the hint.
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, " '?' でヘルプが表示されます。");
}

bool refused_in_arena(int code) {
    if (!player.in_arena) return false;
    const char* refusal = in_list(arena_magic_commands, code)     ? "アリーナが魔法を吸収した！"
                          : in_list(arena_missile_commands, code) ? "アリーナでは真っ向勝負だ！"
                                                                  : nullptr;
    // Codes in neither list go on to their handlers, even in the arena.
    if (!refusal) return false;
    show_message(refusal);
    show_message(nullptr);
    // True makes the dispatcher skip the handler and the unknown-key hint alike.
    return true;
}

void toggle_wizard_mode() {
    // Leaving wizard mode needs no confirmation; entering it does, and a refusal leaves the mode
    // off.
    if (wizard_mode) {
        wizard_mode = 0;
        show_message("ウィザードモード解除。");
    } else if (confirm_wizard_mode()) {
        wizard_mode = 1;
        show_message("ウィザードモード突入。");
    }
    // Asked for in every case, even when the player declined and nothing changed.
    player.update_flags |= update_monsters;
    player.redraw_flags |= redraw_title;
}

void ask_to_reload_pickup_rules() {
    if (ask_yes_no("自動拾い設定ファイルをロードしますか? ")) load_pickup_rules(true);
}

void refuse_magic_in_anti_magic_field() {
    // Picks the word for prayer or magic in the message; with no magic record the word is magic.
    const bool prays = player_magic_ptr && player_magic_ptr->spell_type == 2;
    show_message_fmt("反魔法バリアが%sを邪魔した！", prays ? "祈り" : "魔法");
}

// The handler of the code; false when the code has none.
bool run_handler(int code, uint16_t remembered_messages) {
    switch (code) {
    // Enter, Escape and Space count as known codes that do nothing, which keeps them from ringing
    // the bell.
    case '\n':
    case '\r':
    case 27:
    case ' ':
        return true;
    // A control key arrives as the low five bits of its letter: 'I' is 73, and 73 & 31 is 9.
    case 9: // ^I
        flip_subwindow_pack_equipment();
        return true;
    case 6: // ^F
        level_feeling_command();
        return true;
    case '?':
        help_command();
        return true;
    case 'V':
        show_version_command();
        return true;
    case 15: // ^O
        travel_command();
        return true;
    case '*':
        target_command();
        return true;
    case 'l':
        look_command();
        return true;
    case 18: // ^R
        redraw_all_terms();
        return true;
    case 16: // ^P
        // The count is passed in because the dispatcher has already set the player's own copy to
        // zero.
        message_log_command(remembered_messages);
        return true;
    case 17: // ^Q
        show_quest_recall_screen();
        return true;
    case 20: // ^T
        tell_time_of_day();
        return true;
    case ':':
        write_note_command();
        return true;
    case '|':
    case '~':
        show_knowledge_menu();
        return true;
    case ']':
        toggle_movie_recording();
        return true;
    case ')':
        save_screen_dump_command();
        return true;
    case '(':
        load_screen_dump_command();
        return true;
    case 23: // ^W
        toggle_wizard_mode();
        return true;
    case 1: // ^A
        // A refused confirmation still returns true, as the code itself was recognised.
        if (confirm_debug_commands()) debug_command_dispatch();
        return true;
    case 19: // ^S
        save_game_command(false);
        return true;
    case 'Q':
        retire_or_suicide_command();
        return true;
    case 24: // ^X
    // This code isn't tied to a key letter; it shares the path of ^X.
    case command_save_and_quit:
        save_and_quit_command();
        return true;
    case '!':
        term_call_user_hook();
        return true;
    case '$':
        ask_to_reload_pickup_rules();
        return true;
    case '_':
        run_pickup_rule_editor();
        return true;
    case '"':
        pref_line_command();
        return true;
    case '%':
        visual_menu_command();
        return true;
    case '&':
        colour_menu_command();
        return true;
    case '=':
        options_menu_command();
        // Once the menu closes, the home is put in order and every terminal is drawn again, so
        // that changed options show at once.
        merge_and_sort_home();
        redraw_all_terms();
        return true;
    case '@':
        macro_menu_command();
        return true;
    case ',':
        // This key and 'g' pass opposite values: with always_pickup on, ',' passes true and 'g'
        // false, and with it off they swap.
        stay_command(always_pickup != 0);
        return true;
    case 'g':
        stay_command(always_pickup == 0);
        return true;
    case '-':
        // Differs from ';' only in the flag handed to the same walking command.
        walk_command(true);
        return true;
    case ';':
        walk_command(false);
        return true;
    case '.':
        run_command();
        return true;
    case '<':
        go_up_command();
        return true;
    case '>':
        go_down_command();
        return true;
    case 'A':
        activate_command();
        return true;
    case 'B':
        bash_command();
        return true;
    case 'C':
        character_sheet_command();
        return true;
    case 'E':
        eat_command();
        return true;
    case 'M':
        view_whole_map();
        return true;
    case 'R':
        rest_command();
        return true;
    case 'S':
        toggle_search_mode_command();
        return true;
    case 'a':
        aim_wand_command();
        return true;
    case 'c':
        close_command();
        return true;
    case 'f':
        fire_command();
        return true;
    case 'v':
        throw_command();
        return true;
    case 'j':
        spike_command();
        return true;
    case 'm':
        // The anti-magic state is tested here for casting alone; browsing and study go straight to
        // their commands.
        if (player.anti_magic) refuse_magic_in_anti_magic_field();
        else cast_spell_command();
        return true;
    case 'b':
        browse_book_command();
        return true;
    case 'G':
        study_spell_command();
        return true;
    case 'U':
        special_power_command();
        return true;
    case 'o':
        open_command();
        return true;
    case 'q':
        quaff_command();
        return true;
    case 'r':
        read_scroll_command();
        return true;
    case 's':
        search_command();
        return true;
    case 'u':
        // With use_command on, the generic command takes over one key per key set: 'u' in the
        // original set, 'z' in the roguelike one. The other key of the pair keeps its own class,
        // so in the original set 'z' still zaps rods.
        if (use_command && !rogue_like_commands) generic_use_command();
        else use_staff_command();
        return true;
    case 'z':
        if (use_command && rogue_like_commands) generic_use_command();
        else zap_rod_command();
        return true;
    // The codes for shops, buildings and quest entrances are named constants, yet they go through
    // the same arena check and message bookkeeping as typed keys.
    case command_enter_store:
        run_store_screen();
        return true;
    case command_enter_building:
        enter_building();
        return true;
    case command_enter_quest:
        query_quest_entrance();
        return true;
    case 'i':
        show_pack_command();
        return true;
    case 'e':
        show_worn_command();
        return true;
    case 'w':
        wear_wield_command();
        return true;
    case 't':
        remove_worn_command();
        return true;
    case 'd':
        drop_command();
        return true;
    case 'k':
        destroy_item_command();
        return true;
    case 'I':
        examine_item_command();
        return true;
    case '}':
        erase_inscription_command();
        return true;
    case '{':
        engrave_inscription_command();
        return true;
    case 'F':
        refuel_command();
        return true;
    case 'L':
        locate_map_command();
        return true;
    case '/':
        identify_symbol_command();
        return true;
    case 'p':
        pet_orders_command();
        return true;
    case 'T':
        tunnel_command();
        return true;
    case 'D':
        disarm_command();
        return true;
    case '+':
        alter_command();
        return true;
    default:
        // The one result that leads to the bell and the hint; a new command needs a case above
        // that returns true.
        return false;
    }
}

} // namespace

void apply_count_rule() {
    // Without a typed count a repeat already under way is left alone.
    if (!command_count_typed) return;
    // The run in progress is the first of the series, so a typed 5 leaves 4 repeats.
    command_repeat = static_cast<int16_t>(command_count_typed - 1);
    // Cleared so that the same count isn't applied again when the command is repeated.
    command_count_typed = 0;
    player.redraw_flags |= redraw_state;
}

// The count is applied before the question. When no direction is given, the player's activity is
// interrupted and false tells the caller to give up.
bool ask_command_direction(int* direction, bool allow_here) {
    apply_count_rule();
    if (ask_repeat_direction(direction, allow_here)) return true;
    interrupt_player_activity(false);
    return false;
}

void dispatch_command() {
    // Saved before the reset, for the message log handler and for the restoring step at the end.
    const uint16_t remembered = player.messages_since_command;
    player.messages_since_command = 0;
    // Has to come before command_code is read, so that the code dispatched is the one in force
    // after this call.
    repeat_last_command();

    const int code = command_code;
    // The order matters: a command the arena refused must neither run nor be reported as unknown.
    if (!refused_in_arena(code) && !run_handler(code, remembered)) {
        refuse_unknown();
    }

    // A command that took no energy and showed nothing gives the old count back. After 3 messages,
    // pressing Escape leaves the count at 3, so ^P still receives 3; a single new message would
    // keep the new count instead.
    if (energy_used == 0 && player.messages_since_command == 0) player.messages_since_command = remembered;
}
