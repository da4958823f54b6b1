// The feelings the character gets of carried objects as time passes, and the
// power that reads one object's feeling at will.
#pragma once
#include <cstdint>

struct object_record;

// The feeling a strong or a weak sense gives of the object; 0 nothing.
uint8_t strong_object_feeling(const object_record* object);
uint8_t weak_object_feeling(const object_record* object);

// One world tick's chance of sensing the carried objects the tester accepts:
// rate 128 is the keenest, 2 the dullest, anything else never senses. The
// pack is sensed one time in five, worn objects always.
void sense_carried_objects(int rate, bool strong, bool (*tester)(const object_record*));

// Reads the strong feeling of a chosen object; false when cancelled.
bool psychometry();
