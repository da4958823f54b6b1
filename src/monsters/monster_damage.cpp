/*
 * Takes hit points off a monster and settles what follows, either its death or a change in its
 * fear. damage_monster first applies pending updates, wakes the monster and works out what is
 * left; below zero it hands over to kill_monster, otherwise it stores the rest and lets
 * take_fright judge the wound. A kill updates the race's counts, then speech, bounty, sound and
 * message, and pays experience before the death is handled and the monster removed. Display
 * changes are mostly left as flags on the player record.
 */
#include "monsters/monster_damage.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "foundation/files.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "persist/play_record.h"
#include "player/experience.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

constexpr race_flag race_can_speak = race_flag_named("CAN_SPEAK");
constexpr race_flag race_drop_chosen = race_flag_named("DROP_CHOSEN");
constexpr race_flag race_no_fear = race_flag_named("NO_FEAR");
constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");

// Lines of the speech files are cut to this.
constexpr int spoken_line_size = 1024;

// Stops at 32767, so a long tally never wraps to a negative count.
void count_up(int16_t& counter) {
    if (counter < INT16_MAX) ++counter;
}

// Experience of a kill: the race's level times its experience, shared by the
// player's level (five times that in the town and the wilderness), with the
// remainder kept in 1/65536 of a point. Worked out wide.
void gain_kill_experience(const race_info& race) {
    const int64_t divisor = std::max<int64_t>(1, player.level) * (current_depth == 0 ? 5 : 1);
    const int64_t worth = std::max<int64_t>(0, int64_t{race.level} * race.exp);
    int64_t gain = worth / divisor;
    // The remainder is below the divisor, so its share is below 0x10000 and, with the stored
    // fraction, carries one point at most. A worth of 350 over a divisor of 20 gives 17 points and
    // 10 * 65536 / 20 = 32768, half a point.
    const int64_t fraction = (worth % divisor) * 0x10000 / divisor + player.exp_frac;
    if (fraction >= 0x10000) ++gain;
    player.exp_frac = static_cast<uint16_t>(fraction & 0xFFFF);
    add_player_exp(static_cast<int32_t>(std::min<int64_t>(gain, INT32_MAX)));
}

// A unique wanted for its crimes pays a bounty one time in ten.
void pay_bounty(const monster_record& monster, const race_info& race, const char* name) {
    if (!one_in(10)) return;
    char crime[spoken_line_size];
    if (pick_random_text_line("crime_j.txt", monster.race, crime, sizeof crime) != 0) return;
    // Level 30 with a roll of 5 pays (30 - 4 + 5) * 250 = 7750; the lowest levels would come out
    // at or below zero and are raised to 250.
    const int reward = std::clamp((race.level - 4 + static_cast<int>(random_below(10))) * 250, 250, 32000);
    show_message_fmt("%sの首には賞金がかかっていた。", name);
    show_message_fmt("%^sは%sの罪で指名手配されていた。", name, crime);
    show_message_fmt("$%d の報酬を受けとった。", reward);
    player.gold += reward;
    player.redraw_flags |= redraw_gold;
}

void log_unique_kill(const race_info& race, bool clone) {
    if (!take_notes || !record_unique) return;
    char note[monster_name_size + 16];
    copy_text_bounded(note, info_string(race_info_names, race.name), sizeof note);
    if (clone) append_text_bounded(note, "(クローン)", sizeof note);
    log_play_event(note, 'U');
}

// The name is taken first and the removal comes last, because the steps between still read the
// monster's record or use its index.
void kill_monster(int index, monster_record& monster, race_info& race, const char* note) {
    char name[monster_name_size];
    describe_monster_name(name, monster, 0);
    const bool unique = race_has(race, race_unique);
    const bool clone = (monster.status & status_clone) != 0;

    // A clone's death leaves the real unique's allowance alone.
    if (unique && !clone) race.max_alive = 0;
    // This race loses one place per death; the test keeps the count from going below zero.
    if (race_has(race, race_unique_7) && race.max_alive > 0) --race.max_alive;
    if (monster.visible || unique) {
        count_up(race.kills_this_life);
        count_up(race.kills_all_lives);
        player.window_flags |= window_monster_recall;
        player.recall_tracked_race = monster.race;
    }

    if (race_has(race, race_can_speak) && speak_unique) {
        char line[spoken_line_size];
        if (pick_random_text_line("mondeath_j.txt", monster.race, line, sizeof line) == 0)
            show_message_fmt("%^s %s", name, line);
    }
    if (unique && !clone && !race_has(race, race_friendly)) pay_bounty(monster, race, name);

    play_sound(clone || !unique                       ? sound_kill
               : race_has(race, race_drop_chosen)      ? sound_kill_king
                                                       : sound_kill_unique);
    if (note) show_message_fmt("%^s%s", name, note);
    else if (!monster.visible) show_message_fmt("%sを殺した。", name);
    else if (race_is_lifeless(race)) show_message_fmt("%sを倒した。", name);
    else show_message_fmt("%sを葬り去った。", name);

    gain_kill_experience(race);
    handle_monster_death(index, true);
    if (unique) log_unique_kill(race, clone);
    remove_monster_by_index(index);
}

}  // namespace

// Fear may be null, and is written only when fright ends or begins, so the caller must set its
// starting value.
void take_fright(monster_record& monster, const race_info& race, int damage, bool* fear, bool by_player) {
    if (monster.afraid && damage > 0) {
        // With fright at 5, a roll of 3 leaves 2, while 5 or more ends it. The same blow can then
        // frighten the monster afresh below.
        const int d = 1 + static_cast<int>(random_below(damage));
        if (d < monster.afraid) {
            monster.afraid = static_cast<uint8_t>(monster.afraid - d);
        } else {
            monster.afraid = 0;
            if (fear) *fear = false;
        }
    }
    if (monster.afraid || race_has(race, race_no_fear)) return;

    // A race of no hit points counts as at its last.
    const int64_t percent = int64_t{100} * monster.hit_points / std::max<int>(1, monster.max_hit_points);
    // Hit points are already reduced here, so this asks whether the blow took at least as much as
    // remains: 60 off 100 leaves 40 and counts.
    const bool crushing = damage >= monster.hit_points;
    bool frightened = false;
    // For the player's blows, 10% left gives one chance in ten, and 1% or less is certain.
    const int64_t low_wound_chance = by_player ? 11 - percent : percent;
    if (percent <= 10 && static_cast<int64_t>(random_below(10)) < low_wound_chance) frightened = true;
    else if (crushing && random_below(100) < 80) frightened = true;
    if (!frightened) return;
    if (fear) *fear = true;
    // At 5% left the base is 30, for a fright of 31 to 40; a crushing blow that leaves more than
    // 7% gives 21 to 30.
    const int64_t base = crushing && percent > 7 ? 20 : 55 - 5 * percent;
    monster.afraid = static_cast<uint8_t>(std::clamp<int64_t>(1 + random_below(10) + base, 0, UINT8_MAX));
}

// True means the monster died and was removed, so the caller must not go on using that index for
// it.
bool damage_monster(int index, int damage, bool* fear, const char* note) {
    if (!live_monster(index)) return false;
    apply_update_flags();
    apply_redraw_flags();
    apply_window_flags();
    // Looked up again after the pending work, so that no pointer is held across it.
    monster_record* monster = live_monster(index);
    race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return false;

    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
    monster->sleep = 0;
    if (race_has(*race, race_has_lite_1) || race_has(*race, race_has_lite_2))
        player.update_flags |= update_monster_light;

    // Wide, so that a huge blow kills rather than wrapping the hit points.
    const int64_t left = int64_t{monster->hit_points} - damage;
    // Exactly zero is still alive: 10 hit points survive a blow of 10 and fall to 11.
    if (left < 0) {
        kill_monster(index, *monster, *race, note);
        if (fear) *fear = false;
        return true;
    }
    monster->hit_points = static_cast<int16_t>(std::min<int64_t>(left, INT16_MAX));
    take_fright(*monster, *race, damage, fear, true);
    return false;
}

// Each call rolls anew, so one blow should ask once.
int damage_past_invulnerability(int damage) { return one_in(13) ? damage : 0; }
