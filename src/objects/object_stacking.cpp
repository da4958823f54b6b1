/*
 * Decides whether two objects may share a stack and moves counts, knowledge and charges between
 * stacks. stack_compatibility turns class, bonuses, flags, curses and notes into a size limit, 0
 * for a refusal; can_merge_stacks then tests the two counts against it, and merge_stacks applies
 * it, cutting off what does not fit. Wands and rods hold one pval for the whole stack, so merging
 * adds to it and split_charges_between_stacks divides it again.
 */
#include "objects/object_stacking.h"

#include <algorithm>

#include "foundation/options.h"
#include "objects/info_entries.h"

namespace {

bool known_or_empty(const object_record* object) {
    return object_is_known(object) || (object->ident & ident_empty);
}

// Ammunition, and weapons and armour once both are known: every bonus and
// name alike, and nothing that makes either one of a kind.
bool alike_as_ammunition(const object_record* a, const object_record* b) {
    // Without this, merge_stacks would pass identification from one stack to an unidentified one.
    if (object_is_known(a) != object_is_known(b)) return false;
    if (a->to_h != b->to_h || a->to_d != b->to_d || a->to_a != b->to_a || a->pval != b->pval) return false;
    if (a->name1 != b->name1 || a->name2 != b->name2) return false;
    if (a->ac != b->ac || a->dice != b->dice || a->sides != b->sides) return false;
    for (const object_record* o : {a, b})
        if (o->random_name || o->xtra1 || o->timeout) return false;
    return true;
}

}  // namespace

int rod_stack_limit(const object_record* rod) {
    const kind_info* kind = kind_entry(rod->kind);
    // A rod kind without a recharge time has no charge total to keep in bounds.
    if (!kind || kind->pval <= 0) return maximum_stack_size;
    // Keeps the summed pval of a full stack within 32767: a kind pval of 500 gives 65 rods
    // (32500), while up to 330 the full 99 remain.
    return std::min(maximum_stack_size, 32767 / kind->pval);
}

int stack_compatibility(const object_record* object, const object_record* other) {
    // Equal kinds let the rest read the class and the rod limit from the first object alone.
    if (object->kind != other->kind) return 0;

    int limit = maximum_stack_size;
    switch (object->tval) {
    case 7: case 9:
        return 0;
    case 19: case 20: case 21: case 22: case 23:
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
    case 45:
        if (!object_is_known(object) || !object_is_known(other)) return 0;
        // A light's remaining fuel belongs to the whole record, so differing turns cannot share
        // one.
        if (object->xtra3 != other->xtra3) return 0;
        if (!alike_as_ammunition(object, other)) return 0;
        break;
    case 16: case 17: case 18:
        if (!alike_as_ammunition(object, other)) return 0;
        break;
    case 55:
        if (!known_or_empty(object) || !known_or_empty(other)) return 0;
        // Unlike wands, staffs do not have their charges summed by merge_stacks, so the pval must
        // already agree.
        if (object->pval != other->pval) return 0;
        break;
    case 8: case 10:
        if (object->pval != other->pval) return 0;
        break;
    case 65:
        if (!known_or_empty(object) || !known_or_empty(other)) return 0;
        break;
    case 66:
        limit = rod_stack_limit(object);
        break;
    case 70: case 75: case 80:
        break;
    default:
        if (!object_is_known(object) || !object_is_known(other)) return 0;
        break;
    }

    for (int w = 0; w < 3; ++w)
        if (object->extra_flags[w] != other->extra_flags[w]) return 0;
    if ((object->ident & ident_cursed) != (other->ident & ident_cursed)) return 0;
    if ((object->ident & ident_broken) != (other->ident & ident_broken)) return 0;
    // Two different inscriptions are refused under either option; stack_force_notes only lets an
    // inscribed stack join a blank one.
    if (object->inscription && other->inscription && object->inscription != other->inscription) return 0;
    if (!stack_force_notes && object->inscription != other->inscription) return 0;
    if (!stack_force_costs && object->discount != other->discount) return 0;
    return limit;
}

bool can_merge_stacks(const object_record* object, const object_record* other) {
    const int limit = stack_compatibility(object, other);
    // The counts add as int, so two large uint8_t numbers cannot wrap before the comparison.
    return limit != 0 && limit >= object->number + other->number;
}

void merge_stacks(object_record* object, object_record* other) {
    const int limit = stack_compatibility(object, other);
    if (limit == 0) return;
    const int total = object->number + other->number;
    // With 97 and 5 items and a limit of 99, the overflow is 3 and only 2 items move. The number
    // in other stays 5, so the caller has to settle the remainder.
    const int overflow = total > limit ? total - limit : 0;
    object->number = static_cast<uint8_t>(std::min(total, limit));

    if (object_is_known(other)) {
        object->ident |= ident_known;
        object->ident &= static_cast<uint8_t>(~(ident_sensed | ident_empty));
        object->feeling = 0;
    }
    if ((object->ident & ident_store_item) != (other->ident & ident_store_item)) {
        object->ident &= static_cast<uint8_t>(~ident_store_item);
        other->ident &= static_cast<uint8_t>(~ident_store_item);
    }
    object->ident |= other->ident & ident_full;
    if (other->inscription) object->inscription = other->inscription;
    if (other->feeling) object->feeling = other->feeling;
    object->discount = std::max(object->discount, other->discount);

    if (other->number > 0 && (other->tval == 66 || other->tval == 65)) {
        // Only the moved items bring charges: 2 of 5 wands holding 10 charges add 2 * 10 / 5 = 4.
        // The pval and timeout of other are left as they were.
        const int64_t moved = other->number - overflow;
        object->pval += static_cast<int32_t>(moved * other->pval / other->number);
        if (other->tval == 66) object->timeout += static_cast<int32_t>(moved * other->timeout / other->number);
    }
}

// Expects source->number to be still the count before the split, as the shares are worked out from
// it. Splitting 2 from 5 wands with 12 charges gives 2 * 12 / 5 = 4 and leaves 8; the fraction
// stays with source.
void split_charges_between_stacks(object_record* source, object_record* split_off, int quantity) {
    if ((source->tval != 65 && source->tval != 66) || source->number == 0) return;
    const bool whole_stack = quantity >= source->number;
    split_off->pval = static_cast<int32_t>(int64_t{quantity} * source->pval / source->number);
    if (!whole_stack) source->pval -= split_off->pval;
    if (source->tval == 66 && source->timeout != 0) {
        // The split-off rods take as much of the running timeout as their own pval allows, and
        // source keeps the rest.
        split_off->timeout = std::min(source->timeout, split_off->pval);
        if (!whole_stack) source->timeout -= split_off->timeout;
    }
}
