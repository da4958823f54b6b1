/*
 * Runs a building visit from the tile the player stands on to the return to the map. The feature
 * number selects the building's record, its screen is drawn, and typed letters run actions until
 * building_leave is set. An action passes the checks of rights and gold, is dispatched by its
 * code, and is charged afterwards only if it reports success. Services act on the visit through
 * two shared flags: one ends the key loop, the other makes the player leave the level once the
 * loop is over.
 */
#include "town/building_screen.h"

#include <algorithm>
#include <cstdint>

#include "data/buildings.h"
#include "effects/object_spells.h"
#include "effects/spell_study.h"
#include "effects/teleportation.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "game/symbol_query.h"
#include "monsters/race_choice.h"
#include "persist/play_record.h"
#include "persist/score_file.h"
#include "player/hit_points.h"
#include "player/mutations.h"
#include "player/pending_work.h"
#include "player/place_music.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/side_panel.h"
#include "player/timed_states.h"
#include "screens/text_viewer.h"
#include "town/arena.h"
#include "town/building_services.h"
#include "town/gambling.h"
#include "town/nightmares.h"
#include "town/quest_giver.h"
#include "world/cave_grid.h"
#include "world/field_of_view.h"
#include "world/level_state.h"
#include "world/light_areas.h"

// Ends the key loop of enter_building when set, by Escape or by an action such as entering the
// arena.
bool building_leave = false;
// Cleared on entering a building and read after its loop; when set, the player leaves the level.
bool building_quest_accepted = false;

namespace {

constexpr int arena_gate_feature = 130;
constexpr int daily_share_reward = 7;
constexpr int fed_food = 14999;
constexpr int full_food = 9999;
constexpr uint32_t half_day_turns = 50000;
// Rolls that shed_mutation may miss before the healer gives up; each roll
// tries twenty draws, so a held mutation is all but sure to go long before.
constexpr int mutation_cure_rolls = 1000;

void erase_row(int row) { draw_line("", row, 0); }

// A player's entry in a membership table, 0 for an index the table lacks
// (a damaged save can hold any class, race or realm).
int16_t entry_of(const int16_t* table, int size, int index) { return index >= 0 && index < size ? table[index] : 0; }

// Both realms are looked up in the same table. Membership and access each need just one fitting
// entry among the four.
void membership_entries(const building_record& b, int16_t out[4]) {
    out[0] = entry_of(b.member_class, player_class_count, player.class_);
    out[1] = entry_of(b.member_race, player_race_count, player.race);
    out[2] = entry_of(b.member_realm, building_realm_slots, player.realm1);
    out[3] = entry_of(b.member_realm, building_realm_slots, player.realm2);
}

// Restriction 1 asks for any nonzero entry and 2 for an entry of 2; other values are open to
// everyone. A player whose best entry is 1 thus passes the first and fails the second.
bool closed_to_player(const building_record& b, int slot) {
    const int restriction = b.action_restriction[slot];
    return (restriction == 1 && !has_building_access(b)) || (restriction == 2 && !is_building_member(b));
}

// Expects a price of zero or more, as building_action_price gives; the gold stops at zero.
void charge(int price) {
    player.gold = std::max<int32_t>(0, player.gold - price);
    player.redraw_flags |= redraw_gold;
}

void daily_share() {
    // A reference into the player record, so setting it below is what refuses the next request.
    // The share is 20 gold per level, 500 at level 25.
    uint16_t& taken = player.building_rewards_taken[daily_share_reward];
    if (taken) {
        show_message("今日の分け前はすでに支払ったぞ！");
        return;
    }
    const int share = player.level * 20;
    show_message_fmt("＄%d を手に入れた。", share);
    player.gold += share;
    player.redraw_flags |= redraw_gold;
    taken = 1;
}

bool identify_everything() {
    if (!ask_yes_no("持ち物を全て鑑定してよろしいですか？")) return false;
    identify_all_carried();
    // Identified items may now stack or sort differently; the building loop works these flags off
    // after the key.
    player.notice_flags |= notice_combine | notice_reorder;
    show_message(" 持ち物全てが鑑定されました。");
    return true;
}

void healer() {
    heal_player_hp(200);
    change_poison_timer(0);
    change_blind_timer(0);
    change_confused_timer(0);
    change_cut_amount(0);
    change_stun_amount(0);
}

bool restore_all_stats() {
    bool restored = false;
    // The call stands to the left of || so that it runs for each stat; the other way round, the
    // first success would skip all the rest.
    for (int stat = 0; stat < stat_count; ++stat) restored = restore_stat_with_message(stat) || restored;
    return restored;
}

// Sends the player by recall to a level of his choice: it becomes his
// deepest, and the recall runs out at the next tick. The dungeon ends at its
// deepest level, so a deeper answer is cut to it.
bool teleport_to_level() {
    const int depth = prompt_quantity("何階にテレポートしますか？", deepest_dungeon_level);
    // No level chosen means no service, and the false keeps the price from being taken.
    if (depth < 1) return false;
    player.word_recall = 1;
    player.max_depth = static_cast<int16_t>(std::min(depth, deepest_dungeon_level));
    show_message("回りの大気が張りつめてきた...");
    player.redraw_flags |= redraw_timed_states;
    return true;
}

bool cure_mutation() {
    if (!player.mutations) {
        show_message("治す必要はない。");
        return false;
    }
    // One call may miss, so it is repeated; if all the rolls miss, the result is false and the
    // player pays nothing.
    for (int roll = 0; roll < mutation_cure_rolls; ++roll)
        if (shed_mutation()) return true;
    return false;
}

// Turns poisoned or bleeding guests away before anything changes, so they are not charged.
// Otherwise it moves the clock, restores hit points and then gives either nightmares or a full
// rest.
bool rest_at_inn() {
    if (player.timed_poisoned || player.cut_amount) {
        show_message("あなたに必要なのは部屋ではなく、治療者です。");
        show_message("すみません、でもうちで誰かに死なれちゃ困りますんで。");
        return false;
    }
    // Read before the clock moves, because the play record and the waking message depend on the
    // hour the player went to bed.
    int day = 0, hour = 0, minute = 0;
    turn_to_day_and_time(&day, &hour, &minute);
    // Goes to the next multiple of 50000, a whole step on when already at one: turn 120000 becomes
    // 150000, and 150000 becomes 200000. The sum is made in 64 bits, and the clock stays put if
    // the result does not fit in 32.
    const uint64_t next = (uint64_t{game_turn} / half_day_turns + 1) * half_day_turns;
    if (next <= UINT32_MAX) game_turn = static_cast<uint32_t>(next);
    player.hp = player.max_hp;
    // Only a rest begun from 18 to 23 adds the entry. One begun from 0 to 5 also wakes to a new
    // day in the message below, but adds none.
    if (take_notes && hour >= 18 && hour <= 23) log_play_event(" ", 'D');

    // A night of bad dreams restores only the hit points set above; blindness, confusion, stun and
    // mana are dealt with in the other branch alone.
    if (ironman_nightmare) {
        show_message("眠りに就くと恐ろしい光景が心をよぎった。");
        // The filter holds for all the draws of this night and must be taken off after the loop,
        // or it would restrict later race choices.
        apply_race_filters(nightmare_monster_filter, nullptr);
        // At least one nightmare comes, and each is followed by another with one chance in three,
        // so a night brings 1.5 on average.
        do {
            suffer_nightmare(draw_race_for_level(40));
        } while (one_in(3));
        apply_race_filters(nullptr, nullptr);
        show_message("あなたは絶叫して目を覚ました。");
    } else {
        change_blind_timer(0);
        change_confused_timer(0);
        player.stun_amount = 0;
        player.hp = player.max_hp;
        player.mana = player.max_mana;
        show_message(hour >= 6 && hour <= 17 ? "あなたはリフレッシュして目覚め、夕方を迎えた。"
                                             : "あなたはリフレッシュして目覚め、新たな日を迎えた。");
    }
    // Hit points, mana and stun were assigned directly, so their redraw has to be asked for here.
    player.redraw_flags |= redraw_hit_points | redraw_mana | redraw_stun;
    player.window_flags |= window_character;
    return true;
}

bool eat_at_inn() {
    // The limit itself still counts as hungry: at 9999 the player is served, at 10000 he is not.
    if (player.food > full_food) {
        show_message("今は満腹だ。");
        return false;
    }
    show_message("バーテンはいくらかの食べ物とビールをくれた。");
    change_food_amount(fed_food);
    return true;
}

bool hear_rumour() {
    char rumour[1024];
    // Any result but zero means there is no line to tell, and the player is not charged.
    if (pick_random_jp_line("rumors_j.txt", rumour, sizeof rumour) != 0) return false;
    show_message(rumour);
    return true;
}

} // namespace

bool is_building_member(const building_record& building) {
    int16_t entries[4];
    membership_entries(building, entries);
    return std::any_of(entries, entries + 4, [](int16_t e) { return e == 2; });
}

bool has_building_access(const building_record& building) {
    int16_t entries[4];
    membership_entries(building, entries);
    return std::any_of(entries, entries + 4, [](int16_t e) { return e != 0; });
}

// A slot outside the table costs 0. The same price is shown on the screen, checked against the
// gold and charged, so the three cannot differ.
int building_action_price(const building_record& building, int slot) {
    if (slot < 0 || slot >= building_action_count) return 0;
    // A negative price in the data would pay the player for the service.
    const int price = is_building_member(building) ? building.member_cost[slot] : building.other_cost[slot];
    return std::max(0, price);
}

void clear_screen_rows(int first, int last) { erase_rows(first, last); }

void show_building_gold() {
    draw_text_attr(colour_white, "手持ちのお金: ", 23, 53);
    char gold[24];
    format_into(gold, sizeof gold, "%9ld", static_cast<long>(player.gold));
    draw_text_attr(colour_white, gold, 23, 68);
}

void draw_building(const building_record& building) {
    if (!current_term) return;
    term_clear_screen();
    draw_text_attr(colour_white, building.owner_name, 2, 10);
    draw_text_attr(colour_white, building.name, 2, 50);
    draw_text_attr(colour_white, "コマンド:", 19, 0);
    for (int slot = 0; slot < building_action_count; ++slot) {
        // A slot without a letter is unused: it is not drawn here, and the key loop cannot match
        // it.
        if (!building.action_letter[slot]) continue;
        char price[24] = "";
        uint8_t colour = colour_white;
        const int cost = building_action_price(building, slot);
        // The closed mark takes the place of the price, so a slot the player may not use shows no
        // cost.
        if (closed_to_player(building, slot)) {
            format_into(price, sizeof price, "(閉店)");
            colour = colour_light_dark;
        } else if (cost != 0) {
            format_into(price, sizeof price, "($%d)", cost);
            colour = colour_yellow;
        }
        char line[96];
        format_into(line, sizeof line, " %c) %s %s", building.action_letter[slot], building.action_name[slot], price);
        // Slots fill two columns from the left: slot 2 goes to row 20, column 0, and slot 3 to row
        // 20, column 35.
        draw_text_attr(colour, line, 19 + slot / 2, slot % 2 * 35);
    }
    draw_text_attr(colour_white, " ESC) 建物を出る", 23, 0);
}

bool inn_action(int code) {
    switch (code) {
    case 17: return rest_at_inn();
    case 18: return eat_at_inn();
    case 19: return hear_rumour();
    default: return false;
    }
}

void show_building_help(const char* file_name) { view_text_file(file_name, nullptr, 0, 0); }

// Checks the right to the action first and the gold second, so a player who is not admitted is
// told that and not that he is too poor.
void run_building_action(const building_record& building, int slot) {
    if (slot < 0 || slot >= building_action_count) return;
    if (closed_to_player(building, slot)) {
        show_message("それを選択する権利はありません！");
        show_message(nullptr);
        return;
    }
    const int code = building.action_code[slot];
    const int price = building_action_price(building, slot);
    // Codes 25 and 36 are called without a price, so the listed one does not bar them here.
    if (code != 25 && code != 36 && player.gold < price) {
        show_message("お金が足りません！");
        return;
    }

    bool paid = false; // the action succeeded and its price is taken
    // An action that leaves paid false costs nothing at the end, whatever price its slot lists. A
    // new action that is to be charged here must return its success into paid.
    switch (code) {
    case 1: paid = full_identify_prompt(); break;
    case 2: show_building_help("jbldg.txt"); break;
    case 3: show_best_of_all_races(); break;
    case 5: case 11: case 22: show_top_scores_brief(); break;
    case 6: castle_quest_action(); break;
    case 7: daily_share(); break;
    case 8: case 9: case 10: arena_action(code); break;
    case 12: case 13: case 14: case 15: case 16: gambling_action(code); break;
    case 17: case 18: case 19: paid = inn_action(code); break;
    case 20: paid = query_monster_symbol(); break;
    case 21: paid = compare_weapons_action(); break;
    case 23: enchant_service(price, 1, 1, 0, is_melee_weapon); break;
    // The price is handed to the service and paid stays false, so charge is not called for it
    // below.
    case 24: enchant_service(price, 0, 0, 1, is_armour); break;
    case 25: recharge_service(); break;
    case 26: paid = identify_everything(); break;
    case 27: study_spell_command(); break;
    case 28:
        // Healing has no result to test, so it is paid for even when the player had nothing to
        // cure.
        healer();
        paid = true;
        break;
    case 29: paid = restore_all_stats(); break;
    case 30: enchant_service(price, 1, 1, 0, is_missile); break;
    case 31: enchant_service(price, 1, 1, 0, is_bow); break;
    case 33: paid = toggle_recall(1); break;
    case 34: paid = teleport_to_level(); break;
    case 35: paid = cure_mutation(); break;
    case 36: recharge_all_service(); break;
    case 37: temper_item_action(); break;
    case 38: repair_broken_blade_action(); break;
    default: break; // 4 and 32 do nothing, nor does a code the game lacks
    }
    if (paid) charge(price);
}

void enter_building() {
    const int feature = cave_rows[player_row][player_col].cell_feature;
    if (feature < feature_building_first || feature > feature_building_last) {
        show_message("ここには建物はない。");
        return;
    }
    // The range check above makes this offset start at 0 for the first building feature.
    const building_record& building = building_list[feature - feature_building_first];
    building_quest_accepted = false;

    // The gate met from inside the arena. Before the fight is done it stays shut, and the return
    // comes before the screen is taken over; afterwards the player is marked as leaving the level
    // and the building screen still opens.
    if (feature == arena_gate_feature && player.in_arena) {
        if (!player.arena_fight_done) {
            erase_row(0);
            draw_text_attr(colour_white, "ゲートは閉まっている。モンスターがあなたを待っている！", 0, 0);
            return;
        }
        player.leaving = 1;
        player.in_arena = 0;
    } else {
        // Stored only when not coming out of the arena, so the position on the surface stays that
        // of the building he went in by.
        player.surface_row = static_cast<int16_t>(player_row);
        player.surface_col = static_cast<int16_t>(player_col);
    }

    redraw_light_grids();
    clear_view_and_redraw();
    // Held while the building covers the map and cleared after the loop; an exit added in between
    // would have to clear it too.
    screen_borrowed = 1;
    // Counts and queued commands from before the visit are dropped, so they do not carry over into
    // it.
    command_count_typed = 0;
    command_repeat = 0;
    queued_command = 0;
    draw_building(building);
    play_music(music_building);

    // Cleared just before the loop, since an earlier visit always ends with it set and would stop
    // this one at once.
    building_leave = false;
    while (!building_leave) {
        erase_row(1);
        show_building_gold();
        const uint8_t key = wait_key();
        if (key == key_escape) {
            building_leave = true;
            // Escape gives up the arena. enter_arena sets building_leave itself and does not pass
            // here, so its in_arena flag survives the loop.
            player.in_arena = 0;
        } else {
            for (int slot = 0; slot < building_action_count; ++slot) {
                const uint8_t letter = static_cast<uint8_t>(building.action_letter[slot]);
                // Letters are matched by exact case, and the break lets one key run one action
                // even if two slots share a letter.
                if (letter && key == letter) {
                    run_building_action(building, slot);
                    break;
                }
            }
        }
        // Done after each key, so flags raised by an action are worked off before the next one is
        // read.
        apply_notice_flags();
        apply_pending_screen_work();
    }

    show_message(nullptr);
    screen_borrowed = 0;
    // Waits until the loop is over, so a player who accepts a quest can go on using the building
    // before the level is left.
    if (building_quest_accepted) player.leaving = 1;
    if (current_term) term_clear_screen();
    // The building screen was drawn over the map, so view, light, monsters and panels are all
    // marked to be worked out and drawn again.
    player.update_flags |= update_bonuses | update_view | update_light | update_monster_light | update_monsters;
    player.redraw_flags |= redraw_equipment_glyphs | redraw_status_line | redraw_side_panel | redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
    choose_place_music();
}
