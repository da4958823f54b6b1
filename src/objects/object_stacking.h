// When two objects may share one stack, how large the stack may be, how
// stacks merge and how wand charges and rod timeouts follow a split.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

constexpr int maximum_stack_size = 99;

// The largest stack the two may form, 0 when they may not stack. Rods stack
// to fewer than 99 when their kind's recharge time is long (32767 / pval).
int stack_compatibility(const object_record* object, const object_record* other);
// The largest stack of the rod's kind: 99, or fewer for a long recharge time.
int rod_stack_limit(const object_record* rod);

// Compatible, and the two numbers together fit.
bool can_merge_stacks(const object_record* object, const object_record* other);

// Merges other into object, as many as fit: knowledge, inscription, feeling
// and the larger discount pass over, and rods and wands take the charges of
// the items that moved. Both lose ident_store_item when only one had it. The
// caller deletes other, or keeps what did not fit in it. Nothing happens to
// objects that may not stack.
void merge_stacks(object_record* object, object_record* other);

// After quantity items of a wand or rod stack are split off source into
// split_off: the split-off items take their share of the charges (and of a
// rod's timeout), which leaves the source unless the whole stack moved.
void split_charges_between_stacks(object_record* source, object_record* split_off, int quantity);
