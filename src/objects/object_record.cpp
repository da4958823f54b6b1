#include "objects/object_record.h"

object_record* object_list = nullptr;
