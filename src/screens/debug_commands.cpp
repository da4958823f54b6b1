#include "screens/debug_commands.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "player/pending_work.h"
#include "player/player_record.h"

namespace {

// A hit die of 0 (only a damaged save could hold one) can never land within
// the bounds; after this many tables the last one stands.
constexpr int hit_dice_table_tries = 10000;

} // namespace

int roll_hit_dice_table(bool redraw) {
    const int h = player.hit_die;
    const int expected = 27 * h + 26; // the mean of the last entry
    const int low = expected * 95 / 100, high = expected * 105 / 100;
    for (int tries = 0; tries < hit_dice_table_tries; ++tries) {
        int total = h + roll_dice(3, h);
        player_hp_table[0] = static_cast<uint16_t>(total);
        for (int i = 1; i < player_hp_table_size; ++i) {
            total += roll_dice(1, h);
            player_hp_table[i] = static_cast<uint16_t>(total);
        }
        if (total >= low && total <= high) break;
    }
    if (redraw) {
        player.update_flags |= update_hit_points;
        player.redraw_flags |= redraw_hit_points;
        player.window_flags |= window_character;
        apply_pending_screen_work();
    }
    return player_hp_table[player_hp_table_size - 1];
}

int wish_for_object(int, bool) { return 23; }

void kind_plain_name(char* buffer, int size, int kind) {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    if (!kind_info_array || kind < 0 || kind >= kind_info_count) return;
    const char* name = info_string(kind_info_names, kind_info_array[kind].name);
    while (*name == ' ' || *name == '&') ++name;
    int length = 0;
    for (const char* p = name; *p;) {
        const int n = is_sjis_lead(static_cast<uint8_t>(*p)) && p[1] ? 2 : 1;
        if (n == 1 && *p == '~') {
            ++p;
            continue;
        }
        if (length + n > size - 1) break;
        for (int i = 0; i < n; ++i) buffer[length++] = *p++;
    }
    buffer[length] = '\0';
}
