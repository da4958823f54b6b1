/*
 * Defines the character's record and the values kept beside it, and the operations that reset them
 * or fill them within bounds. The wipe zeroes the record first, then clears what the last
 * character left in the quest, object, artifact, kind and race tables, and only then sets starting
 * values. Tables not yet allocated are skipped. The wipe leaves the row pointers as they were, so
 * they have to be set again once sex, race and class hold the new character's values.
 */
#include "player/player_record.h"

#include <cstring>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "effects/spell_study.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/sjis.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_tables.h"

player_record player{};

namespace {
// The message line of the base keeps its more-prompt flag and message count
// in the record and asks it about hit points, through hooks filled before
// main.
bool player_hit_points_low() { return player.hp < player.max_hp * hitpoint_warning_level / 10; }
void mark_message_window() { player.window_flags |= window_messages; }
// The comma expression is there for its assignments; the bool only gives them an initializer to
// run in, and nothing reads it.
[[maybe_unused]] const bool message_line_handed_in =
    (more_prompts_skipped = &player.skip_more_prompts, messages_since_command_count = &player.messages_since_command,
     hit_points_low_hook = player_hit_points_low, message_window_hook = mark_message_window, true);
} // namespace

char player_name[player_name_size];
char died_from[died_from_size];
char player_history[history_line_count][history_line_size];
quick_start_values quick_start_record;
uint16_t player_hp_table[player_hp_table_size];
uint8_t spell_learn_order[spell_learn_order_size];
int16_t winner_flag = 0;
int16_t emergency_save_flag = 0;
uint16_t not_scoring_flags = 0;
uint8_t dead_flag = 0;
uint32_t game_turn = 0;
uint32_t play_time_seconds = 0;
int64_t play_time_mark = 0;
uint32_t flavour_seed = 0;
int32_t mutation_heal_percent = 100;
const player_race_info* player_race_ptr = nullptr;
const player_class_info* player_class_ptr = nullptr;
const player_sex_info* player_sex_ptr = nullptr;
const magic_info* player_magic_ptr = nullptr;
uint8_t wizard_mode = 0;

namespace {

constexpr flag_position unique_at = find_flag_name(monster_flag_names, "UNIQUE");
constexpr flag_position unique_7_at = find_flag_name(monster_flag_names, "UNIQUE_7");
// reset_race_counts takes only the bit from these positions and names flags1 and flags3 itself, so
// a flag moved to another row must stop the build.
static_assert(unique_at.row == 0 && unique_7_at.row == 2, "race flags 1 and 3");
// set_player_row_pointers checks the class against player_class_count alone before indexing the
// magic records with it.
static_assert(magic_info_count == player_class_count, "one class magic record per class");

void clear_quest_progress() {
    if (!quest_list) return;
    for (int i = 0; i < quest_count; ++i) {
        quest_record& q = quest_list[i];
        q.status = 0;
        q.type = 0;
        q.level = 0;
        q.race = 0;
        q.current_count = 0;
        q.wanted_count = 0;
        q.completion_level = 0;
    }
}

void clear_carried_objects() {
    player.total_weight = 0;
    pack_count = 0;
    equipment_count = 0;
    // Covers every carried slot, not just those the counts included.
    if (pack_objects) std::memset(static_cast<void*>(pack_objects), 0, sizeof(object_record) * carried_slot_count);
}

void forget_made_and_known_objects() {
    if (artifact_info_array) {
        for (int i = 0; i < artifact_info_count; ++i) artifact_info_array[i].created = 0;
    }
    if (kind_info_array) {
        for (int i = 1; i < kind_info_count; ++i) {
            kind_info_array[i].aware = 0;
            kind_info_array[i].tried = 0;
        }
    }
}

void reset_race_counts() {
    if (!race_info_array) return;
    for (int i = 1; i < race_info_count; ++i) {
        race_info& race = race_info_array[i];
        // The limit is worked out again from the flags, so a value changed during the last life
        // does not carry over. UNIQUE is tested first: a race with both flags gets 1, not 7.
        if (race.flags1 & (1u << unique_at.bit)) race.max_alive = 1;
        else if (race.flags3 & (1u << unique_7_at.bit)) race.max_alive = 7;
        else race.max_alive = 100;
        race.alive_now = 0;
        race.kills_this_life = 0;
    }
}

} // namespace

void wipe_player_record() {
    // Must come before the other steps, since it would undo any field set earlier, such as food or
    // level.
    player = player_record{};
    std::memset(player_history, 0, sizeof player_history);
    clear_quest_progress();
    clear_carried_objects();
    forget_made_and_known_objects();
    reset_race_counts();

    player.food = 9999;
    // memset can write the 99 because each entry is a single byte.
    std::memset(spell_learn_order, spell_learn_order_empty, sizeof spell_learn_order);
    player.arena_progress = 0;
    player.in_arena = 0;
    player.current_quest_index = 0;
    winner_flag = 0;
    emergency_save_flag = 0;
    not_scoring_flags = 0;
    wizard_mode = 0;

    // Levels count from 1: the hit point table is indexed by level - 1, so the zero left by the
    // wipe would point before its start.
    player.level = 1;
    player.max_level = 1;
    // Zero would mean that an arena fight is pending.
    player.arena_fight_done = 1;
    player.pet_follow_distance = 6;
    player.pets_open_doors = 0;
    player.pets_pick_up_items = 0;
    std::memset(player.building_rewards_taken, 0, sizeof player.building_rewards_taken);

    std::memset(spells_learned, 0, sizeof spells_learned);
    std::memset(spells_worked, 0, sizeof spells_worked);
    std::memset(spells_forgotten, 0, sizeof spells_forgotten);

    // Lives outside the record, so clearing the record does not reach it; 100 percent leaves
    // healing unchanged.
    mutation_heal_percent = 100;

    cheat_peek = 0;
    cheat_hear = 0;
    cheat_room = 0;
    cheat_xtra = 0;
    cheat_know = 0;
    cheat_live = 0;
    player.mutations = 0;
}

bool set_player_row_pointers() {
    // Cleared before the check, so a refused character cannot keep the rows of the previous one.
    player_race_ptr = nullptr;
    player_class_ptr = nullptr;
    player_sex_ptr = nullptr;
    player_magic_ptr = nullptr;
    // The three fields are unsigned, so the upper bound is the only one to test.
    if (player.sex >= player_sex_count || player.race >= player_race_count || player.class_ >= player_class_count)
        return false;
    player_race_ptr = &player_race_table[player.race];
    player_class_ptr = &player_class_table[player.class_];
    player_sex_ptr = &player_sex_table[player.sex];
    // m_info record i is class i.
    if (magic_info_array) player_magic_ptr = &magic_info_array[player.class_];
    // Also reached when the magic records are not loaded; player_magic_ptr is then still null
    // despite the true result.
    return true;
}

void set_died_from(const char* cause, bool unsure) {
    static constexpr char unsure_mark[] = "(?)";
    // The mark takes 3 characters without its terminator, so the cause gets 80 - 3 = 77 bytes: 76
    // of text and the terminator. With "(?)" added, the full 80 are used. A null cause counts as
    // empty text.
    const int room = unsure ? died_from_size - static_cast<int>(sizeof unsure_mark - 1) : died_from_size;
    copy_text_bounded(died_from, cause ? cause : "", room);
    if (unsure) append_text_bounded(died_from, unsure_mark, died_from_size);
}

void set_history_line(int line, const char* text) {
    if (line < 0 || line >= history_line_count) return;
    // Null text empties the line.
    copy_text_bounded(player_history[line], text ? text : "", history_line_size);
}
