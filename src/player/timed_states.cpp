/*
 * Changes the player's timed states and the graded amounts of stun, cuts and food. On/off states
 * share one routine driven by a table row that names the counter, messages, sounds and
 * pending-work bits; graded amounts are turned into grades, and a message follows only when the
 * grade moves. Both paths clamp the new value, store it, and, on a real change, interrupt the
 * player, queue flags and carry out the pending work at once. The value must be stored before that
 * work runs, since the work is meant to reflect the new state. The returned bool reports a change
 * of state or grade, not a change of the number.
 */
#include "player/timed_states.h"

#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "player/pending_work.h"
#include "player/player_stats.h"
#include "world/disturbance.h"

namespace {

// Blindness and hallucination change what is seen of the map and the monsters.
constexpr uint32_t sight_updates = update_forget_view | update_forget_light | update_view | update_light |
                                   update_monster_light | update_monsters;
// Blindness, hallucination and invulnerability have these map windows redrawn when they start or
// end.
constexpr uint32_t map_windows = window_overhead | window_dungeon;

// Takes 32 bits so that a caller's sum beyond the counter's 16-bit range is cut to the limit
// before it is narrowed.
int clamp_value(int32_t value, int high) { return value < 0 ? 0 : value > high ? high : value; }

void tell(const char* message, int sound) {
    // A null message or a sound of 0 means that part is left out, which lets table rows stay
    // silent.
    if (message) show_message(message);
    if (sound) play_sound(sound);
}

void interrupt_if_wanted() {
    // Interruption depends on the player's option; the state change itself goes ahead either way.
    if (disturb_state) interrupt_player_activity(false);
}

// A graded amount's change: the message of the new grade, or of the new lower
// grade. Returns whether the grade changed.
bool tell_grade_change(int old_grade, int new_grade, const char* const* worse, int worse_sound,
                       const char* const* better, const int* better_sounds) {
    // Only the grade reached is announced, so a jump over several grades gives one message. Entry
    // 0 of the worsening messages is never read, because a rise ends at grade 1 or above.
    if (new_grade > old_grade) {
        tell(worse[new_grade], worse_sound);
        return true;
    }
    if (new_grade < old_grade) {
        // A null entry makes the drop silent, sound included, yet it still counts as a change, so
        // the caller redraws the field.
        if (better[new_grade]) tell(better[new_grade], better_sounds[new_grade]);
        return true;
    }
    return false;
}

// A head blow or a wound lowers a stat for good unless it is sustained.
void injure_stat(int stat) {
    // Listed in the order of the stat numbers, since the stat indexes it directly.
    const uint8_t sustains[stat_count] = {player.sustain_str, player.sustain_int, player.sustain_wis,
                                          player.sustain_dex, player.sustain_con, player.sustain_chr};
    if (sustains[stat]) return;
    // Outside the nightmare option the loss is never permanent; with it, one loss in 13 is. The
    // option is tested first, so no random number is drawn without it.
    const bool permanent = ironman_nightmare && 1 + random_below(13) == 1;
    // If the stat could not be lowered, neither the message nor the sound follows.
    if (!lower_stat_value(stat, 10, permanent)) return;
    show_message_fmt("ひどく%sなった気がする。", stat_loss_words[stat]);
    play_sound(sound_drain_stat);
}

// Two chances, either of which is enough: one growing with the amount, and a flat 1 in 16. An
// amount of 101 passes the first roll for 1 to 100, which is 10%, and together with the second
// comes to about 15.6%. An amount of 1 can never pass the first roll and has only the flat chance.
bool serious_harm(int amount) { return 1 + static_cast<int>(random_below(1000)) < amount || 1 + random_below(16) == 1; }

// The end of a graded amount's change: stored, and on a change the player is
// interrupted and the work queued and carried out.
bool finish_graded_change(int16_t& counter, int value, bool changed, uint32_t redraw) {
    // Stored even when the grade stays the same, so that small changes add up to the next grade.
    counter = static_cast<int16_t>(value);
    if (!changed) return false;
    interrupt_if_wanted();
    // Bonuses are recalculated for every grade change, be it stun, cuts or food.
    player.update_flags |= update_bonuses;
    player.redraw_flags |= redraw;
    apply_pending_screen_work();
    return true;
}

} // namespace

// counter; start message, sound; end message, sound; update, redraw, window
// bits of a change; redraw bits of every call.
const timed_state_row timed_state_rows[timed_state_count] = {
    {&player_record::timed_blind, "目が見えなくなってしまった！", sound_blind, "やっと目が見えるようになった！",
     sound_recover, sight_updates, redraw_map_area, map_windows, redraw_timed_states},
    {&player_record::timed_confused, "あなたは混乱した！", sound_confused, "やっと混乱がおさまった。",
     sound_recover, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_poisoned, "毒に侵されてしまった！", sound_poisoned, "やっと毒の痛みがなくなった。",
     sound_recover, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_afraid, "何もかも恐くなってきた！", sound_afraid, "やっと恐怖を振り払った。",
     sound_recover, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_paralyzed, "体が麻痺してしまった！", sound_paralyzed, "やっと動けるようになった。",
     sound_recover, 0, redraw_state, 0, redraw_timed_states},
    {&player_record::timed_image, "ワーオ！何もかも虹色に見える！", sound_drugged,
     "やっとはっきりと物が見えるようになった。", sound_recover, update_monsters, redraw_map_area, map_windows,
     redraw_timed_states},
    {&player_record::timed_fast, "素早く動けるようになった！", sound_speed, "動きの素早さがなくなったようだ。", 0,
     update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_slow, "体の動きが遅くなってしまった！", sound_slow, "動きの遅さがなくなったようだ。",
     sound_recover, update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_stoneskin, "肌が石になった。", sound_shield, "肌が元に戻った。", 0, update_bonuses, 0,
     0, redraw_timed_states},
    {&player_record::timed_magic_resist, "魔法の防御力が増したような気がする。", 0, "魔法の防御力が元に戻った。",
     0, update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_resist_all, "あらゆることに対して耐性がついた気がする！", 0,
     "あらゆることに対する耐性が薄れた気がする。", 0, update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_blessed, "高潔な気分になった！", sound_blessed, "高潔な気分が消え失せた。", 0,
     update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_hero, "ヒーローになった気がする！", sound_hero, "ヒーローの気分が消え失せた。", 0,
     update_bonuses | update_hit_points, 0, 0, redraw_timed_states},
    {&player_record::timed_berserk, "殺戮マシーンになった気がする！", sound_hero, "野蛮な気持ちが消え失せた。", 0,
     update_bonuses | update_hit_points, 0, 0, redraw_timed_states},
    {&player_record::timed_prot_evil, "邪悪なる存在から守られているような感じがする！", sound_prot_evil,
     "邪悪なる存在から守られている感じがなくなった。", 0, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_wraith_form, nullptr, 0, nullptr, 0, update_bonuses, 0, 0, 0},
    {&player_record::timed_invuln, "無敵だ！", sound_invuln, "無敵ではなくなった。", 0,
     update_monsters | update_bonuses, redraw_map_area, map_windows, redraw_timed_states},
    {&player_record::timed_telepathy, "意識が広がった気がする！", 0, "意識は元に戻った。", 0,
     update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_see_invisible, "目が非常に敏感になった気がする！", sound_see_invis,
     "目の敏感さがなくなったようだ。", 0, update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_infravision, "目がランランと輝き始めた！", sound_infrared, "目の輝きがなくなった。", 0,
     update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_clear_sight, "視界が良好になった！", 0, "視界が暗くなった気がする。", 0,
     update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_strength_boost, "力が強くなった気がする！", 0, "力が弱くなった気がする。", 0,
     update_bonuses | update_hit_points, 0, 0, redraw_timed_states},
    {&player_record::timed_regen, "回復力が増した！", 0, "素早く回復する感じがなくなった。", 0,
     update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_weapon_glow, "あなたの武器が輝いた！", 0, "武器の輝きがなくなった。", 0,
     update_bonuses | update_monsters, 0, 0, redraw_timed_states},
    {&player_record::timed_fire_aura, "体が炎のオーラで覆われた。", 0, "炎のオーラが消えた。", 0, update_bonuses, 0,
     0, redraw_timed_states},
    {&player_record::timed_elec_aura, "体が電撃のオーラで覆われた。", 0, "電撃のオーラが消えた。", 0,
     update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_cold_aura, "体が冷気のオーラで覆われた。", 0, "冷気のオーラが消えた。", 0,
     update_bonuses, 0, 0, redraw_timed_states},
    {&player_record::timed_oppose_acid, "酸への耐性がついた気がする！", sound_res_acid,
     "酸への耐性が薄れた気がする。", 0, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_oppose_elec, "電撃への耐性がついた気がする！", sound_res_elec,
     "電撃への耐性が薄れた気がする。", 0, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_oppose_fire, "火への耐性がついた気がする！", sound_res_fire,
     "火への耐性が薄れた気がする。", 0, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_oppose_cold, "冷気への耐性がついた気がする！", sound_res_cold,
     "冷気への耐性が薄れた気がする。", 0, 0, 0, 0, redraw_timed_states},
    {&player_record::timed_oppose_pois, "毒への耐性がついた気がする！", sound_res_pois,
     "毒への耐性が薄れた気がする。", 0, 0, 0, 0, redraw_timed_states},
};

bool change_timed_state(timed_state state, int32_t value) {
    if (state < 0 || state >= timed_state_count) return false;
    // The state number is the row index, so the order of the table must match the order of the
    // enumeration. A new state needs its row at the same place.
    const timed_state_row& row = timed_state_rows[state];
    // The row holds a pointer to a member, so this reference reads and writes the field in the
    // player record itself.
    int16_t& counter = player.*row.counter;
    const int v = clamp_value(value, timed_state_max);

    bool changed = false;
    // Only crossing between zero and non-zero counts. Going from 20 to 5 or from 5 to 20 is silent
    // and returns false, as does setting 0 when the state is already off.
    if (v == 0 && counter > 0) {
        tell(row.end_message, row.end_sound);
        changed = true;
    } else if (v > 0 && counter == 0) {
        tell(row.start_message, row.start_sound);
        changed = true;
    }
    // Requested even without a change, but only queued: when the state neither starts nor ends,
    // the redraw waits for the next run of the pending work.
    player.redraw_flags |= row.redraw_always;
    // Must precede the pending work below, which would otherwise recalculate and redraw from the
    // old counter.
    counter = static_cast<int16_t>(v);
    if (!changed) return false;

    interrupt_if_wanted();
    player.update_flags |= row.update_bits;
    player.redraw_flags |= row.redraw_bits;
    player.window_flags |= row.window_bits;
    apply_pending_screen_work();
    return true;
}

// This and the similar wrappers below take the new value of the counter, not an amount to add; a
// caller extending a state passes the current value plus the extra turns. A value of 0 or less
// ends the state.
bool change_blind_timer(int32_t value) { return change_timed_state(timed_state_blind, value); }
bool change_confused_timer(int32_t value) { return change_timed_state(timed_state_confused, value); }
bool change_poison_timer(int32_t value) { return change_timed_state(timed_state_poisoned, value); }
bool change_fear_timer(int32_t value) { return change_timed_state(timed_state_afraid, value); }
// Starting or ending paralysis also redraws the panel's state field, unlike the other ailments
// here.
bool change_paralysis_timer(int32_t value) { return change_timed_state(timed_state_paralyzed, value); }
bool change_hallucination_timer(int32_t value) { return change_timed_state(timed_state_hallucination, value); }
// Haste and slowness have separate counters, and setting one does not touch the other.
bool change_haste_timer(int32_t value) { return change_timed_state(timed_state_fast, value); }
bool change_slow_timer(int32_t value) { return change_timed_state(timed_state_slow, value); }
bool change_stoneskin_timer(int32_t value) { return change_timed_state(timed_state_stoneskin, value); }
bool change_magic_resist_timer(int32_t value) { return change_timed_state(timed_state_magic_resist, value); }
bool change_resist_all_timer(int32_t value) { return change_timed_state(timed_state_resist_all, value); }
bool change_blessing_timer(int32_t value) { return change_timed_state(timed_state_blessed, value); }
// Heroism and berserk have hit points recalculated as well as bonuses, both when they start and
// when they end.
bool change_heroism_timer(int32_t value) { return change_timed_state(timed_state_hero, value); }
bool change_berserk_timer(int32_t value) { return change_timed_state(timed_state_berserk, value); }
bool change_prot_evil_timer(int32_t value) { return change_timed_state(timed_state_prot_evil, value); }
// Its row has no messages, sounds or status redraw, so starting and ending show only through the
// interruption and the recalculated bonuses.
bool change_wraith_form_timer(int32_t value) { return change_timed_state(timed_state_wraith_form, value); }

bool change_invulnerable_timer(int32_t value) {
    // Read before the change, because the counter has been overwritten by the time the result is
    // known. A change from the on state can only mean that it ended.
    const bool was_on = player.timed_invuln > 0;
    if (!change_timed_state(timed_state_invulnerable, value)) return false;
    if (was_on && ironman_velnokar) {
        // The end of invulnerability grants energy averaging 100 with a spread of 25. The sum is
        // made as an int and capped, since a large total would wrap when stored in 16 bits.
        const int energy = player.energy + random_normal(100, 25);
        player.energy = static_cast<int16_t>(energy > INT16_MAX ? INT16_MAX : energy);
    }
    return true;
}

bool change_telepathy_timer(int32_t value) { return change_timed_state(timed_state_telepathy, value); }
bool change_see_invisible_timer(int32_t value) { return change_timed_state(timed_state_see_invisible, value); }
bool change_infravision_timer(int32_t value) { return change_timed_state(timed_state_infravision, value); }
bool change_clear_sight_timer(int32_t value) { return change_timed_state(timed_state_clear_sight, value); }
bool change_strength_boost_timer(int32_t value) { return change_timed_state(timed_state_strength_boost, value); }
bool change_regeneration_timer(int32_t value) { return change_timed_state(timed_state_regeneration, value); }

bool change_weapon_glow_timer(int32_t value, uint32_t kinds) {
    // The kinds are updated before the timer, because a start or end carries out the pending work
    // inside the call. Kinds gather while the glow is extended: adding a second kind keeps the
    // first, and both end together when the value is 0 or less.
    if (value > 0) player.weapon_glow_kinds |= kinds;
    else player.weapon_glow_kinds = 0;
    return change_timed_state(timed_state_weapon_glow, value);
}

bool change_fire_aura_timer(int32_t value) { return change_timed_state(timed_state_fire_aura, value); }
bool change_elec_aura_timer(int32_t value) { return change_timed_state(timed_state_elec_aura, value); }
bool change_cold_aura_timer(int32_t value) { return change_timed_state(timed_state_cold_aura, value); }
// The five timed resistances below ask for no bonus update, only for the status line to be
// redrawn.
bool change_acid_resist_timer(int32_t value) { return change_timed_state(timed_state_oppose_acid, value); }
bool change_elec_resist_timer(int32_t value) { return change_timed_state(timed_state_oppose_elec, value); }
bool change_fire_resist_timer(int32_t value) { return change_timed_state(timed_state_oppose_fire, value); }
bool change_cold_resist_timer(int32_t value) { return change_timed_state(timed_state_oppose_cold, value); }
bool change_poison_resist_timer(int32_t value) { return change_timed_state(timed_state_oppose_pois, value); }

// Upper limits belong to the lower grade: 50 is still grade 1, 51 is grade 2, 100 is grade 2 and
// 101 is grade 3.
int stun_grade(int amount) {
    if (amount > 100) return 3;
    if (amount > 50) return 2;
    return amount > 0 ? 1 : 0;
}

// The grade is the number of limits exceeded. An amount of 30 is above 0, 10 and 25, giving grade
// 3; exactly 25 gives 2, and anything over 1000 gives 7. The message arrays of the cut routine
// need one entry for each grade from 0 to 7.
int cut_grade(int amount) {
    constexpr int tops[] = {0, 10, 25, 50, 100, 200, 1000};
    int grade = 0;
    for (int top : tops)
        if (amount > top) ++grade;
    return grade;
}

// Here a limit belongs to the higher grade, unlike stun and cuts: 1999 is grade 2 and 2000 is
// grade 3. Below 500 the grade is 0, and from 15000 it is 5.
int food_grade(int amount) {
    constexpr int starts[] = {500, 1000, 2000, 10000, 15000};
    int grade = 0;
    for (int start : starts)
        if (amount >= start) ++grade;
    return grade;
}

bool change_stun_amount(int32_t value) {
    static constexpr const char* worse[] = {nullptr, "意識がもうろうとしてきた。", "意識がひどくもうろうとしてきた。",
                                            "頭がクラクラして意識が遠のいてきた。"};
    static constexpr const char* better[] = {"やっと朦朧状態から回復した。", nullptr, nullptr, nullptr};
    static constexpr int better_sounds[] = {sound_recover, 0, 0, 0};
    // Clamped before grading, so that the grade, the harm roll and the stored counter all use the
    // same amount.
    const int v = clamp_value(value, timed_state_max);
    // The old grade comes from the counter, which stays unchanged until the final step stores the
    // new amount.
    const int old_grade = stun_grade(player.stun_amount), new_grade = stun_grade(v);
    const bool changed = tell_grade_change(old_grade, new_grade, worse, sound_stun, better, better_sounds);
    // Rolled only when the grade rises, so added stun within a grade cannot hurt a stat. Going
    // from 40 to 60 moves from grade 1 to 2 and rolls with 60.
    if (new_grade > old_grade && serious_harm(v)) {
        show_message("割れるような頭痛がする。");
        // One time in three both stats are hit; otherwise one of them is, with equal chance. Each
        // is still spared if sustained, though the headache message has been shown by then.
        if (1 + random_below(3) == 1) {
            injure_stat(stat_int);
            injure_stat(stat_wis);
        } else {
            injure_stat(random_below(2) == 0 ? stat_int : stat_wis);
        }
    }
    if (new_grade == 0 && old_grade > 0) interrupt_if_wanted();
    return finish_graded_change(player.stun_amount, v, changed, redraw_stun);
}

bool change_cut_amount(int32_t value) {
    static constexpr const char* worse[] = {nullptr,
                                            "かすり傷を負ってしまった。",
                                            "軽い傷を負ってしまった。",
                                            "ひどい傷を負ってしまった。",
                                            "大変な傷を負ってしまった。",
                                            "重大な傷を負ってしまった。",
                                            "ひどい深手を負ってしまった。",
                                            "致命的な傷を負ってしまった。"};
    static constexpr const char* better[] = {"やっと出血が止まった。", nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr};
    static constexpr int better_sounds[] = {sound_recover, 0, 0, 0, 0, 0, 0, 0};
    const int v = clamp_value(value, timed_state_max);
    const int old_grade = cut_grade(player.cut_amount), new_grade = cut_grade(v);
    const bool changed = tell_grade_change(old_grade, new_grade, worse, sound_cut, better, better_sounds);
    // The sustain is tested here as well as in the stat routine, so that no scar is announced when
    // charisma cannot be harmed. The harm roll comes first and draws its random numbers either
    // way.
    if (new_grade > old_grade && serious_harm(v) && !player.sustain_chr) {
        show_message("ひどい傷跡が残ってしまった。");
        injure_stat(stat_chr);
    }
    if (new_grade == 0 && old_grade > 0) interrupt_if_wanted();
    // Stores the amount last, after the messages and a possible stat loss, then redraws the cut
    // field if the grade moved.
    return finish_graded_change(player.cut_amount, v, changed, redraw_cut);
}

bool change_food_amount(int32_t value) {
    // For food a higher grade means fuller, so this array holds the messages for eating and the
    // next one those for growing hungry. A meal from 600 to 12000 goes from grade 1 to 4 and shows
    // only the message of grade 4.
    static constexpr const char* worse[] = {nullptr, "まだ空腹で倒れそうだ。", "まだ空腹だ。", "空腹感がおさまった。",
                                            "満腹だ！", "食べ過ぎだ！"};
    // Indexed by the grade fallen to: dropping from 2100 to 1900 goes from grade 3 to 2 and shows
    // entry 2. The last entry is null, as no fall can end at the top grade.
    static constexpr const char* better[] = {"あまりにも空腹で気を失ってしまった！", "お腹が空いて倒れそうだ。",
                                             "お腹が空いてきた。", "満腹感がなくなった。",
                                             "やっとお腹がきつくなくなった。", nullptr};
    // Falling to grades 0 to 2 sounds as hunger; falling to 3 or 4 only means that fullness has
    // eased and gives the notice sound.
    static constexpr int better_sounds[] = {sound_hungry, sound_hungry, sound_hungry, sound_notice, sound_notice, 0};
    // Food has its own upper limit, separate from that of the timed states.
    const int v = clamp_value(value, food_max);
    const bool changed =
        tell_grade_change(food_grade(player.food), food_grade(v), worse, sound_eat, better, better_sounds);
    return finish_graded_change(player.food, v, changed, redraw_hunger);
}

void restore_vitals_and_end_ailments() {
    // The fractions are cleared with the whole points, so that nothing is carried above the
    // maximum.
    player.hp = player.max_hp;
    player.hp_frac = 0;
    player.mana = player.max_mana;
    player.mana_frac = 0;
    // Each ailment goes through its own routine rather than being zeroed directly, so that end
    // messages, flags and pending work follow for those that were active. Those already at zero
    // stay silent. Slowness, food and the helpful states are left as they are.
    change_blind_timer(0);
    change_confused_timer(0);
    change_poison_timer(0);
    change_fear_timer(0);
    change_paralysis_timer(0);
    change_hallucination_timer(0);
    change_stun_amount(0);
    change_cut_amount(0);
}
