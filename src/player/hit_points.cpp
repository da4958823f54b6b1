/*
 * Lowers and raises player.hp within its 16-bit field and asks for the redraw each change needs.
 * Damage passes through invulnerability, then wraith form, and what is left is subtracted; a
 * result below 0 goes on to the death sequence, a low one to the warning.
 */
#include "player/hit_points.h"

#include "foundation/files.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/screen_dump.h"
#include "world/disturbance.h"

namespace {

constexpr int last_words_size = 1024;

// The character dies of the cause: the flags the game's end looks at, the
// screen dump offer and the last words.
void die_of(const char* cause) {
    play_sound(sound_death);
    set_died_from(cause, player.timed_image != 0);
    winner_flag = 0;
    player.leaving = 1;
    dead_flag = 1;
    // Works off the redraw damage_player asked for before the screen dump is offered.
    apply_pending_screen_work();

    discard_pending_keys = 1;
    if (ask_yes_no("画面を保存しますか？")) save_screen_dump_command();
    discard_pending_keys = 1;
    player.skip_more_prompts = 0;

    char words[last_words_size] = "";
    // May be pointed at words below, so it has to be shown before this function returns.
    const char* message = "あなたは死にました。";
    if (last_words) {
        pick_random_jp_line("death_j.txt", words, sizeof words);
        if (prompt_text("断末魔の叫び: ", words, sizeof words - 1) && words[0]) message = words;
    }
    show_message(message);
    play_sound(sound_death);
}

} // namespace

int32_t damage_player(int32_t damage, const char* cause) {
    // A tenth of the maximum for each warning level: 200 hit points at level 3 warn below 60.
    const int32_t warning = player.max_hp * hitpoint_warning_level / 10;
    const int32_t old_hp = player.hp;
    if (dead_flag) return 0;
    interrupt_player_activity(true);

    bool barrier_broken = false;
    if (player.timed_invuln && damage < 9000) {
        if (1 + random_below(13) != 1) return 0;
        barrier_broken = true;
    }
    if (player.wraith_form) {
        // Whole division turns a blow of 2 into 0, which one time in ten still costs 1.
        damage /= 3;
        if (damage == 0 && 1 + random_below(10) == 1) damage = 1;
    }

    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    // Worked out wide and held to the field, so that a blow past 32767 kills
    // rather than wrapping round to a healthy character.
    const int64_t hp = int64_t{player.hp} - damage;
    player.hp = static_cast<int16_t>(hp < INT16_MIN ? INT16_MIN : hp > INT16_MAX ? INT16_MAX : hp);
    if (stop_more) player.skip_more_prompts = 0;
    if (barrier_broken) show_message("無敵のバリアを破って攻撃された！");

    // Exactly 0 hit points is still alive.
    if (player.hp < 0) {
        die_of(cause);
        show_message(nullptr);
    } else if (player.hp < warning) {
        // The bell rings just on crossing the line: with a warning at 60, falling from 70 to 50
        // rings, from 50 to 40 does not.
        if (alert_hitpoint && old_hp > warning) error_bell();
        play_sound(sound_hitpoint_warn);
        show_message("*** 警告:低ヒット・ポイント！ ***");
        discard_pending_keys = 1;
        show_message(nullptr);
    }
    // The damage after the reductions, not cut to the hit points that were left.
    return damage;
}

bool heal_player_hp(int32_t amount) {
    if (player.hp >= player.max_hp) return false;
    const int32_t hp = player.hp + amount;
    if (hp >= player.max_hp) {
        player.hp = player.max_hp;
        player.hp_frac = 0;
    } else {
        player.hp = static_cast<int16_t>(hp);
    }
    player.redraw_flags |= redraw_hit_points;
    player.window_flags |= window_character;
    // Chosen by the amount offered, not the points gained: 40 offered at 98 of 100 gives the
    // strongest message.
    show_message(amount < 5    ? "少し気分が良くなった。"
                 : amount < 15 ? "気分が良くなった。"
                 : amount < 35 ? "とても気分が良くなった。"
                               : "ひじょうに気分が良くなった。");
    play_sound(sound_recover);
    return true;
}
