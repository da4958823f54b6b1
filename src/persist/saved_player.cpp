/*
 * Writes and reads the player block, with the previous character's quick-start record inside it.
 * One set of templated walks serves both directions, and the block runs as identity, a counted
 * reward table, then state. Reading goes straight into the global player and its companions, so a
 * refused file leaves them changed. Range checks come at the end, after a few values have been
 * adjusted and the file is known to be long enough.
 */
#include "persist/saved_player.h"

#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/options.h"
#include "game/play_session.h"
#include "persist/save_blocks.h"
#include "persist/save_field_io.h"
#include "player/mutations.h"
#include "player/patron_rewards.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "world/generation/new_level.h"

namespace {

constexpr int max_player_level = 50;

// Used both inside the player block and by the standalone functions below, so the two forms have
// the same bytes and a change here alters both.
template <class IO>
void walk_previous_character(IO& io, quick_start_values& q) {
    io(q.sex);
    io(q.race);
    io(q.class_);
    io(q.realm1);
    io(q.realm2);
    io(q.age);
    io(q.height);
    io(q.weight);
    io(q.social_class);
    io(q.gold);
    io(q.stats);
    io(q.hp_rolls);
    io(q.patron);
    // Texts are stored up to their terminator, so the block has no fixed length and later fields
    // can be found only by reading in order.
    for (char* line : q.history) io.text(line, history_line_size);
    io(q.quest_count);
    io(q.valid);
}

// The block up to the reward table, whose count the reader judges.
template <class IO>
void walk_player_identity(IO& io, player_record& p) {
    // The names and history lines are globals, not members of p, so both walks reach past the
    // record they are given.
    io.text(player_name, player_name_size);
    io.text(died_from, died_from_size);
    walk_previous_character(io, quick_start_record);
    for (char* line : player_history) io.text(line, history_line_size);
    io(p.race);
    io(p.class_);
    io(p.sex);
    io(p.realm1);
    io(p.realm2);
    io.spare(1);
    io(p.hit_die);
    io(p.exp_factor);
    io(p.age);
    io(p.height);
    io(p.weight);
    io(p.stat_max);
    io(p.stat_cur);
    io.spare(24);
    io(p.gold);
    io(p.max_exp);
    io(p.exp);
    io(p.exp_frac);
    io(p.level);
    io(p.current_town_index);
    io(p.arena_progress);
    io(p.in_arena);
    io(p.current_quest_index);
    io(p.arena_fight_done);
    io.spare(1);
    io(p.surface_col);
    io(p.surface_row);
}

// The block after the reward table.
template <class IO>
void walk_player_state(IO& io, player_record& p) {
    io(p.max_hp);
    io(p.hp);
    io(p.hp_frac);
    io(p.max_mana);
    io(p.mana);
    io(p.mana_frac);
    io(p.max_level);
    io(p.max_depth);
    io.spare(8);
    io(p.social_class);
    io.spare(4);
    io(p.timed_blind);
    io(p.timed_paralyzed);
    io(p.timed_confused);
    io(p.food);
    io.spare(4);
    io(p.energy);
    // The order of this table is the order in the file, whatever the order of the members in
    // player_record. The two spare entries hold their places and must stay.
    int16_t* const timed[] = {
        &p.timed_fast,          &p.timed_slow,         &p.timed_afraid,       &p.cut_amount,
        &p.stun_amount,         &p.timed_poisoned,     &p.timed_image,        &p.timed_prot_evil,
        &p.timed_invuln,        &p.timed_hero,         &p.timed_berserk,      &p.timed_stoneskin,
        &p.timed_magic_resist,  &p.timed_resist_all,   &p.timed_blessed,      &p.timed_see_invisible,
        &p.word_recall,         &p.infravision,        &p.timed_infravision,  &p.timed_regen,
        &p.timed_fire_aura,     &p.timed_elec_aura,    &p.timed_cold_aura,    &p.timed_oppose_fire,
        &p.timed_oppose_cold,   &p.timed_oppose_acid,  &p.timed_oppose_elec,  &p.timed_oppose_pois,
        &p.timed_telepathy,     &p.timed_wraith_form,  &p.timed_magic_defence, &p.timed_clear_sight,
        &p.timed_strength_boost, &p.timed_spare_a,     &p.timed_spare_b,      &p.timed_weapon_glow,
    };
    // One entry more or less would move every later field by two bytes, so a changed count stops
    // the build.
    static_assert(sizeof timed / sizeof timed[0] == 36, "the 36 timed values of the file");
    for (int16_t* value : timed) io(*value);
    io(p.weapon_glow_kinds);
    io(p.patron);
    io(p.mutations);
    io(p.confusing_touch);
    io.spare(1);
    io(p.autoregister_present);
    io.spare(1);
    io(p.search_mode);
    io.spare(1);
    io(preserve_mode);
    io.spare(1);
    io.spare(60);
    io(flavour_seed);
    io(spare_seed);
    io(emergency_save_flag);
    io(winner_flag);
    io(not_scoring_flags);
    io(dead_flag);
    io(p.level_feeling);
    io(level_start_turn);
    io(p.feeling_turn);
    io(game_turn);
    io(play_time_seconds);
}

// Judges only the values tested here; the record's age, stats, gold and the rest are taken as they
// come.
bool previous_character_offered(const quick_start_values& q) {
    return q.sex < player_sex_count && q.race < player_race_count && q.class_ < player_class_count &&
           q.realm1 < realm_count && q.realm2 < realm_count && q.patron >= 0 && q.patron < patron_count;
}

} // namespace

void save_put_previous_character() {
    save_field_writer out;
    walk_previous_character(out, quick_start_record);
}

void save_get_previous_character() {
    save_field_reader in;
    walk_previous_character(in, quick_start_record);
    // An unusable previous character does not fail the load: only its valid flag is cleared, and
    // the other fields stay as read.
    if (!previous_character_offered(quick_start_record)) quick_start_record.valid = 0;
}

void save_put_player() {
    save_field_writer out;
    walk_player_identity(out, player);
    // The count goes ahead of the table so that the reader knows how many entries to take before
    // the state walk begins.
    save_put_u16(building_reward_count);
    out(player.building_rewards_taken);
    walk_player_state(out, player);
}

int save_get_player() {
    save_field_reader in;
    walk_player_identity(in, player);
    // Repeated from save_get_previous_character because the identity walk fills the record
    // directly.
    if (!previous_character_offered(quick_start_record)) quick_start_record.valid = 0;

    uint16_t stored;
    save_get_u16(&stored);
    // Read as signed, a stored 65535 becomes -1 and is refused below.
    const int rewards = static_cast<int16_t>(stored);
    if (rewards < 0 || rewards > building_reward_count)
        return save_fault(save_error_player, "建物の報酬の表が大きすぎる(%d)！", rewards);
    // Takes exactly the stored number, which keeps the state walk aligned with the file. A smaller
    // table fills the first entries and leaves the others untouched.
    for (int i = 0; i < rewards; ++i) in(player.building_rewards_taken[i]);

    walk_player_state(in, player);
    // Keeps the highest level from falling below the present one: level 30 with a stored maximum
    // of 25 gives 30.
    if (player.max_level < player.level) player.max_level = player.level;
    if (player.max_depth < 0) player.max_depth = 1;
    // Has to follow the state walk, which is what loads the mutations.
    recompute_mutation_heal_percent();
    // Any nonzero byte becomes 1, so a stored 7 reads as 1.
    player.autoregister_present = player.autoregister_present ? 1 : 0;
    // Stands before the range checks because missing bytes read as 0; a cut file would otherwise
    // be reported as having a bad level.
    if (save_ran_short()) return save_short_fault("プレイヤー");

    // What the game looks up by these numbers.
    const player_record& p = player;
    const char* bad = nullptr;
    int value = 0;
    // The first value out of range wins and the rest are not examined. Most limits are exclusive
    // table sizes, but level 50 is accepted, and arena_progress may equal arena_opponent_count.
    if (p.sex >= player_sex_count) bad = "性別", value = p.sex;
    else if (p.race >= player_race_count) bad = "種族", value = p.race;
    else if (p.class_ >= player_class_count) bad = "職業", value = p.class_;
    else if (p.realm1 >= realm_count) bad = "魔法領域", value = p.realm1;
    else if (p.realm2 >= realm_count) bad = "魔法領域", value = p.realm2;
    else if (p.patron < 0 || p.patron >= patron_count) bad = "パトロン", value = p.patron;
    else if (p.level < 1 || p.level > max_player_level) bad = "レベル", value = p.level;
    else if (p.arena_progress < 0 || p.arena_progress > arena_opponent_count) bad = "闘技場", value = p.arena_progress;
    else if (p.current_town_index < 0 || p.current_town_index >= town_count) bad = "町", value = p.current_town_index;
    else if (p.current_quest_index < 0 || p.current_quest_index >= quest_count)
        bad = "クエスト", value = p.current_quest_index;
    if (bad) return save_fault(save_error_player, "プレイヤーの%sがおかしい(%d)！", bad, value);
    return 0;
}
