/*
 * Turns the sight of a horror into a ladder of saving throws, each a fresh roll against one power
 * worked out at the start. The first throw decides whether it is only a bad dream; after it, the
 * first failed throw fixes the fate and ends the matter, and passing them all leads to a lasting
 * mutation. A hallucinating player leaves the ladder early and at worst hallucinates longer. The
 * race table must be loaded before the power is asked for.
 */
#include "town/nightmares.h"

#include <algorithm>
#include <iterator>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "monsters/race_flags.h"
#include "player/amnesia.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"

namespace {

constexpr race_flag race_eldritch_horror = race_flag_named("ELDRITCH_HORROR");
constexpr race_flag race_friends = race_flag_named("FRIENDS");

constexpr const char* horror_words[] = {
    "忌まわしい", "底知れぬ",   "ぞっとする",   "破滅的な",   "冒涜的な", "いやな",     "恐ろしい",
    "不潔な",     "容赦のない", "おぞましい",   "地獄の",     "身の毛もよだつ", "地獄の", "忌まわしい",
    "悪夢のような", "嫌悪を感じる", "罰当たりな", "恐い",     "不浄な",   "言うもおぞましい",
};
constexpr const char* funny_words[] = {
    "間抜けな",   "滑稽な",     "ばからしい",   "無味乾燥な",   "馬鹿げた", "笑える",
    "ばかばかしい", "ぶっとんだ", "いかした",   "ポストモダンな", "ファンタスティックな",
    "ダダイズム的な", "キュビズム的な", "宇宙的な", "卓越した", "理解不能な", "ものすごい",
    "驚くべき",   "信じられない", "カオティックな", "野性的な", "非常識な",
};
constexpr const char* funny_exclamations[] = {"最高だぜ！", "うひょー！", "いかすぜ！", "すんばらしい！", "ぶっとびー！"};

int roll(int n) { return static_cast<int>(random_below(n)); }

// Adds 4 to 7 turns to the confusion still running rather than replacing it.
void add_confusion() {
    if (!player.resist_confusion) change_confused_timer(player.timed_confused + 4 + roll(4));
}
void add_hallucination() {
    if (!player.resist_chaos) change_hallucination_timer(player.timed_image + 150 + roll(250));
}

// A drain of the stat repeated while a roll is not below the saving skill;
// a sustained stat only tells so and the drains go on.
void drain_while_unsaved(int stat) {
    // The body runs before the first roll, so at least one drain is certain. With a saving skill
    // of 60, each further drain has a 40% chance.
    do {
        drain_stat_with_message(stat);
    } while (roll(100) >= player.skill_save);
}

bool has_mutation(uint32_t bit) { return (player.mutations & bit) != 0; }

// Madness for good: one mental mutation the mind lacks, unless it has all.
void gain_lasting_madness() {
    // A resistance counts as having the mutation, since the matching case below refuses it too.
    // These tests must agree with the cases, or the loop could run with nothing left to gain.
    const bool coward = has_mutation(mutation_cowardice) || player.resist_fear;
    const bool seer = has_mutation(mutation_hallucination) || player.resist_chaos;
    if (has_mutation(mutation_moronic) && has_mutation(mutation_berserk_fits) && coward && seer) return;
    // A case that finds its mutation already held leaves gained false, and the roll is repeated.
    for (bool gained = false; !gained;) {
        switch (roll(4)) {
        case 0:
            if (has_mutation(mutation_moronic)) break;
            show_message("あなたは完璧な馬鹿になった！");
            // The opposite mutation is cleared first, so the two are not held together.
            if (has_mutation(mutation_hyper_intellect)) {
                show_message("あなたの脳は生体コンピュータではなくなった。");
                player.mutations &= ~mutation_hyper_intellect;
            }
            player.mutations |= mutation_moronic;
            gained = true;
            break;
        case 1:
            if (has_mutation(mutation_cowardice) || player.resist_fear) break;
            show_message("あなたはパラノイアになった！");
            if (has_mutation(mutation_fearless)) {
                show_message("あなたはもう恐れ知らずではなくなった。");
                player.mutations &= ~mutation_fearless;
            }
            player.mutations |= mutation_cowardice;
            gained = true;
            break;
        case 2:
            if (has_mutation(mutation_hallucination) || player.resist_chaos) break;
            show_message("幻覚をひき起こす精神錯乱に陥った！");
            player.mutations |= mutation_hallucination;
            gained = true;
            break;
        default:
            if (has_mutation(mutation_berserk_fits)) break;
            show_message("激烈な感情の発作におそわれるようになった！");
            player.mutations |= mutation_berserk_fits;
            gained = true;
            break;
        }
    }
    recompute_mutation_heal_percent();
    player.update_flags |= update_bonuses;
    apply_pending_screen_work();
}

} // namespace

const char* random_horror_word() { return horror_words[random_below(std::size(horror_words))]; }
const char* random_funny_word() { return funny_words[random_below(std::size(funny_words))]; }

bool saves_against_horror(int power) {
    // A power of 0 or less never reaches the division and counts as a failed throw. With skill 60,
    // power 120 gives 50, a 50% chance; power 40 gives 150, which no roll can miss.
    return power > 0 && roll(100) < player.skill_save * 100 / power;
}

bool nightmare_monster_filter(int race) {
    if (race <= 0 || race >= race_info_count) return false;
    const race_info& r = race_info_array[race];
    // The comparison is strict: a horror of exactly the player's level is left out.
    return race_has(r, race_eldritch_horror) && r.level > player.level;
}

int nightmare_power(int race) {
    const race_info& r = race_info_array[race];
    int power = r.level + 10;
    // The unique test comes first, so a unique that also has the friends flag is doubled, not
    // halved. At level 30 the base is 40: 80 for a unique, 20 for a group race.
    if (race_has(r, race_unique)) power *= 2;
    else if (race_has(r, race_friends)) power /= 2;
    return power;
}

void suffer_nightmare(int race) {
    // This check has to come before nightmare_power, which reads the table without a test of its
    // own.
    if (race <= 0 || race >= race_info_count || !race_info_array) return;
    race_info& r = race_info_array[race];
    const char* name = race_info_names + r.name;
    const int power = nightmare_power(race);

    if (saves_against_horror(power)) {
        show_message_fmt("夢の中で%sに追いかけられた。", name);
        return;
    }
    if (player.timed_image) {
        show_message_fmt("%s%sの顔を見てしまった！", random_funny_word(), name);
        if (one_in(3)) {
            show_message(funny_exclamations[random_below(std::size(funny_exclamations))]);
            // Adds 1 up to the race's level; level 0 skips the roll and adds 1. The sum is capped
            // before it is narrowed to 16 bits.
            const int more = 1 + (r.level > 0 ? roll(r.level) : 0);
            player.timed_image = static_cast<int16_t>(std::min(player.timed_image + more, timed_state_max));
        }
        return;
    }
    show_message_fmt("%s%sの顔を見てしまった！", random_horror_word(), name);
    learn_race_flag(r, race_eldritch_horror);

    if (!saves_against_horror(power)) {
        add_confusion();
        if (one_in(3)) add_hallucination();
        return;
    }
    if (!saves_against_horror(power)) {
        drain_stat_with_message(stat_int);
        drain_stat_with_message(stat_wis);
        return;
    }
    if (!saves_against_horror(power)) {
        add_confusion();
        // Free action spares only the paralysis; the drains below still follow.
        if (!player.free_action) change_paralysis_timer(player.timed_paralyzed + 4 + roll(4));
        drain_while_unsaved(stat_int);
        drain_while_unsaved(stat_wis);
        add_hallucination();
        return;
    }
    if (!saves_against_horror(power)) {
        // Both results are stored before they are tested, because a direct || would skip wisdom
        // once intelligence was lowered.
        const bool lowered_int = lower_stat_value(stat_int, 10, true);
        const bool lowered_wis = lower_stat_value(stat_wis, 10, true);
        if (lowered_int || lowered_wis) show_message("以前より正気でなくなった気がする。");
        return;
    }
    if (!saves_against_horror(power)) {
        if (forget_map_and_lore()) show_message("あまりの恐怖に全てのことを忘れてしまった！");
        return;
    }
    gain_lasting_madness();
}
