// What every use of a carried or floor object shares: the object an item
// reference names, taking one item from its stack, and what using a kind
// teaches.
#pragma once

struct object_record;

// The object of a pack or equipment slot (0..35) or of minus a level object's
// index; nullptr for a reference out of range or an empty record.
object_record* object_of_item(int item);

// One item leaves the stack: a carried one with its weight and the message
// of what is left, an emptied slot closing up; a floor one, with the floor
// message when told, an emptied object leaving its pile.
void take_one_item(int item, bool tell_floor);

// The kind is tried; when the use was noticed, an unknown kind becomes known
// and the player gains (kind level + player level / 2) / player level
// experience.
void learn_object_kind(int kind_index, bool noticed);

// Below the maximum: hit points + amount (held to the maximum, the fraction
// cleared there), the message and the recovery sound; false at the maximum.
bool raise_hit_points(int amount, const char* message);

// Cures of the healing potions, staffs and rods: true when any applied.
bool cure_blindness_confusion_poison_stun_cut_hallucination();
bool cure_stun_and_cut();
// All six stats restored; true when any was drained.
bool restore_all_stats();

// The device-skill test of staffs, wands, rods and activations: the chance
// less the level (at most 50); a chance below 3 fails unless a draw of
// 4 - chance gives 0, lifting it to 3; then the use succeeds unless
// random_below(chance) gives 0 or 1.
bool device_use_succeeds(int chance, int level);
// What a failed device says: pending keys dropped with flush_failure, the
// message, the failure sound.
void report_device_failure(const char* message);

// The object's kind is known (aware); and whether an empty trap detection
// is still reported for it: it is identified or of an aware, easily known kind.
bool object_kind_aware(const object_record* object);
bool reports_empty_detection(const object_record* object);
