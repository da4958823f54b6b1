#include "objects/object_record.h"

object_record* object_list = nullptr;
int16_t object_list_end = 1;
