#include "objects/pack.h"

object_record* pack_objects = nullptr;
int16_t pack_count = 0;
int16_t equipment_count = 0;

void merge_pack_stacks() {}
void sort_pack() {}
