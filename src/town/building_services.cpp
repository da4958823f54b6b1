/*
 * Sells work on the character's belongings. A service that handles a single object gets it through
 * choose, tests that it qualifies and that the gold covers the work, changes it in place and then
 * charges through pay. The gold is therefore taken here and not left to the caller, except that
 * the weapon comparison takes none. A false return mostly means that nothing happened, but
 * recharge_service can also give it after its identification fee is paid. Recharging everything
 * prices the pack in one pass and refills it in a second, and the two must pass over the same
 * objects.
 */
#include "town/building_services.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "autopick/auto_destroy.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/object_spells.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "game/pack_commands.h"
#include "objects/info_entries.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/pending_work.h"
#include "player/player_bonuses.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "town/building_screen.h"

namespace {

constexpr object_flag flag_cursed = object_flag_named("CURSED");
constexpr object_flag flag_heavy_curse = object_flag_named("HEAVY_CURSE");
constexpr object_flag flag_perma_curse = object_flag_named("PERMA_CURSE");
// value_without_curses clears these masks in extra_flags[2] without looking at their word. A curse
// moved to another flag word would make it clear unrelated bits, so the build stops instead.
static_assert(flag_cursed.word == 2 && flag_heavy_curse.word == 2 && flag_perma_curse.word == 2,
              "the curses are flags of the third word");

// Charged once for an object record, however many items are stacked in it.
constexpr int identify_fee = 50;
constexpr int32_t temper_surcharge = 100000;
constexpr int32_t repair_base_cost = 1000;
// A staff of this sval is left out of recharging everything, both from the price and from the
// refill.
constexpr uint8_t staff_beyond_recharge = 30;
constexpr uint8_t broken_dagger_sval = 1;
constexpr uint8_t mended_dagger_sval = 4;

// Prices and sums are worked out in 64 bits; a result outside 32 bits is pinned to the nearest
// limit instead of wrapping round to the other sign.
int32_t clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Takes the amount and marks the gold display for redrawing. The callers compare the gold with the
// amount beforehand, so the floor at 0 is only a last guard against a negative purse.
void pay(int64_t amount) {
    player.gold = clamp32(std::max<int64_t>(0, player.gold - amount));
    player.redraw_flags |= redraw_gold;
}

std::string name_of(const object_record* object, int mode) {
    char name[object_name_size];
    describe_object(name, object, mode);
    return name;
}

std::string kind_name(int kind) {
    char name[object_name_size];
    kind_plain_name(name, sizeof name, kind);
    return name;
}

// The chosen object passing the tester, or null when the player cancelled.
object_record* choose(bool (*tester)(const object_record*), const char* prompt, const char* error, int mode,
                      int* reference) {
    // The tester reaches the prompt through this global and not as an argument, so it has to be
    // set before each call.
    item_tester_hook = tester;
    if (!choose_object_prompt(reference, prompt, error, mode)) return nullptr;
    // The reference is resolved to a record only after the prompt accepts. A record with kind 0
    // holds no object and is reported like a cancelled choice, so callers test for null alone.
    object_record* object = object_of_reference(*reference);
    return object && object->kind ? object : nullptr;
}

// The full value with the curses of the object's own third word taken off,
// so that a curse does not make the work cheaper.
int32_t value_without_curses(const object_record& object, bool with_permanent) {
    // Works on a copy, so the real object keeps its curses. Tempering leaves a permanent curse in
    // the valuation, while mending asks for that one to be taken off too.
    object_record copy = object;
    copy.extra_flags[2] &= ~(flag_cursed.mask | flag_heavy_curse.mask);
    if (with_permanent) copy.extra_flags[2] &= ~flag_perma_curse.mask;
    return true_value_of_object(&copy);
}

bool device_tval(int tval) { return tval == tval_staff || tval == tval_wand || tval == tval_rod; }

// A rod's price per turn of its timeout; a kind without a recharge time
// (pval 0 in the data) is priced as one of a single turn.
int64_t rod_price(const kind_info& kind, int32_t timeout) {
    // A kind of level 40 with pval 60 and 30 turns left costs 40 * 30 / 60 = 20. The product is
    // taken in 64 bits and before the division, so little is lost to rounding.
    return int64_t{kind.level} * timeout / std::max<int>(1, kind.pval);
}

int64_t staff_charge_price(const kind_info& kind, int number) {
    // The price of one more charge on the whole stack, whose pval is counted per staff: cost 800
    // and 5 staffs give 80 * 5 = 400. A single staff of cost 50 would come to 5 and is raised to
    // the minimum of 10.
    return std::max<int64_t>(10, int64_t{kind.cost} / 10 * number);
}

// No stack size enters here, because the pval of a wand stack is the total over all its wands and
// one charge is one charge: cost 500 gives 50.
int64_t wand_charge_price(const kind_info& kind) { return std::max<int64_t>(10, kind.cost / 10); }

// Identifies the device as the recharging services do, with the inscription
// its pickup rule gives.
void identify_device(object_record* object) {
    identify_one_item(object);
    inscribe_from_pickup_rule(object);
}

// One row of the damage table. The multiplier applies to the dice alone, so 25 means two and a
// half times the dice; brand only picks the colour of the label.
struct weapon_mark {
    object_flag flag;
    const char* label;
    int multiplier; // tenths
    bool brand;
};

// The order here is the order on the screen. When the rows run out the last entries are dropped
// first, so brands give way to slays.
constexpr weapon_mark weapon_marks[] = {
    {object_flag_named("SLAY_HUMAN"), "人間:", 25, false},
    {object_flag_named("SLAY_ANIMAL"), "動物:", 25, false},
    {object_flag_named("SLAY_EVIL"), "邪悪:", 20, false},
    {object_flag_named("SLAY_UNDEAD"), "不死:", 30, false},
    {object_flag_named("SLAY_DEMON"), "悪魔:", 30, false},
    {object_flag_named("SLAY_ORC"), "オーク:", 30, false},
    {object_flag_named("SLAY_TROLL"), "トロル:", 30, false},
    {object_flag_named("SLAY_GIANT"), "巨人:", 30, false},
    {object_flag_named("SLAY_DRAGON"), "竜:", 30, false},
    {object_flag_named("KILL_DRAGON"), "竜:", 50, false},
    {object_flag_named("BRAND_ACID"), "酸属性:", 25, true},
    {object_flag_named("BRAND_ELEC"), "電属性:", 25, true},
    {object_flag_named("BRAND_FIRE"), "炎属性:", 25, true},
    {object_flag_named("BRAND_COLD"), "冷属性:", 25, true},
    {object_flag_named("BRAND_POIS"), "毒属性:", 25, true},
};
constexpr object_flag flag_kill_dragon = object_flag_named("KILL_DRAGON");
constexpr object_flag flag_slay_dragon = object_flag_named("SLAY_DRAGON");
constexpr int last_mark_row = 20; // row 21 holds the note under the blocks

// The block of one weapon as the character wields it now, at column c.
void show_weapon_stats(const object_record& weapon, int c) {
    char line[96];
    draw_text_attr(colour_yellow, name_of(&weapon, describe_name_only).c_str(), 2, c);
    // The blows and total_to_d are read from the player record, not worked out from the weapon
    // passed in. The caller must have put this weapon in the weapon slot and run
    // compute_player_bonuses first, or the figures belong to another weapon.
    const int blows = player.blows_per_turn[0];
    format_into(line, sizeof line, "攻撃回数: %d", blows);
    draw_text_attr(colour_white, line, 3, c);
    draw_text_attr(colour_white, "敵のAC:   25  50  75 100 150 200", 4, c);
    format_into(line, sizeof line, "命中率:  %2d%% %2d%% %2d%% %2d%% %2d%% %2d%%", melee_hit_chance(weapon, 25),
                melee_hit_chance(weapon, 50), melee_hit_chance(weapon, 75), melee_hit_chance(weapon, 100),
                melee_hit_chance(weapon, 150), melee_hit_chance(weapon, 200));
    draw_text_attr(colour_white, line, 5, c);
    draw_text_attr(colour_yellow, "可能なダメージ:", 7, c);
    // The flat bonus counts once per blow. With plus 4 and 2 dice of 5 sides a blow does 4 + 2 = 6
    // to 4 + 10 = 14.
    const int plus = weapon.to_d + player.total_to_d;
    const int least = plus + weapon.dice;
    const int most = plus + weapon.dice * weapon.sides;
    format_into(line, sizeof line, "攻撃一回につき %d-%d", least, most);
    draw_text_attr(colour_white, line, 8, c + 1);
    format_into(line, sizeof line, "１ターンにつき %d-%d", blows * least, blows * most);
    draw_text_attr(colour_white, line, 9, c + 1);

    uint32_t words[3] = {};
    collect_object_flags(&weapon, &words[0], &words[1], &words[2]);
    // The temporary glow is no flag of the object itself, so its kinds are merged into the first
    // flag word before the table is matched.
    if (player.timed_weapon_glow > 0) words[0] |= player.weapon_glow_kinds;
    int row = 10;
    for (const weapon_mark& mark : weapon_marks) {
        if (!has_object_flag(words, mark.flag)) continue;
        // Slaying dragons outright stands for the lesser slaying as well.
        if (mark.flag.mask == flag_slay_dragon.mask && mark.flag.word == flag_slay_dragon.word &&
            has_object_flag(words, flag_kill_dragon))
            continue;
        // Rows 10 to 20 hold eleven marks, fewer than the table has, and any beyond that are left
        // out to keep the note below intact.
        if (row > last_mark_row) break;
        draw_text_attr(mark.brand ? colour_red : colour_yellow, mark.label, row, c);
        // With 2 blows, plus 4, 2 dice of 5 sides and multiplier 25 this shows 2 * (4 + 5) = 18 to
        // 2 * (4 + 25) = 58. The division by 10 comes last and rounds down.
        format_into(line, sizeof line, "１ターン: %d-%d ダメージ", blows * (plus + mark.multiplier * weapon.dice / 10),
                    blows * (plus + mark.multiplier * weapon.dice * weapon.sides / 10));
        draw_text_attr(colour_white, line, row, c + 8);
        ++row;
    }
}

} // namespace

bool is_melee_weapon(const object_record* object) { return weapon_tval(object->tval); }
bool is_missile(const object_record* object) { return object->tval >= tval_shot && object->tval <= tval_bolt; }
bool is_bow(const object_record* object) { return object->tval == tval_bow; }
bool is_temperable(const object_record* object) { return object->name2 != 0 && !is_missile(object); }
bool is_broken_blade(const object_record* object) {
    return object->tval == tval_sword && (object->sval == 1 || object->sval == 2) && object->name1 == 0;
}

int melee_hit_chance(const object_record& weapon, int ac) {
    const object_record* pack = pack_objects;
    // With a weapon in the arm slot as well, the one in the weapon slot costs accuracy by its
    // weight: 150 / -30 gives -5. The weight comes from the slot and not from the argument, so the
    // weapon being rated has to be placed there first.
    const int penalty = pack && weapon_tval(pack[slot_arm].tval) ? pack[slot_weapon].wgt / -30 : 0;
    const int chance = (player.total_to_h + weapon.to_h + penalty) * 3 + player.skill_melee;
    // Three quarters of the armour class are set against the chance. Chance 100 against 100 leaves
    // 25, which the next line turns into 25 * 95 / 100 + 5 = 28. A chance of 0 or less, or one not
    // above the armour, gives 0 and so the floor of 5; testing chance first also avoids dividing
    // by zero.
    const int value = chance > 0 && ac * 3 / 4 < chance ? (chance - ac * 3 / 4) * 100 / chance : 0;
    return value * 95 / 100 + 5;
}

bool enchant_service(int price, int to_hit_tries, int to_dam_tries, int armour_tries,
                     bool (*tester)(const object_record*)) {
    clear_screen_rows(5, 18);
    // Level 27 allows bonuses up to +5.
    const int limit = player.level / 5;
    char line[96];
    format_into(line, sizeof line, "現在のあなたのレベルだと、+%d まで改良できます。", limit);
    draw_line(line, 5, 0);
    format_into(line, sizeof line, " 改良の料金は一個につき＄%d です。", price);
    draw_line(line, 7, 0);

    int reference = 0;
    object_record* object = choose(tester, "どのアイテムを改良しますか？", "改良できるものがありません。",
                                   choose_from_equipment | choose_from_pack, &reference);
    if (!object) return false;
    // A stack is improved as a whole, so the price is multiplied by its number and must be
    // affordable before any try is made.
    const int64_t cost = int64_t{price} * object->number;
    if (player.gold < cost) {
        show_message_fmt("%sを改良するだけのゴールドがありません！", name_of(object, describe_name_only).c_str());
        return false;
    }
    bool rose = false;
    constexpr int forced = enchant_bit_forced;
    // The limit is tested again before each try. With to_h 4 and a limit of 5, three tries can add
    // only one point, because the first success ends the rest. The three bonuses are tried
    // separately, and one success in any of them makes the service payable.
    for (int i = 0; i < to_hit_tries; ++i)
        if (object->to_h < limit && enchant_item_bonus(object, 1, enchant_bit_to_hit | forced)) rose = true;
    for (int i = 0; i < to_dam_tries; ++i)
        if (object->to_d < limit && enchant_item_bonus(object, 1, enchant_bit_to_dam | forced)) rose = true;
    for (int i = 0; i < armour_tries; ++i)
        if (object->to_a < limit && enchant_item_bonus(object, 1, enchant_bit_armour | forced)) rose = true;
    // Reached also when every bonus was already at the limit and no try took place. Nothing is
    // charged in either case.
    if (!rose) {
        if (flush_failure) discard_pending_keys = 1;
        show_message("改良に失敗した。");
        return false;
    }
    show_message_fmt("＄%lld で%sに改良しました。", static_cast<long long>(cost),
                     name_of(object, describe_name_and_bonuses).c_str());
    pay(cost);
    return true;
}

bool recharge_service() {
    clear_screen_rows(5, 18);
    draw_line("  再充填の費用はアイテムの種類によります。", 6, 0);
    int reference = 0;
    object_record* object = choose(is_rechargeable_device, "どのアイテムに魔力を充填しますか? ",
                                   "魔力を充填すべきアイテムがない。", choose_from_pack | choose_from_floor, &reference);
    if (!object) return false;
    const kind_info* kind = kind_entry(object->kind);
    if (!kind) return false;

    // The price depends on the kind and the remaining charges, so an unknown device must be
    // identified first. That fee stands on its own and is kept even if the recharge is then
    // declined or proves unaffordable.
    if (!object_is_known(object)) {
        show_message("充填する前に鑑定されている必要があります！");
        show_message(nullptr);
        if (player.gold < identify_fee) return false;
        char question[80];
        format_into(question, sizeof question, "＄%dで鑑定しますか？ ", identify_fee);
        if (!ask_yes_no(question)) return false;
        pay(identify_fee);
        identify_one_item(object);
        show_message_fmt("%s です。", name_of(object, 0).c_str());
        apply_pickup_rules(reference, false);
        // The pickup rules may have removed the object, so the old pointer is not used again and
        // the reference is resolved anew. When nothing is left the service still reports success,
        // since the fee was taken.
        object = object_of_reference(reference);
        if (!object || !object->kind) return true; // the rules took it away
        show_building_gold();
    }

    int64_t price = 0;
    if (object->tval == tval_rod) {
        if (object->timeout <= 0) {
            show_message("それは再充填する必要はありません。");
            return false;
        }
        price = rod_price(*kind, object->timeout);
    } else {
        const bool wand = object->tval == tval_wand;
        price = wand ? wand_charge_price(*kind) : staff_charge_price(*kind, object->number);
        // Wands are judged by their average, rounded down: 23 charges over 3 wands make 7 each, so
        // a kind of pval 8 still takes one more. A staff's pval is compared directly.
        const int per_item = wand ? object->pval / std::max<int>(1, object->number) : object->pval;
        if (per_item >= kind->pval) {
            show_message(wand ? "このワンドはもう充分に充填されています。" : "このスタッフはもう充分に充填されています。");
            return false;
        }
    }
    // For a wand or staff the price is still that of a single charge, so passing this test means
    // at least one can be bought.
    if (player.gold < price) {
        show_message_fmt("%sを再充填するには＄%lld 必要です！", name_of(object, describe_name_only).c_str(),
                         static_cast<long long>(price));
        return false;
    }

    char question[96];
    if (object->tval == tval_rod) {
        format_into(question, sizeof question, "そのロッドを＄%lld で再充填しますか？", static_cast<long long>(price));
        if (!ask_yes_no(question)) return false;
        object->timeout = 0;
    } else {
        const bool wand = object->tval == tval_wand;
        const int64_t maximum = int64_t{kind->pval} * (wand ? object->number : 1);
        // Three wands of pval 8 holding 10 charges have room for 24 - 10 = 14; with 500 gold at 50
        // a charge the offer is cut to 10. This bound keeps the final price within the purse.
        const int64_t room = std::min<int64_t>(maximum - object->pval, price > 0 ? player.gold / price : maximum);
        format_into(question, sizeof question, "一回分＄%lld で何回分充填しますか？", static_cast<long long>(price));
        const int charges = prompt_quantity(question, static_cast<int>(std::clamp<int64_t>(room, 0, INT16_MAX)));
        if (charges < 1) return false;
        object->pval += charges;
        object->ident &= static_cast<uint8_t>(~ident_empty);
        // From here on the price is the total for the charges bought, which the message and pay
        // both use.
        price *= charges;
    }
    show_message_fmt("%sを＄%lld で再充填しました。", name_of(object, 0).c_str(), static_cast<long long>(price));
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack;
    pay(price);
    return true;
}

int32_t recharge_all_price() {
    int64_t total = 0;
    for (int slot = 0; pack_objects && slot < pack_slot_count; ++slot) {
        const object_record& object = pack_objects[slot];
        const kind_info* kind = kind_entry(object.kind);
        if (!kind || !device_tval(object.tval)) continue;
        // The same kinds are skipped in recharge_all_service. A test changed in only one of the
        // two loops would charge for devices left alone or refill some for nothing.
        if (object.tval == tval_staff && object.sval == staff_beyond_recharge) continue;
        // The fee counts even when the device is full, so a pack whose only need is identification
        // still has a price above 0 and gets the service.
        if (!object_is_known(&object)) total += identify_fee;
        int64_t part = 0;
        // A stack of 2 staffs of cost 800 and pval 10 with 4 charges left costs (10 - 4) * 160 =
        // 960. Three wands of cost 500 and pval 8 with 10 left cost (24 - 10) * 50 = 700.
        if (object.tval == tval_staff) part = (kind->pval - object.pval) * staff_charge_price(*kind, object.number);
        else if (object.tval == tval_wand)
            part = (int64_t{object.number} * kind->pval - object.pval) * wand_charge_price(*kind);
        else part = rod_price(*kind, object.timeout);
        // A device holding more than its kind's normal charges gives a negative part, which must
        // not lower the price of the others.
        if (part > 0) total += part;
    }
    return clamp32(total);
}

bool recharge_all_service() {
    clear_screen_rows(5, 18);
    draw_line("  再充填の費用はアイテムの種類によります。", 6, 0);
    const int32_t total = recharge_all_price();
    // A missing pack also prices at 0 and leaves here, which is why the refill loop can use
    // pack_objects without testing it.
    if (total <= 0) {
        show_message("充填する必要はありません。");
        show_message(nullptr);
        return false;
    }
    if (player.gold < total) {
        show_message_fmt("すべてのアイテムを再充填するには＄%d 必要です！", total);
        show_message(nullptr);
        return false;
    }
    char question[96];
    format_into(question, sizeof question, "すべてのアイテムを ＄%d で再充填しますか？", total);
    if (!ask_yes_no(question)) return false;
    for (int slot = 0; slot < pack_slot_count; ++slot) {
        object_record& object = pack_objects[slot];
        const kind_info* kind = kind_entry(object.kind);
        if (!kind || !device_tval(object.tval)) continue;
        if (object.tval == tval_staff && object.sval == staff_beyond_recharge) continue;
        if (!object_is_known(&object)) identify_device(&object);
        // Taking the larger value leaves an overfilled device as it is. A staff is filled to its
        // kind's pval, a wand stack to that times its number, matching the price.
        if (object.tval == tval_staff) object.pval = std::max<int32_t>(object.pval, kind->pval);
        else if (object.tval == tval_wand) object.pval = std::max<int32_t>(object.pval, kind->pval * object.number);
        else object.timeout = 0;
        object.ident &= static_cast<uint8_t>(~ident_empty);
    }
    show_message_fmt("＄%d で再充填しました。", total);
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack;
    pay(total);
    return true;
}

bool compare_weapons_action() {
    push_screen();
    clear_screen_rows(0, 22);
    // The wielded weapon is saved by value because its slot is overwritten for the trial below and
    // has to be put back exactly.
    const object_record kept = pack_objects[slot_weapon];
    int reference = 0;
    const object_record* chosen =
        choose(is_melee_weapon, "第一の武器は？", "比べるものがありません。", choose_from_equipment | choose_from_pack,
               &reference);
    if (!chosen) {
        pop_screen();
        return false;
    }
    // A copy is needed, as the pointer may lead to the very weapon slot that is about to be
    // replaced.
    object_record first = *chosen;
    clear_screen_rows(0, 22);
    chosen = choose(is_melee_weapon, "第二の武器は？", "比べるものがありません。",
                    choose_from_equipment | choose_from_pack, &reference);
    if (!chosen) {
        pop_screen();
        return false;
    }
    object_record second = *chosen;
    // Each weapon is rated as a single item, even when it was picked from a stack.
    first.number = second.number = 1;
    clear_screen_rows(0, 22); // the prompt's list would stand over the blocks

    // The figures come from the real bonus calculation: each weapon is placed in the slot, the
    // bonuses are computed and its block is drawn before the next one takes its place. Drawing
    // both after the last calculation would show the second weapon's blows twice.
    pack_objects[slot_weapon] = first;
    compute_player_bonuses();
    show_weapon_stats(first, 2);
    pack_objects[slot_weapon] = second;
    compute_player_bonuses();
    show_weapon_stats(second, 40);
    pack_objects[slot_weapon] = kept;
    // Restoring the slot is not enough; the derived numbers still belong to the second weapon
    // until they are computed again.
    compute_player_bonuses();

    draw_text_attr(colour_white, "(一番高いダメージが適用されます。複数の倍打効果は足し算されません。)", 21, 5);
    draw_line("現在の能力から判断すると、あなたの武器は以下のような威力を発揮します: ", 0, 0);
    wait_key();
    pop_screen();
    return true;
}

bool temper_item_action() {
    int reference = 0;
    object_record* object = choose(is_temperable, "どのアイテムを鍛えますか？", "鍛えられるものがありません。",
                                   choose_from_equipment | choose_from_pack, &reference);
    if (!object) return false;
    if (object->ego_name) {
        show_message("これ以上鍛えることはできません！");
        return false;
    }
    if (object->number > 1) {
        show_message("一度に複数を鍛えることはできません！");
        return false;
    }
    // An item valued at 25000 costs 125000. The surcharge is added in 64 bits, so a very high
    // value cannot overflow.
    const int64_t cost = int64_t{value_without_curses(*object, false)} + temper_surcharge;
    char question[96];
    format_into(question, sizeof question, "＄%lldかかりますがよろしいですか？ ", static_cast<long long>(cost));
    if (!ask_yes_no(question)) return false;
    const std::string name = kind_name(object->kind);
    // The price is quoted before the purse is checked, so the player learns it even when it is out
    // of reach.
    if (player.gold < cost) {
        show_message_fmt("%sを改良するだけのゴールドがありません！", name.c_str());
        return false;
    }
    // An ego that already has every ability it could draw takes no more,
    // and is not paid for.
    if (!add_random_ego_ability(object)) {
        show_message("これ以上鍛えることはできません！");
        return false;
    }
    show_message_fmt("＄%lld で%sを改良しました。", static_cast<long long>(cost), name.c_str());
    pay(cost);
    player.update_flags |= update_bonuses;
    player.window_flags |= window_pack | window_equipment;
    return true;
}

bool repair_broken_blade_action() {
    int reference = 0;
    object_record* object = choose(is_broken_blade, "どの折れた武器を修復しますか？", "修復できる折れた武器がありません。",
                                   choose_from_equipment | choose_from_pack, &reference);
    if (!object) return false;
    if (object->number > 1) {
        show_message("一度に複数を修復することはできません！");
        return false;
    }
    // A plain broken blade costs 1000 and an ego blade 1000 plus the ego's cost, so 3000 makes
    // 4000. One with a random name costs its value plus 1000, and a negative value cannot push
    // that below 1000.
    int64_t cost = repair_base_cost;
    if (object->random_name) {
        cost = std::max<int64_t>(repair_base_cost, int64_t{value_without_curses(*object, true)} + repair_base_cost);
    } else if (const ego_info* ego = ego_entry(object->name2)) {
        cost += ego->cost;
    }
    char question[96];
    format_into(question, sizeof question, "＄%lldかかりますがよろしいですか？ ", static_cast<long long>(cost));
    if (!ask_yes_no(question)) return false;
    if (player.gold < cost) {
        show_message_fmt("%sを修復するだけのゴールドがありません！", name_of(object, describe_name_only).c_str());
        return false;
    }

    // The broken dagger becomes one fixed kind. The other broken blade draws its new kind from the
    // list built below, with equal chances for each entry.
    int sval = mended_dagger_sval;
    if (object->sval != broken_dagger_sval) {
        std::vector<int> svals;
        for (int k = 1; kind_info_array && k < kind_info_count; ++k) {
            const kind_info& candidate = kind_info_array[k];
            // Svals 1 and 2 are the broken blades themselves and must not come out of a repair.
            // The weight bounds of 30 and 80 are both included.
            if (candidate.tval != tval_sword || (candidate.sval != 0 && candidate.sval <= 2)) continue;
            if (candidate.weight < 30 || candidate.weight > 80) continue;
            svals.push_back(candidate.sval);
        }
        // An empty list gives -1, which becomes kind 0 below instead of asking for a random number
        // below 0.
        sval = svals.empty() ? -1 : svals[random_below(static_cast<int>(svals.size()))];
    }
    const int new_kind = sval < 0 ? 0 : kind_index_for_tval_sval(tval_sword, sval);
    const kind_info* before = kind_entry(object->kind);
    const kind_info* after = kind_entry(new_kind);
    // Both kinds are needed for the differences below, so this is settled before the object is
    // changed or any gold taken.
    if (!before || !after) {
        show_message("修復できませんでした。");
        return false;
    }

    // The object moves by the difference between the two kinds and so keeps its own deviation: one
    // of weight 45 whose kind goes from 50 to 80 ends at 75. Both records were looked up earlier
    // because the kind is overwritten next.
    const int weight_change = after->weight - before->weight;
    object->kind = static_cast<int16_t>(new_kind);
    object->sval = static_cast<uint8_t>(sval);
    object->wgt = static_cast<int16_t>(std::max(0, object->wgt + weight_change));
    // The carried weight is a running total, so the change is added for the whole record by hand.
    if (reference >= 0) player.total_weight += weight_change * object->number;
    // Adds 0 to 4 to each of the two bonuses on top of what the blade already had.
    object->to_h = static_cast<int16_t>(object->to_h + random_below(5));
    object->to_d = static_cast<int16_t>(object->to_d + random_below(5));
    object->ac = static_cast<int16_t>(object->ac + after->ac - before->ac);
    // An object with 2 dice whose kind goes from 1 die to 3 ends with 4. The clamp keeps at least
    // one die and fits the result into its byte.
    object->dice = static_cast<uint8_t>(std::clamp(object->dice + after->dice - before->dice, 1, UINT8_MAX));
    object->sides = static_cast<uint8_t>(std::clamp(object->sides + after->sides - before->sides, 1, UINT8_MAX));
    // One ego blade in seven may gain an ability at no extra cost. As in tempering, an object with
    // ego_name set is passed over.
    if (object->name2 && !object->ego_name && one_in(7) && add_random_ego_ability(object))
        show_message("これはかなりの業物だったようだ。");

    show_message_fmt("＄%lldで%sに修復しました。", static_cast<long long>(cost), kind_name(new_kind).c_str());
    pay(cost);
    player.update_flags |= update_bonuses;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment;
    // Carries out pending work at once, so it has to follow the flags set above.
    apply_pending_screen_work();
    return true;
}
