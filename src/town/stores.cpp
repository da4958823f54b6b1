/*
 * Keeps the stock of the shops and the home: what a store takes, what it charges, how entries
 * merge and sort, and how stock turns over with time. Nearly everything works on the store that
 * select_store last made current, so a successful selection has to come first; its type and town
 * also steer pricing and the black market's filter. Upkeep selects a store, sells off random
 * entries, then creates objects that pass through the buying test, the amount roll and
 * store_add_stock. Shops and the home merge by different rules, and each has its own function for
 * adding.
 */
#include "town/stores.h"

#include <algorithm>
#include <climits>

#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/kind_allocation.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_stacking.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/player_record.h"

// These four change together in select_store, and a failed selection leaves them all as they were.
// The pointer is null until the first success, hence the null tests in the functions below.
store_record* current_store = nullptr;
int current_store_type = -1;
int current_store_town = 0;
const owner_record* current_owner = &owner_table[0];

namespace {

// Lies before turn zero, so a store just reset counts as unvisited for a very long time.
constexpr int32_t visit_long_ago = -100000;
// The number of an entry is stored in a uint8_t, so a greater count would wrap round.
constexpr int largest_stock_number = 255;
constexpr int stock_floor = 6;
constexpr int stock_ceiling = 18;
// Calls of the restocking loop of one upkeep pass at most: new stock that only
// merges into what is there, or a sale table of kinds the store will not take,
// would otherwise keep it going for ever.
constexpr int restock_call_limit = 200;

bool is_home() { return current_store_type == store_home; }

// Callers compute in 64 bits and narrow only here, so a large product ends at INT32_MAX instead of
// overflowing, and a negative one at 0.
int32_t clamp_price(int64_t price) { return static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX)); }

bool wand_or_rod(const object_record& object) { return object.tval == tval_wand || object.tval == tval_rod; }

bool random_artifact(const object_record& object) { return object.random_name != 0; }

// Needs a valid slot. The last place is cleared after the move because it would otherwise keep a
// second copy of the final entry.
void close_stock_gap(int slot) {
    store_record& s = *current_store;
    for (int i = slot; i < s.stock_count - 1; ++i) s.stock[i] = s.stock[i + 1];
    s.stock[--s.stock_count] = object_record{};
}

// Opens a place at slot, the later entries moving down one.
void open_stock_gap(int slot) {
    // The caller must have checked has_stock_room, since the loop writes one place past the last
    // entry. It runs from the end so that no entry is overwritten before it is copied; the place
    // at slot still holds its old object until the caller fills it.
    store_record& s = *current_store;
    for (int i = s.stock_count; i > slot; --i) s.stock[i] = s.stock[i - 1];
    ++s.stock_count;
}

bool has_stock_room() { return current_store && current_store->stock_count < current_store->capacity; }

// Whether a figure or statue shows a race the temple likes.
bool temple_takes_figure(const object_record& object) {
    // The race index is in pval. Evil is tested first and rules a figure out even if it is also an
    // animal or shown by one of the two accepted symbols.
    const race_info* race = race_entry(object.pval);
    if (!race || race_has(*race, race_evil)) return false;
    return race_has(*race, race_good) || race_has(*race, race_flag_named("ANIMAL")) || race->char_ == '?' ||
           race->char_ == '!';
}

bool blessed(const object_record& object) {
    uint32_t words[3];
    collect_object_flags(&object, &words[0], &words[1], &words[2]);
    return has_object_flag(words, object_flag_named("BLESSED"));
}

bool trades_in(const object_record& o) {
    const int t = o.tval;
    switch (current_store_type) {
    case 0:
        switch (t) {
        case 2: case 5: case 8: case 9: case 16: case 17: case 18: case 20: case 35: case 39: case 77: case 80:
            return true;
        default: return false;
        }
    case 1: return t >= 30 && t <= 38;
    // This one sval of tval 21 is refused here but is the only one that store type 5 accepts.
    case 2: return t >= 16 && t <= 23 && !(t == 21 && o.sval == 21);
    case 3:
        if (t == 21 || t == 70 || t == 75 || t == 90) return true;
        if (t == 22 || t == 23) return blessed(o);
        if (t == tval_figurine || t == tval_statue) return temple_takes_figure(o);
        return false;
    case 4: return t == 70 || t == 75;
    case 5:
        switch (t) {
        case 8: case 40: case 45: case 55: case 65: case 66: case 70: case 75: case 91: return true;
        case 21: return o.sval == 21;
        default: return false;
        }
    case store_black_market: return true;
    case store_home: return true;
    case 8:
        if (t == 8 || t == 9 || t == 40 || t == 45) return true;
        // Store type 8 takes equipment only once it is identified and has name2 set or is an
        // artifact; the tvals in the line above need no such proof.
        if (t == 17 || (t >= 19 && t <= 23) || (t >= 30 && t <= 38))
            return object_is_known(&o) && (o.name2 != 0 || object_is_artifact(o));
        return false;
    default: return false;
    }
}

// Where a new stock object goes: before the first entry it precedes, tval
// descending, sval ascending, value descending (rods by charge first).
int stock_insertion_slot(const object_record& o, int32_t value) {
    // Relies on the stock already being in this order. An entry of equal value does not stop the
    // search, so a newcomer worth 50 among like entries worth 80, 50 and 20 goes in third, behind
    // its equal.
    const store_record& s = *current_store;
    int slot = 0;
    for (; slot < s.stock_count; ++slot) {
        const object_record& j = s.stock[slot];
        if (j.tval < o.tval) break;
        if (j.tval > o.tval) continue;
        if (j.sval > o.sval) break;
        if (j.sval < o.sval) continue;
        if (o.tval == tval_rod) {
            if (j.pval > o.pval) break;
            if (j.pval < o.pval) continue;
        }
        if (known_value_of_object(&j) < value) break;
    }
    return slot;
}

} // namespace

// Null means there is no usable store: an index out of range (towns count from 1), or a store
// without stock memory or capacity.
store_record* store_of(int town_index, int type) {
    if (!town_list || town_index < 1 || town_index >= town_count || type < 0 || type >= stores_per_town) return nullptr;
    store_record* stores = town_list[town_index].stores;
    if (!stores || !stores[type].stock || stores[type].capacity <= 0) return nullptr;
    return &stores[type];
}

bool select_store(int town_index, int type) {
    store_record* s = store_of(town_index, type);
    if (!s) return false;
    // A save is checked for its owner bytes, but a count beyond the room it
    // has would be trusted by every loop below.
    s->stock_count = static_cast<int16_t>(std::clamp<int>(s->stock_count, 0, s->capacity));
    current_store = s;
    current_store_type = type;
    current_store_town = town_index;
    current_owner = &store_owner(type, s->owner_index);
    return true;
}

// The factor is a percentage, at most 100 when the player sells and at least 100 when he buys.
// With c at 200 and greed 120, a thing worth 55 costs (120 * 55 + 50) / 100 = 66 and brings (80 *
// 55 + 50) / 100 = 44. Adding 50 rounds to the nearest unit. Anything of positive value has a
// price of at least 1, even where the factor is 0 or halving leaves nothing.
int32_t store_price(const object_record* object, int greed, bool selling) {
    int64_t value = known_value_of_object(object);
    if (value <= 0) return 0;
    const int chr = std::clamp<int>(player.stat_ind[stat_chr], 0, store_charisma_table_size - 1);
    const int64_t c = store_charisma_table[chr] + 100;
    int64_t factor;
    if (selling) {
        factor = std::clamp<int64_t>(400 - c - greed, 0, 100);
        if (current_store_type == store_black_market) value /= 2;
    } else {
        factor = std::max<int64_t>(greed + c - 200, 100);
        if (current_store_type == store_black_market) value *= 2;
    }
    return std::max<int32_t>(clamp_price((factor * value + 50) / 100), 1);
}

// The tenth is rounded down and added only from 10 upwards: 9 stays 9, 10 becomes 11, 19 becomes
// 20.
int32_t asking_price(int32_t price) {
    const int64_t p = std::max<int32_t>(price, 0);
    return clamp_price(p >= 10 ? p + p / 10 : p);
}

// Below the purse limit a tenth, rounded down, comes off, so 95 becomes 86. A price at or over the
// limit is offered as the limit itself.
int32_t offered_price(int32_t price, int purse_limit) {
    if (price < purse_limit) return clamp_price(int64_t{price} - price / 10);
    return clamp_price(purse_limit);
}

bool store_will_buy(const object_record* object) {
    if (!trades_in(*object)) return false;
    // The home accepts worthless things, while a shop needs a positive value.
    return is_home() || known_value_of_object(object) > 0;
}

void store_stock_amount(object_record* object) {
    const int32_t v = known_value_of_object(object);
    int n = 1;
    switch (object->tval) {
    case 5: case 16: case 17: case 18:
        // The tests add up, so cheaper goods come in larger lots: a value of 3 passes all three
        // for 8 to 36 pieces, a value of 40 only the last two for 5 to 21.
        if (v <= 5) n += roll_dice(3, 5);
        if (v <= 50) n += roll_dice(2, 5);
        if (v <= 500) n += roll_dice(2, 5);
        break;
    case 39: case 77: case 80:
        // This sets n while the next line adds to it, so a value up to 5 gives 3 to 11 and one
        // from 6 to 20 gives 2 to 6.
        if (v <= 5) n = static_cast<int>(random_below(5)) + 2;
        if (v <= 20) n += static_cast<int>(random_below(5)) + 1;
        break;
    case 55: case 65: case 66:
        if (current_store_type == store_black_market && one_in(3)) {
            if (v <= 1600) n += roll_dice(1, 5);
            else if (v <= 3200) n += roll_dice(1, 3);
        }
        // Wands and rods keep the pval of the whole stack in one sum, which store_merge and
        // store_sell_off_one split by number, so it must grow with n. A staff's pval is left
        // alone.
        if (object->tval != tval_staff) object->pval = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{object->pval} * n, INT32_MIN, INT32_MAX));
        break;
    case 70: case 75:
        if (random_below(object->number) < 5 && v <= 60) n = static_cast<int>(random_below(2)) + 2;
        if (object->sval == 13) n += static_cast<int>(random_below(3)) + 1;
        break;
    case 90: case 91:
        if (v <= 50) n = roll_dice(2, 3) + 1;
        if (v <= 500) n += roll_dice(1, 3);
        break;
    default:
        break;
    }

    int discount = 0;
    if (v >= 5) {
        // Each rarer discount is rolled only when the ones before it failed, so at most one
        // applies.
        if (one_in(25)) discount = 25;
        else if (one_in(150)) discount = 50;
        else if (one_in(300)) discount = 75;
        else if (one_in(500)) discount = 90;
    }
    if (random_artifact(*object)) {
        if (cheat_peek && discount) show_message("ランダムアーティファクトは値引きなし。");
        discount = 0;
    }
    n = std::clamp(n, 1, largest_stock_number);
    object->discount = static_cast<uint8_t>(discount);
    // The discount also thins the lot: 10 pieces at 25 percent become 10 - 2 = 8. With at most 90
    // percent off, the rounding down leaves at least one piece, since a lot of 1 loses 0.
    object->number = static_cast<uint8_t>(n - n * discount / 100);
}

bool store_stackable(const object_record* a, const object_record* b) {
    if (a == b || a->kind != b->kind) return false;
    // Wands and rods may differ in pval because store_merge pools it; for other goods pval must
    // match exactly.
    if (a->pval != b->pval && !(wand_or_rod(*a) && wand_or_rod(*b))) return false;
    if (a->to_h != b->to_h || a->to_d != b->to_d || a->to_a != b->to_a) return false;
    if (a->name1 != b->name1 || a->name2 != b->name2) return false;
    for (int w = 0; w < 3; ++w)
        if (a->extra_flags[w] != b->extra_flags[w]) return false;
    for (const object_record* o : {a, b})
        if (random_artifact(*o) || o->xtra1 || o->timeout) return false;
    if (a->xtra3 != b->xtra3 || a->ac != b->ac || a->dice != b->dice || a->sides != b->sides) return false;
    if (a->tval == tval_chest) return false;
    return a->discount == b->discount;
}

void store_merge(object_record* a, const object_record* b) {
    // Pieces beyond the limit are not kept, and only the share of pval belonging to those taken
    // comes along. Were the limit 99, 95 pieces joined by 10 with a pval of 50 would take 4 of
    // them and add 50 * 4 / 10 = 20.
    const int limit = a->tval == tval_rod ? rod_stack_limit(a) : maximum_stack_size;
    const int total = std::min(a->number + b->number, limit);
    const int taken = std::max(total - a->number, 0);
    if (wand_or_rod(*a) && b->number > 0)
        a->pval = static_cast<int32_t>(std::clamp<int64_t>(
            a->pval + int64_t{b->pval} * taken / b->number, INT32_MIN, INT32_MAX));
    // The larger count wins because store_stock_amount can make a lot above the merging limit,
    // which a merge must not shrink.
    a->number = static_cast<uint8_t>(std::max<int>(total, a->number));
}

// Returns the slot used, or -1 when the object is worthless or finds neither a matching entry nor
// a free place. The caller's object is changed too: it is marked identified and loses its
// inscription and feeling, even if it then finds no place.
int store_add_stock(object_record* object) {
    if (!current_store) return -1;
    const int32_t value = known_value_of_object(object);
    if (value <= 0) return -1;
    object->ident |= ident_full;
    object->inscription = 0;
    object->feeling = feeling_none;

    store_record& s = *current_store;
    for (int slot = 0; slot < s.stock_count; ++slot) {
        if (!store_stackable(&s.stock[slot], object)) continue;
        store_merge(&s.stock[slot], object);
        return slot;
    }
    if (!has_stock_room()) return -1;
    const int slot = stock_insertion_slot(*object, value);
    open_stock_gap(slot);
    s.stock[slot] = *object;
    return slot;
}

int home_add_stock(object_record* object) {
    if (!current_store) return -1;
    store_record& s = *current_store;
    // Merging is tried before the room test, so a full home can still take what fits an existing
    // stack.
    for (int slot = 0; slot < s.stock_count; ++slot) {
        if (!can_merge_stacks(&s.stock[slot], object)) continue;
        merge_stacks(&s.stock[slot], object);
        return slot;
    }
    if (!has_stock_room()) return -1;
    const int32_t value = known_value_of_object(object);
    int slot = 0;
    while (slot < s.stock_count && !pack_order_before(object, value, &s.stock[slot])) ++slot;
    open_stock_gap(slot);
    s.stock[slot] = *object;
    merge_and_sort_home();
    return slot;
}

bool merge_and_sort_home() {
    // Finds the home through home_town and not through current_store, so it works whichever store
    // is selected and leaves the selection alone.
    store_record* home = store_of(home_town, store_home);
    if (!home) return false;
    home->stock_count = static_cast<int16_t>(std::clamp<int>(home->stock_count, 0, home->capacity));
    int absorbed = 0;
    const bool combined = combine_object_stacks(home->stock, home->stock_count, &absorbed);
    // The count has to drop by the absorbed stacks before sorting, so that the sort covers only
    // the entries that remain.
    home->stock_count = static_cast<int16_t>(home->stock_count - absorbed);
    const bool moved = sort_objects_in_pack_order(home->stock, home->stock_count);
    return combined || moved;
}

bool store_has_room(const object_record* object) {
    if (!current_store) return false;
    if (has_stock_room()) return true;
    const store_record& s = *current_store;
    for (int slot = 0; slot < s.stock_count; ++slot) {
        // Uses the same test as the matching add function, so a full store has room only for what
        // would merge there.
        if (is_home() ? can_merge_stacks(&s.stock[slot], object) : store_stackable(&s.stock[slot], object))
            return true;
    }
    return false;
}

// A count may fall to 0 here and the entry still keeps its slot until remove_empty_stock is
// called, so indices stay valid in between.
void adjust_stock_quantity(int slot, int change) {
    if (!current_store || slot < 0 || slot >= current_store->stock_count) return;
    object_record& o = current_store->stock[slot];
    o.number = static_cast<uint8_t>(std::clamp(o.number + change, 0, largest_stock_number));
}

void remove_empty_stock(int slot) {
    if (!current_store || slot < 0 || slot >= current_store->stock_count) return;
    // Later entries move up by one, so slot numbers a caller holds beyond this one no longer fit.
    if (current_store->stock[slot].number == 0) close_stock_gap(slot);
}

bool sold_elsewhere(const object_record* object) {
    // An object with name2 or a positive bonus counts as not sold elsewhere, even when its plain
    // kind is on another shop's table.
    if (object->name2 || object->to_h > 0 || object->to_d > 0 || object->to_a > 0) return false;
    for (int type = 0; type < stores_per_town; ++type) {
        if (type == store_home) continue;
        const store_record* s = store_of(current_store_town, type);
        if (!s || !s->sale_table) continue;
        const int count = std::clamp<int>(s->sale_count, 0, s->sale_size);
        for (int k = 0; k < count; ++k)
            if (s->sale_table[k] == object->kind) return true;
    }
    return false;
}

void store_sell_off_one() {
    if (!current_store || current_store->stock_count <= 0) return;
    const int slot = static_cast<int>(random_below(current_store->stock_count));
    object_record& o = current_store->stock[slot];
    int amount = o.number;
    // The second roll overrides the first, which leaves one chance in four for the whole stack,
    // one in four for half rounded up, and one in two for a single piece. A stack of 7 thus loses
    // 7, 4 or 1.
    if (random_below(100) < 50) amount = (amount + 1) / 2;
    if (random_below(100) < 50) amount = 1;
    // Must come before the number drops, as the share is reckoned from the old count: 3 of 5 wands
    // with a pval of 30 take 18 and leave 12.
    if (wand_or_rod(o) && o.number > 0) o.pval -= static_cast<int32_t>(int64_t{o.pval} * amount / o.number);
    adjust_stock_quantity(slot, -amount);
    remove_empty_stock(slot);
}

// Gives up after four unsuitable draws, or at once when the store is full or an ordinary shop has
// an empty sale table. True means an object was handed to store_add_stock, not that the stock has
// a new entry, since it may have merged.
bool store_create_stock_item() {
    if (!has_stock_room()) return false;
    const store_record& s = *current_store;
    const bool black_market = current_store_type == store_black_market;
    for (int tries = 0; tries < 4; ++tries) {
        int kind = 0, level = 0;
        if (black_market) {
            // The black market draws from all kinds by a level of 15 to 21; other shops pick from
            // their own table and use a level of 5 to 15 only for the magic.
            level = 15 + static_cast<int>(random_below(7));
            kind = draw_object_kind_by_level(level);
        } else {
            const int count = s.sale_table ? std::clamp<int>(s.sale_count, 0, s.sale_size) : 0;
            if (count == 0) return false;
            kind = s.sale_table[random_below(count)];
            level = 5 + static_cast<int>(random_below(11));
        }
        if (kind <= 0 || !kind_entry(kind)) continue;

        object_record o{};
        init_object_from_kind(&o, kind);
        add_magic_to_object(&o, level, false, false, false, false);
        if (!store_will_buy(&o)) continue;
        if (o.tval == tval_light) {
            if (o.sval == 0) o.xtra3 = 2500;
            if (o.sval == 1) o.xtra3 = 7500;
        }
        o.feeling = feeling_none;
        o.ident = static_cast<uint8_t>((o.ident & ~(ident_sensed | ident_empty)) | ident_known | ident_store_item);
        if (o.tval == tval_chest) continue;
        const int32_t value = known_value_of_object(&o);
        // The black market wants goods worth at least 10 that no other shop in town sells;
        // elsewhere any positive value will do.
        if (black_market ? (sold_elsewhere(&o) || value <= 9) : value <= 0) continue;
        // Number and pooled pval must be settled before the object is added, because a merge reads
        // both.
        store_stock_amount(&o);
        store_add_stock(&o);
        return true;
    }
    return false;
}

void store_maintenance(int type, int town_index) {
    // The home is never touched. The store stays selected afterwards, so a caller that was working
    // in another must select it again.
    if (type == store_home || !select_store(town_index, type)) return;
    store_record& s = *current_store;

    if (type == store_black_market) {
        // Runs backwards because a removal moves later entries up, and a forward loop would skip
        // the one that slid into the gap.
        for (int slot = s.stock_count - 1; slot >= 0; --slot) {
            if (!sold_elsewhere(&s.stock[slot])) continue;
            s.stock[slot].number = 0;
            remove_empty_stock(slot);
        }
    }

    // With 15 entries the target is 6 to 14; with 24 it is 15 to 18. Below the floor the target
    // exceeds the stock and nothing is sold. A call may only shrink a stack, so the loop can take
    // more turns than entries removed.
    const int sell_to = std::clamp(s.stock_count - 1 - static_cast<int>(random_below(9)), stock_floor, stock_ceiling);
    while (s.stock_count > sell_to) store_sell_off_one();

    // Starts from what the sale left: 10 entries give a target of 11 to 18.
    int restock_to = std::clamp(s.stock_count + 1 + static_cast<int>(random_below(9)), stock_floor, stock_ceiling);
    // Stops restocking one short of capacity, which leaves a place for something new.
    if (restock_to >= s.capacity) restock_to = s.capacity - 1;
    for (int calls = 0; s.stock_count < restock_to && calls < restock_call_limit; ++calls) store_create_stock_item();
}

void store_new_owner() {
    if (!current_store || is_home()) return;
    store_record& s = *current_store;
    int owner;
    // Redraws until the owner differs from the present one, which needs owners_per_store to be at
    // least 2.
    do owner = static_cast<int>(random_below(owners_per_store));
    while (owner == s.owner_index);
    s.owner_index = static_cast<uint8_t>(owner);
    current_owner = &store_owner(current_store_type, owner);
    s.closed_until = 0;
    const uint16_t sale = static_cast<uint16_t>(intern_string("売出中"));
    for (int slot = 0; slot < s.stock_count; ++slot) {
        object_record& o = s.stock[slot];
        // Random artifacts keep their discount here, just as store_stock_amount never gives them
        // one.
        if (!random_artifact(o)) o.discount = 50;
        o.ident &= static_cast<uint8_t>(~ident_fixed_price);
        o.inscription = sale;
    }
}

void reset_store(int town_index, int store) {
    if (!town_list || town_index < 1 || town_index >= town_count || store < 0 || store >= stores_per_town) return;
    if (!town_list[town_index].stores) return;
    // Store 7 of a town without a home has no room but is reset all the same,
    // so that every town draws its owners alike.
    store_record& s = town_list[town_index].stores[store];
    s.owner_index = static_cast<uint8_t>(random_below(owners_per_store));
    s.closed_until = 0;
    s.stock_count = 0;
    s.last_visit = visit_long_ago;
    // The stock pointer is tested because a store without room may have none.
    for (int i = 0; s.stock && i < s.capacity; ++i) s.stock[i] = object_record{};
    // For a store without room this selection fails and the one made before stays current.
    select_store(town_index, store);
}
