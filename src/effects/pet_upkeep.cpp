/*
 * Counts the pets in the monster list, works out what they cost the player, and lets the player
 * release them or change their standing orders. The upkeep figures are rebuilt from scratch on
 * each pet_upkeep_percent call and left in three globals, while the orders live in fields of the
 * player record. The order menu gathers one choice, puts the screen back and only then acts on it,
 * handing a release over to release_pets_prompt. The loops over pets run from the high-water mark
 * down to index 1, so slot 0 is not visited.
 */
#include "effects/pet_upkeep.h"

#include <algorithm>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/player_action.h"
#include "monsters/monster_list.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "world/map_drawing.h"

int32_t pet_count = 0;
int32_t pet_level_total = 0;
int32_t pet_alignment = 0;

namespace {

// The race bounds also protect callers: pet_upkeep_percent indexes race_info_array with this race
// right after the test passes.
bool is_pet(int index) {
    const monster_record& m = monster_list[index];
    return m.race > 0 && m.race < race_info_count && (m.status & status_pet);
}

bool any_pet() {
    for (int i = monster_high_water - 1; i >= 1; --i)
        if (is_pet(i)) return true;
    return false;
}

enum pet_order : int { order_release, order_distance, order_doors, order_pick_up };

// One menu line. The distance is read only for order_distance entries, so the others carry 0.
struct order_entry {
    const char* text;
    pet_order order;
    int16_t distance;
};

// Asks about one pet: 'y' lets it go, 'a' it and all after it, ESC or 'n'
// keeps it.
int ask_about_pet(int index) {
    char name[160];
    describe_monster_name(name, monster_list[index], 0x80);
    // The pet in question becomes the tracked monster, and the pending redraw is done before the
    // question goes up, so its health is on screen while the player decides.
    player.health_tracked_monster = static_cast<int16_t>(index);
    player.redraw_flags |= redraw_monster_health;
    apply_pending_screen_work();
    char question[240];
    format_into(question, sizeof question, "%sを放しますか？ [Yes/No/All]", name);
    for (;;) {
        if (current_term) {
            term_erase_cells(0, 0, 255);
            term_put_string_at(0, 0, -1, colour_white, question);
            if (monster_list[index].visible) move_cursor_to_grid(monster_list[index].row, monster_list[index].column);
        }
        const uint8_t key = wait_key();
        if (key == 'Y' || key == 'y') return 1;
        if (key == 'A' || key == 'a') return 2;
        if (key == 27 || key == 'N' || key == 'n') return 0;
        error_bell();
    }
}

} // namespace

// The old alignment is kept aside before the reset because it is the only way to tell whether the
// bonuses need recalculating.
int pet_upkeep_percent() {
    const int32_t remembered = pet_alignment;
    pet_count = pet_level_total = pet_alignment = 0;
    for (int i = monster_high_water - 1; i >= 1; --i) {
        if (!is_pet(i)) continue;
        const race_info& race = race_info_array[monster_list[i].race];
        ++pet_count;
        // A unique of level 30 counts 30 * 10 + 50 = 350, an ordinary pet of the same level 30.
        pet_level_total += race_has(race, race_unique) ? race.level * 10 + 50 : race.level;
        // A race flagged both good and evil counts as good, since the evil test is reached only
        // when this one fails.
        if (race_has(race, race_good))
            pet_alignment += race.level;
        else if (race_has(race, race_evil))
            pet_alignment -= race.level;
    }
    // Tested before the early return for no pets, so losing the last pet still refreshes the
    // bonuses when it shifted the alignment.
    if (pet_alignment != remembered) player.update_flags |= update_bonuses;
    if (!pet_count) return 0;
    // A class outside the table, or one with a divisor of 0, gets no free allowance. Otherwise a
    // level 30 player with divisor 20 has 30 * 80 / 20 = 120 levels free, and pets totalling 350
    // cost 230 percent.
    const int divisor = player.class_ < player_class_count ? player_class_table[player.class_].pet_upkeep_divisor : 0;
    const int allowance = divisor > 0 ? player.level * 80 / divisor : 0;
    return std::clamp(pet_level_total - allowance, 0, 1000);
}

void release_pets_prompt() {
    bool all = ask_yes_no("すべてのペットを放しますか？");
    int released = 0;
    for (int i = monster_high_water - 1; i >= 1; --i) {
        if (!is_pet(i)) continue;
        if (!all) {
            const int answer = ask_about_pet(i);
            if (answer == 0) continue;
            // The answer for all releases this pet too, because control falls through to the
            // removal; later pets are no longer asked about.
            if (answer == 2) all = true;
        }
        remove_monster_by_index(i);
        ++released;
    }
    if (current_term) term_erase_cells(0, 0, 255);
    show_message_fmt("%d 匹のペットを放しました。", released);
}

void pet_orders_command() {
    // Eight is exactly the largest menu: the release entry, present only when there is a pet, five
    // distances and two switches. Another order needs a larger array.
    order_entry entries[8];
    int count = 0;
    if (any_pet()) entries[count++] = {"ペットを放す", order_release, 0};
    const int first_distance = count;
    entries[count++] = {"近くにいろ", order_distance, 1};
    entries[count++] = {"ついて来い", order_distance, 6};
    entries[count++] = {"敵を見つけて倒せ", order_distance, 255};
    // The orders to keep away are stored as negative distances, those to stay near or follow as
    // positive ones.
    entries[count++] = {"少し離れていろ", order_distance, -10};
    entries[count++] = {"離れていろ", order_distance, -25};
    entries[count++] = {player.pets_open_doors ? "ドアを開けさせる" : "ドアを開けさせない", order_doors, 0};
    entries[count++] = {player.pets_pick_up_items ? "アイテムを拾わせる" : "アイテムを拾わせない", order_pick_up, 0};
    int marked = 0;
    for (int i = first_distance; i < count; ++i)
        if (entries[i].order == order_distance && entries[i].distance == player.pet_follow_distance) marked = i;

    char prompt[160];
    format_into(prompt, sizeof prompt, "(コマンド %c-%c、'*'=一覧、ESC=終了) コマンドを選んでください:", 'a',
                'a' + count - 1);
    // True only while a saved screen is waiting, so each save is paired with one restore. Without
    // a terminal it stays false and nothing is restored.
    bool shown = false;
    auto show_list = [&] {
        if (!current_term) return;
        term_save_screen();
        term_erase_cells(0, 1, 255);
        for (int i = 0; i < count; ++i) {
            char line[120];
            format_into(line, sizeof line, "%s%c) %s", i == marked ? "*" : " ", 'a' + i, entries[i].text);
            term_erase_cells(0, i + 2, 255);
            term_put_string_at(0, i + 2, -1, colour_white, line);
        }
        term_erase_cells(0, count < 17 ? count + 2 : 19, 255);
        shown = true;
    };
    show_list();

    int choice = -1;
    while (choice < 0) {
        show_message(nullptr);
        if (current_term) {
            term_erase_cells(0, 0, 255);
            term_put_string_at(0, 0, 78, colour_white, prompt);
        }
        const uint8_t key = wait_key();
        if (current_term) term_erase_cells(0, 0, 255);
        if (key == 27) break;
        if (key == ' ' || key == '*' || key == '?') {
            if (shown) {
                term_restore_screen();
                shown = false;
            } else {
                show_list();
            }
            continue;
        }
        if ((key == '\r' || key == '\n') && count == 1) {
            choice = 0;
            break;
        }
        // A capital letter picks the same entry as its small one but asks for confirmation first;
        // a refusal goes back to waiting for a key.
        const bool confirm = key >= 'A' && key <= 'Z';
        const int entry = confirm ? key - 'A' : key >= 'a' && key <= 'z' ? key - 'a' : key - 22;
        if (entry < 0 || entry >= count) {
            error_bell();
            continue;
        }
        if (confirm) {
            char question[160];
            format_into(question, sizeof question, "%sを使いますか？ ", entries[entry].text);
            if (!ask_yes_no(question)) continue;
        }
        choice = entry;
    }
    // The screen is restored before the order runs, so the release questions are not drawn over
    // the menu and then wiped by a late restore.
    if (shown) term_restore_screen();
    energy_used = 0;
    if (choice < 0) return;

    const order_entry& chosen = entries[choice];
    switch (chosen.order) {
    case order_release: release_pets_prompt(); break;
    case order_distance: player.pet_follow_distance = chosen.distance; break;
    case order_doors: player.pets_open_doors = !player.pets_open_doors; break;
    case order_pick_up:
        player.pets_pick_up_items = !player.pets_pick_up_items;
        // Switching item pickup off also makes the current pets drop their loot; switching it on
        // touches no monster.
        if (!player.pets_pick_up_items)
            for (int i = monster_high_water - 1; i >= 1; --i)
                if (is_pet(i)) drop_monster_loot(monster_list[i]);
        break;
    }
}
