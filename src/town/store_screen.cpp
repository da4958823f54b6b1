/*
 * Runs a visit to a shop or to the player's home, from the entrance grid to the return to the map.
 * run_store_screen checks the door, catches up on missed restocking, then loops: prompts, one
 * command, pending work, pack overflow, redraw. Commands act on current_store and the page that
 * starts at store_page_top, and end the visit by setting store_leave_flag. Trades first work on a
 * split copy, so they can be given up freely; charges, gold, pack and stock change only once the
 * deal stands. The player's town index may be switched during the visit and is restored on
 * leaving.
 */
#include "town/store_screen.h"

#include <algorithm>
#include <climits>

#include "autopick/auto_destroy.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "player/place_music.h"
#include "foundation/term.h"
#include "effects/object_spells.h"
#include "effects/spell_study.h"
#include "game/command_dispatch.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/pack_commands.h"
#include "game/player_action.h"
#include "game/symbol_query.h"
#include "objects/info_entries.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/character_sheet.h"
#include "screens/knowledge_menu.h"
#include "screens/macro_menu.h"
#include "screens/message_history.h"
#include "screens/option_menus.h"
#include "screens/visual_menus.h"
#include "screens/information_commands.h"
#include "foundation/options.h"
#include "screens/redraw_command.h"
#include "screens/screen_dump.h"
#include "town/stores.h"
#include "world/cave_grid.h"
#include "screens/information_commands.h"
#include "screens/text_viewer.h"
#include "world/field_of_view.h"
#include "world/level_state.h"
#include "world/light_areas.h"

// Stock index of the first entry shown. It is kept at a multiple of the page size, which
// draw_store_entry relies on to find an entry's row and letter.
int store_page_top = 0;
// Ends the command loop of run_store_screen once the current command is finished.
bool store_leave_flag = false;
// The player's own town, kept so that it can be put back after a visit or around a single command.
int store_real_town = 0;
// The town whose store is open. It can differ from the player's town, and restocking after a
// sell-out must use this one.
int store_visit_town = 0;

namespace {

constexpr int first_entry_row = 6;
// A name starts at column 3 when no symbol is drawn, so 3 + 58 ends at column 61, where a shop's
// weights begin. The home shows no prices and its weights start at 68, hence 65.
constexpr int store_name_limit = 58;
constexpr int home_name_limit = 65;

bool in_home() { return current_store_type == store_home; }

int stock_count() { return current_store ? current_store->stock_count : 0; }

// A closing turn of 0 means not closed. The closing turn itself still counts as locked.
bool store_locked() {
    return current_store && current_store->closed_until != 0 && int64_t{current_store->closed_until} >= game_turn;
}

// Text outside the window is dropped here, so callers can place it without checking the window's
// size.
void put_text(int column, int row, uint8_t attr, const char* text) {
    if (!current_term || row < 0 || row >= current_term->height || column >= current_term->width) return;
    term_put_string_at(column, row, -1, attr, text);
}

void erase_row(int row) {
    if (current_term && row >= 0 && row < current_term->height) term_erase_cells(0, row, 255);
}

void carry_out_pending_work() {
    apply_notice_flags();
    apply_pending_screen_work();
}

// The sum is made in 64 bits and then clamped, so gold neither wraps nor goes negative: 2147483000
// + 5000 stays at 2147483647.
int32_t gold_after(int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{player.gold} + change, 0, INT32_MAX));
}

// A copy of quantity items of the stack, carrying their share of the charges;
// the stack keeps all of its own.
object_record split_copy(const object_record& stack, int quantity) {
    // The split works on a scratch copy of the stack, so a deal that is later refused leaves the
    // real charges alone. The caller repeats the split on the real stack when the items move.
    object_record source = stack;
    object_record copy = stack;
    copy.number = static_cast<uint8_t>(quantity);
    split_charges_between_stacks(&source, &copy, quantity);
    return copy;
}

// The town whose stores an entrance opens: the home is always town 1; an
// entrance in the dungeon, or on a fixed quest's level, opens the last town's.
int town_of_entrance(int type) {
    if (type == store_home) return home_town;
    const int quest = player.current_quest_index;
    // The index is checked against the list before the quest's type is read; one outside it counts
    // as no fixed quest.
    const bool fixed_quest =
        quest > 0 && quest_list && quest < quest_count && quest_list[quest].type != quest_type_random;
    if (current_depth > 0 || fixed_quest) return town_count - 1;
    return player.current_town_index;
}

// After the stock shrank the page top comes back into it.
void redraw_after_change() {
    const int page = store_page_size();
    if (stock_count() == 0) store_page_top = 0;
    else if (store_page_top >= stock_count()) store_page_top = std::max(0, store_page_top - page);
    draw_store_page();
}

// What the pack already holds of the stock object's kind that would stack
// with it, when its kind is known by sight.
int carried_alike(const object_record& object) {
    const kind_info* kind = kind_entry(object.kind);
    // An unknown kind reports 0, so the quantity prompt does not reveal that the pack holds the
    // same thing.
    if (!kind || !kind->aware) return 0;
    int alike = 0;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        const object_record& carried = pack_objects[slot];
        if (carried.kind && stack_compatibility(&carried, &object)) alike += carried.number;
    }
    return alike;
}

int ask_purchase_quantity(const object_record& entry, int maximum) {
    char holding[40] = "";
    // The part about items already carried is left out when there are none.
    if (const int alike = carried_alike(entry)) format_into(holding, sizeof holding, "現在 %d個，", alike);
    char prompt[120];
    format_into(prompt, sizeof prompt, "いくつですか？(%s最大 %d個, 'a'全て) ", holding, maximum);
    return prompt_quantity(prompt, maximum);
}

// Confirms an offer with confirm_store; false when the player declines.
bool confirm_offer(int64_t total, const char* question) {
    // With the option off, every offer counts as accepted.
    if (!confirm_store) return true;
    erase_row(1);
    char offer[64];
    format_into(offer, sizeof offer, "提示価格: %lld", static_cast<long long>(total));
    put_text(0, 1, colour_white, offer);
    char key = 0;
    const bool answered = prompt_key(question, &key);
    erase_row(1);
    // Only N, n or a cancelled prompt declines; any other key accepts, as the [Y/n] in the
    // questions suggests.
    return answered && key != 'N' && key != 'n';
}

void show_store_prompts() {
    const int e = store_extra_rows();
    erase_row(1);
    // Clears everything below the gold line down to the bottom, so paging hints do not linger once
    // the stock fits on one page.
    if (current_term)
        for (int row = e + 20; row < current_term->height; ++row) erase_row(row);
    put_text(0, e + 21, colour_white, " ESC) 建物から出る");
    if (stock_count() > store_page_size()) {
        put_text(0, e + 22, colour_white, " -)前ページ");
        put_text(0, e + 23, colour_white, " スペース) 次ページ");
    }
    if (in_home()) {
        put_text(27, e + 21, colour_white, "g) アイテムを取る");
        put_text(27, e + 22, colour_white, "d) アイテムを置く");
        put_text(27, e + 23, colour_white, "x) 家のアイテムを調べる");
    } else {
        put_text(30, e + 21, colour_white, "p) 商品を買う");
        put_text(30, e + 22, colour_white, "s) アイテムを売る");
        put_text(30, e + 23, colour_white, "x) 商品を調べる");
    }
    put_text(56, e + 21, colour_white, "i/e) 持ち物/装備の一覧");
    put_text(56, e + 22, colour_white, rogue_like_commands ? "w/T) 装備する/はずす" : "w/t) 装備する/はずす");
    put_text(0, e + 20, colour_white, "コマンド:");
}

// The overflow slot after a command: a store visit ends; the home takes the
// object when it has room.
void handle_pack_overflow() {
    // A filled overflow slot means the pack holds one stack too many. In a shop, or a home without
    // room, the visit ends and the stack stays in that slot.
    object_record& spilled = pack_objects[pack_overflow_slot];
    if (spilled.kind == 0) return;
    if (!in_home()) {
        show_message("ザックからアイテムがあふれそうなので、あわてて店から出た...");
        store_leave_flag = true;
        return;
    }
    if (!store_has_room(&spilled)) {
        show_message("ザックからアイテムがあふれそうなので、あわてて家から出た...");
        store_leave_flag = true;
        return;
    }
    show_message("ザックからアイテムがあふれてしまった！");
    // The copy is taken before the slot is emptied, because it is what goes into the home
    // afterwards.
    object_record copy = spilled;
    char name[object_name_size];
    describe_object(name, &copy, 0);
    show_message_fmt("%sが落ちた。(%c)", name, 'x');
    adjust_pack_quantity(pack_overflow_slot, -copy.number);
    prune_empty_pack_slot(pack_overflow_slot);
    carry_out_pending_work();
    const int slot = home_add_stock(&copy);
    // Rounds down to the start of the page that holds the object: slot 14 with 12 rows gives 14 -
    // 2 = 12.
    if (slot >= 0) store_page_top = slot - slot % store_page_size();
    draw_store_page();
}

// Undoes what the visit changed: the town index goes back, leftover command state is cleared, and
// view, light, monsters and map are flagged for renewal because the store screen covered them.
void leave_store_screen(int real_town) {
    player.current_town_index = static_cast<int16_t>(real_town);
    energy_used = 0;
    screen_borrowed = 0;
    queued_command = 0;
    item_list_shown = 0;
    show_message(nullptr);
    if (current_term) term_clear_screen();
    player.update_flags |= update_view | update_light | update_monster_light | update_monsters;
    player.redraw_flags |= redraw_equipment_glyphs | redraw_status_line | redraw_side_panel | redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
    choose_place_music();
}

// Runs a command that works outside the store with the player's own town.
template <class Command>
void in_real_town(Command command) {
    player.current_town_index = static_cast<int16_t>(store_real_town);
    command();
    // Puts back the town used during the visit: the home's town in the home, otherwise the
    // player's own, as run_store_screen set it.
    player.current_town_index = static_cast<int16_t>(in_home() ? home_town : store_real_town);
}

void next_page(int direction) {
    const int page = store_page_size();
    if (stock_count() <= page) {
        show_message("これで全部です。");
        return;
    }
    // The top of the last page: 30 items with 12 rows give 29 / 12 * 12 = 24. Going forward from
    // 24 wraps to 0, and going back from 0 lands on 24.
    const int last_top = (stock_count() - 1) / page * page;
    if (direction > 0) store_page_top = store_page_top + page > last_top ? 0 : store_page_top + page;
    else store_page_top = store_page_top == 0 ? last_top : store_page_top - page;
    draw_store_page();
}

void refuse_in_store() { show_message("そのコマンドは店の中では使えません。"); }

void take_from_home(int slot, object_record copy, int quantity) {
    object_record& entry = current_store->stock[slot];
    // The charges are divided while the entry still has its full count; the count is lowered only
    // after the pack has taken the copy.
    split_charges_between_stacks(&entry, &copy, quantity);
    const int carried = put_object_into_pack(&copy);
    if (carried >= 0) {
        char name[object_name_size];
        describe_object(name, &pack_objects[carried], 0);
        show_message_fmt("%s(%c)を取った。", name, slot_letter(carried));
    }
    carry_out_pending_work();
    adjust_stock_quantity(slot, -quantity);
    remove_empty_stock(slot);
    // Merging and sorting can move other entries, so slot must not be used after this point.
    merge_and_sort_home();
    redraw_after_change();
}

void buy_from_store(int slot, int index, object_record copy, int quantity, int32_t unit) {
    object_record& entry = current_store->stock[slot];
    // The price at the listed rate, kept apart from total because the price prompt may write a new
    // total.
    const int64_t agreed = int64_t{unit} * quantity;
    int64_t total = agreed;
    // An entry already marked as fixed in price skips the price prompt and is sold at the listed
    // rate.
    if (!(entry.ident & ident_fixed_price)) {
        char name[object_name_size];
        describe_object(name, &copy, 0);
        show_message_fmt("%s(%c)を購入する。", name, list_letters[index]);
        // A true result means the player declined. Nothing has changed by then, so returning is
        // enough.
        if (store_buy_price_prompt(&copy, &total)) return;
        if (store_locked()) return;
    }
    // Paying the listed price marks the entry itself, so the rest of the stack sells without the
    // prompt next time. The mark is set before the gold check and stays even if that check
    // refuses.
    if (total == agreed) entry.ident |= ident_fixed_price;
    if (player.gold < total) {
        show_message("お金が足りません。");
        return;
    }
    purchase_remark();
    play_sound(sound_store5);
    player.gold = gold_after(-total);
    draw_store_gold();

    // This time the split is made on the real entry, now that the sale is certain.
    split_charges_between_stacks(&entry, &copy, quantity);
    // The mark belongs to the shop's entry; the bought copy must not carry it into the pack.
    copy.ident &= static_cast<uint8_t>(~ident_fixed_price);
    // The kind becomes known before the object is described, so the purchase message can already
    // use that knowledge.
    if (kind_info* kind = kind_entry(copy.kind)) kind->aware = 1;
    char name[object_name_size];
    describe_object(name, &copy, 0);
    show_message_fmt("%sを $%lldで購入しました。", name, static_cast<long long>(total));
    // The store mark is dropped only after the purchase message, so that message still describes a
    // store item while the pack message below does not.
    copy.ident &= static_cast<uint8_t>(~ident_store_item);
    copy.inscription = 0;
    copy.feeling = feeling_none;
    const int carried = put_object_into_pack(&copy);
    if (carried >= 0) {
        describe_object(name, &pack_objects[carried], 0);
        show_message_fmt("%s(%c)を手に入れた。", name, slot_letter(carried));
        apply_pickup_rules(carried, false);
    }
    carry_out_pending_work();
    // The count is lowered first, since remove_empty_stock acts on what is left in the slot.
    adjust_stock_quantity(slot, -quantity);
    remove_empty_stock(slot);

    if (stock_count() == 0) {
        // Selling out gives a 1 in 21 chance of a new owner; either way the store is restocked at
        // once.
        const bool retired = one_in(21);
        if (retired) {
            show_message("店主は引退した。");
            store_new_owner();
        } else {
            show_message("店主は新たな在庫を取り出した。");
        }
        for (int pass = 0; pass < 10; ++pass) store_maintenance(current_store_type, store_visit_town);
        store_page_top = 0;
        // A new owner changes the name and purse limit in the heading, so the whole screen is
        // redrawn; otherwise the list is enough.
        if (retired) draw_store_screen();
        else draw_store_page();
        return;
    }
    redraw_after_change();
}

} // namespace

// Rows beyond the standard 24, which lengthen the list: a height of 24 gives 0, 50 gives 26, and
// 64 or more gives 40. The cap makes the longest page 12 + 40 = 52 entries, as many as the letters
// a-z and A-Z that store_choose_item can tell apart.
int store_extra_rows() {
    const int rows = current_term ? current_term->height : 24;
    if (rows < 25) return 0;
    return rows <= 63 ? rows - 24 : 40;
}

int store_page_size() { return 12 + store_extra_rows(); }

void run_store_screen() {
    const grid_cell& grid = cave_rows[player_row][player_col];
    const int feature = grid.cell_feature;
    if (feature < feature_shop_first || feature >= feature_shop_first + stores_per_town) {
        show_message("ここには店がありません。");
        return;
    }
    const int type = feature - feature_shop_first;
    const int town = town_of_entrance(type);
    // The town comes from a save or the data: a store that is not there is
    // no store at all.
    if (!store_of(town, type)) {
        show_message("ここには店がありません。");
        return;
    }
    // Both towns are recorded before the home changes the player's index, because later steps and
    // every way out need the original.
    store_real_town = player.current_town_index;
    store_visit_town = town;
    if (type == store_home) player.current_town_index = home_town;

    store_record* store = store_of(town, type);
    const bool locked = store->closed_until != 0 && int64_t{store->closed_until} >= game_turn;
    if (locked || ironman_shops) {
        show_message("ドアに鍵がかかっている。");
        // The home may already have switched the town, so a locked door has to put it back too.
        player.current_town_index = static_cast<int16_t>(store_real_town);
        return;
    }

    // One restocking pass is due for each full 10000 turns since the last visit, at most 10: 45000
    // turns give 4 passes, 250000 give 10.
    const int64_t passes = (int64_t{game_turn} - store->last_visit) / 10000;
    if (passes > 0) {
        for (int64_t n = 0; n < std::min<int64_t>(passes, 10); ++n) store_maintenance(type, town);
        // The time moves on only when a pass was due, so short absences add up: two visits 6000
        // turns apart make 12000 and earn one pass.
        store->last_visit = static_cast<int32_t>(std::min<int64_t>(game_turn, INT32_MAX));
    }

    redraw_light_grids();
    clear_view_and_redraw();
    // Counts and queued input from the map are dropped so they do not act on the first store
    // command.
    command_count_typed = 0;
    command_repeat = 0;
    queued_command = 0;
    // The store has to be selected before the first drawing, which reads current_store and its
    // owner.
    select_store(town, type);
    screen_borrowed = 1;
    store_page_top = 0;
    store_leave_flag = false;
    draw_store_screen();
    play_music(music_store);

    while (!store_leave_flag) {
        show_store_prompts();
        // Prices depend on charisma, so its index is noted before the command; if it differs
        // afterwards, for instance after changing worn items, the listed prices are drawn again.
        const int16_t charisma = player.stat_ind[stat_chr];
        read_next_command(1);
        store_command();
        // Pending work is settled first, so the overflow test and the charisma comparison see the
        // state after the command.
        carry_out_pending_work();
        handle_pack_overflow();
        if (player.stat_ind[stat_chr] != charisma) draw_store_page();
        // A store that became closed during the command ends the visit.
        if (store_locked()) store_leave_flag = true;
    }
    leave_store_screen(store_real_town);
}

void store_command() {
    // Runs before command_code is read, so that a repeated command can take the place of the key
    // typed.
    repeat_last_command();
    int code = command_code;
    // The roguelike key set also examines goods with l.
    if (rogue_like_commands && code == 'l') code = 'x';
    switch (code) {
    case key_escape: store_leave_flag = true; break;
    case ' ': next_page(1); break;
    case '-': next_page(-1); break;
    case 'g': store_purchase(); break;
    case 'd': store_sell(); break;
    case 'x': store_examine(); break;
    case 'w': wear_wield_command(); break;
    case 't': remove_worn_command(); break;
    case 'k': destroy_item_command(); break;
    case 'e': show_worn_command(); break;
    case 'i': show_pack_command(); break;
    case 'I': examine_item_command(); break;
    case '\t': flip_subwindow_pack_equipment(); break;
    case '{': engrave_inscription_command(); break;
    case '}': erase_inscription_command(); break;
    case '/': identify_symbol_command(); break;
    case 'C':
        // The sheet is shown with the player's own town, since a visit to the home has switched
        // the index.
        in_real_town(character_sheet_command);
        draw_store_screen();
        break;
    case '!': term_call_user_hook(); break;
    case 0x12: // Ctrl-R
        redraw_all_terms();
        draw_store_screen();
        break;
    case 0x06: level_feeling_command(); break; // Ctrl-F
    case 'b':
        browse_book_command();
        draw_store_screen();
        break;
    case '"':
        pref_line_command();
        draw_store_screen();
        break;
    case '@':
        macro_menu_command();
        draw_store_screen();
        break;
    case '%':
        visual_menu_command();
        draw_store_screen();
        break;
    case '&':
        colour_menu_command();
        draw_store_screen();
        break;
    case '=':
        options_menu_command();
        // The home is put in order again after the options menu, and before the redraw, so the
        // list shows the new order.
        merge_and_sort_home();
        draw_store_screen();
        break;
    case '?':
        help_command();
        draw_store_screen();
        break;
    case 'V':
        show_version_command();
        break;
    case ':': write_note_command(); break;
    case 0x0F: show_last_message(); break; // Ctrl-O
    case 0x10: message_log_command(0); break; // Ctrl-P
    case '|': case '~':
        show_knowledge_menu();
        draw_store_screen();
        break;
    case ')':
        save_screen_dump_command();
        break;
    case '(':
        load_screen_dump_command();
        break;
    // Enter is ignored quietly instead of being refused as an unknown command.
    case '\n': case '\r': break;
    default: refuse_in_store(); break;
    }
}

// Yields a position on the shown page, not a stock slot: callers add store_page_top. False means
// the player cancelled, and the index is then left untouched.
bool store_choose_item(int* index, const char* prompt, int highest) {
    int recorded = 0;
    // A recorded choice is used only if it still falls on the page, which may have become shorter
    // since.
    if (next_repeat_value(&recorded) && recorded >= 0 && recorded <= highest) {
        *index = recorded;
        return true;
    }
    char text[160];
    format_into(text, sizeof text, "(%s:%c-%c, ESCで中断) %s", in_home() ? "アイテム" : "商品", 'a',
                list_letters[std::clamp(highest, 0, list_label_count - 1)], prompt);
    for (;;) {
        char key = 0;
        if (!prompt_key(text, &key)) return false;
        int chosen = -1;
        // Lower case gives 0 to 25 and upper case 26 to 51, so c is 2 and C is 28. A letter beyond
        // the last entry only sounds the bell and asks again.
        if (key >= 'a' && key <= 'z') chosen = key - 'a';
        else if (key >= 'A' && key <= 'Z') chosen = key - 'A' + 26;
        if (chosen >= 0 && chosen <= highest) {
            *index = chosen;
            record_repeat_value(chosen);
            return true;
        }
        error_bell();
    }
}

void store_purchase() {
    if (!current_store) return;
    if (stock_count() == 0) {
        show_message(in_home() ? "我が家には何も置いてありません。" : "現在商品の在庫を切らしています。");
        return;
    }
    const char* prompt = current_store_type == store_black_market ? "どれ? "
                         : in_home()                                 ? "どのアイテムを取りますか? "
                                                                     : "どの品物が欲しいんだい? ";
    // The last position on this page: 30 items with the top at 24 and 12 rows give min(12, 6) - 1
    // = 5, so the letters run to f.
    const int highest = std::min(store_page_size(), stock_count() - store_page_top) - 1;
    int index = 0;
    if (highest < 0 || !store_choose_item(&index, prompt, highest)) return;
    const int slot = store_page_top + index;
    const object_record& entry = current_store->stock[slot];

    // Room for a single item is tested before any question is asked; the chosen quantity gets its
    // own test further down.
    object_record copy = split_copy(entry, 1);
    if (!pack_has_room_for(&copy)) {
        show_message("そんなにアイテムを持てない。");
        return;
    }
    // Priced on a copy of one item, so unit is the price of a single piece.
    const int32_t unit = asking_price(store_price(&copy, current_owner->greed, false));

    int quantity = 1;
    if (entry.number > 1) {
        int maximum = entry.number;
        if (!in_home()) {
            if (entry.ident & ident_fixed_price) show_message_fmt("一つにつき $%ldです。", static_cast<long>(unit));
            if (player.gold < unit) {
                show_message("お金が足りません。");
                return;
            }
            // Limits the quantity to what the gold can pay: 1000 gold at 300 each allows 3. A
            // price of 0 skips the division and sets no limit.
            if (unit > 0) maximum = std::min<int>(maximum, player.gold / unit);
        }
        quantity = ask_purchase_quantity(entry, maximum);
        if (quantity <= 0) return;
    }

    // The copy is made afresh with the full quantity, because its count and share of charges
    // differ from those of the single item tested above.
    copy = split_copy(entry, quantity);
    if (!pack_has_room_for(&copy)) {
        show_message("ザックにそのアイテムを入れる隙間がない。");
        return;
    }
    if (in_home()) take_from_home(slot, copy, quantity);
    else buy_from_store(slot, index, copy, quantity, unit);
}

// Returns true when the player declines, the reverse of confirm_offer. The total is written in
// either case, and only a false result makes it binding.
bool store_buy_price_prompt(const object_record* object, int64_t* total) {
    const int32_t unit = asking_price(store_price(object, current_owner->greed, false));
    show_message("すんなりとこの金額にまとまった。");
    *total = int64_t{unit} * object->number;
    return !confirm_offer(*total, "本当に買いますか？[Y/n] ");
}

// Same meaning of the result as in store_buy_price_prompt: true is a refusal. The price per item
// goes through the owner's purse limit before it is multiplied by the count.
bool store_sell_price_prompt(const object_record* object, int64_t* total) {
    const int32_t unit = store_price(object, current_owner->greed, true);
    if (unit < current_owner->purse_limit) show_message("すんなりとこの金額にまとまった。");
    else show_message("即座にこの金額にまとまった。");
    *total = int64_t{offered_price(unit, current_owner->purse_limit)} * object->number;
    return !confirm_offer(*total, "本当に売りますか？[Y/n] ");
}

// Serves both selling to a shop and putting things into the home; the home takes no price and
// keeps inscription and feeling. Nothing is removed from the pack until the room check and, in a
// shop, the offer have been passed.
void store_sell() {
    if (!current_store) return;
    const bool home = in_home();
    // Set just before the prompt, so that only objects the current store accepts can be chosen.
    item_tester_hook = store_will_buy;
    int reference = 0;
    if (!choose_object_prompt(&reference, home ? "どのアイテムを置きますか? " : "どのアイテムを売りますか? ",
                              home ? "置けるアイテムを持っていません。" : "欲しい物がないですねえ。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    object_record* object = object_of_reference(reference);
    if (!object || !object->kind) return;
    // A curse holds only what is worn; a cursed object in the pack or on the floor can still be
    // handed over.
    if (reference >= equipment_first_slot && (object->ident & ident_cursed)) {
        show_message("ふーむ、どうやらそれは呪われているようだね。");
        return;
    }
    int quantity = 1;
    if (object->number > 1) {
        quantity = prompt_quantity(nullptr, object->number);
        if (quantity < 1) return;
    }
    object_record copy = split_copy(*object, quantity);
    if (!home) {
        copy.inscription = 0;
        copy.feeling = feeling_none;
    }
    if (!store_has_room(&copy)) {
        show_message(home ? "我が家にはもう置く場所がない。" : "すいませんが、店にはもう置く場所がありません。");
        return;
    }

    char name[object_name_size];
    int slot = -1;
    // A negative reference has no slot letter, so a dash is shown instead.
    const char letter = reference >= 0 ? slot_letter(reference) : '-';
    if (home) {
        // The charges are divided while the stack is still whole; use_up_items below lowers its
        // count.
        split_charges_between_stacks(object, &copy, quantity);
        describe_object(name, &copy, 0);
        show_message_fmt("%sを置いた。(%c)", name, letter);
        use_up_items(reference, quantity);
        carry_out_pending_work();
        slot = home_add_stock(&copy);
    } else {
        describe_object(name, &copy, 0);
        show_message_fmt("%s(%c)を売却する。", name, letter);
        int64_t total = 0;
        // A declined offer or a store that has closed stops here, before gold or goods have
        // changed hands.
        if (store_sell_price_prompt(&copy, &total) || store_locked()) return;
        purchase_remark();
        play_sound(sound_store5);
        player.gold = gold_after(total);
        draw_store_gold();

        // The worth as known before identification. Set against value_after, it tells sale_remark
        // whether the owner gained or lost.
        const int64_t value_before = int64_t{known_value_of_object(&copy)} * quantity;
        identify_one_item(object);
        // Copied again from the identified stack, so the sale message, the second valuation and
        // the stock entry use what has just been learnt.
        copy = split_copy(*object, quantity);
        copy.ident |= ident_store_item;
        describe_object(name, &copy, 0);
        show_message_fmt("%sを $%lldで売却しました。", name, static_cast<long long>(total));
        const int64_t value_after = int64_t{known_value_of_object(&copy)} * quantity;
        // A figurine that still has a value gets no remark, whatever the difference in worth.
        if (!(copy.tval == tval_figurine && value_after >= 1)) sale_remark(total, value_after, value_before);

        split_charges_between_stacks(object, &copy, quantity);
        copy.timeout = 0;
        // Has to be read before use_up_items changes the stack; the pickup rules are applied only
        // if something is left.
        const bool some_left = object->number > quantity;
        use_up_items(reference, quantity);
        if (some_left) apply_pickup_rules(reference, true);
        carry_out_pending_work();
        // Added only after the pack is settled. A negative slot means there is no entry to show,
        // and the page stays where it is.
        slot = store_add_stock(&copy);
    }
    if (slot >= 0) store_page_top = slot - slot % store_page_size();
    draw_store_page();
    // Selling or storing what was in the main weapon slot can leave that hand empty, so the
    // weapons are rearranged last.
    if (reference == slot_weapon) move_weapon_to_right_hand();
}

void store_examine() {
    if (!current_store) return;
    if (stock_count() == 0) {
        show_message(in_home() ? "我が家には何も置いてありません。" : "現在商品の在庫を切らしています。");
        return;
    }
    // The same page arithmetic as in store_purchase; a negative result means no entry is on the
    // page.
    const int highest = std::min(store_page_size(), stock_count() - store_page_top) - 1;
    int index = 0;
    if (highest < 0 || !store_choose_item(&index, "どれを調べますか？", highest)) return;
    examine_object(&current_store->stock[store_page_top + index]);
}

// Clears the screen and draws the fixed headings, then the gold and the list. The home has neither
// owner, purse limit nor price column.
void draw_store_screen() {
    if (!current_term || !current_store) return;
    term_clear_screen();
    if (in_home()) {
        put_text(31, 3, colour_white, "我が家");
        put_text(4, 5, colour_white, "アイテムの一覧");
        put_text(72, 5, colour_white, "重さ");
    } else {
        put_text(10, 3, colour_white, current_owner->name);
        char title[96];
        format_into(title, sizeof title, "%s (%ld)", feature_name(feature_shop_first + current_store_type),
                    static_cast<long>(current_owner->purse_limit));
        put_text(50, 3, colour_white, title);
        put_text(7, 5, colour_white, "商品の一覧");
        put_text(62, 5, colour_white, "重さ");
        put_text(73, 5, colour_white, "価格");
    }
    draw_store_gold();
    draw_store_page();
}

void draw_store_gold() {
    // On 24 lines the entries fill rows 6 to 17, the mark for more goods row 18, gold row 19 and
    // the prompts rows 20 to 23. Extra rows push everything below the list down equally.
    const int row = store_extra_rows() + 19;
    put_text(53, row, colour_white, "手持ちのお金: ");
    char gold[24];
    format_into(gold, sizeof gold, "%9ld", static_cast<long>(player.gold));
    put_text(68, row, colour_white, gold);
}

void draw_store_page() {
    if (!current_term || !current_store) return;
    const int page = store_page_size();
    int k = 0;
    for (; k < page && store_page_top + k < stock_count(); ++k) draw_store_entry(store_page_top + k);
    // Runs one row past the page, to clear an old mark for more goods as well as unused entry
    // rows.
    for (int i = k; i <= page; ++i) erase_row(first_entry_row + i);
    // Blanks the page number first, so none remains when the stock now fits on one page.
    put_text(20, 5, colour_white, "          ");
    if (stock_count() > page) {
        put_text(3, first_entry_row + k, colour_white, "-続く-");
        char page_text[24];
        // With the top at 24 and 12 rows this shows page 24 / 12 + 1 = 3.
        format_into(page_text, sizeof page_text, "(%dページ)", store_page_top / page + 1);
        put_text(20, 5, colour_white, page_text);
    }
}

void draw_store_entry(int index) {
    if (!current_term || !current_store || index < 0 || index >= stock_count()) return;
    const object_record& object = current_store->stock[index];
    const int page = store_page_size();
    // Works because the page top is a multiple of the page size: with 12 rows, entry 14 is
    // position 2, which is row 8 and letter c.
    const int row = index % page + first_entry_row;
    if (row >= current_term->height) return;
    erase_row(row);
    char label[8];
    format_into(label, sizeof label, "%c) ", list_letters[index % page]);
    put_text(0, row, colour_white, label);

    int column = 3;
    if (show_store_graph) {
        uint8_t attr;
        char ch;
        listing_symbol(object, &attr, &ch);
        term_queue_big_cell(3, row, attr, ch, 0, 0);
        // The name moves right to clear the symbol drawn at column 3, one column further for
        // double-width tiles.
        column = big_tile_mode ? 6 : 5;
    }
    char name[object_name_size];
    describe_object(name, &object, 0);
    // Cut at a character boundary, so that a two-byte character is not split at the edge of the
    // weight column.
    name[sjis_cut_length(name, in_home() ? home_name_limit : store_name_limit)] = '\0';
    put_text(column, row, use_color ? tval_attr[object.tval % tval_attr_count] : colour_white, name);
    show_weight_text(&object, false, row, in_home() ? 68 : 61);
    // The home has no prices, and a window under 69 columns has no room for them, as they start at
    // column 68.
    if (in_home() || current_term->width < 69) return;
    const int32_t price = asking_price(store_price(&object, current_owner->greed, false));
    char price_text[24];
    format_into(price_text, sizeof price_text, "%9ld  ", static_cast<long>(price));
    put_text(68, row, colour_white, price_text);
}

void purchase_remark() {
    static constexpr const char* black_market_remarks[6] = {"まあ、それでいいや。", "今日はそれで勘弁してやる。",
                                                            "分かったよ。",         "しょうがない。",
                                                            "それで我慢するよ。",   "こんなもんだろう。"};
    static constexpr const char* remarks[6] = {"オーケーだ。", "結構だ。", "そうしよう！",
                                               "賛成だ！",     "よし！",   "わかった！"};
    // One roll serves both tables, so they must keep the same length of 6.
    const int pick = static_cast<int>(random_below(6));
    show_message(current_store_type == store_black_market ? black_market_remarks[pick] : remarks[pick]);
    // With the speak_unique option on, one purchase or sale in eight also brings a rumour; it is
    // shown only if a line could be read from the file.
    if (one_in(8) && speak_unique) {
        char rumour[1024];
        show_message("店主は耳うちした:");
        if (pick_random_jp_line("rumors_j.txt", rumour, sizeof rumour) == 0) show_message(rumour);
    }
}

// Picks the owner's reaction by comparing the price paid with the object's worth after and before
// identification, and shows one of four texts with that row's sound. When no row fits, nothing is
// said.
void sale_remark(int64_t price, int64_t value_after, int64_t value_before) {
    struct remark_row {
        const char* texts[4];
        int sound;
    };
    static constexpr remark_row rows[4] = {
        {{"うわああぁぁ！", "なんてこった！", "誰かがむせび泣く声が聞こえる...。", "店主が悔しげにわめいている！"},
         sound_store1},
        {{"くそう！", "この悪魔め！", "店主が恨めしそうに見ている。", "店主が睨んでいる。"}, sound_store2},
        {{"すばらしい！", "君が天使に見えるよ！", "店主がクスクス笑っている。", "店主が大声で笑っている。"},
         sound_store3},
        {{"やっほぅ！", "こんなおいしい思いをしたら、真面目に働けなくなるなぁ。", "店主は嬉しくて跳ね回っている。",
          "店主は満面に笑みをたたえている。"},
         sound_store4},
    };
    const int64_t a = price, b = value_after, c = value_before;
    int row = -1;
    // The worthless case is tested first. For a price of 100: worth 0 afterwards gives row 0; a
    // fall from 500 to 50 gives row 1; a rise from 50 to 150 gives row 2, being under 4 x 50; a
    // rise from 50 to 300 gives row 3.
    if (b <= 0 && a > b) row = 0;
    else if (b < c && a > b) row = 1;
    else if (c < b && b < 4 * c && a < b) row = 2;
    else if (b >= 4 * c && b > c && a < b) row = 3;
    if (row < 0) return;
    show_message(rows[row].texts[random_below(4)]);
    play_sound(rows[row].sound);
}
