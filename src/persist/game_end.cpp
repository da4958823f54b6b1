#include "persist/game_end.h"

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/term.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

void show_death() {
    term_clear_screen();
    char line[160];
    term_put_string_at(10, 4, -1, colour_white, "あなたは死にました。");
    format_into(line, sizeof line, "%s (レベル %d)", player_name, static_cast<int>(player.level));
    term_put_string_at(12, 6, -1, colour_white, line);
    format_into(line, sizeof line, "死因: %s", died_from);
    term_put_string_at(12, 7, -1, colour_white, line);
    if (current_depth > 0)
        format_into(line, sizeof line, "場所: 地下 %d 階", static_cast<int>(current_depth));
    else
        format_into(line, sizeof line, "場所: 地上");
    term_put_string_at(12, 8, -1, colour_white, line);
    format_into(line, sizeof line, "経験値: %ld", static_cast<long>(player.exp));
    term_put_string_at(12, 9, -1, colour_white, line);
    prompt_any_key();
}

} // namespace

void finish_game() {
    apply_pending_screen_work();
    show_message(nullptr);
    discard_pending_keys = 1;
    screen_borrowed = 1;
    if (dead_flag) {
        show_death();
        return;
    }
    show_message("セーブは、まだ作られていないので、このキャラクターは残りません。");
    show_message(nullptr);
}
