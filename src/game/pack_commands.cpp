/*
 * Carries out the player's commands on pack, worn and floor objects, and scrolls the map view on
 * request. A typical command prompts for an object, turns the returned reference into a record,
 * returns early on a refusal, then sets energy_used and makes the change. References from zero up
 * are pack or equipment slots, and negative ones are floor indexes. Taking items away may empty
 * and prune the entry, so whatever is needed from a record is read before that. Screen and bonus
 * updates are mostly requested through the player's flags.
 */
#include "game/pack_commands.h"

#include <algorithm>

#include "autopick/auto_destroy.h"
#include "autopick/rule_registration.h"
#include "data/quests.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/sound_requests.h"
#include "foundation/string_table.h"
#include "foundation/term.h"
#include "foundation/shared_flags.h"
#include "game/player_action.h"
#include "objects/floor_pile.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_description.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/adjustment_tables.h"
#include "player/experience.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "foundation/options.h"
#include "world/level_state.h"
#include "world/grid_directions.h"
#include "world/map_panel.h"

namespace {

constexpr uint8_t sval_torch = 0;
constexpr uint8_t sval_lantern = 1;
constexpr int lantern_fuel_limit = 15000;
constexpr int torch_fuel_limit = 5000;
constexpr int16_t quest_type_find_artifact = 3;

bool is_melee_weapon(const object_record* object) { return weapon_tval(object->tval); }
bool is_ring(const object_record* object) { return object->tval == tval_ring; }

bool is_cursed(const object_record& object) { return (object.ident & ident_cursed) != 0; }

// The percentage of the weight limit the strength allows the listings.
int percent_of_weight_limit() {
    // The product is widened to 64 bits before dividing, so a heavy load cannot overflow it. With
    // str_weight 30 the limit is 1500, and a load of 900 shows as 60%. A limit of zero or less
    // gives 0 and avoids the division.
    const int limit = adjustment_row(player.stat_ind[stat_str]).str_weight * 50;
    return limit > 0 ? static_cast<int>(int64_t{player.total_weight} * 100 / limit) : 0;
}

void show_listing(bool pack) {
    item_list_mode = pack ? (easy_floor ? floor_prompt_list_pack : plain_list_pack) : plain_list_equipment;
    show_message(nullptr);
    push_screen();
    clear_item_tester();
    if (pack)
        list_pack_menu();
    else
        list_equipment_menu();
    // One weight unit is 0.05 kg, and the added 5 rounds to the nearest tenth. A load of 123 gives
    // 620, printed as 6.2 kg.
    const int v = player.total_weight * 5 + 5;
    char line[160];
    format_into(line, sizeof line, "%s： 合計 %3d.%1d kg (限界の%d%%) コマンド: ", pack ? "持ち物" : "装備", v / 100,
                (v % 100) / 10, percent_of_weight_limit());
    if (current_term) {
        term_erase_cells(0, 0, 255);
        term_put_string_at(0, 0, -1, colour_white, line);
    }
    // The key that closes the listing is kept as the next command, so the player can act straight
    // from the list.
    queued_command = wait_key();
    pop_screen();
    // Escape means no command follows, so the queued key is cleared and the list column is reset
    // to 30 cells from the right edge, taking a width of 80 when there is no terminal.
    if (queued_command == 27) {
        queued_command = 0;
        item_list_column = static_cast<int16_t>((current_term ? current_term->width : 80) - 30);
    } else {
        item_list_shown = 1;
    }
}

// A cursed object known to be cursed: identified, of an easy-know aware kind,
// or sensed.
bool curse_is_known(const object_record& object) {
    return is_cursed(object) && (object_is_known(&object) || (object.ident & ident_sensed));
}

void complete_artifact_quests(const object_record& object) {
    // Without this test an ordinary object, whose name1 is 0, would match a quest record whose
    // artifact is also 0.
    if (!object.name1) return;
    for (int i = 0; i < quest_count; ++i) {
        quest_record& q = quest_list[i];
        if (q.type != quest_type_find_artifact || q.status != quest_status_taken || q.artifact != object.name1)
            continue;
        q.status = quest_status_completed;
        // The level is clamped to 0..255 so that the narrowing to one byte cannot wrap.
        q.completion_level = static_cast<uint8_t>(std::clamp<int>(player.level, 0, UINT8_MAX));
        show_message("クエストを達成した！");
        play_sound(sound_level);
        show_message(nullptr);
    }
}

// The slot a worn object replaces, after asking when there is a choice; -1
// when the player cancels.
int choose_wear_slot(const object_record& object) {
    // The default slot stands unless there is a real choice. Two worn rings bring up a prompt, as
    // do two wielded weapons. With one weapon in the main slot, a yes to the two-weapon question
    // sends the new one to the arm slot, where it replaces anything already there.
    int slot = equip_slot_for(&object);
    if (object.tval == tval_ring && pack_objects[slot_right_ring].kind && pack_objects[slot_left_ring].kind) {
        item_tester_hook = is_ring;
        if (!choose_object_prompt(&slot, "どちらの指輪と取り替えますか?", "おっと。", choose_from_equipment)) return -1;
    } else if (slot == slot_weapon) {
        if (pack_objects[slot_arm].kind && weapon_tval(pack_objects[slot_arm].tval)) {
            item_tester_hook = is_melee_weapon;
            if (!choose_object_prompt(&slot, "どちらの武器と取り替えますか?", "おっと。", choose_from_equipment))
                return -1;
        } else if (pack_objects[slot_weapon].kind && ask_yes_no("二刀流を行いますか？")) {
            slot = slot_arm;
        }
    }
    // A slot outside the equipment range is treated like a cancel, so the caller can index with
    // any result that is not negative.
    return slot >= equipment_first_slot && slot < carried_slot_count ? slot : -1;
}

const char* wear_phrase(int slot) {
    switch (slot) {
    case slot_weapon: return "を打撃用に装備した";
    case slot_bow: return "を射撃用に装備した";
    case slot_light: return "を光源にした";
    default: return "を装備した";
    }
}

// Asks for a quantity of a stack; 1 for a single item, 0 or less cancels.
int quantity_of(const object_record& object) {
    // A single item needs no question. Callers have to test for 0 or less before they spend
    // energy.
    return object.number > 1 ? prompt_quantity(nullptr, object.number) : 1;
}

void changed_inscription() {
    player.notice_flags |= notice_combine;
    player.window_flags |= window_pack | window_equipment;
    player.update_flags |= update_bonuses;
}

// Experience for destroying a spell book the class cannot use.
void reward_destroyed_books(const object_record& object, int quantity) {
    if ((object.tval != 90 && object.tval != 91) || object.sval < 2) return;
    bool rewarded = player.class_ == class_warrior;
    // A paladin is rewarded for tval 91 when realm1 is 1, and for tval 90 otherwise, while a
    // warrior is rewarded for both.
    if (player.class_ == class_paladin) rewarded = object.tval == (player.realm1 == 1 ? 91 : 90);
    if (!rewarded || player.exp >= 99999999) return;
    // Each book gives a twentieth of max_exp, at most 10000, and a quarter of that for sval 2.
    // With max_exp 40000 that is 2000, or 500 for sval 2, so three of the latter give 1500. The
    // minimum is 1 per book.
    int32_t gain = std::min<int32_t>(player.max_exp / 20, 10000);
    if (object.sval == 2) gain /= 4;
    if (gain < 1) gain = 1;
    show_message("更に経験を積んだような気がする。");
    add_player_exp(quantity * gain);
}

void refuel_lantern(object_record& lantern) {
    int reference = 0;
    item_tester_hook = is_lantern_fuel;
    if (!choose_object_prompt(&reference, "どの油つぼから注ぎますか? ", "油を補給するものがない。",
                              choose_from_pack | choose_from_floor))
        return;
    object_record* source = object_of_reference(reference);
    if (!source) return;
    energy_used = 50;
    // A lantern gives the fuel in its xtra3 and a flask gives its pval. With 14000 in the lamp and
    // 7500 added, the sum of 21500 is cut to 15000 and the excess is lost.
    const int gain = source->tval == tval_light ? source->xtra3 : source->pval;
    int fuel = lantern.xtra3 + gain;
    show_message("ランプに油を注いだ。");
    if (fuel >= lantern_fuel_limit) {
        fuel = lantern_fuel_limit;
        show_message("ランプの油は一杯だ。");
    }
    lantern.xtra3 = static_cast<int16_t>(std::max(fuel, 0));
    // A source lantern is emptied whole; a flask is one of its stack.
    use_up_items(reference, source->tval == tval_light ? source->number : 1);
    player.update_flags |= update_light_radius;
}

void combine_torches(object_record& torch) {
    int reference = 0;
    item_tester_hook = is_torch;
    if (!choose_object_prompt(&reference, "どの松明で明かりを強めますか? ", "他に松明がない。",
                              choose_from_pack | choose_from_floor))
        return;
    object_record* source = object_of_reference(reference);
    if (!source) return;
    energy_used = 50;
    // Joining adds 5 to the combined fuel: 2000 and 1500 make 3505. A sum of 5000 or more is cut
    // to 5000, so 4000 and 2500 lose the 1505 above it.
    int fuel = torch.xtra3 + source->xtra3 + 5;
    show_message("松明を結合した。");
    if (fuel < torch_fuel_limit) {
        show_message("松明はいっそう明るく輝いた。");
    } else {
        fuel = torch_fuel_limit;
        show_message("松明の寿命は十分だ。");
    }
    torch.xtra3 = static_cast<int16_t>(std::max(fuel, 0));
    use_up_items(reference, 1);
    player.update_flags |= update_light_radius;
}

void show_location(int start_row, int start_column) {
    // Positions are counted in half panels, with at least 1 to keep the divisions valid. With 40
    // rows in view the unit is 20, so top row 50 shows as 2(10).
    const int h = std::max(panel_row_count() / 2, 1);
    const int g = std::max(panel_column_count() / 2, 1);
    char direction[16] = "";
    if (panel_top_row == start_row && panel_left_column == start_column) {
        format_into(direction, sizeof direction, "%s", "真上");
    } else {
        // The direction compares the view with where it stood when the command began. A smaller
        // row is north and a smaller column is west, and an axis that has not moved adds nothing.
        format_into(direction, sizeof direction, "%s%s",
                    panel_top_row < start_row   ? "北"
                    : panel_top_row > start_row ? "南"
                                                : "",
                    panel_left_column < start_column   ? "西"
                    : panel_left_column > start_column ? "東"
                                                       : "");
    }
    char line[160];
    format_into(line, sizeof line, "マップ位置 [%d(%02d),%d(%02d)] (プレイヤーの%s)  方向?", panel_top_row / h,
                panel_top_row % h, panel_left_column / g, panel_left_column % g, direction);
    if (!current_term) return;
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, line);
}

} // namespace

// Takes quantity items from the referenced stack, with the messages of what
// is left.
void use_up_items(int reference, int quantity) {
    // The order matters: the quantity is lowered, what is left is reported, and only then is an
    // empty entry pruned, since the report needs the entry. A caller should not use its record
    // pointer afterwards, because pruning may have removed or moved what it pointed to.
    if (reference >= 0) {
        adjust_pack_quantity(reference, -quantity);
        report_pack_quantity(reference);
        prune_empty_pack_slot(reference);
    } else {
        adjust_floor_quantity(-reference, -quantity);
        report_floor_quantity(-reference);
        prune_empty_floor_object(-reference);
    }
}

bool is_wearable(const object_record* object) { return equip_slot_for(object) >= equipment_first_slot; }
bool is_lantern_fuel(const object_record* object) {
    return (object->tval == tval_flask || (object->tval == tval_light && object->sval == sval_lantern)) &&
           object->xtra3 > 0;
}
bool is_torch(const object_record* object) { return object->tval == tval_light && object->sval == sval_torch; }

object_record* object_of_reference(int reference) {
    // Range is checked but not whether the entry holds an object, so callers test kind as well as
    // null.
    if (reference >= 0) return reference < carried_slot_count ? &pack_objects[reference] : nullptr;
    if (-reference >= object_list_end) return nullptr;
    return &object_list[-reference];
}

void use_up_one_item(int reference) { use_up_items(reference, 1); }

void show_pack_command() { show_listing(true); }
void show_worn_command() { show_listing(false); }

void wear_wield_command() {
    int reference = 0;
    item_tester_hook = is_wearable;
    if (!choose_object_prompt(&reference, "どれを装備しますか? ", "装備可能なアイテムがない。",
                              choose_from_pack | choose_from_floor))
        return;
    object_record* chosen = object_of_reference(reference);
    if (!chosen || !chosen->kind) return;
    const int slot = choose_wear_slot(*chosen);
    if (slot < 0) return;

    char name[object_name_size];
    object_record& worn = pack_objects[slot];
    // A cursed object in the slot cannot be replaced. This is checked before anything moves or
    // energy is spent.
    if (worn.kind && is_cursed(worn)) {
        describe_object(name, &worn, describe_name_only | describe_no_quantity);
        show_message_fmt("%s%sは呪われているようだ。", equip_slot_phrase(slot), name);
        return;
    }
    if (curse_is_known(*chosen)) {
        describe_object(name, chosen, describe_name_only | describe_no_quantity);
        char question[object_name_size + 64];
        format_into(question, sizeof question, "本当に%s{呪われている}を使いますか？", name);
        if (!ask_yes_no(question)) return;
    }
    // Past this point the command can no longer be cancelled, so quests and energy are settled
    // here.
    complete_artifact_quests(*chosen);
    energy_used = normal_action;

    // The copy is taken before the source is reduced, because pruning may clear or shift that
    // entry. One item is worn even when it comes from a larger stack.
    object_record taken = *chosen;
    taken.number = 1;
    if (reference >= 0) {
        adjust_pack_quantity(reference, -1);
        prune_empty_pack_slot(reference);
    } else {
        adjust_floor_quantity(-reference, -1);
        prune_empty_floor_object(-reference);
    }
    // The new object has already left its source, which can free a pack slot for the old one. If
    // the old object still cannot be taken off into the pack, it is dropped.
    if (pack_objects[slot].kind && take_off_equipment(slot, 255) < 0) drop_from_pack(slot, 255);
    ++equipment_count;

    taken.marks |= mark_handled;
    // The floor links and position are cleared, since a copy from the floor would otherwise still
    // carry its pile and grid.
    taken.next_object = 0;
    taken.holder = 0;
    taken.row = taken.column = 0;
    pack_objects[slot] = taken;
    player.total_weight += taken.wgt;

    describe_object(name, &pack_objects[slot], 0);
    show_message_fmt("%s(%c)%s。", name, slot_letter(slot), wear_phrase(slot));
    play_sound(sound_wield);
    if (is_cursed(pack_objects[slot])) {
        show_message("うわ！ すさまじく冷たい！");
        play_sound(sound_cursed);
        // Putting the object on reveals its curse. With this bit set, curse_is_known holds for it
        // from now on.
        pack_objects[slot].ident |= ident_sensed;
    }
    player.update_flags |= update_bonuses | update_light_radius | update_mana;
    player.redraw_flags |= redraw_equipment_glyphs;
    player.window_flags |= window_pack | window_equipment | window_character | window_character_abilities;
}

void move_weapon_to_right_hand() {
    object_record& second = pack_objects[slot_arm];
    if (!second.kind || !weapon_tval(second.tval)) return;
    // This overwrites the main weapon slot, so it must be empty by now; remove_worn_command calls
    // here after taking that weapon off. The number of worn objects stays the same, so
    // equipment_count is left alone.
    pack_objects[slot_weapon] = second;
    second = object_record{};
    char name[object_name_size];
    describe_object(name, &pack_objects[slot_weapon], 0);
    show_message_fmt("%sを右手で構えた。", name);
    player.redraw_flags |= redraw_equipment_glyphs;
}

void remove_worn_command() {
    int slot = 0;
    if (!choose_object_prompt(&slot, "どれを装備からはずしますか? ", "はずせる装備がない。", choose_from_equipment))
        return;
    if (slot < equipment_first_slot || slot >= carried_slot_count || !pack_objects[slot].kind) return;
    if (is_cursed(pack_objects[slot])) {
        show_message("ふーむ、どうやら呪われているようだ。");
        return;
    }
    // Removal costs 50, and a cancelled prompt or a cursed object returns before this cost is set.
    energy_used = 50;
    take_off_equipment(slot, 255);
    if (slot == slot_weapon) move_weapon_to_right_hand();
    player.redraw_flags |= redraw_equipment_glyphs;
}

void drop_command() {
    int slot = 0;
    if (!choose_object_prompt(&slot, "どのアイテムを落としますか? ", "落とせるアイテムを持っていない。",
                              choose_from_equipment | choose_from_pack))
        return;
    if (slot < 0 || slot >= carried_slot_count || !pack_objects[slot].kind) return;
    // A curse holds an object only while it is worn, so a cursed object in the pack can be
    // dropped.
    if (slot >= equipment_first_slot && is_cursed(pack_objects[slot])) {
        show_message("ふーむ、どうやら呪われているようだ。");
        return;
    }
    const int quantity = quantity_of(pack_objects[slot]);
    if (quantity <= 0) return;
    energy_used = 50;
    drop_from_pack(slot, quantity);
    player.redraw_flags |= redraw_equipment_glyphs;
}

void destroy_item_command() {
    const bool forced = command_count_typed > 0;
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムを壊しますか? ", "壊せるアイテムを持っていない。",
                              choose_from_pack | choose_from_floor))
        return;
    object_record* object = object_of_reference(reference);
    if (!object || !object->kind) return;
    char name[object_name_size];
    // A typed count skips the question. So does the auto_destroy option when the object's known
    // value is below 1.
    if (!forced && (!auto_destroy || known_value_of_object(object) >= 1)) {
        describe_object(name, object, describe_no_quantity);
        char question[object_name_size + 64];
        format_into(question, sizeof question, "本当に%sを壊しますか? [y/n/Auto]", name);
        // The question is drawn directly on the terminal, so it is added to the log by hand to
        // appear among the messages.
        add_to_message_log(question);
        player.window_flags |= window_messages;
        apply_window_flags();
        for (;;) {
            if (current_term) {
                term_erase_cells(0, 0, 255);
                term_put_string_at(0, 0, -1, colour_white, question);
            }
            const uint8_t key = wait_key();
            if (current_term) term_erase_cells(0, 0, 255);
            if (key == 27 || key == 'n' || key == 'N') return;
            if (key == 'y' || key == 'Y') break;
            // Only the capital letter is accepted for Auto. The new rule is then applied to the
            // object, and the command ends without setting any energy cost itself. Other keys that
            // are not an answer just draw the question again.
            if (key == 'A') {
                if (register_pickup_rule(object)) apply_pickup_rules(reference, true);
                return;
            }
        }
    }
    const int quantity = quantity_of(*object);
    if (quantity <= 0) return;
    const uint8_t kept_number = object->number;
    // The stack's number is changed for a moment so that the name shows the amount to be
    // destroyed, such as 3 out of 10. It must be restored before the later steps, which work with
    // the true count.
    object->number = static_cast<uint8_t>(quantity);
    describe_object(name, object, 0);
    object->number = kept_number;

    energy_used = normal_action;
    if (!can_destroy_object(object)) {
        // The cost was set just above, so it is taken back when the object cannot be destroyed.
        energy_used = 0;
        show_message_fmt("%sは破壊不可能だ。", name);
        return;
    }
    show_message_fmt("%sを壊した。", name);
    play_sound(sound_destroy);
    reward_destroyed_books(*object, quantity);
    if ((object->tval == tval_wand || object->tval == tval_rod) && object->number > 0)
        object->pval -= quantity * object->pval / object->number;
    use_up_items(reference, quantity);
}

void examine_item_command() {
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムを調べますか? ", "調べられるアイテムがない。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    examine_object(object_of_reference(reference));
}

void examine_object(const object_record* object) {
    // Null is accepted, so the command can pass on the lookup result unchecked.
    if (!object || !object->kind) return;
    if (!(object->ident & ident_full)) {
        show_message("このアイテムについて特に知っていることはない。");
        return;
    }
    char name[object_name_size];
    describe_object(name, object, 0);
    show_message_fmt("%sを調べている...", name);
    // A false result means there was nothing to list, and the player is told so.
    if (!describe_object_fully(object, true)) show_message("特に変わったところはないようだ。");
}

void erase_inscription_command() {
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムの銘を消しますか? ", "銘を消せるアイテムがない。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    object_record* object = object_of_reference(reference);
    if (!object || !object->kind) return;
    // Index 0 stands for no inscription, which is also what erasing stores.
    if (!object->inscription) {
        show_message("このアイテムには消すべき銘がない。");
        return;
    }
    show_message("銘を消した。");
    object->inscription = 0;
    changed_inscription();
}

void engrave_inscription_command() {
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムに銘を刻みますか? ", "銘を刻めるアイテムがない。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    object_record* object = object_of_reference(reference);
    if (!object || !object->kind) return;
    char name[object_name_size];
    describe_object(name, object, 0);
    show_message_fmt("%sに銘を刻む。", name);
    show_message(nullptr);
    // The buffer holds the 80 characters the prompt allows plus the terminator. The current
    // inscription is copied in first, so the player edits it and does not start from nothing.
    char text[81] = "";
    if (const char* current = interned_string(object->inscription)) format_into(text, sizeof text, "%s", current);
    if (!prompt_text("銘: ", text, 80)) return;
    object->inscription = static_cast<uint16_t>(intern_string(text));
    changed_inscription();
}

void refuel_command() {
    object_record& light = pack_objects[slot_light];
    // Torches and lanterns take fuel by different rules, so each has its own helper, and other
    // lights are refused. Those helpers set the energy cost once a source is chosen, so a refusal
    // here sets none.
    if (!light.kind || light.tval != tval_light) {
        show_message("光源を装備していない。");
    } else if (light.sval == sval_lantern) {
        refuel_lantern(light);
    } else if (light.sval == sval_torch) {
        combine_torches(light);
    } else {
        show_message("この光源は寿命を延ばせない。");
    }
}

void locate_map_command() {
    // The starting corner is kept through the whole loop, because the direction shown is relative
    // to it and not to the previous scroll.
    const int start_row = panel_top_row, start_column = panel_left_column;
    show_location(start_row, start_column);
    for (;;) {
        const uint8_t key = wait_key();
        if (key == 27) {
            // The view is brought back to the player before the redraw is requested. The flags are
            // set ahead of apply_pending_screen_work so that this one call can act on them.
            keep_player_in_panel();
            player.update_flags |= update_monsters;
            player.redraw_flags |= redraw_map_area;
            player.window_flags |= window_overhead | window_dungeon;
            apply_pending_screen_work();
            if (current_term) term_erase_cells(0, 0, 255);
            return;
        }
        // A key that maps to no direction gives 0, which rings the bell and leaves the view where
        // it was.
        const int direction = keymap_action_digit(key);
        if (direction) {
            scroll_panel(direction_dy[direction], direction_dx[direction]);
            show_location(start_row, start_column);
        } else {
            error_bell();
        }
    }
}
