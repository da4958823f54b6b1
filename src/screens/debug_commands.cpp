/*
 * Reads one key and runs the testing tool bound to it. Larger tools come from the neighbouring
 * debug screens and the effects code, while small ones that check a count or wrap a single call
 * are written here. The number typed before the command travels in the shared command_count_typed,
 * which the tools read or overwrite instead of taking it from the key. The number prompt, the
 * hit-point roll and the plain kind name are also offered to other code.
 */
#include "screens/debug_commands.h"

#include <cstdlib>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/detection.h"
#include "effects/mass_effects.h"
#include "effects/object_spells.h"
#include "effects/self_knowledge.h"
#include "effects/teleportation.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "game/targeting.h"
#include "objects/fixed_artifacts.h"
#include "objects/object_placement.h"
#include "player/experience.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/debug_character.h"
#include "screens/debug_level.h"
#include "screens/debug_objects.h"
#include "screens/debug_wish.h"
#include "screens/redraw_command.h"
#include "screens/spoilers.h"
#include "screens/text_viewer.h"
#include "world/level_state.h"
#include "world/map_reveal.h"

namespace {

// The count typed before the command, at least 1.
int count_at_least_one() {
    // The raised count is written back to the shared variable, so later readers of it see 1 as
    // well.
    if (command_count_typed <= 0) command_count_typed = 1;
    return command_count_typed;
}

void place_counted_artifact() {
    const int a = command_count_typed;
    // The index must be checked against the limit before the table is read. An entry whose name is
    // 0 is treated as an unused slot.
    if (a <= 0 || a >= artifact_limit() || artifact_info_array[a].name == 0) {
        show_message_fmt("There is no artifact %d.", a);
        return;
    }
    place_fixed_artifact(a, player_row, player_col);
    show_message("Allocated.");
}

void change_feature_to_count() {
    const int f = command_count_typed;
    if (f <= 0) return;
    // A grid stores its feature in one byte, so a code above 255 is refused even if the table were
    // longer.
    if (f >= feature_info_count || f > 255) {
        show_message_fmt("There is no feature %d.", f);
        return;
    }
    change_nearby_feature(f);
}

void summon_counted_race(bool pet) {
    const int race = command_count_typed;
    const bool done = pet ? summon_named_pet(race) : summon_named_monster(race);
    if (!done) show_message_fmt("There is no monster race %d.", race);
}

void show_wizard_help() {
    push_screen();
    view_text_file("jwizard.txt", nullptr, 0, 0);
    pop_screen();
}

void shed_one_mutation() {
    if (!player.mutations) return;
    // Each try draws twenty times, so a held mutation goes within a few; a
    // bit no mutation stands for (a damaged save) must not hold the loop.
    for (int tries = 0; tries < 1000 && !shed_mutation(); ++tries) {
    }
}

void add_counted_experience() {
    // Without a count the gain is one more than the present experience: at 500 points 501 are
    // added. The extra 1 keeps the gain above zero for a character with no experience.
    if (command_count_typed) add_player_exp(command_count_typed);
    else add_player_exp(player.exp + 1);
}

void run_debug_command(int key) {
    switch (key) {
    case '"': spoiler_menu(); break;
    case '?': show_wizard_help(); break;
    case 'A': show_message_fmt("Your alignment is %d.", static_cast<int>(player.alignment)); break;
    case 'a': cure_everything(); break;
    case 'b':
        // The target must lie inside the outer ring of the level, so a grid on the border or
        // outside it does nothing.
        if (target_index && target_row > 0 && target_row < level_height - 1 && target_column > 0 &&
            target_column < level_width - 1)
            move_player_near_grid(target_row, target_column);
        break;
    case 'C': place_counted_artifact(); break;
    case 'c': create_object_by_choice(); break;
    case 'D': teleport_to_chosen_grid(); break;
    case 'd': sense_everything_nearby(255); break;
    case 'e':
        // The editor can stop halfway with some values changed, so the redraw follows whether or
        // not it was cancelled.
        edit_character();
        redraw_all_terms();
        break;
    case 'F': change_feature_to_count(); break;
    case 'f': full_identify_prompt(); break;
    case 'g': drop_fine_objects_near(player_row, player_col, count_at_least_one(), false, true); break;
    case 'H': place_horde_nearby(); break;
    case 'h': roll_hit_dice_table(true); break;
    case 'i': identify_prompt(); break;
    case 'j': jump_to_level(); break;
    case 'k': list_character_knowledge(); break;
    case 'L': shed_one_mutation(); break;
    case 'l': learn_object_kinds(command_count_typed); break;
    case 'M': acquire_mutation(command_count_typed); break;
    case 'm': reveal_map_around_player(255); break;
    case 'N': summon_counted_race(true); break;
    case 'n': summon_counted_race(false); break;
    case 'O': write_option_bit_usage(); break;
    case 'o': play_with_object(); break;
    case 'p': random_teleport_player(10); break;
    case 's': summon_random_monsters(count_at_least_one()); break;
    case 't': random_teleport_player(100); break;
    case 'u': light_whole_level(); break;
    case 'v': drop_fine_objects_near(player_row, player_col, count_at_least_one(), true, true); break;
    case 'W': wish_for_object(-1, false); break;
    case 'w': reveal_whole_level(0, false); break;
    case 'x': add_counted_experience(); break;
    case 'Z': remove_all_monsters(); break;
    case 'z': remove_nearby_monsters(); break;
    case '_':
        show_message("Oops.");
        probe_monsters_in_view();
        break;
    case '\r': case '\n': case 27: case ' ': break;
    default: show_message("That is not a valid debug command."); break;
    }
}

// A hit die of 0 (only a damaged save could hold one) can never land within
// the bounds; after this many tables the last one stands.
constexpr int hit_dice_table_tries = 10000;

} // namespace

int roll_hit_dice_table(bool redraw) {
    const int h = player.hit_die;
    // Level 1 gives h plus three rolls and the 49 later entries one roll each, so 52 rolls
    // averaging (h + 1) / 2 come to 27h + 26. A hit die of 10 gives 296, and totals from 281 to
    // 310 are accepted.
    const int expected = 27 * h + 26; // the mean of the last entry
    const int low = expected * 95 / 100, high = expected * 105 / 100;
    for (int tries = 0; tries < hit_dice_table_tries; ++tries) {
        int total = h + roll_dice(3, h);
        // The table is cumulative: each entry holds the whole total up to that level, and a
        // rejected attempt is simply overwritten by the next.
        player_hp_table[0] = static_cast<uint16_t>(total);
        for (int i = 1; i < player_hp_table_size; ++i) {
            total += roll_dice(1, h);
            player_hp_table[i] = static_cast<uint16_t>(total);
        }
        if (total >= low && total <= high) break;
    }
    // Without redraw only the table changes, and the caller has to bring the maximum hit points up
    // to date.
    if (redraw) {
        player.update_flags |= update_hit_points;
        player.redraw_flags |= redraw_hit_points;
        player.window_flags |= window_character;
        apply_pending_screen_work();
    }
    return player_hp_table[player_hp_table_size - 1];
}

void debug_command_dispatch() {
    show_message(nullptr);
    if (current_term) term_put_string_at(0, 0, -1, colour_white, "Debug Command: ");
    const int key = wait_key();
    // The prompt is erased before the command runs, so that row 0 is free for the command's own
    // messages and questions.
    if (current_term) term_erase_cells(0, 0, 255);
    run_debug_command(key);
}

bool ask_debug_number(const char* prompt, long current, int length, long* out) {
    char text[24];
    format_into(text, sizeof text, "%ld", current);
    // The cap of 20 bytes keeps the answer and its terminator within text. A cancel leaves *out
    // untouched, while an answer that does not start with a number gives 0.
    if (!prompt_text(prompt, text, length < 20 ? length : 20)) return false;
    *out = std::strtol(text, nullptr, 10);
    return true;
}

void kind_plain_name(char* buffer, int size, int kind) {
    if (!buffer || size <= 0) return;
    // The buffer is emptied before the kind is checked, so a caller gets an empty string for a bad
    // kind, not old contents.
    buffer[0] = '\0';
    if (!kind_info_array || kind < 0 || kind >= kind_info_count) return;
    const char* name = info_string(kind_info_names, kind_info_array[kind].name);
    while (*name == ' ' || *name == '&') ++name;
    int length = 0;
    for (const char* p = name; *p;) {
        // A lead byte directly before the terminator counts as a single byte; taking it as a pair
        // would carry p past the end of the name.
        const int n = is_sjis_lead(static_cast<uint8_t>(*p)) && p[1] ? 2 : 1;
        // The second byte of a Shift_JIS pair can have the value of "~", so only a single byte is
        // dropped here.
        if (n == 1 && *p == '~') {
            ++p;
            continue;
        }
        // One byte stays free for the terminator and a pair is never split: with size 4, a second
        // two-byte character would need 4 bytes where 3 are free, so copying stops.
        if (length + n > size - 1) break;
        for (int i = 0; i < n; ++i) buffer[length++] = *p++;
    }
    buffer[length] = '\0';
}
