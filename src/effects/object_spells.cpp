/*
 * Carries out spells and scrolls on a single object: fetching, identifying, lifting curses,
 * enchanting, recharging, blessing and turning to gold, with rune placing and shattered potions
 * beside them. Most prompts pick an object through choose, which yields a pointer and an integer
 * reference: zero or more is a carried slot, a negative number the floor object of that index. The
 * pointer serves for changing the record, the reference for removing items or telling where they
 * lie. Changes are then announced through the player's update, notice, window and redraw flags.
 * Steps that may remove the object come last, since the pointer can't be relied on after them.
 */
#include "effects/object_spells.h"

#include <algorithm>

#include "autopick/auto_destroy.h"
#include "autopick/rule_matching.h"
#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "foundation/string_table.h"
#include "game/pack_commands.h"
#include "game/targeting.h"
#include "objects/floor_pile.h"
#include "objects/info_entries.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_description.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "persist/play_record.h"
#include "player/experience.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

// Used throughout as a number from 0 to n - 1, so draw(100) < 25 is a one in four chance and
// draw(1000) + 1 covers 1..1000.
int draw(int n) { return static_cast<int>(random_below(n)); }

constexpr uint32_t curse_bits = object_flag_named("CURSED").mask | object_flag_named("HEAVY_CURSE").mask;
constexpr object_flag perma_curse = object_flag_named("PERMA_CURSE");
constexpr object_flag heavy_curse = object_flag_named("HEAVY_CURSE");
constexpr object_flag blessed_flag = object_flag_named("BLESSED");
constexpr uint32_t ignore_elements = object_flag_named("IGNORE_ACID").mask | object_flag_named("IGNORE_ELEC").mask |
                                     object_flag_named("IGNORE_FIRE").mask | object_flag_named("IGNORE_COLD").mask;
// The masks carry no word number, yet they are applied straight to extra_flags[2]. If one of the
// flags checked here moved to another word, the build stops instead of the code changing unrelated
// bits.
static_assert(object_flag_named("CURSED").word == 2 && object_flag_named("IGNORE_ACID").word == 2 &&
                  blessed_flag.word == 2,
              "curses, blessing and the ignore flags are of the third word");

// Both limits are inclusive: a distance of 18 and a weight of 500 still pass.
constexpr int fetch_reach = 18;
constexpr int fetch_weight_limit = 500;
constexpr int mage_class = 1;
// The timeout from which a drain adds nothing more. It doesn't bound the result: 9999 is still
// below it and becomes 20198.
constexpr int rod_backfire_timeout_cap = 10000;

// Chances of failure out of 1000, indexed by the present bonus: at 0 a raise can't fail, at 9 it
// fails 800 times, at 15 it can't succeed.
constexpr int16_t enchant_failure_table[16] = {0, 10, 50, 100, 200, 300, 400, 500,
                                               650, 800, 950, 987, 993, 995, 998, 1000};

// Asks for the collected flags of the object, not just extra_flags, so the answer covers whatever
// collect_object_flags gathers.
bool full_flags_have(const object_record* object, object_flag flag) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    return has_object_flag(words, flag);
}

// The object a reference names: a carried slot or a live floor object.
object_record* referenced(int reference) {
    // Zero is the first carried slot, so floor index 0 can't be named; -7 names object_list[7].
    // The result points into the live arrays, so changes through it take effect at once.
    if (reference >= 0) return pack_objects && reference < carried_slot_count ? &pack_objects[reference] : nullptr;
    const int index = -reference;
    if (!object_list || index >= object_list_end || object_list[index].kind == 0) return nullptr;
    return &object_list[index];
}

// Asks for an object under the tester (none when null); the object, or null
// when cancelled or there is none.
object_record* choose(int* reference, bool (*tester)(const object_record*), const char* prompt,
                      const char* error, int mode) {
    // Set on every call, null included, so that a tester left over from an earlier prompt doesn't
    // filter this one.
    item_tester_hook = tester;
    if (!choose_object_prompt(reference, prompt, error, mode)) return nullptr;
    return referenced(*reference);
}

// As choose, with the object's name without its count into name.
object_record* choose_named(int* reference, bool (*tester)(const object_record*), const char* prompt,
                            const char* error, char* name) {
    object_record* object = choose(reference, tester, prompt, error,
                                   choose_from_equipment | choose_from_pack | choose_from_floor);
    // The name is written only when an object was chosen; callers must return on null before they
    // use it.
    if (object) describe_object(name, object, describe_name_only | describe_no_quantity);
    return object;
}

// Leaves worn equipment out, for turning to gold and recharging.
constexpr int from_pack_and_floor = choose_from_pack | choose_from_floor;
constexpr int from_anywhere = choose_from_equipment | choose_from_pack | choose_from_floor;


// The curse is lifted: known uncursed, no feeling, no curse of its own.
void lift_curse(object_record* object, bool clear_own_flags) {
    // With clear_own_flags false the curse bits in extra_flags[2] stay and only the ident mark
    // goes; bless_chosen_weapon calls it that way.
    object->ident = static_cast<uint8_t>((object->ident & ~ident_cursed) | ident_sensed);
    if (clear_own_flags) object->extra_flags[2] &= ~curse_bits;
    object->feeling = feeling_none;
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment;
}

// One chance in four, for an object marked as cursed; a permanent curse never yields here.
void break_curse_by_chance(object_record* object) {
    if (!(object->ident & ident_cursed) || full_flags_have(object, perma_curse)) return;
    if (draw(100) >= 25) return;
    show_message("かけられていた呪いが打ち破られた！");
    lift_curse(object, true);
}

// One raise of a bonus unless it fails; whether it rose.
bool raise_bonus(object_record* object, int16_t* bonus, bool forced) {
    // A forced raise skips both the table and the artifact's extra draw, so it can also go past
    // 15, where an unforced one stops. Unforced, a bonus of 9 rises one time in five, and on an
    // artifact one time in ten.
    if (!forced) {
        if (draw(1000) + 1 <= enchant_failure_chance(*bonus)) return false;
        if (object_is_artifact(*object) && draw(100) >= 50) return false;
    }
    ++*bonus;
    // Tested after the raise, so going from -1 to 0 already counts. Each further successful raise
    // gives a curse another chance to break.
    if (*bonus >= 0) break_curse_by_chance(object);
    return true;
}

void report_failed_enchantment() {
    if (flush_failure) discard_pending_keys = 1;
    show_message("強化に失敗した。");
}

// The rune replaces the floor feature under the player, so the grid must be open floor with no
// object on it. Otherwise nothing changes and the result is false.
bool place_rune(uint8_t rune) {
    grid_cell& grid = cave_rows[player_row][player_col];
    if (!open_floor_feature(grid.cell_feature) || grid.cell_object != 0) {
        show_message("床上のアイテムが呪文を跳ね返した。");
        return false;
    }
    grid.cell_feature = rune;
    grid.cell_info |= grid_memorised;
    redraw_grid(player_row, player_col);
    return true;
}

// The grid a fetch takes from: the target's, or the first pile along the
// direction; false (with the reason told for a target) when none.
bool fetch_source(int direction, int* row, int* col) {
    // The row and column are written even when the target is then refused, so callers must go by
    // the result alone.
    if (direction == 5 && target_is_valid()) {
        *row = target_row;
        *col = target_column;
        const grid_cell& grid = cave_rows[*row][*col];
        // The first reason that applies is the one told: distance, then an empty grid, then a
        // vault, then being out of view. An empty vault grid is thus reported as empty.
        const char* refusal = grid_distance(player_row, player_col, *row, *col) > fetch_reach
                                  ? "そんなに遠くにある物は取れません！"
                              : grid.cell_object == 0      ? "そこには何もありません。"
                              : grid.cell_info & grid_in_vault ? "アイテムがコントロールを外れて落ちた。"
                              : !(grid.cell_info & grid_in_view) ? "そこはあなたの視界に入っていません。"
                                                                 : nullptr;
        if (refusal) show_message(refusal);
        return refusal == nullptr;
    }
    // Direction 5 without a valid target ends here, as do numbers outside 1..9, before they can
    // index the direction tables.
    if (direction < 1 || direction > 9 || direction == 5) return false;
    int y = player_row, x = player_col;
    for (;;) {
        y += direction_dy[direction];
        x += direction_dx[direction];
        // The bounds test must come before cave_rows is read. The walk ends in failure at a wall
        // or beyond fetch_reach, and otherwise at the first grid with an object, which bounds the
        // loop.
        if (!grid_in_level(y, x) || grid_distance(player_row, player_col, y, x) > fetch_reach) return false;
        if (wall_like(cave_rows[y][x].cell_feature)) return false;
        if (cave_rows[y][x].cell_object != 0) break;
    }
    *row = y;
    *col = x;
    return true;
}


// The identify prompts: the tester when anything passes it, else every
// object with the prompt saying all is known. The object, or null.
object_record* choose_to_identify(int* reference, bool (*tester)(const object_record*), const char* prompt,
                                  const char* all_known, const char* error) {
    // The hook is set only to learn whether anything passes, then cleared; choose sets it again.
    // When nothing passes, the null tester lets the player pick an object that is already
    // identified.
    item_tester_hook = tester;
    const bool any = any_object_passes_filter();
    clear_item_tester();
    return any ? choose(reference, tester, prompt, error, from_anywhere)
               : choose(reference, nullptr, all_known, error, from_anywhere);
}

// Breaks one of the stack, or the whole stack with all.
void break_devices(int reference, object_record* object, const char* name, bool all) {
    // The message comes before the removal because it reads the stack's number. Afterwards the
    // slot or floor object may be empty, so callers must not touch the object again.
    if (all) {
        show_message_fmt(object->number > 1 ? "乱暴な魔法のために%sが全て壊れた！" : "乱暴な魔法のために%sが壊れた！",
                         name);
        if (reference >= 0) {
            // A stack's number is handled as a byte in this code, so -999 is larger than any stack
            // can be.
            adjust_pack_quantity(reference, -999);
            prune_empty_pack_slot(reference);
        } else {
            adjust_floor_quantity(-reference, -999);
            prune_empty_floor_object(-reference);
        }
        return;
    }
    show_message_fmt(object->number > 1 ? "乱暴な魔法のために%sが一本壊れた！" : "乱暴な魔法のために%sが壊れた！",
                     name);
    // A rod stack's pval holds a share for each rod, so breaking one takes off the kind's pval:
    // three rods of 10 go from 30 to 20. Wands lose the charges of the whole stack, and a staff's
    // pval is left as it is.
    if (object->tval == tval_rod) {
        const kind_info* kind = kind_entry(object->kind);
        object->pval = std::max<int32_t>(0, object->pval - (kind ? kind->pval : 0));
    } else if (object->tval == tval_wand) {
        object->pval = 0;
    }
    use_up_items(reference, 1);
}

// Doubles the wait and adds 200, so a ready rod goes from 0 to 200 and one at 100 goes to 400. At
// or over the cap it stays unchanged.
void drain_rod(object_record* object) {
    if (object->timeout < rod_backfire_timeout_cap) object->timeout = 2 * object->timeout + 200;
}

// The loss of a bonus an artifact suffers for refusing a blessing.
bool blessing_spoils(int16_t* bonus, int above) {
    // The first point is lost for certain when the bonus is greater than the given floor; a second
    // goes one time in three or so, only if more than 5 remains. From +7 it falls to 6 and perhaps
    // to 5; from +6 it falls to 5 and no further.
    bool fell = false;
    if (*bonus > above) {
        --*bonus;
        fell = true;
    }
    if (*bonus > 5 && draw(100) < 33) {
        --*bonus;
        fell = true;
    }
    return fell;
}

// A stack of devices recharged by a fixed strength: whether it backfired.
bool recharge_device(object_record* object, const kind_info& kind) {
    // True means a backfire and leaves the object untouched; the caller then hands it to
    // recharge_backfire. A rod of level 30 backfires one time in (130 - 30) / 5 = 20, and
    // otherwise has its timeout cut, never below zero.
    const int level = kind.level;
    if (object->tval == tval_rod) {
        if (draw((130 - level) / 5) == 0) return true;
        object->timeout = std::max<int32_t>(0, object->timeout - 130 * roll_dice(3, 2));
        return false;
    }
    const int number = std::max<int>(1, object->number);
    // More charges mean more risk. A wand stack's pval is shared, so it is averaged: three level
    // 20 wands with 15 charges give 120 / 3 = 40, the same as one wand with 5. Then (230 - 40 -
    // 20) / 15 = 11, a backfire one time in 11.
    int charge = object->pval * 8;
    if (object->tval == tval_wand && number > 1) charge /= number;
    if (draw(std::max(0, (230 - charge - level) / 15)) == 0) return true;
    // A kind with pval 8 gains 1..5. A wand stack gets more in total, capped at 12: three wands
    // with a gain of 4 end with 4..8. A stack of staffs gets the gain divided by its number, at
    // least 1.
    int gain = draw(kind.pval / 2 + 1) + 1;
    if (object->tval == tval_wand && number > 1) gain = std::clamp(gain + (draw((number - 1) * gain) + 1) / 2, 1, 12);
    else if (object->tval == tval_staff && number > 1) gain = std::max(1, gain / number);
    object->pval += gain;
    // The number of charges is unknown again after a recharge, so the known mark goes along with
    // the empty one.
    object->ident &= static_cast<uint8_t>(~(ident_empty | ident_known));
    return false;
}

}  // namespace

// A negative pval is tested first, so an artifact with one gets the bad sound. The letter shown
// counts from the first equipment slot for worn objects and from slot 0 for the pack, which is why
// the equipment test precedes the test for zero or more.
void tell_where_identified(int reference, const object_record* object) {
    if (object->pval < 0) play_sound(sound_identify_bad);
    else if (object->name1) play_sound(sound_identify_art);
    else if (object->name2) play_sound(sound_identify_ego);
    char name[object_name_size];
    describe_object(name, object, 0);
    if (reference >= equipment_first_slot)
        show_message_fmt("%^s: %s(%c)。", equip_slot_phrase(reference), name, 'a' + (reference - equipment_first_slot));
    else if (reference >= 0) show_message_fmt("ザック中: %s(%c)。", name, 'a' + reference);
    else show_message_fmt("床上: %s。", name);
}

bool is_missile_or_weapon(const object_record* object) { return object->tval >= 16 && object->tval <= 23; }
// Narrower than is_missile_or_weapon: tval 16..18 can be enchanted but not offered for blessing.
bool is_blessable_weapon(const object_record* object) { return object->tval >= 19 && object->tval <= 23; }
bool is_armour(const object_record* object) { return object->tval >= 30 && object->tval <= 38; }
bool needs_identify(const object_record* object) { return !object_is_known(object); }
// An object that is known but lacks ident_full still passes, so it can be taken through
// full_identify_prompt.
bool needs_full_identify(const object_record* object) {
    return needs_identify(object) || !(object->ident & ident_full);
}
// A staff of sval 30 is the one staff refused.
bool is_rechargeable_device(const object_record* object) {
    return (object->tval == tval_staff && object->sval != 30) || object->tval == tval_wand || object->tval == tval_rod;
}

// The two tests keep the index within the table's 16 entries, and also make a negative bonus
// certain to rise and one over 15 certain to fail, unless the raise is forced.
int enchant_failure_chance(int bonus) {
    if (bonus < 0) return 0;
    if (bonus > 15) return 1000;
    return enchant_failure_table[bonus];
}

void fetch_item_to_player(int direction) {
    grid_cell& here = cave_rows[player_row][player_col];
    // The player's grid must be empty because the fetched object becomes its whole pile; an object
    // already there would be lost from the grid's list.
    if (here.cell_object != 0) {
        show_message("自分の足の下にある物は取れません。");
        return;
    }
    int row, col;
    if (!fetch_source(direction, &row, &col)) return;
    grid_cell& there = cave_rows[row][col];
    const int index = there.cell_object;
    object_record& object = object_list[index];
    if (object.wgt > fetch_weight_limit) {
        show_message("そのアイテムは重過ぎます。");
        return;
    }
    // Takes the top object off its pile. The link to the next one has to be saved in the old grid
    // before it is cleared, or the rest of the pile would be cut off.
    there.cell_object = static_cast<int16_t>(object.next_object);
    object.next_object = 0;
    here.cell_object = static_cast<int16_t>(index);
    object.row = static_cast<uint8_t>(player_row);
    object.column = static_cast<uint8_t>(player_col);
    char name[object_name_size];
    describe_object(name, &object, describe_name_only);
    show_message_fmt("%^sがあなたの足元に飛んできた。", name);
    remember_seen_grid(player_row, player_col);
    redraw_grid(row, col);
    player.redraw_flags |= redraw_map_area;
}

bool place_protection_rune() { return place_rune(feature_protection_rune); }

bool place_blast_rune() { return place_rune(feature_explosive_rune); }

bool identify_one_item(object_record* object) {
    // Read before the mark is set below. Callers use the result to tell news from an object
    // identified again.
    const bool was_known = (object->ident & ident_known) != 0;
    if (kind_info* kind = kind_entry(object->kind)) kind->aware = 1;
    object->marks |= mark_handled;
    object->feeling = feeling_none;
    // Full knowledge replaces the sensed and empty marks. This precedes the description below, so
    // the log gets the name as identified.
    object->ident = static_cast<uint8_t>((object->ident & ~(ident_sensed | ident_empty)) | ident_known);
    player.update_flags |= update_bonuses;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment | window_character | window_character_abilities;

    if (take_notes && record_artifact) {
        artifact_info* artifact = object->name1 ? artifact_entry(object->name1) : nullptr;
        // A fixed artifact is logged once: created becomes 2 when its entry is written, and only
        // then. A random artifact has no such record, so was_known keeps it from being logged
        // twice.
        const bool fixed_news = artifact && artifact->created != 2;
        const bool random_news = !artifact && object->random_name != 0 && record_randart && !was_known;
        if (fixed_news || random_news) {
            char name[object_name_size];
            describe_object(name, object, describe_name_only);
            log_play_event(name, 'A');
            if (artifact) artifact->created = 2;
        }
    }
    return was_known;
}

void inscribe_from_pickup_rule(object_record* object) {
    const int rule = find_pickup_rule(object);
    // An inscription already on the object is kept; a negative rule means that none matched.
    if (rule >= 0 && pickup_rules && pickup_rules[rule].inscription && !object->inscription) {
        object->inscription = static_cast<uint16_t>(intern_string(pickup_rules[rule].inscription));
        player.window_flags |= window_pack | window_equipment;
        player.update_flags |= update_bonuses;
    }
}

// Covers pack and equipment alike, skipping empty slots. Nothing is told to the player and the
// rules are applied only for their inscriptions.
void identify_all_carried() {
    for (int slot = 0; pack_objects && slot < carried_slot_count; ++slot) {
        object_record& object = pack_objects[slot];
        if (object.kind == 0) continue;
        identify_one_item(&object);
        inscribe_from_pickup_rule(&object);
    }
}

bool identify_prompt() {
    int reference;
    object_record* object = choose_to_identify(&reference, needs_identify, "どのアイテムを鑑定しますか? ",
                                               "すべて鑑定済みです。 ", "鑑定するべきアイテムがない。");
    if (!object) return false;
    const bool was_known = identify_one_item(object);
    tell_where_identified(reference, object);
    // Comes last because the pickup rules may dispose of the object. The destroy argument is true
    // only for an object that was not known before, so picking a known one doesn't ask for
    // destruction.
    apply_pickup_rules(reference, destroy_identify && !was_known);
    return true;
}

bool full_identify_prompt() {
    int reference;
    object_record* object =
        choose_to_identify(&reference, needs_full_identify, "どのアイテムを*鑑定*しますか? ",
                           "すべて*鑑定*済みです。 ", "*鑑定*するべきアイテムがない。");
    if (!object) return false;
    const bool was_known = identify_one_item(object);
    object->ident |= ident_full;
    // Carries out the work flagged by the identification before the descriptions are shown.
    apply_pending_screen_work();
    tell_where_identified(reference, object);
    describe_object_fully(object, true);
    apply_pickup_rules(reference, destroy_identify && !was_known);
    return true;
}

// Returns how many curses were lifted. Without heavy, objects with a heavy curse are passed over;
// permanent curses stay in either case. Only worn objects are looked at.
int uncurse_equipment(bool heavy) {
    int uncursed = 0;
    for (int slot = equipment_first_slot; pack_objects && slot < carried_slot_count; ++slot) {
        object_record* object = &pack_objects[slot];
        if (object->kind == 0 || !(object->ident & ident_cursed)) continue;
        if (full_flags_have(object, perma_curse)) continue;
        if (!heavy && full_flags_have(object, heavy_curse)) continue;
        lift_curse(object, true);
        ++uncursed;
    }
    return uncursed;
}

bool item_to_gold() {
    int reference;
    object_record* object = choose(&reference, nullptr, "どのアイテムを金に変えますか？",
                                   "金に変えられる物がありません。", from_pack_and_floor);
    if (!object) return false;
    // The quantity prompt takes the typed count, so it is read first.
    const bool count_typed = command_count_typed != 0;
    int quantity = 1;
    if (object->number > 1) {
        quantity = prompt_quantity(nullptr, object->number);
        if (quantity < 1) return false;
    }
    char name[object_name_size];
    const uint8_t number = object->number;
    // The stack's number is changed for a moment so that the name speaks of the chosen quantity.
    // It must be restored before any return, or the stack would keep the wrong size.
    object->number = static_cast<uint8_t>(quantity);
    describe_object(name, object, 0);
    object->number = number;

    // The question is skipped when a count was typed, or when auto_destroy is on and the object's
    // known value is below 1.
    if (!count_typed && !(auto_destroy && known_value_of_object(object) < 1)) {
        char question[object_name_size + 40];
        format_into(question, sizeof question, "本当に%sを金に変えますか？", name);
        if (!ask_yes_no(question)) return false;
    }
    if (!can_destroy_object(object)) {
        show_message_fmt("%sを金に変えることに失敗した。", name);
        return false;
    }
    // Payment goes by the true value, whereas the question above is decided by the known one, so
    // the price can reveal more than the player knew.
    const int32_t value = true_value_of_object(object);
    if (value > 0) {
        // The third is rounded down for each item before multiplying: five items of value 100 give
        // 33 * 5 = 165. The product is held in 64 bits and the cap of 30000 applies to the whole
        // lot, so the later narrowing is harmless.
        int64_t gold = value / 3;
        if (quantity > 1) gold *= quantity;
        gold = std::min<int64_t>(gold, 30000);
        show_message_fmt("%sを＄%d の金に変えた。", name, static_cast<int>(gold));
        player.gold += static_cast<int32_t>(gold);
        player.redraw_flags |= redraw_gold;
        player.window_flags |= window_character | window_character_abilities;
    } else {
        show_message_fmt("%sをニセの金に変えた。", name);
    }
    // The items are used up even when they brought no gold.
    use_up_items(reference, quantity);
    return true;
}

bool enchant_item_bonus(object_record* object, int count, int which) {
    const bool forced = (which & enchant_bit_forced) != 0;
    // Larger stacks let fewer tries through. Three swords give 300, so one try in three counts; 40
    // missiles give 200, so half do; up to 20 missiles no try is lost. Forced tries skip this
    // draw.
    const int stack = object->number * (object->tval >= tval_shot && object->tval <= tval_bolt ? 5 : 100);
    bool rose = false;
    for (int i = 0; i < count; ++i) {
        if (!forced && draw(stack) >= 100) continue;
        if ((which & enchant_bit_to_hit) && raise_bonus(object, &object->to_h, forced)) rose = true;
        if ((which & enchant_bit_to_dam) && raise_bonus(object, &object->to_d, forced)) rose = true;
        if ((which & enchant_bit_armour) && raise_bonus(object, &object->to_a, forced)) rose = true;
    }
    if (!rose) return false;
    player.update_flags |= update_bonuses;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment | window_character | window_character_abilities;
    return true;
}

bool enchant_prompt(int to_hit_count, int to_dam_count, int armour_count) {
    int reference;
    char name[object_name_size];
    // Any armour count limits the choice to armour, even if hit or damage counts are given too.
    object_record* object = choose_named(&reference, armour_count ? is_armour : is_missile_or_weapon,
                                         "どのアイテムを強化しますか? ", "強化できるアイテムがない。", name);
    if (!object) return false;
    show_message_fmt("%s は明るく輝いた！", name);
    bool rose = enchant_item_bonus(object, to_hit_count, enchant_bit_to_hit);
    // The call stands left of the || so that it runs even after an earlier success; swapped, it
    // would be skipped.
    rose = enchant_item_bonus(object, to_dam_count, enchant_bit_to_dam) || rose;
    rose = enchant_item_bonus(object, armour_count, enchant_bit_armour) || rose;
    if (!rose) report_failed_enchantment();
    // True means that an object was chosen, even if every raise failed.
    return true;
}

bool rustproof_prompt() {
    int reference;
    char name[object_name_size];
    object_record* object = choose_named(&reference, is_weapon_or_armour,
                                         "どのアイテムを腐食防止しますか? ", "腐食防止できるアイテムがない。", name);
    if (!object) return false;
    show_message_fmt("%s は明るく輝いた！", name);
    // Despite the prompt's wording, the object is made to ignore acid, lightning, fire and cold.
    object->extra_flags[2] |= ignore_elements;
    return true;
}

bool name_as_artifact_prompt() {
    int reference;
    char name[object_name_size];
    object_record* object = choose_named(&reference, is_weapon_or_armour,
                                         "どのアイテムを強化しますか? ", "強化できるアイテムがない。", name);
    if (!object) return false;
    show_message_fmt("%s は眩い光を発した！", name);
    if (object_is_artifact(*object)) {
        show_message_fmt("%sは既に伝説のアイテムです！", name);
        return false;
    }
    if (object->name2) {
        show_message_fmt("%sは既に名のあるアイテムです！", name);
        return false;
    }
    // Only one object can be named, so the rest of the stack is destroyed first: for five, the
    // change is 1 - 5 = -4. One always remains, so the slot isn't emptied under the pointer.
    if (object->number > 1) {
        show_message("複数のアイテムに魔法をかけるだけの力はありません！");
        show_message_fmt("%sが%d個壊れた！", name, object->number - 1);
        if (reference >= 0) adjust_pack_quantity(reference, 1 - object->number);
        else adjust_floor_quantity(-reference, 1 - object->number);
    }
    if (!create_artifact(object, true)) report_failed_enchantment();
    // Also true when create_artifact failed; false is for a cancelled prompt or an object already
    // an artifact or with name2 set.
    return true;
}

bool make_item_mundane() {
    int reference;
    object_record* object = choose(&reference, nullptr, "どれを使いますか？", "使えるものがありません。", from_anywhere);
    if (!object) return false;
    show_message("まばゆい閃光が走った！");
    const kind_info* kind = kind_entry(object->kind);
    if (!kind) return true;
    // Where it lies, how many, and the timers of its charge and fuel stay.
    const object_record kept = *object;
    // Resets the record in place, which is why a copy was taken. Without next_object and the
    // position put back, a floor object would lose its place in its pile.
    init_object_from_kind(object, kept.kind);
    object->row = kept.row;
    object->column = kept.column;
    object->number = kept.number;
    object->next_object = kept.next_object;
    object->holder = kept.holder;
    object->marks = kept.marks;
    object->timeout = kept.timeout;
    object->xtra3 = kept.xtra3;
    // Overrides the timeout just restored: a rod's timeout and pval both become the stack's total,
    // so three rods of kind pval 10 get 30 each way.
    if (object->tval == tval_rod) object->timeout = object->pval = object->number * kind->pval;
    // Hit points and mana are recomputed too, since a worn object may have lost bonuses that feed
    // them.
    player.update_flags |= update_bonuses | update_hit_points | update_mana;
    return true;
}

bool recharge_prompt() {
    int reference;
    object_record* object = choose(&reference, is_rechargeable_device, "どのアイテムに魔力を充填しますか? ",
                                   "魔力を充填すべきアイテムがない。", from_pack_and_floor);
    if (!object) return false;
    const kind_info* kind = kind_entry(object->kind);
    // The strength is fixed inside recharge_device. A backfire still counts as a use, so the
    // result is true.
    if (kind && recharge_device(object, *kind)) recharge_backfire(reference);
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack;
    return true;
}

void recharge_backfire(int reference) {
    object_record* object = referenced(reference);
    if (!object) return;
    char name[object_name_size];
    // An artifact with name1 is never broken: it loses its charges, or a rod has its timeout
    // raised.
    if (object->name1) {
        describe_object(name, object, describe_name_only);
        show_message_fmt("魔力が逆流した！%sは完全に魔力を失った。", name);
        if (object->tval == tval_rod) drain_rod(object);
        else object->pval = 0;
        return;
    }
    describe_object(name, object, describe_name_only | describe_no_quantity);
    const bool mage = player.class_ == mage_class;
    enum class outcome { nothing, drain, break_one, destroy_all } fate;
    switch (object->tval) {
    // Rods are drained unless they break, one time in 10 for a mage and one in 3 for others. A
    // mage's wand is drained one time in 3, else one breaks; for others the whole stack goes one
    // time in 5, else one breaks. A staff breaks, except that a mage escapes half the time.
    case tval_rod: fate = draw(mage ? 10 : 3) == 0 ? outcome::break_one : outcome::drain; break;
    case tval_wand:
        if (mage) fate = draw(3) == 0 ? outcome::drain : outcome::break_one;
        else fate = draw(5) == 0 ? outcome::destroy_all : outcome::break_one;
        break;
    default: fate = !mage || draw(2) == 0 ? outcome::break_one : outcome::nothing; break;
    }
    switch (fate) {
    case outcome::nothing: break;
    case outcome::drain:
        if (object->tval == tval_rod) {
            show_message("魔力が逆噴射して、ロッドからさらに魔力を吸い取ってしまった！");
            drain_rod(object);
        } else {
            show_message_fmt("%sは破損を免れたが、魔力が全て失われた。", name);
            object->pval = 0;
        }
        break;
    case outcome::break_one: break_devices(reference, object, name, false); break;
    case outcome::destroy_all: break_devices(reference, object, name, true); break;
    }
}

bool bless_chosen_weapon() {
    int reference;
    char name[object_name_size];
    object_record* object = choose_named(&reference, is_blessable_weapon,
                                         "どのアイテムを祝福しますか？", "祝福できる武器がありません。", name);
    if (!object) return false;
    if (object->ident & ident_cursed) {
        // A permanent curse throws the blessing off every time, a heavy one when 1..32 comes up
        // out of 100. The result is still true, as the attempt was made.
        if (full_flags_have(object, perma_curse) || (full_flags_have(object, heavy_curse) && draw(100) + 1 < 33)) {
            show_message_fmt("%sを覆う黒いオーラは祝福を跳ね返した！", name);
            return true;
        }
        show_message_fmt("%s から邪悪なオーラが消えた。", name);
        lift_curse(object, false);
    }
    if (full_flags_have(object, blessed_flag)) {
        show_message_fmt("%s は既に祝福されている。", name);
        return true;
    }
    // Artifacts refuse two times in three and may lose points from each bonus above zero; the
    // blessed flag is then not set.
    if (object_is_artifact(*object) && draw(3) != 0) {
        show_message("そのアーティファクトは祝福を嫌っている！");
        bool fell = blessing_spoils(&object->to_h, 0);
        fell = blessing_spoils(&object->to_d, 0) || fell;
        fell = blessing_spoils(&object->to_a, 0) || fell;
        if (fell) {
            show_message("周囲が凡庸な雰囲気で満ちた...");
            show_message_fmt("%s は劣化した！", name);
        }
    } else {
        show_message_fmt("%s は輝いた！", name);
        object->extra_flags[2] |= blessed_flag.mask;
    }
    player.update_flags |= update_bonuses;
    player.window_flags |= window_equipment | window_character | window_character_abilities;
    return true;
}

// The result tells whether the shattering angers, not whether anything was hit: true only for sval
// 22 and sval 0, the latter without any projection.
bool shattered_potion_effect(int caster, int row, int col, int kind_index) {
    kind_info* kind = kind_entry(kind_index);
    if (!kind) return false;
    int type = 0, damage = 0, radius = 2;
    bool angers = false;
    switch (kind->sval) {
    case 0: return true;
    case 22:
        type = effect_type_named("GF_SHARDS");
        damage = roll_dice(25, 25);
        angers = true;
        break;
    case 29: type = effect_type_named("GF_OLD_SPEED"); break;
    case 34: type = effect_type_named("GF_OLD_HEAL"), damage = roll_dice(2, 3); break;
    case 35: type = effect_type_named("GF_OLD_HEAL"), damage = roll_dice(4, 3); break;
    case 36:
    case 61: type = effect_type_named("GF_OLD_HEAL"), damage = roll_dice(6, 3); break;
    case 37: type = effect_type_named("GF_OLD_HEAL"), damage = roll_dice(10, 10); break;
    case 38: type = effect_type_named("GF_OLD_HEAL"), damage = roll_dice(50, 50), radius = 1; break;
    case 40: type = effect_type_named("GF_MANA"), damage = roll_dice(10, 10), radius = 1; break;
    // These potions return before the projection, so they have no effect and teach nothing.
    case 24: case 25: case 27: case 30: case 31: case 32: case 33: case 41: case 42: case 43: case 44: case 45:
    case 46: case 47: case 56: case 58: case 59: case 60: case 62: case 64: return false;
    // Other potions keep type 0 and no damage: the projection is still cast, but the test for type
    // below keeps the kind from being learned.
    default: break;
    }
    cast_projection(caster, radius, row, col, damage, type,
                    projection_at_target | projection_objects | projection_creatures);
    if (type != 0 && !kind->aware) {
        // Seeing what it did teaches the potion.
        kind->aware = 1;
        // At least 1, so the division is sound. The sum is rounded down: a kind of level 35 gives
        // a level 20 player (35 + 10) / 20 = 2 points.
        const int level = std::max<int>(1, player.level);
        add_player_exp((kind->level + level / 2) / level);
    }
    return angers;
}
