// The save file over the shipped data: a character in the middle of a game
// (a generated level with its objects and monsters, a pack and equipment,
// timed states, lore, stores, quests and messages) written and read back is
// the same state field by field and writes the same bytes again; and each of
// the reader's failures comes from a file broken at that field, never a
// crash or a write out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "effects/spell_study.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "lib/new_character_world.h"
#include "lib/saved_game.h"
#include "lib/started_lib.h"
#include "game/energy_table.h"
#include "monsters/monster_list.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_classes.h"
#include "objects/object_list.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/save_blocks.h"
#include "persist/saved_level.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "foundation/options.h"
#include "foundation/term.h"
#include "support/save_file_bytes.h"
#include "support/saved_globals.h"
#include "world/cave_grid.h"
#include "world/generation/new_level.h"
#include "world/level_state.h"
#include "world/wilderness.h"

namespace {

// These bits are masked out of the grids in current_level and cleared by play_a_while before a
// save, so neither a comparison nor the written bytes depend on what happens to be lit or in view.
constexpr uint16_t volatile_grid_bits = grid_lit_by_player | grid_in_view | grid_lit_by_monster;

// Every field the file keeps of an object, in one comparable value.
auto object_fields(const object_record& o) {
    // Texts are compared as strings and not by their table index, since the reader may intern the
    // same words at other indices; a null text counts as empty. The next_object link is left out
    // here because level_image compares piles and loads by their members.
    return std::tuple(o.kind, o.row, o.column, o.tval, o.sval, o.pval, o.discount, o.number, o.wgt, o.name1,
                      o.name2, o.xtra1, o.xtra2, o.xtra3, o.to_h, o.to_d, o.to_a, o.ac, o.dice, o.sides, o.timeout,
                      o.ident, o.marks, std::string(interned_string(o.inscription) ? interned_string(o.inscription) : ""),
                      std::string(interned_string(o.random_name) ? interned_string(o.random_name) : ""),
                      std::string(interned_string(o.ego_name) ? interned_string(o.ego_name) : ""), o.feeling,
                      o.extra_flags[0], o.extra_flags[1], o.extra_flags[2], o.holder);
}

// first_object is not among the fields: what a monster carries is compared through the loads of
// level_image, where the order of the chain does not matter.
auto monster_fields(const monster_record& m) {
    return std::tuple(m.race, m.row, m.column, m.hit_points, m.max_hit_points, m.sleep, m.speed, m.energy, m.fast,
                      m.slow, m.stunned, m.confused, m.afraid, m.invulnerable, m.reserved, m.hurt_by_row,
                      m.hurt_by_column, m.status);
}

// The arrays are copied into vectors so that the tuples compare their contents and keep them after
// forget_game has zeroed the race table. A bare array in the tuple would not give that.
auto lore_fields(const race_info& r) {
    return std::tuple(r.seen_count, r.deaths_caused, r.kills_this_life, r.kills_all_lives, r.wake_seen,
                      r.ignore_seen, r.spare[0], r.spare[1], r.gold_drops_seen, r.item_drops_seen,
                      r.innate_casts_seen, r.spell_casts_seen, std::vector<uint8_t>(r.blows_seen, r.blows_seen + 4),
                      std::vector<uint32_t>(r.known_flags, r.known_flags + 6), r.max_alive, r.alive_now);
}

// What the file holds of a quest: its details only while it is taken or
// completed, and always for the random quests.
bool quest_details_kept(int index, const quest_record& q) {
    return q.status == 1 || q.status == 2 || (index >= 40 && index <= 44);
}

auto quest_fields(int index, const quest_record& q) {
    // A quest whose details are not in the file is compared with zeros in their place, on both
    // sides, so details left over from the quest data cannot make the images differ. Status, level
    // and completion level are taken from the quest itself in either case.
    const quest_record none{};
    const quest_record& d = quest_details_kept(index, q) ? q : none;
    return std::tuple(q.status, q.level, q.completion_level, d.current_count, d.wanted_count, d.type, d.race,
                      d.artifact, d.flags);
}

// The saved fields of the player record and the character's globals.
auto player_fields() {
    // The character arrays become std::string copies, so the snapshot stays valid when forget_game
    // overwrites the globals it was made from.
    const player_record& p = player;
    auto identity = std::tuple(std::string(player_name), std::string(died_from), p.race, p.class_, p.sex, p.realm1,
                               p.realm2, p.hit_die, p.exp_factor, p.age, p.height, p.weight, p.social_class, p.gold,
                               p.max_exp, p.exp, p.exp_frac, p.level, p.current_town_index, p.arena_progress,
                               p.in_arena, p.current_quest_index, p.arena_fight_done, p.surface_row, p.surface_col);
    auto state = std::tuple(p.max_hp, p.hp, p.hp_frac, p.max_mana, p.mana, p.mana_frac, p.max_level, p.max_depth,
                            p.food, p.energy, p.weapon_glow_kinds, p.patron, p.mutations, p.word_recall,
                            p.confusing_touch, p.search_mode, p.autoregister_present, p.level_feeling, p.feeling_turn,
                            p.infravision, p.wilderness_x, p.wilderness_y, p.pet_follow_distance, p.pets_open_doors,
                            p.pets_pick_up_items);
    // The timed states are taken as one run of int16_t from timed_fast to timed_weapon_glow, both
    // ends included. This relies on the record declaring them next to each other and all of this
    // type: a new int16_t between the two is picked up by itself, while a field of another width
    // there would break the walk.
    const int16_t* timed_first = &p.timed_fast;
    const int16_t* timed_last = &p.timed_weapon_glow;
    auto timed = std::vector<int16_t>(timed_first, timed_last + 1);
    auto arrays = std::tuple(std::vector<int16_t>(p.stat_max, p.stat_max + stat_count),
                             std::vector<int16_t>(p.stat_cur, p.stat_cur + stat_count),
                             std::vector<uint16_t>(p.building_rewards_taken,
                                                   p.building_rewards_taken + building_reward_count),
                             std::vector<uint16_t>(player_hp_table, player_hp_table + player_hp_table_size),
                             std::vector<uint8_t>(spell_learn_order, spell_learn_order + spell_learn_order_size),
                             std::string(player_history[0]) + "|" + player_history[1] + "|" + player_history[2] +
                                 "|" + player_history[3]);
    // Of the four history lines only the first and the last are compared; these are the two that
    // play_a_while fills.
    const quick_start_values& q = quick_start_record;
    auto previous = std::tuple(q.sex, q.race, q.class_, q.realm1, q.realm2, q.age, q.height, q.weight,
                               q.social_class, q.gold, std::vector<int16_t>(q.stats, q.stats + stat_count),
                               std::vector<uint16_t>(q.hp_rolls, q.hp_rolls + player_hp_table_size), q.patron,
                               std::string(q.history[0]) + "|" + q.history[3], q.quest_count, q.valid);
    auto globals = std::tuple(winner_flag, emergency_save_flag, not_scoring_flags, dead_flag, game_turn,
                              play_time_seconds, flavour_seed, level_start_turn, preserve_mode, spells_learned[0],
                              spells_learned[1], spells_worked[0], spells_worked[1], spells_forgotten[0],
                              spells_forgotten[1]);
    // The round-trip test picks these groups out by position with std::get<0> to std::get<5>, and
    // names each in its message, so a change of order here has to be followed there.
    return std::tuple(identity, state, timed, arrays, previous, globals);
}

// The grid planes the file keeps, with each pile's and grid's occupants.
struct level_image {
    // One entry for each grid, row by row, holding the cell's flags without the volatile bits, its
    // feature, mimic, special value and monster index.
    std::vector<std::tuple<uint16_t, uint8_t, uint8_t, uint16_t, int16_t>> grids;
    std::map<std::pair<int, int>, std::set<int>> piles; // grid -> object indices
    std::map<int, std::set<int>> loads;                 // monster -> object indices
    std::vector<decltype(object_fields(object_record{}))> objects;
    std::vector<decltype(monster_fields(monster_record{}))> monsters;
    auto key() const { return std::tie(grids, piles, loads, objects, monsters); }
};

// The walk covers level_height by level_width grids, so the image is empty for a level whose size
// is zero, as it is after forget_game. Index 0 means "none" in the object and monster lists, hence
// the loops from 1 and the chains that end at 0.
level_image current_level() {
    level_image image;
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            const grid_cell& g = cave_rows[y][x];
            image.grids.emplace_back(g.cell_info & ~volatile_grid_bits, g.cell_feature, g.cell_mimic, g.cell_special,
                                     g.cell_monster);
            // The chain is gathered into a set, so two piles are equal when they hold the same
            // object indices, whatever the order in which the reader linked them.
            for (int o = g.cell_object; o; o = object_list[o].next_object) image.piles[{y, x}].insert(o);
        }
    for (int m = 1; m < monster_high_water; ++m) {
        image.monsters.push_back(monster_fields(monster_list[m]));
        for (int o = monster_list[m].first_object; o; o = object_list[o].next_object) image.loads[m].insert(o);
    }
    for (int o = 1; o < object_list_end; ++o) image.objects.push_back(object_fields(object_list[o]));
    return image;
}

// Everything else the file holds, in comparable values.
struct game_image {
    // The decltype members follow the return types of the field functions, so a field added to one
    // of those is compared without any change here.
    decltype(player_fields()) character;
    level_image level;
    std::tuple<int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t> level_header;
    std::vector<decltype(object_fields(object_record{}))> carried;
    std::vector<std::tuple<int, int, int, int, std::vector<decltype(object_fields(object_record{}))>>> stores;
    std::vector<decltype(lore_fields(race_info{}))> lore;
    std::vector<std::pair<int, int>> kinds;
    std::vector<int> artifacts;
    std::vector<decltype(quest_fields(0, quest_record{}))> quests;
    std::vector<int32_t> seeds;
    std::vector<std::string> messages;
    // Option words come first, then the subwindow masks, then the 63 words of random state. The
    // round-trip test depends on this order when it compares only the start of the vector.
    std::vector<uint32_t> words;
    std::vector<int> settings;
};

// Everything is copied by value out of the globals, which lets a test take an image, forget the
// game, read the file and compare. Take the image after writing, because writing itself raises
// save_count and that count is part of the settings.
game_image current_game() {
    game_image g;
    g.character = player_fields();
    g.level = current_level();
    g.level_header = {current_depth, generation_depth, breeder_count, player_row, player_col, level_height,
                      level_width};
    for (int s = 0; s < carried_slot_count; ++s) g.carried.push_back(object_fields(pack_objects[s]));
    // Towns are counted from 1 here, in forget_game and in the first store that store_block_start
    // describes.
    for (int t = 1; t < town_count; ++t)
        for (int s = 0; s < stores_per_town; ++s) {
            const store_record& st = town_list[t].stores[s];
            std::vector<decltype(object_fields(object_record{}))> stock;
            // Only the objects below stock_count are compared; what lies in the slots after them
            // is no part of the store.
            for (int i = 0; i < st.stock_count; ++i) stock.push_back(object_fields(st.stock[i]));
            g.stores.emplace_back(st.owner_index, st.closed_until, st.last_visit, st.stock_count, stock);
        }
    for (int r = 0; r < race_info_count; ++r) g.lore.push_back(lore_fields(race_info_array[r]));
    for (int k = 0; k < kind_info_count; ++k) g.kinds.emplace_back(kind_info_array[k].aware, kind_info_array[k].tried);
    for (int a = 0; a < artifact_info_count; ++a) g.artifacts.push_back(artifact_info_array[a].created);
    for (int q = 0; q < quest_count; ++q) g.quests.push_back(quest_fields(q, quest_list[q]));
    for (int y = 0; y < wilderness_height; ++y)
        for (int x = 0; x < wilderness_width; ++x) g.seeds.push_back(wilderness_map[y][x].seed);
    // Age 0 is the newest message, so counting the age down to 0 lists the messages from the
    // oldest to the newest.
    for (int age = message_log_count() - 1; age >= 0; --age) g.messages.push_back(message_text_by_age(age));
    g.words.assign(option_words, option_words + option_word_count);
    g.words.insert(g.words.end(), subwindow_masks, subwindow_masks + subwindow_term_count);
    g.words.insert(g.words.end(), random_state, random_state + 63);
    g.settings = {hitpoint_warning_level, autosave_l, autosave_t, autosave_interval, cheat_peek, cheat_know,
                  wizard_mode, earlier_character_count, save_count, save_carried_value};
    return g;
}

// The game forgotten as a new run would start: what the reader must bring
// back. A quest's details that the file does not hold stay as the quest
// file gave them.
void forget_game() {
    for (int q = 0; q < quest_count; ++q) {
        quest_record& quest = quest_list[q];
        // This has to be worked out before the next line clears the status it depends on. Quest 3,
        // for example, has status 2 after play_a_while: asked afterwards, its status would be 0
        // and its details would be left standing.
        const bool details = quest_details_kept(q, quest);
        quest.status = quest.level = 0;
        quest.completion_level = 0;
        if (details) quest.current_count = quest.wanted_count = quest.type = quest.race = quest.artifact = 0;
        if (details) quest.flags = 0;
    }
    // Both lists must be empty before a read: the reader refuses an object or monster that lands
    // in another slot than the one it had, as the cases with a list in use show.
    clear_level_objects();
    clear_monster_list();
    clear_cave_grids();
    wipe_player_record();
    std::memset(player_name, 0, sizeof player_name);
    std::memset(died_from, 0, sizeof died_from);
    quick_start_record = quick_start_values{};
    std::memset(player_hp_table, 0, sizeof player_hp_table);
    for (int r = 0; r < race_info_count; ++r) {
        race_info& race = race_info_array[r];
        race.seen_count = race.deaths_caused = race.kills_this_life = race.kills_all_lives = 0;
        race.wake_seen = race.ignore_seen = race.gold_drops_seen = race.item_drops_seen = 0;
        race.innate_casts_seen = race.spell_casts_seen = 0;
        std::memset(race.blows_seen, 0, sizeof race.blows_seen);
        std::memset(race.known_flags, 0, sizeof race.known_flags);
        race.max_alive = 0;
        race.alive_now = 0;
    }
    for (int t = 1; t < town_count; ++t)
        for (int s = 0; s < stores_per_town; ++s) {
            // The count is cleared but the stock array and the capacity stay, since the reader
            // fills the store in place and uses the capacity to decide how much it keeps.
            store_record& store = town_list[t].stores[s];
            store.owner_index = 0;
            store.closed_until = store.last_visit = 0;
            store.stock_count = 0;
        }
    clear_message_log();
    current_depth = generation_depth = breeder_count = 0;
    level_height = level_width = 0;
    // With this at 0, a test that finds 1 after reading knows that the reader has set up the
    // level, and one that still finds 0 knows that it has not.
    level_ready = 0;
    dead_flag = 0;
    // The settings get values other than those play_a_while chose, for instance 1 here against 4
    // there, so an equal value afterwards can only have come from the file.
    hitpoint_warning_level = 1;
    autosave_l = autosave_t = 0;
    autosave_interval = 0;
    earlier_character_count = save_count = save_carried_value = 0;
}


// The object is returned by value and belongs to no list: its holder and next_object are whatever
// the kind gives, so a caller that puts it on the level has to set both after the assignment.
object_record made_object(int tval, int sval) {
    object_record o{};
    init_object_from_kind(&o, kind_index_for_tval_sval(tval, sval));
    return o;
}

class SaveFile : public testing::Test {
protected:
    saved_game game;

    // The order matters: the player record is wiped and the quests and race limits are set as at
    // birth before play_a_while builds on them. The fixed seed makes the level, the monsters'
    // moves and the random objects the same in each run, which the cases that name objects and
    // monsters by index need.
    void SetUp() override {
        started_lib::get().take_messages();
        ASSERT_NE(town_list, nullptr);
        // Quests 40 to 44 are indexed directly in play_a_while and in several tests, so the
        // shipped quest data has to reach past 44.
        ASSERT_GT(quest_count, last_random_quest_index);
        wipe_player_record();
        dead_flag = 0;
        set_race_limits_as_birth_does();
        read_quests_as_birth_does();
        lcg_mode = 0;
        seed_random(20261227);
        play_a_while();
        started_lib::get().take_messages();
    }

    // The same upper bound is written out as a number in quest_details_kept, so the two have to
    // change together.
    static constexpr int last_random_quest_index = 44;

    // A character some way into a game, as play leaves one.
    void play_a_while() {
        // The race flags as the data gives them: loading marks the random
        // quests' races.
        static std::vector<uint32_t> data_flags;
        for (int r = 0; r < race_info_count; ++r) {
            // The list grows only on the first call: at race r it holds r entries, so the push
            // puts this race's flags at index r. Later calls find it full and only copy back,
            // which undoes the marks that a read in between has put on the random quests' races.
            if (int(data_flags.size()) < race_info_count) data_flags.push_back(race_info_array[r].flags1);
            race_info_array[r].flags1 = data_flags[r];
        }
        std::strcpy(player_name, "試験者");
        set_died_from("(元気に生きている)", false);
        set_history_line(0, "あなたは辺境の村に生まれた。");
        set_history_line(3, "最後の行。");
        player.race = 3;
        player.class_ = 2;
        player.sex = 1;
        player.realm1 = 1;
        player.realm2 = 4;
        player.hit_die = 13;
        player.exp_factor = 130;
        player.age = 25;
        player.height = 66;
        player.weight = 150;
        player.social_class = 40;
        for (int s = 0; s < stat_count; ++s) {
            // Each stat gets its own value, and the current one lies 2 below the maximum: 12 and
            // 10, then 32 and 30, then 52 and 50. Stats or arrays read in the wrong order
            // therefore show up as a difference.
            player.stat_max[s] = static_cast<int16_t>(12 + s * 20);
            player.stat_cur[s] = static_cast<int16_t>(10 + s * 20);
        }
        player.gold = 123456;
        player.max_exp = 54321;
        player.exp = 50000;
        player.exp_frac = 777;
        player.level = 21;
        player.max_level = 23;
        player.max_depth = 12;
        player.current_town_index = 1;
        player.arena_progress = 4;
        player.arena_fight_done = 1;
        player.surface_row = 30;
        player.surface_col = 90;
        player.building_rewards_taken[7] = 1;
        player.building_rewards_taken[38] = 1;
        player.max_hp = 210;
        player.hp = 187;
        player.hp_frac = 4000;
        player.max_mana = 40;
        player.mana = 12;
        player.mana_frac = 99;
        player.food = 6000;
        // A negative energy checks that the field comes back with its sign.
        player.energy = -37;
        player.timed_fast = 20;
        player.cut_amount = 150;
        player.stun_amount = 30;
        player.timed_blind = 3;
        player.timed_oppose_fire = 44;
        player.timed_weapon_glow = 9;
        player.timed_spare_b = 2;
        player.weapon_glow_kinds = 0x15;
        player.word_recall = 15;
        player.infravision = 3;
        player.patron = 11;
        player.mutations = 0x0401;
        player.confusing_touch = 1;
        player.search_mode = 1;
        player.autoregister_present = 1;
        player.level_feeling = 5;
        player.feeling_turn = 98765;
        player.pet_follow_distance = 4;
        player.pets_open_doors = 1;
        // The entries run 15, 26, 37 and so on, all different, so an entry lost or shifted in the
        // file is noticed. The broken-file case for the hit-point rolls also uses the first two to
        // find the array.
        for (int i = 0; i < player_hp_table_size; ++i) player_hp_table[i] = static_cast<uint16_t>(15 + 11 * i);
        for (int i = 0; i < 5; ++i) spell_learn_order[i] = static_cast<uint8_t>(i + 32);
        spells_learned[0] = 0x1F;
        spells_worked[1] = 0x3;
        spells_forgotten[0] = 0x10;
        winner_flag = 0;
        not_scoring_flags = 0x0004;
        game_turn = 1234567;
        level_start_turn = 1230000;
        play_time_seconds = 3600 * 5 + 17;
        flavour_seed = 0xDEADBEEF;
        quick_start_values& q = quick_start_record;
        q.sex = 1, q.race = 3, q.class_ = 2, q.realm1 = 1, q.realm2 = 4;
        q.age = 25, q.height = 66, q.weight = 150, q.social_class = 40, q.gold = 600;
        for (int s = 0; s < stat_count; ++s) q.stats[s] = static_cast<int16_t>(9 + s);
        // The quick start record has its own copy of the rolls, which is saved and compared apart
        // from the table above.
        for (int i = 0; i < player_hp_table_size; ++i) q.hp_rolls[i] = player_hp_table[i];
        q.patron = 11;
        std::strcpy(q.history[0], "同じ生まれ。");
        std::strcpy(q.history[3], "同じ最後の行。");
        q.quest_count = 3;
        q.valid = 1;

        // A level of the dungeon with what it was made with, one monster
        // carrying an object.
        player.wilderness_x = 5;
        player.wilderness_y = 7;
        current_depth = 8;
        clear_level_objects();
        clear_monster_list();
        generate_new_level();
        // Other tests break monsters 1 and 2 and objects 1 to 3 by index, so these must exist: an
        // end above 3 means that slots 1 to 3 are in use. A failed ASSERT leaves only this
        // function, not the one that called it.
        ASSERT_GT(monster_high_water, 3);
        ASSERT_GT(object_list_end, 3);
        const int carrier = 1;
        const int16_t held = claim_object_slot();
        ASSERT_NE(held, 0);
        // The assignment replaces the whole record, so the holder and the link have to be set
        // after it. The object then goes to the head of the monster's chain: it points to what was
        // first, and the monster points to it. In the other order the old chain would be lost.
        object_list[held] = made_object(tval_sword, 255);
        object_list[held].holder = static_cast<int16_t>(carrier);
        object_list[held].next_object = static_cast<uint16_t>(monster_list[carrier].first_object);
        monster_list[carrier].first_object = held;
        monster_list[1].fast = 5;
        monster_list[1].hurt_by_row = 3;
        monster_list[1].reserved = 0x12345678;
        // The bit is added to the status that generation gave the monster, so the other status
        // bits are saved too.
        monster_list[1].status |= status_pet;
        // A while of monster turns, all of them awake: those that notice the
        // player spend their energy and move.
        player.skip_more_prompts = 1;
        player.skill_stealth = 2;
        player.update_flags |= update_view | update_light | update_flow | update_monster_distances | update_monsters;
        apply_update_flags();
        // Slot 0 is no monster, and a sleeping one would not act; waking them all makes the saved
        // level one that has been played on and not one fresh from generation.
        for (int i = 1; i < monster_high_water; ++i) monster_list[i].sleep = 0;
        playing_flag = 1;
        for (int turn = 0; turn < 300; ++turn) {
            for (int i = 1; i < monster_high_water; ++i) {
                monster_record& m = monster_list[i];
                // Energy is counted down, by an amount that depends on the monster's speed, before
                // run_monster_turns is called. A slot with race 0 holds no monster, for instance
                // after a death, and is passed over.
                if (m.race) m.energy = static_cast<int16_t>(m.energy - energy_for_speed(m.speed));
            }
            run_monster_turns(0);
            apply_update_flags();
            ++game_turn;
        }
        playing_flag = 0;
        // The monsters may have hurt the player during these turns. A player below 0 hit points
        // would not be the living character that the tests save.
        ASSERT_GE(player.hp, 0);
        // Play works out these bits again on arrival.
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x) cave_rows[y][x].cell_info &= ~volatile_grid_bits;

        // The pack and the equipment.
        object_making_level = 10;
        for (int slot = 0; slot < 6; ++slot) {
            ASSERT_TRUE(create_random_object(&pack_objects[slot], false, false));
            // The count is raised and not set, so play_a_while has to begin with an empty pack.
            // The six objects made here are the 6 that the round-trip test expects.
            ++pack_count;
        }
        // Objects hold the index of an interned string in 16 bits, hence the cast. The three
        // changes give the pack an inscription, a random name and a sensed feeling, so each of
        // these fields is saved at least once with something in it.
        pack_objects[0].inscription = static_cast<uint16_t>(intern_string("@r1 予備"));
        pack_objects[1].random_name = static_cast<uint16_t>(intern_string("『試しの品』"));
        pack_objects[2].feeling = feeling_good;
        pack_objects[2].ident |= ident_sensed;
        pack_objects[slot_weapon] = made_object(tval_sword, 255);
        pack_objects[slot_weapon].to_h = 7;
        pack_objects[slot_light] = made_object(tval_light, 255);
        pack_objects[slot_light].xtra3 = 1500;
        // The equipment slots are filled directly, so the count of the weapon and the light is set
        // by hand.
        equipment_count = 2;
        for (int slot = 0; slot < carried_slot_count; ++slot)
            if (pack_objects[slot].kind) pack_objects[slot].marks |= mark_handled;
        // The weight is summed again from all carried slots, because the objects were put into
        // them without any of the code that picks things up.
        player.total_weight = 0;
        for (int slot = 0; slot < carried_slot_count; ++slot)
            player.total_weight += pack_objects[slot].number * pack_objects[slot].wgt;

        // Lore of a few races, known kinds, made artifacts.
        race_info& lore = race_info_array[7];
        lore.seen_count = 12, lore.kills_this_life = 5, lore.kills_all_lives = 30, lore.deaths_caused = 1;
        lore.wake_seen = 3, lore.gold_drops_seen = 2, lore.blows_seen[1] = 4, lore.spell_casts_seen = 8;
        // What the player knows of the race is taken from the race's own flags, so the lore claims
        // nothing that the race does not have.
        lore.known_flags[0] = lore.flags1;
        lore.known_flags[2] = lore.flags3;
        race_info_array[9].spare[1] = 6;
        // The two steps give kinds in each combination: of the first seven, kind 1 is only aware,
        // kind 2 only tried, kind 7 both (1 + 2 * 3 and 2 + 5) and kind 3 is set by neither loop.
        for (int k = 1; k < kind_info_count; k += 3) kind_info_array[k].aware = 1;
        for (int k = 2; k < kind_info_count; k += 5) kind_info_array[k].tried = 1;
        artifact_info_array[1].created = 1;
        // The last artifact is marked as well as the first, so a read that stops one short or
        // starts one late is seen.
        artifact_info_array[artifact_info_count - 1].created = 2;

        // Stores of the first town and the home.
        store_record& general = town_list[1].stores[0];
        general.owner_index = 5;
        general.closed_until = 0;
        general.last_visit = 1200000;
        // The count is reset before the store is filled, so calling play_a_while again, as the
        // broken-file test does for each case, gives three lights again and not three more.
        // StoresKeepWhatFitsAndStayInStep needs these three to exceed a capacity of 2.
        general.stock_count = 0;
        for (int i = 0; i < 3; ++i) general.stock[general.stock_count++] = made_object(tval_light, 255);
        store_record& home = town_list[1].stores[store_home];
        home.owner_index = 0;
        home.stock_count = 0;
        home.stock[home.stock_count++] = made_object(tval_sword, 255);
        home.stock[0].inscription = static_cast<uint16_t>(intern_string("家宝"));
        // Owner 31 is the highest that the reader accepts, since the case with owner 32 is
        // refused.
        town_list[2].stores[3].owner_index = 31;
        town_list[2].stores[3].closed_until = 1300000;

        // A quest taken, one done, and the random quests with the uniques
        // birth gave them.
        for (int q = 40, race = 1; q <= last_random_quest_index; ++q, ++race) {
            // The search goes on from the race after the last one given, so no two quests share a
            // unique, and it passes over races already marked for a quest. If races 3 and 4 were
            // the first that fit, quest 40 would take 3 and quest 41 would take 4.
            while (race < race_info_count &&
                   (!race_has(race_info_array[race], race_unique) || race_has(race_info_array[race], race_questor)))
                ++race;
            ASSERT_LT(race, race_info_count);
            if (quest_list[q].type == quest_type_random) quest_list[q].race = static_cast<int16_t>(race);
        }
        // With status 2 the file holds the details of quest 3, so its count of 4 has to come back.
        quest_list[3].status = 2;
        quest_list[3].current_count = 4;
        quest_list[1].current_count = 2;

        // Messages, options and settings.
        clear_message_log();
        for (const char* text : {"ようこそ。", "扉を開けた。", "オークを倒した。", "You feel better."})
            add_to_message_log(text);
        hitpoint_warning_level = 4;
        autosave_l = 1;
        autosave_interval = 250;
        cheat_peek = 1;
        // Without compression the file keeps the whole message log; with it only the newest 40
        // messages would be written.
        compress_savefile = 0;
        save_carried_value = 77;
        earlier_character_count = 2;
        save_count = 9;
    }
};

TEST_F(SaveFile, RoundTripGivesTheSameGameAndTheSameBytes) {
    uint32_t kept_random[63];
    // The state is kept because writing depends on it: the second write further down must start
    // from the same 63 words to give the same bytes.
    std::copy(random_state, random_state + 63, kept_random);
    const uint16_t count_before = save_count;

    const save_bytes first = write_save_to_memory();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(save_count, count_before + 1);
    // Taken after the write, so that it holds the raised save_count, which is the value in the
    // file.
    const game_image written = current_game();

    forget_game();
    ASSERT_EQ(read_save_from_memory(first), 0) << started_lib::get().take_messages().size();
    const game_image read = current_game();

    // This covers the whole character at once. The six lines after it compare the same groups one
    // by one, to name the one that differs.
    EXPECT_TRUE(written.character == read.character);
    EXPECT_TRUE(std::get<0>(written.character) == std::get<0>(read.character)) << "identity";
    EXPECT_TRUE(std::get<1>(written.character) == std::get<1>(read.character)) << "state";
    EXPECT_TRUE(std::get<2>(written.character) == std::get<2>(read.character)) << "timed";
    EXPECT_TRUE(std::get<3>(written.character) == std::get<3>(read.character)) << "arrays";
    EXPECT_TRUE(std::get<4>(written.character) == std::get<4>(read.character)) << "previous character";
    EXPECT_TRUE(std::get<5>(written.character) == std::get<5>(read.character)) << "globals";
    EXPECT_TRUE(written.level_header == read.level_header);
    EXPECT_TRUE(written.level.grids == read.level.grids);
    EXPECT_TRUE(written.level.piles == read.level.piles);
    EXPECT_TRUE(written.level.loads == read.level.loads);
    // Two empty maps would also compare equal, so this makes sure that the object given to monster
    // 1 was there to be read.
    EXPECT_FALSE(read.level.loads.empty());
    EXPECT_TRUE(written.level.objects == read.level.objects);
    EXPECT_TRUE(written.level.monsters == read.level.monsters);
    EXPECT_TRUE(written.carried == read.carried);
    // The two counts are in no image, so they are checked by themselves against what play_a_while
    // set up.
    EXPECT_EQ(pack_count, 6);
    EXPECT_EQ(equipment_count, 2);
    EXPECT_TRUE(written.stores == read.stores);
    EXPECT_TRUE(written.lore == read.lore);
    EXPECT_TRUE(written.kinds == read.kinds);
    EXPECT_TRUE(written.artifacts == read.artifacts);
    EXPECT_TRUE(written.quests == read.quests);
    EXPECT_TRUE(written.seeds == read.seeds);
    EXPECT_EQ(written.messages, read.messages);
    // Only the first 16 words are compared and not the whole vector, whose last 63 words are the
    // random state.
    EXPECT_TRUE(std::equal(written.words.begin(), written.words.begin() + 16, read.words.begin()));
    EXPECT_EQ(written.settings, read.settings);
    EXPECT_EQ(level_ready, 1);
    // The reader works this out from the mutations. The value 0x0401 has two bits set and each
    // takes 10 from 100, which leaves 80.
    EXPECT_EQ(mutation_heal_percent, 80);
    EXPECT_EQ(lcg_mode, 0);

    // Written again from the same random state and count, the file is the
    // first one byte for byte but for the time of saving.
    std::copy(kept_random, kept_random + 63, random_state);
    save_count = count_before;
    save_bytes again = write_save_to_memory();
    save_bytes plain_first = plain_save_body(first), plain_again = plain_save_body(again);
    ASSERT_EQ(plain_first.size(), plain_again.size());
    // Bytes 8 to 11 of the plain body are the time of saving, the one field that may differ
    // between the writes. They are copied from the first file, and the file is then encoded again
    // with new sums, so the comparison below covers every byte, sums included.
    std::copy(plain_first.begin() + 8, plain_first.begin() + 12, plain_again.begin() + 8);
    EXPECT_TRUE(save_file_from_plain(again.data(), plain_again) == first);
}

} // namespace

namespace {

// The plain bytes of the values, little-endian at their widths.
template <class... T>
save_bytes plain_of(T... values) {
    // Each value takes as many bytes as its type has, so a literal must be cast to the field's
    // width: uint16_t(51) gives 33 00 in hex, while a bare 51 would give four bytes and match
    // nothing. The comma fold keeps the arguments in order.
    save_bytes bytes;
    (
        [&] {
            // Going through uint64_t extends the sign of a negative value, so an int16_t of -1
            // comes out as FF FF.
            for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(uint64_t(values) >> (8 * i)));
        }(),
        ...);
    return bytes;
}

// The list ends of the level as it was written.
int written_object_end = 0;
// The broken-file test sets both ends before forget_game empties the lists, because the cases that
// shrink a list's capacity run after that and need to know how long the lists were.
int written_monster_end = 0;

// Seven values of two bytes each, 14 in all, in the order of the file. The height is therefore at
// offset 10 and the width at offset 12, which are the offsets that the broken-level cases use.
save_bytes level_header_bytes() {
    return plain_of(current_depth, generation_depth, breeder_count, player_row, player_col, level_height, level_width);
}

// One way of breaking a save file: the state it is written from, the data
// it is read against, or the plain bytes of one field (found by the bytes
// around it and the offset into them).
struct broken_file {
    const char* what;
    // Runs on the finished game just before it is written, so the file is complete and consistent
    // but carries a bad value. Null when the case does not need it.
    void (*before_write)();
    // Runs after forget_game and just before the read. Most such cases take one from a count of
    // the data, so that an ordinary file suddenly holds one entry too many.
    void (*before_read)();
    // A function and not a value, because the bytes depend on the game that play_a_while has
    // built, which does not exist yet when the table is set up.
    save_bytes (*pattern)(); // the field's surroundings, written
    int offset;              // of the field in them
    // Written over the field in place, so it must have the field's own width; a longer one would
    // run into the next field.
    save_bytes replacement;
    int code;
    // A part of the text is enough. Where the reader puts a number or index into it, the case can
    // include that to prove that the right entry was refused.
    const char* line; // shown among the loading lines
};

// The start of the quest block, and of the store block with its first store.
save_bytes quest_block_start() {
    // The two counts take two bytes each, so the byte for the span of the random quests lies at
    // offset 4. Its value 4 is the distance from quest 40 to quest 44, which is why a 3 there is
    // refused as too short.
    return plain_of(town_count, quest_count, uint8_t(4), quest_list[0].status, quest_list[0].level);
}
save_bytes store_block_start() {
    // The block begins with the town count, as the quest block does. The store count and the first
    // store's fields after it tell the two apart when the pattern is searched for.
    const store_record& first = town_list[1].stores[0];
    return plain_of(town_count, uint16_t(stores_per_town), first.closed_until, uint16_t(0), first.owner_index,
                    uint8_t(first.stock_count));
}

const broken_file broken_files[] = {
    {"more races than the data", nullptr, [] { --race_info_count; }, nullptr, 0, {}, 21, "モンスターの種族が多すぎる"},
    {"a full pack and an overflow object",
     [] {
         // Fills each slot from the end of the pack up to and including the overflow slot, so the
         // file carries one more object than the pack itself can hold.
         for (int slot = pack_count; slot <= pack_overflow_slot; ++slot) {
             pack_objects[slot] = pack_objects[0];
             pack_objects[slot].inscription = 0;
         }
     },
     nullptr, nullptr, 0, {}, 21, "持ち物の中のアイテムが多すぎる！"},
    {"a carried slot past the equipment", nullptr, nullptr,
     [] { return plain_of(uint16_t(slot_weapon), pack_objects[slot_weapon].kind); }, 0, plain_of(uint16_t(36)), 21,
     "持ち物情報を読み込むことができません"},
    {"two objects in one equipment slot", nullptr, nullptr,
     [] { return plain_of(uint16_t(slot_light), pack_objects[slot_light].kind); }, 0, plain_of(uint16_t(slot_weapon)),
     21, "持ち物情報を読み込むことができません"},
    {"more kinds than the data", nullptr, [] { --kind_info_count; }, nullptr, 0, {}, 22, "アイテムの種類が多すぎる"},
    {"more towns than the data", nullptr, [] { --town_count; }, nullptr, 0, {}, 23, "町が多すぎる"},
    {"more quests than the data", nullptr, [] { --quest_count; }, nullptr, 0, {}, 23, "クエストが多すぎる"},
    {"a quest's race outside the races", [] { quest_list[1].race = 30000; }, nullptr, nullptr, 0, {}, 23, "クエスト1の"},
    {"a quest's item outside the artifacts", [] { quest_list[2].artifact = static_cast<int16_t>(artifact_info_count); },
     nullptr, nullptr, 0, {}, 23, "クエスト2の"},
    {"a wider wilderness", nullptr, [] { --wilderness_width; }, nullptr, 0, {}, 23, "荒野が大きすぎる"},
    {"no towns in the quest block", nullptr, nullptr, quest_block_start, 0, plain_of(uint16_t(0)), 23,
     "町が一つもない(0)"},
    {"no towns in the store block", nullptr, nullptr, store_block_start, 0, plain_of(uint16_t(0)), 23,
     "町が一つもない(0)"},
    {"no random quests in the span", nullptr, nullptr, quest_block_start, 4, plain_of(uint8_t(0)), 23,
     "ランダムクエストの範囲が狭すぎる(0)"},
    {"a span short of the last random quest", nullptr, nullptr, quest_block_start, 4, plain_of(uint8_t(3)), 23,
     "ランダムクエストの範囲が狭すぎる(3)"},
    {"the player west of the wilderness", [] { player.wilderness_x = -1; }, nullptr, nullptr, 0, {}, 23,
     "荒野の外にいる(-1,7)"},
    {"the player east of the wilderness", [] { player.wilderness_x = wilderness_width; }, nullptr, nullptr, 0, {},
     23, "荒野の外にいる("},
    {"the player south of the wilderness", [] { player.wilderness_y = wilderness_height; }, nullptr, nullptr, 0, {},
     23, "荒野の外にいる(5,"},
    {"more artifacts than the data", nullptr, [] { --artifact_info_count; }, nullptr, 0, {}, 24,
     "伝説のアイテムが多すぎる"},
    {"more than 50 hit-point rolls", nullptr, nullptr,
     [] { return plain_of(uint16_t(50), player_hp_table[0], player_hp_table[1]); }, 0, plain_of(uint16_t(51)), 25,
     "ヒットポイント配列が大きすぎる(51)"},
    {"a race outside the table", [] { player.race = 200; }, nullptr, nullptr, 0, {}, 26, "種族"},
    {"a class outside the table", [] { player.class_ = 6; }, nullptr, nullptr, 0, {}, 26, "職業"},
    {"a sex outside the table", [] { player.sex = 2; }, nullptr, nullptr, 0, {}, 26, "性別"},
    {"a realm outside the table", [] { player.realm2 = 6; }, nullptr, nullptr, 0, {}, 26, "魔法領域"},
    {"a patron outside the table", [] { player.patron = 14; }, nullptr, nullptr, 0, {}, 26, "パトロン"},
    {"level 0", [] { player.level = player.max_level = 0; }, nullptr, nullptr, 0, {}, 26, "レベル"},
    {"arena progress past the champion", [] { player.arena_progress = 31; }, nullptr, nullptr, 0, {}, 26, "闘技場"},
    {"a town outside the towns", [] { player.current_town_index = static_cast<int16_t>(town_count); }, nullptr,
     nullptr, 0, {}, 26, "町"},
    {"a quest outside the quests", [] { player.current_quest_index = -1; }, nullptr, nullptr, 0, {}, 26, "クエスト"},
    {"more building rewards than the table", nullptr, nullptr,
     [] {
         // The count alone is two bytes that could occur anywhere, so all the rewards follow it in
         // the pattern to make the match the right one.
         save_bytes b = plain_of(uint16_t(building_reward_count));
         for (uint16_t taken : player.building_rewards_taken) {
             const save_bytes v = plain_of(taken);
             b.insert(b.end(), v.begin(), v.end());
         }
         return b;
     },
     0, plain_of(uint16_t(40)), 26, "建物の報酬の表が大きすぎる(40)"},
    {"a store owner past the owners", [] { town_list[1].stores[0].owner_index = owners_per_store; }, nullptr,
     nullptr, 0, {}, 27, "店の主人がいない(32)"},
    {"a stock object of no kind the data has",
     [] { town_list[1].stores[0].stock[1].kind = static_cast<int16_t>(kind_info_count); }, nullptr, nullptr, 0, {},
     27, "店の品物の種類がない"},
    {"a level taller than the cave", nullptr, nullptr, level_header_bytes, 10, plain_of(int16_t(67)), 34,
     "ダンジョンの大きさがおかしい(67/"},
    {"a level of no width", nullptr, nullptr, level_header_bytes, 12, plain_of(int16_t(0)), 34,
     "ダンジョンの大きさがおかしい"},
    {"the player off the level", [] { player_row = static_cast<int16_t>(level_height + 2); }, nullptr, nullptr, 0, {},
     34, "プレイヤーの位置がおかしい"},
    {"more objects than the list", nullptr, [] { object_list_capacity = static_cast<uint16_t>(written_object_end - 1); },
     nullptr, 0, {}, 34, "アイテムの配列が大きすぎる"},
    {"an object list in use", nullptr, [] { claim_object_slot(); }, nullptr, 0, {}, 34, "アイテム配置エラー (1 <> 2)"},
    {"a floor object off the level",
     [] {
         // The holder is cleared so that the object counts as lying on the floor, where its row
         // and column are checked.
         object_list[1].holder = 0;
         object_list[1].row = static_cast<uint8_t>(level_height + 1);
     },
     nullptr, nullptr, 0, {}, 34, "アイテム1の種類か場所がおかしい"},
    {"an object of no kind the data has", [] { object_list[2].kind = static_cast<int16_t>(kind_info_count); },
     nullptr, nullptr, 0, {}, 34, "アイテム2の種類か場所がおかしい"},
    {"an object held outside the monster list", [] { object_list[2].holder = -4; }, nullptr, nullptr, 0, {}, 34,
     "アイテム2の種類か場所がおかしい"},
    {"an object held by a monster the file lacks",
     [] { object_list[3].holder = static_cast<int16_t>(monster_high_water + 2); }, nullptr, nullptr, 0, {}, 34,
     "アイテム3を持つモンスター"},
    {"more monsters than the list", nullptr,
     [] { monster_list_capacity = static_cast<uint16_t>(written_monster_end - 1); }, nullptr, 0, {}, 34,
     "モンスターの配列が大きすぎる"},
    {"a monster list in use", nullptr, [] { take_monster_slot(); }, nullptr, 0, {}, 34,
     "モンスター配置エラー (1 <> 2)"},
    {"a monster of no race the data has", [] { monster_list[2].race = static_cast<int16_t>(race_info_count); },
     nullptr, nullptr, 0, {}, 34, "モンスター2の種族か場所がおかしい"},
    {"two monsters on one grid",
     [] {
         // The monsters are read in order, so monster 1 gets the grid and the line names monster 2
         // as the one that cannot be placed.
         monster_list[2].row = monster_list[1].row;
         monster_list[2].column = monster_list[1].column;
     },
     nullptr, nullptr, 0, {}, 34, "モンスター2の種族か場所がおかしい"},
    {"a monster on the player",
     [] {
         monster_list[1].row = static_cast<uint8_t>(player_row);
         monster_list[1].column = static_cast<uint8_t>(player_col);
     },
     nullptr, nullptr, 0, {}, 34, "モンスター1の種族か場所がおかしい"},
    {"a monster off the level", [] { monster_list[1].column = static_cast<uint8_t>(level_width); }, nullptr, nullptr,
     0, {}, 34, "モンスター1の種族か場所がおかしい"},
};

// The reader's lines are looked for in the text of the whole screen, which is why the tests clear
// the screen before each read.
std::string loading_lines() { return headless_screen(started_lib::get().screen->w); }

} // namespace

TEST_F(SaveFile, EachBrokenFieldGivesItsCodeAndLine) {
    for (const broken_file& c : broken_files) {
        SCOPED_TRACE(c.what);
        // Some cases change these counts, and the next case needs the real ones to build its game.
        // The holder is declared inside the loop so that its life ends with the case.
        saved_globals counts{race_info_count, kind_info_count, town_count,           quest_count,
                             wilderness_width, artifact_info_count, object_list_capacity, monster_list_capacity};
        // The steps repeat those of SetUp, with the same seed, so each case starts from the same
        // game and not from what the last failed read left behind.
        forget_game();
        seed_random(20261227);
        read_quests_as_birth_does();
        set_race_limits_as_birth_does();
        play_a_while();
        if (c.before_write) c.before_write();
        // The pattern is built after before_write and before the write, while the globals still
        // hold the values that go into the file.
        const save_bytes pattern = c.pattern ? c.pattern() : save_bytes{};
        save_bytes file = write_save_to_memory();
        ASSERT_FALSE(file.empty());
        written_object_end = object_list_end;
        written_monster_end = monster_high_water;
        if (c.pattern) {
            save_bytes plain = plain_save_body(file);
            const long at = find_in_plain(plain, pattern);
            ASSERT_GE(at, 0);
            // Only bytes inside the field change and the length stays the same, so the reader
            // arrives at this field exactly as in a good file.
            std::copy(c.replacement.begin(), c.replacement.end(), plain.begin() + at + c.offset);
            // The sums are made right again here; otherwise the read could be refused for its
            // checksum and not for the field under test.
            file = save_file_from_plain(file.data(), plain);
        }
        forget_game();
        if (c.before_read) c.before_read();
        // The starting row is reset and the screen cleared, so a line left by the case before
        // cannot satisfy the search below.
        load_progress_row = 2;
        term_clear_screen();
        EXPECT_EQ(read_save_from_memory(file, "broken.sav"), c.code);
        const std::string lines = loading_lines();
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        EXPECT_NE(lines.find("(broken.sav の "), std::string::npos) << lines;
        // Code 34 stands for the level cases of the table, for which the reader also shows a line
        // that the dungeon failed to load.
        if (c.code == 34) {
            EXPECT_NE(lines.find("ダンジョンデータ読み込み失敗"), std::string::npos);
        }
    }
}

TEST_F(SaveFile, EitherSumFailsOnItsOwnByte) {
    const save_bytes good = write_save_to_memory();
    struct sum_case {
        // Counted back from the end of the file, where 1 is the last byte. The file ends in two
        // sums of four bytes, so 5 is the last byte of the first sum and 1 that of the second.
        size_t from_end;
        const char* line;
    };
    // The plain sum's last byte (which also changes the next plain byte),
    // then the written sum's last byte alone.
    for (const sum_case c : {sum_case{5, "チェックサムがおかしい"}, sum_case{1, "エンコードされたチェックサムがおかしい"}}) {
        save_bytes file = good;
        file[file.size() - c.from_end] ^= 0x40;
        forget_game();
        load_progress_row = 2;
        term_clear_screen();
        EXPECT_EQ(read_save_from_memory(file), save_error_checksum);
        const std::string lines = loading_lines();
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        // The first expected text is also the tail of the second, so finding it does not tell
        // which sum failed. The word that only the second line has must be absent here.
        if (c.from_end == 5) {
            EXPECT_EQ(lines.find("エンコード"), std::string::npos) << lines;
        }
    }
    // Every body byte changed alone fails a check, and the reader never
    // runs past its buffers (the sanitizer build watches).
    for (size_t at = 4; at < good.size(); at += 97) {
        // Starts behind the four bytes that precede the body and goes on in steps of 97, so bytes
        // 4, 101, 198 and so on are each changed in a fresh copy.
        save_bytes file = good;
        file[at] ^= 0x01;
        // A failed read may have filled part of the game already, and the next one needs empty
        // object and monster lists.
        forget_game();
        EXPECT_NE(read_save_from_memory(file), 0) << "byte " << at;
    }
}

TEST_F(SaveFile, BytesAfterTheSumsAreRefusedWhereTheyStart) {
    const save_bytes good = write_save_to_memory();
    // One zero byte, three other bytes, and a whole second copy of the file: neither the value nor
    // the amount of what follows may make a difference.
    for (const save_bytes& extra : {save_bytes{0}, save_bytes{0x41, 0x42, 0x43}, save_bytes(good.begin(), good.end())}) {
        SCOPED_TRACE(extra.size());
        save_bytes file = good;
        file.insert(file.end(), extra.begin(), extra.end());
        forget_game();
        load_progress_row = 2;
        term_clear_screen();
        EXPECT_EQ(read_save_from_memory(file, "long.sav"), save_error_trailing);
        const std::string lines = loading_lines();
        EXPECT_NE(lines.find("チェックサムの後にまだデータがある"), std::string::npos) << lines;
        // The position named is the length of the good file, which is where the first extra byte
        // stands.
        EXPECT_NE(lines.find("(long.sav の " + std::to_string(good.size()) + " バイト目"), std::string::npos) << lines;
    }
}

TEST_F(SaveFile, AFileCutShortStopsWhereItEnds) {
    const save_bytes good = write_save_to_memory();
    const save_bytes plain = plain_save_body(good);
    // The plain body leaves out the first four bytes of the file, so a position in it is four less
    // than the position in the file.
    const long level_at = find_in_plain(plain, level_header_bytes()) + 4;
    // The cuts fall in different places: right after the first four bytes, in the early blocks,
    // past the 14-byte level header, further into the level, and near the end. At size - 6 two
    // bytes of the first sum are left, and at size - 1 three bytes of the second.
    for (size_t length : {size_t(4), size_t(30), size_t(400), size_t(level_at + 20), size_t(level_at + 2000),
                          good.size() - 100, good.size() - 6, good.size() - 1}) {
        SCOPED_TRACE(length);
        const save_bytes file(good.begin(), good.begin() + length);
        forget_game();
        load_progress_row = 2;
        term_clear_screen();
        EXPECT_EQ(read_save_from_memory(file), save_error_short);
        const std::string lines = loading_lines();
        // The line must name the length of the cut file itself, which shows that the reader
        // stopped at the end and did not read on.
        const std::string where = "の" + std::to_string(length) + "バイト目)";
        EXPECT_NE(lines.find("セーブファイルが途中で終わっている("), std::string::npos) << lines;
        EXPECT_NE(lines.find(where), std::string::npos) << lines;
    }
}

namespace {

// The file with the plain bytes of the field found by pattern (at offset
// into it) replaced, and its sums made right again.
save_bytes patched(const save_bytes& file, const save_bytes& pattern, int offset, const save_bytes& replacement,
                   size_t remove = 0) {
    save_bytes plain = plain_save_body(file);
    const long at = find_in_plain(plain, pattern);
    // An empty result means that the pattern was not found; callers have to check for it before
    // they read the file.
    if (at < 0) return {};
    // The removed bytes go first, and the replacement is then written over what follows, not
    // inserted. Taking 1 byte at offset 1 from 05 00 01 00 gives 05 01 00 and a body one byte
    // shorter; with remove at 0 the length stays the same.
    plain.erase(plain.begin() + at + offset, plain.begin() + at + offset + remove);
    std::copy(replacement.begin(), replacement.end(), plain.begin() + at + offset);
    return save_file_from_plain(file.data(), plain);
}

} // namespace

TEST_F(SaveFile, ADeadCharacterKeepsNoLevel) {
    dead_flag = 1;
    const save_bytes dead = write_save_to_memory();
    dead_flag = 0;
    const save_bytes living = write_save_to_memory();
    // The two files come from the same game and differ in dead_flag, so the missing level has to
    // account for more than 1000 bytes.
    EXPECT_LT(dead.size() + 1000, living.size());
    // The pets block is followed by the sums.
    const save_bytes plain = plain_save_body(dead);
    // For a dead character this is the last block. The 8 subtracted below are the two sums of four
    // bytes that end the body.
    const save_bytes pets = plain_of(player.pet_follow_distance, player.pets_open_doors, player.pets_pick_up_items);
    EXPECT_TRUE(std::equal(pets.begin(), pets.end(), plain.end() - 8 - pets.size()));

    forget_game();
    term_clear_screen();
    load_progress_row = 2;
    ASSERT_EQ(read_save_from_memory(dead), 0);
    EXPECT_EQ(dead_flag, 1);
    EXPECT_EQ(level_ready, 0);
    // An end of 1 is an empty list, because slot 0 is never a monster.
    EXPECT_EQ(monster_high_water, 1);
    EXPECT_EQ(loading_lines().find("ダンジョン復元中"), std::string::npos);
    // For a dead character the reader does not mark the random quests' races, unlike for a living
    // one, where ARandomQuestWithoutItsUniqueGetsOneOfItsLevel finds the mark.
    EXPECT_EQ(race_info_array[quest_list[40].race].flags1 & race_questor.mask, 0u);
}

TEST_F(SaveFile, CompressionKeepsTheFortyNewestMessages) {
    clear_message_log();
    for (int i = 0; i < 100; ++i) add_to_message_log(("知らせ" + std::to_string(i)).c_str());
    for (uint8_t compress : {uint8_t(1), uint8_t(0)}) {
        compress_savefile = compress;
        const save_bytes file = write_save_to_memory();
        forget_game();
        ASSERT_EQ(read_save_from_memory(file), 0);
        ASSERT_EQ(message_log_count(), compress ? 40 : 100);
        EXPECT_STREQ(message_text_by_age(0), "知らせ99");
        // Of 100 messages numbered from 0 the newest 40 are 60 to 99, so 60 is the oldest left
        // after compression; without it the oldest is 0.
        EXPECT_EQ(message_text_by_age(message_log_count() - 1), "知らせ" + std::to_string(compress ? 60 : 0));
        // After the compressed round the log holds just the 40 messages read back, so it is filled
        // again for the round that expects 100.
        clear_message_log();
        for (int i = 0; i < 100; ++i) add_to_message_log(("知らせ" + std::to_string(i)).c_str());
    }
}

TEST_F(SaveFile, OptionBitsJoinOnlyWhereBothMasksKnowThem) {
    const option_entry& row = option_table[0];
    const uint32_t bit = 1u << row.bit;
    // Of the bits that the mask leaves free, x & -x keeps the lowest: for a mask of 0x0F the free
    // bits begin at 0x10, and that is the result. It would be 0 if all 32 bits were taken, which
    // the next line rules out.
    const uint32_t unknown = ~option_masks[row.word] & (0u - ~option_masks[row.word]); // lowest unused bit
    ASSERT_NE(unknown, 0u);
    const uint32_t masks_kept = option_masks[row.word];
    // A file of a build without the row's bit, and with a bit this one lacks.
    *row.variable = 1;
    // The mask goes into the file with the words, so changing it for one write makes a file that
    // seems to come from a build with other options. It is put back right after, before anything
    // is read.
    option_masks[row.word] = (masks_kept & ~bit) | unknown;
    option_words[row.word] |= unknown;
    const save_bytes file = write_save_to_memory();
    option_masks[row.word] = masks_kept;
    const option_entry& other = option_table[1];
    *other.variable = !*other.variable;
    const save_bytes second = write_save_to_memory();

    forget_game();
    // Both bits are cleared in the current words, so if either is set after the read it must have
    // come from the file, where the option was on and the unknown bit was set.
    option_words[row.word] &= ~(bit | unknown);
    ASSERT_EQ(read_save_from_memory(file), 0);
    EXPECT_EQ(option_words[row.word] & bit, 0u) << "kept at its current value";
    EXPECT_EQ(option_words[row.word] & unknown, 0u) << "a bit this build does not know";

    const uint32_t other_bit = 1u << other.bit;
    forget_game();
    // This bit is known to both masks. It is flipped away from what was saved, so that only the
    // file can bring it back to the option's value.
    option_words[other.word] ^= other_bit;
    ASSERT_EQ(read_save_from_memory(second), 0);
    EXPECT_EQ((option_words[other.word] & other_bit) != 0, *other.variable != 0);
}

TEST_F(SaveFile, StoresKeepWhatFitsAndStayInStep) {
    store_record& general = town_list[1].stores[0];
    store_record& missing_home = town_list[2].stores[store_home];
    ASSERT_EQ(missing_home.capacity, 0);
    // Objects stored for a home the second town does not have.
    missing_home.stock = general.stock;
    // The second town's home borrows the stock array of the first store, just long enough to get
    // two objects written for a store that has room for none.
    missing_home.stock_count = 2;
    const save_bytes file = write_save_to_memory();
    // The borrowed array is given back before the read; otherwise the reader could reach the first
    // store's stock through this home.
    missing_home.stock = nullptr;
    missing_home.stock_count = 0;
    // Kept to show that dropping objects does not shift what is read after them: the reader must
    // still consume the objects it has no room for.
    const auto fourth_store = std::tuple(town_list[2].stores[3].owner_index, town_list[2].stores[3].closed_until);

    forget_game();
    const int16_t room = general.capacity;
    // Three lights are in the file and there is room for two. The third is dropped and the read
    // still succeeds, so a full store is no error.
    general.capacity = 2;
    EXPECT_EQ(read_save_from_memory(file), 0);
    general.capacity = room;
    EXPECT_EQ(general.stock_count, 2);
    EXPECT_EQ(missing_home.stock_count, 0);
    EXPECT_EQ(std::tuple(town_list[2].stores[3].owner_index, town_list[2].stores[3].closed_until), fourth_store);
    EXPECT_EQ(town_list[1].stores[store_home].stock_count, 1);
}

TEST_F(SaveFile, ARandomQuestWithoutItsUniqueGetsOneOfItsLevel) {
    quest_record& quest = quest_list[40];
    ASSERT_EQ(quest.type, quest_type_random);
    // Quest 41 keeps its race in the file and serves as the comparison: a race already given must
    // not be chosen anew.
    const int16_t kept_race = quest_list[41].race;
    quest.race = 0;
    const save_bytes file = write_save_to_memory();
    forget_game();
    ASSERT_EQ(read_save_from_memory(file), 0);
    ASSERT_GT(quest.race, 0);
    const race_info& race = race_info_array[quest.race];
    EXPECT_TRUE(race_has(race, race_unique));
    // The unique must lie in the five levels from the quest's own: for a quest of level 30 that is
    // 30 to 34.
    EXPECT_GE(race.level, quest.level);
    EXPECT_LT(race.level, quest.level + 5);
    EXPECT_EQ(quest_list[41].race, kept_race);
    // Both are marked as the quests' own monsters.
    EXPECT_TRUE(race_has(race, race_questor));
    EXPECT_TRUE(race_has(race_info_array[kept_race], race_questor));
}

TEST_F(SaveFile, ASmallerWildernessLeavesFreshSeedsBeyondIt) {
    const int32_t width = wilderness_width;
    std::vector<int32_t> before;
    for (int y = 0; y < wilderness_height; ++y) before.push_back(wilderness_map[y][width - 1].seed = 12345);
    // The map counts as one column narrower during the write, so the last column is not in the
    // file. Reading it at full width is the opposite of the case with a wider wilderness, which is
    // refused.
    wilderness_width = width - 1;
    const save_bytes file = write_save_to_memory();
    wilderness_width = width;
    const int32_t covered = wilderness_map[2][0].seed;
    // The seeds are not touched by forget_game, so the last column still holds 12345 when the
    // reader runs, and a different value afterwards shows that it drew a new one.
    forget_game();
    ASSERT_EQ(read_save_from_memory(file), 0);
    EXPECT_EQ(wilderness_map[2][0].seed, covered);
    int fresh = 0;
    for (int y = 0; y < wilderness_height; ++y) fresh += wilderness_map[y][width - 1].seed != 12345;
    EXPECT_EQ(fresh, wilderness_height);
}

TEST_F(SaveFile, WizardModeStaysOnOnceSet) {
    wizard_mode = 0;
    const save_bytes plain_game = write_save_to_memory();
    wizard_mode = 1;
    const save_bytes wizard_game = write_save_to_memory();
    forget_game();
    // Set after forget_game to stand for a program that is already in wizard mode when it reads an
    // ordinary game: a 0 in the file must not turn it off.
    wizard_mode = 1;
    ASSERT_EQ(read_save_from_memory(plain_game), 0);
    EXPECT_EQ(wizard_mode, 1);
    forget_game();
    ASSERT_EQ(read_save_from_memory(wizard_game), 0);
    EXPECT_EQ(wizard_mode, 1);
}

TEST_F(SaveFile, ThePlayerBlockIsPutRightOnReading) {
    struct fix_case {
        int16_t level, max_level, max_depth;
        uint32_t mutations;
        // The highest level is raised to the current one when it is lower, so 21 with 15 gives 21.
        // A depth of -1 becomes 1, while 0 stays 0.
        int16_t want_max_level, want_max_depth;
        // Each set mutation bit takes 10 from 100, but the result does not fall below 10: 0x0F has
        // four bits and gives 60, while 0x3FF with ten and 0xFFFF with sixteen both give 10.
        int32_t want_percent;
    };
    const fix_case cases[] = {
        {21, 15, 12, 0, 21, 12, 100},
        {21, 30, -1, 0x0F, 30, 1, 60},
        {5, 5, 0, 0x3FF, 5, 0, 10},
        {5, 5, 3, 0xFFFF, 5, 3, 10},
    };
    for (const fix_case& c : cases) {
        // From the second case on, the game being changed is the one that the previous case read
        // back, since play_a_while is not called again.
        player.level = c.level;
        player.max_level = c.max_level;
        player.max_depth = c.max_depth;
        player.mutations = c.mutations;
        player.autoregister_present = 1;
        // The name fills its buffer up to the terminator, the longest that the field can hold, to
        // check that it comes back uncut.
        std::memset(player_name, 'n', player_name_size - 1);
        player_name[player_name_size - 1] = 0;
        const save_bytes file = write_save_to_memory();
        forget_game();
        ASSERT_EQ(read_save_from_memory(file), 0);
        EXPECT_EQ(player.max_level, c.want_max_level);
        EXPECT_EQ(player.max_depth, c.want_max_depth);
        EXPECT_EQ(mutation_heal_percent, c.want_percent);
        EXPECT_EQ(std::string(player_name), std::string(player_name_size - 1, 'n'));
    }
    // A quick start record naming no race is kept but no longer offered.
    quick_start_record.race = 99;
    const save_bytes file = write_save_to_memory();
    forget_game();
    ASSERT_EQ(read_save_from_memory(file), 0);
    // The value is kept as it was saved and only the offer is withdrawn through valid, which
    // play_a_while had set to 1.
    EXPECT_EQ(quick_start_record.race, 99);
    EXPECT_EQ(quick_start_record.valid, 0);
}

TEST_F(SaveFile, OlderFilesKeepFeelingsAsInscriptionsAndThePetDistanceInAByte) {
    // This is how the older files hold a feeling: as the word for it in the inscription, with the
    // feeling field itself at 0.
    pack_objects[3].inscription = static_cast<uint16_t>(intern_string(feeling_words[feeling_excellent]));
    pack_objects[3].feeling = 0;
    player.pet_follow_distance = 5;
    const save_bytes file = write_save_to_memory();
    // The distance is an int16_t here, low byte first, so for 5 the bytes are 05 00 and the one at
    // offset 1 is the high byte. Removing it leaves the single-byte form; the fields after it are
    // in the pattern to make sure that the right place is found.
    const save_bytes pets = plain_of(int16_t(5), player.pets_open_doors, player.pets_pick_up_items);
    struct older {
        uint32_t sub_version;
        bool feeling_from_text;
    };
    for (const older o : {older{0, true}, older{2, false}}) {
        SCOPED_TRACE(o.sub_version);
        // The older file: its sub-version, and the distance's high byte gone.
        save_bytes old = patched(file, pets, 1, {}, 1);
        ASSERT_FALSE(old.empty());
        // The sub-version is found together with the zero and the time of saving that follow it,
        // as the number alone could match elsewhere. It is written over in place, so nothing after
        // it moves.
        old = patched(old, plain_of(save_sub_version_written, uint32_t(0), save_time), 0, plain_of(o.sub_version));
        ASSERT_FALSE(old.empty());
        forget_game();
        ASSERT_EQ(read_save_from_memory(old), 0);
        EXPECT_EQ(player.pet_follow_distance, 5);
        // At sub-version 0 the word is turned into the feeling and taken out of the inscription.
        // At 2 the same word is treated as the player's own text and stays, and the feeling
        // remains none.
        EXPECT_EQ(pack_objects[3].feeling, o.feeling_from_text ? feeling_excellent : feeling_none);
        EXPECT_EQ(pack_objects[3].inscription == 0, o.feeling_from_text);
    }
}
