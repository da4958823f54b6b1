/*
 * Changes the character record directly for testing and writes a report of the option table's
 * bits. The editing and curing tools write into the shared player record first, then call
 * check_player_level or set update flags so that values derived from it follow. Learning kinds
 * touches only the kind table, and the report reads only the option table.
 */
#include "screens/debug_character.h"

#include <cstdio>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/object_spells.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/sound_requests.h"
#include "player/level_gain.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/side_panel.h"
#include "player/timed_states.h"
#include "screens/debug_commands.h"
#include "screens/option_table.h"
#include "screens/redraw_command.h"

namespace {

constexpr int stat_lowest = 3, stat_highest = 118;

// Values typed for gold and experience: never negative, within what the
// record holds.
int32_t typed_amount(long v) { return static_cast<int32_t>(v < 0 ? 0 : v > 99999999 ? 99999999 : v); }

} // namespace

void edit_character() {
    for (int s = 0; s < stat_count; ++s) {
        char prompt[40];
        format_into(prompt, sizeof prompt, "%s (3-118): ", stat_labels[s]);
        long v;
        // Each answer is stored before the next question, so a cancel here keeps the stats already
        // typed. Three bytes are enough for the highest value, 118.
        if (!ask_debug_number(prompt, player.stat_max[s], 3, &v)) return;
        if (v < stat_lowest) v = stat_lowest;
        if (v > stat_highest) v = stat_highest;
        player.stat_max[s] = player.stat_cur[s] = static_cast<int16_t>(v);
    }
    long v;
    if (!ask_debug_number("Gold: ", player.gold, 9, &v)) return;
    // Nine digits can be typed, so 999999999 is cut to 99999999 and -5 becomes 0.
    player.gold = typed_amount(v);
    if (!ask_debug_number("Experience: ", player.max_exp, 9, &v)) return;
    // Both values are set together so that no drained experience is left, and the level check must
    // follow because it works from the new figure.
    player.exp = player.max_exp = typed_amount(v);
    check_player_level();
}

void cure_everything() {
    uncurse_equipment(true);
    for (int s = 0; s < stat_count; ++s) {
        if (player.stat_cur[s] == player.stat_max[s]) continue;
        player.stat_cur[s] = player.stat_max[s];
        player.update_flags |= update_bonuses;
    }
    if (player.exp < player.max_exp) {
        show_message("生命力が戻ってきた気がする。");
        play_sound(sound_recover);
        player.exp = player.max_exp;
        check_player_level();
    }
    restore_vitals_and_end_ailments();
    change_slow_timer(0);
    change_food_amount(14999);
    redraw_all_terms();
}

void learn_object_kinds(int level) {
    for (int k = 1; k < kind_info_count; ++k)
        if (kind_info_array[k].level <= level) kind_info_array[k].aware = 1;
}

void write_option_bit_usage() {
    char path[1024];
    join_path(path, sizeof path, user_dir, "opt_info.txt");
    // An empty path counts as a failed open. Mode "a" keeps earlier reports in the file.
    std::FILE* file = path[0] ? std::fopen(path, "a") : nullptr;
    if (!file) {
        show_message_fmt("ファイル %s を開けませんでした。", path);
        return;
    }
    std::fprintf(file, "[Option bits usage on %s %d.%d.%d]\n\n", "Quorvelinth", 1, 0, 1);
    std::fputs("Set - Bit (Page) Option Name\n", file);
    std::fputs("------------------------------------------------\n", file);
    for (int word = 0; word < option_word_count; ++word) {
        for (int bit = 0; bit < 32; ++bit) {
            const option_entry* user = nullptr;
            // The table ends at the entry whose variable is null. The first option found on a bit
            // is the one reported, even if a later one shares it.
            for (const option_entry* o = option_table; o->variable; ++o)
                if (o->word == word && o->bit == bit) {
                    user = o;
                    break;
                }
            if (user) std::fprintf(file, "  %d -  %02d (%4d) %s\n", word, bit, user->page, user->name);
            else std::fprintf(file, "  %d -  %02d\n", word, bit);
        }
        std::fputs("\n", file);
    }
    // Buffered text may reach the disk only at the close, so success is reported only after fclose
    // has returned 0.
    const bool written = std::fclose(file) == 0;
    if (!written) {
        show_message_fmt("ファイル %s を開けませんでした。", path);
        return;
    }
    show_message_fmt("オプションbit使用状況をファイル %s に書き出しました。", path);
}
